/*
 * Tests of painting a brush into a target through skipmaps, which tell for a given displacement
 * since the last dab which brush pixels need painting again. A SkipmapCache builds one map per
 * displacement within its radii, and PixmapPainter follows a map, or the runs derived from it,
 * calling back with a brush index and a target index. The tests compare map entries with
 * hand-worked values and with a plain recomputation, then compare the two ways of painting under
 * clipping. The last ones follow the map a stroke picks at each move and check the round brushes.
 */
#include <gmock/gmock.h>

#include <set>
#include <utility>

#include "toolkit/coloring/pixmap_painter.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace {

using Points = std::set<std::pair<int, int>>;
// Opaque on purpose: a pixel is left out only when the brush pixel one displacement away has alpha
// 255 and the same colour.
constexpr Color32 kInk{10, 20, 30, 255};

/// The brush pixels that one dab with this map paints into a roomy target.
Points Painted(const Pixmap<Color32>& brush, const SkipmapCache::Map* map) {
    Points painted;
    const Pixmap<Color32> target(10, 10);
    // At offset 2, 2 a 3 by 3 brush lies well inside the 10 by 10 target, so nothing is clipped
    // and the result depends on the map alone. The brush index is split back into column and row.
    PixmapPainter::Paint(
        brush, target, 2, 2, [&](int bi, int) { painted.insert({bi % brush.Width(), bi / brush.Width()}); }, map);
    return painted;
}

// Builds full columns of a brush three rows high, the height of the brushes it is compared with.
Points Columns(std::initializer_list<int> columns) {
    Points points;
    for (int x : columns) {
        for (int y = 0; y < 3; ++y) points.insert({x, y});
    }
    return points;
}

TEST(SkipmapTest, AnOpaqueBrushRepaintsOnlyItsLeadingEdge) {
    const Pixmap<Color32> brush(3, 3, kInk);
    const SkipmapCache cache(&brush, 1, 1);
    // With no displacement there is no earlier dab to rely on, so all nine pixels are painted.
    EXPECT_EQ(Painted(brush, cache(0, 0)), Columns({0, 1, 2}));
    EXPECT_THAT(*cache(1, 0), testing::ElementsAre(2, 1, 0, 2, 1, 0, 2, 1, 0)) << "each row jumps to column 2";
    EXPECT_EQ(Painted(brush, cache(1, 0)), Columns({2}));
    EXPECT_EQ(Painted(brush, cache(-1, 0)), Columns({0}));
    // A pixel is painted when the one at +1, +1 falls outside the brush, which leaves the last
    // column and the last row.
    EXPECT_EQ(Painted(brush, cache(1, 1)), (Points{{2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
    // Radius 1 gives 3 by 3 maps, and index 4 is the middle one.
    EXPECT_EQ(cache.ID(5, 0), 4) << "beyond the radius the centre map serves";
    EXPECT_EQ(Painted(brush, nullptr), Columns({0, 1, 2}));
}

TEST(SkipmapTest, TransparentPixelsAreSkippedAndTheMapEndsTheDab) {
    Pixmap<Color32> plus(3, 3, kInk);
    for (const auto& [x, y] : {std::pair{0, 0}, {2, 0}, {0, 2}, {2, 2}}) plus(x, y) = Color32(0, 0, 0, 0);
    const SkipmapCache cache(&plus, 1, 1);
    // An entry of 0 means paint. Otherwise the high 16 bits hold the rows to go down and the low
    // 16 the signed columns to move: from (2, 0) to (0, 1) is 1 down and 2 back, 0x0001FFFE. The
    // last corner has no painted pixel after it and holds the end mark.
    EXPECT_THAT(*cache(0, 0), testing::ElementsAre(1, 0, 0x0001FFFEu, 0, 0, 0, 1, 0, 0xFFFFFFFFu));
    EXPECT_EQ(Painted(plus, cache(0, 0)), (Points{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}));
    // (1, 0) and (1, 2) are painted because their right neighbours are clear, and (2, 1) because
    // its neighbour is outside. (0, 1) and (1, 1) have an opaque neighbour of their own colour.
    EXPECT_EQ(Painted(plus, cache(1, 0)), (Points{{1, 0}, {2, 1}, {1, 2}}));

    SkipmapCache kept = cache;
    const Pixmap<Color32> wide(4, 2, kInk);
    kept.Update(&wide, -1, -1);
    EXPECT_EQ(kept.radiusX, 1) << "a negative radius keeps the current one";
    // The size follows the new brush, 4 times 2, although the radius stayed.
    EXPECT_EQ(kept.datasize, 8);
}

TEST(SkipmapTest, EachEntryLeadsToTheNextPixelItsMapPaints) {
    // A grid of clear, soft and opaque pixels in two colours, and maps of two radii: for each displacement a pixel is
    // painted unless it is clear or, off the centre, the pixel that far away is opaque in its colour; a skipped
    // pixel holds the step to the next painted one in row order, or the end.
    Pixmap<Color32> grid(13, 9);
    // The fixed seed gives the same grid on each run. The high bits are taken because the low bits
    // of such a generator repeat after short periods.
    unsigned seed = 7;
    const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            const unsigned pick = next() % 6;
            const Color32 ink = next() % 3 == 0 ? Color32(200, 10, 10, 255) : kInk;
            grid(x, y) = pick == 0 ? Color32(0, 0, 0, 0) : pick == 1 ? Color32(ink.r, ink.g, ink.b, 90) : ink;
        }
    }
    for (const int radius : {1, 2}) {
        const SkipmapCache cache(&grid, radius, radius);
        const int w = grid.Width();
        const int count = grid.Count();
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                // Decides from the grid alone whether pixel i is painted, independently of how the
                // cache builds its maps. A neighbour outside the brush cannot have covered the
                // pixel, so it is painted. A soft pixel is skipped too if its neighbour is opaque
                // in the same colour.
                const auto painted = [&](int i) {
                    const Color32 e = grid.Pixels()[i];
                    if (e.a == 0) return false;
                    if (dx == 0 && dy == 0) return true;
                    const int nx = i % w + dx;
                    const int ny = i / w + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= grid.Height()) return true;
                    const Color32 n = grid(nx, ny);
                    return !(n.a == 255 && n.r == e.r && n.g == e.g && n.b == e.b);
                };
                const SkipmapCache::Map& map = *cache(dx, dy);
                for (int i = 0; i < count; ++i) {
                    std::uint32_t expected = 0;
                    if (!painted(i)) {
                        int to = i + 1;
                        while (to < count && !painted(to)) ++to;
                        // The column step can be negative, so it is masked to 16 bits before it is
                        // joined to the row step. On this 13-wide grid, going from pixel 12 to 13
                        // is 1 down and 12 back, 0x0001FFF4. As the next painted pixel comes later
                        // in row order, a step cannot be 0 and be mistaken for paint.
                        expected = to == count ? SkipmapCache::kEnd
                                               : (static_cast<std::uint32_t>(to / w - i / w) << 16) |
                                                     (static_cast<std::uint32_t>(to % w - i % w) & 0xFFFFu);
                    }
                    ASSERT_EQ(map[static_cast<std::size_t>(i)], expected)
                        << "radius " << radius << " move " << dx << "," << dy << " pixel " << i;
                }
            }
        }
    }
}

TEST(SkipmapTest, ClippingToTheTargetKeepsTheWalkInside) {
    const Pixmap<Color32> brush(3, 3, kInk);
    const SkipmapCache cache(&brush, 1, 1);
    const Pixmap<Color32> narrow(11, 20);
    int calls = 0;
    // At x 10 only brush column 0 fits into a target 11 wide, while this map paints column 2
    // alone. The jump there would land at x 12, beyond the row, so the walk must drop it instead
    // of running on into the next row.
    PixmapPainter::Paint(brush, narrow, 10, 10, [&](int, int) { ++calls; }, cache(1, 0));
    EXPECT_EQ(calls, 0) << "its one visible column is skipped";
    std::set<int> targets;
    PixmapPainter::Paint(brush, narrow, -1, -1, [&](int, int ti) { targets.insert(ti); }, nullptr);
    // Brush columns and rows 1 and 2 land on target columns and rows 0 and 1; with a width of 11
    // the second row starts at index 11.
    EXPECT_EQ(targets, (std::set<int>{0, 1, 11, 12}));
}

TEST(SkipmapTest, TheRunsOfEachMapPaintWhatTheMapWalkPaints) {
    // A soft disc with a hole and a second colour, stamped over every displacement and at offsets that clip it on
    // each side of a small target.
    Pixmap<Color32> brush = PixmapPainter::CircleBrush(9, 2, kInk);
    brush(4, 4) = Color32(0, 0, 0, 0);
    // Only the colour of row 6 changes and its alpha stays, so moves up or down meet a colour
    // border there while the rim remains soft.
    for (int x = 0; x < 9; ++x) brush(x, 6) = Color32(200, 100, 50, brush(x, 6).a);
    const SkipmapCache cache(&brush, 1, 1);
    const Pixmap<Color32> target(7, 6);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const SkipmapCache::Map* map = cache(dx, dy);
            const SkipmapCache::Spans* spans = cache.SpansOf(map);
            ASSERT_NE(spans, nullptr);
            // The offsets run from a brush wholly above or left of the target to one wholly below
            // or right of it, so empty overlaps are covered as well.
            for (int oy = -10; oy <= 7; ++oy) {
                for (int ox = -10; ox <= 8; ++ox) {
                    std::set<std::pair<int, int>> walked, run;
                    PixmapPainter::PaintWithSkipmap(9, 9, *map, 7, 6, ox, oy,
                                                    [&](int bi, int ti) { walked.insert({bi, ti}); });
                    // Inserting must succeed each time: a pixel in two runs would be blended
                    // twice, and comparing the sets alone would not reveal it.
                    PixmapPainter::PaintSpans(9, 9, *spans, 7, 6, ox, oy,
                                              [&](int bi, int ti) { EXPECT_TRUE(run.insert({bi, ti}).second); });
                    ASSERT_EQ(run, walked) << "move " << dx << "," << dy << " at " << ox << "," << oy;
                }
            }
        }
    }
    EXPECT_EQ(cache.SpansOf(nullptr), nullptr);
    const SkipmapCache other(&brush, 1, 1);
    // The other cache has the same brush and radii, so the lookup goes by which map it is and not
    // by its contents.
    EXPECT_EQ(cache.SpansOf(other(0, 0)), nullptr) << "another cache's map has no runs here";
}

TEST(PixmapPainterTest, AStrokeChoosesTheMapOfEachMove) {
    PixmapPainter painter;
    const auto brush = std::make_shared<Pixmap<Color32>>(3, 3, kInk);
    painter.SetBrush(brush);
    // The checks below compare map pointers, so the expected maps must come from the painter's own
    // cache.
    const SkipmapCache& cache = *painter.skipmap_cache;
    painter.Move(3, 4, false);
    EXPECT_TRUE(painter.is_stroke);
    EXPECT_EQ(painter.Skipmap, cache(0, 0)) << "a stroke starts with the map of no displacement";
    painter.Move(4, 4, false);
    EXPECT_EQ(painter.Skipmap, cache(1, 0));
    painter.Move(4, 4, false);
    EXPECT_EQ(painter.Skipmap, cache(1, 0)) << "standing still keeps the map";
    painter.Move(9, 4, false);
    EXPECT_EQ(painter.Skipmap, cache(0, 0)) << "a long move takes the centre map";
    // The step from (9, 4) is only 1, 1, but the flag starts a new stroke, so the displacement is
    // not used.
    painter.Move(10, 5, true);
    EXPECT_EQ(painter.Skipmap, cache(0, 0)) << "a new stroke";
}

TEST(PixmapPainterTest, CircleBrushesAreRoundedUpAndFeathered) {
    const Pixmap<Color32> four = PixmapPainter::CircleBrush(4.0f, 1.0f);
    EXPECT_EQ(four.Size(), Int2D(4, 4));
    EXPECT_EQ(PixmapPainter::CircleBrush(3.2f, 1.0f).Size(), Int2D(4, 4));
    // The middle of the corner pixel is about 2.12 from the centre of the brush, beyond the radius
    // of 2.
    EXPECT_EQ(four(0, 0).a, 0) << "the corners lie outside the disc";
    EXPECT_GT(four(1, 1).a, 200);
    EXPECT_EQ(four(1, 1).r, 255);
    const Pixmap<Color32> red = PixmapPainter::CircleBrush(9, 1, Color32(255, 0, 0, 7));
    EXPECT_EQ(red(4, 4), Color32(255, 0, 0, 255)) << "the colour's own alpha is not used";
    EXPECT_LT(red(0, 4).a, 255) << "the rim is soft";
}

}  // namespace
}  // namespace Zelk::ToolKit::LegacyDrawing
