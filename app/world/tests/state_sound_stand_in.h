#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/reflection.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

namespace StandIns {

/// Takes the place of the app's state sounds, which would need the whole sound system. The clips must still load.
struct StateWithSound final : StateBehaviour {
    struct Choice {
        std::shared_ptr<AudioClip> clip;
        std::string condition;

        static void Describe(Type<Choice>& type) {
            type.Field("Clip", &Choice::clip).Field("Condition", &Choice::condition);
        }
    };
    std::shared_ptr<AudioClip> clip;
    bool loops = false;
    float repeats = 1;
    std::vector<Choice> choices;

    static void Describe(Type<StateWithSound>& type) {
        type.Field("audioClip", &StateWithSound::clip).Field("loopAudioClip", &StateWithSound::loops);
        type.Field("coefRepeat", &StateWithSound::repeats).Field("AudioCondition", &StateWithSound::choices);
    }
};

}  // namespace StandIns

}  // namespace Zelk::Quorvane
