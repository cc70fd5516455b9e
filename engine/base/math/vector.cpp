/*
 * Does the heavier vector work: steps towards a target, springs, angles, turns, printing and
 * hashing. The templates at the top hold the stepping, length-limiting and spring arithmetic once,
 * and the vector types forward to them. Turning in space goes through one helper that rotates a
 * unit direction with a quaternion; slerping and rotating then scale the result to a length. The
 * float vectors print and hash through shared helpers that take the members in order.
 */
#include "engine/base/math/vector.h"

#include <fmt/format.h>

#include <initializer_list>

#include "engine/base/math/quaternion.h"
#include "engine/base/text/format.h"

namespace Engine {
namespace {

// Keeps the division in StepSpring finite when the smooth time is zero: the frequency tops out at
// 20000.
constexpr float kShortestSmoothTime = 1e-4f;  // seconds

template <class V>
V StepTowards(V current, V target, float maxDistance) {
    const V offset = target - current;
    const float distance = offset.Magnitude();
    // The zero test matters for a negative step, where a distance of 0 is not within it and the
    // division below would give NaN.
    if (distance == 0.f || distance <= maxDistance) return target;
    return current + offset / distance * maxDistance;
}

template <class V>
V LimitLength(V vector, float maxLength) {
    // Comparing squares spares a root for short vectors. A zero vector is never longer than the
    // limit, so it never reaches the division.
    return vector.SqrMagnitude() > maxLength * maxLength ? vector / vector.Magnitude() * maxLength : vector;
}

// Exact solution of the spring over the step, so long steps stay stable. From 0 to 10 at rest,
// with smooth time 0.5, step 0.25 and no speed limit: frequency 4, decay 0.368, stretch -10, drift
// -10, next 10 - 20 * 0.368 = 2.64 and velocity 14.7.
template <class V>
V StepSpring(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime <= 0.f) return current;
    smoothTime = Math::Max(smoothTime, kShortestSmoothTime);
    const float frequency = 2.f / smoothTime;
    const float decay = std::exp(-frequency * deltaTime);
    // The top speed is kept by never letting the spring stretch further than that speed covers in the smooth time.
    const V stretch = LimitLength(current - target, maxSpeed * smoothTime);
    const V drift = (velocity + stretch * frequency) * deltaTime;
    const V next = current - stretch + (stretch + drift) * decay;
    // A positive dot product means the step went past the target. The velocity is cleared too, or
    // the next step would start by leaving it.
    if (V::Dot(target - current, next - target) > 0.f) {
        velocity = V();
        return target;
    }
    velocity = (velocity - drift * frequency) * decay;
    return next;
}

/// Turns `from` by `degrees` on the short way to `to`, and normalises it.
Vector3 TurnTowards(Vector3 from, Vector3 to, float degrees) {
    Vector3 axis = Vector3::Cross(from.Normalized(), to.Normalized());
    // Parallel and opposite directions have no usable cross product. The half turn of `from` onto
    // its own negative supplies an axis at right angles to it instead; the angle is discarded.
    if (axis.Normalized() == Vector3::Zero()) {
        float halfTurn = 0.f;
        Quaternion::FromToRotation(from, -from).ToAngleAxis(halfTurn, axis);
    }
    return Quaternion::AngleAxis(degrees, axis) * from.Normalized();
}

// Uses the same limit as Normalized, so a vector that passes has a unit direction to turn. A NaN
// length fails.
bool HasDirection(Vector3 vector) { return vector.Magnitude() > kVectorEpsilon; }

std::string TupleText(std::initializer_list<float> members, int decimals) {
    const std::string pattern = fmt::format("F{}", decimals);
    std::string text;
    for (float member : members) text += (text.empty() ? "(" : ", ") + Text::FormatNumber(member, pattern);
    return text + ")";
}

// Each hash is folded into the last, so order counts. 0 and -0 compare equal and std::hash gives
// them one value, as a key needs.
std::size_t HashMembers(std::initializer_list<float> members) {
    std::size_t seed = 0;
    for (float member : members) seed = Math::CombineHash(seed, std::hash<float>()(member));
    return seed;
}

}  // namespace

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) { return LimitLength(vector, maxLength); }

float Vector2::Angle(Vector2 from, Vector2 to) { return Vector3::Angle(from, to); }

// Sign gives 1 for zero, so exactly opposite directions are +180, not -180.
float Vector2::SignedAngle(Vector2 from, Vector2 to) { return Angle(from, to) * Math::Sign(Cross(from, to)); }

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    return StepSpring(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 Vector2::Rotated(float degrees) const {
    return *this * std::cos(degrees * Math::kDeg2Rad) + Perpendicular(*this) * std::sin(degrees * Math::kDeg2Rad);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) { return LimitLength(vector, maxLength); }

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float sine = Cross(from, to).Magnitude();
    const float cosine = Dot(from, to);
    // Both terms carry the same product of lengths, so the inputs need not be normalised, and
    // atan2 stays accurate near 0 and 180 where an arc cosine does not. The zero test is needed
    // because atan2 of 0 and -0 is a half turn.
    return sine == 0.f && cosine == 0.f ? 0.f : std::atan2(sine, cosine) * Math::kRad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Math::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    return StepSpring(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onto) {
    const float square = onto.SqrMagnitude();
    // Dividing by the squared length lets `onto` have any length above zero.
    return square > 0.f ? onto * (Dot(vector, onto) / square) : Zero();
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 normal) { return vector - Project(vector, normal); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Math::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    if (!HasDirection(a) || !HasDirection(b)) return LerpUnclamped(a, b, t);
    // From (2, 0, 0) to (0, 4, 0) at 0.5 this turns 45 of the 90 degrees and gives length 3.
    return TurnTowards(a, b, Angle(a, b) * t) * Math::LerpUnclamped(a.Magnitude(), b.Magnitude(), t);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitudeDelta) {
    if (!HasDirection(current) || !HasDirection(target)) return MoveTowards(current, target, maxMagnitudeDelta);
    const float length = Math::MoveTowards(current.Magnitude(), target.Magnitude(), maxMagnitudeDelta);
    const float angle = Angle(current, target);
    const float step = maxRadians * Math::kRad2Deg;
    if (step >= angle) return target * (length / target.Magnitude());
    // A negative step turns away but stops opposite the target: at 90 degrees apart, a step of
    // -120 is held to -90.
    return TurnTowards(current, target, Math::Max(step, angle - 180.f)) * length;
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}

std::string ToString(Vector2 value, int decimals) { return TupleText({value.x, value.y}, decimals); }

std::string ToString(Vector3 value, int decimals) { return TupleText({value.x, value.y, value.z}, decimals); }

std::string ToString(Vector4 value, int decimals) { return TupleText({value.x, value.y, value.z, value.w}, decimals); }

std::string ToString(Vector2Int value) { return fmt::format("({}, {})", value.x, value.y); }

}  // namespace Engine

std::size_t std::hash<Engine::Vector2>::operator()(Engine::Vector2 value) const noexcept {
    return Engine::HashMembers({value.x, value.y});
}

std::size_t std::hash<Engine::Vector3>::operator()(Engine::Vector3 value) const noexcept {
    return Engine::HashMembers({value.x, value.y, value.z});
}

std::size_t std::hash<Engine::Vector4>::operator()(Engine::Vector4 value) const noexcept {
    return Engine::HashMembers({value.x, value.y, value.z, value.w});
}

std::size_t std::hash<Engine::Vector2Int>::operator()(Engine::Vector2Int value) const noexcept {
    return Engine::Math::CombineHash(hash<int>()(value.x), hash<int>()(value.y));
}
