/*
 * Gives vectors, rectangles and boxes one common set of free functions, so that templates and
 * overloads can treat the types alike. Most of it is inline and forwards to the types' own
 * operations; the space conversions and matrix extraction are defined in the source file.
 * Overloads for points and single numbers reduce to a general one for rectangles, so a change
 * there reaches them too.
 */
#pragma once

#include <concepts>

#include "engine/base/math/geometry.h"
#include "engine/base/tracked.h"
#include "toolkit/core/zelk.h"

namespace Engine {
// A declaration is enough here because the functions below only name `Ref<Transform>`; the source
// file includes the full type.
class Transform;
}

/// Small operations on vectors, rectangles, boxes and matrices. Each gives a new value.
namespace Zelk::ToolKit::VectorExtensions {

// Matches these exact types only, so nothing that merely converts to a vector is accepted.
template <class V>
concept AnyVector = std::same_as<V, Vector2> || std::same_as<V, Vector3> || std::same_as<V, Vector4>;

constexpr Vector2 To2D(Vector3 vector) { return vector.XY(); }
constexpr Vector2 To2D(Vector4 vector) { return vector.XY(); }
constexpr Vector3 To3D(Vector2 vector, float z = 0) { return {vector, z}; }
constexpr Vector3 To3D(Vector4 vector) { return vector.XYZ(); }
// In a product with a 4x4 matrix, the default `w` of 0 leaves out translation; pass 1 for a point.
constexpr Vector4 To4D(Vector2 vector, float z = 0, float w = 0) { return {vector.x, vector.y, z, w}; }
constexpr Vector4 To4D(Vector3 vector, float w = 0) { return Vector4(vector, w); }

template <AnyVector V>
constexpr V Absolute(V vector) {
    return V::Abs(vector);
}
template <AnyVector V>
constexpr V Multiply(V vector, float factor) {
    return vector * factor;
}
// Works component by component: (1, 2) and (3, 4) give (3, 8). Both arguments must be of the same
// vector type, since `V` is deduced from each.
template <AnyVector V>
constexpr V Multiply(V vector, V factor) {
    return V::Scale(vector, factor);
}
template <AnyVector V>
constexpr V Divide(V vector, float factor) {
    return vector / factor;
}
constexpr Vector2 Divide(Vector2 a, Vector2 b) { return a / b; }
// No component is checked for zero; a zero divisor gives an infinity or NaN in that component
// alone.
constexpr Vector3 Divide(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
constexpr Vector4 Divide(Vector4 a, Vector4 b) { return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w}; }

/// The least or the greatest component.
constexpr float Min(Vector2 v) { return Math::Min(v.x, v.y); }
constexpr float Min(Vector3 v) { return Math::Min(v.x, v.y, v.z); }
constexpr float Min(Vector4 v) { return Math::Min(Math::Min(v.x, v.y), Math::Min(v.z, v.w)); }
constexpr float Max(Vector2 v) { return Math::Max(v.x, v.y); }
constexpr float Max(Vector3 v) { return Math::Max(v.x, v.y, v.z); }
constexpr float Max(Vector4 v) { return Math::Max(Math::Max(v.x, v.y), Math::Max(v.z, v.w)); }

constexpr Vector2 Min(const Rect& rect) { return rect.Min(); }
constexpr Vector2 Max(const Rect& rect) { return rect.Max(); }
constexpr Vector2 Size(const Rect& rect) { return rect.Size(); }
// Half the size, which is the distance from the centre to each edge.
constexpr Vector2 Extents(const Rect& rect) { return rect.Size() * 0.5f; }

Rect Encapsulate(Rect rect, const Rect& other);
// A point is a rectangle without size, so the general overload needs no special case for it.
inline Rect Encapsulate(const Rect& rect, float x, float y) { return Encapsulate(rect, Rect(x, y, 0, 0)); }
inline Rect Encapsulate(const Rect& rect, Vector2 point) { return Encapsulate(rect, point.x, point.y); }

/// Moves every edge outwards.
constexpr Rect Expand(const Rect& rect, float x, float y) {
    // The size grows by twice the amount: 0 to 10 with an `x` of 2 becomes -2 to 12. Negative
    // amounts shrink, and beyond half the size they would put the low edge above the high one.
    return Rect::MinMax(rect.XMin() - x, rect.YMin() - y, rect.XMax() + x, rect.YMax() + y);
}
constexpr Rect Expand(const Rect& rect, Vector2 value) { return Expand(rect, value.x, value.y); }
constexpr Rect Expand(const Rect& rect, float value) { return Expand(rect, value, value); }

/// A corner: on each axis the low side for an index below 1, else the high one.
constexpr Vector2 GetVertex(const Rect& rect, int indexX, int indexY) {
    // Indices of 0 and 1 work as well as -1 and 1.
    return {indexX < 1 ? rect.XMin() : rect.XMax(), indexY < 1 ? rect.YMin() : rect.YMax()};
}
constexpr Vector3 GetVertex(const Bounds& bounds, int indexX, int indexY, int indexZ) {
    // Each axis picks its side separately, so indices 0, 1, 0 give low x, high y and low z.
    const auto side = [&](int index) { return index < 1 ? bounds.Min() : bounds.Max(); };
    return {side(indexX).x, side(indexY).y, side(indexZ).z};
}

constexpr Bounds ToBounds(const Rect& rect, float centerZ = 0, float sizeZ = 0) {
    // Bounds are built from centre and size, not from two corners: x from 2 to 6 becomes a centre
    // of 4 and a size of 4.
    return {{rect.Center(), centerZ}, {rect.Size(), sizeZ}};
}
// Depth is dropped, so going through `ToBounds` and back returns the rectangle, but a box does not
// survive the reverse trip.
constexpr Rect ToRect(const Bounds& bounds) { return bounds.ToRect(); }

/// From the space of `transform` into that of `other`, or without one into the world; and the other way round.
/// Directions are scaled too.
Vector3 TransformDirection(Ref<Transform> transform, Vector3 vector, Ref<Transform> other);
Vector3 TransformPoint(Ref<Transform> transform, Vector3 vector, Ref<Transform> other);
Vector3 InverseTransformDirection(Ref<Transform> transform, Vector3 vector, Ref<Transform> other);
Vector3 InverseTransformPoint(Ref<Transform> transform, Vector3 vector, Ref<Transform> other);

constexpr Vector3 ExtractPosition(const Matrix4x4& matrix) { return matrix.Position(); }
Quaternion ExtractRotation(const Matrix4x4& matrix);
Vector3 ExtractScale(const Matrix4x4& matrix);

}  // namespace Zelk::ToolKit::VectorExtensions
