#pragma once

// The resampling loops that both libraries share, over tables of kernels already made for each axis.

#include <cstdint>
#include <span>
#include <type_traits>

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

/// Colours summed in four floats, a row of taps at a time; `Color32` totals are truncated.
template <class T>
void Colors(GridView<const T> source, GridView<T> target, auto x, auto y) {
    for (int ty = 0; ty < target.height; ++ty) {
        const auto ry = y.infos[ty];
        T* out = target.Row(ty);
        for (int tx = 0; tx < target.width; ++tx) {
            const auto rx = x.infos[tx];
            Color total(0, 0, 0, 0);
            for (int sy = ry.min; sy <= ry.max; ++sy) {
                const T* row = source.Row(sy);
                const float* wx = x.weights.data() + rx.ki;
                Color sum(0, 0, 0, 0);
                for (int sx = rx.min; sx <= rx.max; ++sx) sum += Floats(row[sx]) * wx[sx - rx.min];
                total += sum * y.weights[ry.ki + (sy - ry.min)];
            }
            if constexpr (std::is_same_v<T, Color32>) {
                out[tx] = {LowByte(total.r), LowByte(total.g), LowByte(total.b), LowByte(total.a)};
            } else {
                out[tx] = total;
            }
        }
    }
}

}  // namespace Zelk::ToolKit::ImageProcessing::ResampleLoop
