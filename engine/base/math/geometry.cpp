/*
 * Answers questions about rectangles, boxes, planes, segments and polygons: overlap, containment,
 * ray hits and nearest points. Ray tests give the hit as a multiple of the ray's direction, or no
 * value for a miss. Boxes that merely touch count as intersecting, and `Bounds::Contains` builds
 * on that test.
 */
#include "engine/base/math/geometry.h"

#include "engine/base/text/format.h"

namespace Engine {

Rect Rect::Union(const Rect& a, const Rect& b) {
    const Vector2 min = Vector2::Min(a.Min(), b.Min());
    return {min, Vector2::Max(a.Max(), b.Max()) - min};
}

Rect Rect::Intersection(const Rect& a, const Rect& b) {
    const Vector2 min = Vector2::Max(a.Min(), b.Min());
    // Clamping at zero keeps the size from going negative when the two lie apart: spans 0..1 and
    // 3..4 give a start of 3 and a size of 0.
    return {min, Vector2::Max(Vector2::Min(a.Max(), b.Max()) - min, Vector2::Zero())};
}

Bounds Bounds::Around(std::span<const Vector3> points) {
    if (points.empty()) return {};
    Vector3 min = points.front();
    Vector3 max = min;
    for (Vector3 point : points) {
        min = Vector3::Min(min, point);
        max = Vector3::Max(max, point);
    }
    return MinMax(min, max);
}

// A point is tested as a box without size, so one on a face counts as inside.
bool Bounds::Contains(Vector3 point) const { return Intersects(Bounds(point, Vector3::Zero())); }

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 min = Min(), max = Max(), otherMin = other.Min(), otherMax = other.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    // Without a direction every axis would count as parallel below, and an origin inside the box
    // would give minus infinity.
    if (ray.direction == Vector3::Zero()) return std::nullopt;
    float enter = -Math::kInfinity;
    float leave = Math::kInfinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float toMin = Min()[axis] - ray.origin[axis];
        const float toMax = Max()[axis] - ray.origin[axis];
        const float speed = ray.direction[axis];
        // A ray parallel to these two faces either stays between them or misses; dividing could
        // give 0 / 0.
        if (speed == 0.f) {
            if (!(toMin <= 0.f && toMax >= 0.f)) return std::nullopt;
            continue;
        }
        // Keeps the latest entry and the earliest exit over the axes. Min and Max put the two
        // faces in order when the ray runs backwards along the axis.
        enter = Math::Max(enter, Math::Min(toMin / speed, toMax / speed));
        leave = Math::Min(leave, Math::Max(toMin / speed, toMax / speed));
    }
    // The ray hits if it has entered on every axis before leaving on any. An origin inside the box
    // gives a negative result, as the entry lies behind it.
    if (enter <= leave && leave >= 0.f) return enter;
    return std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    Vector3 reach;
    // Adds up how far each transformed half-axis reaches, so the result encloses the turned box
    // and may be larger. Extents of 1 turned 45 degrees about z reach 0.707 + 0.707 = 1.414 in x
    // and y.
    for (int axis = 0; axis < 3; ++axis) reach += Vector3::Abs(matrix.GetColumn(axis).XYZ() * extents[axis]);
    return FromExtents(matrix.MultiplyPoint(center), reach);
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = Vector3::Dot(ray.direction, normal);
    // A parallel ray gives no hit, even if it lies in the plane.
    if (approach == 0.f) return std::nullopt;
    // At distance 5 and an approach of -2 the hit is at 2.5. Either side of the plane can be hit,
    // but nothing behind the origin.
    const float enter = -GetDistanceToPoint(ray.origin) / approach;
    return enter >= 0.f ? std::optional(enter) : std::nullopt;
}

Vector3 ClosestPointOnSegment(Vector3 point, Vector3 start, Vector3 end) {
    const Vector3 along = end - start;
    const float square = along.SqrMagnitude();
    // A segment without length gives its start, which avoids dividing by zero.
    return square > 0.f ? Vector3::Lerp(start, end, Vector3::Dot(point - start, along) / square) : start;
}

bool PolygonContains(std::span<const Vector2> outline, Vector2 point) {
    bool inside = false;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % outline.size()];
        // Skips edges that do not cross the point's height. A corner exactly at that height counts
        // as below, so a shared corner is not counted twice, and level edges never reach the
        // division.
        if ((a.y > point.y) == (b.y > point.y)) continue;
        // Each crossing to the right of the point flips the answer, so an odd number means inside.
        if (point.x < a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

std::string ToString(const Rect& value) {
    return Text::Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", value.x, value.y, value.width,
                        value.height);
}

std::string ToString(const Bounds& value) {
    return "Center: " + ToString(value.center) + ", Extents: " + ToString(value.extents);
}

}  // namespace Engine
