#pragma once

#include <memory>
#include <string>

#include "app/world/components/shared.h"
#include "engine/ecs/systems.h"
#include "toolkit/core/singletons/singletons.h"

namespace Zelk::Quorvane {

class SceneObjectFactory;

/// The sound player of an entity's scene object.
class IPlaySound {
public:
    virtual ~IPlaySound() = default;
    /// A clip among the built-in resources.
    virtual void PlaySoundOneShot(const std::string& path) = 0;
};

/// Plays the one-shot clips of the shared features, and keeps the secondary sound groups silent while the app's sound
/// is off.
class SoundController final : public ToolKit::SingletonBehaviour<SoundController> {
public:
    /// Once, in the effects group, while sound is on. A missing clip plays nothing.
    void PlaySoundOneShot(const std::shared_ptr<AudioClip>& clip);
    void MuteSecondarySounds();
    void UnMuteSecondarySounds();
    /// Sets the secondary groups as the sound is now and follows the switch from then on, once however often it is
    /// called: the app's start calls it, as the controller made at an earlier start was let go by the clean-up.
    void Follow();
    /// Stops following the sound switch.
    void CleanUp();

private:
    void OnCreated() override;
};

class PlaySoundBehaviour final : public Behaviour, public IPlaySound {
public:
    /// What is at the path and is not a clip plays nothing.
    void PlaySoundOneShot(const std::string& path) override;

private:
    void OnCreated() override;

    Ref<SoundController> controller_;
};

/// Makes the game's own sound player: an empty object "MainSound" with a sound and a destroyer behaviour, and the
/// entity flagged `MainSound` that holds them. The hide-and-seek and swim-and-catch games play their sounds through it.
class InitGlobalSoundSystem final : public IInitializeSystem {
public:
    InitGlobalSoundSystem(GameContext& game, const SceneObjectFactory& factory) : game_(game), factory_(factory) {}
    void Initialize() override;

private:
    GameContext& game_;
    const SceneObjectFactory& factory_;
};

/// Plays each entity's `PlaySoundOneShot` through its `PlaySound` while sound is on, and drops the request either way.
class PlaySoundFeature final : public Feature {
public:
    explicit PlaySoundFeature(GameContext& context);
};

}  // namespace Zelk::Quorvane
