/*
 * Makes objects with a collider for the physics tests and logs the contacts they are told of as
 * one string, so that a single comparison checks kind, partner and order.
 */
#pragma once

#include "engine/physics/physics.h"
#include "engine/testing/engine_test.h"

namespace Engine {

/// A new object with one collider.
template <class Shape>
Ref<Shape> AddShape(std::string name, Vector3 position, Vector3 scale = Vector3::One(), Ref<Transform> parent = {}) {
    const Ref<SceneObject> object = SceneObject::Create(std::move(name), parent);
    // Set once the parent is known: the position is the world's, while the scale is relative to
    // the parent.
    object->transform->SetPosition(position);
    object->transform->SetLocalScale(scale);
    return object->AddComponent<Shape>();
}

/// Notes what its object is told.
class ContactWitness final : public Behaviour {
public:
    Vector2 lastNormal;

    std::string Heard() { return std::exchange(heard_, {}); }

private:
    void OnTriggerEnter(Collider& other) override { heard_ += "enter:" + other.Name() + " "; }
    void OnTriggerStay(Collider& other) override { heard_ += "stay:" + other.Name() + " "; }
    void OnTriggerExit(Collider& other) override { heard_ += "exit:" + other.Name() + " "; }
    // Solid contacts are logged only as they begin, so a body at rest adds nothing more.
    void OnCollisionEnter(const Collision& collision) override {
        heard_ += "bump:" + collision.sceneObject->name + " ";
        lastNormal = collision.normal;
    }

    std::string heard_;
};

}  // namespace Engine
