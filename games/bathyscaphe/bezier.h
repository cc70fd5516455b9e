#pragma once

#include <vector>

#include "engine/base/math/vector.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {

/// Turns points into the stretches of a cubic Bezier path through them, each one a gentle arc to a chosen side: a
/// direction above 0 bulges to the left of the way from start to end, below 0 to the right, 0 leaves it straight.
/// Each stretch gives its end, then the control at its start and the control at its end; the first point is left out,
/// for the path starts where the moving object is.
class BeziePaths {
public:
    /// Empty with fewer than two points; `pointsDirection` has one entry a stretch.
    std::vector<Vector3> StartCalculationFunction(const std::vector<Vector3>& points,
                                                  const std::vector<int>& pointsDirection) const;
    std::vector<Vector3> PointAndArm(Vector3 start, Vector3 finish, int direction) const;
    /// The apex on the chord's perpendicular bisector, at 1 / sqrt(2) of the chord from its middle.
    static Vector3 CalculationNormal(Vector3 pointStart, Vector3 pointFinish, int direction);
    static std::vector<Vector3>& SetZ(std::vector<Vector3>& massValue, float z);
};

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
