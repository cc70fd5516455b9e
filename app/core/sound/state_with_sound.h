#pragma once

// Sounds that animator states play, and the two ways in which a game changes them: conditions and the mute list.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tween.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// A clip for animators that carry the condition.
struct AudioCondition {
    std::shared_ptr<AudioClip> Clip;
    std::string Condition;

    static void Describe(Type<AudioCondition>& type);
};

/// Plays a clip when its state is entered, once or for as long as the state lasts.
class StateWithSound final : public StateBehaviour {
public:
    std::shared_ptr<AudioClip> audioClip;
    bool loopAudioClip = false;
    /// Plays in one pass of the state, when it repeats.
    float coefRepeat = 1;
    /// The first that matches goes before `audioClip`.
    std::vector<Quorvane::AudioCondition> AudioCondition;

    static void Describe(Type<StateWithSound>& type);

    void OnCreated() override;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnDestroyed() override { StopLoop(); }

private:
    std::shared_ptr<AudioClip> GetConditionalSound(const Animator& animator) const;
    void PlaySoundOneShot() const;
    void PlaySoundLoop();
    void StopLoop();

    std::shared_ptr<AudioClip> audioClipToPlay;
    bool playLoopAudioClip = false;
    float timeAnimation = 0;  // seconds
    Tween repeat_;
};

struct AnimatorParametersInfo {
    /// Numbered in the order in which animators were first given a condition.
    int AnimatorInstanceID = 0;
    /// Which animator it is; the engine gives components no numbers of their own.
    Ref<Animator> Target;
    std::vector<std::string> Conditions;
};

/// The conditions of every animator that has been given one.
struct AnimatorConditionsEnvironment {
    std::vector<AnimatorParametersInfo> AnimatorParametersInfos;

    static AnimatorConditionsEnvironment& Instance();
};

/// The states of a controller, by name and by hash.
struct AnimatorControllerStates {
    std::vector<std::string> States;
    std::vector<int> Hashes;
};

namespace AnimatorUtils {

/// From their next entry on, the animator's states play their clips for this condition.
void SetCondition(Ref<Animator> animator, const std::string& condition);
/// Null if the animator has none. Valid until the next `SetCondition`.
AnimatorParametersInfo* GetTargetAnimator(const Animator& animator);
const std::vector<std::string>* GetConditions(const Animator& animator);

}  // namespace AnimatorUtils

/// Names the clips that states must not play. It holds for animators that are created afterwards.
class MuteSoundsWithAnimations final : public Tracked {
public:
    MuteSoundsWithAnimations();
    static MuteSoundsWithAnimations& Instance();

    /// The scene's list is emptied when the scene is unloaded.
    void SetMuteSoundsInScene(std::vector<std::string> sounds) { muteSoundsInScene = std::move(sounds); }
    void AddMuteSoundsInScene(const std::vector<std::string>& sounds);
    /// Adds to the list that lasts until it is reset.
    void SetMuteSoundsInGame(const std::vector<std::string>& sounds);

    const std::vector<std::string>& GetMuteSoundsInScene() const { return muteSoundsInScene; }
    const std::vector<std::string>& GetMuteSoundsInGame() const { return muteSoundsInGame; }
    bool IsNeedMuteSound(const std::string& sound) const;

    void ResetMuteSoundsInScene() { muteSoundsInScene.clear(); }
    void ResetMuteSoundsInGame() { muteSoundsInGame.clear(); }

private:
    void ResetListWhenLoadScene(const Scene&) { ResetMuteSoundsInScene(); }

    std::vector<std::string> muteSoundsInScene;
    std::vector<std::string> muteSoundsInGame;
};

}  // namespace Zelk::Quorvane
