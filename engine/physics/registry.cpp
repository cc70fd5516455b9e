/*
 * Keeps the shared list of enabled colliders and bodies, and settles who takes part, when a
 * contact still holds and which objects hear of it.
 */
#include "engine/physics/registry.h"

#include "engine/base/immortal.h"

namespace Engine {

PhysicsRegistry& PhysicsRegistry::Get() {
    static Immortal<PhysicsRegistry> registry;
    return *registry;
}

bool TakesPart(const Collider& collider) {
    if (!collider.IsActiveAndEnabled()) return false;
    const Ref<Body> body = collider.AttachedBody();
    return !body || body->DetectCollisions();
}

Contact::Contact(Collider& a, Collider& b) : first(a), second(b) {
    // Ordering by serial makes (a, b) and (b, a) equal, which the search for repeated contacts
    // needs.
    if (b.Serial() < a.Serial()) std::swap(first, second);
    serials = {first->Serial(), second->Serial()};
}

bool Contact::IsCurrent() const {
    // The serials are read again to catch a collider that left and came back.
    return first && second && serials == std::pair(first->Serial(), second->Serial()) && TakesPart(*first) &&
           TakesPart(*second);
}

std::array<Ref<SceneObject>, 2> ListenersOf(const Collider& collider) {
    const Ref<Body> body = collider.AttachedBody();
    return {collider.sceneObject, body && body->sceneObject != collider.sceneObject ? body->sceneObject : nullptr};
}

}  // namespace Engine
