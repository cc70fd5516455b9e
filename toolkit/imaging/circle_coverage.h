#pragma once

// The feathered disc that both libraries draw round brushes with.

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/imaging/grid_operations.h"

namespace Zelk::ToolKit::ImageProcessing::CircleCoverage {

/// Calls `visit(x, y, coverage)` for every pixel of the disc's box within the inclusive bounds, rows outer, zeros
/// included. A pixel is sampled at its integer point. Coverage falls linearly from 1 at `radius` − `feather` / 2 to 0
/// at `radius` + `feather` / 2; a feather of 0 gives a hard edge.
template <class Visit>
void Scan(float centerX, float centerY, float radius, float feather, int xMin, int yMin, int xMax, int yMax,
          Visit&& visit) {
    const float half = feather * 0.5f;
    const float outer = half + radius;
    const float outerSquared = outer * outer;
    const float innerSquared = (radius - half) * (radius - half);
    const int x0 = std::max(GridOperations::SaturatingInt(std::floor(centerX - outer)), xMin);
    const int x1 = std::min(GridOperations::SaturatingInt(std::ceil(centerX + outer)), xMax);
    const int y0 = std::max(GridOperations::SaturatingInt(std::floor(centerY - outer)), yMin);
    const int y1 = std::min(GridOperations::SaturatingInt(std::ceil(centerY + outer)), yMax);
    if (x0 > x1 || y0 > y1) return;
    std::vector<float> columns(static_cast<std::size_t>(x1 - x0) + 1);
    for (int x = x0; x <= x1; ++x) {
        const float dx = static_cast<float>(x) - centerX;
        columns[x - x0] = dx * dx;
    }
    for (int y = y0; y <= y1; ++y) {
        const float dy = static_cast<float>(y) - centerY;
        const float rowSquared = dy * dy;
        for (int x = x0; x <= x1; ++x) {
            const float squared = rowSquared + columns[x - x0];
            const float coverage = squared < innerSquared    ? 1.f
                                   : squared >= outerSquared ? 0.f
                                                             : (radius - std::sqrt(squared)) / feather + 0.5f;
            visit(x, y, coverage);
        }
    }
}

}  // namespace Zelk::ToolKit::ImageProcessing::CircleCoverage
