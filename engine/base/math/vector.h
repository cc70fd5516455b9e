/*
 * Small value types for two, three or four floats and for a pair of ints, with their arithmetic.
 * Operators and short formulas are defined in place; stepping, springs, angles, turns, text and
 * hashing are only declared here and defined in vector.cpp. The float types repeat one scheme: Dot
 * gives SqrMagnitude, that gives Magnitude, and Normalized and Distance build on it, so a change
 * to one type usually belongs in the others too. Values are passed and returned as copies;
 * compound assignment, Normalize, the mutable index and the velocity of SmoothDamp write in place.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/math/scalar.h"

namespace Engine {

/// Vectors nearer than this are approximately equal, and a shorter one has no direction.
inline constexpr float kVectorEpsilon = 1e-5f;

/// A point or direction in a plane.
struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    // Members start at zero, which is why Vector2() serves as the zero vector in Normalized and in
    // the spring step.
    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 Zero() { return {}; }
    static constexpr Vector2 One() { return {1.f, 1.f}; }
    static constexpr Vector2 Up() { return {0.f, 1.f}; }
    static constexpr Vector2 Down() { return {0.f, -1.f}; }
    static constexpr Vector2 Left() { return {-1.f, 0.f}; }
    static constexpr Vector2 Right() { return {1.f, 0.f}; }
    // A starting value for a running minimum: Min against it returns the other vector's finite
    // members.
    static constexpr Vector2 PositiveInfinity() { return {Math::kInfinity, Math::kInfinity}; }
    // The counterpart for a running maximum.
    static constexpr Vector2 NegativeInfinity() { return {-Math::kInfinity, -Math::kInfinity}; }

    // 0 is x and every other index is y; there is no range check. The reference lets a caller
    // write the member.
    constexpr float& operator[](int index) { return index == 0 ? x : y; }
    constexpr float operator[](int index) const { return index == 0 ? x : y; }

    /// Exact; see `Approximately`.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
    friend constexpr Vector2 operator*(float k, Vector2 a) { return a * k; }
    // Dividing by zero does not throw: it gives infinity, or NaN for a member that is itself zero.
    friend constexpr Vector2 operator/(Vector2 a, float k) { return {a.x / k, a.y / k}; }
    // The compound forms go through the binary operators, so each formula stands in one place.
    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
    constexpr Vector2& operator*=(float k) { return *this = *this * k; }
    constexpr Vector2& operator/=(float k) { return *this = *this / k; }

    // Enough for comparing lengths, without a root. Squares overflow to infinity once a member
    // passes about 1.8e19, and Magnitude then follows.
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Of length one, or zero for a vector too short to have a direction.
    Vector2 Normalized() const {
        const float length = Magnitude();
        // A NaN length fails the comparison as well, so it gives zero rather than spreading NaN.
        return length > kVectorEpsilon ? *this / length : Vector2();
    }
    // A vector too short to have a direction is overwritten with zero, so its old value is lost.
    void Normalize() { *this = Normalized(); }
    // False as soon as one member is infinite or NaN.
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }
    // Returns a changed copy; the vector itself stays as it was.
    constexpr Vector2 WithX(float value) const { return {value, y}; }
    constexpr Vector2 WithY(float value) const { return {x, value}; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr bool Approximately(Vector2 a, Vector2 b, float tolerance = kVectorEpsilon) {
        // Exact equality comes first because equal infinities subtract to NaN, which is below no
        // tolerance. It also makes a tolerance of 0 mean exactly equal. Otherwise the distance
        // must be strictly less than the tolerance, compared in squares to spare a root.
        return a == b || (a - b).SqrMagnitude() < tolerance * tolerance;
    }
    /// Multiplies member by member.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works on each member alone, so the result may be neither input: (1, 5) and (3, 2) give (1,
    // 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Math::Min(a.x, b.x), Math::Min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Math::Max(a.x, b.x), Math::Max(a.y, b.y)}; }
    static constexpr Vector2 Abs(Vector2 a) { return {Math::Abs(a.x), Math::Abs(a.y)}; }
    // `t` outside 0..1 runs past the ends: from (0, 0) to (10, 0), 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
    /// Lands exactly on the target. A negative step moves away from it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
    // Keeps the direction and shortens only what is too long: (6, 8) limited to 5 becomes (3, 4),
    // while (1, 0) is returned unchanged.
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    // The normal must have length one, since its length enters twice. (1, -1) against (0, 1) has
    // dot product -1 and gives (1, 1). Which of the two sides the normal points to makes no
    // difference.
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        return direction - 2.f * Dot(normal, direction) * normal;
    }
    /// The angle between two directions, 0 to 180 degrees; 0 if either is zero.
    static float Angle(Vector2 from, Vector2 to);
    /// One step of a critically damped spring that never passes its target. `velocity` is kept between steps.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);
    /// In degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    /// The z of the 3D cross product: positive when `b` lies counter-clockwise of `a`.
    static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
    /// Turned a quarter counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 direction) { return {-direction.y, direction.x}; }
    /// Turned counter-clockwise.
    Vector2 Rotated(float degrees) const;

    // Member by member like Scale, not a dot product; Vector3 and Vector4 offer only the named
    // Scale.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return Scale(a, b); }
    // A zero member in `b` gives infinity or NaN in that member alone.
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
};

/// A point or direction in space: x right, y up, z away from the viewer.
struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0.f) : x(x), y(y), z(z) {}
    // Not explicit, so a Vector2 can be passed where a Vector3 is expected and lies in the plane z
    // = 0. Vector2::Angle relies on this.
    constexpr Vector3(Vector2 xy, float z = 0.f) : x(xy.x), y(xy.y), z(z) {}

    // Drops z without any projection.
    constexpr Vector2 XY() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {}; }
    static constexpr Vector3 One() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 Up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 Down() { return {0.f, -1.f, 0.f}; }
    static constexpr Vector3 Left() { return {-1.f, 0.f, 0.f}; }
    static constexpr Vector3 Right() { return {1.f, 0.f, 0.f}; }
    static constexpr Vector3 Forward() { return {0.f, 0.f, 1.f}; }
    static constexpr Vector3 Back() { return {0.f, 0.f, -1.f}; }
    // Scales One because each member must be nonzero: zero times infinity would be NaN.
    static constexpr Vector3 PositiveInfinity() { return One() * Math::kInfinity; }
    static constexpr Vector3 NegativeInfinity() { return One() * -Math::kInfinity; }

    // 0 is x, 1 is y and every other index is z, with no range check.
    constexpr float& operator[](int index) { return index == 0 ? x : index == 1 ? y : z; }
    constexpr float operator[](int index) const { return index == 0 ? x : index == 1 ? y : z; }

    /// Exact; see `Approximately`.
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
    friend constexpr Vector3 operator*(float k, Vector3 a) { return a * k; }
    friend constexpr Vector3 operator/(Vector3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
    constexpr Vector3& operator+=(Vector3 other) { return *this = *this + other; }
    constexpr Vector3& operator-=(Vector3 other) { return *this = *this - other; }
    constexpr Vector3& operator*=(float k) { return *this = *this * k; }
    constexpr Vector3& operator/=(float k) { return *this = *this / k; }

    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Of length one, or zero for a vector too short to have a direction.
    Vector3 Normalized() const {
        const float length = Magnitude();
        // The division is reached only above the limit, so a zero vector never turns into NaN
        // here.
        return length > kVectorEpsilon ? *this / length : Vector3();
    }
    void Normalize() { *this = Normalized(); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    constexpr Vector3 WithX(float value) const { return {value, y, z}; }
    constexpr Vector3 WithY(float value) const { return {x, value, z}; }
    constexpr Vector3 WithZ(float value) const { return {x, y, value}; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr bool Approximately(Vector3 a, Vector3 b, float tolerance = kVectorEpsilon) {
        // The first test is what lets two vectors with the same infinite members match, as their
        // difference is NaN.
        return a == b || (a - b).SqrMagnitude() < tolerance * tolerance;
    }
    /// Multiplies member by member.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // The low corner of the box around both points; Max gives the high one. (1, 5, 0) and (3, 2,
    // 0) have the corners (1, 2, 0) and (3, 5, 0).
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z)};
    }
    static constexpr Vector3 Abs(Vector3 a) { return {Math::Abs(a.x), Math::Abs(a.y), Math::Abs(a.z)}; }
    // Blends in a straight line, so halfway between two unit directions the result is shorter than
    // one. Slerp keeps the length.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
    /// Lands exactly on the target. A negative step moves away from it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
    // Leaves a vector within the limit untouched, and an infinite limit never shortens a finite
    // one.
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    // Needs a normal of length one, as in Vector2. The part along the normal is reversed and the
    // part across it is kept.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        return direction - 2.f * Dot(normal, direction) * normal;
    }
    /// The angle between two directions, 0 to 180 degrees; 0 if either is zero.
    static float Angle(Vector3 from, Vector3 to);
    /// One step of a critically damped spring that never passes its target. `velocity` is kept between steps.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);
    /// In degrees, negative when the turn runs against `axis`.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // At right angles to both inputs, and as long as the product of their lengths and the sine
    // between them, so parallel inputs give zero. Cross(Right, Up) is Forward; swapping the
    // arguments flips the sign.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // The part of `vector` along `onto`, which may have any length. A zero `onto` gives zero.
    static Vector3 Project(Vector3 vector, Vector3 onto);
    // What remains once the part along `normal` is taken away. A zero normal removes nothing.
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal);
    /// Turns the direction evenly and blends the length.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    // `t` beyond 1 keeps turning past `b` and keeps changing the length at the same rate. If
    // either vector is too short to have a direction, this is a straight blend.
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    /// Turns the short way by at most `maxRadians`, and changes the length by at most `maxMagnitudeDelta`.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitudeDelta);
};

/// Four numbers: a shader value, a matrix column or a homogeneous point.
struct Vector4 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 0.f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // Explicit, because w has to be chosen: the default 0 suits a direction, which a translation
    // must not move, while a homogeneous point needs 1.
    constexpr explicit Vector4(Vector3 xyz, float w = 0.f) : x(xyz.x), y(xyz.y), z(xyz.z), w(w) {}

    constexpr Vector2 XY() const { return {x, y}; }
    // Drops w without dividing by it, so a projected point needs that division from the caller.
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    static constexpr Vector4 Zero() { return {}; }
    static constexpr Vector4 One() { return {1.f, 1.f, 1.f, 1.f}; }

    // 0, 1 and 2 are x, y and z; every other index is w, with no range check.
    constexpr float& operator[](int index) { return index == 0 ? x : index == 1 ? y : index == 2 ? z : w; }
    constexpr float operator[](int index) const { return index == 0 ? x : index == 1 ? y : index == 2 ? z : w; }

    /// Exact; see `Approximately`.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float k) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
    friend constexpr Vector4 operator*(float k, Vector4 a) { return a * k; }
    friend constexpr Vector4 operator/(Vector4 a, float k) { return {a.x / k, a.y / k, a.z / k, a.w / k}; }
    constexpr Vector4& operator+=(Vector4 other) { return *this = *this + other; }
    constexpr Vector4& operator-=(Vector4 other) { return *this = *this - other; }
    constexpr Vector4& operator*=(float k) { return *this = *this * k; }
    constexpr Vector4& operator/=(float k) { return *this = *this / k; }

    // w counts like the rest, so a homogeneous point with w = 1 is longer than its XYZ.
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Of length one, or zero for a vector too short to have a direction.
    Vector4 Normalized() const {
        const float length = Magnitude();
        // Divides w too, so this gives length one over four members; it does not bring w to 1.
        return length > kVectorEpsilon ? *this / length : Vector4();
    }
    void Normalize() { *this = Normalized(); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
    constexpr Vector4 WithX(float value) const { return {value, y, z, w}; }
    constexpr Vector4 WithY(float value) const { return {x, value, z, w}; }
    constexpr Vector4 WithZ(float value) const { return {x, y, value, w}; }
    constexpr Vector4 WithW(float value) const { return {x, y, z, value}; }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    static constexpr bool Approximately(Vector4 a, Vector4 b, float tolerance = kVectorEpsilon) {
        // The distance runs over four members, so a difference in w alone can make two vectors
        // unequal.
        return a == b || (a - b).SqrMagnitude() < tolerance * tolerance;
    }
    /// Multiplies member by member.
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    // Math::Min picks the second number when a comparison fails, so a NaN in `a` gives way to the
    // member of `b`, while a NaN in `b` is kept. Max does the same.
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z), Math::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z), Math::Max(a.w, b.w)};
    }
    static constexpr Vector4 Abs(Vector4 a) { return {Math::Abs(a.x), Math::Abs(a.y), Math::Abs(a.z), Math::Abs(a.w)}; }
    // Blends w along with the rest, with no limit on `t`.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
    /// Lands exactly on the target. A negative step moves away from it.
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistance);
};

/// A cell of a grid, or a size in pixels.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}

    static constexpr Vector2Int Zero() { return {}; }
    static constexpr Vector2Int One() { return {1, 1}; }
    static constexpr Vector2Int Up() { return {0, 1}; }
    static constexpr Vector2Int Down() { return {0, -1}; }
    static constexpr Vector2Int Left() { return {-1, 0}; }
    static constexpr Vector2Int Right() { return {1, 0}; }
    // Rounds down also below zero, so cells keep an even size: -0.5 falls in cell -1, where a cast
    // would give 0. NaN and values outside the int range give the lowest int.
    static Vector2Int FloorToInt(Vector2 v) { return {Math::FloorToInt(v.x), Math::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Math::CeilToInt(v.x), Math::CeilToInt(v.y)}; }
    // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2.
    static Vector2Int RoundToInt(Vector2 v) { return {Math::RoundToInt(v.x), Math::RoundToInt(v.y)}; }

    // Implicit, so a cell can be used where a Vector2 is expected. Members beyond 16777216 may be
    // rounded, as a float cannot hold every larger int.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    // Orders by x, then by y, which is enough for a sorted container but says nothing of length.
    // Defaulting it also supplies ==.
    friend constexpr auto operator<=>(const Vector2Int&, const Vector2Int&) = default;
    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a) { return {-a.x, -a.y}; }
    // `k` is an int, so scaling by a fraction needs a conversion to Vector2 first.
    friend constexpr Vector2Int operator*(Vector2Int a, int k) { return {a.x * k, a.y * k}; }
    // Drops the fraction towards zero, unlike FloorToInt: -3 / 2 is -1. `k` must not be zero.
    friend constexpr Vector2Int operator/(Vector2Int a, int k) { return {a.x / k, a.y / k}; }
    constexpr Vector2Int& operator+=(Vector2Int other) { return *this = *this + other; }
    constexpr Vector2Int& operator-=(Vector2Int other) { return *this = *this - other; }

    // Computed in int, so the sum must fit one: 32767 in both members still does.
    constexpr int SqrMagnitude() const { return x * x + y * y; }
    // Converts to floats before squaring, so it is not bound by the int range of SqrMagnitude.
    float Magnitude() const { return Vector2(*this).Magnitude(); }
};

/// "(1.00, 2.50)".
std::string ToString(Vector2 value, int decimals = 2);
std::string ToString(Vector3 value, int decimals = 2);
std::string ToString(Vector4 value, int decimals = 2);
std::string ToString(Vector2Int value);

}  // namespace Engine

// Lets the vector be a key in unordered containers, paired with the exact ==. Nearly equal vectors
// are different keys, and one holding NaN is never found again because it does not equal itself.
template <>
struct std::hash<Engine::Vector2> {
    std::size_t operator()(Engine::Vector2 value) const noexcept;
};

template <>
struct std::hash<Engine::Vector3> {
    std::size_t operator()(Engine::Vector3 value) const noexcept;
};

template <>
struct std::hash<Engine::Vector4> {
    std::size_t operator()(Engine::Vector4 value) const noexcept;
};

// Matches the defaulted ==; x seeds the hash and y is folded in, so swapped members are not
// treated alike.
template <>
struct std::hash<Engine::Vector2Int> {
    std::size_t operator()(Engine::Vector2Int value) const noexcept;
};
