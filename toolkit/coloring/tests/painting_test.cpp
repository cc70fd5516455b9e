/*
 * Round-trip tests for two binary layouts, a painting and a set of placed tiles. The painting from
 * SamplePainting goes through WritePainting and back through ReadPainting at full size, packed and
 * scaled down. Its bytes are also cut short or overwritten at fixed offsets, and the reader must
 * then return nothing. The text writers are held to the same bytes as the vector writers, and
 * PicturePixelsAt to the offset where the pixels really begin.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/coloring/painting.h"

namespace Zelk::ToolKit::Coloring {
namespace {

// Width and height differ, so swapped axes would show. The last pixel is fully transparent but
// still has red in it, so dropping the colour of clear pixels would break the round trip. The two
// tiles put the picture's width at byte 16, which the damage test relies on.
PaintingFile SamplePainting() {
    PaintingFile file;
    file.tileSize = 64;
    file.nonemptyTiles = {{0, 0}, {1, 2}};
    file.picture = Pixmap<Color32>(5, 3, Color32(17, 34, 51, 255));
    file.picture(4, 2) = Color32(255, 0, 0, 0);
    file.contourCount = 7;
    file.averageColor = Color32(1, 2, 3, 255);
    return file;
}

TEST(PaintingFileTest, APaintingComesBackAsItWasWritten) {
    const PaintingFile file = SamplePainting();
    const auto full = ReadPainting(WritePainting(file, 1, false, false));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->tileSize, 64);
    EXPECT_EQ(full->nonemptyTiles, file.nonemptyTiles);
    EXPECT_EQ(full->picture.Size(), file.picture.Size());
    EXPECT_EQ(full->picture(0, 0), file.picture(0, 0));
    EXPECT_EQ(full->picture(4, 2), file.picture(4, 2));
    EXPECT_EQ(full->contourCount, 7);
    EXPECT_EQ(full->averageColor, file.averageColor);

    const auto bytes = WritePainting(file, 1, true, false);
    // Fifteen pixels at 2 bytes instead of 4 save 30 bytes; the rest of the file keeps its size.
    EXPECT_EQ(bytes.size(), WritePainting(file, 1, false, false).size() - 5 * 3 * 2) << "half depth halves the data";
    const auto half = ReadPainting(bytes);
    ASSERT_TRUE(half);
    // 17, 34, 51 and 255 are 0x11, 0x22, 0x33 and 0xFF: both hex digits are equal, so one digit is
    // enough to restore each.
    EXPECT_EQ(half->picture(0, 0), Color32(17, 34, 51, 255)) << "these levels are exact in 4 bits";

    const auto smaller = ReadPainting(WritePainting(file, 0.5f, false, false));
    ASSERT_TRUE(smaller);
    // Half of 5 by 3 is 2.5 by 1.5, and both sides go up.
    EXPECT_EQ(smaller->picture.Size(), Int2D(3, 2));
}

TEST(PaintingFileTest, ADamagedFileIsRefusedWhole) {
    const auto good = WritePainting(SamplePainting(), 1, false, false);
    // The loop stops one byte short of the full size, since the whole file is valid.
    for (std::size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(ReadPainting(std::span(good).first(length))) << "cut to " << length << " bytes";
    }
    // Each call patches its own copy of the good bytes, so one damage does not carry over into the
    // next. Byte 0 starts the tile size and byte 4 the tile count.
    const auto withInt = [&](std::size_t at, std::int32_t value) {
        auto bytes = good;
        std::memcpy(bytes.data() + at, &value, sizeof(value));
        return bytes;
    };
    EXPECT_FALSE(ReadPainting(withInt(0, 1))) << "a tile size of 1";
    for (const std::int32_t small : {2, 4}) {
        const auto read = ReadPainting(withInt(0, small));
        ASSERT_TRUE(read) << "a canvas of tiles of " << small << " pixels is kept too";
        EXPECT_EQ(read->tileSize, small);
    }
    EXPECT_FALSE(ReadPainting(withInt(0, 0))) << "a tile size of 0";
    EXPECT_FALSE(ReadPainting(withInt(4, -1))) << "a negative count";
    // At 4 bytes a tile this count asks for 2^32 bytes, which wraps to 0 in 32-bit arithmetic, so
    // a length check done that way would let it pass.
    EXPECT_FALSE(ReadPainting(withInt(4, 1 << 30))) << "more tiles than the file holds";
    auto noWidth = good;
    const std::int16_t zero = 0;
    // The 16-bit width follows 8 bytes of tile size and count and two tiles of 4 bytes each.
    std::memcpy(noWidth.data() + 8 + 2 * 4, &zero, sizeof(zero));
    EXPECT_FALSE(ReadPainting(noWidth)) << "a picture without width";
}

TEST(PaintingFileTest, TheTilesOfAZoneWithoutATemplateComeBackWithTheirPlace) {
    TilesFile file;
    file.position = Vector3(-3.5f, 2, 0);
    file.scale = Vector3(0.5f, 0.5f, 1);
    file.tileSize = 8;
    // The negative column checks that tile positions keep their sign.
    file.tiles.push_back({-1, 2, Pixmap<Color32>(8, 8, Color32(9, 8, 7, 200))});
    const auto bytes = WriteTiles(file);
    // 24 bytes of position and scale, 8 more before the tiles, then 12 bytes and 256 of pixels for
    // the one tile: 300 in all.
    EXPECT_EQ(bytes.size(), 6u * 4 + 8 + (4 * 2 + 4 + 8 * 8 * 4));
    const auto back = ReadTiles(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->position, file.position);
    EXPECT_EQ(back->scale, file.scale);
    ASSERT_EQ(back->tiles.size(), 1u);
    EXPECT_EQ(back->tiles[0].x, -1);
    EXPECT_EQ(back->tiles[0].pixels(7, 7), Color32(9, 8, 7, 200));
    // An empty input, a cut inside the 32 bytes before the first tile, and a cut in the last
    // pixel.
    for (std::size_t length : {std::size_t{0}, std::size_t{30}, bytes.size() - 1}) {
        EXPECT_FALSE(ReadTiles(std::span(bytes).first(length))) << length;
    }
    // Only the width departs from the tile size of 8, so comparing heights alone would miss it.
    file.tiles[0].pixels = Pixmap<Color32>(4, 8);
    EXPECT_FALSE(ReadTiles(WriteTiles(file))) << "a tile of another size than the canvas's";
}

TEST(PaintingFileTest, TheTextHandedToTheWriterHoldsTheFileByteForByte) {
    // The sizes are compared first, which keeps memcmp within both buffers.
    const auto same = [](const std::string& text, const std::vector<std::uint8_t>& bytes) {
        return text.size() == bytes.size() && std::memcmp(text.data(), bytes.data(), bytes.size()) == 0;
    };
    PaintingFile painting = SamplePainting();
    painting.picture(1, 1) = Color32(250, 3, 120, 77);
    for (const auto& [scale, half] : {std::pair{1.f, false}, std::pair{1.f, true}, std::pair{0.5f, false}}) {
        const auto bytes = WritePainting(painting, scale, half, half);
        EXPECT_TRUE(same(WritePaintingText(painting, scale, half, half), bytes)) << scale << " " << half;
        EXPECT_EQ(bytes.capacity(), bytes.size()) << "the file is sized once";
    }
    TilesFile tiles;
    tiles.tileSize = 4;
    tiles.tiles.push_back({0, 1, Pixmap<Color32>(4, 4, Color32(1, 2, 3, 4))});
    tiles.tiles.push_back({2, -1, Pixmap<Color32>(4, 4, Color32(200, 100, 50, 255))});
    EXPECT_TRUE(same(WriteTilesText(tiles), WriteTiles(tiles)));
    EXPECT_EQ(WriteTiles(tiles).capacity(), WriteTiles(tiles).size());
}

TEST(PaintingFileTest, ThePicturesPixelsLieInTheFileAsTheyAreOnlyAtFullSizeAndDepth) {
    PaintingFile painting = SamplePainting();
    painting.picture(1, 1) = Color32(250, 3, 120, 77);
    for (const std::size_t tiles : {std::size_t{0}, std::size_t{2}, std::size_t{5}}) {
        // The sample has two tiles: the first pass erases them and the later ones append copies of
        // {3, 4}. Each tile pushes the pixels 4 bytes further on, so a fixed offset would fail.
        painting.nonemptyTiles.resize(tiles, {3, 4});
        const auto at = PicturePixelsAt(painting, 1, false);
        ASSERT_TRUE(at) << tiles;
        const auto bytes = WritePainting(painting, 1, false, false);
        ASSERT_EQ(bytes.size(), *at + 15 * 4 + 8) << "the picture, then the count and the colour";
        EXPECT_EQ(std::memcmp(bytes.data() + *at, painting.picture.Pixels().data(), 15 * 4), 0) << tiles;
    }
    EXPECT_FALSE(PicturePixelsAt(painting, 1, true)) << "packed";
    EXPECT_FALSE(PicturePixelsAt(painting, 0.5f, false)) << "smaller";
    EXPECT_TRUE(PicturePixelsAt(painting, 0, false)) << "a scale of 0 keeps the picture whole, as the writer does";
}

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
