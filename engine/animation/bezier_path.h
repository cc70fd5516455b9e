#pragma once

#include <vector>

#include "engine/scene/transform.h"
#include "engine/tween/bezier_spline.h"

namespace Engine {

/// What lies beyond the ends of a path.
enum class EndOfPath { Loop, Reverse, Stop };

/// A path that moves with its object. Distances are in the object's own units; results are in world space.
class BezierPath final : public Component {
public:
    static void Describe(Type<BezierPath>& type);

    /// Local: an anchor, then for each stretch two controls and the next anchor. Another count throws `ArgumentError`.
    const std::vector<Vector3>& Points() const { return points_; }
    void SetPoints(std::vector<Vector3> points);
    float Length() const { return spline_.Length(); }

    Vector3 PointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    Vector3 PointAtFraction(float fraction, EndOfPath end = EndOfPath::Loop) const;
    /// The turn about z that points the x axis along the path.
    Quaternion RotationAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    Quaternion RotationAtFraction(float fraction, EndOfPath end = EndOfPath::Loop) const;

private:
    float Fold(float distance, EndOfPath end) const;

    std::vector<Vector3> points_;
    BezierSpline spline_;
};

}  // namespace Engine
