#pragma once

#include <queue>
#include <string>
#include <vector>

#include "app/world/components/shared.h"
#include "app/world/features/animation_feature.h"
#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// The recipes of the letters' animations: each appends its items to a letter's `AnimationQueue`, which the shared
/// queue player starts one by one.
class AnimationService {
public:
    using Queue = std::queue<AnimationQueue>;

    void Jump(Queue& value) const;
    /// The looped run towards `xFinal`.
    void RunLoop(Queue& value, float xPos, float xFinal) const;
    /// Ends the run.
    void RunExit(Queue& value) const;
    void TappedReaction(Queue& value) const;
    /// Stops whatever loops.
    void StopBoolAnim(Queue& value) const;
    void LetterDanceBySilhouette(Queue& value) const;
    void FlyToWaypoint(Queue& value) const;
    void DanceGroup1(Queue& value) const;
    void DanceGroup2(Queue& value) const;
    void LetterSleepOnce(Queue& value) const;
    void LetterReactionGood(Queue& value) const;
    void LetterLookRightAndBack(Queue& value) const;
    void LetterLookRight(Queue& value) const;
    void LetterDanceLoop(Queue& value) const;
    void LetterWrongReactionInElevators(Queue& value) const;
    /// A run of one of two gaits, with a random delay, and at times the hands or the body along.
    void RunDiversityLoop(Queue& value, float xPos, float xFinal) const;
};

/// The animator of a letter of the syllable games: it plays every animator of its object and the active ones below
/// through `AnimatorController`, without stopping what plays (the queue player does that), and counts as playing
/// while none of them rests in "IDLE_0". The letters pool gives it to its letters.
class AnimatorBehaviour final : public Behaviour, public IAnimator {
public:
    bool IsAnimationPlay() const override { return isAnimationPlay_; }
    void IsAnimationPlay(bool value) { isAnimationPlay_ = value; }
    void StartAnimation(const std::string& animationName, WrapMode mode, float animSpeed) override;
    void StartAnimation(const std::string& animationName, WrapMode mode, int value, float animSpeed) override;
    /// Restarts each animator's state machine.
    void ResetAnimations() override;
    void Stop() override;
    bool GetAnimationState() const;

    const std::vector<Ref<Animator>>& Animators() const { return _animators; }

private:
    void OnCreated() override;
    void Update() override { isAnimationPlay_ = GetAnimationState(); }

    std::vector<Ref<Animator>> _animators;
    bool isAnimationPlay_ = false;
};

/// Keeps the states of its object's animators while it is switched off, and takes them up again when it is back.
class AnimatorStateRestorer final : public Behaviour {
public:
    /// The states of one animator, a layer each.
    class AnimatorStateInformer {
    public:
        explicit AnimatorStateInformer(int layers) : _animatorsState(static_cast<std::size_t>(layers)) {}
        AnimatorStateInfo& operator[](int layer) { return _animatorsState.at(static_cast<std::size_t>(layer)); }
        int Count() const { return static_cast<int>(_animatorsState.size()); }

    private:
        std::vector<AnimatorStateInfo> _animatorsState;
    };

private:
    void Start() override;
    void OnDisabled() override;
    void OnEnabled() override;

    std::vector<Ref<Animator>> _animators;
    std::vector<AnimatorStateInformer> _animatorsStates;
    bool started_ = false;
};

/// Puts a controller of the shipped resources on an object's animator.
class AnimatorFactory {
public:
    void SetAnimator(Ref<Animator> animator, const std::string& controllerPath) const;
    /// On its own animator, or else on the first below it; nothing if there is none.
    void SetAnimator(Ref<SceneObject> memberObject, const std::string& controllerPath) const;
    Ref<Animator> FindAnimator(Ref<SceneObject> memberObject) const;
};

/// Plays its object's own clip once when it starts, with the sound of the same name.
class AnimationPlayer final : public Behaviour {
public:
    float animationSpeed = 1;
    WrapMode animationMode = WrapMode::Default;

    static void Describe(Type<AnimationPlayer>& type);

private:
    void Start() override;
};

/// Plays a named clip with its sound again and again at random intervals; of all such objects in a scene, one at a
/// time waits to play.
class PlayAnimByNameWithDelay final : public Behaviour {
public:
    std::string animName;
    float delaySeconds = 1;

    static void Describe(Type<PlayAnimByNameWithDelay>& type);
    static bool IsBusy() { return _isBusy; }

private:
    void Update() override;
    void OnDestroyed() override;
    Task PlayAnimWithDelay(float seconds);

    float _delaySeconds = 0;
    bool _isPlaying = false;
    static inline bool _isBusy = false;
};

/// Placed in scenes where final animations could be started; it does nothing.
class StartFinalAnimationsWithDelay final : public Behaviour {};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
