/*
 * Answers questions about a pixel format from the record that Formats::Info gives for it, so a
 * query is a field read or a combination of smaller queries. Conversions between the three enums
 * go to Formats, with GraphicsFormat as the middle step between a texture format and a render
 * texture format. The last functions tell what a format demands of a texture's sides; they do not
 * check an actual texture. Nothing here keeps state, so the calls need no order.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/texture_format.h"
#include "toolkit/core/zelk.h"

/// The engine's pixel-format queries as operations on the three format enums.
namespace Zelk::ToolKit::GraphicsFormatExtensions {

/// Which colour space a render texture reads and writes; the default is the project's, which is gamma.
enum class RenderTextureReadWrite { Default = 0, Linear = 1, sRGB = 2 };

using Channel = FormatInfo::Channel;

inline bool IsSRGBFormat(GraphicsFormat format) { return Formats::Info(format).srgb; }
inline bool IsCompressedFormat(GraphicsFormat format) {
    return Formats::Info(format).compression != FormatInfo::Compression::None;
}
inline bool IsPackedFormat(GraphicsFormat format) { return Formats::Info(format).packed; }
inline bool Is16BitPackedFormat(GraphicsFormat format) {
    // An uncompressed block is one pixel, so two block bytes mean 16 bits for the whole pixel, as
    // with 5 + 6 + 5 bits.
    return IsPackedFormat(format) && Formats::Info(format).blockBytes == 2;
}
inline bool IsAlphaOnlyFormat(GraphicsFormat format) {
    // Both tests are needed: a format with neither colour nor alpha also has zero colour
    // components, and must give false.
    return Formats::Info(format).colorComponents == 0 && Formats::Info(format).alphaBits > 0;
}
inline bool HasAlphaChannel(GraphicsFormat format) { return Formats::Info(format).alphaBits > 0; }
inline bool IsDepthFormat(GraphicsFormat format) { return Formats::Info(format).depth; }
inline bool IsStencilFormat(GraphicsFormat format) { return Formats::Info(format).stencil; }

// A format has a single Numbers value, so the queries that test one value exclude each other; the
// wider ones below are unions of them.
inline bool IsNumbers(GraphicsFormat format, FormatInfo::Numbers numbers) {
    return Formats::Info(format).numbers == numbers;
}
inline bool IsHalfFormat(GraphicsFormat format) { return IsNumbers(format, FormatInfo::Numbers::Half); }
// Half and full floats both count; extended-range numbers do not, which is the difference from
// IsFloatFormat.
inline bool IsIEEE754Format(GraphicsFormat format) {
    return IsHalfFormat(format) || IsNumbers(format, FormatInfo::Numbers::Float);
}
inline bool IsFloatFormat(GraphicsFormat format) {
    return IsIEEE754Format(format) || IsNumbers(format, FormatInfo::Numbers::ExtendedRange);
}
inline bool IsUNormFormat(GraphicsFormat format) { return IsNumbers(format, FormatInfo::Numbers::UNorm); }
inline bool IsSNormFormat(GraphicsFormat format) { return IsNumbers(format, FormatInfo::Numbers::SNorm); }
inline bool IsNormFormat(GraphicsFormat format) { return IsUNormFormat(format) || IsSNormFormat(format); }
inline bool IsUIntFormat(GraphicsFormat format) { return IsNumbers(format, FormatInfo::Numbers::UInt); }
inline bool IsSIntFormat(GraphicsFormat format) { return IsNumbers(format, FormatInfo::Numbers::SInt); }
inline bool IsIntegerFormat(GraphicsFormat format) { return IsUIntFormat(format) || IsSIntFormat(format); }
// Not defined as the opposite of IsSignedFormat: each has its own list of number kinds, so test
// for the one you need instead of negating the other.
inline bool IsUnsignedFormat(GraphicsFormat format) { return IsUNormFormat(format) || IsUIntFormat(format); }
// Floating-point and extended-range formats count as signed, along with SNorm and SInt.
inline bool IsSignedFormat(GraphicsFormat format) {
    return IsSNormFormat(format) || IsSIntFormat(format) || IsFloatFormat(format);
}

// Like the number kind, the compression is a single value, so a format belongs to one family at
// most.
inline bool IsCompression(GraphicsFormat format, FormatInfo::Compression compression) {
    return Formats::Info(format).compression == compression;
}
inline bool IsDXTCFormat(GraphicsFormat format) { return IsCompression(format, FormatInfo::Compression::DXTC); }
inline bool IsRGTCFormat(GraphicsFormat format) { return IsCompression(format, FormatInfo::Compression::RGTC); }
inline bool IsBPTCFormat(GraphicsFormat format) { return IsCompression(format, FormatInfo::Compression::BPTC); }
// The union of the three block-compression families; PVRTC, ETC, EAC and ASTC formats give false
// although they are compressed too.
inline bool IsBCFormat(GraphicsFormat format) {
    return IsDXTCFormat(format) || IsRGTCFormat(format) || IsBPTCFormat(format);
}
inline bool IsPVRTCFormat(GraphicsFormat format) { return IsCompression(format, FormatInfo::Compression::PVRTC); }
// EAC is a family of its own here, so code that means both has to ask IsEACFormat as well.
inline bool IsETCFormat(GraphicsFormat format) { return IsCompression(format, FormatInfo::Compression::ETC); }
inline bool IsEACFormat(GraphicsFormat format) { return IsCompression(format, FormatInfo::Compression::EAC); }
inline bool IsASTCFormat(GraphicsFormat format) { return IsCompression(format, FormatInfo::Compression::ASTC); }

/// Its stored channels are not in red, green, blue, alpha order.
bool IsSwizzleFormat(GraphicsFormat format);
/// Its alpha is only a cut-out.
inline bool IsAlphaTestFormat(GraphicsFormat format) { return Formats::Info(format).alphaBits == 1; }
// The same number kind also makes IsFloatFormat and IsSignedFormat true for these formats, while
// IsIEEE754Format stays false.
inline bool IsXRFormat(GraphicsFormat format) { return IsNumbers(format, FormatInfo::Numbers::ExtendedRange); }
// Takes a TextureFormat, unlike the other yes-or-no queries here, so ask before converting to a
// GraphicsFormat.
inline bool IsCrunchFormat(TextureFormat format) { return Formats::IsCrunched(format); }

inline int GetColorComponentCount(GraphicsFormat format) { return Formats::Info(format).colorComponents; }
// Derived from the alpha bits, so the count is 0 or 1 however many bits the alpha has.
inline int GetAlphaComponentCount(GraphicsFormat format) { return HasAlphaChannel(format) ? 1 : 0; }
// Three colour components with 8 alpha bits give 3 + 1 = 4; an alpha-only format gives 0 + 1 = 1.
inline int GetComponentCount(GraphicsFormat format) {
    return GetColorComponentCount(format) + GetAlphaComponentCount(format);
}
/// Bytes of one block, and its pixels; a block is one pixel unless the format is compressed.
inline int GetBlockSize(GraphicsFormat format) { return Formats::Info(format).blockBytes; }
inline int GetBlockWidth(GraphicsFormat format) { return Formats::Info(format).blockWidth; }
inline int GetBlockHeight(GraphicsFormat format) { return Formats::Info(format).blockHeight; }

inline GraphicsFormat ConvertToAlphaFormat(GraphicsFormat format) { return Formats::Info(format).alphaTwin; }
inline GraphicsFormat GetSRGBFormat(GraphicsFormat format) { return Formats::Info(format).srgbTwin; }
inline GraphicsFormat GetLinearFormat(GraphicsFormat format) { return Formats::Info(format).linearTwin; }

// The four getters read the swizzle by position: 0 to 3 stand for red, green, blue and alpha, the
// order that IsSwizzleFormat compares against. The result may also be the constant Zero or One.
inline Channel GetSwizzleR(GraphicsFormat format) { return Formats::Info(format).swizzle[0]; }
inline Channel GetSwizzleG(GraphicsFormat format) { return Formats::Info(format).swizzle[1]; }
inline Channel GetSwizzleB(GraphicsFormat format) { return Formats::Info(format).swizzle[2]; }
inline Channel GetSwizzleA(GraphicsFormat format) { return Formats::Info(format).swizzle[3]; }

std::string GetFormatString(GraphicsFormat format);

// RenderTextureReadWrite is a scoped enum and does not turn into a bool by itself, so this
// overload and the one with isSRGB cannot be mistaken for each other.
GraphicsFormat ToGraphicsFormat(RenderTextureFormat format, RenderTextureReadWrite readWrite);
inline GraphicsFormat ToGraphicsFormat(TextureFormat format, bool isSRGB) {
    return Formats::ToGraphicsFormat(format, isSRGB);
}
inline GraphicsFormat ToGraphicsFormat(RenderTextureFormat format, bool isSRGB) {
    return Formats::ToGraphicsFormat(format, isSRGB);
}
inline TextureFormat ToTextureFormat(GraphicsFormat format) { return Formats::ToTextureFormat(format); }
inline RenderTextureFormat ToRenderTextureFormat(GraphicsFormat format) {
    return Formats::ToRenderTextureFormat(format);
}
/// Through the linear graphics format.
inline RenderTextureFormat ToRenderTextureFormat(TextureFormat format) {
    return ToRenderTextureFormat(ToGraphicsFormat(format, false));
}
// A RenderTextureFormat carries no colour space of its own, so the linear format is used and an
// sRGB choice made elsewhere is not kept.
inline TextureFormat ToTextureFormat(RenderTextureFormat format) {
    return ToTextureFormat(ToGraphicsFormat(format, false));
}

/// The bytes of one mip level of that size.
inline std::int64_t ComputeMipmapSize(GraphicsFormat format, int width, int height) {
    return Formats::ByteSize(format, width, height);
}
// The same for a level that also has a depth.
inline std::int64_t ComputeMipmapSize(GraphicsFormat format, int width, int height, int depth) {
    return Formats::ByteSize(format, width, height, depth);
}

/// Compressed textures need sides of powers of two where they have mipmaps, and PVRTC ones always.
inline bool IsPowerOfTwo(GraphicsFormat format, bool hasMipmaps) {
    // An uncompressed format gives false even with mipmaps, since the rule concerns compressed
    // blocks.
    if (!IsCompressedFormat(format)) return false;
    return hasMipmaps || IsPVRTCFormat(format);
}
// Tells whether the format requires equal sides, which here holds for PVRTC alone.
inline bool IsSquare(GraphicsFormat format) { return IsPVRTCFormat(format); }
/// A PVRTC texture is at least two blocks each way.
inline int GetMinWidth(GraphicsFormat format) { return GetBlockWidth(format) * (IsPVRTCFormat(format) ? 2 : 1); }
// With blocks 4 pixels high, a PVRTC texture needs at least 4 * 2 = 8 rows, and a format of
// another family 4 * 1 = 4.
inline int GetMinHeight(GraphicsFormat format) { return GetBlockHeight(format) * (IsPVRTCFormat(format) ? 2 : 1); }
inline int GetMinSize(GraphicsFormat format) { return GetBlockSize(format) * (IsPVRTCFormat(format) ? 2 : 1); }

}  // namespace Zelk::ToolKit::GraphicsFormatExtensions
