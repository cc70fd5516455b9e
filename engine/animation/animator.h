#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/controller.h"
#include "engine/scene/component.h"

namespace Engine {

class Animator;
class Rig;
class StateMachine;

/// A state of one layer at one moment. Where there is no such state, all is empty or 0.
struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    int shortNameHash = 0;
    /// Of the layer's name, a dot and the state's: "Base Layer.IDLE".
    int fullPathHash = 0;
    int tagHash = 0;
    /// Seconds of one pass at the state's own speed, whatever the animator's.
    float length = 0;
    float speed = 0;
    /// Passes played. It runs on beyond 1 even if the state does not loop.
    float normalizedTime = 0;
    bool loop = false;

    /// By the short name or the full path.
    bool IsName(NameOrHash state) const {
        return shortNameHash != 0 && (state.hash == shortNameHash || state.hash == fullPathHash);
    }
    bool IsTag(NameOrHash wanted) const { return wanted.hash == tagHash; }
};

struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 0;
};

/// Logic on a state, named in the controller and registered with `Types::Register`. Every animator has its own copy of
/// the described fields. A state is left, and the next entered, when the transition between them begins.
class StateBehaviour : public Tracked {
public:
    static void Describe(Type<StateBehaviour>& type) {}

    /// With the animator, or when it is given the controller.
    virtual void OnCreated() {}
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    /// In every step of the state, the one that entered it too.
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    virtual void OnDestroyed() {}
};

/// Runs a controller on its object, and is what timelines animate. Unknown states, parameters and layers and a missing
/// controller are all harmless.
class Animator final : public Component {
public:
    /// For `Play`: the first layer that has the state, or every one that has it.
    static constexpr int kFirstLayerWithState = -1;
    static constexpr int kAllLayers = -2;

    /// May be 0 or negative.
    float speed = 1;
    /// Otherwise being disabled sends states, parameters and layer weights back to their defaults.
    bool keepStateWhenDisabled = false;
    bool unscaledTime = false;
    bool fireEvents = true;
    CullingMode cullingMode = CullingMode::AlwaysAnimate;

    Animator();
    ~Animator() override;
    static void Describe(Type<Animator>& type);

    const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }
    /// Another controller, or none, starts afresh.
    void SetController(std::shared_ptr<AnimatorController> controller);
    /// Starts afresh and seeks the clips' objects anew. One that has been taken out of the tree is left alone.
    void Rebind();

    const std::vector<AnimatorParameter>& Parameters() const;
    bool HasParameter(NameOrHash name) const;
    /// Bools and triggers take each other's setters and `GetBool`. Other mismatches are ignored, and read 0.
    void SetBool(NameOrHash name, bool value);
    void SetTrigger(NameOrHash name) { SetBool(name, true); }
    void ResetTrigger(NameOrHash name) { SetBool(name, false); }
    void SetInteger(NameOrHash name, int value);
    void SetFloat(NameOrHash name, float value);
    bool GetBool(NameOrHash name) const;
    int GetInteger(NameOrHash name) const;
    float GetFloat(NameOrHash name) const;

    int LayerCount() const;
    /// -1 for an unknown name.
    int LayerIndex(std::string_view name) const;
    std::string LayerName(int layer) const;
    float LayerWeight(int layer) const;
    /// Clamped to 0..1.
    void SetLayerWeight(int layer, float weight);

    bool HasState(int layer, NameOrHash state) const;
    /// Cuts to a state at the next step. Without a time, a layer that is in that state already plays on. Gives whether
    /// there is such a state.
    bool Play(NameOrHash state, int layer = kFirstLayerWithState, std::optional<float> normalizedTime = {});
    /// What each frame does. By 0 it applies plays and parameters, and poses the object, at once.
    void Advance(float seconds);

    /// During a transition, the state being left.
    AnimatorStateInfo CurrentState(int layer = 0) const;
    /// Whether the state of `CurrentState` is that one, by its short name or its full path, or bears that tag. They
    /// make no record, and so cost next to nothing in a step.
    bool IsInState(NameOrHash state, int layer = 0) const { return KnownState(layer).IsName(state); }
    bool IsInTaggedState(NameOrHash tag, int layer = 0) const { return KnownState(layer).IsTag(tag); }
    /// The state being entered, during a transition only.
    AnimatorStateInfo NextState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    std::vector<AnimatorClipInfo> CurrentClips(int layer = 0) const;
    std::vector<AnimatorClipInfo> NextClips(int layer = 0) const;
    /// Seconds into the present state of the first layer.
    float PlaybackTime() const;
    void SetPlaybackTime(float seconds);

    /// This animator's copies, in the order of layers and states.
    std::vector<Ref<StateBehaviour>> StateBehaviours() const;

    /// For timelines, which write over the animator's pose and share its rest values.
    const std::shared_ptr<Rig>& GetRig();

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void ReleaseAssets() override;
    void OnCopiedFrom(const Component& original) override;

    StateMachine& Machine() const;
    /// The names and tag of the state of `CurrentState`, without what changes as it plays.
    const AnimatorStateInfo& KnownState(int layer) const;

    std::shared_ptr<AnimatorController> controller_;
    mutable std::shared_ptr<StateMachine> machine_;
    /// Of earlier controllers. Like husks, their behaviours stay for the callbacks that they have scheduled.
    std::vector<std::shared_ptr<StateMachine>> retired_;
    std::shared_ptr<Rig> rig_;
    bool awake_ = false;
    bool stepping_ = false;
};

}  // namespace Engine
