/*
 * Builds cubic Bezier stretches between neighbouring points: CalculationNormal finds an apex
 * beside the chord, PointAndArm puts both controls halfway to it, and StartCalculationFunction
 * joins the stretches, three entries for each.
 */
#include "games/bathyscaphe/bezier.h"

#include <cmath>

namespace Zelk::Quorvane::Games::Bathyscaphe {

std::vector<Vector3> BeziePaths::StartCalculationFunction(const std::vector<Vector3>& points,
                                                          const std::vector<int>& pointsDirection) const {
    std::vector<Vector3> result;
    // Adding to i, not subtracting from the unsigned size, keeps an empty list from wrapping
    // round.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const int direction = i < pointsDirection.size() ? pointsDirection[i] : 0;
        for (const Vector3 point : PointAndArm(points[i], points[i + 1], direction)) result.push_back(point);
    }
    return result;
}

std::vector<Vector3> BeziePaths::PointAndArm(Vector3 start, Vector3 finish, int direction) const {
    const Vector3 apex = CalculationNormal(start, finish, direction);
    // From (0, 0) to (10, 0) with direction 1 the apex is about (5, 7.07), which gives (10, 0),
    // (2.5, 3.54) and (7.5, 3.54).
    return {finish, start + (apex - start) * 0.5f, finish + (apex - finish) * 0.5f};
}

Vector3 BeziePaths::CalculationNormal(Vector3 pointStart, Vector3 pointFinish, int direction) {
    const Vector3 middle = (pointStart + pointFinish) * 0.5f;
    const float sign = direction > 0 ? 1.f : direction < 0 ? -1.f : 0.f;
    const Vector3 axis{0, 0, 50 * sign};
    const Vector3 half = pointFinish - middle;
    // Normalized drops the axis's length of 50; its sign alone picks the side.
    const Vector3 normal = Vector3::Cross(axis, half).Normalized();
    const float reach =
        static_cast<float>(static_cast<double>(Vector3::Distance(pointStart, pointFinish)) / std::sqrt(2.0));
    return middle + normal * reach;
}

std::vector<Vector3>& BeziePaths::SetZ(std::vector<Vector3>& massValue, float z) {
    for (Vector3& point : massValue) point.z = z;
    return massValue;
}

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
