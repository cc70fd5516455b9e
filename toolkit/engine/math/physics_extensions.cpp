/*
 * Tests a ray against one chosen 2D collider by moving its object to a reserved layer for the
 * length of a single cast masked to that layer.
 */
#include "toolkit/engine/math/physics_extensions.h"

#include "engine/base/log.h"
#include "engine/physics/physics.h"

namespace Zelk::ToolKit {

bool PhysicsExtensions::Raycast(Ref<Collider> collider, const Ray& ray, RaycastHit& hitInfo, float maxDistance) {
    const Ref<SceneObject> object = collider->sceneObject;
    const int layer = object->layer;
    object->layer = kReservedLayer;
    const std::optional<RaycastHit> hit =
        Physics2D::Raycast(ray.origin.XY(), ray.direction.XY(), maxDistance, static_cast<int>(1u << kReservedLayer));
    // Must come before any return, or the object would stay on the reserved layer.
    object->layer = layer;
    // A miss clears whatever the caller's `hitInfo` held before.
    hitInfo = hit.value_or(RaycastHit());
    if (hitInfo.collider && hitInfo.collider != collider) {
        Log::Error(
            "A 2D ray cast against one collider needs a layer of its own: layer 31 must stay free of other "
            "colliders");
        return false;
    }
    return static_cast<bool>(hitInfo.collider);
}

}  // namespace Zelk::ToolKit
