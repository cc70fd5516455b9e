#pragma once

// The search for the upright rectangles that a draw's triangles cover, by which the device leaves out what later
// opaque shapes hide.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/gpu/device.h"

namespace Engine::Gpu {

/// An upright rectangle in pixels of the pass's surface.
struct Box {
    float x0, y0, x1, y1;
    /// Its sides are edges of the triangles, rather than lines within them.
    bool edged = false;
    /// The first of the triangles that cover it: it hides what is drawn before that one.
    std::uint32_t first = 0;
};

/// A triangle as the pass places it: its corners in pixels, and which vertices they are, or which corners in the same
/// place, by which edges are known to be shared.
struct Placed {
    std::array<Vector2, 3> at;
    std::array<std::uint32_t, 3> vertex;
    /// Its place among the triangles.
    std::uint32_t order = 0;
};

/// An edge of a triangle: its ends' vertices, the lower first, on which side of it the triangle lies, and where the
/// pass places it.
struct Edge {
    std::uint64_t ends;
    double side;
    Vector2 from;
    Vector2 to;
    std::size_t triangle;
};

/// Of a shape's triangles, only so many of the first are looked at for rectangles that they cover.
constexpr std::size_t kMostTrianglesLookedAt = 512;

/// Adds to `boxes` the bands across a shape, as far as it lies within `clip`, that its triangles cover; `loose` are its
/// edges that no other of its triangles shares.
void AddCoveredBands(std::span<const Placed> shape, std::span<const Edge* const> loose, const Box& clip,
                     std::vector<Box>& boxes);

/// Upright rectangles that the first of the triangles cover, with every corner in front of the eye and within the
/// depth that the pass keeps: bands across the shapes that they make, shape by shape in the order of each shape's
/// first triangle. Corners in one place and edges with the same ends are found by hashing rather than sorting, so
/// that the result does not hang on how a sort orders equal keys.
std::vector<Box> UprightRectangles(const Pass& pass, std::span<const Vertex> vertices,
                                   std::span<const std::uint32_t> indices);

}  // namespace Engine::Gpu
