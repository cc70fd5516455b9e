#pragma once

#include <cstdint>

#include "engine/physics/collider.h"

namespace Engine {

/// What a behaviour is told when a solid collider of its object, or of its body, first touches another.
struct Collision {
    /// The other collider, and its object.
    Ref<Collider> collider;
    Ref<SceneObject> sceneObject;
    Vector2 point;
    /// Away from the other collider.
    Vector2 normal;
};

/// Lets the colliders on and below its object take part in triggers and, unless it is kinematic, fall and bounce in the
/// x-y plane. Code may still move the object at any time. Content sets the public fields by their names.
class Body : public Component {
public:
    /// Moved by code alone: it has no velocity, and others bounce off it.
    bool isKinematic = false;
    bool useGravity = true;
    float gravityScale = 1;
    float mass = 1;
    /// The share of the speed lost in a second, roughly.
    float drag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    /// In world units and degrees a second.
    Vector2 velocity;
    float angularVelocity = 0;

    static void Describe(Type<Body>& type);

    virtual bool Is2D() const = 0;
    /// Adds impulse / mass to the velocity, unless kinematic. z is ignored.
    void AddImpulse(Vector3 impulse);

    /// While off, its colliders meet nothing and casts pass through them. Switching off forgets their contacts without
    /// an exit, so that those still there enter again.
    bool DetectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);

    /// For the physics: differs each time that it joins in anew.
    std::uint64_t Serial() const { return serial_; }

private:
    void OnEnabled() final;
    void OnDisabled() final;

    bool detectCollisions_ = true;
    std::uint64_t serial_ = 0;
};

/// For 3D colliders, which only meet where their depths overlap. It falls by `Physics::Gravity`.
class Rigidbody final : public Body {
public:
    bool Is2D() const override { return false; }
};

/// For 2D colliders. It falls by `Physics2D::Gravity`.
class Rigidbody2D final : public Body {
public:
    bool Is2D() const override { return true; }
};

}  // namespace Engine
