/*
 * Exercises the tiled canvas that brushes paint on, from the blend rules for single pixels up to
 * whole strokes, and the meshes of the GPU painter. The CPU painter walks the tiles under a
 * rectangle, makes those that are missing and permitted, stamps the brush into their grids, and
 * uploads the touched tiles when End() closes the frame. Neighbouring tiles share a row or column
 * of pixels, so many expected positions turn on a step one less than the tile size. Tiles, grids
 * and textures go back to shared pools, so several tests check what a parked object keeps and what
 * its next owner sees.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

#include "engine/render/draw.h"
#include "engine/render/gpu/device.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/engine_test.h"
#include "toolkit/coloring/canvas_painter.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace {

using Cpu = CanvasPainter_CPU;

// A rule reads the brush's pixel s and changes the canvas pixel d in place.
struct Blend {
    void (*rule)(Color32, Color32&);
    Color32 s, d, expected;
};

TEST(PaintOpTest, IntegerBlendRules) {
    // First row: the weights are 128 * 255 = 32640 and 255 * 127 = 32385, together 65025, so red
    // is 128 and blue 127. In the second both alphas are 0, and the result is clear black instead
    // of a division by zero. AlphaMax mixes in the same way, 25500 * 255 / 56500 = 115, but keeps
    // the larger alpha, 200. Add scales the source by its alpha, 100 * 51 / 255 = 20, and caps at
    // 255. Erase touches the alpha alone.
    const Blend cases[] = {
        {Cpu::PaintOp_AlphaBlend, {255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},
        {Cpu::PaintOp_AlphaBlend, {10, 20, 30, 0}, {40, 50, 60, 0}, {0, 0, 0, 0}},
        {Cpu::PaintOp_AlphaBlend, {1, 2, 3, 255}, {40, 50, 60, 9}, {1, 2, 3, 255}},
        {Cpu::PaintOp_AlphaMax, {255, 255, 255, 100}, {0, 0, 0, 200}, {115, 115, 115, 200}},
        {Cpu::PaintOp_Add, {200, 200, 200, 255}, {100, 100, 100, 255}, {255, 255, 255, 255}},
        {Cpu::PaintOp_Add, {100, 0, 0, 51}, {0, 0, 0, 0}, {20, 0, 0, 51}},
        {Cpu::PaintOp_Erase, {0, 0, 0, 255}, {7, 8, 9, 255}, {7, 8, 9, 0}},
        {Cpu::PaintOp_Erase, {0, 0, 0, 128}, {7, 8, 9, 255}, {7, 8, 9, 127}},
    };
    for (const Blend& c : cases) {
        Color32 d = c.d;
        c.rule(c.s, d);
        EXPECT_EQ(d, c.expected) << "s " << int(c.s.a) << " d " << int(c.d.a);
    }
}

TEST(PaintOpTest, TheAlphaBlendIsTheWeightedMeanForEveryPairOfAlphas) {
    // The weighted mean of the two colours by their alphas, in whole numbers, as the blend defines it.
    const auto mean = [](Color32 s, Color32 d) {
        // For an opaque source the second weight is 0, so the mean is the source itself.
        if (s.a == 255) return s;
        const unsigned w1 = s.a * 255u;
        const unsigned w2 = d.a * (255u - s.a);
        const unsigned w = w1 + w2;
        if (w == 0) return Color32(0, 0, 0, 0);
        // The weights add up to at most 255 * 255, so the sum stays below 2^24 and fits an
        // unsigned int. The division cuts down, and the rule must cut at the same place.
        const auto channel = [&](unsigned a, unsigned b) { return static_cast<std::uint8_t>((w1 * a + w2 * b) / w); };
        return Color32(channel(s.r, d.r), channel(s.g, d.g), channel(s.b, d.b), static_cast<std::uint8_t>(w / 255));
    };
    // Over another colour, and over the brush's own colour, as a dab's rim lands on the rim of the dab before.
    const std::pair<Color32, Color32> colours[] = {{Color32(255, 7, 130, 0), Color32(0, 254, 129, 0)},
                                                   {Color32(255, 7, 130, 0), Color32(255, 7, 130, 0)},
                                                   {Color32(90, 90, 90, 0), Color32(90, 90, 91, 0)}};
    // The second pair has equal colours, where the mean must return that colour exactly for any
    // weights that are not both 0. The third differs by one in blue alone, so a shortcut for equal
    // colours that overlooked a channel would show.
    for (const auto& [brush, target] : colours) {
        for (int sa = 0; sa < 256; ++sa) {
            for (int da = 0; da < 256; ++da) {
                const Color32 s(brush.r, brush.g, brush.b, static_cast<std::uint8_t>(sa));
                const Color32 d(target.r, target.g, target.b, static_cast<std::uint8_t>(da));
                Color32 blended = d;
                Cpu::PaintOp_AlphaBlend(s, blended);
                ASSERT_EQ(blended, mean(s, d)) << "s.a " << sa << " d.a " << da << " d.r " << int{d.r};
                Color32 kept = d;
                Cpu::PaintOp_AlphaMax(s, kept);
                Color32 expected = mean(s, d);
                // The colour is that of the plain blend; only the alpha differs. For two alphas of
                // 128 the blend gives 48896 / 255 = 191, while this rule stays at 128, so
                // overlapping dabs do not build up.
                if (sa < 255) expected.a = static_cast<std::uint8_t>(std::max(sa, da));
                ASSERT_EQ(kept, expected) << "s.a " << sa << " d.a " << da << " d.r " << int{d.r};
            }
        }
    }
}

struct CanvasPainterTest : EngineTest {
    Cpu painter;
    // A hard square of five pixels, opaque after tinting, so the pixels that a dab covers can be
    // counted exactly.
    CanvasPainterBrush brush{
        std::shared_ptr<const Pixmap<Color32>>(std::make_shared<Pixmap<Color32>>(5, 5, Color32(255, 255, 255, 255))), 5,
        Color32(200, 0, 0, 255)};

    CanvasPainterTest() {
        painter.Parent = SceneObject::Create("Canvas")->transform;
        // Tiles of 128 pixels stand 127 apart: column 127 of one tile is column 0 of the next.
        painter.TileSize = 128;
        painter.BackgroundColor = Color32(255, 255, 255, 255);
    }
    // The canvas is disposed of here, while the brush it may point to still exists: the brush is
    // declared later and so destroyed first. Tests that have already disposed of the painter get
    // here as well, so Dispose must bear a second call.
    ~CanvasPainterTest() override { painter.Dispose(); }

    /// Another canvas in the same place as the painter, with its tiles and its brush.
    void SetUpLikeThePainter(Cpu& other) {
        other.Parent = painter.Parent;
        other.TileSize = painter.TileSize;
        other.BackgroundColor = painter.BackgroundColor;
        other.Brush = &brush;
    }

    // Walking has side effects: it makes the tiles it is allowed to make and marks them as
    // touched, so tests also use this simply to create tiles. With no allowed set, the call itself
    // sets no limit.
    std::vector<Int2D> Walked(IntRect rect, std::shared_ptr<const TileSet> allowed = nullptr) {
        std::vector<Int2D> walked;
        painter.WalkTiles(rect, [&](CanvasPainter::TextureTile& t) { walked.emplace_back(t.tx, t.ty); }, allowed);
        return walked;
    }
};

TEST_F(CanvasPainterTest, NeighbouringTilesShareAColumn) {
    // The rectangle's far edge counts: 120 + 10 = 130 lies in tile 1. Column 127 is walked as part
    // of tile 1 alone, and column -1 floors to tile -1 instead of being cut to 0.
    EXPECT_THAT(Walked(IntRect(120, 0, 10, 0)), testing::ElementsAre(Int2D(0, 0), Int2D(1, 0)));
    EXPECT_THAT(Walked(IntRect(127, 0, 0, 0)), testing::ElementsAre(Int2D(1, 0)));
    EXPECT_THAT(Walked(IntRect(-1, 0, 0, 0)), testing::ElementsAre(Int2D(-1, 0)));
    const auto& tile = *painter.Tiles->at(Int2D(1, 0));
    EXPECT_EQ(tile.tfm->object->name, "1,0");
    // The quad spans 127 units for 128 pixels, from 127 to 254, so that the next tile's quad
    // starts on the shared column.
    EXPECT_THAT(tile.mesh->Vertices(), testing::ElementsAre(Vector3(127, 0, 0), Vector3(127, 127, 0),
                                                            Vector3(254, 127, 0), Vector3(254, 0, 0)));
    EXPECT_EQ(tile.mesh->Uvs(1)[2], Vector2(254, 127)) << "the second coordinates are canvas positions";
    EXPECT_EQ((*tile.pixmap)(3, 3), Color32(255, 255, 255, 0)) << "a new grid holds the background, transparent";
    // End() returns the number of tiles touched since the last one, here (0, 0), (1, 0) and (-1,
    // 0), and then starts the count again.
    EXPECT_EQ(painter.End(), 3);
    EXPECT_EQ(painter.End(), 0) << "nothing touched since";
}

TEST_F(CanvasPainterTest, AWalkVisitsItsTilesRowByRowAmongThoseThatExistAndThoseItMakes) {
    // These four walks make one tile each: (0, 0), (2, 0), (1, 1) and (-1, 2), scattered so that
    // the large walk has to weave old tiles and new ones into one order.
    Walked(IntRect(0, 0, 0, 0));
    Walked(IntRect(300, 0, 0, 0));
    Walked(IntRect(130, 130, 0, 0));
    Walked(IntRect(-5, 300, 0, 0));
    painter.End();
    // A copy of the map that shares its tiles, so the pointers can tell a tile that was kept from
    // one made again.
    const auto before = *painter.Tiles;
    // From -5 to 305 on both axes, which is tiles -1 to 2: sixteen in all, of which twelve are
    // new.
    EXPECT_THAT(Walked(IntRect(-5, -5, 310, 310)),
                testing::ElementsAre(Int2D(-1, -1), Int2D(0, -1), Int2D(1, -1), Int2D(2, -1), Int2D(-1, 0), Int2D(0, 0),
                                     Int2D(1, 0), Int2D(2, 0), Int2D(-1, 1), Int2D(0, 1), Int2D(1, 1), Int2D(2, 1),
                                     Int2D(-1, 2), Int2D(0, 2), Int2D(1, 2), Int2D(2, 2)));
    EXPECT_EQ(painter.Tiles->size(), 16u);
    for (const auto& [key, tile] : before) EXPECT_EQ(painter.Tiles->at(key), tile) << "the tile kept";
    painter.End();

    // An action may change the set of tiles: the walk goes on from what is there.
    const auto dropped = painter.Tiles->at(Int2D(1, 0));
    std::vector<Int2D> walked;
    painter.WalkTiles(
        IntRect(0, 0, 260, 0),
        [&](CanvasPainter::TextureTile& t) {
            walked.emplace_back(t.tx, t.ty);
            // Each action removes the tile that comes next, so a walk that had gathered its tiles
            // beforehand, or kept an iterator into the map, would go wrong here.
            if (t.tx == 0) painter.Tiles->erase(Int2D(1, 0));
            if (t.tx == 1) painter.Tiles->erase(Int2D(2, 0));
        },
        nullptr);
    EXPECT_THAT(walked, testing::ElementsAre(Int2D(0, 0), Int2D(1, 0), Int2D(2, 0)));
    EXPECT_NE(painter.Tiles->at(Int2D(1, 0)), dropped) << "made anew";
    EXPECT_NE(painter.Tiles->at(Int2D(2, 0)), before.at(Int2D(2, 0))) << "made anew";
    EXPECT_EQ(painter.Tiles->size(), 16u);
    // Taken straight out of the map, the tile is out of reach of the painter's own Dispose().
    dropped->Dispose();
}

TEST_F(CanvasPainterTest, TheEraserAndTheAllowedTilesMakeNoNewTiles) {
    // Only (0, 0) is permitted: (1, 0) is refused by its value, and (2, 0) by not being in the
    // set.
    auto allowed = std::make_shared<TileSet>(TileSet{{Int2D(0, 0), true}, {Int2D(1, 0), false}});
    painter.AllowedTiles = allowed;
    painter.WalkTiles(IntRect(0, 0, 300, 0), [](CanvasPainter::TextureTile&) {}, allowed);
    EXPECT_EQ(painter.Tiles->size(), 1u) << "only the allowed tile is made";
    // The painter's own AllowedTiles hold even when the call passes none: x = 200 lies in tile 1,
    // which they refuse, so no tile is made and the eraser below finds (0, 0) alone.
    painter.WalkTiles(IntRect(200, 0, 0, 0), [](CanvasPainter::TextureTile&) {}, nullptr);
    painter.EraserMode = true;
    painter.AllowedTiles = nullptr;
    EXPECT_THAT(Walked(IntRect(0, 0, 300, 0)), testing::ElementsAre(Int2D(0, 0)));
    painter.EraserMode = false;
    Walked(IntRect(0, 0, 300, 0));
    // Unlike AllowedTiles in a walk, this looks at the keys only: tile 0 stays in spite of its
    // false, and tile 1 goes because it is missing from the set.
    painter.IntersectTileSet(TileSet{{Int2D(0, 0), false}, {Int2D(2, 0), true}});
    EXPECT_TRUE(painter.Tiles->contains(Int2D(0, 0))) << "the key counts, not its value";
    EXPECT_FALSE(painter.Tiles->contains(Int2D(1, 0)));
    EXPECT_TRUE(painter.Tiles->contains(Int2D(2, 0)));
}

TEST_F(CanvasPainterTest, AWalkMakesTilesOnlyWhereTheAllowedOnesSayYes) {
    // Over three rows of four tiles, with tiles that exist already among those to make.
    auto allowed = std::make_shared<TileSet>(TileSet{{Int2D(0, 0), true},
                                                     {Int2D(2, 0), false},
                                                     {Int2D(3, 0), true},
                                                     {Int2D(1, 1), true},
                                                     {Int2D(3, 1), true},
                                                     {Int2D(0, 2), false},
                                                     {Int2D(2, 2), true},
                                                     {Int2D(5, 2), true}});
    // Two tiles are made beforehand without a limit. The walk has to visit them although the
    // allowed set does not name them: permission governs making a tile, not visiting one.
    painter.TileAction(1, 0, [](CanvasPainter::TextureTile&) {}, nullptr);
    painter.TileAction(2, 1, [](CanvasPainter::TextureTile&) {}, nullptr);
    // Of the twelve places, the five allowed ones and the two existing tiles are visited. Tile (5,
    // 2) is allowed but lies outside the rectangle, so it is neither made nor visited.
    EXPECT_THAT(Walked(IntRect(0, 0, 3 * 127, 2 * 127), allowed),
                testing::ElementsAre(Int2D(0, 0), Int2D(1, 0), Int2D(3, 0), Int2D(1, 1), Int2D(2, 1), Int2D(3, 1),
                                     Int2D(2, 2)));
}

TEST_F(CanvasPainterTest, InitFromPixmapBlitsAcrossTheSharedPixels) {
    // The picture fills columns 0 to 126, so it stops just short of the shared column; the tiles
    // to the right and below are made but stay clear.
    const Pixmap<Color32> picture(127, 127, Color32(1, 2, 3, 255));
    painter.InitFromPixmap(picture, 0, 0, nullptr);
    EXPECT_EQ(painter.Tiles->size(), 4u) << "the far corner (127, 127) lies in tile (1, 1)";
    EXPECT_EQ((*painter.Tiles->at(Int2D(0, 0))->pixmap)(126, 126), Color32(1, 2, 3, 255));
    EXPECT_EQ((*painter.Tiles->at(Int2D(1, 1))->pixmap)(0, 0).a, 0);

    // Row 200 is row 200 - 127 = 73 of the second row of tiles. Columns 0 to 128 reach columns 0
    // and 1 of tile (1, 1), and leave its column 2 clear.
    painter.InitFromPixmap(Pixmap<Color32>(129, 1, Color32(4, 5, 6, 255)), 0, 200, nullptr);
    EXPECT_EQ((*painter.Tiles->at(Int2D(1, 1))->pixmap)(0, 73), Color32(4, 5, 6, 255)) << "canvas column 127";
    EXPECT_EQ((*painter.Tiles->at(Int2D(0, 1))->pixmap)(127, 73), Color32(4, 5, 6, 255)) << "is shared";
    EXPECT_EQ((*painter.Tiles->at(Int2D(1, 1))->pixmap)(2, 73).a, 0);
}

TEST_F(CanvasPainterTest, ADabStampsTheTintedBrushAndUploadsEachTileOnce) {
    painter.Brush = &brush;
    painter.Begin();
    // A half rounds to the even neighbour: 10.5 gives 10 and 11.5 gives 12. Less 5 / 2 = 2, the
    // dabs start at 8 and 10, and together cover columns 8 to 14.
    painter.Paint(10.5f, 20);
    EXPECT_EQ(painter.BlitX(), 8) << "10.5 rounds to 10, less half the grid";
    EXPECT_TRUE(painter.IsStroke());
    painter.Paint(11.5f, 20);
    EXPECT_EQ(painter.BlitX(), 10);
    // Two dabs in one tile count as one tile to upload.
    EXPECT_EQ(painter.End(), 1);
    const CanvasPainter::TextureTile& tile = *painter.Tiles->at(Int2D(0, 0));
    EXPECT_EQ((*tile.pixmap)(8, 20), Color32(200, 0, 0, 255));
    EXPECT_EQ((*tile.pixmap)(14, 20), Color32(200, 0, 0, 255));
    EXPECT_EQ((*tile.pixmap)(15, 20).a, 0);
    EXPECT_EQ(tile.texture_front_2d->DeviceImage(false).Read({14, 20, 1, 1})[0], Color32(200, 0, 0, 255)) << "uploaded";

    painter.EraserMode = true;
    painter.Begin();
    EXPECT_FALSE(painter.IsStroke()) << "a change of tool ends the stroke";
    // The eraser's dab covers columns 10 to 14 with full alpha, so it clears column 12 at once.
    // The red of 200 stays beneath the alpha of 0.
    painter.Paint(12, 20);
    painter.End();
    EXPECT_EQ((*tile.pixmap)(12, 20).a, 0);
    EXPECT_EQ((*tile.pixmap)(12, 20).r, 200) << "erasing keeps the colour";

    painter.Brush = nullptr;
    painter.Paint(60, 60);
    EXPECT_EQ(painter.End(), 0) << "a dab without a brush touches nothing";
}

TEST_F(CanvasPainterTest, AfterEachFrameEveryTileTextureHoldsItsGridAndKnowsWhetherItIsOpaque) {
    // The device's pixels are the ones compared, as the texture keeps none on the CPU side. The
    // opaque flag is checked against a full scan of the grid, so it has to be right after paint
    // that fills a tile as well as after paint that opens it.
    const auto expectShown = [&](const char* when) {
        for (const auto& [key, tile] : *painter.Tiles) {
            const Pixmap<Color32>& grid = *tile->pixmap;
            const std::span<const Color32> pixels(grid.Pixels().data(), static_cast<std::size_t>(grid.Count()));
            Texture& texture = *tile->texture_front_2d;
            EXPECT_FALSE(texture.IsReadable()) << "the texture keeps no copy of the grid beside the device's";
            EXPECT_TRUE(
                std::ranges::equal(texture.DeviceImage(false).Read({0, 0, grid.Width(), grid.Height()}), pixels))
                << when << ": tile " << key.X << "," << key.Y;
            EXPECT_EQ(tile->texture_front_2d->IsOpaque(),
                      std::ranges::all_of(pixels, [](Color32 pixel) { return pixel.a == 255; }))
                << when << ": tile " << key.X << "," << key.Y;
        }
    };
    const auto stroke = [&](float fromX, float toX, float y) {
        painter.Begin();
        for (float x = fromX; x <= toX; x += 1) painter.Paint(x, y);
        painter.End();
    };
    painter.Brush = &brush;
    // With two pixels to each side of the centre the stroke covers columns 116 to 138, and so
    // crosses the shared column 127, which has to be painted in both tiles.
    stroke(118, 136, 20);
    expectShown("a stroke over two tiles");
    // The picture fills tile (0, 0) completely, its shared row and column included. The stroke
    // follows before any End(), so one upload has to carry both changes.
    painter.InitFromPixmap(Pixmap<Color32>(128, 128, Color32(9, 9, 9, 255)), 0, 0, nullptr);
    stroke(40, 44, 100);
    expectShown("a tile filled and painted in one frame");
    painter.EraserMode = true;
    stroke(60, 62, 60);
    expectShown("a hole erased in the opaque tile");
    painter.EraserMode = false;
    stroke(60, 62, 60);
    expectShown("the hole painted over, which makes the tile opaque again");
    // A change made through TileAction does not pass through the brush, yet it must be uploaded
    // too. One pixel with an alpha of 4 is enough to take the opaque flag away.
    painter.TileAction(
        0, 0, [](CanvasPainter::TextureTile& tile) { (*tile.pixmap)(5, 5) = Color32(1, 2, 3, 4); }, nullptr);
    painter.End();
    expectShown("a tile changed by an action");
}

TEST_F(CanvasPainterTest, ATileTextureParkedLetsGoOfItsPictureAndTheNextTileToTakeItShowsItsOwnGrid) {
    const auto painted = [](Texture& texture) {
        const std::vector<Color32> pixels = texture.DeviceImage(false).Read({0, 0, texture.Width(), texture.Height()});
        return std::ranges::count_if(pixels, [](Color32 c) { return c.a != 0; });
    };
    painter.Brush = &brush;
    painter.Begin();
    for (float x = 20; x <= 60; x += 1) painter.Paint(x, 30);
    painter.End();
    // The texture is held on its own, so that it can still be read after the painter has given it
    // back to the pool.
    const std::shared_ptr<Texture> texture = painter.Tiles->at(Int2D(0, 0))->texture_front_2d;
    // The 41 dabs cover columns 18 to 62 over five rows, 225 pixels, which shows that there was a
    // picture to let go of.
    ASSERT_GT(painted(*texture), 100);
    painter.Dispose();
    EXPECT_EQ(painted(*texture), 0) << "parked, it keeps no picture of the tile it showed";

    // The pool hands out a parked texture, this one or another of those parked before it.
    Cpu next;
    SetUpLikeThePainter(next);
    next.Begin();
    next.Paint(100, 100);
    next.End();
    const CanvasPainter::TextureTile& tile = *next.Tiles->at(Int2D(0, 0));
    const Pixmap<Color32>& grid = *tile.pixmap;
    EXPECT_TRUE(
        std::ranges::equal(tile.texture_front_2d->DeviceImage(false).Read({0, 0, grid.Width(), grid.Height()}),
                           std::span<const Color32>(grid.Pixels().data(), static_cast<std::size_t>(grid.Count()))))
        << "it shows the grid of the tile that took it, and nothing of the one before";
    EXPECT_FALSE(tile.texture_front_2d->IsReadable());
    next.Dispose();
}

// A tile's grid goes back to its pool without its pixels; the next tile to take it has a whole grid of its own, blank
// but for its own paint.
TEST_F(CanvasPainterTest, ATileGridParkedLetsGoOfItsPixelsAndTheNextTileToTakeItStartsBlank) {
    const auto painted = [](const Pixmap<Color32>& grid) {
        return std::ranges::count_if(grid.Pixels(), [](Color32 c) { return c.a != 0; });
    };
    painter.Brush = &brush;
    painter.Begin();
    for (float x = 20; x <= 60; x += 1) painter.Paint(x, 30);
    painter.End();
    // Holding the grid lets the test look at it once it is parked: the object stays, but its
    // pixels are gone.
    const std::shared_ptr<Pixmap<Color32>> parked = painter.Tiles->at(Int2D(0, 0))->pixmap;
    ASSERT_GT(painted(*parked), 100);
    painter.Dispose();
    EXPECT_EQ(parked->Count(), 0) << "parked, it keeps no pixels of the tile it held";

    Cpu next;
    SetUpLikeThePainter(next);
    next.Begin();
    next.Paint(100, 100);
    next.End();
    const Pixmap<Color32>& grid = *next.Tiles->at(Int2D(0, 0))->pixmap;
    // A parked grid has no size, so whoever takes it must give it the full tile again before
    // painting.
    ASSERT_EQ(grid.Size(), Int2D(painter.TileSize, painter.TileSize));
    EXPECT_GT(painted(grid), 10) << "it holds its own dab";
    // This range takes in the whole earlier stroke, columns 18 to 62 and rows 28 to 32, while the
    // new dab starts at column 98 and stays outside it.
    for (int x = 0; x < 80; ++x) {
        for (int y = 0; y < 60; ++y) ASSERT_EQ(grid.Get(x, y, {}).a, 0) << "and nothing of the stroke before";
    }
    next.Dispose();
}

TEST_F(CanvasPainterTest, EveryDabPaintsEachTileItWalksAsItsMapPaintsThatTileAlone) {
    // Small tiles, so that a dab lies over several and over the rows and columns they share. A round brush, of one
    // colour, whose dabs pass over the paint they would leave as it is; and a soft shape with a hole and a second
    // colour, whose maps leave pixels to paint inside it too.
    const int step = 15;
    Pixmap<Color32> shape = PixmapPainter::CircleBrush(23, 3, Color32(255, 255, 255, 255));
    shape(11, 11) = Color32(0, 0, 0, 0);
    for (int x = 4; x < 19; ++x) shape(x, 15) = Color32(128, 255, 64, shape(x, 15).a);
    // What the canvas is set to, and the rule for single pixels that it must then agree with. The
    // eraser's rule applies whatever the paint mode.
    struct Mode {
        CanvasPainter::PaintModes mode;
        bool eraser;
        void (*rule)(Color32, Color32&);
    };
    const Mode alpha{CanvasPainter::PaintModes::Alpha, false, Cpu::PaintOp_AlphaBlend};
    const Mode alphaMax{CanvasPainter::PaintModes::AlphaMax, false, Cpu::PaintOp_AlphaMax};
    const Mode add{CanvasPainter::PaintModes::Add, false, Cpu::PaintOp_Add};
    const Mode erase{CanvasPainter::PaintModes::Alpha, true, Cpu::PaintOp_Erase};
    // Steps of a pixel every way, standing still, and jumps that take the centre map, from left of the origin.
    const Int2D moves[] = {{1, 0},  {1, 1},  {0, 1}, {-1, 1}, {-1, 0}, {-1, -1},
                           {0, -1}, {1, -1}, {0, 0}, {5, 2},  {-7, 3}};
    // A large round brush too, on a strip of tiles three wide beside places where none may be made, as beside a
    // zone: its strokes soon leave whole rows of tiles known to hold its paint, which its dabs pass over.
    struct Brush {
        bool round;
        int diameter;
    };
    for (const auto [round, diameter] : {Brush{true, 23}, Brush{false, 23}, Brush{true, 53}}) {
        SCOPED_TRACE(round ? "round " + std::to_string(diameter) : "two colours");
        Cpu canvas;
        canvas.Parent = painter.Parent;
        canvas.TileSize = 16;
        canvas.BackgroundColor = painter.BackgroundColor;
        if (diameter > 23) {
            // Tiles -2 to 0 may be made, which is columns -30 to 15. Their neighbours at -3 and 1
            // are refused by an explicit false, and a dab 53 pixels wide can overhang both sides
            // of the strip.
            auto strip = std::make_shared<TileSet>();
            for (int ty = -9; ty <= 9; ++ty) {
                for (int tx = -3; tx <= 1; ++tx) strip->emplace(Int2D(tx, ty), tx >= -2 && tx <= 0);
            }
            canvas.AllowedTiles = strip;
        }
        CanvasPainterBrush soft;
        if (round) {
            soft.Set(std::shared_ptr<Texture>(), static_cast<float>(diameter), Color32(200, 100, 50, 255));
        } else {
            soft.Set(std::shared_ptr<const Pixmap<Color32>>(std::make_shared<Pixmap<Color32>>(shape)), 23,
                     Color32(200, 100, 50, 255));
        }
        // Makes sure that both ways of stamping are tested: the round brush has one colour and is
        // stamped from alphas, the other from its grid.
        ASSERT_EQ(soft.CachedSkipmap()->oneColour.has_value(), round);
        canvas.Brush = &soft;
        float x = -9.5f;
        float y = -4;
        int dab = 0;
        const auto strokes = [&](const Mode& mode, int frames) {
            canvas.PaintMode = mode.mode;
            canvas.EraserMode = mode.eraser;
            for (int frame = 0; frame < frames; ++frame) {
                canvas.Begin();
                for (int n = 0; n < 14; ++n, ++dab) {
                    // As 7 and 11 share no factor, each run of eleven dabs takes every move once,
                    // and dab / 11 shifts the start of the next run: dab 0 takes move 0, dab 1
                    // move 7, dab 11 move 1.
                    const Int2D move = moves[(dab * 7 + dab / 11) % std::size(moves)];
                    x += static_cast<float>(move.X);
                    y += static_cast<float>(move.Y + (dab % 29 == 0 ? 9 : 0));
                    // Makes up for the upward drift: forty dabs climb about 18 by their moves and
                    // 12 by the jumps of 9, so going back 30 keeps the strokes over paint that is
                    // already there.
                    if (dab % 40 == 39) y -= 30;
                    // Deep copies taken before the dab: the tiles' own grids are about to change
                    // under their pointers.
                    std::map<Int2D, Pixmap<Color32>, TileOrder> before;
                    for (const auto& [key, tile] : *canvas.Tiles) before.emplace(key, tile->pixmap->Copy());
                    canvas.Paint(x, y);
                    // The tiles the dab walks, as the canvas finds them, each stamped on its own through the map.
                    const float w = soft.Width() / 2;
                    const float h = soft.Height() / 2;
                    // The tile that holds a coordinate, floored so that it also works left of the
                    // origin. The first dab of the brush 23 wide lands at x = -8.5: its edges,
                    // -20.5 and 2.5, fall in pixels -21 and 2, so it walks tiles -2 to 0.
                    const auto index = [&](float c) {
                        return static_cast<int>(
                            std::floor(static_cast<float>(static_cast<int>(std::floor(c))) / static_cast<float>(step)));
                    };
                    // The brush's tinted grid, which a brush of one colour stamps from its alphas: the dab is checked
                    // against the grid, and, as the brush keeps only the runs of its maps, against the maps themselves.
                    ASSERT_EQ(canvas.BakedBrushPixmap(), soft.CachedStamp().get());
                    ASSERT_EQ(canvas.BakedBrushPixmap()->Grid() == nullptr, round);
                    const std::shared_ptr<const Pixmap<Color32>> tinted = soft.CachedPixmap();
                    const Pixmap<Color32>& stamp = *tinted;
                    const SkipmapCache full(&stamp, 1, 1);
                    // The canvas's map points into the brush's list, whose entries are empty, so
                    // only its position there is of use: the full map at the same index takes its
                    // place. A null map means that the dab is stamped whole.
                    const SkipmapCache::Map* map = canvas.Skipmap()
                                                       ? &full.skipmaps[static_cast<std::size_t>(
                                                             canvas.Skipmap() - soft.CachedSkipmap()->skipmaps.data())]
                                                       : nullptr;
                    // Tiles that the dab does not walk are compared too, and must be exactly as
                    // they were before it.
                    for (const auto& [key, tile] : *canvas.Tiles) {
                        const bool walked = key.X >= index(x - 0.5f - w) && key.X <= index(x - 0.5f + w) &&
                                            key.Y >= index(y - 0.5f - h) && key.Y <= index(y - 0.5f + h);
                        const auto found = before.find(key);
                        // A tile that this dab created starts from the background colour with an
                        // alpha of 0.
                        Pixmap<Color32> expected =
                            found != before.end()
                                ? found->second
                                : Pixmap<Color32>(canvas.TileSize, canvas.TileSize, Color32(255, 255, 255, 0));
                        if (walked) {
                            Color32* target = expected.Pixels().data();
                            const Color32* source = stamp.Pixels().data();
                            // The canvas position less the tile's origin gives the place within
                            // the tile; it may be negative, where the dab starts in an earlier
                            // tile.
                            PixmapPainter::Paint(
                                stamp, expected, canvas.BlitX() - key.X * step, canvas.BlitY() - key.Y * step,
                                [&](int bi, int ti) { mode.rule(source[bi], target[ti]); }, map);
                        }
                        ASSERT_TRUE(std::ranges::equal(tile->pixmap->Pixels(), expected.Pixels()))
                            << "dab " << dab << " at " << x << "," << y << ", tile " << key.X << "," << key.Y;
                    }
                }
                canvas.End();
                // The uploads are checked once a frame, after End(), since the textures need not
                // follow the grids before that.
                for (const auto& [key, tile] : *canvas.Tiles) {
                    const RectInt all{0, 0, canvas.TileSize, canvas.TileSize};
                    ASSERT_TRUE(std::ranges::equal(tile->texture_front_2d->DeviceImage(false).Read(all),
                                                   tile->pixmap->Pixels().Span()))
                        << "the texture of tile " << key.X << "," << key.Y << " after dab " << dab;
                }
            }
        };
        // Sets the same shape and size in another colour, so that whatever the canvas remembers of
        // tiles already holding its paint has to be given up.
        const auto tint = [&](Color32 colour) {
            if (round) {
                soft.Set(std::shared_ptr<Texture>(), static_cast<float>(diameter), colour);
            } else {
                soft.Set(soft.BrushPixmap(), 23, colour);
            }
        };
        strokes(alpha, 8);
        strokes(alphaMax, 4);
        // Another colour over the paint, then the first again.
        tint(Color32(20, 180, 90, 255));
        strokes(alpha, 3);
        tint(Color32(200, 100, 50, 255));
        strokes(alpha, 3);
        // A tile changed otherwise, under paint, then painted over again.
        canvas.TileAction(
            0, 0,
            [](CanvasPainter::TextureTile& tile) {
                // Every third pixel is overwritten behind the brush's back. Tiles once known to
                // hold the paint no longer do, and passing over them would leave these pixels
                // standing.
                for (int i = 0; i < tile.pixmap->Count(); i += 3) tile.pixmap->Pixels()[i] = Color32(1, 2, 3, 255);
            },
            nullptr);
        canvas.End();
        // The strokes have drifted to the left by now, so they go back to the start in order to
        // cross the changed tile (0, 0) again.
        x = -9.5f;
        y = -4;
        strokes(alpha, 4);
        // Plain strokes follow both the adding and the erasing, since each of these leaves pixels
        // that differ from the brush's own paint.
        strokes(add, 3);
        strokes(alpha, 3);
        strokes(erase, 3);
        strokes(alpha, 4);
        // Guards the test itself: with only a few tiles, the shared rows and columns would hardly
        // have been met.
        EXPECT_GE(canvas.Tiles->size(), 9u);
        canvas.Dispose();
    }
}

TEST_F(CanvasPainterTest, ThePoolsParkTileObjectsHiddenAndLetGoOfTheTexturesTheyDrop) {
    Walked(IntRect(0, 0, 0, 0));
    const std::shared_ptr<CanvasPainter::TileObject> parked = painter.Tiles->at(Int2D(0, 0))->tfm;
    EXPECT_EQ(parked->object->hideFlags, HideFlags::None);
    // An empty set keeps no tile, so this parks the one that there is.
    painter.IntersectTileSet({});
    EXPECT_FALSE(parked->object->ActiveSelf());
    EXPECT_EQ(parked->object->hideFlags, HideFlags::HideInHierarchy) << "a parked tile is kept out of searches";
    Walked(IntRect(0, 0, 0, 0));
    ASSERT_EQ(painter.Tiles->at(Int2D(0, 0))->tfm, parked) << "the next tile takes it up";
    EXPECT_EQ(parked->object->hideFlags, HideFlags::None);
    EXPECT_TRUE(parked->object->ActiveSelf());

    auto& targets = CanvasPainter::TextureTile::Pool_RenderTexture();
    // The pool is shared and may hold textures from earlier work; emptied first, it has only this
    // test's own to hand out or drop.
    targets.Clear(-1, 0);
    const std::shared_ptr<RenderTexture> small = targets.Take(std::vector<int>{8});
    // The current target is the witness. The test still holds the texture, so letting go of a
    // pointer would not end it; only an explicit disposal takes it off as the target.
    Draw::SetTarget(small);
    targets.Release(small);
    // The parked texture is 8 wide and cannot serve a request for 16, so the pool drops it and
    // makes another.
    const std::shared_ptr<RenderTexture> large = targets.Take(std::vector<int>{16});
    EXPECT_EQ(large->Width(), 16);
    EXPECT_NE(Draw::Target().get(), small.get()) << "the parked one of another size was disposed, not only forgotten";
    Draw::SetTarget(large);
    targets.Release(large);
    targets.Clear(-1, 0);
    EXPECT_NE(Draw::Target().get(), large.get()) << "and so is one that the pool clears away";
}

using CanvasPainterGpuTest = EngineTest;

TEST_F(CanvasPainterGpuTest, AStrokeFrameBuildsOneQuadADab) {
    CanvasPainter_GPU painter;
    CanvasPainterBrush brush(std::shared_ptr<Texture>(), 4, Color32(255, 255, 255, 255));
    painter.Brush = &brush;
    // Three dabs make three quads, with 4 corners and 6 indices each: 12 vertices and 18 indices.
    for (float x : {1.f, 2.f, 3.f}) painter.dots.emplace_back(x, 5, 0);
    painter.UpdateMesh();
    EXPECT_EQ(painter.marker_mesh->VertexCount(), 12);
    EXPECT_EQ(painter.marker_mesh->Triangles().size(), 18u);
    // Vertex 4 opens the second quad: the dab at (2, 5) with a brush of size 4 has its corner at
    // (2 - 2, 5 - 2) = (0, 3). Index 6 likewise starts the second quad, and so must point to
    // vertex 4.
    EXPECT_EQ(painter.marker_mesh->Vertices()[4], Vector3(0, 3, 0));
    EXPECT_EQ(painter.marker_mesh->Triangles()[6], 4);
}

}  // namespace
}  // namespace Zelk::ToolKit::LegacyDrawing
