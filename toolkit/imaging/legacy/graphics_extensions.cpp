/*
 * Connects the older pixmap types to the shared imaging routines for distance transforms,
 * textures, raw bytes and dithering. Work on pixels goes through `View` or `PixelsOf`, which give
 * writable access even from a const pixmap, so the distance transforms, `FromBytes` and the
 * dithering change the caller's pixels in place. Texture conversions first build a pixmap of the
 * newer library with `Shared`. Dithering by format picks a palette function and passes it to the
 * general overload, which lets `Diffuse` walk the grid while two callbacks record and spread the
 * error.
 */
#include "toolkit/imaging/legacy/graphics_extensions.h"

#include <fmt/format.h>

#include "toolkit/engine/older/maths.h"
#include "toolkit/imaging/pixmap_texture.h"
#include "toolkit/imaging/quantization.h"
#include "toolkit/imaging/texture_bytes.h"

namespace Zelk::Modules::ToolKit::Scenario {

namespace Imaging = Newer::ImageProcessing;

PixelArray<Color> PixmapDetail::ReadFloatColors(const Texture& texture) {
    return Imaging::PixmapDetail::ReadFloatColors(texture);
}
PixelArray<Color32> PixmapDetail::ReadByteColors(const Texture& texture) {
    return Imaging::PixmapDetail::ReadByteColors(texture);
}
void PixmapDetail::ThrowNoTextureConversion(const std::string& typeName) {
    Imaging::PixmapDetail::ThrowNoTextureConversion(typeName);
}
void PixmapDetail::ThrowNoAccumulator(const std::string& typeName) {
    throw NotSupportedError(fmt::format("Pixmap<{}> has no accumulator to filter with", typeName));
}
void PixmapDetail::ThrowBadSkipmap(std::size_t length, int count) {
    throw ArgumentError(fmt::format("A skip map of {} entries is too short for {} pixels", length, count));
}
void PixmapDetail::ThrowBackwardJump(int dx, int dy) {
    throw ArgumentError(fmt::format("A skip map jumps back by ({}, {})", dx, dy));
}
// One more than (w + 1)² + (h + 1)², so it exceeds any squared distance between two cells: a 10 x
// 10 grid gives 243, while its corners are 162 apart. The sum is made in 64 bits and must fit an
// int, which makes 32766 x 32766 the largest square grid accepted.
int PixmapDetail::FieldFar(int w, int h) {
    const std::int64_t far = (std::int64_t{w} + 1) * (w + 1) + (std::int64_t{h} + 1) * (h + 1) + 1;
    if (far > INT32_MAX) throw RangeError(fmt::format("A distance field cannot be {} x {}", w, h));
    return static_cast<int>(far);
}
void PixmapDetail::ResampleFloats(Pixmap<float>& field, int w, int h) { GraphicsExtensions::Resample(field, w, h); }

namespace {

constexpr std::string_view kToBytes = "Pixmap<Rgba32>.ToBytes()";
constexpr std::string_view kFromBytes = "Pixmap<Rgba32>.FromBytes()";

/// The same pixels as a pixmap of the newer library.
template <class T>
Imaging::Pixmap<T> Shared(const Pixmap<T>& pixmap) {
    return {pixmap.pixels, pixmap.w, pixmap.h};
}

// The span refers to the pixmap's own storage, so it must not outlive it, and writing to it
// changes the pixmap.
std::span<Color32> PixelsOf(const Pixmap<Color32>& pixmap) {
    const GridView<Color32> view = pixmap.View();
    return {view.pixels, static_cast<std::size_t>(view.Count())};
}

}  // namespace

// Seeds must hold (0, 0) and other cells an offset longer than any real one, since a cell is
// replaced only by something shorter. Afterwards position plus offset gives the seed: two cells to
// the right of it the value is (-2, 0).
void GraphicsExtensions::DistanceTransform(const GridView<Vector2i>& field) {
    Imaging::DistanceTransforms::PropagateVectors(field);
}
// Expects 0 in the seeds and a large value elsewhere; a row of 0, 100, 100 becomes 0, 1, 4. The
// results are squared, so a caller wanting distances takes the root.
void GraphicsExtensions::DistanceTransform(const GridView<int>& field) {
    Imaging::DistanceTransforms::SquaredDistances(field);
}
// The starting values act as costs added to the squared distance, so they need not be 0 or huge: a
// row of 0, 5, 5 becomes 0, 1, 4, and a row of 3, 0 becomes 1, 0. Squares are floats, exact for
// cells up to 4096 apart.
void GraphicsExtensions::DistanceTransform(const GridView<float>& field) {
    Imaging::DistanceTransforms::SquaredDistances(field);
}
void GraphicsExtensions::DistanceTransform(const Pixmap<Vector2i>& df_pixmap) { DistanceTransform(df_pixmap.View()); }
void GraphicsExtensions::DistanceTransform(const Pixmap<int>& im) { DistanceTransform(im.View()); }
void GraphicsExtensions::DistanceTransform(const Pixmap<float>& im) { DistanceTransform(im.View()); }

// The test is strict, so a pixel whose alpha equals `level` counts as empty: level 0 keeps
// anything with some opacity.
Pixmap<Color> GraphicsExtensions::Crop(const Pixmap<Color>& pixmap, float level) {
    return pixmap.Crop([level](const Color& pixel) { return pixel.a > level; });
}
// With level 255 no pixel can pass the test, as a byte cannot exceed it.
Pixmap<Color32> GraphicsExtensions::Crop(const Pixmap<Color32>& pixmap, std::uint8_t level) {
    return pixmap.Crop([level](const Color32& pixel) { return pixel.a > level; });
}

// Channels must match exactly, alpha included, with no tolerance: a neighbour that differs by one
// float step counts as different, and so does one with a NaN channel.
void GraphicsExtensions::FloodFill(const Pixmap<Color>& pixmap, int sx, int sy, Color replacement) {
    pixmap.FloodFill(sx, sy, replacement, [](const Color& a, const Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    });
}
void GraphicsExtensions::FloodFill(const Pixmap<Color32>& pixmap, int sx, int sy, Color32 replacement) {
    pixmap.FloodFill(sx, sy, replacement, [](const Color32& a, const Color32& b) { return a == b; });
}

Vector2 GraphicsExtensions::size(const Texture& tex) { return tex.Size(); }
Texture& GraphicsExtensions::ToTexture(const Pixmap<Color>& pixmap, Texture& tex, bool mipmap) {
    return Imaging::PixmapTextureExtensions::ToTexture(Shared(pixmap), tex, mipmap);
}
Texture& GraphicsExtensions::ToTexture(const Pixmap<Color32>& pixmap, Texture& tex, bool mipmap) {
    return Imaging::PixmapTextureExtensions::ToTexture(Shared(pixmap), tex, mipmap);
}
std::shared_ptr<Texture> GraphicsExtensions::ToTexture(const Pixmap<Color>& pixmap, bool mipmap) {
    return Imaging::PixmapTextureExtensions::ToTexture(Shared(pixmap), mipmap);
}
std::shared_ptr<Texture> GraphicsExtensions::ToTexture(const Pixmap<Color32>& pixmap, bool mipmap) {
    return Imaging::PixmapTextureExtensions::ToTexture(Shared(pixmap), mipmap);
}

std::vector<std::uint8_t> GraphicsExtensions::ToBytes(const Pixmap<Color32>& pixmap, TextureFormat format) {
    // The format is checked before `BytesPerPixel` is used to size the buffer.
    Imaging::TextureBytes::CheckFormat(format, kToBytes);
    const std::span<Color32> pixels = PixelsOf(pixmap);
    std::vector<std::uint8_t> data(pixels.size() * Imaging::TextureBytes::BytesPerPixel(format));
    Imaging::TextureBytes::Pack(format, pixels, data, 0, kToBytes);
    return data;
}
// Packs into the caller's buffer from `offset` on and returns the whole of `data`, not just the
// part written.
std::span<std::uint8_t> GraphicsExtensions::ToBytes(const Pixmap<Color32>& pixmap, std::span<std::uint8_t> data,
                                                    int offset, TextureFormat format) {
    Imaging::TextureBytes::Pack(format, PixelsOf(pixmap), data, offset, kToBytes);
    return data;
}
// Overwrites the pixels of the pixmap although it is passed as const.
void GraphicsExtensions::FromBytes(const Pixmap<Color32>& pixmap, std::span<const std::uint8_t> data, int offset,
                                   TextureFormat format) {
    Imaging::TextureBytes::Unpack(format, data, offset, PixelsOf(pixmap), kFromBytes);
}

// Channels are not clamped, so a neighbour may leave the range 0..1 and carry the full error on
// until its own turn to be converted.
void GraphicsExtensions::FloydSteinberg_AddError(std::span<Color> pixels, int i, float f, float dr, float dg, float db,
                                                 float da) {
    Color& c = pixels[static_cast<std::size_t>(i)];
    c = {c.r + dr * f, c.g + dg * f, c.b + db * f, c.a + da * f};
}

void GraphicsExtensions::FloydSteinberg_AddError(std::span<Color32> pixels, int i, float f, int dr, int dg, int db,
                                                 int da) {
    Color32& c = pixels[static_cast<std::size_t>(i)];
    const auto add = [f](std::uint8_t channel, int error) {
        // Adding the half before the cast rounds to the nearest byte: channel 100 with error -3
        // and weight 0.4375 gives 99.1875, stored as 99. The clamp must come before the cast,
        // since 250 with error 20 makes 259.25, which does not fit a byte; what exceeds 255 is
        // lost to the later pixels.
        const float v = (static_cast<float>(error) * f + static_cast<float>(channel)) + 0.5f;
        return static_cast<std::uint8_t>(v < 0 ? 0.f : v > 255 ? 255.f : v);
    };
    c = {add(c.r, dr), add(c.g, dg), add(c.b, db), add(c.a, da)};
}

void GraphicsExtensions::FloydSteinberg(const Pixmap<Color>& pixmap,
                                        const std::function<Color(Color)>& palette_converter) {
    const GridView<Color> view = pixmap.View();
    const std::span<Color> pixels(view.pixels, static_cast<std::size_t>(view.Count()));
    // Shared by the two callbacks: the first stores the error of the pixel just replaced, the
    // second spreads it. This relies on `Diffuse` reporting a pixel before it offers that pixel's
    // neighbours.
    Color error;
    Imaging::FloydSteinbergDithering::Diffuse<Color>(
        view, palette_converter, [&](const Color& old, const Color& replaced) { error = old - replaced; },
        [&](Color& neighbour, float weight) {
            // The index comes from the neighbour's address, which works only while `Diffuse`
            // passes references into this view and not copies.
            FloydSteinberg_AddError(pixels, static_cast<int>(&neighbour - view.pixels), weight, error.r, error.g,
                                    error.b, error.a);
        });
}

void GraphicsExtensions::FloydSteinberg(const Pixmap<Color32>& pixmap,
                                        const std::function<Color32(Color32)>& palette_converter) {
    const GridView<Color32> view = pixmap.View();
    const std::span<Color32> pixels(view.pixels, static_cast<std::size_t>(view.Count()));
    // Ints, because a difference of two bytes runs from -255 to 255: old 10 and new 17 give -7,
    // which a byte would wrap to 249.
    int error[4] = {};
    Imaging::FloydSteinbergDithering::Diffuse<Color32>(
        view, palette_converter,
        [&](const Color32& old, const Color32& replaced) {
            error[0] = old.r - replaced.r, error[1] = old.g - replaced.g, error[2] = old.b - replaced.b,
            error[3] = old.a - replaced.a;
        },
        [&](Color32& neighbour, float weight) {
            FloydSteinberg_AddError(pixels, static_cast<int>(&neighbour - view.pixels), weight, error[0], error[1],
                                    error[2], error[3]);
        });
}

// The two 4444 formats differ only in channel order, which does not affect the colour values, so
// they share a palette. For formats other than these and RGB565 the pixmap is left as it is,
// without an error.
void GraphicsExtensions::FloydSteinberg(const Pixmap<Color>& pixmap, TextureFormat format) {
    if (format == TextureFormat::ARGB4444 || format == TextureFormat::RGBA4444) {
        FloydSteinberg(pixmap, &ColorPalette::RGBA4444);
    } else if (format == TextureFormat::RGB565) {
        FloydSteinberg(pixmap, &ColorPalette::RGB565);
    }
}

// Same choice of palettes for byte pixels, where the spread error is rounded and clamped at each
// step, so results can differ slightly from the float version.
void GraphicsExtensions::FloydSteinberg(const Pixmap<Color32>& pixmap, TextureFormat format) {
    if (format == TextureFormat::ARGB4444 || format == TextureFormat::RGBA4444) {
        FloydSteinberg(pixmap, &Color32Palette::RGBA4444);
    } else if (format == TextureFormat::RGB565) {
        FloydSteinberg(pixmap, &Color32Palette::RGB565);
    }
}

}  // namespace Zelk::Modules::ToolKit::Scenario
