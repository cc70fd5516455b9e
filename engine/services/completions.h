#pragma once

#include <functional>

#include "engine/base/tracked.h"

/// How services and loads answer later than the call that asked them.
namespace Engine::Completions {

/// Runs the action on the main thread, inside a boundary, the next time that the completions phase begins, unless its
/// owner is gone by then. It may be called from any thread.
void Post(Owner owner, std::function<void()> action);

}  // namespace Engine::Completions
