/*
 * Describes pixel layouts in one table built at compile time, and converts between it and the two
 * public format enums. The linear rows are written by hand; BuildTable completes their swizzles,
 * derives the sRGB rows and links the twins. Info reads the table by enum value, and sizes and
 * conversions go through it. A conversion to GraphicsFormat searches a list of pairs by public
 * name; the way back searches the same list by linear twin, so whether a format was sRGB is lost
 * there.
 */
#include "engine/render/texture_format.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine::Formats {
namespace {

using enum GraphicsFormat;
using Numbers = FormatInfo::Numbers;
using Compression = FormatInfo::Compression;
using Channel = FormatInfo::Channel;

// Taken from the last enumerator: a format added after ASTC6x6_SRGB must replace it here, or its
// index falls outside the table.
constexpr std::size_t kFormatCount = static_cast<std::size_t>(ASTC6x6_SRGB) + 1;
using Table = std::array<FormatInfo, kFormatCount>;

constexpr std::array kAlphaOnly{Channel::Zero, Channel::Zero, Channel::Zero, Channel::A};
constexpr std::array kRedOnly{Channel::R, Channel::Zero, Channel::Zero, Channel::One};
constexpr std::array kRedGreen{Channel::R, Channel::G, Channel::Zero, Channel::One};
constexpr std::array kNoAlpha{Channel::R, Channel::G, Channel::B, Channel::One};
// The entries name storage positions: with alpha stored first, position R holds alpha and G holds
// red.
constexpr std::array kAlphaFirst{Channel::G, Channel::B, Channel::A, Channel::R};
constexpr std::array kBlueFirst{Channel::B, Channel::G, Channel::R, Channel::A};

/// The linear formats; each sRGB one is made from its twin.
constexpr FormatInfo kRows[] = {
    {.format = A8_UNorm, .numbers = Numbers::UNorm, .alphaBits = 8, .blockBytes = 1, .swizzle = kAlphaOnly},
    {R8G8B8_UNorm, Numbers::UNorm, 3, 0, 3},
    {R8G8B8A8_UNorm, Numbers::UNorm, 3, 8, 4},
    {R8G8B8A8_SNorm, Numbers::SNorm, 3, 8, 4},
    {R8G8B8A8_UInt, Numbers::UInt, 3, 8, 4},
    {R8G8B8A8_SInt, Numbers::SInt, 3, 8, 4},
    {A8R8G8B8_UNorm, Numbers::UNorm, 3, 8, 4},
    {B8G8R8A8_UNorm, Numbers::UNorm, 3, 8, 4},
    {R5G6B5_UNorm, Numbers::UNorm, 3, 0, 2, 1, 1, Compression::None, true},
    {R5G5B5A1_UNorm, Numbers::UNorm, 3, 1, 2, 1, 1, Compression::None, true},
    {R4G4B4A4_UNorm, Numbers::UNorm, 3, 4, 2, 1, 1, Compression::None, true},
    {A4R4G4B4_UNorm, Numbers::UNorm, 3, 4, 2, 1, 1, Compression::None, true},
    {R10G10B10A2_ExtendedRange, Numbers::ExtendedRange, 3, 2, 4, 1, 1, Compression::None, true},
    {R16G16B16A16_Float, Numbers::Half, 3, 16, 8},
    {R32G32B32A32_Float, Numbers::Float, 3, 32, 16},
    {.format = D16_UNorm, .numbers = Numbers::UNorm, .blockBytes = 2, .depth = true, .swizzle = kRedOnly},
    {.format = D24_UNorm_S8_UInt,
     .numbers = Numbers::UNorm,
     .blockBytes = 4,
     .depth = true,
     .stencil = true,
     .swizzle = kRedGreen},
    {DXT1_UNorm, Numbers::UNorm, 3, 1, 8, 4, 4, Compression::DXTC},
    {DXT5_UNorm, Numbers::UNorm, 3, 8, 16, 4, 4, Compression::DXTC},
    {BC5_UNorm, Numbers::UNorm, 2, 0, 16, 4, 4, Compression::RGTC},
    {BC7_UNorm, Numbers::UNorm, 3, 8, 16, 4, 4, Compression::BPTC},
    {PVRTC4_UNorm, Numbers::UNorm, 3, 4, 8, 4, 4, Compression::PVRTC},
    {ETC2_RGB_UNorm, Numbers::UNorm, 3, 0, 8, 4, 4, Compression::ETC},
    {ETC2_RGBA_UNorm, Numbers::UNorm, 3, 8, 16, 4, 4, Compression::ETC},
    {EAC_R_UNorm, Numbers::UNorm, 1, 0, 8, 4, 4, Compression::EAC},
    {ASTC6x6_UNorm, Numbers::UNorm, 3, 8, 16, 6, 6, Compression::ASTC},
};

// A format missing here has no sRGB form, and asking for one gives the linear format: RGB565 with
// srgb set stays R5G6B5_UNorm.
constexpr std::pair<GraphicsFormat, GraphicsFormat> kSrgbTwins[] = {
    {R8G8B8_UNorm, R8G8B8_SRGB},     {R8G8B8A8_UNorm, R8G8B8A8_SRGB},   {A8R8G8B8_UNorm, A8R8G8B8_SRGB},
    {B8G8R8A8_UNorm, B8G8R8A8_SRGB}, {DXT1_UNorm, DXT1_SRGB},           {DXT5_UNorm, DXT5_SRGB},
    {BC7_UNorm, BC7_SRGB},           {PVRTC4_UNorm, PVRTC4_SRGB},       {ETC2_RGB_UNorm, ETC2_RGB_SRGB},
    {ASTC6x6_UNorm, ASTC6x6_SRGB},   {ETC2_RGBA_UNorm, ETC2_RGBA_SRGB},
};

constexpr std::pair<GraphicsFormat, GraphicsFormat> kAlphaTwins[] = {
    {R8G8B8_UNorm, R8G8B8A8_UNorm},    {R8G8B8_SRGB, R8G8B8A8_SRGB},    {R5G6B5_UNorm, R5G5B5A1_UNorm},
    {ETC2_RGB_UNorm, ETC2_RGBA_UNorm}, {ETC2_RGB_SRGB, ETC2_RGBA_SRGB},
};

// Order matters on the way back, where the first match wins: DXT5 must precede DXT5Crunched, as
// both map to DXT5_UNorm. RGBA32 must stay first because it is the fallback.
constexpr std::pair<TextureFormat, GraphicsFormat> kTextureFormats[] = {
    {TextureFormat::RGBA32, R8G8B8A8_UNorm},
    {TextureFormat::Alpha8, A8_UNorm},
    {TextureFormat::ARGB4444, A4R4G4B4_UNorm},
    {TextureFormat::RGB24, R8G8B8_UNorm},
    {TextureFormat::ARGB32, A8R8G8B8_UNorm},
    {TextureFormat::RGB565, R5G6B5_UNorm},
    {TextureFormat::RGBA4444, R4G4B4A4_UNorm},
    {TextureFormat::BGRA32, B8G8R8A8_UNorm},
    {TextureFormat::RGBAHalf, R16G16B16A16_Float},
    {TextureFormat::RGBAFloat, R32G32B32A32_Float},
    {TextureFormat::DXT1, DXT1_UNorm},
    {TextureFormat::DXT5, DXT5_UNorm},
    {TextureFormat::DXT5Crunched, DXT5_UNorm},
    {TextureFormat::BC5, BC5_UNorm},
    {TextureFormat::BC7, BC7_UNorm},
    {TextureFormat::PVRTC_RGBA4, PVRTC4_UNorm},
    {TextureFormat::ETC2_RGB, ETC2_RGB_UNorm},
    {TextureFormat::ETC2_RGBA8, ETC2_RGBA_UNorm},
    {TextureFormat::EAC_R, EAC_R_UNorm},
    {TextureFormat::ASTC_6x6, ASTC6x6_UNorm},
};

// ARGB32 must stay first, as the fallback of the way back.
constexpr std::pair<RenderTextureFormat, GraphicsFormat> kRenderTextureFormats[] = {
    {RenderTextureFormat::ARGB32, R8G8B8A8_UNorm},       {RenderTextureFormat::BGRA32, B8G8R8A8_UNorm},
    {RenderTextureFormat::RGB565, R5G6B5_UNorm},         {RenderTextureFormat::ARGB4444, A4R4G4B4_UNorm},
    {RenderTextureFormat::ARGBHalf, R16G16B16A16_Float}, {RenderTextureFormat::ARGBFloat, R32G32B32A32_Float},
    {RenderTextureFormat::Depth, D24_UNorm_S8_UInt},
};

constexpr Table BuildTable() {
    Table table;
    const auto row = [&](GraphicsFormat format) -> FormatInfo& { return table[static_cast<std::size_t>(format)]; };
    for (FormatInfo info : kRows) {
        constexpr std::array kWithoutAlpha{kRedOnly, kRedGreen, kNoAlpha};
        // Chosen by component count: EAC_R_UNorm has 1 and gets kRedOnly, BC5_UNorm has 2 and gets
        // kRedGreen. Depth and alpha-only rows have 0, which would give index -1, so they keep the
        // swizzle of their own row.
        if (info.colorComponents > 0 && info.alphaBits == 0) info.swizzle = kWithoutAlpha[info.colorComponents - 1];
        if (info.format == A8R8G8B8_UNorm || info.format == A4R4G4B4_UNorm) info.swizzle = kAlphaFirst;
        if (info.format == B8G8R8A8_UNorm) info.swizzle = kBlueFirst;
        info.linearTwin = info.srgbTwin = info.alphaTwin = info.format;
        row(info.format) = info;
    }
    // Needs finished linear rows, since each sRGB row is a copy. Setting srgbTwin before the copy
    // makes both rows name the sRGB format, while the copied linearTwin still names the linear
    // one.
    for (const auto& [linear, srgb] : kSrgbTwins) {
        row(linear).srgbTwin = srgb;
        row(srgb) = row(linear);
        row(srgb).format = row(srgb).alphaTwin = srgb;
        row(srgb).srgb = true;
    }
    // Must follow the loop above, which resets alphaTwin on the sRGB rows and would undo links
    // such as R8G8B8_SRGB to R8G8B8A8_SRGB.
    for (const auto& [plain, withAlpha] : kAlphaTwins) row(plain).alphaTwin = withAlpha;
    return table;
}

constexpr Table kTable = BuildTable();

template <class Named>
GraphicsFormat Described(const auto& pairs, Named format, bool srgb) {
    for (const auto& [named, described] : pairs) {
        if (named == format) return srgb ? Info(described).srgbTwin : described;
    }
    return None;
}

/// The first of the list if there is no counterpart.
auto Named(const auto& pairs, GraphicsFormat format) {
    for (const auto& [named, described] : pairs) {
        // The linear twin lets both forms match: DXT1_SRGB has the twin DXT1_UNorm and so gives
        // DXT1.
        if (described == Info(format).linearTwin) return named;
    }
    return pairs[0].first;
}

}  // namespace

const FormatInfo& Info(GraphicsFormat format) {
    const auto index = static_cast<std::size_t>(format);
    // A negative value becomes a huge index and also lands on row 0, that of None.
    return kTable[index < kTable.size() ? index : 0];
}

// Ask this before converting: ToGraphicsFormat gives the same result for DXT5 and DXT5Crunched.
bool IsCrunched(TextureFormat format) { return format == TextureFormat::DXT5Crunched; }

std::int64_t ByteSize(GraphicsFormat format, int width, int height, int depth) {
    const FormatInfo& info = Info(format);
    // Rounds up to whole blocks: 10 by 10 pixels in DXT1 are (10 + 3) / 4 = 3 blocks a side, so 3
    // * 3 * 8 = 72 bytes. The 64-bit parameter keeps the whole product in 64 bits.
    const auto blocks = [](std::int64_t pixels, int blockSide) { return (pixels + blockSide - 1) / blockSide; };
    return blocks(width, info.blockWidth) * blocks(height, info.blockHeight) * depth * info.blockBytes;
}

GraphicsFormat ToGraphicsFormat(TextureFormat format, bool srgb) { return Described(kTextureFormats, format, srgb); }

GraphicsFormat ToGraphicsFormat(RenderTextureFormat format, bool srgb) {
    return Described(kRenderTextureFormats, format, srgb);
}

TextureFormat ToTextureFormat(GraphicsFormat format) { return Named(kTextureFormats, format); }

RenderTextureFormat ToRenderTextureFormat(GraphicsFormat format) { return Named(kRenderTextureFormats, format); }

}  // namespace Engine::Formats
