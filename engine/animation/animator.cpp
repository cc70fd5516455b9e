/*
 * Drives a state machine and writes the pose it gives to a rig, and answers questions about
 * parameters, layers and states from that same machine. Machine and rig are both made on first
 * use, so replacing the controller only has to drop the machine. A step moves the states, calls
 * the behaviours, poses the object and sends the clips' events, in that order.
 */
#include "engine/animation/animator.h"

#include "engine/animation/internal/event_queue.h"
#include "engine/animation/internal/player_list.h"
#include "engine/animation/internal/rig.h"
#include "engine/animation/internal/state_machine.h"

namespace Engine {
namespace {

using Which = StateMachine::Which;

/// Holds a flag up for a scope.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    // Also runs on an early return or an exception. It lowers the flag rather than restoring it,
    // so two of these must not be nested on one flag.
    ~Raised() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Describe(Type<Animator>& type) {
    // Goes through the setter, because a new controller also means a new machine; the fields below
    // are plain values.
    type.Property("controller", &Animator::Controller, &Animator::SetController)
        .Field("speed", &Animator::speed)
        .Field("keepStateWhenDisabled", &Animator::keepStateWhenDisabled)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("fireEvents", &Animator::fireEvents)
        .Field("cullingMode", &Animator::cullingMode);
}

StateMachine& Animator::Machine() const {
    // Even a const query may build the machine, hence the `mutable` member. Without a controller
    // the empty graph stands in, so callers need no null check.
    if (!machine_) machine_ = std::make_shared<StateMachine>(controller_ ? controller_->Graph() : StateGraph::Empty());
    return *machine_;
}

const std::shared_ptr<Rig>& Animator::GetRig() {
    if (!rig_) rig_ = std::make_shared<Rig>(*sceneObject);
    return rig_;
}

void Animator::OnCreated() {
    // Until this is set, `SetController` makes no behaviours and leaves that to the next line.
    awake_ = true;
    Machine().CreateBehaviours(*this);
}

void Animator::OnEnabled() { PlayerList<Animator>::Get().Add(this); }

void Animator::OnDisabled() {
    PlayerList<Animator>::Get().Remove(this);
    if (!keepStateWhenDisabled) Machine().Restart(*this);
}

void Animator::OnDestroyed() {
    // Lowered first, so that a controller set from a behaviour's last hook is not given behaviours
    // of its own.
    awake_ = false;
    Machine().DestroyBehaviours(*this);
}

void Animator::ReleaseAssets() { rig_.reset(); }

void Animator::OnCopiedFrom(const Component& original) {
    // Copies only a rig that exists; otherwise `GetRig` makes one when it is needed.
    if (const auto& rig = static_cast<const Animator&>(original).rig_) rig_ = std::make_shared<Rig>(*sceneObject, *rig);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    if (controller == controller_) return;
    if (machine_ && !machine_->Behaviours().empty()) {
        // The reference is to the machine, not to the slot in the vector, so it holds even if a
        // hook retires another. Machines without behaviours are not kept.
        StateMachine& old = *retired_.emplace_back(machine_);
        old.Restart(*this);
        old.DestroyBehaviours(*this);
    }
    controller_ = std::move(controller);
    machine_.reset();
    // The rig is kept, as timelines may share it; only its bindings go.
    if (rig_) rig_->Unbind();
    if (awake_) Machine().CreateBehaviours(*this);
}

void Animator::Rebind() {
    Machine().Restart(*this);
    if (rig_) rig_->Unbind();
}

void Animator::Advance(float seconds) {
    // A hook that advances its own animator is served by the next step.
    if (stepping_ || IsDestroyed() || !sceneObject || (!controller_ && !rig_)) return;
    // Raised after the checks above, so a nested call returns without lowering the flag of the
    // outer one.
    const Raised stepping(stepping_);
    // A copy, since hooks can lead to `rig_` being reset while the step still needs it.
    const std::shared_ptr<Rig> rig = GetRig();
    const bool culled = cullingMode != CullingMode::AlwaysAnimate && !rig->IsSeen();
    // Here time stands still. In other modes a culled animator still runs its states, hooks and
    // events and only skips the pose.
    if (culled && cullingMode == CullingMode::Freeze) return;

    EventQueue events;
    const float step = seconds * speed;
    // A speed of infinity times 0 seconds is not a number; the step then counts as 0.
    Machine().Advance(std::isfinite(step) ? step : 0, events);
    const bool wasEnabled = IsActiveAndEnabled();
    // A hook may set another controller. `retired_` keeps the running machine alive, and `Mix`
    // below uses the new one.
    Machine().NotifyBehaviours(*this);
    // A hook that switched the animator on or off ends the step without pose or events.
    if (IsDestroyed() || wasEnabled != IsActiveAndEnabled()) return;
    if (!culled) {
        Machine().Mix(*rig);
        rig->WriteAndRelease();
    }
    // Sent last, so receivers find the new pose in place.
    if (fireEvents) events.Send(sceneObject);
}

const std::vector<AnimatorParameter>& Animator::Parameters() const { return Machine().Graph().parameters; }

bool Animator::HasParameter(NameOrHash name) const {
    return Machine().Graph().FindParameter(name.hash) != StateGraph::kNone;
}

void Animator::SetBool(NameOrHash name, bool value) {
    // Null for an unknown name or an unsuitable type, and the call then does nothing.
    if (double* parameter = Machine().Parameter(name.hash, ParameterType::Bool)) *parameter = value;
}

void Animator::SetInteger(NameOrHash name, int value) {
    if (double* parameter = Machine().Parameter(name.hash, ParameterType::Int)) *parameter = value;
}

void Animator::SetFloat(NameOrHash name, float value) {
    if (double* parameter = Machine().Parameter(name.hash, ParameterType::Float)) *parameter = value;
}

bool Animator::GetBool(NameOrHash name) const {
    const double* parameter = Machine().Parameter(name.hash, ParameterType::Bool);
    return parameter && *parameter != 0;
}

int Animator::GetInteger(NameOrHash name) const {
    const double* parameter = Machine().Parameter(name.hash, ParameterType::Int);
    return parameter ? Math::ToInt(*parameter) : 0;
}

float Animator::GetFloat(NameOrHash name) const {
    const double* parameter = Machine().Parameter(name.hash, ParameterType::Float);
    return parameter ? static_cast<float>(*parameter) : 0;
}

int Animator::LayerCount() const { return static_cast<int>(Machine().Graph().layers.size()); }

int Animator::LayerIndex(std::string_view name) const {
    const auto& layers = Machine().Graph().layers;
    const auto found = std::ranges::find(layers, name, &StateGraph::Layer::name);
    return found == layers.end() ? -1 : static_cast<int>(found - layers.begin());
}

std::string Animator::LayerName(int layer) const {
    return Machine().HasLayer(layer) ? Machine().Graph().layers[layer].name : "";
}

float Animator::LayerWeight(int layer) const { return Machine().HasLayer(layer) ? Machine().Weight(layer) : 0; }

void Animator::SetLayerWeight(int layer, float weight) {
    // 1.5 becomes 1 and -0.2 becomes 0. A weight that is not a number fails the comparison and
    // becomes 0 too.
    if (Machine().HasLayer(layer)) Machine().Weight(layer) = weight > 0 ? Math::Min(weight, 1) : 0;
}

bool Animator::HasState(int layer, NameOrHash state) const {
    return Machine().HasLayer(layer) && Machine().Graph().layers[layer].FindState(state.hash) != StateGraph::kNone;
}

bool Animator::Play(NameOrHash state, int layer, std::optional<float> normalizedTime) {
    bool found = false;
    for (int each = 0; each < LayerCount(); ++each) {
        // With the state on layers 1 and 3, `kFirstLayerWithState` plays it on 1 only and
        // `kAllLayers` on both.
        const bool wanted = layer == each || layer == kAllLayers || (layer == kFirstLayerWithState && !found);
        if (!wanted || !HasState(each, state)) continue;
        Machine().RequestPlay(each, Machine().Graph().layers[each].FindState(state.hash), normalizedTime);
        found = true;
    }
    return found;
}

bool Animator::IsInTransition(int layer) const { return Machine().HasLayer(layer) && Machine().IsInTransition(layer); }

AnimatorStateInfo Animator::CurrentState(int layer) const {
    return Machine().HasLayer(layer) ? Machine().Info(layer, Which::Left) : AnimatorStateInfo();
}

const AnimatorStateInfo& Animator::KnownState(int layer) const {
    // Static, because the caller gets a reference.
    static const AnimatorStateInfo kNone;
    return Machine().HasLayer(layer) ? Machine().Known(layer, Which::Left) : kNone;
}

AnimatorStateInfo Animator::NextState(int layer) const {
    return IsInTransition(layer) ? Machine().Info(layer, Which::Present) : AnimatorStateInfo();
}

std::vector<AnimatorClipInfo> Animator::CurrentClips(int layer) const {
    return Machine().HasLayer(layer) ? Machine().Clips(layer, Which::Left) : std::vector<AnimatorClipInfo>();
}

std::vector<AnimatorClipInfo> Animator::NextClips(int layer) const {
    return IsInTransition(layer) ? Machine().Clips(layer, Which::Present) : std::vector<AnimatorClipInfo>();
}

float Animator::PlaybackTime() const { return Machine().PlaybackTime(); }
void Animator::SetPlaybackTime(float seconds) { Machine().SetPlaybackTime(seconds); }

std::vector<Ref<StateBehaviour>> Animator::StateBehaviours() const {
    std::vector<Ref<StateBehaviour>> behaviours;
    // Behaviours in `retired_` are not listed.
    for (const auto& behaviour : Machine().Behaviours()) behaviours.emplace_back(behaviour.get());
    return behaviours;
}

}  // namespace Engine
