#pragma once

#include <optional>
#include <vector>

#include "engine/physics/body.h"
#include "engine/physics/collider.h"

// Casts against the enabled colliders, triggers included. Hits come nearest first; at equal distance a 3D collider
// comes before a 2D one, and a parent before its child.
//
// Once a frame, after the bodies have moved, a pair of which one is a trigger and one has a body reports enter, then
// stay in each later frame, then exit: to both objects and to their bodies' objects. A collider that is disabled or
// destroyed leaves without an exit.

namespace Engine {

namespace Physics {

inline constexpr int kDefaultMask = ~Layers::Bit(Layers::kIgnoreCasts);

/// Against 3D colliders, but not one that holds the origin.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Math::kInfinity, int layerMask = kDefaultMask);
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Math::kInfinity, int layerMask = kDefaultMask);
/// Against 3D and 2D colliders alike, as the pointer does.
std::optional<RaycastHit> Pick(const Ray& ray, float maxDistance = Math::kInfinity, int layerMask = kDefaultMask);
/// The 3D colliders that a moving box meets. One that it overlaps from the start has the distance 0.
std::vector<RaycastHit> BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation = {},
                                   float maxDistance = Math::kInfinity, int layerMask = kDefaultMask);

/// In world units a second squared; (0, -9.81, 0) at first. It outlives scenes.
Vector3 Gravity();
void SetGravity(Vector3 gravity);

/// Whether colliders on these layers collide and trigger. All do, except that "DefaultTrigger" meets only "Water".
bool LayersMeet(int first, int second);

}  // namespace Physics

namespace Physics2D {

/// Within the plane. A collider that holds the origin is hit at distance 0, so without a direction this tests a point.
/// Of equally near ones, the one of least z comes first.
std::optional<RaycastHit> Raycast(Vector2 origin, Vector2 direction, float maxDistance = Math::kInfinity,
                                  int layerMask = Physics::kDefaultMask);
std::vector<RaycastHit> RaycastAll(Vector2 origin, Vector2 direction, float maxDistance = Math::kInfinity,
                                   int layerMask = Physics::kDefaultMask);
/// Where a ray through space, such as a camera's, meets 2D colliders.
std::optional<RaycastHit> GetRayIntersection(const Ray& ray, float maxDistance = Math::kInfinity,
                                             int layerMask = Physics::kDefaultMask);

/// (0, -9.81) at first.
Vector2 Gravity();
void SetGravity(Vector2 gravity);

}  // namespace Physics2D
}  // namespace Engine
