#pragma once

// The raw byte layouts of the eight texture formats that a `Color32` pixmap packs to and unpacks from. Pixel i lies at
// offset + i × its bytes; 16-bit values have their low byte first.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/base/math/color.h"
#include "engine/render/texture_format.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::ImageProcessing::TextureBytes {

/// 0 for a format without a layout here.
int BytesPerPixel(TextureFormat format);

/// `operation` names the caller in the error: an `ArgumentError` for an unsupported format, a `RangeError` for a
/// buffer too short to hold the pixels from `offset` on. Nothing is written before the checks pass.
void CheckFormat(TextureFormat format, std::string_view operation);
void CheckRoom(TextureFormat format, std::size_t pixels, std::size_t bufferSize, std::int64_t offset,
               std::string_view operation);

void Pack(TextureFormat format, std::span<const Color32> pixels, std::span<std::uint8_t> bytes, std::int64_t offset,
          std::string_view operation);
void Unpack(TextureFormat format, std::span<const std::uint8_t> bytes, std::int64_t offset, std::span<Color32> pixels,
            std::string_view operation);

}  // namespace Zelk::ToolKit::ImageProcessing::TextureBytes
