/*
 * Follows a zone from its coverage mask through the authored fields and the baked textures to the
 * reckoning of how much of it is painted. The steps that need no scene are called directly with
 * small inputs whose results can be worked out by hand. The completeness tests fill one job with
 * tiles and run it on the calling thread. The memory and performance tests need the engine
 * fixture, the module's types registered and a settings component in the scene. The performance
 * results are static, so their fixture puts them back after each test; otherwise one test's values
 * would reach the next.
 */
#include <gmock/gmock.h>

#include "engine/base/sanitizers.h"

#ifdef HEAP_IS_THE_SANITIZERS
#include <sanitizer/allocator_interface.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <string>

#include "engine/assets/preferences.h"
#include "engine/base/thread_pool.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/heap_in_use.h"
#include "toolkit/coloring/completeness.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/performance_test.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/coloring/template_authoring.h"
#include "toolkit/coloring/zone_baking.h"

namespace Zelk::ToolKit::Coloring {
namespace {

/// The lengths of the steps of a zone's hint path, in its local units.
std::vector<float> HintSteps(const TemplateAuthoring::Authored& authored) {
    // The points are fractions of the area, so each difference is scaled by the area's width and
    // height before its length is taken: 0.05 across an area 120 wide is a step of 6. A path of n
    // points gives n - 1 steps, and an empty or single-point path gives none. The metadata must
    // hold at least one path.
    std::vector<float> steps;
    const auto& points = (*authored.metadata.PaintPaths)[0].Points;
    for (std::size_t i = 1; i < points.size(); ++i)
        steps.push_back(((points[i] - points[i - 1]) * Vector2(authored.area.width, authored.area.height)).Magnitude());
    return steps;
}

// The ramp is the distance above the level times e, until that distance passes g and the result
// jumps to 255. With level 127, the value 177 is 50 above and gives 50 * 5 = 250, while 178 is 51
// above and gives 255.
TEST(ZoneBakingTest, TheRampCutsEachFieldAtItsLevel) {
    // A field that changes by a tenth of its range across a painting pixel: e = 5, g = 50.
    const BakeCut cut = BakeCut::For(Vector2(25.5f * 100, 0), 100, 100, Vector4(0, 0, 2, 0));
    EXPECT_EQ(cut.e, 5);
    EXPECT_EQ(cut.g, 50);
    EXPECT_EQ(cut.levels[0], 127);
    // The third offset, 2, counts in tenths: 0.5 - 0.2 = 0.3 of the range, a level of 76 against
    // 127 without an offset. Levels are cut to whole numbers, not rounded: 0.5 * 255 = 127.5 gives
    // 127.
    EXPECT_EQ(cut.levels[2], static_cast<int>((0.5f - 0.1f * 2) * 255)) << "an offset moves the edge";
    EXPECT_EQ(cut.Ramp(127, 127), 0) << "at the level";
    EXPECT_EQ(cut.Ramp(128, 127), 5) << "one step above";
    EXPECT_EQ(cut.Ramp(177, 127), 250);
    EXPECT_EQ(cut.Ramp(178, 127), 255) << "more than g above";

    // 51000 over 100 pixels is 510 a pixel, twice the whole range, so e comes out as 0. The slope
    // then adds nothing and the ramp is a bare step from 0 to 255.
    const BakeCut coarse = BakeCut::For(Vector2(255.f * 200, 0), 100, 100, Vector4());
    EXPECT_EQ(coarse.e, 0);
    EXPECT_EQ(coarse.Ramp(127 + 254, 127), 0);
    EXPECT_EQ(coarse.Ramp(127 + 255, 127), 255) << "only above L + 254";
}

TEST(ZoneBakingTest, TheZoneComposesItsLayersInTheirColours) {
    const BakeCut cut = BakeCut::For(Vector2(25.5f * 100, 25.5f * 100), 100, 100, Vector4());
    // The colours stand in the order of the fields' channels: r fills, b draws the contour and a
    // the dashes. Each has a distinct value, so the zone's colour tells which layer won.
    ZoneColours colours{{255, 255, 255, 255}, {250, 250, 250, 255}, {10, 20, 30, 255}, {200, 0, 0, 255}};
    Color32 mask, zone;
    // The red and green fields are both full here, yet the zone takes colours.r and not the
    // slightly darker colours.g: the green layer is kept in the mask but does not tint the zone.
    BakePixel(Color32(255, 255, 0, 0), cut, -0.25f, colours, true, mask, zone);
    EXPECT_EQ(mask, Color32(255, 255, 0, 0));
    EXPECT_EQ(zone, colours.r) << "the filling where no line lies";
    // Blue and alpha are both full, so the contour and a dash meet on this pixel. The zone shows
    // the dash's colour, which means that the dashes lie over the contour.
    BakePixel(Color32(255, 0, 255, 255), cut, -0.25f, colours, true, mask, zone);
    EXPECT_EQ(mask.a, 255) << "the dashes mix the blue and the alpha fields";
    EXPECT_EQ(zone, Color32(200, 0, 0, 255));
    BakePixel(Color32(255, 0, 255, 0), cut, -0.25f, colours, true, mask, zone);
    EXPECT_EQ(zone, Color32(10, 20, 30, 255)) << "the contour";
    // The change stays in force for the calls below. The next call bakes the same field pixel as
    // the one before it, so the different zone colour comes from this alpha alone.
    colours.b.a = 0;
    BakePixel(Color32(255, 0, 255, 0), cut, -0.25f, colours, true, mask, zone);
    EXPECT_EQ(mask.b, 255) << "the mask keeps the layer";
    EXPECT_EQ(zone, colours.r) << "a colour without alpha takes its layer out of the zone";
    BakePixel(Color32(0, 0, 0, 0), cut, -0.25f, colours, false, mask, zone);
    EXPECT_EQ(zone, Color32(0, 0, 0, 0)) << "without the dotted line the zone stays clear";
}

// Eight bytes make two pixels of four channels, so pixel (1, 0) is the second group, 50 to 80. The
// pixel is read back only in the readable case, as the other texture is not meant to give its
// pixels.
TEST(ZoneBakingTest, ABakedTextureOfBytesIsReadableOnlyWhenAsked) {
    const std::vector<std::uint8_t> bytes{10, 20, 30, 40, 50, 60, 70, 80};
    for (const bool readable : {true, false}) {
        const auto texture = MakeBakedTex(2, 1, bytes, false, readable);
        EXPECT_EQ(texture->IsReadable(), readable);
        EXPECT_EQ(texture->wrapMode, TextureWrapMode::Clamp);
        if (readable) EXPECT_EQ(texture->GetPixel(1, 0), Color32(50, 60, 70, 80));
    }
}

struct ZoneBakingMemoryTest : EngineTest {
    ZoneBakingMemoryTest() {
        // The types are registered before the component is added, so that the settings are made
        // with the module's types already known to the engine.
        RegisterTypes();
        SceneObject::Create("Settings")->AddComponent<ContourAnalyzisSettings>();
    }
};

// A bake holds three pictures of the painting's size at once, not five: the resampled template, the mask, and the
// zone's texture, into which its picture goes a band of rows at a time; the template goes before the mask's texture is
// made.
TEST_F(ZoneBakingMemoryTest, ABakeHoldsThreePicturesOfThePaintingsSizeAtOnce) {
    // Small uniform fields are enough, since the bake resamples them to the painting's size. Red
    // and green are full, while blue and alpha at 0.2 stay below the middle level of the cut.
    Texture fields(64, 64);
    fields.Fill(Color(1, 1, 0.2f, 0.2f));
    fields.Apply();
    // At 4096 x 2100 a picture is 33 MB: the allocator maps each anew and gives it back when it is freed.
    constexpr double kPicture = 4096.0 * 2100 * 4 / (1 << 20);
    // The results are declared outside the bake, so the mask and both textures outlive the call
    // instead of being freed within it.
    std::shared_ptr<Pixmap<Color32>> mask;
    std::shared_ptr<TileSet> tiles;
    std::shared_ptr<Texture> maskTexture, zoneTexture;
    // The baseline is taken after the fields are made, so they do not count towards the rise. It
    // is 0 where the sanitizer's allocator counts and the peak so far where the kernel tells it;
    // subtracting it below serves both.
    const double start = HeldPeak(true);
#ifdef HEAP_IS_THE_SANITIZERS
    ASSERT_EQ(start, 0) << "the sanitizer's allocator tells each block made and freed";
#else
    ASSERT_GT(start, 0) << "the kernel tells the resident peak";
#endif
    BakeTextures("zone", Int2D(4096, 2100), &fields, Vector2(16, 16), nullptr, mask, tiles, maskTexture, zoneTexture);
    ASSERT_TRUE(mask && maskTexture && zoneTexture);
    EXPECT_EQ(zoneTexture->Width(), 4096);
    // The peak is kept, not the present use, so pictures that the bake has freed by now still
    // count if they were held together with others.
    const double rise = HeldPeak() - start;
#ifdef HEAP_IS_THE_SANITIZERS
    StopCountingHeld();
    EXPECT_GT(rise, 2.5 * kPicture) << "the count sees the bake's pictures";
#endif
    // A picture is about 32.8 MB, so the limit is about 115 MB: three pictures and half a
    // picture's room for tiles and smaller blocks. A fourth picture held at the same time would
    // pass it.
    EXPECT_LT(rise, 3.5 * kPicture) << rise / kPicture << " pictures";
}

// With a limit of 512 the longer side of 400 by 200 becomes 512 and the other follows in
// proportion, 200 * 512 / 400 = 256. With 0 the plain w and h are taken instead of the scaled
// ones.
TEST(ZoneBakingTest, PaintingSizesAndTiles) {
    RequiredSize wide;
    wide.scaledW = 400;
    wide.scaledH = 200;
    EXPECT_EQ(PaintingSizeFor(wide, 512), Int2D(512, 256));
    wide.w = 400;
    wide.h = 200;
    EXPECT_EQ(PaintingSizeFor(wide, 0), Int2D(400, 200));
    const RequiredSize on = RequiredSize::Of(Vector2(300, 400), Vector2(0, 250), 2);
    EXPECT_EQ(on.w, 250);
    EXPECT_EQ(on.h, 125);
    // Tiles of 128 pixels are laid 127 apart, as neighbours share a column or a row. In whole
    // numbers 255 / 127 + 1 = 3 columns and 128 / 127 + 1 = 2 rows.
    const auto tiles = AllTilesOf(254, 127, 128);
    EXPECT_EQ(tiles->size(), 3u * 2u) << "(254 + 1) / 127 + 1 columns, (127 + 1) / 127 + 1 rows";
}

TEST(ZoneBakingTest, TheAuthoringStepDrawsTheFieldsAndTheMetadata) {
    const int side = 120;
    std::vector<std::uint8_t> mask(side * side, 0);
    std::vector<Color32> colours(mask.size(), Color32(255, 255, 255, 255));
    // The zone is a square of pixels 20 to 99 on both axes. Column 5 is thus 15 pixels outside,
    // column 21 one pixel inside the rim, and (60, 60) about 40 from the nearest edge.
    for (int y = 20; y < 100; ++y) {
        for (int x = 20; x < 100; ++x) mask[static_cast<std::size_t>(x + y * side)] = 255;
    }
    const auto authored = TemplateAuthoring::FromCoverage({side, side}, Vector2(-60, -60), 1, mask, colours);
    ASSERT_TRUE(authored);
    const Pixmap<Color32>& f = authored->fields;
    EXPECT_LT(f(5, 60).r, 20) << "far outside";
    EXPECT_GT(f(60, 60).r, 200) << "deep inside the zone";
    EXPECT_GT(f(60, 60).g, 200) << "and the area to paint";
    EXPECT_LT(f(60, 60).b, 127) << "away from the contour";
    EXPECT_GT(f(21, 60).b, 127) << "on the rim";
    EXPECT_LT(f(21, 60).g, 127) << "where the contour runs nobody paints";
    EXPECT_EQ(authored->area, Rect(-60, -60, 120, 120));
    EXPECT_EQ(authored->mostCommonColor, Color32(255, 255, 255, 255));

    // The metadata is written to bytes and read back first, so the checks below cover the stored
    // form as well as what the authoring made.
    const auto metadata = LegacyDrawing::ContourMetadata::FromBytes(authored->metadata.ToBytes());
    ASSERT_TRUE(metadata && metadata->RefMap);
    EXPECT_GT(metadata->TotalCount, 4);
    EXPECT_EQ(metadata->TotalWeight, metadata->TotalCount);
    EXPECT_EQ(static_cast<int>(metadata->Points->size()), metadata->TotalCount) << "the win visits each reference";
    const auto& map = *metadata->RefMap;
    for (int i = 0; i < map.Count(); ++i) {
        // The low 24 bits of a cell hold the index of its reference cell and the bits above hold
        // flags, so the mask must come before any comparison. A reference cell names itself, so
        // following any cell once must end on such a cell. The bound is asserted first because k
        // is then used as an index.
        const int k = map.Pixels().data()[i] & 0xFFFFFF;
        ASSERT_LT(k, map.Count());
        EXPECT_EQ(map.Pixels().data()[k] & 0xFFFFFF, k) << "every cell accounts a reference cell";
    }
    ASSERT_EQ(metadata->PaintPaths->size(), 1u);
    for (const Vector2& p : (*metadata->PaintPaths)[0].Points) {
        EXPECT_TRUE(p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1) << "normalised to the rectangle";
    }
    // The single square has no gap to jump, so no step may be longer than the hint step. The 0.01
    // absorbs the rounding from scaling the fractions back.
    EXPECT_THAT(HintSteps(*authored), testing::Each(testing::Le(TemplateAuthoring::kHintStep + 0.01f)))
        << "the hand walks the whole path over one area";
    // A mask without any coverage gives no result at all rather than empty fields.
    EXPECT_FALSE(
        TemplateAuthoring::FromCoverage({4, 4}, {}, 1, std::vector<std::uint8_t>(16), std::vector<Color32>(16)));
}

TEST(ZoneBakingTest, TheAuthoringStepMakesTheSameFieldsWhenTheWorkersAreKeptByOtherJobs) {
    const int side = 96;
    std::vector<std::uint8_t> mask(side * side, 0);
    std::vector<Color32> colours(mask.size(), Color32(255, 255, 255, 255));
    // The left edge slants, from x = 12 on row 10 to x = 31 on row 85, and the colour changes past
    // x = 50, so rows differ from each other and a row worked out in the wrong place would show.
    for (int y = 10; y < 86; ++y) {
        for (int x = 10 + y / 4; x < 86; ++x) {
            mask[static_cast<std::size_t>(x + y * side)] = 255;
            if (x > 50) colours[static_cast<std::size_t>(x + y * side)] = Color32(20, 40, 200, 255);
        }
    }
    const auto author = [&] { return TemplateAuthoring::FromCoverage({side, side}, Vector2(0, 0), 1, mask, colours); };
    // This run is made while the workers are free and serves as the reference for the one made
    // while they are held.
    const auto free = author();
    ASSERT_TRUE(free);

    // Every worker waits, and the jobs queued after theirs with them.
    std::promise<void> release;
    // A shared future can be copied into every queued job, so that the one release below lets them
    // all go.
    const std::shared_future<void> released = release.get_future().share();
    for (int i = 0; i < 64; ++i) ThreadPool::Queue([released] { released.wait(); });
    // The authoring gets a thread of its own outside the pool. It can start though the workers are
    // held, and this thread stays free to time it.
    auto held = std::async(std::launch::async, author);
    const bool done = held.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // The release comes before the assertion on done. A failed assertion leaves the test, and the
    // future from std::async waits in its destructor for the authoring to end; with the workers
    // still held that wait might never finish.
    release.set_value();
    ThreadPool::WaitUntilIdle();
    ASSERT_TRUE(done) << "the authoring waited for the workers";
    const auto authored = held.get();
    ASSERT_TRUE(authored);
    const auto& fields = authored->fields.Pixels();
    const auto& freeFields = free->fields.Pixels();
    // The lengths are compared first and end the test if they differ, since std::equal reads the
    // second range as far as the first one goes.
    ASSERT_EQ(fields.Length(), freeFields.Length());
    EXPECT_TRUE(std::equal(fields.begin(), fields.end(), freeFields.begin()));
    EXPECT_EQ(authored->metadata.ToBytes(), free->metadata.ToBytes());
}

/// Two areas side by side with a gap wider than a brush: the hint path goes over both in every row, a point every
/// step, and leaves the area to paint only in jumps across the gap.
TEST(ZoneBakingTest, TheHintPathWalksTheAreaToPaintRowByRowAndJumpsOnlyAcrossGaps) {
    const Int2D size{240, 100};
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(size.X * size.Y), 0);
    // The areas span columns 10 to 89 and 150 to 229, which leaves a gap of 60 pixels between
    // them.
    for (int y = 10; y < 90; ++y) {
        for (int x = 10; x < 90; ++x) mask[static_cast<std::size_t>(x + y * size.X)] = 255;
        for (int x = 150; x < 230; ++x) mask[static_cast<std::size_t>(x + y * size.X)] = 255;
    }
    const std::vector<Color32> colours(mask.size(), Color32(255, 255, 255, 255));
    const auto authored = TemplateAuthoring::FromCoverage(size, Vector2(0, 0), 1, mask, colours);
    ASSERT_TRUE(authored);
    const auto& points = (*authored->metadata.PaintPaths)[0].Points;
    // Scales a normalised point to a pixel of the fields, cutting off the fraction, and asks
    // whether green lies above the middle level. The coordinates must be below 1, or the index
    // would pass the last column or row.
    const auto paintable = [&](Vector2 p) {
        return authored
                   ->fields(static_cast<int>(p.x * static_cast<float>(size.X)),
                            static_cast<int>(p.y * static_cast<float>(size.Y)))
                   .g > 127;
    };
    std::map<int, int> pointsOnRow;
    int jumps = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_TRUE(paintable(points[i])) << "point " << i << " lies on the area to paint";
        ++pointsOnRow[static_cast<int>(points[i].y * static_cast<float>(size.Y))];
        if (i == 0) continue;
        const Vector2 d = (points[i] - points[i - 1]) * Vector2(static_cast<float>(size.X), static_cast<float>(size.Y));
        if (d.Magnitude() <= TemplateAuthoring::kHintStep + 0.01f) continue;
        ++jumps;
        // The middle of a jump must lie off the area to paint: going from x = 80 to x = 160 it is
        // x = 120, inside the gap. A long step within one area would have its middle on paint and
        // fail.
        EXPECT_FALSE(paintable((points[i] + points[i - 1]) * 0.5f)) << "a longer step only crosses the gap";
    }
    // A row holds many points; the steps between rows a few each.
    const auto rows = std::ranges::count_if(pointsOnRow, [](const auto& row) { return row.second > 10; });
    // With a single row there would be no passage from one row to the next, and the count of jumps
    // below would prove nothing about it.
    EXPECT_GE(rows, 2);
    // Rows that each began on the same side would need a second crossing to get back, nearly two
    // jumps a row. Equality holds when a row begins in the area where the one before ended.
    EXPECT_EQ(jumps, rows) << "one jump across the gap a row: the rows join inside an area";
    const auto [left, right] = std::ranges::minmax(points, {}, &Vector2::x);
    EXPECT_LT(left.x * static_cast<float>(size.X), 20) << "from near one end of a row";
    EXPECT_GT(right.x * static_cast<float>(size.X), 220) << "to near the other";
}

/// A 6 × 6 painting of one tile of size 8 whose reference map has one cell a pixel.
struct CompletenessTest : testing::Test {
    std::shared_ptr<CompletenessJob> job = std::make_shared<CompletenessJob>();
    Pixmap<std::int32_t> refs{6, 6};
    Pixmap<Color32> painting{6, 6, Color32(255, 255, 255, 0)};

    CompletenessTest() {
        job->tile_size = 8;
        job->dst_w = job->dst_h = 6;
        // Each cell names itself at first, so every painted pixel accounts exactly its own cell,
        // numbered x + y * 6, until a test changes the map.
        for (int i = 0; i < 36; ++i) refs.Pixels().data()[i] = i;
        job->ref_w = job->ref_h = 6;
        job->ref_pixels = std::make_shared<Pixmap<std::int32_t>>(refs);
        job->ref_threshold = CompletenessJob::Threshold(0.5f);
    }
    /// The tiles' grids, which the job reads in place.
    std::map<std::pair<int, int>, std::shared_ptr<Pixmap<Color32>>> grids;

    // Sets one pixel of a tile's grid. The first use of a tile makes a clear grid and hands it to
    // the job once; later calls write into that same grid, so they must come before the job runs.
    // The grid is 8 by 8 even where a test gives the job a smaller tile size.
    void Paint(int tx, int ty, int x, int y, Color32 c) {
        auto& grid = grids[{tx, ty}];
        if (!grid) {
            grid = std::make_shared<Pixmap<Color32>>(8, 8, Color32(0, 0, 0, 0));
            job->tiles.push_back({tx, ty, grid});
        }
        (*grid)(x, y) = c;
    }
};

TEST_F(CompletenessTest, PaintedPixelsAccountTheirCellsAndTheirFlaggedNeighbours) {
    EXPECT_EQ(job->ref_threshold, 128);
    Paint(0, 0, 3, 3, Color32(200, 0, 0, 255));  // painting pixel (2, 2)
    Paint(0, 0, 4, 3, Color32(0, 0, 200, 100));  // below the threshold
    // Pixel (2, 2) is cell 2 + 2 * 6 = 14. Its two flags add the cell in the next column, 15, and
    // the one in the next row, 20.
    refs(2, 2) =
        14 | static_cast<std::int32_t>(LegacyDrawing::ContourRefMap::BIT_NB1 | LegacyDrawing::ContourRefMap::BIT_NB3);
    // Cell 35 is the last of the 36, at (5, 5), so the flagged neighbour falls outside the map and
    // must be left out rather than counted or read.
    refs(3, 3) = 35 | static_cast<std::int32_t>(LegacyDrawing::ContourRefMap::BIT_NB7);  // beyond the map
    Paint(0, 0, 4, 4, Color32(0, 0, 0, 255));
    job->ProcessingThread_MainLoop();
    ASSERT_TRUE(job->done);
    EXPECT_EQ(job->ref_count, 4) << "cell 14 with 15 and 20, and 35 whose neighbour lies outside";
    job->LayInto(painting);
    EXPECT_EQ(painting(3, 2), Color32(0, 0, 200, 100)) << "a faint pixel still colours the painting";
    EXPECT_EQ(painting(2, 2), Color32(200, 0, 0, 255));
    EXPECT_EQ(painting(0, 0), Color32(0, 0, 0, 0)) << "the tile's unpainted pixels too";
    // The alpha sums take in the faint pixel too, though it accounts no cell: the threshold
    // governs the cells, not the colour sums. Red times alpha gets a share from the first pixel
    // alone, as the other two have no red.
    EXPECT_EQ(job->sumA, 255 + 100 + 255);
    EXPECT_EQ(job->sumRA, 200 * 255);
    EXPECT_EQ(job->NonemptyTiles.size(), 1u);
}

TEST_F(CompletenessTest, TheMaskClipsAndASharedColumnMarksTheTileToTheLeft) {
    job->tile_size = 4;  // a step of 3: tile 1 starts at canvas 3, painting pixel 2
    job->dst_w = job->dst_h = 6;
    auto mask = std::make_shared<Pixmap<std::uint8_t>>(6, 6, std::uint8_t{255});
    (*mask)(5, 5) = 0;
    job->msk_pixels = mask;
    Paint(1, 0, 0, 1, Color32(1, 2, 3, 255));  // painting pixel (2, 0), on tile 1's first column
    // The tile starts at canvas (3, 3), so its pixel (3, 3) is canvas (6, 6), and one less on each
    // axis gives the painting pixel.
    Paint(1, 1, 3, 3, Color32(1, 2, 3, 255));  // painting pixel (5, 5), outside the mask
    job->ProcessingThread_MainLoop();
    EXPECT_EQ(job->ref_count, 1);
    job->LayInto(painting);
    // The mask takes away the alpha only; the colour stays in the painting.
    EXPECT_EQ(painting(5, 5), Color32(1, 2, 3, 0)) << "clipped by the mask";
    EXPECT_EQ(painting(2, 0), Color32(1, 2, 3, 255)) << "painted on tile 1's first column";
    EXPECT_TRUE(job->NonemptyTiles.contains(Int2D(1, 0)));
    // With a step of 3 and a size of 4, tile 0 covers canvas columns 0 to 3, and column 3 is also
    // tile 1's first. Paint there must mark both tiles, or the left one would be taken for empty.
    EXPECT_TRUE(job->NonemptyTiles.contains(Int2D(0, 0))) << "the column is shared with tile 0";
    EXPECT_FALSE(job->NonemptyTiles.contains(Int2D(1, 1))) << "its paint lies outside the mask";
}

TEST_F(CompletenessTest, ACancelledJobGivesNothing) {
    Paint(0, 0, 3, 3, Color32(200, 0, 0, 255));
    // The job is cancelled before it starts, so done stays false and tells the caller that the
    // counts are not results.
    job->enabled = false;
    job->ProcessingThread_MainLoop();
    EXPECT_FALSE(job->done);
    EXPECT_EQ(job->ref_count, 0);
}

TEST_F(CompletenessTest, ACoarserReferenceMapIsSampledByThePaintingsColumnsAndRows) {
    // Three cells across and two down, for a painting of six by six: two columns and three rows a cell.
    job->ref_w = 3;
    job->ref_h = 2;
    auto coarse = std::make_shared<Pixmap<std::int32_t>>(3, 2);
    for (int i = 0; i < 6; ++i) coarse->Pixels().data()[i] = i;
    job->ref_pixels = coarse;
    const Color32 red(255, 0, 0, 255);
    Paint(0, 0, 1, 1, red);  // painting (0, 0): cell 0
    Paint(0, 0, 2, 1, red);  // painting (1, 0): cell 0 again
    // Column 2 * 3 / 6 = 1 and row 3 * 2 / 6 = 1 in whole numbers, so the cell is 1 + 1 * 3 = 4.
    Paint(0, 0, 3, 4, red);  // painting (2, 3): cell 4
    Paint(0, 0, 6, 6, red);  // painting (5, 5): cell 5
    job->ProcessingThread_MainLoop();
    // Four painted pixels give three cells, as a cell hit twice counts once, while the alpha below
    // is summed for every pixel.
    EXPECT_EQ(job->ref_count, 3);
    EXPECT_EQ(job->sumA, 4 * 255);
}

TEST_F(CompletenessTest, AGridSmallerThanItsBlockIsReadAndLaidOnlyWhereItLies) {
    // A grid of 3 by 2 where the tile's block covers the painting from canvas pixel 1 on.
    auto grid = std::make_shared<Pixmap<Color32>>(3, 2, Color32(9, 9, 9, 255));
    // The tile is given to the job directly, as Paint would make a grid of 8 by 8.
    job->tiles.push_back({0, 0, grid});
    job->ProcessingThread_MainLoop();
    ASSERT_TRUE(job->done);
    EXPECT_EQ(job->sumA, 2 * 1 * 255) << "the grid's pixels from canvas (1, 1) on: two columns of one row";
    EXPECT_EQ(job->ref_count, 2);
    job->LayInto(painting);
    EXPECT_EQ(painting(0, 0), Color32(9, 9, 9, 255));
    EXPECT_EQ(painting(1, 0), Color32(9, 9, 9, 255));
    EXPECT_EQ(painting(2, 0), Color32(255, 255, 255, 0)) << "beyond the grid's columns";
    EXPECT_EQ(painting(0, 1), Color32(255, 255, 255, 0)) << "beyond its rows";
}

TEST_F(CompletenessTest, AJobThatNoWorkerHasBegunIsMadeByWhoAwaitsIt) {
    Paint(0, 0, 3, 3, Color32(200, 0, 0, 255));
    // The job was never queued, so merely waiting for a worker would not end. Await runs it on
    // this thread instead, and the results are there when it returns.
    job->Await();
    EXPECT_TRUE(job->done);
    EXPECT_EQ(job->ref_count, 1);
    job->Cancel();
    EXPECT_TRUE(job->done) << "a job that has ended keeps its results";
}

// Times are in milliseconds and targets in seconds. 300 over 5 repeats is 60 each, three times the
// 20 allowed; 50 over 5 is 10 each, half of it, and the result is held at 1. 65536 pixels in 250
// ms make 131072 in the half second allowed.
TEST(PaintingPerformanceTestTest, TheResultsFollowTheMeasuredTimes) {
    EXPECT_FLOAT_EQ(PaintingPerformanceTest::AutoSpatialResolutionFor(300, 5, 0.02f), 3);
    EXPECT_FLOAT_EQ(PaintingPerformanceTest::AutoSpatialResolutionFor(50, 5, 0.02f), 1);
    EXPECT_FLOAT_EQ(PaintingPerformanceTest::MaxBakingPixelsFor(Vector2(256, 256), 250, 1, 0.5f), 131072);
}

struct PaintingPerformanceRunTest : EngineTest {
    PaintingPerformanceRunTest() {
        RegisterTypes();
        Screen::SetSize(1920, 1080);
        settings = SceneObject::Create("Settings")->AddComponent<ContourAnalyzisSettings>();
        ContourAnalyzisSettings::PerformanceMeasured() = false;
    }
    ~PaintingPerformanceRunTest() override {
        Screen::SetSize(1280, 720);
        ContourAnalyzisSettings::PerformanceMeasured() = false;
        ContourAnalyzisSettings::AutoSpatialResolution() = 1;
        ContourAnalyzisSettings::MaxBakingPixels() = 0;
    }
    // The component does its work in a later Step, so a test can set its fields between this call
    // and that step.
    Ref<PaintingPerformanceTest> Make(const char* name) {
        return SceneObject::Create(name)->AddComponent<PaintingPerformanceTest>();
    }
    Ref<ContourAnalyzisSettings> settings;
};

TEST_F(PaintingPerformanceRunTest, TheSceneMeasuresOnceAndStoresTheResults) {
    const Ref<PaintingPerformanceTest> test = Make("Test");
    test->PaintingRepeats = 1;
    test->TestOncePerInstall = true;
    Step();
    EXPECT_TRUE(ContourAnalyzisSettings::PerformanceMeasured());
    EXPECT_GE(ContourAnalyzisSettings::AutoSpatialResolution(), 1);
    EXPECT_GT(ContourAnalyzisSettings::MaxBakingPixels(), 0);
    for (const char* line : {"Painting total: ", "Baking total: ", "AutoSpatialResolution = ", "MaxBakingPixels = "})
        EXPECT_EQ(LinesLogged(line), 1) << line;
    EXPECT_EQ(Preferences::GetString(PaintingPerformanceTest::kKeyMode), "CPU:RGBA");
    EXPECT_EQ(Preferences::GetFloat(PaintingPerformanceTest::kKeyASR),
              ContourAnalyzisSettings::AutoSpatialResolution());
    EXPECT_EQ(Preferences::GetFloat(PaintingPerformanceTest::kKeyMBR), ContourAnalyzisSettings::MaxBakingPixels());

    // A brush of 192 pixels (a tenth of 1920) dabbed at x = 0 ... 1919 on the row y = 0 reaches from -97 to 2014
    // across and from -97 to 95 up: tile columns -1 ... 15 in rows -1 and 0.
    int tiles = 0;
    test->PaintingTest(tiles);
    // Columns -1 to 15 are 17, times two rows.
    EXPECT_EQ(tiles, 34);
    EXPECT_EQ(test->PaintingRun(tiles), 0) << "the brushes went with the test";

    // The flag and the stored results are both set by now, so the count of logged lines must stay
    // at one.
    Make("Again");
    Step();
    EXPECT_EQ(LinesLogged("Painting total: "), 1) << "a second test object measures nothing";
}

TEST_F(PaintingPerformanceRunTest, StoredResultsAreTakenAsTheyAreAndNothingIsMeasured) {
    // The stored mode is the one that a measurement writes, as the test above shows. All three
    // keys are in place before the objects are made.
    Preferences::SetString(PaintingPerformanceTest::kKeyMode, "CPU:RGBA");
    Preferences::SetFloat(PaintingPerformanceTest::kKeyASR, 2.5f);
    Preferences::SetFloat(PaintingPerformanceTest::kKeyMBR, 4096);
    Make("Reading")->TestOncePerInstall = true;
    // Neither object may measure, though only the first is told to test once per install.
    Make("Ignoring")->TestOncePerInstall = false;
    Step();
    EXPECT_TRUE(ContourAnalyzisSettings::PerformanceMeasured());
    EXPECT_EQ(ContourAnalyzisSettings::AutoSpatialResolution(), 2.5f);
    EXPECT_EQ(ContourAnalyzisSettings::MaxBakingPixels(), 4096);
    EXPECT_TRUE(Logged("PaintingTest:ASR = 2.5"));
    EXPECT_TRUE(Logged("PaintingTest:MBR = 4096"));
    EXPECT_FALSE(Logged("Painting total: ") || Logged("Baking total: "));
}

TEST_F(PaintingPerformanceRunTest, EachPartRunsOnlyWithRepeatsAndNothingRunsWithoutSettings) {
    struct Case {
        int painting, baking;
        bool settings;
        /// The result left in place (7, as set before), or -1 where one is measured.
        float asr, mbr;
    };
    // Where 7 is expected the part must not have touched the value; where -1 stands, any result
    // but 7 passes, since a measured time cannot be foretold.
    const Case cases[] = {
        {0, 1, true, 7, -1}, {1, 0, true, -1, 7}, {1, 1, false, 7, 7},  // last, as it takes the settings away
    };
    for (const Case& c : cases) {
        // The flag is static and the case before may have set it; left so, the next object would
        // find the work done and measure nothing.
        ContourAnalyzisSettings::PerformanceMeasured() = false;
        ContourAnalyzisSettings::AutoSpatialResolution() = 7;
        ContourAnalyzisSettings::MaxBakingPixels() = 7;
        if (!c.settings) {
            // The settings are destroyed and a step passes before the test object is made, so that
            // it finds none.
            Destroy(settings->sceneObject);
            Step();
        }
        const Ref<PaintingPerformanceTest> test = Make("Test");
        test->PaintingRepeats = c.painting;
        test->BakingRepeats = c.baking;
        // A hundredth of the screen's 1920 columns is a brush of about 19 pixels.
        test->PaintingBrushSize = 0.01f;
        Step();
        Destroy(test->sceneObject);
        const std::string what = fmt::format("painting {} baking {} settings {}", c.painting, c.baking, c.settings);
        // Without settings the flag stays down, so the measurement is not marked as done when
        // nothing ran.
        EXPECT_EQ(ContourAnalyzisSettings::PerformanceMeasured(), c.settings) << what;
        if (c.asr >= 0)
            EXPECT_EQ(ContourAnalyzisSettings::AutoSpatialResolution(), c.asr) << what;
        else
            EXPECT_NE(ContourAnalyzisSettings::AutoSpatialResolution(), 7) << what;
        if (c.mbr >= 0)
            EXPECT_EQ(ContourAnalyzisSettings::MaxBakingPixels(), c.mbr) << what;
        else
            EXPECT_NE(ContourAnalyzisSettings::MaxBakingPixels(), 7) << what;
    }
}

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
