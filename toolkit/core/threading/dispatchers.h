#pragma once

// Two dispatchers with a queue each carry work from any thread to the main thread. An action runs in the next frame
// step of its dispatcher, in the order of arrival, unless its owner has been freed by then.

#include <functional>
#include <vector>

#include "toolkit/core/singletons/singletons.h"

namespace Zelk::ToolKit {

/// Runs routines for classes that are no behaviours.
class IRoutineRunner {
public:
    virtual ~IRoutineRunner() = default;
    /// The handle is empty if the routine ended in its first step.
    virtual Routine StartRoutine(Owner owner, Task routine) = 0;
    virtual void StopRoutine(const Routine& routine) = 0;
};

/// Starts a routine that ends with its host or when its owner is freed, whichever comes first.
Routine RunOwned(Behaviour& host, Owner owner, Task routine);

enum class InstructionStatus { Undefine = 0, Canceled = 1, Completed = 2, Faulted = 4 };

/// Keeps a routine waiting until its status is set: `co_await *task`. It must outlive the wait.
class YieldTask {
public:
    InstructionStatus Status = InstructionStatus::Undefine;

    virtual ~YieldTask() = default;
    /// Asked once a frame.
    virtual bool keepWaiting() { return Status == InstructionStatus::Undefine; }

    Wait operator co_await() {
        return While([this] { return keepWaiting(); });
    }
};

namespace Multithreading {

/// The toolkit's dispatcher. It makes itself once the first scene has loaded.
class EngineDispatcher final : public SingletonBehaviour<EngineDispatcher> {
public:
    static void Dispatch(Owner owner, std::function<void()> action);
    static void Dispatch(Owner owner, const std::vector<std::function<void()>>& actions);

private:
    void Update() override;
};

}  // namespace Multithreading

namespace Core {

/// The dispatcher of the ad service. Its actions wait until somebody makes an object that carries it.
class EngineDispatcher final : public Behaviour, public IRoutineRunner {
public:
    static void Dispatch(Owner owner, std::function<void()> action);
    static void Dispatch(Owner owner, const std::vector<std::function<void()>>& actions);

    Routine StartRoutine(Owner owner, Task routine) override { return RunOwned(*this, owner, std::move(routine)); }
    void StopRoutine(const Routine& routine) override { routine.Stop(); }

private:
    void OnCreated() override { KeepAcrossSceneLoads(sceneObject); }
    void Update() override;
};

}  // namespace Core
}  // namespace Zelk::ToolKit
