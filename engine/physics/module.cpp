/*
 * Makes the collider and body types known by registering them, and hooks the physics work into the
 * frame.
 */
#include "engine/physics/module.h"

#include "engine/physics/registry.h"
#include "engine/scene/frame.h"

namespace Engine {

void InstallPhysics() {
    Types::Register<Collider, Collider2D, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, BoxCollider2D,
                    CircleCollider2D, PolygonCollider2D, Rigidbody, Rigidbody2D>();
    // Bodies move first, so that triggers are judged by the new poses.
    Frame::AddStage(Phase::Physics, MoveBodies);
    Frame::AddStage(Phase::Physics, ReportTriggers);
}

}  // namespace Engine
