#pragma once

// The resampling loops that both libraries share, over tables of kernels already made for each axis.

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/base/math/color.h"
#include "toolkit/imaging/grid_operations.h"
#include "toolkit/imaging/pixel_array.h"

namespace Zelk::ToolKit::ImageProcessing::ResampleLoop {

template <class Info>
struct Axis {
    std::span<const Info> infos;
    std::span<const float> weights;
};

/// Each target pixel: `begin()`, then `add(source pixel, wy × wx)` over its taps, rows outer, then `store(target)`.
template <class T, class Info, class Begin, class Add, class Store>
void Generic(GridView<const T> source, GridView<T> target, Axis<Info> x, Axis<Info> y, Begin&& begin, Add&& add,
             Store&& store) {
    for (int ty = 0; ty < target.height; ++ty) {
        const Info ry = y.infos[ty];
        T* out = target.Row(ty);
        for (int tx = 0; tx < target.width; ++tx) {
            const Info rx = x.infos[tx];
            begin();
            for (int sy = ry.min; sy <= ry.max; ++sy) {
                const float wy = y.weights[ry.ki + (sy - ry.min)];
                const T* row = source.Row(sy);
                const float* wx = x.weights.data() + rx.ki;
                for (int sx = rx.min; sx <= rx.max; ++sx) add(row[sx], wy * wx[sx - rx.min]);
            }
            store(out[tx]);
        }
    }
}

inline Color Floats(Color value) { return value; }
inline Color Floats(Color32 value) {
    return {static_cast<float>(value.r), static_cast<float>(value.g), static_cast<float>(value.b),
            static_cast<float>(value.a)};
}
/// Each channel truncated toward zero, keeping its low eight bits: no rounding and no clamping.
inline std::uint8_t LowByte(float channel) { return static_cast<std::uint8_t>(GridOperations::SaturatingInt(channel)); }

/// Colours summed in four floats, a row of taps at a time; `Color32` totals are truncated. A target pixel's total is
/// the sum, over the source rows of its y kernel in order, of that row's sum of taps under its x kernel times the
/// row's weight. A source row's sums for every target column are the same for each target row whose kernel holds
/// it, so they are made once and kept while the kernels reach the row: the same figures, each made once.
template <class T>
void Colors(GridView<const T> source, GridView<T> target, auto x, auto y) {
    if (target.width <= 0 || target.height <= 0) return;
    int reach = 1;
    for (int ty = 0; ty < target.height; ++ty) reach = std::max(reach, y.infos[ty].max - y.infos[ty].min + 1);
    const std::size_t width = static_cast<std::size_t>(target.width);
    // The kept rows, each in slot `sy % reach`, and which source row each slot holds.
    std::vector<Color> sums(static_cast<std::size_t>(reach) * width);
    std::vector<int> held(static_cast<std::size_t>(reach), -1);
    const auto rowSums = [&](int sy) -> const Color* {
        const std::size_t slot = static_cast<std::size_t>(sy % reach);
        Color* kept = sums.data() + slot * width;
        if (held[slot] == sy) return kept;
        held[slot] = sy;
        const T* row = source.Row(sy);
        for (int tx = 0; tx < target.width; ++tx) {
            const auto rx = x.infos[tx];
            const float* wx = x.weights.data() + rx.ki;
            Color sum(0, 0, 0, 0);
            for (int sx = rx.min; sx <= rx.max; ++sx) sum += Floats(row[sx]) * wx[sx - rx.min];
            kept[tx] = sum;
        }
        return kept;
    };
    std::vector<Color> totals(width);
    for (int ty = 0; ty < target.height; ++ty) {
        const auto ry = y.infos[ty];
        std::ranges::fill(totals, Color(0, 0, 0, 0));
        for (int sy = ry.min; sy <= ry.max; ++sy) {
            const Color* row = rowSums(sy);
            const float wy = y.weights[ry.ki + (sy - ry.min)];
            for (std::size_t tx = 0; tx < width; ++tx) totals[tx] += row[tx] * wy;
        }
        T* out = target.Row(ty);
        for (std::size_t tx = 0; tx < width; ++tx) {
            const Color total = totals[tx];
            if constexpr (std::is_same_v<T, Color32>) {
                out[tx] = {LowByte(total.r), LowByte(total.g), LowByte(total.b), LowByte(total.a)};
            } else {
                out[tx] = total;
            }
        }
    }
}

}  // namespace Zelk::ToolKit::ImageProcessing::ResampleLoop
