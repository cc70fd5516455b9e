/*
 * Copies colour pixmaps into textures, and `Color32` pixels to and from raw bytes. The texture
 * overloads all end in one upload helper that checks the target, sets its pixels and applies them;
 * the overloads that return a new texture first create it at the pixmap's size. The byte functions
 * pass the pixmap's pixels as a span and leave each format's layout to `TextureBytes`.
 */
#include "toolkit/imaging/pixmap_texture.h"

#include <fmt/format.h>

#include "toolkit/imaging/texture_bytes.h"

namespace Zelk::ToolKit::ImageProcessing {
namespace {

constexpr std::string_view kToBytes = "Pixmap<Color32>.ToBytes()";
constexpr std::string_view kFromBytes = "Pixmap<Color32>.FromBytes()";

// Both checks run before the first write, so a refused texture keeps its pixels.
template <class T>
Texture& Upload(const Pixmap<T>& pixmap, Texture& texture) {
    if (dynamic_cast<RenderTexture*>(&texture)) {
        throw InvalidCastError(fmt::format("The render texture '{}' is not a 2D texture", texture.name));
    }
    // Width and height must each match, not just the pixel count: a 4 x 2 pixmap is refused by a 2
    // x 4 texture although both hold 8 pixels.
    if (pixmap.Size() != Int2D(texture.Width(), texture.Height())) {
        throw ArgumentError(fmt::format("A {} x {} pixmap does not fit the {} x {} texture '{}'", pixmap.Width(),
                                        pixmap.Height(), texture.Width(), texture.Height(), texture.name));
    }
    texture.SetPixels(std::span<const T>(pixmap.Pixels().data(), static_cast<std::size_t>(pixmap.Count())));
    texture.Apply();
    return texture;
}

template <class T>
std::shared_ptr<Texture> MakeTexture(const Pixmap<T>& pixmap, bool mipmap) {
    auto texture = std::make_shared<Texture>(pixmap.Width(), pixmap.Height(), TextureFormat::RGBA32, mipmap);
    texture->filterMode = FilterMode::Point;
    texture->wrapMode = TextureWrapMode::Clamp;
    Upload(pixmap, *texture);
    return texture;
}

std::span<const Color32> PixelsOf(const Pixmap<Color32>& pixmap) {
    return {pixmap.Pixels().data(), static_cast<std::size_t>(pixmap.Count())};
}

}  // namespace

Texture& PixmapTextureExtensions::ToTexture(const Pixmap<Color>& pixmap, Texture& texture, bool) {
    return Upload(pixmap, texture);
}

Texture& PixmapTextureExtensions::ToTexture(const Pixmap<Color32>& pixmap, Texture& texture, bool) {
    return Upload(pixmap, texture);
}

std::shared_ptr<Texture> PixmapTextureExtensions::ToTexture(const Pixmap<Color>& pixmap, bool mipmap) {
    return MakeTexture(pixmap, mipmap);
}

std::shared_ptr<Texture> PixmapTextureExtensions::ToTexture(const Pixmap<Color32>& pixmap, bool mipmap) {
    return MakeTexture(pixmap, mipmap);
}

std::vector<std::uint8_t> PixmapTextureExtensions::ToBytes(const Pixmap<Color32>& pixmap, TextureFormat format) {
    // Checked before the allocation, because the buffer's size depends on the format's bytes per
    // pixel: 4 x 2 pixels in RGBA32 need 8 * 4 = 32 bytes.
    TextureBytes::CheckFormat(format, kToBytes);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(pixmap.Count()) * TextureBytes::BytesPerPixel(format));
    TextureBytes::Pack(format, PixelsOf(pixmap), data, 0, kToBytes);
    return data;
}

std::span<std::uint8_t> PixmapTextureExtensions::ToBytes(const Pixmap<Color32>& pixmap, std::span<std::uint8_t> data,
                                                         int offset, TextureFormat format) {
    TextureBytes::Pack(format, PixelsOf(pixmap), data, offset, kToBytes);
    // The caller gets the whole span back, not just the part that was packed.
    return data;
}

void PixmapTextureExtensions::FromBytes(const Pixmap<Color32>& pixmap, std::span<const std::uint8_t> data, int offset,
                                        TextureFormat format) {
    // The pixmap is const, yet its pixels are overwritten: constness here covers the pixmap
    // object, not the pixels it refers to.
    TextureBytes::Unpack(format, data, offset, {pixmap.Pixels().data(), static_cast<std::size_t>(pixmap.Count())},
                         kFromBytes);
}

}  // namespace Zelk::ToolKit::ImageProcessing
