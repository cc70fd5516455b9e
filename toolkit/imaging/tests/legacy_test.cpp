/*
 * Checks the older pixmap code against exact visit orders, pixel values and error texts. Many
 * tests pass a callback that records coordinates, so they fix the order of a walk as well as its
 * extent. Two tests compare two routes to one result instead: a flood scan with a flood fill on
 * random maps, and painting through skip maps with painting in full. Pixels stay writable through
 * a const pixmap, which is why some targets that get changed are declared const.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "toolkit/imaging/legacy/graphics_extensions.h"
#include "toolkit/imaging/legacy/skipmap_cache.h"

namespace Zelk::Modules::ToolKit::Scenario {

// Explicit instantiation compiles the ordinary members of the class for the given pixel type, so a
// member that does not compile for it breaks the build even when no test calls that member.
template class Pixmap<std::uint8_t>;
template class Pixmap<std::int8_t>;
template class Pixmap<std::int16_t>;
template class Pixmap<std::uint16_t>;
template class Pixmap<std::int32_t>;
template class Pixmap<std::uint32_t>;
template class Pixmap<std::int64_t>;
template class Pixmap<std::uint64_t>;
template class Pixmap<float>;
template class Pixmap<double>;
template class Pixmap<Vector2i>;
template class Pixmap<Vector2>;
template class Pixmap<Vector3>;
template class Pixmap<Vector4>;
template class Pixmap<Color>;
template class Pixmap<Color32>;
template class Pixmap<std::shared_ptr<const void>>;

namespace {

TEST(OlderPixmap, WalksItsBorderAndRegions) {
    const Pixmap<int> pixmap(3, 3);
    std::vector<std::pair<int, int>> visits;
    // The walk takes row 0, then the last row, then the left and right cells of the rows between.
    // At width 1 both of those are the same cell, so the 1 by 3 pixmap below reports (0, 1) twice.
    pixmap.ScanPerimeter([&](int x, int y, const int&) { visits.emplace_back(x, y); });
    EXPECT_EQ(visits,
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {2, 1}}));
    visits.clear();
    Pixmap<int>(1, 3).ScanPerimeter([&](int x, int y, const int&) { visits.emplace_back(x, y); });
    EXPECT_EQ(visits, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {0, 1}, {0, 1}}));
    EXPECT_FALSE(Pixmap<int>(0, 2).ScanPerimeter([](const int&) { return true; }, true));
    int calls = 0;
    EXPECT_TRUE(Pixmap<int>(10, 1).Scan([&](int x, int, const int&) { return ++calls, x == 2; }, true));
    EXPECT_EQ(calls, 3);
    std::set<int> columns;
    // The negative width runs left from 5: 5 - 3 = 2, which gives columns 2 to 4 and leaves 5 out.
    Pixmap<int>(10, 2).Scan([&](int x, int, const int&) { columns.insert(x); }, IntRect(5, 0, -3, 1));
    EXPECT_EQ(columns, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(Pixmap<int>(3, 1).ToPoint(-1), Vector2i(-1, 0));
    EXPECT_EQ(Vector2i(1, 2).GetHashCode(), 35);
    EXPECT_EQ(IntRect(2, 3, 4, 5).ToString(), "IntRect(2, 3, 4, 5)");
}

TEST(OlderPixmap, VisitsNoBorderOfAnEmptyPixmapOrRegion) {
    int calls = 0;
    const auto count = [&](int, int, const int&) { ++calls; };
    const auto pass = [&](int, int, const int&) { return ++calls, true; };
    // Either side alone can be 0: at 3 by 0, a walk that trusted the width would report cells of a
    // row that does not exist. With nothing to visit, the result is the opposite of the last
    // argument.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{3, 0}, {0, 3}, {0, 0}}) {
        const Pixmap<int> empty(w, h);
        empty.ScanPerimeter(count);
        EXPECT_TRUE(empty.ScanPerimeter(pass, false)) << w << " x " << h;
        EXPECT_FALSE(empty.ScanPerimeter(pass, true)) << w << " x " << h;
    }
    const Pixmap<int> pixmap(4, 4);
    for (const IntRect& region :
         {IntRect(5, 0, 2, 2), IntRect(0, -3, 4, 2), IntRect(1, 1, 0, 2), IntRect(1, 1, 2, 0)}) {
        pixmap.ScanPerimeter(count, region);
        EXPECT_FALSE(pixmap.ScanPerimeter(pass, region, true));
    }
    EXPECT_EQ(calls, 0);
}

TEST(OlderPixmap, CropsExtractsAndRefusesShortArrays) {
    Pixmap<int> pixmap(8, 4);
    pixmap.Set(4, 0, 1);
    pixmap.Set(1, 3, 1);
    const IntRect rect = pixmap.CropRect([](const int& v) { return v != 0; });
    EXPECT_EQ(std::tuple(rect.xMin, rect.xMax, rect.yMin, rect.yMax), std::tuple(1, 5, 0, 4));
    // Without a match the bounds still read 0 to 1, like those of a real one-pixel rectangle, so a
    // caller has to look at initialized to tell the two apart.
    const IntRect none = Pixmap<int>(3, 3).CropRect([](const int& v) { return v != 0; });
    EXPECT_FALSE(none.initialized);
    EXPECT_EQ(std::tuple(none.xMin, none.xMax, none.yMin, none.yMax), std::tuple(0, 1, 0, 1));
    EXPECT_EQ(Pixmap<int>(10, 10).Extract(-7).size(), Vector2i(4, 4));
    int wide = 7, tall = 7;
    EXPECT_FALSE(Pixmap<int>(7, 7).AspectSizeSame(wide = 31, tall = 100, true));
    EXPECT_EQ(std::pair(wide, tall), std::pair(30, 30));
    Pixmap<int> broken(3, 2);
    // Width 5 claims 5 * 2 = 10 cells while the array holds 3 * 2 = 6, and Fill has to throw
    // instead of writing past the end.
    broken.w = 5;
    EXPECT_THROW(broken.Fill(1), RangeError);
}

TEST(OlderPixmap, AccumulatesAndResamples) {
    ByteAccumulator bytes;
    bytes.Add(200, 0.5f);
    EXPECT_EQ(bytes.Get(0.5f), 50);
    SByteAccumulator signedBytes;
    signedBytes.Add(1, -2.7f);
    EXPECT_EQ(signedBytes.Get(), -2);
    EXPECT_EQ(Accumulator<Vector2i>::Create(), nullptr);
    const Pixmap<std::uint8_t> grey(9, 5, 77);
    GraphicsExtensions::Resampled(grey, 4, 13).Scan([](const std::uint8_t& v) { EXPECT_EQ(v, 77); });
    EXPECT_EQ(GraphicsExtensions::Resampled(Pixmap<std::uint8_t>(20000, 1), 1, 1).w, 1);
    EXPECT_THROW(Pixmap<Vector2i>(2, 2).Blur(1), NotSupportedError);
    Pixmap<std::uint8_t> row(4, 1);
    row.Set(3, 0, 90);
    std::vector<std::uint8_t> out(4);
    // The window spans three cells and repeats the edge cell: at x = 2 it averages 0, 0 and 90 to
    // 30, at x = 3 it averages 0, 90 and 90 to 60. The 100 added to bytes above shows up in
    // neither.
    Pixmap<std::uint8_t>::BoxGaussH(std::span<const std::uint8_t>(row.pixels.Span()), out, 4, 1, 1, bytes);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 30, 60}));
}

TEST(OlderPixmap, FloodScansEachAcceptedPixelOnce) {
    std::vector<std::pair<int, int>> calls;
    Pixmap<int>(3, 3).FloodScan(1, 1, [&](int x, int y) { return calls.emplace_back(x, y), true; });
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{
                         {1, 1}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 0}, {1, 0}, {2, 0}}));

    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        const int w = 1 + static_cast<int>(random() % 9);
        const int h = 1 + static_cast<int>(random() % 9);
        Pixmap<int> open(w, h);
        open.Fill([&](int) { return random() % 3 != 0 ? 1 : 0; });
        const int sx = static_cast<int>(random() % w);
        const int sy = static_cast<int>(random() % h);
        std::map<std::pair<int, int>, int> accepted;
        open.FloodScan(sx, sy, [&](int x, int y) {
            EXPECT_TRUE(x >= 0 && y >= 0 && x < w && y < h);
            if (!open.Get(x, y, 0)) return false;
            ++accepted[{x, y}];
            return true;
        });
        Pixmap<int> filled = open.Copy();
        // The map holds only 0 and 1, so afterwards 2 marks exactly the region joined to the
        // start. From a closed start the fill spreads over cells of 0 while the scan accepts none;
        // the test of the start cell below keeps the count at 0 for that case.
        filled.FloodFill(sx, sy, 2, [](const int& a, const int& b) { return a == b; });
        int region = 0;
        filled.Scan([&](int x, int y, const int& v) {
            if (v != 2 || !open.Get(sx, sy, 0)) return;
            ++region;
            // A cell the scan missed is inserted by operator[] with count 0 and fails here; a cell
            // accepted outside the region shows up in the size compared below.
            EXPECT_EQ(accepted[std::pair(x, y)], 1) << round;
        });
        EXPECT_EQ(static_cast<int>(accepted.size()), region) << round;
    }
}

TEST(OlderPixmap, RasterizesThinsAndDithers) {
    std::vector<std::pair<int, int>> pixels;
    Pixmap<int>(4, 4).TriScan({4, 0}, {4, 4}, {0, 4}, [&](int x, int y, Vector3) { pixels.emplace_back(x, y); });
    EXPECT_EQ(pixels, (std::vector<std::pair<int, int>>{
                          {1, 2}, {2, 2}, {3, 2}, {2, 1}, {3, 1}, {3, 0}, {0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    pixels.clear();
    Pixmap<int>(8, 8).TriScan({0.5f, 3.2f}, {3.7f, 0.3f}, {3.9f, 5.6f},
                              [&](int x, int y, Vector3) { pixels.emplace_back(x, y); });
    EXPECT_EQ(pixels.front(), std::pair(2, 1));

    const auto bits = [](const Pixmap<std::uint8_t>& mask) {
        std::vector<std::pair<int, int>> set;
        mask.Scan([&](int x, int y, const std::uint8_t& v) {
            if (v) set.emplace_back(x, y);
        });
        return set;
    };
    const auto all = [](const int&) { return true; };
    EXPECT_EQ(bits(Pixmap<int>(2, 2).Skeleton(all)), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(bits(Pixmap<int>(3, 3).Skeleton(all)), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(bits(Pixmap<int>(3, 3).Skeleton(all, false, 1)),
              (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(bits(Pixmap<int>(6, 2).Skeleton(all)),
              (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));

    const Pixmap<Color32> square(2, 2, Color32(8, 8, 8, 255));
    // The pixels are rewritten in place. Four bits give levels 17 apart, so 8 goes to 0 and leaves
    // an error of 8. The right neighbour gets 7/16 of it, about 11.5, and goes to 17. The lower
    // left one gets 5/16 of the 8 and 3/16 of the right one's -5.5, about 9.5, and also goes to
    // 17. Both errors pull the last pixel down to about 3.5, so it ends at 0.
    GraphicsExtensions::FloydSteinberg(square, TextureFormat::RGBA4444);
    EXPECT_EQ(square.Get(0, 0, {}).r, 0);
    EXPECT_EQ(square.Get(1, 0, {}).r, 17);
    EXPECT_EQ(square.Get(0, 1, {}).r, 17);
    EXPECT_EQ(square.Get(1, 1, {}).r, 0);
    try {
        // FAIL is reached only when nothing was thrown. The try block is there because the message
        // is compared, not just the error type.
        GraphicsExtensions::ToBytes(square, TextureFormat::DXT5);
        FAIL();
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Pixmap<Rgba32>.ToBytes(): DXT5 not supported");
    }
    try {
        GraphicsExtensions::FromBytes(square, GraphicsExtensions::ToBytes(square), TextureFormat::DXT5);
        FAIL();
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Pixmap<Rgba32>.FromBytes(): DXT5 not supported");
    }
}

TEST(OlderPixmap, TrimsStaircasesSeeingItsOwnRemovals) {
    using Points = std::vector<std::pair<int, int>>;
    const auto trimmed = [](int w, int h, const Points& set) {
        Pixmap<int> mask(w, h);
        for (const auto& [x, y] : set) mask.Set(x, y, 1);
        const Pixmap<std::uint8_t> result = mask.Skeleton([](const int& v) { return v != 0; }, true, 0);
        Points left;
        result.Scan([&](int x, int y, const std::uint8_t& v) {
            EXPECT_LE(v, 1);
            if (v) left.emplace_back(x, y);
        });
        return left;
    };
    EXPECT_EQ(trimmed(3, 2, {{0, 0}, {1, 0}, {1, 1}}), (Points{{0, 0}, {1, 1}}));
    EXPECT_EQ(trimmed(3, 3, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}), (Points{{0, 0}, {1, 1}, {2, 2}}));
    // Removing (1, 0) is fine, as (2, 0) and (1, 1) touch diagonally. Judged on the untouched
    // mask, (1, 1) looks like a corner to remove too, but losing both would cut (2, 0) off from
    // (0, 1). It stays because the removal of (1, 0) is already seen.
    EXPECT_EQ(trimmed(3, 2, {{1, 0}, {2, 0}, {0, 1}, {1, 1}}), (Points{{2, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(trimmed(4, 1, {{1, 0}, {2, 0}}), (Points{{1, 0}, {2, 0}}));
    EXPECT_TRUE(trimmed(0, 3, {}).empty());
}

TEST(OlderPixmap, PaintsWithSkipMaps) {
    auto brush = std::make_shared<Pixmap<Color32>>(3, 1, Color32(255, 255, 255, 255));
    const SkipmapCache cache(brush.get(), 1, 1);
    // After a step of one to the right, only the last brush pixel covers fresh ground, and the
    // entries count the pixels left until it: 2, 1, 0.
    EXPECT_EQ(*cache(1, 0), (Skipmap{2, 1, 0}));
    EXPECT_EQ(*cache(-1, 0), (Skipmap{0, 0xFFFFFFFF, 0xFFFFFFFF}));
    const Pixmap<Color32> square(3, 3, Color32(255, 255, 255, 255));
    const SkipmapCache squares(&square, 1, 1);
    EXPECT_EQ(*squares(-1, -1), (Skipmap{0, 0, 0, 0, 0x0001FFFF, 0x0001FFFE, 0, 0xFFFFFFFF, 0xFFFFFFFF}));

    const Pixmap<int> canvas(10, 10);
    const Pixmap<int> stamp(3, 3, 1);
    std::vector<std::pair<int, int>> calls;
    // Only the stamp's last two columns and rows land on the canvas. Its index 7 is (1, 2), which
    // falls on (0, 1), index 1 * 10 + 0 = 10.
    stamp.Paint(canvas, -1, -1, [&](int s, int d) { calls.emplace_back(s, d); });
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{4, 0}, {5, 1}, {7, 10}, {8, 11}}));

    // Stamping a stroke with skip maps leaves the canvas as stamping it in full does.
    auto round = std::make_shared<Pixmap<Color32>>(PixmapPainter::CircleBrush(7, 2, Color32(200, 10, 10, 255)));
    PixmapPainter painter;
    painter.SetBrush(round);
    const Pixmap<Color32> skipping(40, 20, Color32(0, 0, 0, 255));
    const Pixmap<Color32> full = skipping.Copy();
    // Opaque pixels replace, transparent ones leave, and the others darken what is not already their colour.
    const auto over = [](const Color32& s, const Color32& d) {
        if (s.a == 0 || Color32(s.r, s.g, s.b, 255) == d) return d;
        // Blending twice is not the same as blending once: with red 200 over 0 the first pass
        // gives 100 and the second 50 + 100 = 150. A skip map that drops a pixel still due to
        // change therefore shows in the final comparison.
        return s.a == 255 ? s : Color32(d.r / 2 + s.r / 2, d.g, d.b, 255);
    };
    for (int x = 3; x < 30; ++x) {
        // Move comes before GetSkipmap, so that the map belongs to the step just made. The steps
        // go right by one, and also up one in y where x reaches a multiple of 7.
        painter.Move(x, 5 + x / 7);
        round->Blend(skipping, x, 5 + x / 7, over, painter.GetSkipmap());
        round->Blend(full, x, 5 + x / 7, over);
    }
    EXPECT_EQ(GraphicsExtensions::ToBytes(skipping), GraphicsExtensions::ToBytes(full));
}

}  // namespace
}  // namespace Zelk::Modules::ToolKit::Scenario
