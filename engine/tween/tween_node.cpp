/*
 * Turns elapsed seconds into a position, splits it into whole loops and a share of the present
 * one, eases the share and hands it to `Show`. A sequence's `Show` turns that back into a time and
 * seeks its elements, so nested tweens take the same path through `Seek`. Callbacks run in the
 * middle of this and may kill, restart or complete the tween; `Seek`, `Rewind` and `Drop`
 * therefore raise `epoch_`, and a step that finds it changed stops. `shift` carries the
 * incremental loops of outer sequences inwards.
 */
#include "engine/tween/tween_node.h"

#include "engine/base/log.h"
#include "engine/base/math/scalar.h"
#include "engine/scene/component.h"

namespace Engine {

// False means that the action failed: `Seek` and `ShowOrDrop` then end the tween, while `Notify`
// lets it go on.
template <class Action>
bool TweenNode::Attempt(const Action& action) const {
    const auto where = [&] {
        const auto* component = dynamic_cast<const Component*>(settings.target.Target());
        return component ? "a tween of " + component->Path() : std::string("a tween");
    };
    return Guard(where, action);
}

// A later `SetTarget` replaces the target alone, and the subject's death still ends the tween. The
// flag makes a null subject count as gone, so a tween made on nothing is dropped before it reads
// or writes.
void TweenNode::SetSubject(const Handle& subject) {
    subject_ = settings.target = subject;
    hasSubject_ = true;
}

bool TweenNode::IsOrphan() const {
    return (hasSubject_ && !subject_) || (!settings.target.IsEmpty() && !settings.target) ||
           (settings.owner && settings.owner->IsGone());
}

double TweenNode::FullDuration() const { return settings.loops < 0 ? Math::kInfinity : duration_ * settings.loops; }

// With a delay of 0.1 and steps of 0.04, the third step brings `waited_` to 0.12 and the tween
// starts at 0.02, so no time is lost.
void TweenNode::Advance(float seconds) {
    if (paused || complete_) return;
    double time = position_ + seconds;
    if (waited_ < settings.delay) {
        waited_ += seconds;
        if (waited_ + kSlack < settings.delay) return;
        time = position_ + Math::Max(0, waited_ - settings.delay);
        waited_ = settings.delay;
    }
    Seek(time, 0);
}

// With 0.5 s a loop and 3 loops, time 1.2 gives 2 and time 1.6 gives 3, not more. The cap also
// keeps the cast within an int.
int TweenNode::LoopsDoneAt(double time) const {
    // Endless loops without a length take a step each.
    if (duration_ <= 0) return settings.loops < 0 ? loopsDone_ + 1 : settings.loops;
    const double most = settings.loops < 0 ? std::numeric_limits<int>::max() : settings.loops;
    return static_cast<int>(Math::Min((time + kSlack) / duration_, most));
}

// In yoyo, odd loops run back: loop 1 at share 0.25 shows 0.75.
void TweenNode::ShowLoop(int loop, double share, int shift) {
    const bool back = settings.loopType == LoopType::Yoyo && loop % 2 == 1;
    ShowOrDrop(Eased(Math::Clamp(back ? 1 - share : share, 0, 1)), shift + ShiftOf(loop));
}

double TweenNode::Eased(double share) const {
    // Stretches the curve over one loop: with an end time of 2, share 0.25 reads it at 0.5.
    if (!settings.curve.Empty()) return settings.curve.Evaluate(static_cast<float>(share) * settings.curve.EndTime());
    // Linear keeps the precision that a long sequence needs.
    if (settings.ease == Ease::Linear) return share;
    return ApplyEase(settings.ease, static_cast<float>(share), settings.overshoot);
}

void TweenNode::Seek(double time, int shift) {
    if (!dead_ && IsOrphan()) Drop();
    if (dead_) return;
    const unsigned epoch = ++epoch_;
    // Also drops the tween if a callback destroyed its target, which raises the epoch as well.
    const auto interrupted = [&] {
        if (!dead_ && IsOrphan()) Drop();
        return epoch_ != epoch;
    };

    if (!started_) {
        // Set before `Begin` and not cleared by `Rewind`, so a restart keeps the start value and
        // does not run `onStart` again.
        started_ = true;
        if (!Attempt([&] { Begin(); })) return Drop();
        Notify(settings.onStart);
        if (interrupted()) return;
    }

    const int loopsDone = LoopsDoneAt(time);
    const bool atEnd = loopsDone == settings.loops;
    // Must precede `Show`, since a sequence with an endless wait reads its time from `Elapsed`.
    position_ = atEnd ? FullDuration() : time;
    // Going back lowers the count without callbacks, so those loops are played again on the way
    // forwards.
    loopsDone_ = Math::Min(loopsDone_, loopsDone);
    // The last loop is left out, because its `onLoop` comes after `onUpdate`, together with
    // completion.
    while (loopsDone_ < loopsDone - (atEnd ? 1 : 0)) {
        if (VisitsEveryLoop() || settings.onLoop) ShowLoop(loopsDone_, 1, shift);
        if (interrupted()) return;
        ++loopsDone_;
        Notify(settings.onLoop);
        if (interrupted()) return;
        if (settings.loopType != LoopType::Yoyo) Reset(shift + ShiftOf(loopsDone_));
    }

    if (atEnd) {
        // Share 1 of the last loop, so a yoyo of two loops ends on its start value.
        ShowLoop(loopsDone - 1, 1, shift);
    } else if (duration_ > 0) {
        ShowLoop(loopsDone, time / duration_ - loopsDone, shift);
    }
    if (interrupted()) return;
    Notify(settings.onUpdate);
    if (interrupted()) return;
    const bool wasComplete = complete_;
    complete_ = atEnd && position_ >= FullDuration();  // a call may have lengthened a sequence
    if (wasComplete || !complete_) return;

    Notify(settings.onLoop);
    if (interrupted()) return;
    Notify(std::function(settings.onComplete));  // a copy, since it may replace itself
    // A nested tween is kept, since its sequence may loop or run back over it.
    if (!interrupted() && settings.autoKill && !nested) Kill();
}

void TweenNode::Rewind(int shift) {
    if (dead_) return;
    ++epoch_;
    position_ = 0;
    loopsDone_ = 0;
    complete_ = false;
    if (!started_ || IsOrphan()) return;
    Reset(shift);
    // A sequence has rewound its elements in `Reset`; showing 0 would run its calls at time 0.
    if (!VisitsEveryLoop()) ShowOrDrop(0, shift);
}

void TweenNode::Restart() {
    Rewind(0);
    waited_ = 0;
    paused = false;
}

void TweenNode::Complete() {
    // Pausing does not prevent this, as only `Advance` looks at it.
    if (complete_ || !std::isfinite(FullDuration())) return;
    waited_ = settings.delay;
    Seek(FullDuration(), 0);
}

void TweenNode::Kill() {
    if (dead_) return;
    const bool silent = IsOrphan();
    // Dead before `onKill` runs, so a second `Kill` from inside that callback does nothing.
    Drop();
    if (!silent) Notify(settings.onKill);
}

void TweenNode::Drop() {
    dead_ = true;
    ++epoch_;
}

void TweenNode::Notify(const std::function<void()>& callback) const {
    if (callback) Attempt(callback);
}

void TweenNode::ShowOrDrop(double progress, int shift) {
    if (!Attempt([&] { Show(progress, shift); })) Drop();
}

// A 2 s tween with 0.5 s delay added at 1 has length 2.5: the sequence ends at 3.5 and the element
// lies at 1.5, while `lastStart_` stays 1.
void SequenceNode::Add(Element element, double length) {
    element.at = lastStart_ = Math::Max(0, element.at);
    duration_ = Math::Max(duration_, element.at + length);
    if (element.tween) element.at += element.tween->settings.delay;
    const auto place =
        std::ranges::upper_bound(elements_, element.at + kSlack, {}, [](auto& other) { return other->at; });
    elements_.insert(place, std::make_unique<Element>(std::move(element)));
}

void SequenceNode::AddTween(double at, std::shared_ptr<TweenNode> tween) {
    // A nested sequence takes nothing more, as the one around it has already reckoned its length.
    // This also rules out cycles.
    if (!tween || tween->nested || tween.get() == this || nested) return;
    tween->nested = true;
    // A sequence has an end, so an endless tween in it plays once.
    if (tween->settings.loops < 0) tween->settings.loops = 1;
    const double length = tween->settings.delay + tween->FullDuration();
    Add({.at = at, .tween = std::move(tween)}, length);
}

void SequenceNode::AddCall(double at, std::function<void()> action) { Add({.at = at, .action = std::move(action)}, 0); }

void SequenceNode::AddWait(double seconds) {
    lastStart_ = duration_;
    if (seconds > 0) duration_ += seconds;
}

void SequenceNode::Drop() {
    TweenNode::Drop();
    for (const auto& element : elements_) {
        if (element->tween) element->tween->Drop();
    }
}

void SequenceNode::Show(double progress, int shift) {
    // An endless wait has no shares.
    const double time = std::isfinite(duration_) ? Math::Clamp(progress, 0, 1) * duration_ : Elapsed();
    const bool back = time < time_;
    time_ = time;
    back ? RunBackwards(time, shift) : RunForwards(time, shift);
}

void SequenceNode::RunForwards(double time, int shift) {
    const unsigned epoch = Epoch();
    // The size is read anew because calls may add elements. If one lands before the present
    // element, that is met again, and `reached` keeps its call from running twice.
    for (std::size_t i = 0; i < elements_.size() && Epoch() == epoch; ++i) {
        Element& element = *elements_[i];
        if (element.at > time + kSlack) break;
        const bool first = !std::exchange(element.reached, true);
        if (!element.tween) {
            if (first) Notify(element.action);
        } else if (!element.tween->IsComplete()) {
            element.tween->Seek(Math::Max(0, time - element.at), shift);
        }
    }
}

void SequenceNode::RunBackwards(double time, int shift) {
    const unsigned epoch = Epoch();
    for (std::size_t i = elements_.size(); i-- > 0 && Epoch() == epoch;) {
        Element& element = *elements_[i];
        if (!element.reached) continue;
        element.reached = element.at < time;
        if (!element.tween) {
            // A call at either end runs once at the turn, on the way forwards.
            if (!element.reached && element.at > 0 && element.at + kSlack < duration_) Notify(element.action);
        } else if (!element.reached) {
            // Time has passed back over its start, so it returns to its start value; one that
            // ended before `time` is left at its end.
            element.tween->Rewind(shift);
        } else if (time - element.at < element.tween->FullDuration()) {
            element.tween->Seek(time - element.at, shift);
        }
    }
}

void SequenceNode::Reset(int shift) {
    time_ = 0;
    // In reverse, so that of several tweens on one value the earliest writes last and its start
    // value stays.
    for (const auto& element : elements_ | std::views::reverse) {
        if (std::exchange(element->reached, false) && element->tween) element->tween->Rewind(shift);
    }
}

}  // namespace Engine
