#pragma once

#include <vector>

#include "app/world/tools/bezier.h"

/// Edits of a path of cubic segments, held as a flat list: every third point from 0 is an anchor on the path, and the
/// two between are its control points. An index that is not on the path throws.
namespace Zelk::Quorvane::CurvePoints {

inline constexpr int kPointsPerSegment = 3;

constexpr bool IsAnchor(int index) { return index % kPointsPerSegment == 0; }

/// On the segment that begins at the anchor `first`.
Vector3 PointOnSegment(const std::vector<Vector3>& path, int first, float t);
/// Goes on smoothly to an anchor one unit to the right of the last.
void AppendSegment(std::vector<Vector3>& path);
void RemoveLastSegment(std::vector<Vector3>& path);
/// An anchor takes its control points along.
void MovePoint(std::vector<Vector3>& path, int index, Vector3 position);

}  // namespace Zelk::Quorvane::CurvePoints
