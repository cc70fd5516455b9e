/*
 * Converts runs of `Color32` pixels to and from eight uncompressed texture layouts. `Pack` and
 * `Unpack` take the same path: check the format, check that the bytes fit, then look up a worker
 * function and run it over the whole span. The workers do no checking of their own, so they depend
 * on that order. Most are a small lambda for one pixel inside `PackEach` or `UnpackEach`, which
 * advance the byte pointer; RGBA32 is copied in one block. Nothing is shared between calls.
 */
#include "toolkit/imaging/texture_bytes.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/base/enums.h"
#include "engine/base/error.h"

namespace Zelk::ToolKit::ImageProcessing {
namespace {

constexpr int kFull = 255;

// 255 is 15 × 17, so dividing by 17 yields 0 to 15. The division truncates: 254 gives 14, and
// anything below 17 gives 0.
int Level4(int channel) { return channel / 17; }
// Multiplying before dividing keeps the precision in integers; 255 reaches 31 exactly, while 8
// gives 248 / 255, hence 0.
int Level5(int channel) { return channel * 31 / kFull; }
int Level6(int channel) { return channel * 63 / kFull; }
// Undoes `Level4` exactly for multiples of 17, which is why pixels already on those levels survive
// a round trip.
std::uint8_t Expand4(int level) { return static_cast<std::uint8_t>(level * 17); }
std::uint8_t Expand5(int level) { return static_cast<std::uint8_t>(level * kFull / 31); }
// The top level returns to exactly 255, and levels between are truncated: 31 gives 7905 / 63,
// hence 125.
std::uint8_t Expand6(int level) { return static_cast<std::uint8_t>(level * kFull / 63); }

// Writing byte by byte fixes the order whatever the machine's own, and puts no alignment demand on
// `to`, which may sit at an odd offset.
void Word(std::uint8_t* to, int value) {
    to[0] = static_cast<std::uint8_t>(value);
    to[1] = static_cast<std::uint8_t>(value >> 8);
}
// The shift binds tighter than the |. Both bytes are promoted to int, so the word is 0 to 65535
// and its top bit does not make it negative for the shifts that follow.
int Word(const std::uint8_t* from) { return from[0] | from[1] << 8; }

using Packer = void (*)(std::span<const Color32> pixels, std::span<std::uint8_t> data, std::int64_t offset);
using Unpacker = void (*)(std::span<Color32> pixels, std::span<const std::uint8_t> data, std::int64_t offset);

template <int kBytes, class Write>
void PackEach(std::span<const Color32> pixels, std::span<std::uint8_t> data, std::int64_t offset, Write write) {
    // The caller must have checked the room already. `kBytes` has to agree with `BytesPerPixel`
    // for the format, or the loop would run past the range that was checked.
    std::uint8_t* to = data.data() + offset;
    for (const Color32 pixel : pixels) {
        write(pixel, to);
        to += kBytes;
    }
}

/// Channels that the format does not carry come from opaque black.
template <int kBytes, class Read>
void UnpackEach(std::span<Color32> pixels, std::span<const std::uint8_t> data, std::int64_t offset, Read read) {
    const std::uint8_t* from = data.data() + offset;
    for (Color32& pixel : pixels) {
        // The whole pixel is replaced, so `read` must supply all four channels, including those
        // missing from the bytes.
        pixel = read(from);
        from += kBytes;
    }
}

void ToRGBA32(std::span<const Color32> pixels, std::span<std::uint8_t> data, std::int64_t offset) {
    // A block copy works because `Color32` lies in memory as r, g, b, a, one byte each, which is
    // this very layout.
    std::memcpy(data.data() + offset, pixels.data(), pixels.size_bytes());
}
void ToARGB32(std::span<const Color32> pixels, std::span<std::uint8_t> data, std::int64_t offset) {
    // In the 32-bit formats the name gives the order of the bytes in memory, so alpha comes first
    // here.
    PackEach<4>(pixels, data, offset,
                [](Color32 c, std::uint8_t* to) { to[0] = c.a, to[1] = c.r, to[2] = c.g, to[3] = c.b; });
}
void ToBGRA32(std::span<const Color32> pixels, std::span<std::uint8_t> data, std::int64_t offset) {
    PackEach<4>(pixels, data, offset,
                [](Color32 c, std::uint8_t* to) { to[0] = c.b, to[1] = c.g, to[2] = c.r, to[3] = c.a; });
}
void ToRGB24(std::span<const Color32> pixels, std::span<std::uint8_t> data, std::int64_t offset) {
    PackEach<3>(pixels, data, offset, [](Color32 c, std::uint8_t* to) { to[0] = c.r, to[1] = c.g, to[2] = c.b; });
}
void ToAlpha8(std::span<const Color32> pixels, std::span<std::uint8_t> data, std::int64_t offset) {
    PackEach<1>(pixels, data, offset, [](Color32 c, std::uint8_t* to) { to[0] = c.a; });
}
void ToRGBA4444(std::span<const Color32> pixels, std::span<std::uint8_t> data, std::int64_t offset) {
    PackEach<2>(pixels, data, offset, [](Color32 c, std::uint8_t* to) {
        // In the 16-bit formats the name runs from the highest bits down, and `Word` then stores
        // the low half first. Channels 51, 102, 153, 204 are levels 3, 6, 9, 12, making 0x369C,
        // stored as 9C 36.
        Word(to, Level4(c.r) << 12 | Level4(c.g) << 8 | Level4(c.b) << 4 | Level4(c.a));
    });
}
void ToARGB4444(std::span<const Color32> pixels, std::span<std::uint8_t> data, std::int64_t offset) {
    PackEach<2>(pixels, data, offset, [](Color32 c, std::uint8_t* to) {
        // The same four channels as above give 0xC369 here, since alpha moves to the top and the
        // colours shift down.
        Word(to, Level4(c.a) << 12 | Level4(c.r) << 8 | Level4(c.g) << 4 | Level4(c.b));
    });
}
void ToRGB565(std::span<const Color32> pixels, std::span<std::uint8_t> data, std::int64_t offset) {
    // Green gets the sixth bit, and alpha is dropped. Full red and blue without green give 31 <<
    // 11 | 31 = 0xF81F.
    PackEach<2>(pixels, data, offset,
                [](Color32 c, std::uint8_t* to) { Word(to, Level5(c.r) << 11 | Level6(c.g) << 5 | Level5(c.b)); });
}

void FromRGBA32(std::span<Color32> pixels, std::span<const std::uint8_t> data, std::int64_t offset) {
    std::memcpy(pixels.data(), data.data() + offset, pixels.size_bytes());
}
void FromARGB32(std::span<Color32> pixels, std::span<const std::uint8_t> data, std::int64_t offset) {
    UnpackEach<4>(pixels, data, offset,
                  [](const std::uint8_t* from) { return Color32(from[1], from[2], from[3], from[0]); });
}
void FromBGRA32(std::span<Color32> pixels, std::span<const std::uint8_t> data, std::int64_t offset) {
    UnpackEach<4>(pixels, data, offset,
                  [](const std::uint8_t* from) { return Color32(from[2], from[1], from[0], from[3]); });
}
void FromRGB24(std::span<Color32> pixels, std::span<const std::uint8_t> data, std::int64_t offset) {
    UnpackEach<3>(pixels, data, offset,
                  [](const std::uint8_t* from) { return Color32(from[0], from[1], from[2], 255); });
}
void FromAlpha8(std::span<Color32> pixels, std::span<const std::uint8_t> data, std::int64_t offset) {
    // The colour is black whatever the pixel held before packing, as just the alpha was stored.
    UnpackEach<1>(pixels, data, offset, [](const std::uint8_t* from) { return Color32(0, 0, 0, from[0]); });
}
void FromRGBA4444(std::span<Color32> pixels, std::span<const std::uint8_t> data, std::int64_t offset) {
    UnpackEach<2>(pixels, data, offset, [](const std::uint8_t* from) {
        const int word = Word(from);
        // The shift is applied before the mask, so each term moves its field to the bottom and
        // then cuts off the bits above it.
        return Color32(Expand4(word >> 12 & 0xF), Expand4(word >> 8 & 0xF), Expand4(word >> 4 & 0xF),
                       Expand4(word & 0xF));
    });
}
void FromARGB4444(std::span<Color32> pixels, std::span<const std::uint8_t> data, std::int64_t offset) {
    UnpackEach<2>(pixels, data, offset, [](const std::uint8_t* from) {
        const int word = Word(from);
        return Color32(Expand4(word >> 8 & 0xF), Expand4(word >> 4 & 0xF), Expand4(word & 0xF),
                       Expand4(word >> 12 & 0xF));
    });
}
void FromRGB565(std::span<Color32> pixels, std::span<const std::uint8_t> data, std::int64_t offset) {
    UnpackEach<2>(pixels, data, offset, [](const std::uint8_t* from) {
        const int word = Word(from);
        // The masks match the field widths, 31 for five bits and 63 for six, and each needs its
        // own expansion so that a full field becomes 255.
        return Color32(Expand5(word >> 11 & 31), Expand6(word >> 5 & 63), Expand5(word & 31), 255);
    });
}

/// The workers of the eight formats, or none.
Packer PackerOf(TextureFormat format) {
    // This switch, the one in `UnpackerOf` and the one in `BytesPerPixel` must list the same
    // formats. A format with a size but no worker would pass the checks and be called through a
    // null pointer.
    switch (format) {
        case TextureFormat::Alpha8: return ToAlpha8;
        case TextureFormat::ARGB4444: return ToARGB4444;
        case TextureFormat::RGB24: return ToRGB24;
        case TextureFormat::RGBA32: return ToRGBA32;
        case TextureFormat::ARGB32: return ToARGB32;
        case TextureFormat::RGB565: return ToRGB565;
        case TextureFormat::RGBA4444: return ToRGBA4444;
        case TextureFormat::BGRA32: return ToBGRA32;
        default: return nullptr;
    }
}
Unpacker UnpackerOf(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return FromAlpha8;
        case TextureFormat::ARGB4444: return FromARGB4444;
        case TextureFormat::RGB24: return FromRGB24;
        case TextureFormat::RGBA32: return FromRGBA32;
        case TextureFormat::ARGB32: return FromARGB32;
        case TextureFormat::RGB565: return FromRGB565;
        case TextureFormat::RGBA4444: return FromRGBA4444;
        case TextureFormat::BGRA32: return FromBGRA32;
        default: return nullptr;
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
        // The 0 also serves as the test for support in `CheckFormat`, so a new layout is accepted
        // as soon as it has a size here.
        default: return 0;
    }
}

void TextureBytes::CheckFormat(TextureFormat format, std::string_view operation) {
    if (BytesPerPixel(format) == 0) {
        const std::string name = EnumName(format);
        // A value without a name in the enum is reported by its number, so the message still says
        // what was asked for.
        throw ArgumentError(fmt::format("{}: {} not supported", operation,
                                        name.empty() ? std::to_string(static_cast<int>(format)) : name));
    }
}

void TextureBytes::CheckRoom(TextureFormat format, std::size_t pixels, std::size_t bufferSize, std::int64_t offset,
                             std::string_view operation) {
    // The count is widened before multiplying, so a large pixmap does not overflow a 32-bit int.
    const std::int64_t needed = static_cast<std::int64_t>(pixels) * BytesPerPixel(format);
    // Ending exactly at the buffer's end is allowed: 12 bytes from 18 fit in 30, and from 19 they
    // do not. With no pixels nothing is needed, but the offset must still lie within 0 to the
    // buffer's size.
    if (offset < 0 || offset + needed > static_cast<std::int64_t>(bufferSize)) {
        throw RangeError(
            fmt::format("{}: {} bytes from byte {} do not fit in {}", operation, needed, offset, bufferSize));
    }
}

void TextureBytes::Pack(TextureFormat format, std::span<const Color32> pixels, std::span<std::uint8_t> bytes,
                        std::int64_t offset, std::string_view operation) {
    // The format goes first because an unsupported one has size 0, and `CheckRoom` would then find
    // that any number of pixels fits.
    CheckFormat(format, operation);
    CheckRoom(format, pixels.size(), bytes.size(), offset, operation);
    // An empty span may have a null data pointer, which the block copy should not be given. The
    // checks above still apply to it, so a bad format or offset throws even without pixels.
    if (!pixels.empty()) PackerOf(format)(pixels, bytes, offset);
}

void TextureBytes::Unpack(TextureFormat format, std::span<const std::uint8_t> bytes, std::int64_t offset,
                          std::span<Color32> pixels, std::string_view operation) {
    CheckFormat(format, operation);
    CheckRoom(format, pixels.size(), bytes.size(), offset, operation);
    // Both checks have passed before the first pixel is written, so a refused call leaves the
    // destination as it was.
    if (!pixels.empty()) UnpackerOf(format)(pixels, bytes, offset);
}

}  // namespace Zelk::ToolKit::ImageProcessing
