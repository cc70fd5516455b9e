/*
 * Runs coroutines as fibers, each holding a task, the innermost point to resume and the wait it is
 * suspended on. Starting one puts it in a shared list and runs it at once to its first wait; after
 * that, `Resume` polls the list at each moment of a frame and advances those whose wait is over. A
 * wait on an `Operation` can also end at once, inside `Complete`. Stopping marks a fiber ended and
 * frees its coroutine, or leaves that to the running call if the fiber is on the stack; the list
 * itself is cleared of ended fibers at the end of `Resume`.
 */
#include "engine/scene/routines.h"

#include "engine/base/immortal.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

/// Lets others wait for a routine. After a stop they go on when routines next run, not inside the stopping call.
class RoutineEnd final : public Operation {
public:
    void Abandon() { done_ = true; }
};

// The innermost fiber running now. One fiber can run inside another, by starting it or completing
// what it awaits, so `Advance` puts the outer one back.
constinit Detail::Fiber* currentFiber = nullptr;
constinit std::uint64_t currentPass = 0;

}  // namespace

/// A started coroutine with all that it awaits, and what it is waiting for.
class Detail::Fiber {
public:
    Owner owner = Owner::RunLong();
    // Null for what `Tasks::Start` makes, so `Matches` does not find those by host.
    const Behaviour* host = nullptr;
    Routines::Kind kind = Routines::Kind::Routine;
    std::string name;

    // `task_` is declared before the other two, so they read the task already moved in. An empty
    // task makes a fiber that has ended from the start.
    explicit Fiber(Task task) : task_(std::move(task)), resumePoint_(task_.frame_), ended_(!task_) {}

    bool HasEnded() const { return ended_; }

    /// Runs to the next wait. An exception that left the coroutine is thrown here.
    void Advance() {
        if (ended_ || onStack_) return;
        // Cleared before resuming, so that `Awaits` no longer reports the old operation while the
        // coroutine runs.
        wait_ = {};
        onStack_ = true;
        Fiber* const outer = std::exchange(currentFiber, this);
        resumePoint_.resume();
        currentFiber = outer;
        onStack_ = false;

        if (!task_.frame_.done()) {
            // A `Stop` from within the run could not free the frame it was running on; it is freed
            // here.
            if (ended_) Release();
            return;
        }
        // Copied out first, for `Release` frees the frame and the promise with it.
        const std::exception_ptr error = task_.frame_.promise().error;
        ended_ = true;
        Release();
        if (error) {
            if (end_) end_->Abandon();
            std::rethrow_exception(error);
        }
        if (end_) end_->Complete();
    }

    void AdvanceGuarded() {
        if (owner.IsGone()) return Stop();
        Guard([this] { return Where(); }, [this] { Advance(); });
    }

    void Stop() {
        if (std::exchange(ended_, true)) return;
        if (end_) end_->Abandon();
        if (!onStack_) Release();
    }

    void Suspend(Wait wait, std::coroutine_handle<> resumePoint) {
        // A wait of 2 seconds begun at 10.5 is due at 12.5, on the clock its kind names.
        // `wait.kind` is read before the move below.
        due_ = wait.seconds + (wait.kind == Wait::Kind::RealTime ? Time::UnscaledExact() : Time::NowExact());
        wait_ = std::move(wait);
        resumePoint_ = resumePoint;
        frame_ = Time::FrameCount();
        pass_ = currentPass;
    }

    void Poll(Routines::Moment moment) {
        if (owner.IsGone()) Stop();
        // A fiber that suspended during this pass is left for a later one, so a routine started by
        // another's step is not advanced again when the loop reaches it.
        if (ended_ || onStack_ || pass_ == currentPass) return;
        bool over = false;
        if (!Guard([this] { return Where(); }, [&] { over = IsWaitOver(moment); })) Stop();
        if (over) AdvanceGuarded();
    }

    bool Awaits(const Operation& operation) const { return !ended_ && wait_.operation.get() == &operation; }

    std::shared_ptr<Operation> End() {
        if (ended_) return nullptr;
        if (!end_) end_ = std::make_shared<RoutineEnd>();
        return end_;
    }

private:
    bool IsWaitOver(Routines::Moment moment) {
        using enum Wait::Kind;
        if (moment == Routines::Moment::FixedStep) return wait_.kind == FixedStep;
        if (moment == Routines::Moment::EndOfFrame) return wait_.kind == EndOfFrame;
        // A timed wait takes at least a frame: one of 0 seconds begun in frame 120 is due at once,
        // yet ends in frame 121 at the earliest.
        const bool laterFrame = Time::FrameCount() > frame_;
        switch (wait_.kind) {
            case NextFrame: return laterFrame;
            case GameTime: return laterFrame && IsDue(Time::NowExact(), due_);
            case RealTime: return laterFrame && IsDue(Time::UnscaledExact(), due_);
            case Condition: return AskCondition();
            case Operation: return wait_.operation->IsDone();
            default: return false;
        }
    }

    /// The condition may stop this very routine, whose frame it reads.
    bool AskCondition() {
        // While `onStack_` is set, `Stop` leaves the condition and the frame alone. The destructor
        // then frees them, also when the condition throws.
        struct Hold {
            Fiber& fiber;
            ~Hold() {
                fiber.onStack_ = false;
                if (fiber.ended_) fiber.Release();
            }
        } const hold{*this};
        onStack_ = true;
        return wait_.condition();
    }

    // Freeing the frame destroys the coroutine's locals, whose destructors may stop other
    // routines, as in `WhenAll`.
    void Release() {
        wait_ = {};
        task_ = {};
    }

    std::string Where() const {
        const auto* component = dynamic_cast<const Component*>(owner.Target());
        if (component) return "a routine of " + component->Path();
        return owner.Target() ? "a task of " + UnqualifiedName(TypeOfOwner(*owner.Target())) : "a task";
    }
    static const std::type_info& TypeOfOwner(const Tracked& tracked) { return typeid(tracked); }

    Task task_;
    std::coroutine_handle<> resumePoint_;
    Wait wait_;
    std::shared_ptr<RoutineEnd> end_;
    double due_ = 0;
    int frame_ = 0;
    std::uint64_t pass_ = 0;
    bool ended_;
    bool onStack_ = false;
};

namespace {

using Detail::Fiber;

/// In start order. It grows under the loops over it, so they go by index; only `Routines::Resume` shrinks it.
std::vector<std::shared_ptr<Fiber>>& Fibers() {
    static Immortal<std::vector<std::shared_ptr<Fiber>>> fibers;
    return *fibers;
}

// Listed before it runs, so that a stop by host or a completion during its first step can find it.
// One that ends within that step gives an empty handle.
Routine Launch(std::shared_ptr<Fiber> fiber) {
    Fibers().push_back(fiber);
    fiber->AdvanceGuarded();
    return fiber->HasEnded() ? Routine() : Routine(std::move(fiber));
}

bool Matches(const Fiber& fiber, const Behaviour& host, std::optional<Routines::Kind> kind, std::string_view name) {
    return fiber.host == &host && !fiber.HasEnded() && (!kind || fiber.kind == kind) &&
           (name.empty() || fiber.name == name);
}

// Holds a branch's exception back, so that the branch ends normally and the others run on. Of
// several errors the earliest is kept.
Task KeepError(Task task, std::shared_ptr<std::exception_ptr> firstError) {
    try {
        co_await task;
    } catch (...) {
        if (!*firstError) *firstError = std::current_exception();
    }
}

}  // namespace

void Operation::Complete() {
    if (std::exchange(done_, true)) return;
    // A waiter may drop the last hold on this operation, so nothing of it is touched once they run.
    const Event<> handlers = std::exchange(completed, {});
    // Collected first, since a resumed waiter may start routines and so grow the list. One that an
    // earlier waiter stops is skipped by `Advance`.
    std::vector<std::shared_ptr<Fiber>> waiters;
    for (const auto& fiber : Fibers()) {
        if (fiber->Awaits(*this)) waiters.push_back(fiber);
    }
    for (const auto& fiber : waiters) fiber->AdvanceGuarded();
    Guard("a completion handler", handlers);
}

// Needs a running fiber. The handle is that of the innermost coroutine, so a nested task resumes
// where it waited, not at its outermost caller.
void Wait::await_suspend(std::coroutine_handle<> resumePoint) { currentFiber->Suspend(*this, resumePoint); }

Wait Until(std::function<bool()> condition) {
    return {.kind = Wait::Kind::Condition, .condition = std::move(condition)};
}

Wait While(std::function<bool()> condition) {
    return Until([condition = std::move(condition)] { return !condition(); });
}

bool Routine::IsRunning() const { return fiber_ && !fiber_->HasEnded() && !fiber_->owner.IsGone(); }

void Routine::Stop() const {
    // The handle may lie in the frame that the stop frees.
    if (const std::shared_ptr<Fiber> fiber = fiber_) fiber->Stop();
}

Wait Routine::operator co_await() const {
    return {.kind = Wait::Kind::Operation, .operation = fiber_ ? fiber_->End() : nullptr};
}

SteppedRoutine::SteppedRoutine(Task task) : fiber_(std::make_shared<Fiber>(std::move(task))) {}

// Such a fiber is not in the list: each call resumes it whatever it waits for, and its exceptions
// reach the caller. The local copy keeps it alive if its own code drops this object.
bool SteppedRoutine::MoveNext() {
    const std::shared_ptr<Fiber> fiber = fiber_;
    if (!fiber) return false;
    fiber->Advance();
    return !fiber->HasEnded();
}

Routine Tasks::Start(Owner owner, Task task) {
    auto fiber = std::make_shared<Fiber>(std::move(task));
    fiber->owner = owner;
    return Launch(std::move(fiber));
}

// Branches start in order, each running to its first wait. Awaiting them one by one still takes
// only as long as the slowest, and an error is thrown once all have ended.
Task Tasks::WhenAll(std::vector<Task> tasks) {
    struct Branches {
        std::vector<Routine> routines;
        // If the waiting task is stopped midway, freeing its frame stops the branches still
        // running.
        ~Branches() {
            for (const Routine& routine : routines) routine.Stop();
        }
    } branches;
    const auto firstError = std::make_shared<std::exception_ptr>();
    const Owner owner = currentFiber->owner;
    for (Task& task : tasks) branches.routines.push_back(Start(owner, KeepError(std::move(task), firstError)));
    for (const Routine& routine : branches.routines) co_await routine;
    if (*firstError) std::rethrow_exception(*firstError);
}

Routine Routines::Start(Task task, Behaviour& host, Kind kind, std::string_view name) {
    auto fiber = std::make_shared<Fiber>(std::move(task));
    fiber->owner = host;
    fiber->host = &host;
    fiber->kind = kind;
    fiber->name = name;
    return Launch(std::move(fiber));
}

void Routines::StopOn(const Behaviour& host, std::optional<Kind> kind, std::string_view name) {
    for (std::size_t index = 0; index < Fibers().size(); ++index) {
        if (Matches(*Fibers()[index], host, kind, name)) Fibers()[index]->Stop();
    }
}

bool Routines::IsRunningOn(const Behaviour& host, Kind kind, std::string_view name) {
    return std::ranges::any_of(Fibers(), [&](const auto& fiber) { return Matches(*fiber, host, kind, name); });
}

void Routines::StopAll() {
    for (std::size_t index = 0; index < Fibers().size(); ++index) Fibers()[index]->Stop();
}

void Routines::Resume(Moment moment) {
    // Raised before the loop, so that whatever suspends from here on carries this pass's number
    // and `Poll` skips it.
    ++currentPass;
    for (std::size_t index = 0; index < Fibers().size(); ++index) Fibers()[index]->Poll(moment);
    std::erase_if(Fibers(), [](const auto& fiber) { return fiber->HasEnded(); });
}

}  // namespace Engine
