#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Engine {

/// Layouts of a texture's raw bytes. A texture can have the first eight; the compressed ones are only described.
enum class TextureFormat {
    Alpha8 = 1,
    ARGB4444,
    RGB24,
    RGBA32,
    ARGB32,
    RGB565,
    RGBA4444,
    BGRA32,
    RGBAHalf,
    RGBAFloat,
    DXT1,
    DXT5,
    DXT5Crunched,
    BC5,
    BC7,
    PVRTC_RGBA4,
    ETC2_RGB,
    ETC2_RGBA8,
    EAC_R,
    ASTC_6x6,
};

/// Render textures keep 8 bits a channel whatever their format; it decides whether they have alpha.
enum class RenderTextureFormat { ARGB32, BGRA32, RGB565, ARGB4444, ARGBHalf, ARGBFloat, Depth };

/// A full description of a pixel layout; see `FormatInfo`.
enum class GraphicsFormat {
    None,
    A8_UNorm,
    R8G8B8_UNorm,
    R8G8B8_SRGB,
    R8G8B8A8_UNorm,
    R8G8B8A8_SRGB,
    R8G8B8A8_SNorm,
    R8G8B8A8_UInt,
    R8G8B8A8_SInt,
    A8R8G8B8_UNorm,
    A8R8G8B8_SRGB,
    B8G8R8A8_UNorm,
    B8G8R8A8_SRGB,
    R5G6B5_UNorm,
    R5G5B5A1_UNorm,
    R4G4B4A4_UNorm,
    A4R4G4B4_UNorm,
    R10G10B10A2_ExtendedRange,
    R16G16B16A16_Float,
    R32G32B32A32_Float,
    D16_UNorm,
    D24_UNorm_S8_UInt,
    DXT1_UNorm,
    DXT1_SRGB,
    DXT5_UNorm,
    DXT5_SRGB,
    BC5_UNorm,
    BC7_UNorm,
    BC7_SRGB,
    PVRTC4_UNorm,
    PVRTC4_SRGB,
    ETC2_RGB_UNorm,
    ETC2_RGB_SRGB,
    ETC2_RGBA_UNorm,
    ETC2_RGBA_SRGB,
    EAC_R_UNorm,
    ASTC6x6_UNorm,
    ASTC6x6_SRGB,
};

/// One row of the format table.
struct FormatInfo {
    enum class Numbers { None, UNorm, SNorm, UInt, SInt, Half, Float, ExtendedRange };
    enum class Compression { None, DXTC, RGTC, BPTC, PVRTC, ETC, EAC, ASTC };
    enum class Channel { R, G, B, A, Zero, One };

    GraphicsFormat format = GraphicsFormat::None;
    Numbers numbers = Numbers::None;
    int colorComponents = 0;
    /// 0 without alpha, 1 where it is only a cut-out.
    int alphaBits = 0;
    /// A block is one pixel unless the format is compressed.
    int blockBytes = 0;
    int blockWidth = 1;
    int blockHeight = 1;
    Compression compression = Compression::None;
    /// Its channels share bytes.
    bool packed = false;
    bool depth = false;
    bool stencil = false;
    bool srgb = false;
    /// Which stored channel gives red, green, blue and alpha.
    std::array<Channel, 4> swizzle{Channel::R, Channel::G, Channel::B, Channel::A};
    /// Its twins, each the format itself where there is none.
    GraphicsFormat linearTwin = GraphicsFormat::None;
    GraphicsFormat srgbTwin = GraphicsFormat::None;
    GraphicsFormat alphaTwin = GraphicsFormat::None;
};

namespace Formats {

/// The row of `None` for a number that is no format.
const FormatInfo& Info(GraphicsFormat format);
bool IsCrunched(TextureFormat format);
/// The bytes of one mip level.
std::int64_t ByteSize(GraphicsFormat format, int width, int height, int depth = 1);

GraphicsFormat ToGraphicsFormat(TextureFormat format, bool srgb = false);
GraphicsFormat ToGraphicsFormat(RenderTextureFormat format, bool srgb = false);
/// RGBA32 and ARGB32 for a format that has no counterpart.
TextureFormat ToTextureFormat(GraphicsFormat format);
RenderTextureFormat ToRenderTextureFormat(GraphicsFormat format);

}  // namespace Formats
}  // namespace Engine
