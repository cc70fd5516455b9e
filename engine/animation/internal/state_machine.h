#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/internal/state_graph.h"

namespace Engine {

class EventQueue;

/// One animator's run of a controller: its parameters, where each layer stands, and its state behaviours.
class StateMachine {
public:
    explicit StateMachine(std::shared_ptr<const StateGraph> graph);

    const StateGraph& Graph() const { return *graph_; }
    bool HasLayer(int layer) const { return layer >= 0 && layer < std::ssize(layers_); }
    /// Null unless there is such a parameter of that type. Triggers count as bools.
    double* Parameter(int hash, ParameterType type);

    // These take a layer that exists.
    float& Weight(int layer) { return layers_[layer].weight; }
    bool IsInTransition(int layer) const { return !layers_[layer].fading.empty(); }
    /// The state that is, or is being, entered; or the one being left, which outside a transition is the same.
    enum class Which { Present, Left };
    AnimatorStateInfo Info(int layer, Which which) const;
    /// Its names and tag alone.
    const AnimatorStateInfo& Known(int layer, Which which) const { return PlayingOf(layer, which).state->info; }
    std::vector<AnimatorClipInfo> Clips(int layer, Which which) const;
    void RequestPlay(int layer, int state, std::optional<float> normalizedTime);

    float PlaybackTime() const;
    void SetPlaybackTime(float seconds);

    /// A step is these three in turn: move on and take transitions, tell the behaviours, mix the pose.
    void Advance(float seconds, EventQueue& events);
    void NotifyBehaviours(Animator& animator);
    void Mix(Rig& rig) const;

    /// Leaves the present states and goes back to the defaults.
    void Restart(Animator& animator);
    void CreateBehaviours(Animator& animator);
    void DestroyBehaviours(Animator& animator);
    const std::vector<std::shared_ptr<StateBehaviour>>& Behaviours() const { return behaviours_; }

private:
    using State = StateGraph::State;
    using Transition = StateGraph::Transition;
    using Weights = std::array<float, StateGraph::kMostMotions>;
    using Hook = void (StateBehaviour::*)(Animator&, const AnimatorStateInfo&, int);

    struct Playing {
        const State* state = nullptr;
        /// In passes.
        double time = 0;
        /// Among those fading out.
        float weight = 1;
    };

    struct Watch {
        bool held = false;
        bool armed = false;
    };

    struct Request {
        int state;
        std::optional<float> time;
    };

    struct Layer {
        const StateGraph::Layer* data = nullptr;
        float weight = 1;
        Playing present;
        /// Whether the behaviours have yet to be told of the present state, and then the one that they were told of.
        bool changed = true;
        Playing announced;
        /// Whether the present state has yet to move.
        bool starting = true;
        /// A state played by name is finishing a pass until then.
        double passEnd = -Math::kInfinity;
        /// Oldest first.
        std::vector<Playing> fading;
        float fadeLength = 0;
        float fadeTime = 0;
        std::optional<Request> request;
        /// By transition; empty if none is watched.
        std::vector<Watch> watches;
    };

    void Reset();

    const Playing& PlayingOf(int layer, Which which) const;
    Weights WeightsOf(const State& state) const;
    const std::shared_ptr<AnimationClip>& ClipOf(const StateGraph::Motion& motion) const;
    float LengthOf(const State& state) const;
    bool Loops(const State& state) const;
    void Describe(const Playing& playing, AnimatorStateInfo& info) const;

    bool ApplyRequest(Layer& layer) const;
    void Enter(Layer& layer, int state, double time) const;
    void Move(Layer& layer, float seconds, EventQueue& events) const;
    void UpdateWatches(Layer& layer) const;
    bool ConditionsHold(const Transition& transition) const;
    static bool IsFinishingPass(const Layer& layer);
    bool IsDue(const Layer& layer, int index, double before) const;
    void TakeTransition(Layer& layer, double before);
    void Spend(Layer& layer, int index);
    void BeginFade(Layer& layer, float seconds) const;

    void Tell(Animator& animator, int layer, const Playing& playing, Hook hook, AnimatorStateInfo& info) const;
    void MixState(Rig& rig, const Playing& playing, float weight, bool additive) const;

    std::shared_ptr<const StateGraph> graph_;
    std::vector<double> parameters_;
    std::vector<int> spentTriggers_;
    std::vector<Layer> layers_;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours_;
    unsigned restarts_ = 0;
    bool ended_ = false;
    /// Reused, so that its texts keep their memory.
    AnimatorStateInfo told_;
};

}  // namespace Engine
