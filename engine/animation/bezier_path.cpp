/*
 * Turns a distance or a fraction of the length along a spline into a world position or rotation.
 * Fractions are scaled to distances, folded by the rule for the path's end, looked up in local
 * space and then transformed.
 */
#include "engine/animation/bezier_path.h"

namespace Engine {

void BezierPath::Describe(Type<BezierPath>& type) {
    type.Property("points", &BezierPath::Points, &BezierPath::SetPoints);
}

void BezierPath::SetPoints(std::vector<Vector3> points) {
    // Sizes 0, 1, 4 and 7 pass. Size 5 throws before the old points are touched.
    if (!points.empty() && points.size() % 3 != 1) {
        throw ArgumentError(fmt::format("A path has one point and three more for each stretch, not {}", points.size()));
    }
    points_ = std::move(points);
    spline_ = BezierSpline(points_);
}

float BezierPath::Fold(float distance, EndOfPath end) const {
    // The end itself belongs to the path, so that a motion from 0 to 1 does not jump back on arrival.
    if (end == EndOfPath::Stop || Length() <= 0 || distance == Length()) return distance;
    // On a length of 10, distance 12 becomes 2 with `Loop` and 8 with the other.
    return end == EndOfPath::Loop ? Math::Repeat(distance, Length()) : Math::PingPong(distance, Length());
}

Vector3 BezierPath::PointAtDistance(float distance, EndOfPath end) const {
    return transform->TransformPoint(spline_.PointAt(Fold(distance, end)));
}

Vector3 BezierPath::PointAtFraction(float fraction, EndOfPath end) const {
    return PointAtDistance(fraction * Length(), end);
}

Quaternion BezierPath::RotationAtDistance(float distance, EndOfPath end) const {
    const Vector3 direction = transform->TransformVector(spline_.DirectionAt(Fold(distance, end)));
    // Turns about z only: direction (0, 1) gives 90 degrees.
    return Quaternion::Euler(0, 0, Math::Atan2(direction.y, direction.x) * Math::kRad2Deg);
}

Quaternion BezierPath::RotationAtFraction(float fraction, EndOfPath end) const {
    return RotationAtDistance(fraction * Length(), end);
}

}  // namespace Engine
