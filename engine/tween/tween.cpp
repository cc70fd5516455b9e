// The handles, and the list of running tweens behind them.

#include "engine/base/immortal.h"
#include "engine/base/time.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "engine/tween/module.h"
#include "engine/tween/tween_node.h"
#include "engine/tween/tweens.h"

namespace Engine {
namespace {

/// In the order of creation. Ended ones leave it only at the end of a step, so callbacks may do anything.
std::vector<std::shared_ptr<TweenNode>>& Running() {
    // Built at the first call, so a tween may be launched however early the rest of the program
    // gets to it.
    static Immortal<std::vector<std::shared_ptr<TweenNode>>> running;
    return *running;
}

/// Visits the tweens that exist now and that pass the test; gives how many did.
template <class Test, class Action>
int ForEachRunning(const Test& test, const Action& action) {
    // The count is taken before the walk, so a tween that an action launches is left for the next
    // visit. The walk goes by index because a launch may move the vector's storage; the node
    // itself stays put on the heap.
    int found = 0;
    const auto& running = Running();
    for (std::size_t i = 0, count = running.size(); i < count; ++i) {
        TweenNode& node = *running[i];
        // Dead and nested tweens can linger here until the next `Step` sweeps them out. A nested
        // one must not be advanced or counted, since its sequence drives it.
        if (node.IsDead() || node.nested) continue;
        if (node.IsOrphan()) {
            // An orphan ends here without counting, even if the test would have matched it.
            node.Drop();
        } else if (test(node)) {
            ++found;
            action(node);
        }
    }
    return found;
}

// Serves as a test that lets all pass and, for `ActiveCount` and `IsTweening`, as an action that
// does nothing.
bool Any(const TweenNode&) { return true; }

auto Of(const Handle& target) {
    // An empty handle matches nothing, so `Kill` with one does not reach the tweens that have no
    // target.
    return [target](const TweenNode& node) { return !target.IsEmpty() && node.settings.target.SameAs(target); };
}

void PauseNode(TweenNode& node) { node.paused = true; }
void ResumeNode(TweenNode& node) { node.paused = false; }

void KillNode(TweenNode& node, bool complete) {
    // Completing may already kill the node through `autoKill`, and `Kill` then returns at once. An
    // endless tween cannot complete, so the second call is what ends it.
    if (complete) node.Complete();
    node.Kill();
}

// Advances first and sweeps afterwards, so the list does not shrink while it is being walked.
void Step() {
    ForEachRunning(
        Any, [](TweenNode& node) { node.Advance(node.settings.unscaledTime ? Time::UnscaledDelta() : Time::Delta()); });

    // What their callbacks captured may make or kill tweens as it is freed, so the list is put in order first.
    static Immortal<std::vector<std::shared_ptr<TweenNode>>> ended;
    // Moving a pointer out leaves a null behind, which the erase below removes without disturbing
    // the order of the rest. A nested tween leaves too, as its sequence shares ownership of it.
    for (std::shared_ptr<TweenNode>& node : Running()) {
        if (node->IsDead() || node->nested) ended->push_back(std::move(node));
    }
    std::erase(Running(), nullptr);
    // Frees the nodes no one else holds. By now `Running` has no gaps, so a destructor that
    // launches a tween finds it whole.
    ended->clear();
}

// A component is judged by its scene object. Without an owner, a tween with no target, or with one
// that is neither a component nor a scene object, such as a material, does not outlive a scene.
bool OutlivesScene(const TweenNode& node) {
    if (node.settings.owner) return true;
    const Tracked* target = node.settings.target.Target();
    const auto* component = dynamic_cast<const Component*>(target);
    const auto* object = component ? component->sceneObject.Get() : dynamic_cast<const SceneObject*>(target);
    return object && object->IsPersistent();
}

// The cast is unchecked, so a `Sequence` must hold nothing but a `SequenceNode`, as `NewSequence`
// sees to. Null passes through as null.
std::shared_ptr<SequenceNode> AsSequence(std::shared_ptr<TweenNode> node) {
    return std::static_pointer_cast<SequenceNode>(std::move(node));
}

}  // namespace

void InstallTween() {
    Types::Register<TweenPath>();
    Frame::AddStage(Phase::Tweens, Step);
    // The handler does not look at which scene went. The dropped tweens run no `onKill` and stay
    // listed until the next `Step`.
    Scenes::Unloaded().Add(Owner::RunLong(), [](const Scene&) {
        ForEachRunning(std::not_fn(OutlivesScene), [](TweenNode& node) { node.Drop(); });
    });
}

void TweenPath::Describe(Type<TweenPath>& type) { type.Field("points", &TweenPath::points); }

// The list holds the strong pointer and the handle a weak one, so a handle does not keep its tween
// alive.
std::weak_ptr<TweenNode> TweenNode::Launch(std::shared_ptr<TweenNode> node) {
    return Running().emplace_back(std::move(node));
}

// A killed node may stay in memory until the step's end, or longer inside a sequence, so a
// successful lock alone does not mean that it still runs.
std::shared_ptr<TweenNode> TweenHandle::Node() const {
    std::shared_ptr<TweenNode> node = node_.lock();
    return node && !node->IsDead() ? node : nullptr;
}

TweenSettings* TweenHandle::Settings() const {
    const auto node = Node();
    return node ? &node->settings : nullptr;
}

// A tween whose target has just died counts as ended at once, before a step has dropped it.
bool TweenHandle::IsActive() const {
    const auto node = Node();
    return node && !node->IsOrphan();
}

bool TweenHandle::IsPlaying() const { return IsActive() && !Node()->paused && !IsComplete(); }
bool TweenHandle::IsComplete() const { return IsActive() && Node()->IsComplete(); }
// Infinity for an endless tween, 0 for an ended one.
float TweenHandle::Duration() const { return IsActive() ? static_cast<float>(Node()->FullDuration()) : 0; }
float TweenHandle::Elapsed() const { return IsActive() ? static_cast<float>(Node()->Elapsed()) : 0; }

void TweenHandle::Pause() const {
    if (const auto node = Node()) PauseNode(*node);
}

void TweenHandle::Resume() const {
    if (const auto node = Node()) ResumeNode(*node);
}

void TweenHandle::Restart() const {
    if (const auto node = Node()) node->Restart();
}

void TweenHandle::Complete() const {
    if (const auto node = Node()) node->Complete();
}

// The local pointer keeps the node alive while its callbacks run, even if they free the sequence
// that holds it.
void TweenHandle::Kill(bool complete) const {
    if (const auto node = Node()) KillNode(*node, complete);
}

// If `tween` has ended, `Node()` is null and `AddTween` ignores it.
Sequence Sequence::Append(const TweenHandle& tween) const {
    if (const auto node = AsSequence(Node())) node->AddTween(node->End(), tween.Node());
    return *this;
}

// After appending 0.3 s and waiting 1 s, the end is 1.3 but the last start is 0.3, so a joined
// tween begins with the wait.
Sequence Sequence::Join(const TweenHandle& tween) const {
    if (const auto node = AsSequence(Node())) node->AddTween(node->LastStart(), tween.Node());
    return *this;
}

Sequence Sequence::Insert(float at, const TweenHandle& tween) const {
    if (const auto node = AsSequence(Node())) node->AddTween(at, tween.Node());
    return *this;
}

Sequence Sequence::Wait(float seconds) const {
    if (const auto node = AsSequence(Node())) node->AddWait(seconds);
    return *this;
}

Sequence Sequence::Call(Callback action) const {
    if (const auto node = AsSequence(Node())) node->AddCall(node->End(), std::move(action));
    return *this;
}

Sequence Sequence::CallAt(float at, Callback action) const {
    if (const auto node = AsSequence(Node())) node->AddCall(at, std::move(action));
    return *this;
}

namespace Tweens {

Sequence NewSequence() { return Sequence(TweenNode::Launch(std::make_shared<SequenceNode>())); }

// The call sits at the sequence's very end: with 2 seconds both the length and the call are at 2.
// With 0 it runs at the first step.
Tween DelayedCall(float seconds, std::function<void()> action, bool unscaledTime) {
    return NewSequence().Wait(seconds).Call(std::move(action)).SetUnscaledTime(unscaledTime);
}

int Kill(const Handle& target, bool complete) {
    return ForEachRunning(Of(target), [&](TweenNode& node) { KillNode(node, complete); });
}

// Tweens with an owner are spared here, though not by `PauseAll`, `ResumeAll` and `RestartAll`.
int KillAll(bool complete) {
    return ForEachRunning([](const TweenNode& node) { return !node.settings.owner; },
                          [&](TweenNode& node) { KillNode(node, complete); });
}

// Endless and already complete tweens are counted too, although completing does nothing to them.
int Complete(const Handle& target) { return ForEachRunning(Of(target), std::mem_fn(&TweenNode::Complete)); }
int Pause(const Handle& target) { return ForEachRunning(Of(target), PauseNode); }
int Resume(const Handle& target) { return ForEachRunning(Of(target), ResumeNode); }
int Restart(const Handle& target) { return ForEachRunning(Of(target), std::mem_fn(&TweenNode::Restart)); }
int PauseAll() { return ForEachRunning(Any, PauseNode); }
int ResumeAll() { return ForEachRunning(Any, ResumeNode); }
int RestartAll() { return ForEachRunning(Any, std::mem_fn(&TweenNode::Restart)); }
// Includes paused tweens and finished ones kept by `SetAutoKill(false)`. A sequence counts as one,
// whatever it holds.
int ActiveCount() { return ForEachRunning(Any, Any); }

// Tweens inside a sequence are not seen, so a target that only they move gives false unless the
// sequence has that target itself.
bool IsTweening(const Handle& target) {
    const auto playing = [&](const TweenNode& node) { return Of(target)(node) && !node.paused && !node.IsComplete(); };
    return ForEachRunning(playing, Any) > 0;
}

}  // namespace Tweens
}  // namespace Engine
