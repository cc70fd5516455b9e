#pragma once

#include <string>

#include "engine/base/math/vector.h"

namespace Engine {

/// A rotation. Angles are in degrees; a positive turn about z takes x towards y.
struct Quaternion {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 1.f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion Identity() { return {}; }
    /// Turns about z, then x, then y.
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
    /// No turn for a zero axis.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Points z along `forward`, with y as near to `up` as it can be. No turn for a zero `forward`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    /// The shortest turn between two directions. Opposite ones in the x-y plane turn about z.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    /// Each in [0, 360). A pure z turn reads x = y = 0.
    Vector3 EulerAngles() const;
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    /// Of length one; the identity if all members are zero.
    Quaternion Normalized() const;

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// The short turn between two rotations, 0 to 180 degrees.
    static float Angle(Quaternion a, Quaternion b);
    /// Whether both are the same rotation, to about a sixth of a degree.
    static constexpr bool Approximately(Quaternion a, Quaternion b) { return Math::Abs(Dot(a, b)) > 1.f - 1e-6f; }
    /// All blends go the short way.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Math::Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Lands exactly on the target.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    /// Exact; see `Approximately`.
    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
    /// `b` first, then `a`.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend constexpr Vector3 operator*(Quaternion rotation, Vector3 point) {
        const Vector3 axis(rotation.x, rotation.y, rotation.z);
        const Vector3 twice = 2.f * Vector3::Cross(axis, point);
        return point + rotation.w * twice + Vector3::Cross(axis, twice);
    }
    constexpr Quaternion& operator*=(Quaternion other) { return *this = *this * other; }
};

/// `point` turned about `pivot`.
constexpr Vector3 RotateAround(Vector3 point, Vector3 pivot, Quaternion rotation) {
    return pivot + rotation * (point - pivot);
}

std::string ToString(Quaternion value, int decimals = 5);

}  // namespace Engine
