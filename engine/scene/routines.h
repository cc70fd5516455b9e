#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/behaviour.h"

/// The scheduler of routines and tasks. Only this module uses it.
namespace Engine::Routines {

/// What a behaviour can host. A delayed call goes on while its object is inactive.
enum class Kind { Routine, DelayedCall };
/// The moments of a frame at which waits end.
enum class Moment { FixedStep, Frame, EndOfFrame };

Routine Start(Task task, Behaviour& host, Kind kind, std::string_view name);
/// No kind or no name stands for all.
void StopOn(const Behaviour& host, std::optional<Kind> kind, std::string_view name = {});
bool IsRunningOn(const Behaviour& host, Kind kind, std::string_view name);
void StopAll();

void Resume(Moment moment);

}  // namespace Engine::Routines
