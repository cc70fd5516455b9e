#pragma once

// Routines and tasks are C++ coroutines that return `Task` or `TaskOf<T>`:
//
//     Task Door::Swing(float seconds) {
//         co_await Seconds(seconds);
//         co_await Creak();  // another Task runs as part of this one
//     }
//
// A coroutine takes its arguments by value and is never a capturing lambda. Nothing runs until it is awaited or
// started, on a behaviour with `Run` or without a host with `Tasks::Start`.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/event.h"

namespace Engine {

/// Something that ends later, on the main thread. `co_await` a `shared_ptr` to it to go on once it is done.
class Operation {
public:
    /// Raised once, after the waiting routines have gone on.
    Event<> completed;

    virtual ~Operation() = default;
    bool IsDone() const { return done_; }
    virtual float Progress() const { return done_ ? 1.f : 0.f; }

    /// Marks it done and resumes those that wait on it, inside this call.
    void Complete();

protected:
    bool done_ = false;
};

/// What a routine is waiting for.
struct Wait {
    enum class Kind { NextFrame, GameTime, RealTime, EndOfFrame, FixedStep, Condition, Operation };

    Kind kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> condition;
    std::shared_ptr<Operation> operation;

    bool await_ready() const { return kind == Kind::Operation && (!operation || operation->IsDone()); }
    void await_suspend(std::coroutine_handle<> resumePoint);
    void await_resume() const {}
};

[[nodiscard]] inline Wait NextFrame() { return {}; }
/// Game time. 0 or less is the next frame.
[[nodiscard]] inline Wait Seconds(double seconds) { return {Wait::Kind::GameTime, seconds}; }
[[nodiscard]] inline Wait RealSeconds(double seconds) { return {Wait::Kind::RealTime, seconds}; }
/// After drawing. Waiting again from there takes until the next frame's end.
[[nodiscard]] inline Wait EndOfFrame() { return {Wait::Kind::EndOfFrame}; }
[[nodiscard]] inline Wait FixedStep() { return {Wait::Kind::FixedStep}; }
/// Polled once a frame, from the next time that routines run.
[[nodiscard]] Wait Until(std::function<bool()> condition);
[[nodiscard]] Wait While(std::function<bool()> condition);

template <std::derived_from<Operation> T>
Wait operator co_await(const std::shared_ptr<T>& operation) {
    return {.kind = Wait::Kind::Operation, .operation = operation};
}

namespace Detail {

class Fiber;

struct PromiseBase {
    struct ReturnToCaller {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) const noexcept {
            return self.promise().caller;
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    ReturnToCaller final_suspend() const noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }

    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr error;
};

template <class T>
struct PromiseOf : PromiseBase {
    void return_value(T value) { result.emplace(std::move(value)); }
    std::optional<T> result;
};

template <>
struct PromiseOf<void> : PromiseBase {
    void return_void() {}
};

}  // namespace Detail

/// A coroutine that has not been started. Awaiting it runs it at once and gives its result or throws its error.
template <class T>
class [[nodiscard]] TaskOf {
public:
    struct promise_type : Detail::PromiseOf<T> {
        TaskOf get_return_object() { return TaskOf(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    TaskOf() = default;
    TaskOf(TaskOf&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
    TaskOf& operator=(TaskOf other) noexcept {
        std::swap(frame_, other.frame_);
        return *this;
    }
    ~TaskOf() {
        if (frame_) frame_.destroy();
    }

    /// False for an empty one. Awaiting or starting an empty `Task` does nothing.
    explicit operator bool() const { return static_cast<bool>(frame_); }

    bool await_ready() const { return !frame_ || frame_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) const {
        frame_.promise().caller = caller;
        return frame_;
    }
    T await_resume() const {
        if (frame_ && frame_.promise().error) std::rethrow_exception(frame_.promise().error);
        if constexpr (!std::is_void_v<T>) return std::move(*frame_.promise().result);
    }

private:
    friend class Detail::Fiber;
    explicit TaskOf(std::coroutine_handle<promise_type> frame) : frame_(frame) {}

    std::coroutine_handle<promise_type> frame_;
};

using Task = TaskOf<void>;

/// A handle to a started routine or task. A stale or empty one is harmless. `co_await` it to wait for its end.
class Routine {
public:
    Routine() = default;
    explicit Routine(std::shared_ptr<Detail::Fiber> fiber) : fiber_(std::move(fiber)) {}

    /// True if nothing was started, or it ended inside the starting call. It stays false after a later end.
    bool IsEmpty() const { return !fiber_; }
    bool IsRunning() const;
    /// A routine that stops itself runs on to its next wait.
    void Stop() const;

    Wait operator co_await() const;
    bool operator==(const Routine&) const = default;

private:
    std::shared_ptr<Detail::Fiber> fiber_;
};

/// A routine that its holder advances by hand. What it waits for is ignored: each wait ends one step.
class SteppedRoutine {
public:
    SteppedRoutine() = default;
    explicit SteppedRoutine(Task task);

    /// Runs to the next wait; false once it has ended. An exception reaches the caller.
    bool MoveNext();
    bool IsEmpty() const { return !fiber_; }

private:
    std::shared_ptr<Detail::Fiber> fiber_;
};

/// Coroutines without a host. They outlive scenes, but not their owner.
namespace Tasks {

/// Runs the first step inside this call. An exception that leaves the task is logged and counted.
Routine Start(Owner owner, Task task);
/// Runs them side by side and ends when all have. The first error is thrown then.
Task WhenAll(std::vector<Task> tasks);

}  // namespace Tasks
}  // namespace Engine
