#pragma once

#include <optional>

#include "engine/physics/physics.h"

/// What lies under the pointer. The pointer hooks of `Behaviour` go to every behaviour on that object:
///
/// - while pressed: exit from the old object, enter, down (or, in later frames, drag to the pressed object), over;
/// - on release: up-as-button if still over the pressed object, up to that object in any case, then exit.
namespace Engine::Pointer {

/// The nearest collider, 2D or 3D, that a camera shows at that screen position. The camera that draws last is asked
/// first, and one that clears its picture hides those before it.
std::optional<RaycastHit> Pick(Vector2 screenPosition);

}  // namespace Engine::Pointer
