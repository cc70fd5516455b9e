#pragma once

// The fixed-point triangle scan that both libraries share: the pixels whose sample points lie inside, each with the
// barycentric weights of the caller's three vertices. An edge owns the samples on it only when it runs toward smaller
// y, or is horizontal and runs toward smaller x, so two triangles that share an edge never both draw a pixel on it.

#include <algorithm>
#include <cstdint>

#include "engine/base/math/vector.h"
#include "toolkit/imaging/grid_operations.h"

namespace Zelk::ToolKit::ImageProcessing::TriangleScan {

/// The largest extent whose square fits a signed 32-bit value.
inline constexpr int kLargest32BitExtent = 46340;

/// 0 when the edge runs toward smaller y, or is horizontal and runs toward smaller x; otherwise −1.
constexpr int CalculateEdgeBias(int x0, int y0, int x1, int y1) { return y1 < y0 || (y1 == y0 && x1 < x0) ? 0 : -1; }

/// Wrapping arithmetic in the width of `I`.
template <class I>
constexpr I Wrap(std::int64_t value) {
    return static_cast<I>(static_cast<std::make_unsigned_t<I>>(value));
}
template <class I>
constexpr I Mul(I a, I b) {
    using U = std::make_unsigned_t<I>;
    return static_cast<I>(static_cast<U>(a) * static_cast<U>(b));
}
template <class I>
constexpr I Add(I a, I b) {
    using U = std::make_unsigned_t<I>;
    return static_cast<I>(static_cast<U>(a) + static_cast<U>(b));
}
template <class I>
constexpr I Sub(I a, I b) {
    using U = std::make_unsigned_t<I>;
    return static_cast<I>(static_cast<U>(a) - static_cast<U>(b));
}

/// (c.y − a.y)(b.x − a.x) − (c.x − a.x)(b.y − a.y), wrapping.
template <class I>
constexpr I SignedArea(I ax, I ay, I bx, I by, I cx, I cy) {
    return Sub(Mul(Sub(cy, ay), Sub(bx, ax)), Mul(Sub(cx, ax), Sub(by, ay)));
}
constexpr std::int32_t SignedArea32(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by, std::int32_t cx,
                                    std::int32_t cy) {
    return SignedArea<std::int32_t>(ax, ay, bx, by, cx, cy);
}
constexpr std::int64_t SignedArea64(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t cx,
                                    std::int64_t cy) {
    return SignedArea<std::int64_t>(ax, ay, bx, by, cx, cy);
}

/// How the leftmost vertex is chosen where two share the smallest x.
enum class LeftTie { Earlier, Older };

struct RasterizationHelper {
    int subBits = 0;
    int subStep = 1;
    int subMask = 0;
    int halfPixel = 0;
    /// The grid vertices, with the caller's second and third exchanged when `swap12` is set.
    int x[3] = {};
    int y[3] = {};
    bool swap12 = false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, leftY = 0, sizeX = 0, sizeY = 0;
    int bias0 = 0, bias1 = 0, bias2 = 0;

    /// Each coordinate is truncated onto the grid of 2^bits steps a pixel, less half a step, so that the grid point
    /// x × step stands for the pixel centre x + 0.5.
    void Initialize(Vector2 v0, Vector2 v1, Vector2 v2, bool swap, int bits) {
        swap12 = swap;
        subBits = std::clamp(bits, 0, 16);
        subStep = 1 << subBits;
        subMask = subStep - 1;
        halfPixel = subStep / 2;
        const Vector2 ordered[3] = {v0, swap ? v2 : v1, swap ? v1 : v2};
        for (int i = 0; i < 3; ++i) {
            x[i] = GridOperations::SaturatingInt(ordered[i].x * static_cast<float>(subStep)) - halfPixel;
            y[i] = GridOperations::SaturatingInt(ordered[i].y * static_cast<float>(subStep)) - halfPixel;
        }
    }

    /// Clips to the pixels xMin..xMax − 1 by yMin..yMax − 1 unless that box is empty; whether anything is left.
    bool CalculateBoundaries(int xMin, int yMin, int xMax, int yMax, LeftTie tie) {
        minX = std::min({x[0], x[1], x[2]});
        maxX = std::max({x[0], x[1], x[2]});
        minY = std::min({y[0], y[1], y[2]});
        maxY = std::max({y[0], y[1], y[2]});
        int left = 0;
        if (tie == LeftTie::Earlier) {
            for (int i = 1; i < 3; ++i) {
                if (x[i] < x[left]) left = i;
            }
        } else if (x[2] > x[1]) {
            left = x[1] < x[0] ? 1 : 0;
        } else {
            left = x[2] < x[0] ? 2 : 0;
        }
        leftY = y[left];
        sizeX = maxX - minX;
        sizeY = maxY - minY;
        minX = (minX + subMask) & ~subMask;
        minY = (minY + subMask) & ~subMask;
        maxX &= ~subMask;
        maxY &= ~subMask;
        if (xMin < xMax && yMin < yMax) ClipToRect(xMin, yMin, xMax, yMax);
        if (maxX < minX || maxY < minY) return false;
        leftY = leftY < minY ? minY : leftY > maxY ? maxY : leftY & ~subMask;
        return true;
    }

    /// Calls `visit(x, y, Vector3 weights)` for each covered pixel: rows from the leftmost vertex's row toward smaller
    /// y first, then from it toward larger y, each from the left.
    template <class Visit>
    void Rasterize(Visit&& visit) {
        bias0 = CalculateEdgeBias(x[1], y[1], x[2], y[2]);
        bias1 = CalculateEdgeBias(x[2], y[2], x[0], y[0]);
        bias2 = CalculateEdgeBias(x[0], y[0], x[1], y[1]);
        const int endX = maxX + subStep;
        if ((sizeX | sizeY) <= kLargest32BitExtent) {
            const float scale = 1.f / static_cast<float>(SignedArea32(x[0], y[0], x[1], y[1], x[2], y[2]));
            if (leftY != minY)
                RasterizePart32(visit, minX, endX, subStep, leftY - subStep, minY - subStep, -subStep, scale);
            RasterizePart32(visit, minX, endX, subStep, leftY, maxY + subStep, subStep, scale);
        } else {
            const double scale = 1.0 / static_cast<double>(SignedArea64(x[0], y[0], x[1], y[1], x[2], y[2]));
            if (leftY != minY)
                RasterizePart64(visit, minX, endX, subStep, leftY - subStep, minY - subStep, -subStep, scale);
            RasterizePart64(visit, minX, endX, subStep, leftY, maxY + subStep, subStep, scale);
        }
    }

private:
    void ClipToRect(int xMin, int yMin, int xMax, int yMax) {
        minX = std::max(minX, Wrap<int>(std::int64_t{xMin} << subBits));
        minY = std::max(minY, Wrap<int>(std::int64_t{yMin} << subBits));
        maxX = std::min(maxX, Wrap<int>(std::int64_t{xMax - 1} << subBits));
        maxY = std::min(maxY, Wrap<int>(std::int64_t{yMax - 1} << subBits));
    }

    template <class Visit>
    void RasterizePart32(Visit& visit, int startX, int endX, int stepX, int startY, int endY, int stepY,
                         float scale) const {
        RasterizePart<std::int32_t, float>(visit, startX, endX, stepX, startY, endY, stepY, scale);
    }
    template <class Visit>
    void RasterizePart64(Visit& visit, int startX, int endX, int stepX, int startY, int endY, int stepY,
                         double scale) const {
        RasterizePart<std::int64_t, double>(visit, startX, endX, stepX, startY, endY, stepY, scale);
    }

    template <class I, class Real, class Visit>
    void RasterizePart(Visit& visit, int startX, int endX, int stepX, int startY, int endY, int stepY,
                       Real scale) const {
        // Edge k runs from vertex k + 1 to vertex k + 2 and yields the weight of vertex k.
        const int bias[3] = {bias0, bias1, bias2};
        I e[3];
        I dx[3];
        I dy[3];
        for (int k = 0; k < 3; ++k) {
            const int a = (k + 1) % 3;
            const int b = (k + 2) % 3;
            e[k] = Add(
                Sub(Mul<I>(Sub<I>(x[b], x[a]), Sub<I>(startY, y[a])), Mul<I>(Sub<I>(y[b], y[a]), Sub<I>(startX, x[a]))),
                I(bias[k]));
            dx[k] = Mul<I>(Sub<I>(y[a], y[b]), stepX);
            dy[k] = Mul<I>(Sub<I>(x[b], x[a]), stepY);
        }
        int rowX = startX;
        for (int y = startY; y != endY; y += stepY) {
            I value[3] = {e[0], e[1], e[2]};
            for (int px = rowX; px < endX; px += stepX) {
                if (value[0] >= 0 && value[1] >= 0 && value[2] >= 0) {
                    const float w1 = static_cast<float>(static_cast<Real>(value[1]) * scale);
                    const float w2 = static_cast<float>(static_cast<Real>(value[2]) * scale);
                    visit(px >> subBits, y >> subBits,
                          Vector3(static_cast<float>(static_cast<Real>(value[0]) * scale), swap12 ? w2 : w1,
                                  swap12 ? w1 : w2));
                } else if ((value[0] < 0 && dx[0] < 0) || (value[1] < 0 && dx[1] < 0) || (value[2] < 0 && dx[2] < 0)) {
                    break;
                } else if (y != leftY) {
                    // Away from the leftmost vertex's row the left boundary only moves right.
                    rowX += stepX;
                    for (int k = 0; k < 3; ++k) e[k] = Add(e[k], dx[k]);
                }
                for (int k = 0; k < 3; ++k) value[k] = Add(value[k], dx[k]);
            }
            for (int k = 0; k < 3; ++k) e[k] = Add(e[k], dy[k]);
        }
    }
};

}  // namespace Zelk::ToolKit::ImageProcessing::TriangleScan
