#pragma once

#include <functional>

#include "engine/scene/task.h"
#include "toolkit/core/zelk.h"

/// Routines for code that is no behaviour.
namespace Zelk::ToolKit::RoutineHelper {

/// Runs it on a hidden, persistent object, so that it goes on across scene loads until its owner is freed.
Routine StartRoutine(Owner owner, Task routine);
void StopRoutine(const Routine& routine);

/// These only build the routine; start it here or on a behaviour. An empty callback is skipped.
Task WaitThenCallback(float time, std::function<void()> callback);
/// With no frames to wait, it calls back as soon as it is started.
Task WaitThenCallback(int frame, std::function<void()> callback);
Task WaitEndOfFrameThenCallback(std::function<void()> callback);

}  // namespace Zelk::ToolKit::RoutineHelper
