#pragma once

#include "engine/base/math/vector.h"
#include "toolkit/imaging/legacy/int_rect.h"
#include "toolkit/imaging/triangle_scan.h"

namespace Zelk::Modules::ToolKit::Scenario {

/// The pixels that a triangle covers, with its barycentric weights, found on a fixed-point grid.
namespace TriRasterizer {

inline int SignedArea32(int ax, int ay, int bx, int by, int cx, int cy) {
    return Newer::ImageProcessing::TriangleScan::SignedArea32(ax, ay, bx, by, cx, cy);
}
inline std::int64_t SignedArea64(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t cx,
                                 std::int64_t cy) {
    return Newer::ImageProcessing::TriangleScan::SignedArea64(ax, ay, bx, by, cx, cy);
}
inline int CalcEdgeBias(int x0, int y0, int x1, int y1) {
    return Newer::ImageProcessing::TriangleScan::CalculateEdgeBias(x0, y0, x1, y1);
}

/// A positive `cull` drops triangles of positive area, a negative one those of negative area; a rectangle without
/// area clips nothing.
template <class F>
void Rasterize(Vector2 v0, Vector2 v1, Vector2 v2, const IntRect& r, F&& callback, int cull = 0, int sub_bits = 4) {
    const float a = (v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x);
    if (!(a > 0 || a < 0)) return;
    if ((a > 0 && cull > 0) || (a < 0 && cull < 0)) return;
    Newer::ImageProcessing::TriangleScan::RasterizationHelper scan;
    scan.Initialize(v0, v1, v2, a < 0, sub_bits);
    if (scan.CalculateBoundaries(r.xMin, r.yMin, r.xMax, r.yMax,
                                 Newer::ImageProcessing::TriangleScan::LeftTie::Older)) {
        scan.Rasterize(callback);
    }
}

}  // namespace TriRasterizer

}  // namespace Zelk::Modules::ToolKit::Scenario
