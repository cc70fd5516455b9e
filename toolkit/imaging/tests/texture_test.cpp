/*
 * Checks the conversion of `Color32` pixmaps to texture bytes and textures and back, and the
 * dithering that prepares them for formats with few levels. The byte tests fix the exact layout,
 * the loss from truncation and the refusal of short buffers or unsupported formats. The dithering
 * tests then show that its output already lies on the format's levels, which is what lets a
 * dithered painting survive packing and unpacking unchanged. Many pixmaps here are `const` and
 * still get written: the constness covers the pixmap object and not its pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/imaging/pixmap_texture.h"
#include "toolkit/imaging/quantization.h"

namespace Zelk::ToolKit::ImageProcessing {
namespace {

using Bytes = std::vector<std::uint8_t>;

Pixmap<Color32> One(Color32 pixel) { return Pixmap<Color32>(1, 1, pixel); }

TEST(TextureBytes, PackEachLayout) {
    // All eight hex digits differ, so any exchange of channels or bytes shows up.
    const Color32 pixel(0x12, 0x34, 0x56, 0x78);
    // Chosen for the 16-bit formats: in four bits 255, 128, 0 and 17 become 15, 7, 0 and 1. As
    // ARGB that is the word 0x1F70, stored as 70 1F. The 128 returns as 7 × 17 = 119, because
    // packing truncates.
    const Color32 bright(255, 128, 0, 17);
    // Each case holds the pixel, the format, its expected bytes and the pixel they unpack to,
    // which differs from the first where the format drops a channel or precision.
    const std::vector<std::tuple<Color32, TextureFormat, Bytes, Color32>> cases = {
        {pixel, TextureFormat::Alpha8, {0x78}, Color32(0, 0, 0, 0x78)},
        {pixel, TextureFormat::RGB24, {0x12, 0x34, 0x56}, Color32(0x12, 0x34, 0x56, 255)},
        {pixel, TextureFormat::RGBA32, {0x12, 0x34, 0x56, 0x78}, pixel},
        {pixel, TextureFormat::ARGB32, {0x78, 0x12, 0x34, 0x56}, pixel},
        {pixel, TextureFormat::BGRA32, {0x56, 0x34, 0x12, 0x78}, pixel},
        {bright, TextureFormat::ARGB4444, {0x70, 0x1F}, Color32(255, 119, 0, 17)},
        {bright, TextureFormat::RGBA4444, {0x01, 0xF7}, Color32(255, 119, 0, 17)},
        {bright, TextureFormat::RGB565, {0xE0, 0xFB}, Color32(255, 125, 0, 255)},
        {Color32(254, 128, 16, 255), TextureFormat::RGBA4444, {0x0F, 0xE7}, Color32(238, 119, 0, 255)},
        {Color32(255, 0, 0, 128), TextureFormat::ARGB4444, {0x00, 0x7F}, Color32(255, 0, 0, 119)},
        {Color32(8, 4, 8, 0), TextureFormat::RGB565, {0x00, 0x00}, Color32(0, 0, 0, 255)},
        {Color32(255, 255, 255, 255), TextureFormat::RGB565, {0xFF, 0xFF}, Color32(255, 255, 255, 255)},
    };
    for (const auto& [color, format, bytes, back] : cases) {
        EXPECT_EQ(PixmapTextureExtensions::ToBytes(One(color), format), bytes) << static_cast<int>(format);
        // The filler 9 differs from both 0 and 255, so a channel that the format lacks must be
        // overwritten and not just left as it was.
        const Pixmap<Color32> unpacked(1, 1, Color32(9, 9, 9, 9));
        PixmapTextureExtensions::FromBytes(unpacked, bytes, format);
        EXPECT_EQ(unpacked.Get(0, 0), back) << static_cast<int>(format);
    }
}

TEST(TextureBytes, KeepToTheirBuffer) {
    const Pixmap<Color32> pixmap(3, 2, Color32(1, 2, 3, 4));
    Bytes data(30, 0xAA);
    // Six pixels of two bytes fill bytes 10 to 21. The 0xAA on either side must survive, and the
    // packed bytes are 0 because channels 1 to 4 lie below the first step of 17.
    PixmapTextureExtensions::ToBytes(pixmap, data, 10, TextureFormat::RGBA4444);
    EXPECT_EQ(data[9], 0xAA);
    EXPECT_EQ(data[10], 0x00);
    EXPECT_EQ(data[22], 0xAA);
    // From byte 19 the 12 bytes would end at 31, one past the buffer of 30. The next check is also
    // short by one byte: 23 where six RGBA32 pixels need 24.
    EXPECT_THROW(PixmapTextureExtensions::ToBytes(pixmap, data, 19, TextureFormat::RGBA4444), RangeError);
    EXPECT_THROW(PixmapTextureExtensions::FromBytes(pixmap, std::span(data).first(23), TextureFormat::RGBA32),
                 RangeError);
    EXPECT_THROW(PixmapTextureExtensions::FromBytes(pixmap, data, -1, TextureFormat::Alpha8), RangeError);
    // `EXPECT_THROW` checks just the type, so the message is tested with a `try`, and `FAIL`
    // catches the case where nothing is thrown.
    try {
        PixmapTextureExtensions::ToBytes(pixmap, TextureFormat::DXT1);
        FAIL() << "packed";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Pixmap<Color32>.ToBytes(): DXT1 not supported");
    }
    try {
        PixmapTextureExtensions::FromBytes(pixmap, data, TextureFormat::DXT1);
        FAIL() << "unpacked";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Pixmap<Color32>.FromBytes(): DXT1 not supported");
    }
    // The refused unpackings above must not have touched any pixels.
    EXPECT_EQ(pixmap.Get(0, 0), Color32(1, 2, 3, 4));
    for (const TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBA32}) {
        // With a width of 0 there are no pixels, so both directions must accept an empty buffer.
        const Pixmap<Color32> none(0, 3);
        EXPECT_TRUE(PixmapTextureExtensions::ToBytes(none, format).empty());
        PixmapTextureExtensions::FromBytes(none, Bytes(), format);
    }

    const Pixmap<Color32> levels(4, 4);
    levels.Apply([](int index, int, int, const Color32&) {
        // Steps of 17 are exactly the values four bits can hold, and 255 minus such a step is
        // another one. Index 3 gives 51 and 204, levels 3 and 12, which expand to the same values.
        const auto level = static_cast<std::uint8_t>(17 * (index % 16));
        return Color32(level, 255 - level, level, 255);
    });
    const Pixmap<Color32> back(4, 4);
    PixmapTextureExtensions::FromBytes(back, PixmapTextureExtensions::ToBytes(levels, TextureFormat::RGBA4444),
                                       TextureFormat::RGBA4444);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back.Pixels()[i], levels.Pixels()[i]);
}

TEST(TextureBytes, UploadTheRightWayUp) {
    const Pixmap<Color32> pixmap(2, 3, Color32(0, 0, 0, 255));
    // One red pixel in row 0 tells the rows apart: if the upload turned the picture over, it would
    // land in row 2.
    pixmap.Set(1, 0, Color32(255, 0, 0, 255));
    const auto texture = PixmapTextureExtensions::ToTexture(pixmap, true);
    EXPECT_EQ(texture->Format(), TextureFormat::RGBA32);
    EXPECT_EQ(texture->filterMode, FilterMode::Point);
    EXPECT_EQ(texture->wrapMode, TextureWrapMode::Clamp);
    EXPECT_EQ(texture->GetPixel(1, 0), Color::Red());
    EXPECT_EQ(Pixmap<Color32>(*texture).Get(1, 0), Color32(255, 0, 0, 255));

    Texture wrong(3, 3);
    EXPECT_THROW(PixmapTextureExtensions::ToTexture(pixmap, wrong), ArgumentError);
    // The size matches this time, so the refusal comes from the kind of texture.
    RenderTexture target(2, 3);
    EXPECT_THROW(PixmapTextureExtensions::ToTexture(pixmap, target), InvalidCastError);
}

TEST(Dithering, SpreadsTheErrorToLaterPixels) {
    // The nearest levels are 0 and 17, with the midpoint at 8.5. The first 8 goes to 0 and passes
    // 7/16 of its error, 3.5, to the right; 11.5 is then nearer 17.
    const Pixmap<Color32> pair(2, 1, Color32(8, 8, 8, 255));
    PixmapQuantization::DitherFloydSteinberg(pair, TextureFormat::RGBA4444);
    EXPECT_EQ(pair.Get(0, 0), Color32(0, 0, 0, 255));
    EXPECT_EQ(pair.Get(1, 0), Color32(17, 17, 17, 255));

    // Now errors also move down. The lower left gets 8 + 2.5 − 1.03 = 9.47 and becomes 17; its
    // error and those from above bring the lower right to about 3.5, which becomes 0.
    const Pixmap<Color32> square(2, 2, Color32(8, 8, 8, 255));
    PixmapQuantization::DitherFloydSteinberg(square, TextureFormat::RGBA4444);
    EXPECT_EQ(square.Get(0, 0).r, 0);
    EXPECT_EQ(square.Get(1, 0).r, 17);
    EXPECT_EQ(square.Get(0, 1).r, 17);
    EXPECT_EQ(square.Get(1, 1).r, 0);

    const Pixmap<Color32> noise(7, 5);
    noise.Apply([](int index, int, int, const Color32&) {
        const auto byte = [&](int k) { return static_cast<std::uint8_t>(index * k * 37 % 256); };
        return Color32(byte(1), byte(3), byte(5), byte(7));
    });
    const Pixmap<Color32> kept = noise.Copy();
    // Eight bits per channel leave no error to spread, so nothing may change, including the alpha
    // that RGB24 does not carry.
    PixmapQuantization::DitherFloydSteinberg(kept, TextureFormat::RGB24);
    EXPECT_EQ(PixmapTextureExtensions::ToBytes(kept), PixmapTextureExtensions::ToBytes(noise));
    PixmapQuantization::DitherFloydSteinberg(noise, TextureFormat::RGBA4444);
    noise.Scan([](const Color32& pixel) {
        for (const int channel : {pixel.r, pixel.g, pixel.b, pixel.a}) EXPECT_EQ(channel % 17, 0);
    });
    const Pixmap<Color32> again = noise.Copy();
    // Dithering a second time finds each channel on a level already, so the errors are zero and
    // the picture stays as it is.
    PixmapQuantization::DitherFloydSteinberg(again, TextureFormat::RGBA4444);
    EXPECT_EQ(PixmapTextureExtensions::ToBytes(again), PixmapTextureExtensions::ToBytes(noise));

    const Pixmap<Color> floats(2, 1, Color(0.5f, 0.5f, 0.5f, 0.5f));
    PixmapQuantization::DitherFloydSteinberg(floats, TextureFormat::RGB565);
    // RGB565 has no alpha, so dithering makes the pixels opaque although they started at 0.5.
    EXPECT_EQ(floats.Get(0, 0).a, 1.f);
    EXPECT_EQ(floats.Get(1, 0).a, 1.f);
}

TEST(TextureBytes, PaintingsComeBackAsTheyWereSaved) {
    const Pixmap<Color32> painting(9, 7);
    painting.Apply([](int index, int x, int y, const Color32&) {
        // Index × 11 passes 255 from index 24 on, and the cast wraps it, which gives blue a varied
        // pattern; alpha runs from 255 down to 193.
        return Color32(static_cast<std::uint8_t>(x * 29), static_cast<std::uint8_t>(y * 37),
                       static_cast<std::uint8_t>(index * 11), static_cast<std::uint8_t>(255 - index));
    });
    const Pixmap<Color32> whole(9, 7);
    PixmapTextureExtensions::FromBytes(whole, PixmapTextureExtensions::ToBytes(painting), TextureFormat::RGBA32);
    EXPECT_EQ(PixmapTextureExtensions::ToBytes(whole), PixmapTextureExtensions::ToBytes(painting));

    // Four bits would lose detail from the raw painting, so it is dithered first, and the reloaded
    // copy is compared with the dithered one.
    const Pixmap<Color32> dithered = painting.Copy();
    PixmapQuantization::DitherFloydSteinberg(dithered, TextureFormat::RGBA4444);
    const Pixmap<Color32> reloaded(9, 7);
    PixmapTextureExtensions::FromBytes(reloaded, PixmapTextureExtensions::ToBytes(dithered, TextureFormat::RGBA4444),
                                       TextureFormat::RGBA4444);
    EXPECT_EQ(PixmapTextureExtensions::ToBytes(reloaded), PixmapTextureExtensions::ToBytes(dithered));
}

}  // namespace
}  // namespace Zelk::ToolKit::ImageProcessing
