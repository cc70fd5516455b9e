#pragma once

#include "engine/physics/collider.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::PhysicsExtensions {

/// The layer that a single-collider cast borrows. No other collider may ever be on it.
inline constexpr int kReservedLayer = 31;

/// Casts a ray in the plane, from the ray's origin along its direction, against this 2D collider alone.
bool Raycast(Ref<Collider> collider, const Ray& ray, RaycastHit& hitInfo, float maxDistance);

}  // namespace Zelk::ToolKit::PhysicsExtensions
