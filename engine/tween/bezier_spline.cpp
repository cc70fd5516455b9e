/*
 * Measures a chain of cubic curves once, by adding up the chords between 64 samples a stretch, and
 * looks distances up in that table. `PointAt` and `DirectionAt` turn a distance into a parameter
 * that counts stretches, so 1.5 is the middle of the second, and evaluate there.
 */
#include "engine/tween/bezier_spline.h"

namespace Engine {
namespace {

constexpr int kSamples = 64;  // a stretch

}  // namespace

BezierSpline::BezierSpline(std::vector<Vector3> points) : points_(std::move(points)) {
    if (points_.empty()) return;
    // Six points make (6 - 1) / 3 = 1 stretch and keep four points.
    const std::size_t stretches = (points_.size() - 1) / 3;
    points_.resize(stretches * 3 + 1);
    distances_.push_back(0);
    Vector3 previous = points_.front();
    for (std::size_t sample = 1; sample <= stretches * kSamples; ++sample) {
        const Vector3 point = Evaluate(static_cast<float>(sample) / kSamples);
        distances_.push_back(distances_.back() + Vector3::Distance(previous, point));
        previous = point;
    }
}

Vector3 BezierSpline::PointAt(float distance) const {
    return points_.empty() ? Vector3() : Evaluate(ParameterAt(distance));
}

Vector3 BezierSpline::DirectionAt(float distance) const {
    if (Length() <= 0) return {};
    // A short chord, since the derivative vanishes where a control lies on its anchor.
    constexpr float kReach = 0.25f / kSamples;
    const float parameter = ParameterAt(distance);
    const Vector3 chord = Evaluate(parameter + kReach) - Evaluate(Math::Max(0, parameter - kReach));
    // Where the derivative vanishes the chord shrinks with the square of the reach, so it is
    // scaled up before it is normalized.
    return (chord / (kReach * kReach)).Normalized();
}

float BezierSpline::ParameterAt(float distance) const {
    // Also catches a NaN.
    if (!(distance > 0)) return 0;
    const auto after = std::ranges::upper_bound(distances_, distance);
    const float within = after == distances_.end() ? 0 : Math::InverseLerp(after[-1], *after, distance);
    return (static_cast<float>(after - distances_.begin() - 1) + within) / kSamples;
}

Vector3 BezierSpline::Evaluate(float parameter) const {
    const std::size_t first = static_cast<std::size_t>(parameter) * 3;
    // The end of the last stretch has no points after it to blend.
    if (first + 1 >= points_.size()) return points_.back();
    const float t = parameter - std::floor(parameter);
    const float u = 1 - t;
    const Vector3* p = &points_[first];
    return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}

}  // namespace Engine
