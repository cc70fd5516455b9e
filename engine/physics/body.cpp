/*
 * Changes a body's velocity by impulses and keeps the physics registry in step as bodies come and
 * go. New serials, drawn from one counter shared with the colliders, mark a fresh start, while the
 * body version tells colliders that the body they remember may be out of date.
 */
#include "engine/physics/body.h"

#include "engine/physics/registry.h"

namespace Engine {

void Body::Describe(Type<Body>& type) {
    type.Field("isKinematic", &Body::isKinematic)
        .Field("useGravity", &Body::useGravity)
        .Field("gravityScale", &Body::gravityScale)
        .Field("mass", &Body::mass)
        .Field("drag", &Body::drag)
        .Field("angularDrag", &Body::angularDrag)
        .Field("freezeRotation", &Body::freezeRotation)
        .Field("velocity", &Body::velocity)
        .Field("angularVelocity", &Body::angularVelocity)
        .Property("detectCollisions", &Body::DetectCollisions, &Body::SetDetectCollisions);
}

void Body::AddImpulse(Vector3 impulse) {
    // An impulse of 6 on a mass of 2 adds 3; the mass test avoids dividing by zero.
    if (!isKinematic && mass > 0) velocity += impulse.XY() / mass;
}

void Body::SetDetectCollisions(bool detect) {
    // Only a switch from on to off gets past this line.
    if (std::exchange(detectCollisions_, detect) == detect || detect) return;
    PhysicsRegistry& registry = PhysicsRegistry::Get();
    for (Collider* collider : registry.colliders) {
        if (collider->AttachedBody() == this) collider->serial_ = ++registry.lastSerial;
    }
}

void Body::OnEnabled() {
    PhysicsRegistry& registry = PhysicsRegistry::Get();
    serial_ = ++registry.lastSerial;
    registry.bodies.push_back(this);
    // Makes each `Collider::AttachedBody` search again instead of returning the body it kept.
    ++registry.bodyVersion;
}

void Body::OnDisabled() {
    PhysicsRegistry& registry = PhysicsRegistry::Get();
    std::erase(registry.bodies, this);
    ++registry.bodyVersion;
}

}  // namespace Engine
