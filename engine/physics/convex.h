#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/math/geometry.h"

// Private to the physics module: the one shape that all colliders are made of, and its geometry.

namespace Engine {

/// The hull of up to eight points, grown by a radius: a sphere, capsule, triangle, box or rounded box.
struct Convex {
    std::array<Vector3, 8> points;
    int count = 0;
    float radius = 0;

    /// From its centre and the vectors from there to three faces.
    static Convex Box(Vector3 center, Vector3 right, Vector3 up, Vector3 forward);

    std::span<const Vector3> Points() const { return std::span(points).first(count); }
    Bounds WorldBounds() const;
};

/// Shapes that only touch overlap too.
bool Overlap(const Convex& a, const Convex& b);
bool Contains(const Convex& shape, Vector3 point);
/// How far `moving` gets along the unit direction before it touches `target`; 0 if it does so from the start.
std::optional<float> Sweep(const Convex& moving, Vector3 direction, const Convex& target);

/// The corners of triangles that fill the outline, three each.
std::vector<Vector2> Triangulate(std::vector<Vector2> outline);

}  // namespace Engine
