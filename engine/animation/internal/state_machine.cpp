/*
 * Plays a controller's layers of states and hands the result to a rig. In a step, a layer first
 * takes up any play request, then moves its clocks, updates its watched conditions and takes at
 * most one transition. Changes of state are only marked there; NotifyBehaviours tells the
 * behaviours of them afterwards, and Mix turns the present and fading states into weighted clips.
 * The graph is read and not changed, while parameters, clocks and fades belong to the machine.
 * Time in a state is counted in passes, so 1.5 is halfway through the second.
 */
#include "engine/animation/internal/state_machine.h"

#include "engine/animation/internal/event_queue.h"
#include "engine/animation/internal/rig.h"
#include "engine/base/log.h"
#include "engine/base/type_name.h"

namespace Engine {
namespace {

constexpr int kNone = StateGraph::kNone;
constexpr double kSlack = 1e-5;  // the rounding of summed steps
constexpr std::size_t kMostFading = 6;

// Without looping, or for an exit beyond the first pass, this is a plain threshold. Otherwise the
// exit comes round in each pass: for an exit of 0.25, a step from 2.2 to 2.3 crosses it, as the
// floor goes from 1 to 2.
bool ReachedExit(double exit, double before, double now, bool looping) {
    if (!looping || exit > 1) return now + kSlack >= exit;
    return std::floor(now + kSlack - exit) != std::floor(before + kSlack - exit);
}

/// A state of negative speed counts its passes upwards like any other, but shows its clips from the end.
double ShareOfClip(const StateGraph::State& state, double passes) { return state.info.speed < 0 ? 1 - passes : passes; }

template <class Action>
void GuardBehaviour(const Animator& animator, const StateBehaviour& behaviour, const Action& action) {
    Guard([&] { return fmt::format("{} of {}", UnqualifiedName(typeid(behaviour)), animator.Path()); }, action);
}

}  // namespace

StateMachine::StateMachine(std::shared_ptr<const StateGraph> graph)
    : graph_(std::move(graph)), parameters_(graph_->parameters.size()), layers_(graph_->layers.size()) {
    Reset();
}

// Assigning whole layers also drops their fades, requests and watches. The behaviours are left
// alone.
void StateMachine::Reset() {
    std::ranges::transform(graph_->parameters, parameters_.begin(), &AnimatorParameter::defaultValue);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const StateGraph::Layer& data = graph_->layers[i];
        layers_[i] = {
            .data = &data, .weight = Math::Clamp01(data.weight), .present = {&data.states[data.defaultState]}};
        // Sized for all transitions, so that a transition's index fits directly. It stays empty
        // when nothing is watched, which Spend checks.
        if (!data.watched.empty()) layers_[i].watches.resize(data.transitions.size());
    }
}

// Null for an unknown hash or the wrong type. A trigger is reached by asking for a Bool; asking
// for Trigger itself gives null. All types are stored as doubles.
double* StateMachine::Parameter(int hash, ParameterType type) {
    const int index = graph_->FindParameter(hash);
    if (index == kNone) return nullptr;
    const ParameterType actual = graph_->parameters[index].type;
    return (actual == ParameterType::Trigger ? ParameterType::Bool : actual) == type ? &parameters_[index] : nullptr;
}

/// Each clip weighs as much as the point is short of the nearest other clip, along the line to that one. On one axis
/// this is the plain blend of the two neighbours.
StateMachine::Weights StateMachine::WeightsOf(const State& state) const {
    Weights weights = {1};
    if (state.blendX == kNone) return weights;
    // A missing second parameter reads as 0, which leaves a blend along x.
    const auto read = [&](int index) { return index == kNone ? 0.f : static_cast<float>(parameters_[index]); };
    const Vector2 point(read(state.blendX), read(state.blendY));
    float sum = 0;
    for (std::size_t i = 0; i < state.motions.size(); ++i) {
        const Vector2 place = state.motions[i].place;
        weights[i] = 1;
        for (const StateGraph::Motion& other : state.motions) {
            // Clips in the same place have no line between them to divide by; skipping the pair
            // gives them equal weights.
            if (other.place == place) continue;
            const Vector2 line = other.place - place;
            // For clips at 0, 1 and 2 and a point at 0.25 the weights are 0.75, 0.25 and 0. The
            // bounds at 0 and 1 keep a point outside the outermost clips from weighing more than
            // the clip itself.
            weights[i] =
                Math::Min(weights[i], Math::Max(0, 1 - Vector2::Dot(point - place, line) / line.SqrMagnitude()));
        }
        sum += weights[i];
    }
    // Written this way round so that a sum that is not a number also falls back to the first clip.
    if (!(sum > 0)) return {1};
    for (float& weight : weights) weight /= sum;
    return weights;
}

// The clip may be loaded by this call. The empty pointer is static because the result is a
// reference.
const std::shared_ptr<AnimationClip>& StateMachine::ClipOf(const StateGraph::Motion& motion) const {
    static constinit const std::shared_ptr<AnimationClip> kEmpty;
    return motion.clip == kNone ? kEmpty : graph_->clips[motion.clip].Get();
}

// Blended clips share one length, their weighted mean, and so stay in step. Weights of 0.75 and
// 0.25 on clips of 1 and 2 seconds give 1.25, or 0.625 at speed 2. A missing clip counts as one
// second.
float StateMachine::LengthOf(const State& state) const {
    const Weights weights = WeightsOf(state);
    float length = 0;
    for (std::size_t i = 0; i < state.motions.size(); ++i) {
        const auto& clip = ClipOf(state.motions[i]);
        length += weights[i] * (clip ? clip->Length() : 1);
    }
    return state.info.speed == 0 ? length : length / Math::Abs(state.info.speed);
}

// The state's own setting goes before that of its first clip, so a state must have at least one
// motion.
bool StateMachine::Loops(const State& state) const {
    if (state.loop) return *state.loop;
    const auto& clip = ClipOf(state.motions.front());
    return clip && clip->IsLooping();
}

void StateMachine::Describe(const Playing& playing, AnimatorStateInfo& info) const {
    info = playing.state->info;
    info.length = LengthOf(*playing.state);
    info.loop = Loops(*playing.state);
    info.normalizedTime = static_cast<float>(playing.time);
}

AnimatorStateInfo StateMachine::Info(int layer, Which which) const {
    AnimatorStateInfo info;
    Describe(PlayingOf(layer, which), info);
    return info;
}

// The newest of the fading states is the one just left. Outside a transition both choices give the
// present state.
const StateMachine::Playing& StateMachine::PlayingOf(int layer, Which which) const {
    return which == Which::Left && IsInTransition(layer) ? layers_[layer].fading.back() : layers_[layer].present;
}

// The weights are those within the state's blend; how far a fade has come is not counted in.
std::vector<AnimatorClipInfo> StateMachine::Clips(int layer, Which which) const {
    const State& state = *PlayingOf(layer, which).state;
    const Weights weights = WeightsOf(state);
    std::vector<AnimatorClipInfo> clips;
    for (std::size_t i = 0; i < state.motions.size(); ++i) {
        if (const auto& clip = ClipOf(state.motions[i]); clip && weights[i] > 0) clips.push_back({clip, weights[i]});
    }
    return clips;
}

float StateMachine::PlaybackTime() const {
    return layers_.empty() ? 0 : static_cast<float>(layers_[0].present.time) * LengthOf(*layers_[0].present.state);
}

// The inverse of PlaybackTime: with a length of 2, 3 seconds become 1.5 passes. Values that are
// not finite are ignored.
void StateMachine::SetPlaybackTime(float seconds) {
    if (!layers_.empty() && std::isfinite(seconds))
        layers_[0].present.time = seconds / LengthOf(*layers_[0].present.state);
}

// Nothing changes until the next Advance, and a later request replaces an earlier one. A time that
// is not finite counts as none given.
void StateMachine::RequestPlay(int layer, int state, std::optional<float> normalizedTime) {
    if (normalizedTime && !std::isfinite(*normalizedTime)) normalizedTime.reset();
    layers_[layer].request = {state, normalizedTime};
}

void StateMachine::Enter(Layer& layer, int state, double time) const {
    // Keeps the state that the behaviours last heard of. If the layer goes from A through B to C
    // before they are notified, they are told of leaving A and entering C, and not of B.
    if (!layer.changed) layer.announced = layer.present;
    layer.present = {&layer.data->states[state], time};
    layer.changed = layer.starting = true;
    // Minus infinity means that there is no pass to finish. ApplyRequest sets a real end after
    // this call, so a state reached by a transition does not have one.
    layer.passEnd = -Math::kInfinity;
    for (const int own : layer.present.state->transitions) {
        // What a latch caught before the state was entered does not count for leaving it.
        if (layer.data->transitions[own].latch) layer.watches[own].armed = false;
    }
}

bool StateMachine::ApplyRequest(Layer& layer) const {
    const std::optional<Request> request = std::exchange(layer.request, {});
    if (!request) return false;
    layer.fading.clear();
    // Asking for the state that already plays, without a time, lets it run on instead of starting
    // it again.
    if (request->time || layer.present.state != &layer.data->states[request->state]) {
        Enter(layer, request->state, request->time.value_or(0));
    }
    // The end is the next whole pass: 1 for a start at 0 or 0.3, and 2 for a start at 1. The slack
    // makes a start just short of 1 count as 1.
    if (layer.present.state->onePass) layer.passEnd = std::floor(layer.present.time + kSlack) + 1;
    return true;
}

void StateMachine::Move(Layer& layer, float seconds, EventQueue& events) const {
    const auto move = [&](Playing& playing) {
        // The length already contains the speed's size, so 0.1 seconds of a state that lasts 0.5
        // are 0.2 passes. At speed 0 the state stands still.
        if (playing.state->info.speed != 0) playing.time += seconds / LengthOf(*playing.state);
    };
    for (Playing& playing : layer.fading) move(playing);
    // Playing backwards still brings a fade to its end.
    layer.fadeTime += Math::Abs(seconds);
    if (layer.fadeTime + kSlack >= layer.fadeLength) layer.fading.clear();

    const State& state = *layer.present.state;
    const double before = layer.present.time;
    move(layer.present);
    // Returning before the starting flag is taken keeps it for the first step that really moves.
    if (layer.present.time == before) return;
    const bool starting = std::exchange(layer.starting, false);
    if (layer.weight <= 0) return;
    // Of a blend only the strongest clip speaks.
    const Weights weights = WeightsOf(state);
    // The array of weights can be longer than the list of motions, so the search stops at the last
    // motion.
    const auto strongest = std::ranges::max_element(weights.begin(), weights.begin() + std::ssize(state.motions));
    if (const auto& clip = ClipOf(state.motions[strongest - weights.begin()])) {
        // At negative speed the span runs downwards: passes from 0.2 to 0.3 are the clip from 0.8
        // to 0.7 of its length.
        events.Gather(clip, ShareOfClip(state, before) * clip->Length(),
                      ShareOfClip(state, layer.present.time) * clip->Length(),
                      Loops(state) ? WrapMode::Loop : WrapMode::Once, starting);
    }
}

// True if there are no conditions, which leaves such a transition to its exit time and ways.
bool StateMachine::ConditionsHold(const Transition& transition) const {
    return std::ranges::all_of(transition.conditions, [&](const StateGraph::Condition& condition) {
        return condition.Holds(parameters_[condition.parameter]);
    });
}

void StateMachine::UpdateWatches(Layer& layer) const {
    for (const int index : layer.data->watched) {
        const Transition& transition = layer.data->transitions[index];
        Watch& watch = layer.watches[index];
        const bool holds = ConditionsHold(transition);
        // A latch has nothing to remember while the layer is already where it leads.
        const bool there = !transition.self && layer.present.state == &layer.data->states[transition.to];
        // An edge arms only in the step where its conditions begin to hold; once spent, it needs
        // them to fail and hold again. A latch that is not also an edge arms in any step where
        // they hold.
        if (holds && !(transition.edge && watch.held)) watch.armed = true;
        // An edge is lost as soon as its conditions fail, while a latch outlasts them until it is
        // spent.
        if (!holds && (!transition.latch || there)) watch.armed = false;
        watch.held = holds;
    }
}

bool StateMachine::IsDue(const Layer& layer, int index, double before) const {
    const Transition& transition = layer.data->transitions[index];
    if (!(transition.edge || transition.latch ? layer.watches[index].armed : ConditionsHold(transition))) return false;
    const Playing& present = layer.present;
    if (!transition.ways.empty()) {
        // The states lie in one vector, so the distance from its start is the index of the present
        // state.
        const Transition::Way way = transition.ways[present.state - layer.data->states.data()];
        if (!(IsFinishingPass(layer) ? way.openInPass : way.open)) return false;
    }
    return !transition.exit || ReachedExit(*transition.exit, before, present.time, Loops(*present.state));
}

bool StateMachine::IsFinishingPass(const Layer& layer) { return layer.present.time + kSlack < layer.passEnd; }

// Triggers are only noted here, so that the layers still to come in this step see them set as
// well.
void StateMachine::Spend(Layer& layer, int index) {
    if (!layer.watches.empty()) layer.watches[index].armed = false;
    for (const StateGraph::Condition& condition : layer.data->transitions[index].conditions) {
        if (graph_->parameters[condition.parameter].type == ParameterType::Trigger) {
            spentTriggers_.push_back(condition.parameter);
        }
    }
}

void StateMachine::BeginFade(Layer& layer, float seconds) const {
    // Without a length the change is a cut, and whatever was still fading goes at once.
    if (seconds <= 0) return layer.fading.clear();
    // What shows now, an unfinished fade included, fades out as one.
    const float shown = layer.fading.empty() ? 1 : layer.fadeTime / layer.fadeLength;
    // The weights of the fading states keep adding up to 1. If A gives way to B and a quarter is
    // done, A goes down to 0.75 and B joins it below with 0.25.
    for (Playing& playing : layer.fading) playing.weight *= 1 - shown;
    if (layer.fading.size() == kMostFading) {
        // When the list is full the oldest state goes and its share passes to the next oldest,
        // which keeps that sum.
        layer.fading[1].weight += layer.fading[0].weight;
        layer.fading.erase(layer.fading.begin());
    }
    layer.fading.emplace_back(layer.present).weight = shown;
    layer.fadeLength = seconds;
    layer.fadeTime = 0;
}

void StateMachine::TakeTransition(Layer& layer, double before) {
    const StateGraph::Layer& data = *layer.data;
    const auto isDue = [&](int index) { return IsDue(layer, index, before); };
    const auto moves = [&](int index) {
        return data.transitions[index].self || &data.states[data.transitions[index].to] != layer.present.state;
    };

    int taken = kNone;
    // Transitions from any state come first, and only the first one due is considered. If it leads
    // to where the layer already is, it is spent without a move and the state's own transitions
    // get their turn.
    if (const auto first = std::ranges::find_if(data.any, isDue); first != data.any.end()) {
        // One that asks for the present state is met as it is.
        Spend(layer, *first);
        if (moves(*first)) taken = *first;
    }
    if (taken == kNone) {
        // A pass being finished bars the state's own transitions. Those from any state have been
        // asked already, under their rule for this case.
        if (IsFinishingPass(layer)) return;
        const std::vector<int>& own = layer.present.state->transitions;
        // Unlike those above, an own transition that would not move is passed over and not spent.
        const auto first = std::ranges::find_if(own, [&](int index) { return moves(index) && isDue(index); });
        if (first == own.end()) return;
        Spend(layer, taken = *first);
    }
    const Transition& transition = data.transitions[taken];
    // The fade has to begin before Enter, since it copies the present state that Enter replaces.
    BeginFade(layer, transition.fade);
    Enter(layer, transition.to, transition.offset);
}

void StateMachine::Advance(float seconds, EventQueue& events) {
    for (Layer& layer : layers_) {
        const bool played = ApplyRequest(layer);
        // Read after the request is applied, so that exits are measured from the requested time
        // and not from the old state's.
        const double before = layer.present.time;
        Move(layer, seconds, events);
        UpdateWatches(layer);
        // Whoever plays a state and advances by 0 gets to see that state.
        if (!played || seconds != 0) TakeTransition(layer, before);
    }
    // Cleared once all layers have had their turn, so one trigger can move several layers in the
    // same step.
    for (const int trigger : spentTriggers_) parameters_[trigger] = 0;
    spentTriggers_.clear();
}

// The behaviours of a state lie side by side from its first index, in the order in which
// CreateBehaviours made them. A hook that ends the machine stops the rest.
void StateMachine::Tell(Animator& animator, int layer, const Playing& playing, Hook hook,
                        AnimatorStateInfo& info) const {
    if (behaviours_.empty() || !playing.state || playing.state->behaviours.empty()) return;
    const State& state = *playing.state;
    Describe(playing, info);
    for (std::size_t i = 0; i < state.behaviours.size() && !ended_; ++i) {
        StateBehaviour& behaviour = *behaviours_[state.firstBehaviour + i];
        GuardBehaviour(animator, behaviour, [&] { (behaviour.*hook)(animator, info, layer); });
    }
}

void StateMachine::NotifyBehaviours(Animator& animator) {
    // A hook may restart the machine; what is left of this step is then stale.
    const unsigned restarts = restarts_;
    for (int i = 0; HasLayer(i) && restarts == restarts_; ++i) {
        Layer& layer = layers_[i];
        if (layer.changed) {
            // The announced state is taken out before its exit hook runs, while the change is
            // still marked. A Restart from within that hook then finds an empty state, and so does
            // not report the same exit twice.
            Tell(animator, i, std::exchange(layer.announced, {}), &StateBehaviour::OnStateExit, told_);
            if (restarts != restarts_) return;
            layer.changed = false;
            Tell(animator, i, layer.present, &StateBehaviour::OnStateEnter, told_);
            if (restarts != restarts_) return;
        }
        Tell(animator, i, layer.present, &StateBehaviour::OnStateUpdate, told_);
    }
}

void StateMachine::MixState(Rig& rig, const Playing& playing, float weight, bool additive) const {
    const State& state = *playing.state;
    // The phase parameter shifts which part of the clips is shown, in passes, without touching the
    // state's clock or its events.
    const double ahead = state.phaseParameter == kNone ? 0 : parameters_[state.phaseParameter] * state.phaseFactor;
    const float share =
        WrapTime(ShareOfClip(state, playing.time + ahead), 1, Loops(state) ? WrapMode::Loop : WrapMode::Once);
    const Weights weights = WeightsOf(state);
    for (std::size_t i = 0; i < state.motions.size(); ++i) {
        const auto& clip = ClipOf(state.motions[i]);
        // A clip without weight is left out altogether, so properties that it alone drives do not
        // join the pose.
        if (clip && weight * weights[i] > 0) rig.Mix(*clip, share * clip->Length(), weight * weights[i], additive);
    }
}

void StateMachine::Mix(Rig& rig) const {
    rig.BeginPose(Rig::Base::Rest);
    for (const Layer& layer : layers_) {
        if (layer.weight <= 0) continue;
        const bool additive = layer.data->additive;
        // A quarter into a fade the present state has 0.25 and the fading ones share 0.75, so the
        // layer's weights add up to 1.
        const float shown = layer.fading.empty() ? 1 : layer.fadeTime / layer.fadeLength;
        for (const Playing& playing : layer.fading) MixState(rig, playing, playing.weight * (1 - shown), additive);
        MixState(rig, layer.present, shown, additive);
        rig.EndLayer(layer.weight, additive);
    }
}

void StateMachine::Restart(Animator& animator) {
    ++restarts_;
    std::vector<Playing> left;
    // The behaviours are owed an exit from the state they know of, which is the announced one if a
    // change has not been told yet. It is copied here because Reset overwrites the layers.
    for (const Layer& layer : layers_) left.push_back(layer.changed ? layer.announced : layer.present);
    Reset();
    // A local is used because this may be called from a hook that is still being told of its state
    // through the shared one.
    AnimatorStateInfo info;
    for (int i = 0; HasLayer(i); ++i) Tell(animator, i, left[i], &StateBehaviour::OnStateExit, info);
}

void StateMachine::CreateBehaviours(Animator& animator) {
    for (const StateGraph::Layer& layer : graph_->layers) {
        for (const State& state : layer.states) {
            for (const auto& [type, fields] : state.behaviours) {
                const auto& made = behaviours_.emplace_back(type->Create<StateBehaviour>());
                // A dynamic cast to void gives the address of the whole derived object, which can
                // differ from that of its base part.
                type->Copy(dynamic_cast<const void*>(fields.get()), dynamic_cast<void*>(made.get()));
            }
        }
    }
    // Hooks run after all behaviours exist, and stop if one of them ends the machine.
    for (const auto& behaviour : behaviours_) {
        if (!ended_) GuardBehaviour(animator, *behaviour, [&] { behaviour->OnCreated(); });
    }
}

void StateMachine::DestroyBehaviours(Animator& animator) {
    // Set before the hooks run, so that a call from inside one returns at once and no further
    // state hooks are sent.
    if (std::exchange(ended_, true)) return;
    for (const auto& behaviour : behaviours_) GuardBehaviour(animator, *behaviour, [&] { behaviour->OnDestroyed(); });
}

}  // namespace Engine
