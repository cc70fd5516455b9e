#include "toolkit/core/threading/dispatchers.h"

#include <mutex>

#include "engine/base/immortal.h"

namespace Zelk::ToolKit {
namespace {

class CallQueue {
public:
    void Add(Owner owner, std::function<void()> action) {
        if (!action) return;
        const std::scoped_lock lock(locker_);
        calls_.push_back({owner, std::move(action)});
    }

    /// Runs outside the lock, so that what an action dispatches waits for the next frame. One that fails is reported,
    /// and the rest still run.
    void RunAll() {
        std::vector<Call> callQueueCopy;
        {
            const std::scoped_lock lock(locker_);
            callQueueCopy.swap(calls_);
        }
        for (const Call& call : callQueueCopy) {
            if (!call.owner.IsGone()) Guard("a dispatched action", call.action);
        }
    }

private:
    struct Call {
        Owner owner;
        std::function<void()> action;
    };

    std::mutex locker_;
    std::vector<Call> calls_;
};

template <class Dispatcher>
CallQueue& QueueOf() {
    static Immortal<CallQueue> queue;
    return *queue;
}

/// Runs on the host for as long as the routine does, and takes it along if the host ends first.
Task Watch(Routine routine) {
    const std::unique_ptr<const Routine, void (*)(const Routine*)> stopper(&routine,
                                                                           [](const Routine* r) { r->Stop(); });
    while (routine.IsRunning()) co_await NextFrame();
}

}  // namespace

Routine RunOwned(Behaviour& host, Owner owner, Task routine) {
    const Routine started = Tasks::Start(owner, std::move(routine));
    if (started.IsRunning()) host.Run(Watch(started));
    return started;
}

void Multithreading::EngineDispatcher::Dispatch(Owner owner, std::function<void()> action) {
    QueueOf<EngineDispatcher>().Add(owner, std::move(action));
}

void Multithreading::EngineDispatcher::Dispatch(Owner owner, const std::vector<std::function<void()>>& actions) {
    for (const auto& action : actions) Dispatch(owner, action);
}

void Multithreading::EngineDispatcher::Update() { QueueOf<EngineDispatcher>().RunAll(); }

void Core::EngineDispatcher::Dispatch(Owner owner, std::function<void()> action) {
    QueueOf<EngineDispatcher>().Add(owner, std::move(action));
}

void Core::EngineDispatcher::Dispatch(Owner owner, const std::vector<std::function<void()>>& actions) {
    for (const auto& action : actions) Dispatch(owner, action);
}

void Core::EngineDispatcher::Update() { QueueOf<EngineDispatcher>().RunAll(); }

}  // namespace Zelk::ToolKit
