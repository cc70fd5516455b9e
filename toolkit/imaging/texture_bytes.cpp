#include "toolkit/imaging/texture_bytes.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/base/enums.h"
#include "engine/base/error.h"

namespace Zelk::ToolKit::ImageProcessing {
namespace {

constexpr int kFull = 255;

int Level4(int channel) { return channel / 17; }
int Level5(int channel) { return channel * 31 / kFull; }
int Level6(int channel) { return channel * 63 / kFull; }
std::uint8_t Expand4(int level) { return static_cast<std::uint8_t>(level * 17); }
std::uint8_t Expand5(int level) { return static_cast<std::uint8_t>(level * kFull / 31); }
std::uint8_t Expand6(int level) { return static_cast<std::uint8_t>(level * kFull / 63); }

void Word(std::uint8_t* to, int value) {
    to[0] = static_cast<std::uint8_t>(value);
    to[1] = static_cast<std::uint8_t>(value >> 8);
}

void PackOne(TextureFormat format, Color32 c, std::uint8_t* to) {
    switch (format) {
        case TextureFormat::Alpha8: to[0] = c.a; break;
        case TextureFormat::RGB24: to[0] = c.r, to[1] = c.g, to[2] = c.b; break;
        case TextureFormat::ARGB32: to[0] = c.a, to[1] = c.r, to[2] = c.g, to[3] = c.b; break;
        case TextureFormat::BGRA32: to[0] = c.b, to[1] = c.g, to[2] = c.r, to[3] = c.a; break;
        case TextureFormat::RGBA4444:
            Word(to, Level4(c.r) << 12 | Level4(c.g) << 8 | Level4(c.b) << 4 | Level4(c.a));
            break;
        case TextureFormat::ARGB4444:
            Word(to, Level4(c.a) << 12 | Level4(c.r) << 8 | Level4(c.g) << 4 | Level4(c.b));
            break;
        case TextureFormat::RGB565: Word(to, Level5(c.r) << 11 | Level6(c.g) << 5 | Level5(c.b)); break;
        default: to[0] = c.r, to[1] = c.g, to[2] = c.b, to[3] = c.a; break;
    }
}

/// Channels that the format does not carry come from opaque black.
Color32 UnpackOne(TextureFormat format, const std::uint8_t* from) {
    // Only the 16-bit formats read a second byte.
    const auto word = [from] { return from[0] | from[1] << 8; };
    const auto nibble = [&](int shift) { return Expand4(word() >> shift & 0xF); };
    switch (format) {
        case TextureFormat::Alpha8: return {0, 0, 0, from[0]};
        case TextureFormat::RGB24: return {from[0], from[1], from[2], 255};
        case TextureFormat::ARGB32: return {from[1], from[2], from[3], from[0]};
        case TextureFormat::BGRA32: return {from[2], from[1], from[0], from[3]};
        case TextureFormat::RGBA4444: return {nibble(12), nibble(8), nibble(4), nibble(0)};
        case TextureFormat::ARGB4444: return {nibble(8), nibble(4), nibble(0), nibble(12)};
        case TextureFormat::RGB565:
            return {Expand5(word() >> 11 & 31), Expand6(word() >> 5 & 63), Expand5(word() & 31), 255};
        default: return {from[0], from[1], from[2], from[3]};
    }
}

}  // namespace

int TextureBytes::BytesPerPixel(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return 1;
        case TextureFormat::RGB24: return 3;
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32:
        case TextureFormat::BGRA32: return 4;
        case TextureFormat::RGBA4444:
        case TextureFormat::ARGB4444:
        case TextureFormat::RGB565: return 2;
        default: return 0;
    }
}

void TextureBytes::CheckFormat(TextureFormat format, std::string_view operation) {
    if (BytesPerPixel(format) == 0) {
        const std::string name = EnumName(format);
        throw ArgumentError(fmt::format("{}: {} not supported", operation,
                                        name.empty() ? std::to_string(static_cast<int>(format)) : name));
    }
}

void TextureBytes::CheckRoom(TextureFormat format, std::size_t pixels, std::size_t bufferSize, std::int64_t offset,
                             std::string_view operation) {
    const std::int64_t needed = static_cast<std::int64_t>(pixels) * BytesPerPixel(format);
    if (offset < 0 || offset + needed > static_cast<std::int64_t>(bufferSize)) {
        throw RangeError(
            fmt::format("{}: {} bytes from byte {} do not fit in {}", operation, needed, offset, bufferSize));
    }
}

void TextureBytes::Pack(TextureFormat format, std::span<const Color32> pixels, std::span<std::uint8_t> bytes,
                        std::int64_t offset, std::string_view operation) {
    CheckFormat(format, operation);
    CheckRoom(format, pixels.size(), bytes.size(), offset, operation);
    std::uint8_t* to = bytes.data() + offset;
    if (format == TextureFormat::RGBA32) {
        std::memcpy(to, pixels.data(), pixels.size_bytes());
        return;
    }
    const int stride = BytesPerPixel(format);
    for (const Color32 pixel : pixels) {
        PackOne(format, pixel, to);
        to += stride;
    }
}

void TextureBytes::Unpack(TextureFormat format, std::span<const std::uint8_t> bytes, std::int64_t offset,
                          std::span<Color32> pixels, std::string_view operation) {
    CheckFormat(format, operation);
    CheckRoom(format, pixels.size(), bytes.size(), offset, operation);
    const std::uint8_t* from = bytes.data() + offset;
    if (format == TextureFormat::RGBA32) {
        std::memcpy(pixels.data(), from, pixels.size_bytes());
        return;
    }
    const int stride = BytesPerPixel(format);
    for (Color32& pixel : pixels) {
        pixel = UnpackOne(format, from);
        from += stride;
    }
}

}  // namespace Zelk::ToolKit::ImageProcessing
