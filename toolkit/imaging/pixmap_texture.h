#pragma once

// Colour pixmaps into engine textures, and `Color32` pixmaps into and out of the raw bytes of texture formats.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/texture.h"
#include "toolkit/imaging/pixmap.h"

namespace Zelk::ToolKit::ImageProcessing::PixmapTextureExtensions {

/// Sets every pixel of the texture from the pixmap, row y onto row y, and applies it. The texture must be a 2D
/// texture (else `InvalidCastError`) of the pixmap's size (else `ArgumentError`). A texture with mipmaps remakes them
/// whenever it is applied, so `mipmap` asks for nothing more.
Texture& ToTexture(const Pixmap<Color>& pixmap, Texture& texture, bool mipmap = false);
Texture& ToTexture(const Pixmap<Color32>& pixmap, Texture& texture, bool mipmap = false);
/// A new RGBA32 texture of the pixmap's size with point filtering and clamped edges.
std::shared_ptr<Texture> ToTexture(const Pixmap<Color>& pixmap, bool mipmap = false);
std::shared_ptr<Texture> ToTexture(const Pixmap<Color32>& pixmap, bool mipmap = false);

/// A new array of exactly the pixels' bytes. Throws `ArgumentError` for a format without a layout here.
std::vector<std::uint8_t> ToBytes(const Pixmap<Color32>& pixmap, TextureFormat format = TextureFormat::RGBA32);
/// Packs into `data` from byte `offset` on, leaving the rest of it alone; `RangeError` when it is too short.
std::span<std::uint8_t> ToBytes(const Pixmap<Color32>& pixmap, std::span<std::uint8_t> data, int offset = 0,
                                TextureFormat format = TextureFormat::RGBA32);
inline std::span<std::uint8_t> ToBytes(const Pixmap<Color32>& pixmap, std::span<std::uint8_t> data,
                                       TextureFormat format) {
    return ToBytes(pixmap, data, 0, format);
}
/// Unpacks into the pixmap's own pixels, which keep its size.
void FromBytes(const Pixmap<Color32>& pixmap, std::span<const std::uint8_t> data, int offset = 0,
               TextureFormat format = TextureFormat::RGBA32);
inline void FromBytes(const Pixmap<Color32>& pixmap, std::span<const std::uint8_t> data, TextureFormat format) {
    FromBytes(pixmap, data, 0, format);
}

}  // namespace Zelk::ToolKit::ImageProcessing::PixmapTextureExtensions
