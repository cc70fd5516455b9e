#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math/vector.h"
#include "toolkit/core/zelk.h"

/// Curve position files: for each curve a JSON list of spawn positions and one of control points, all joined by "*".
/// They are written to "Curve Resources" in the profile, and read from there or else from the shipped data. A missing
/// file reads as no curves; a damaged one throws `FormatError`.
namespace Zelk::Quorvane::CurveSerialization {

/// To write: `ResetData`, `LoadToData` for each curve, then `PackageToFilePositions`, which throws `IoError` on
/// failure.
void ResetData();
void LoadToData(const std::vector<Vector3>& positions, const std::vector<Vector3>& positionsOfCurve);
void PackageToFilePositions(std::string_view name);

int LoadCountOfCurvesFromFile(std::string_view name);
std::vector<Vector3> LoadFromFilePositionsOfObjects(std::string_view name, int curveId);
std::vector<Vector3> LoadFromFilePositionsOfCurve(std::string_view name, int curveId);
std::vector<Vector3> LoadFromFileAllPositionsOfObjects(std::string_view name);

void DeleteFileByName(std::string_view name);
std::string ReturnFilePathByName(std::string_view name);

}  // namespace Zelk::Quorvane::CurveSerialization
