/*
 * Spot-checks the queries and conversions for graphics formats, using formats whose answers
 * differ: uncompressed, block-compressed, packed and sRGB. The functions are called directly on
 * enum values, so the tests share no state.
 */
#include <gtest/gtest.h>

#include "toolkit/core/graphics/graphics_format_extensions.h"

namespace Zelk::ToolKit::GraphicsFormatExtensions {
namespace {

using enum GraphicsFormat;

TEST(GraphicsFormatExtensionsTest, DerivedSizesAndPowersOfTwo) {
    // The three formats cover each outcome: uncompressed RGBA has no such demand even with true,
    // ETC2 has it just with true, and PVRTC has it even with false.
    EXPECT_FALSE(IsPowerOfTwo(R8G8B8A8_UNorm, true));
    EXPECT_TRUE(IsPowerOfTwo(ETC2_RGB_UNorm, true));
    EXPECT_FALSE(IsPowerOfTwo(ETC2_RGB_UNorm, false));
    EXPECT_TRUE(IsPowerOfTwo(PVRTC4_UNorm, false));
    EXPECT_EQ(GetMinWidth(PVRTC4_UNorm), 8);
    EXPECT_EQ(GetMinHeight(ETC2_RGB_UNorm), 4);
    EXPECT_EQ(GetMinSize(PVRTC4_SRGB), 16);
    EXPECT_TRUE(IsSquare(PVRTC4_SRGB));
    EXPECT_FALSE(IsSquare(ASTC6x6_UNorm));
    // Sizes round up to whole 4x4 blocks: 5 by 4 pixels take 2 by 1 blocks of 16 bytes, giving 32.
    EXPECT_EQ(ComputeMipmapSize(DXT5_UNorm, 5, 4), 32);
}

TEST(GraphicsFormatExtensionsTest, FlagsTwinsAndConversions) {
    EXPECT_TRUE(IsSRGBFormat(R8G8B8A8_SRGB));
    EXPECT_TRUE(Is16BitPackedFormat(R5G6B5_UNorm));
    EXPECT_FALSE(Is16BitPackedFormat(R10G10B10A2_ExtendedRange));
    EXPECT_TRUE(IsAlphaOnlyFormat(A8_UNorm));
    EXPECT_TRUE(IsAlphaTestFormat(R5G5B5A1_UNorm));
    EXPECT_TRUE(IsBCFormat(BC7_SRGB));
    EXPECT_TRUE(IsSwizzleFormat(B8G8R8A8_UNorm));
    EXPECT_FALSE(IsSwizzleFormat(R8G8B8_UNorm));
    EXPECT_TRUE(IsSignedFormat(R16G16B16A16_Float));
    EXPECT_EQ(GetComponentCount(R8G8B8A8_UNorm), 4);
    EXPECT_EQ(ConvertToAlphaFormat(ETC2_RGB_SRGB), ETC2_RGBA_SRGB);
    EXPECT_EQ(GetLinearFormat(DXT1_SRGB), DXT1_UNorm);
    // A channel the format lacks reads as one for alpha.
    EXPECT_EQ(GetSwizzleA(R8G8B8_UNorm), Channel::One);
    EXPECT_EQ(GetFormatString(BC5_UNorm), "BC5_UNorm");
    EXPECT_TRUE(IsCrunchFormat(TextureFormat::DXT5Crunched));

    EXPECT_EQ(ToRenderTextureFormat(TextureFormat::RGB565), RenderTextureFormat::RGB565);
    EXPECT_EQ(ToTextureFormat(RenderTextureFormat::ARGBHalf), TextureFormat::RGBAHalf);
    // The false asks for the linear variant.
    EXPECT_FALSE(IsSRGBFormat(ToGraphicsFormat(ToRenderTextureFormat(TextureFormat::RGBA32), false)));
    EXPECT_EQ(ToGraphicsFormat(RenderTextureFormat::ARGB32, RenderTextureReadWrite::sRGB), R8G8B8A8_SRGB);
    EXPECT_EQ(ToGraphicsFormat(RenderTextureFormat::ARGB32, RenderTextureReadWrite::Default), R8G8B8A8_UNorm);
}

}  // namespace
}  // namespace Zelk::ToolKit::GraphicsFormatExtensions
