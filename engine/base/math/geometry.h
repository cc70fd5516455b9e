#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/base/math/matrix.h"
#include "engine/base/math/vector.h"

namespace Engine {

/// An upright rectangle, given by its lowest corner and its size.
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}

    static constexpr Rect Zero() { return {}; }
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    static constexpr Rect FromCenter(Vector2 center, Vector2 size) { return {center - size * 0.5f, size}; }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return Position() + Size() * 0.5f; }

    /// Setting an edge or a corner leaves the opposite one where it is.
    constexpr void SetXMin(float value) { *this = {value, y, XMax() - value, height}; }
    constexpr void SetYMin(float value) { *this = {x, value, width, YMax() - value}; }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetMin(Vector2 value) { *this = {value, Max() - value}; }
    constexpr void SetMax(Vector2 value) { SetSize(value - Min()); }
    constexpr void SetPosition(Vector2 value) { *this = {value, Size()}; }
    constexpr void SetSize(Vector2 value) { *this = {Position(), value}; }
    constexpr void SetCenter(Vector2 value) { *this = FromCenter(value, Size()); }

    /// The low edges are inside and the high ones are not. Depth is ignored.
    constexpr bool Contains(Vector3 point) const {
        return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
    }
    /// Rectangles that only touch do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
    }
    /// The same area with a size that is not negative.
    constexpr Rect Ordered() const { return {Vector2::Min(Min(), Max()), Vector2::Abs(Size())}; }
    /// Grown by `margin` on every side.
    constexpr Rect Expanded(float margin) const {
        return {x - margin, y - margin, width + 2.f * margin, height + 2.f * margin};
    }
    constexpr Vector2 ClosestPoint(Vector2 point) const {
        return {Math::Clamp(point.x, x, XMax()), Math::Clamp(point.y, y, YMax())};
    }
    /// Both conversions clamp to the rectangle.
    constexpr Vector2 NormalizedToPoint(Vector2 t) const {
        return {Math::Lerp(x, XMax(), t.x), Math::Lerp(y, YMax(), t.y)};
    }
    constexpr Vector2 PointToNormalized(Vector2 point) const {
        return {Math::InverseLerp(x, XMax(), point.x), Math::InverseLerp(y, YMax(), point.y)};
    }
    static Rect Union(const Rect& a, const Rect& b);
    /// Without area where the two do not overlap.
    static Rect Intersection(const Rect& a, const Rect& b);

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// A rectangle of pixels or cells.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int XMax() const { return x + width; }
    constexpr int YMax() const { return y + height; }
    constexpr bool Contains(Vector2Int cell) const {
        return cell.x >= x && cell.x < XMax() && cell.y >= y && cell.y < YMax();
    }

    friend constexpr bool operator==(const RectInt&, const RectInt&) = default;
};

/// A half-line. The constructor normalises the direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A box along the axes. It stores half its size, but **is constructed from its whole size**.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    static constexpr Bounds FromExtents(Vector3 center, Vector3 extents) { return {center, extents * 2.f}; }
    static constexpr Bounds MinMax(Vector3 min, Vector3 max) { return {min + (max - min) * 0.5f, max - min}; }
    /// The least box round the points; an empty one at the origin if there are none.
    static Bounds Around(std::span<const Vector3> points);

    constexpr Vector3 Size() const { return extents * 2.f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
    constexpr void SetMinMax(Vector3 min, Vector3 max) { *this = MinMax(min, max); }
    constexpr void SetMin(Vector3 min) { SetMinMax(min, Max()); }
    constexpr void SetMax(Vector3 max) { SetMinMax(Min(), max); }

    constexpr void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    constexpr void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
    }
    /// Adds to the size, so each side moves by half the amount.
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }
    constexpr void Expand(float amount) { Expand(Vector3::One() * amount); }

    /// The surface counts as inside, and boxes that touch intersect. All three axes count.
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const { return Vector3::Max(Min(), Vector3::Min(Max(), point)); }
    float SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }
    /// The distance at which the ray enters; negative if it starts inside.
    std::optional<float> IntersectRay(const Ray& ray) const;
    /// The least upright box round this one after a transformation.
    Bounds Transformed(const Matrix4x4& matrix) const;
    /// Seen along z.
    constexpr Rect ToRect() const { return {Min().XY(), Size().XY()}; }

    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

/// The points p with Dot(normal, p) + distance = 0.
struct Plane {
    Vector3 normal;
    float distance = 0.f;

    constexpr Plane() = default;
    Plane(Vector3 normal, float distance) : normal(normal.Normalized()), distance(distance) {}
    Plane(Vector3 normal, Vector3 point) : normal(normal.Normalized()), distance(-Vector3::Dot(this->normal, point)) {}
    Plane(Vector3 a, Vector3 b, Vector3 c) : Plane(Vector3::Cross(b - a, c - a), a) {}

    /// Positive on the side that the normal points to.
    constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.f; }
    constexpr Vector3 ClosestPoint(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
    /// The distance along the ray; none if it runs parallel or away.
    std::optional<float> Raycast(const Ray& ray) const;
};

Vector3 ClosestPointOnSegment(Vector3 point, Vector3 start, Vector3 end);
/// By the even-odd rule; the outline may be concave and of either winding.
bool PolygonContains(std::span<const Vector2> outline, Vector2 point);

/// "(x:0.00, y:0.00, width:1.00, height:1.00)".
std::string ToString(const Rect& value);
/// "Center: (0.00, 0.00, 0.00), Extents: (1.00, 1.00, 1.00)".
std::string ToString(const Bounds& value);

}  // namespace Engine
