/*
 * Holds the parts of the pixmap templates that do not depend on the pixel type: the error throwers
 * and the texture access. Both readers go through Flat, which turns render textures away, before
 * they copy the pixels out.
 */
#include "toolkit/imaging/pixmap.h"

#include <fmt/format.h>

#include "engine/render/texture.h"

namespace Zelk::ToolKit::ImageProcessing {

// A PixelArray of negative length reports a height of 1, so a length of -5 reads as -5 x 1.
void PixelDetail::ThrowBadSize(std::int64_t width, std::int64_t height) {
    throw ArgumentError(fmt::format("A pixmap cannot be {} x {} pixels", width, height));
}

void PixelDetail::ThrowBadIndex(std::int64_t index, int length) {
    throw RangeError(fmt::format("Pixel {} lies outside an array of {}", index, length));
}

void PixelDetail::ThrowShortArray(int length, int width, int height) {
    throw RangeError(fmt::format("An array of {} pixels is too short for {} x {}", length, width, height));
}

namespace {

const Texture& Flat(const Texture& texture) {
    if (dynamic_cast<const RenderTexture*>(&texture)) {
        throw InvalidCastError(fmt::format("The render texture '{}' is not a 2D texture", texture.name));
    }
    return texture;
}

}  // namespace

PixelArray<Color> PixmapDetail::ReadFloatColors(const Texture& texture) {
    const std::vector<Color32>& bytes = Flat(texture).Pixels();
    PixelArray<Color> pixels(static_cast<int>(bytes.size()));
    // The element-wise copy converts each Color32 to a Color on assignment; the two types differ,
    // so a block copy would not do.
    std::copy(bytes.begin(), bytes.end(), pixels.data());
    return pixels;
}

PixelArray<Color32> PixmapDetail::ReadByteColors(const Texture& texture) {
    return PixelArray<Color32>(Flat(texture).Pixels());
}

void PixmapDetail::ThrowNoTextureConversion(const std::string& typeName) {
    throw ArgumentError("Texture->" + typeName + " conversion was not defined");
}

Int2D PixmapDetail::TextureSize(const Texture& texture) { return {texture.Width(), texture.Height()}; }

}  // namespace Zelk::ToolKit::ImageProcessing
