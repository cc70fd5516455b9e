#pragma once

// Reduction of colours to what a texture format holds, by Floyd-Steinberg error diffusion.

#include <concepts>

#include "engine/render/texture_format.h"
#include "toolkit/engine/color/color_extensions.h"
#include "toolkit/imaging/accumulators.h"
#include "toolkit/imaging/pixmap.h"

namespace Zelk::ToolKit::ImageProcessing {

namespace FloydSteinbergDithering {

inline constexpr float WeightRight = 0.4375f;
inline constexpr float WeightDownLeft = 0.1875f;
inline constexpr float WeightDown = 0.3125f;
inline constexpr float WeightDownRight = 0.0625f;

/// Rows from the top, each from the left: each pixel becomes `convert(old)`, `begin(old, new)` takes the error, and
/// `spread(neighbour, weight)` adds shares of it to the right and to the three pixels below, in that order. Shares
/// that would leave the grid are dropped.
template <class T, class Convert, class Begin, class Spread>
void Diffuse(GridView<T> grid, Convert&& convert, Begin&& begin, Spread&& spread) {
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            T& pixel = grid.At(x, y);
            const T old = pixel;
            const T replaced = convert(old);
            pixel = replaced;
            begin(old, replaced);
            if (x < grid.width - 1) spread(grid.At(x + 1, y), WeightRight);
            if (y < grid.height - 1) {
                if (x > 0) spread(grid.At(x - 1, y + 1), WeightDownLeft);
                spread(grid.At(x, y + 1), WeightDown);
                if (x < grid.width - 1) spread(grid.At(x + 1, y + 1), WeightDownRight);
            }
        }
    }
}

/// The error is carried by the accumulator: `Set(old, 1)`, `Add(new, −1)`, then `AddTo` each neighbour.
template <class T, std::derived_from<Accumulator<T>> A, class Converter>
void Process(const Pixmap<T>& pixmap, A& accumulator, Converter&& converter) {
    Diffuse<T>(
        pixmap.View(), converter,
        [&](const T& old, const T& replaced) {
            accumulator.Set(old, 1);
            accumulator.Add(replaced, -1);
        },
        [&](T& neighbour, float weight) { accumulator.AddTo(neighbour, weight); });
}

}  // namespace FloydSteinbergDithering

namespace PixmapQuantization {

template <class T, std::derived_from<Accumulator<T>> A, class Converter>
void DitherFloydSteinberg(const Pixmap<T>& pixmap, A& accumulator, Converter&& paletteConverter) {
    FloydSteinbergDithering::Process(pixmap, accumulator, paletteConverter);
}

template <std::invocable<Color32> Converter>
void DitherFloydSteinberg(const Pixmap<Color32>& pixmap, Converter&& paletteConverter) {
    Color32Accumulator accumulator;
    FloydSteinbergDithering::Process(pixmap, accumulator, paletteConverter);
}

template <std::invocable<Color> Converter>
void DitherFloydSteinberg(const Pixmap<Color>& pixmap, Converter&& paletteConverter) {
    ColorAccumulator accumulator;
    FloydSteinbergDithering::Process(pixmap, accumulator, paletteConverter);
}

/// To the levels of ARGB4444, RGBA4444 or RGB565; any other format leaves the pixmap as it is.
template <class TColor>
    requires std::same_as<TColor, Color> || std::same_as<TColor, Color32>
void DitherFloydSteinberg(const Pixmap<TColor>& pixmap, TextureFormat format) {
    switch (format) {
        case TextureFormat::ARGB4444:
        case TextureFormat::RGBA4444: DitherFloydSteinberg(pixmap, &Palette<TColor>::Rgba4444); break;
        case TextureFormat::RGB565: DitherFloydSteinberg(pixmap, &Palette<TColor>::Rgb565); break;
        default: break;
    }
}

}  // namespace PixmapQuantization

}  // namespace Zelk::ToolKit::ImageProcessing
