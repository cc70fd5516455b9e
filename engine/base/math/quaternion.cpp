/*
 * Makes rotations from angles, axes and directions, reads them back, and blends between them.
 * Trigonometry mostly runs in double through GLM and is narrowed once at the end. LookRotation
 * falls back on FromToRotation, which ends in AngleAxis, and RotateTowards combines Angle with
 * SlerpUnclamped. A quaternion and its negation are the same rotation, which the measuring and
 * blending code has to allow for.
 */
#include "engine/base/math/quaternion.h"

#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace Engine {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
/// Angles nearer to zero than this many degrees are rounding noise, which must not read as almost 360.
constexpr double kAngleNoise = 1e-4;
/// Beyond this sine of the x angle, y and z turn about the same axis and cannot be told apart.
constexpr double kPoleSine = 1.0 - 1e-10;

Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

glm::dquat ToGlm(Quaternion q) { return glm::normalize(glm::dquat(q.w, q.x, q.y, q.z)); }

glm::dquat Turn(float degrees, const glm::dvec3& axis) {
    if (degrees == 0.f) return {1.0, 0.0, 0.0, 0.0};
    // The cosine of half of 180 degrees comes out near 6e-17 instead of zero.
    glm::dquat turn = glm::angleAxis(degrees * kRadiansPerDegree, axis);
    // A half turn mirrors artwork, whose depth must then stay exactly as it was.
    if (std::abs(turn.w) < 1e-12) turn.w = 0.0;
    return turn;
}

float ReadableDegrees(double radians) {
    const double degrees = radians / kRadiansPerDegree;
    // Without this, -0.00001 would become 359.99999, which rounds to 360 as a float and leaves the
    // promised range.
    if (std::abs(degrees) < kAngleNoise) return 0.f;
    return static_cast<float>(degrees < 0.0 ? degrees + 360.0 : degrees);
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
    // The rightmost factor acts first, so z stands last.
    return FromGlm(glm::quat(Turn(degrees.y, {0, 1, 0}) * Turn(degrees.x, {1, 0, 0}) * Turn(degrees.z, {0, 0, 1})));
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    // A zero axis cannot be normalised. Other lengths are fine, and FromToRotation passes a bare
    // cross product.
    if (axis == Vector3::Zero()) return {};
    return FromGlm(glm::quat(Turn(degrees, glm::normalize(glm::dvec3(ToGlm(axis))))));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    forward = forward.Normalized();
    if (forward == Vector3::Zero()) return {};
    const Vector3 right = Vector3::Cross(up.Normalized(), forward).Normalized();
    // With `up` zero or parallel to `forward` the roll is undefined, so the shortest turn from z
    // is used.
    if (right == Vector3::Zero()) return FromToRotation(Vector3::Forward(), forward);
    // `up` need not be perpendicular to `forward`, so y is recomputed from the other two axes.
    return FromGlm(glm::quat_cast(glm::mat3(ToGlm(right), ToGlm(Vector3::Cross(forward, right)), ToGlm(forward))));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    from = from.Normalized();
    to = to.Normalized();
    const Vector3 axis = Vector3::Cross(from, to);
    if (Vector3::Dot(from, to) >= 0.f || axis.Magnitude() > kVectorEpsilon)
        return AngleAxis(Vector3::Angle(from, to), axis);
    // Opposite directions have no usable cross product. The axis is z made perpendicular to
    // `from`, or y if `from` itself lies along z.
    const Vector3 nearestToZ = Vector3::ProjectOnPlane(Vector3::Forward(), from).Normalized();
    return AngleAxis(180.f, nearestToZ == Vector3::Zero() ? Vector3::Up() : nearestToZ);
}

Vector3 Quaternion::EulerAngles() const {
    const glm::dmat3 axes = glm::mat3_cast(ToGlm(*this));
    const double sineX = -axes[2].y;
    // At the pole z is set to 0 and y carries the whole turn: Euler(90, 30, 10) reads back as
    // about (90, 20, 0). This also keeps a sine rounded past 1 away from asin.
    if (std::abs(sineX) > kPoleSine) {
        return {sineX > 0.0 ? 90.f : 270.f, ReadableDegrees(std::atan2(-axes[0].z, axes[0].x)), 0.f};
    }
    // asin covers only -90 to 90, so Euler(100, 0, 0) reads back as the equal rotation (80, 180,
    // 180).
    return {ReadableDegrees(std::asin(sineX)), ReadableDegrees(std::atan2(axes[2].x, axes[2].z)),
            ReadableDegrees(std::atan2(axes[0].y, axes[1].y))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Vector3 imaginary(x, y, z);
    const float sine = imaginary.Magnitude();
    // Only the ratio of sine to w matters, so the length need not be one. A negative w gives more
    // than 180 degrees.
    degrees = 2.f * std::atan2(sine, w) * Math::kRad2Deg;
    axis = sine > 0.f ? imaginary / sine : Vector3::Right();
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    return length > 0.f ? Quaternion(x / length, y / length, z / length, w / length) : Quaternion();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    if (a == b) return 0.f;
    const Quaternion between = a.Inverse() * b;
    // The absolute value makes a negated quaternion measure 0 degrees, not 360.
    return 2.f * std::atan2(Vector3(between.x, between.y, between.z).Magnitude(), std::abs(between.w)) * Math::kRad2Deg;
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Negating `b` when the dot product is negative keeps its rotation but blends along the
    // shorter arc.
    const Vector4 to = Vector4(b.x, b.y, b.z, b.w) * Math::Sign(Dot(a, b));
    const Vector4 blend = Vector4::LerpUnclamped({a.x, a.y, a.z, a.w}, to, t);
    return Quaternion(blend.x, blend.y, blend.z, blend.w).Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    return FromGlm(glm::quat(glm::slerp(ToGlm(a), ToGlm(b), static_cast<double>(t))));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Testing for zero first avoids dividing by it when `maxDegrees` is negative. For 90 degrees
    // apart and a limit of 30, t is 1/3.
    return angle == 0.f || angle <= maxDegrees ? to : SlerpUnclamped(from, to, maxDegrees / angle);
}

std::string ToString(Quaternion value, int decimals) {
    return ToString(Vector4(value.x, value.y, value.z, value.w), decimals);
}

}  // namespace Engine
