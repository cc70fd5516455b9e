#pragma once

#include <vector>

#include "engine/base/math/vector.h"

namespace Engine {

/// Joined cubic Bezier stretches, measured so that they can be walked by distance.
class BezierSpline {
public:
    BezierSpline() = default;
    /// An anchor, then for each stretch two controls and the next anchor. Points left over are ignored.
    explicit BezierSpline(std::vector<Vector3> points);

    float Length() const { return distances_.empty() ? 0.f : distances_.back(); }
    /// The distance is clamped.
    Vector3 PointAt(float distance) const;
    /// Of length one; zero for a spline without length.
    Vector3 DirectionAt(float distance) const;

private:
    /// The stretch's index plus the curve parameter within it.
    float ParameterAt(float distance) const;
    Vector3 Evaluate(float parameter) const;

    std::vector<Vector3> points_;
    std::vector<float> distances_;
};

}  // namespace Engine
