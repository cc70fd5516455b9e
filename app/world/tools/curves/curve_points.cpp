/*
 * Evaluates and edits the flat point list in place. The edits check the list before they change
 * it, so a bad index or too short a list leaves it as it was.
 */
#include "app/world/tools/curves/curve_points.h"

#include "engine/base/error.h"

namespace Zelk::Quorvane::CurvePoints {

Vector3 PointOnSegment(const std::vector<Vector3>& path, int first, float t) {
    return FloatExtensions::GetBezier(t, path.at(first), path.at(first + 1), path.at(first + 2), path.at(first + 3));
}

void AppendSegment(std::vector<Vector3>& path) {
    const Vector3 control = path.at(path.size() - 2);
    const Vector3 anchor = path.back();
    // A path that ends in {1, 2, 0}, {1, 3, 0} gets {1, 4, 0} here, then {2, 4, 0} and the anchor
    // {2, 3, 0}.
    const Vector3 mirrored = 2 * anchor - control;
    path.insert(path.end(), {mirrored, mirrored.WithX(control.x + 1), anchor + Vector3::Right()});
}

void RemoveLastSegment(std::vector<Vector3>& path) {
    // For a shorter list the unsigned subtraction below would wrap round to a huge size.
    if (path.size() < kPointsPerSegment) throw RangeError("The path has no segment to remove");
    path.resize(path.size() - kPointsPerSegment);
}

void MovePoint(std::vector<Vector3>& path, int index, Vector3 position) {
    const Vector3 shift = position - path.at(index);
    path[index] = position;
    if (!IsAnchor(index)) return;
    // The first and last points have a neighbour on one side only.
    if (index > 0) path[index - 1] += shift;
    if (index + 1 < std::ssize(path)) path[index + 1] += shift;
}

}  // namespace Zelk::Quorvane::CurvePoints
