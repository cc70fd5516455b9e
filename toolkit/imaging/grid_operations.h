#pragma once

// The grid operations on which both pixmap libraries agree: the size rule, nearest-neighbour resizing and blitting.

#include <algorithm>
#include <cstdint>

#include "engine/base/math/scalar.h"
#include "toolkit/imaging/pixel_array.h"

namespace Zelk::ToolKit::ImageProcessing::GridOperations {

/// A float truncated toward zero into an int, saturating at its ends; NaN gives 0.
inline int SaturatingInt(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.f) return INT32_MAX;
    if (value <= -2147483648.f) return INT32_MIN;
    return static_cast<int>(value);
}

/// Fits the requested size into the grid's proportions when asked: the smaller ratio wins, and the products are
/// truncated. Whether the size stays the same.
inline bool AspectSizeSame(int width, int height, int& newWidth, int& newHeight, bool keepAspect) {
    if (keepAspect) {
        const float sx = static_cast<float>(newWidth) / static_cast<float>(width);
        const float sy = static_cast<float>(newHeight) / static_cast<float>(height);
        const float s = sx < sy ? sx : sy;
        newWidth = SaturatingInt(s * static_cast<float>(width));
        newHeight = SaturatingInt(s * static_cast<float>(height));
    }
    return newWidth == width && newHeight == height;
}

/// Pixel (x, y) of the target takes the source pixel under its corner with the smallest coordinates.
template <class T>
void ResizeNearest(GridView<const T> source, GridView<T> target) {
    for (int ty = 0; ty < target.height; ++ty) {
        const T* row = source.Row(static_cast<int>(std::int64_t{ty} * source.height / target.height));
        T* out = target.Row(ty);
        for (int tx = 0; tx < target.width; ++tx) out[tx] = row[std::int64_t{tx} * source.width / target.width];
    }
}

/// Copies the source into the target with its pixel (0, 0) at (x, y), clipped, each row as one block.
template <class T>
void Blit(GridView<const T> source, GridView<T> target, int x, int y) {
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + source.width, target.width);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + source.height, target.height);
    if (x1 <= x0 || y1 <= y0) return;
    // Rows go in increasing order also within one array, so a copy onto itself one row down repeats the first row.
    for (std::int64_t row = y0; row < y1; ++row) {
        PixelDetail::CopyBlock(source.Row(static_cast<int>(row - y)) + (x0 - x), target.Row(static_cast<int>(row)) + x0,
                               x1 - x0);
    }
}

}  // namespace Zelk::ToolKit::ImageProcessing::GridOperations
