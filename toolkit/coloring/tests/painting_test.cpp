#include <gmock/gmock.h>

#include <cstring>

#include "engine/base/thread_pool.h"
#include "toolkit/coloring/painting.h"

namespace Zelk::ToolKit::Coloring {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

/// A square zone of `side` pixels inside a frame of `margin` empty pixels, white on its left two thirds, red beyond.
std::shared_ptr<const ZoneTemplate> Square(int side = 48, int margin = 8) {
    const int size = side + 2 * margin;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(size) * size, 0);
    std::vector<Color32> colours(mask.size(), kWhite);
    for (int y = margin; y < margin + side; ++y) {
        for (int x = margin; x < margin + side; ++x) {
            mask[static_cast<std::size_t>(x + y * size)] = 255;
            if (x >= margin + 2 * side / 3) colours[static_cast<std::size_t>(x + y * size)] = kRed;
        }
    }
    return BakeTemplate({size, size}, Vector2(0, 0), 1, std::move(mask), colours, 2);
}

TEST(ZoneTemplateTest, TheContourRunsAlongTheRimAndWhereTheArtworkChangesColour) {
    const auto zone = Square();
    ASSERT_TRUE(zone);
    const int mid = zone->size.Y / 2;
    EXPECT_EQ(zone->ink[static_cast<std::size_t>(zone->Index(0, mid))], 0) << "outside the zone nothing is drawn";
    EXPECT_GT(zone->ink[static_cast<std::size_t>(zone->Index(8, mid))], 200) << "the rim";
    EXPECT_GT(zone->ink[static_cast<std::size_t>(zone->Index(8 + 32 - 1, mid))], 100) << "the colour edge";
    EXPECT_EQ(zone->ink[static_cast<std::size_t>(zone->Index(16, mid))], 0) << "inside a flat area";
    EXPECT_GT(zone->halo[static_cast<std::size_t>(zone->Index(2, mid))], 0) << "the halo reaches out of the zone";
    EXPECT_EQ(zone->referenceCount, 36);
    EXPECT_EQ(zone->mostCommonColor, kWhite);
    EXPECT_FALSE(BakeTemplate({4, 4}, {}, 1, std::vector<std::uint8_t>(16, 0), std::vector<Color32>(16), 2))
        << "a zone that covers nothing has no template";
}

TEST(TiledCanvasTest, PaintStaysInsideTheZoneAndTheEraserTakesItAway) {
    const auto zone = Square();
    TiledCanvas canvas(zone, 16);
    EXPECT_FALSE(canvas.Stamp({2, 2}, 3, kRed, false)) << "beside the zone nothing changes";
    EXPECT_TRUE(canvas.Tiles().empty());
    EXPECT_TRUE(canvas.Line({4, 30}, {60, 30}, 5, kRed, false));
    EXPECT_EQ(canvas.Paint(30, 30), kRed);
    EXPECT_EQ(canvas.Paint(5, 30).a, 0) << "the line began outside the zone";
    EXPECT_EQ(canvas.Paint(30, 45).a, 0) << "beyond the brush";
    const auto dirty = canvas.TakeDirty();
    ASSERT_TRUE(dirty);
    EXPECT_LE(dirty->first.X, 8);
    EXPECT_FALSE(canvas.TakeDirty()) << "taken once";
    EXPECT_TRUE(canvas.Stamp({30, 30}, 6, {}, true));
    EXPECT_EQ(canvas.Paint(30, 30).a, 0);
    EXPECT_FALSE(canvas.Stamp({30, 30}, 3, {}, true)) << "erasing nothing changes nothing";

    const Pixmap<Color32> flat = canvas.Flatten();
    TiledCanvas again(zone, 32);
    again.Load(flat);
    for (int x = 0; x < zone->size.X; ++x) EXPECT_EQ(again.Paint(x, 30).a, canvas.Paint(x, 30).a) << x;
}

TEST(TiledCanvasTest, TheLookShowsPaintOverTheFillingUnderTheContour) {
    const auto zone = Square();
    const Color32 ink{10, 10, 10, 255};
    EXPECT_EQ(Composite(*zone, kRed, kWhite, ink, zone->Index(0, 0)).a, 0) << "nothing outside the zone";
    EXPECT_EQ(Composite(*zone, {}, kWhite, ink, zone->Index(16, 30)), kWhite);
    EXPECT_EQ(Composite(*zone, kRed, kWhite, ink, zone->Index(16, 30)), kRed);
    EXPECT_EQ(Composite(*zone, kRed, kWhite, ink, zone->Index(8, 30)), ink) << "the contour lies over the paint";
}

TEST(CompletenessTest, TheShareOfReferenceCellsThatArePainted) {
    const auto zone = Square();
    TiledCanvas canvas(zone, 16);
    EXPECT_EQ(MeasureCanvas(*zone, 16, canvas.Snapshot()).completeness, 0);
    for (int y = 8; y < 32; y += 2)
        canvas.Line({4, static_cast<float>(y)}, {60, static_cast<float>(y)}, 2, kRed, false);
    const Measure half = MeasureCanvas(*zone, 16, canvas.Snapshot());
    EXPECT_NEAR(half.completeness, 0.5f, 0.1f);
    canvas.Fill(Color32(0, 0, 255, 255));
    const Measure full = MeasureCanvas(*zone, 16, canvas.Snapshot());
    EXPECT_EQ(full.completeness, 1);
    EXPECT_EQ(full.reached, zone->referenceCount);
    EXPECT_NEAR(full.sumB / full.sumA, 255, 1e-6);
    EXPECT_EQ(full.sumR, 0);
}

TEST(CompletenessTest, AJobMeasuresTheCanvasAsItWasWhenItWasQueued) {
    const auto zone = Square();
    TiledCanvas canvas(zone, 16);
    canvas.Fill(kRed);
    auto snapshot = canvas.Snapshot();
    // Painting after the snapshot writes into copies of the shared tiles.
    canvas.Clear();
    canvas.Stamp({30, 30}, 3, kRed, true);
    canvas.Fill(Color32(0, 0, 0, 0));
    EXPECT_EQ(MeasureCanvas(*zone, 16, snapshot).completeness, 1);
    const auto state = StartMeasure(zone, 16, std::move(snapshot));
    for (int i = 0; i < 1000 && !state->done.load(); ++i) ::Engine::ThreadPool::WaitUntilIdle();
    ASSERT_TRUE(state->done.load());
    EXPECT_EQ(state->result.completeness, 1);
}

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
    EXPECT_EQ(bytes.size(), WritePainting(file, 1, false, false).size() - 5 * 3 * 2) << "half depth halves the data";
    const auto half = ReadPainting(bytes);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->picture(0, 0), Color32(17, 34, 51, 255)) << "these levels are exact in 4 bits";

    const auto smaller = ReadPainting(WritePainting(file, 0.5f, false, false));
    ASSERT_TRUE(smaller);
    EXPECT_EQ(smaller->picture.Size(), Int2D(3, 2));
}

TEST(PaintingFileTest, ADamagedFileIsRefusedWhole) {
    const auto good = WritePainting(SamplePainting(), 1, false, false);
    for (std::size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(ReadPainting(std::span(good).first(length))) << "cut to " << length << " bytes";
    }
    const auto withInt = [&](std::size_t at, std::int32_t value) {
        auto bytes = good;
        std::memcpy(bytes.data() + at, &value, sizeof(value));
        return bytes;
    };
    EXPECT_FALSE(ReadPainting(withInt(0, 1))) << "a tile size of 1";
    EXPECT_FALSE(ReadPainting(withInt(0, 0))) << "a tile size of 0";
    EXPECT_FALSE(ReadPainting(withInt(4, -1))) << "a negative count";
    EXPECT_FALSE(ReadPainting(withInt(4, 1 << 30))) << "more tiles than the file holds";
    auto noWidth = good;
    const std::int16_t zero = 0;
    std::memcpy(noWidth.data() + 8 + 2 * 4, &zero, sizeof(zero));
    EXPECT_FALSE(ReadPainting(noWidth)) << "a picture without width";
}

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
