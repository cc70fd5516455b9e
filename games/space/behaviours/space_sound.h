#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::Space {

/// The space game's own clips and the sources that play them, set in the scene.
class SpaceSound final : public Behaviour {
public:
    using Clip = std::shared_ptr<AudioClip>;

    Clip BackgroundMusic1;
    /// The ambience of space, for the whole game.
    Clip Rocket_fon;
    /// The rocket's engines while it flies in.
    Clip Rocket_fly;
    Clip Rocket_good;
    Clip Rocket_startFire;
    Clip Rocket_startTremor;
    Clip Rocket_allFly;
    /// A letter that was let go without going in.
    Clip InCorrectLetter;
    Clip CorrectLetter;

    Ref<AudioSource> BackgroundSource;
    Ref<AudioSource> RocketSource;
    Ref<AudioSource> SFXSource;
    Ref<AudioSource> SpaceSource;

    static void Describe(Type<SpaceSound>& type) {
        type.Field("BackgroundMusic1", &SpaceSound::BackgroundMusic1)
            .Field("Rocket_fon", &SpaceSound::Rocket_fon)
            .Field("Rocket_fly", &SpaceSound::Rocket_fly)
            .Field("Rocket_good", &SpaceSound::Rocket_good)
            .Field("Rocket_startFire", &SpaceSound::Rocket_startFire)
            .Field("Rocket_startTremor", &SpaceSound::Rocket_startTremor)
            .Field("Rocket_allFly", &SpaceSound::Rocket_allFly)
            .Field("InCorrectLetter", &SpaceSound::InCorrectLetter)
            .Field("CorrectLetter", &SpaceSound::CorrectLetter)
            .Field("BackgroundSource", &SpaceSound::BackgroundSource)
            .Field("RocketSource", &SpaceSound::RocketSource)
            .Field("SFXSource", &SpaceSound::SFXSource)
            .Field("SpaceSource", &SpaceSound::SpaceSource);
    }
};

}  // namespace Zelk::Quorvane::Games::Space
