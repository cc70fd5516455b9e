#pragma once

// The older library's operations on colour pixmaps, its resampling shortcuts, distance transforms, texture
// conversions, raw byte layouts and dithering.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/texture.h"
#include "toolkit/imaging/legacy/pixmap.h"

namespace Zelk::Modules::ToolKit::Scenario::GraphicsExtensions {

/// Trims the border whose alpha is at most `level`.
Pixmap<Color> Crop(const Pixmap<Color>& pixmap, float level = 0);
Pixmap<Color32> Crop(const Pixmap<Color32>& pixmap, std::uint8_t level = 0);

/// With the element type's own accumulator; `Color` sums are kept as they are and `Color32` sums truncated.
template <HasAccumulator T>
Pixmap<T> Resampled(const Pixmap<T>& pixmap, int w_new, int h_new, bool keep_aspect = false) {
    if constexpr (std::is_same_v<T, Color> || std::is_same_v<T, Color32>) {
        if (pixmap.AspectSizeSame(w_new, h_new, keep_aspect)) return pixmap.Copy();
        Pixmap<T> result(w_new, h_new);
        const MagicKernel::Tables& tables = MagicKernel::CalcKernels(pixmap.w, pixmap.h, w_new, h_new);
        using Axis = Newer::ImageProcessing::ResampleLoop::Axis<MagicKernel::KernelInfo>;
        Newer::ImageProcessing::ResampleLoop::Colors<T>(pixmap.View(), result.View(), Axis{tables.kx, tables.wx},
                                                        Axis{tables.ky, tables.wy});
        return result;
    } else {
        typename AccumulatorFor<T>::Type accumulator;
        return pixmap.Resampled(accumulator, w_new, h_new, keep_aspect);
    }
}
template <HasAccumulator T>
void Resample(Pixmap<T>& pixmap, int w_new, int h_new, bool keep_aspect = false) {
    if (!pixmap.AspectSizeSame(w_new, h_new, keep_aspect)) pixmap = Resampled(pixmap, w_new, h_new);
}

void DistanceTransform(const Pixmap<Vector2i>& df_pixmap);
void DistanceTransform(const Pixmap<int>& im);
void DistanceTransform(const Pixmap<float>& im);
/// The three-argument forms, which fill a field from a pixmap first, are with `Pixmap<T>::DistanceField`.

void FloodFill(const Pixmap<Color>& pixmap, int sx, int sy, Color replacement);
void FloodFill(const Pixmap<Color32>& pixmap, int sx, int sy, Color32 replacement);

Vector2 size(const Texture& tex);
Texture& ToTexture(const Pixmap<Color>& pixmap, Texture& tex, bool mipmap = false);
Texture& ToTexture(const Pixmap<Color32>& pixmap, Texture& tex, bool mipmap = false);
std::shared_ptr<Texture> ToTexture(const Pixmap<Color>& pixmap, bool mipmap = false);
std::shared_ptr<Texture> ToTexture(const Pixmap<Color32>& pixmap, bool mipmap = false);

std::vector<std::uint8_t> ToBytes(const Pixmap<Color32>& pixmap, TextureFormat format = TextureFormat::RGBA32);
std::span<std::uint8_t> ToBytes(const Pixmap<Color32>& pixmap, std::span<std::uint8_t> data, int offset = 0,
                                TextureFormat format = TextureFormat::RGBA32);
inline std::span<std::uint8_t> ToBytes(const Pixmap<Color32>& pixmap, std::span<std::uint8_t> data,
                                       TextureFormat format) {
    return ToBytes(pixmap, data, 0, format);
}
/// Into the pixmap's own pixels; `RangeError` when the data are too short from `offset` on.
void FromBytes(const Pixmap<Color32>& pixmap, std::span<const std::uint8_t> data, int offset = 0,
               TextureFormat format = TextureFormat::RGBA32);
inline void FromBytes(const Pixmap<Color32>& pixmap, std::span<const std::uint8_t> data, TextureFormat format) {
    FromBytes(pixmap, data, 0, format);
}

void FloydSteinberg(const Pixmap<Color>& pixmap, TextureFormat format);
void FloydSteinberg(const Pixmap<Color>& pixmap, const std::function<Color(Color)>& palette_converter);
void FloydSteinberg_AddError(std::span<Color> pixels, int i, float f, float dr, float dg, float db, float da);
void FloydSteinberg(const Pixmap<Color32>& pixmap, TextureFormat format);
void FloydSteinberg(const Pixmap<Color32>& pixmap, const std::function<Color32(Color32)>& palette_converter);
void FloydSteinberg_AddError(std::span<Color32> pixels, int i, float f, int dr, int dg, int db, int da);

}  // namespace Zelk::Modules::ToolKit::Scenario::GraphicsExtensions
