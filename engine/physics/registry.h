#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

#include "engine/physics/body.h"

// Private to the physics module: who takes part, and what they are told.

namespace Engine {

/// The enabled colliders and bodies, in the order enabled.
struct PhysicsRegistry {
    std::vector<Collider*> colliders;
    std::vector<Body*> bodies;
    std::uint64_t lastSerial = 0;
    /// Changes whenever a body comes or goes. Never 0.
    std::uint64_t bodyVersion = 1;

    static PhysicsRegistry& Get();
};

/// Whether it is enabled and its body, if it has one, detects collisions.
bool TakesPart(const Collider& collider);

/// Two colliders that touch. It no longer equals a fresh contact of the two once either has joined in anew.
struct Contact {
    Ref<Collider> first;
    Ref<Collider> second;
    std::pair<std::uint64_t, std::uint64_t> serials;

    /// The older collider becomes the first.
    Contact(Collider& a, Collider& b);

    /// Whether both have taken part ever since it was made.
    bool IsCurrent() const;

    bool operator==(const Contact& other) const { return serials == other.serials; }
    auto operator<=>(const Contact& other) const { return serials <=> other.serials; }
};

/// The collider's object, then its body's if that is another.
std::array<Ref<SceneObject>, 2> ListenersOf(const Collider& collider);

/// The two halves of the frame stage.
void MoveBodies();
void ReportTriggers();

}  // namespace Engine
