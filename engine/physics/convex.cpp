#include "engine/physics/convex.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace Engine {
namespace {

// Doubles, since boxes are thousands of units deep and still have to be told apart by fractions of one.
using Point = glm::dvec3;

constexpr double kTouching = 1e-6;  // world units
constexpr double kConverged = 1e-12;
constexpr int kMostIterations = 48;

Point ToPoint(Vector3 v) { return {v.x, v.y, v.z}; }

Point Furthest(const Convex& shape, Point direction) {
    return ToPoint(
        std::ranges::max(shape.Points(), {}, [&](Vector3 point) { return glm::dot(ToPoint(point), direction); }));
}

/// A point, segment, triangle or tetrahedron.
struct Simplex {
    std::array<Point, 4> corners;
    int count = 0;

    void Add(Point corner) { corners[count++] = corner; }

    /// The origin's projection on to it, if that falls inside it.
    std::optional<Point> ProjectOrigin() const {
        glm::dmat3 edges(0.0);
        for (int i = 1; i < count; ++i) edges[i - 1] = corners[i] - corners[0];
        glm::dmat3 gram = glm::transpose(edges) * edges;
        for (int unused = count - 1; unused < 3; ++unused) gram[unused][unused] = 1;
        if (!(glm::determinant(gram) > kConverged * gram[0][0] * gram[1][1] * gram[2][2])) return std::nullopt;
        const Point weights = glm::inverse(gram) * (glm::transpose(edges) * -corners[0]);
        if (weights.x < 0 || weights.y < 0 || weights.z < 0 || weights.x + weights.y + weights.z > 1)
            return std::nullopt;
        return count == 4 ? Point(0) : corners[0] + edges * weights;
    }

    /// Shrinks to the face nearest the origin among those with the newest corner, and gives the nearest point.
    Point Reduce() {
        const Simplex whole = *this;
        std::optional<Point> nearest;
        for (int subset = 0; subset < 1 << (whole.count - 1); ++subset) {
            Simplex face;
            face.Add(whole.corners[whole.count - 1]);
            for (int i = 0; i < whole.count - 1; ++i) {
                if (subset >> i & 1) face.Add(whole.corners[i]);
            }
            const std::optional<Point> point = face.ProjectOrigin();
            if (point && (!nearest || glm::dot(*point, *point) < glm::dot(*nearest, *nearest))) {
                nearest = point;
                *this = face;
            }
        }
        return nearest.value_or(whole.corners[0]);
    }
};

/// The shortest vector from the hull of `b` to that of `a` moved by `shift`, radii aside (Gilbert-Johnson-Keerthi).
Point Separation(const Convex& a, Point shift, const Convex& b) {
    Point nearest = ToPoint(a.points[0]) + shift - ToPoint(b.points[0]);
    Simplex simplex;
    simplex.Add(nearest);
    for (int iteration = 0; iteration < kMostIterations && simplex.count < 4; ++iteration) {
        const Point corner = Furthest(a, -nearest) + shift - Furthest(b, nearest);
        const double square = glm::dot(nearest, nearest);
        if (!(square - glm::dot(nearest, corner) > kConverged * square)) break;
        simplex.Add(corner);
        const Point nearer = simplex.Reduce();
        if (glm::dot(nearer, nearer) >= square) break;
        nearest = nearer;
    }
    return nearest;
}

bool IsEar(const std::vector<Vector2>& outline, Vector2 a, Vector2 b, Vector2 c) {
    const auto intrudes = [&](Vector2 point) {
        return point != a && point != b && point != c && Vector2::Cross(b - a, point - a) >= 0 &&
               Vector2::Cross(c - b, point - b) >= 0 && Vector2::Cross(a - c, point - c) >= 0;
    };
    return Vector2::Cross(b - a, c - b) > 0 && std::ranges::none_of(outline, intrudes);
}

}  // namespace

Convex Convex::Box(Vector3 center, Vector3 right, Vector3 up, Vector3 forward) {
    Convex box{.count = forward == Vector3() ? 4 : 8};
    for (int i = 0; i < box.count; ++i) {
        box.points[i] = center + (i & 1 ? right : -right) + (i & 2 ? up : -up) + (i & 4 ? forward : -forward);
    }
    return box;
}

Bounds Convex::WorldBounds() const {
    Bounds bounds = Bounds::Around(Points());
    bounds.Expand(2 * radius);
    return bounds;
}

bool Overlap(const Convex& a, const Convex& b) {
    return glm::length(Separation(a, Point(0), b)) <= a.radius + b.radius + kTouching;
}

bool Contains(const Convex& shape, Vector3 point) { return Overlap(shape, {{point}, 1}); }

std::optional<float> Sweep(const Convex& moving, Vector3 direction, const Convex& target) {
    // Each step goes as far as the plane that separates the two, which can never be too far.
    double distance = 0;
    for (int iteration = 0; iteration < kMostIterations; ++iteration) {
        const Point separation = Separation(moving, ToPoint(direction) * distance, target);
        const double gap = glm::length(separation) - moving.radius - target.radius;
        if (gap <= kTouching) return static_cast<float>(distance);
        const double approach = -glm::dot(ToPoint(direction), glm::normalize(separation));
        if (!(approach > kTouching)) break;
        distance += gap / approach;
    }
    return std::nullopt;
}

std::vector<Vector2> Triangulate(std::vector<Vector2> outline) {
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i)
        area += Vector2::Cross(outline[i], outline[(i + 1) % outline.size()]);
    if (area < 0) std::ranges::reverse(outline);

    std::vector<Vector2> triangles;
    // Ears are clipped until a whole round finds none, as with an outline that crosses itself.
    for (std::size_t at = 0, tried = 0; outline.size() >= 3 && tried < outline.size();) {
        const std::size_t count = outline.size();
        at %= count;
        const Vector2 a = outline[(at + count - 1) % count], b = outline[at], c = outline[(at + 1) % count];
        const bool straight = Vector2::Cross(b - a, c - b) == 0;
        if (straight || IsEar(outline, a, b, c)) {
            if (!straight) triangles.insert(triangles.end(), {a, b, c});
            outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(at));
            tried = 0;
        } else {
            ++tried;
        }
        ++at;
    }
    return triangles;
}

}  // namespace Engine
