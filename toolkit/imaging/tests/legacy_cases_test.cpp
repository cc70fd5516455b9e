/*
 * Pins the exact results of the older geometry, pixmap, accumulator, resampling, flood, triangle,
 * painting and texture code, including its rounding, wrapping, visiting order and refusals. Most
 * cases fill a tiny pixmap, run one operation and compare with numbers worked out by hand;
 * callbacks often record the coordinates they receive, so the order of visits is part of the
 * contract. Copies of a pixmap share pixels, and a const pixmap can still be written, so tests
 * call `Copy` where the source must survive.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "toolkit/engine/older/maths.h"
#include "toolkit/imaging/legacy/graphics_extensions.h"
#include "toolkit/imaging/legacy/skipmap_cache.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

using Points = std::vector<std::pair<int, int>>;

// The order is both x bounds and then both y bounds, unlike the constructor's x, y, width, height.
std::tuple<int, int, int, int> Bounds(const IntRect& r) { return {r.xMin, r.xMax, r.yMin, r.yMax}; }

// Reads `count()` pixels from the front and not the whole array, since the size can be changed
// without reallocating.
std::vector<int> Row(const Pixmap<int>& pixmap) {
    return {pixmap.pixels.begin(), pixmap.pixels.begin() + pixmap.count()};
}

TEST(OlderGeometry, PointsAndRectanglesWrap) {
    const IntRect r(2, 3, 4, 5);
    // The maxima are one past the end: 2 + 4 = 6 and 3 + 5 = 8. The middle is cut to a whole
    // number, 11 / 2 = 5.
    EXPECT_EQ(Bounds(r), std::tuple(2, 6, 3, 8));
    EXPECT_EQ(std::tuple(r.w(), r.h(), r.area(), r.xMid(), r.yMid()), std::tuple(4, 5, 20, 4, 5));
    EXPECT_EQ(r.extents(), Vector2(2, 2.5f));

    IntRect grown;
    // A default rectangle takes over the first point instead of stretching from the origin. Points
    // widen the maxima to their own coordinate, not one past it.
    grown.Encapsulate(5, 7);
    EXPECT_EQ(Bounds(grown), std::tuple(5, 5, 7, 7));
    grown.Encapsulate(2, 9);
    EXPECT_EQ(Bounds(grown), std::tuple(2, 5, 7, 9));
    IntRect fromDefault;
    fromDefault.Encapsulate(IntRect());
    EXPECT_TRUE(fromDefault.initialized);
    IntRect square(4, 4, 2, 2);
    // As an argument, a default rectangle counts as the origin, so the square grows back to 0.
    square.Encapsulate(IntRect());
    EXPECT_EQ(Bounds(square), std::tuple(0, 6, 0, 6));

    // Position and size are each truncated toward zero before they are added: x is 1 and the width
    // 2, so xMax is 3, although 1.9 + 2.5 = 4.4.
    EXPECT_EQ(Bounds(IntRect(Rect(1.9f, -1.9f, 2.5f, 2.5f))), std::tuple(1, 3, -1, 1));
    IntRect left(0, 0, 0, 0);
    left.xMin = -3;
    // The sum -3 is halved toward zero, giving -1 and not -2.
    EXPECT_EQ(left.xMid(), -1);
    IntRect moved(2, 0, 4, 1);
    // Setting x moves the rectangle and keeps its width of 4.
    moved.x(10);
    EXPECT_EQ(std::pair(moved.xMin, moved.xMax), std::pair(10, 14));
    IntRect narrowed(2, 0, 4, 1);
    // A negative width puts xMax below xMin, 2 - 3 = -1; the `Abs` readings put the two back in
    // order.
    narrowed.w(-3);
    EXPECT_EQ(std::tuple(narrowed.xMax, narrowed.wAbs(), narrowed.xMinAbs(), narrowed.xMaxAbs()),
              std::tuple(-1, 3, -1, 2));
    EXPECT_TRUE(IntRect() == IntRect(0, 0, 0, 0));

    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
    EXPECT_EQ(Vector2i(Vector2(2.5f, -0.5f)), Vector2i(2, 0));
    EXPECT_EQ(Vector2i(Vector2(3.5f, -1.5f)), Vector2i(4, -2));
    EXPECT_EQ(Vector2i(3, 4).magnitude(), 5);
    EXPECT_EQ(Vector2i(2, 1).GetHashCode(), 67);
    EXPECT_EQ(Vector2i(-7, 0).ToString(), "Vector2i(-7, 0)");
    // The positive counterpart of INT32_MIN doesn't fit an int, so the value stays as it is.
    EXPECT_EQ(Vector2i(INT32_MIN, -1).abs(), Vector2i(INT32_MIN, 1));
    // 46341 squared is 2147488281, just past the int maximum, and wraps to a negative number; its
    // square root is then NaN.
    EXPECT_LT(Vector2i(46341, 0).sqrMagnitude(), 0);
    EXPECT_TRUE(std::isnan(Vector2i(46341, 0).magnitude()));
}

TEST(OlderPixmap, AddressesFillsAndScans) {
    const Pixmap<std::uint8_t> bytes(3, 2, 7);
    EXPECT_EQ(bytes.count(), 6);
    const Pixmap<int> pixmap(3, 2);
    pixmap.Fill([](int i) { return i; });
    // `Get` checks x and y separately, so -1 falls back to 9 instead of reaching another row.
    EXPECT_EQ(pixmap.Get(-1, 0, 9), 9);
    EXPECT_EQ(pixmap.Get(0, 2, 9), 9);
    EXPECT_EQ(pixmap.Get(2, 1, 9), 5);
    // The call operator just computes x + y * width, so x = 3 lands on the first pixel of the next
    // row.
    EXPECT_EQ(pixmap(3, 0), 3);
    EXPECT_EQ(pixmap.ToIndex(1, 1), 4);
    EXPECT_EQ(Pixmap<int>().Get(0, 0, 4), 4);
    // A width of 0 must not lead to a division by zero.
    EXPECT_EQ(Pixmap<int>(0, 3).ToPoint(5), Vector2i(5, 0));

    Points order;
    pixmap.Fill([&](int x, int y) { return order.emplace_back(x, y), x; });
    EXPECT_EQ(order, (Points{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    // Pixels are replaced in place and in order, so each one reads its left neighbour's new value:
    // 0, 10, 20.
    pixmap.Apply([&](int x, int y, const int& v) { return x > 0 ? pixmap(x - 1, y) + 10 : v; });
    EXPECT_EQ(Row(pixmap), (std::vector<int>{0, 10, 20, 0, 10, 20}));
    int calls = 0;
    EXPECT_FALSE(pixmap.Scan([&](const int&) { return ++calls, false; }, false));
    // The first answer already decides the scan, so the callback runs once.
    EXPECT_EQ(calls, 1);
    // The rectangle ends at -2, so no pixel is visited and the callback's true never counts.
    EXPECT_FALSE(Pixmap<int>(4, 4).Scan([](int, int, const int&) { return true; }, IntRect(-5, -5, 3, 3), true));

    Pixmap<int> narrowed = pixmap;
    // Changing the width moves no pixels, it only changes the addressing: (0, 1) is now index 2,
    // which holds 20.
    narrowed.width(2);
    EXPECT_EQ(narrowed(0, 1), 20);

    auto shared = std::make_shared<int>(1);
    const Pixmap<std::shared_ptr<int>> objects(2, 2, shared);
    EXPECT_EQ(objects(1, 1), shared);
    objects.Clear();
    EXPECT_EQ(objects(1, 1), nullptr);
}

TEST(OlderPixmap, ResizesBlitsAndExtracts) {
    const auto aspect = [](int w, int h, int w_new, int h_new) {
        // `AspectSizeSame` rewrites both sizes through its references, so it has to run before the
        // tuple reads them.
        const bool same = Pixmap<int>(w, h).AspectSizeSame(w_new, h_new, true);
        return std::tuple(w_new, h_new, same);
    };
    // The smaller of the two scales wins: 320 / 640 = 0.5 turns 480 into 240.
    EXPECT_EQ(aspect(640, 480, 320, 320), std::tuple(320, 240, false));
    EXPECT_EQ(aspect(3, 3, 10, 5), std::tuple(5, 5, false));
    EXPECT_EQ(aspect(10, 10, 0, 50), std::tuple(0, 0, false));

    Pixmap<int> row(4, 1);
    row.Fill([](int i) { return i; });
    // Each target takes the source at x * 4 / newWidth, rounded down: 0 and 2 here, and each
    // source twice when the width doubles.
    EXPECT_EQ(Row(row.Resized(2, 1)), (std::vector<int>{0, 2}));
    EXPECT_EQ(Row(row.Resized(8, 1)), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3}));

    Pixmap<int> rows(2, 3);
    rows.Fill([](int i) { return i; });
    // Source and target overlap. Row 0 is copied over row 1 before row 1 is read for row 2, so the
    // first row repeats all the way down.
    rows.Blit(rows, 0, 1);
    EXPECT_EQ(Row(rows), (std::vector<int>{0, 1, 0, 1, 0, 1}));

    Pixmap<int> two(2, 2, 5);
    // A positive margin adds default pixels around the copy, 2 + 1 + 1 = 4 a side; a negative one
    // trims, 10 - 5 - 5 = 0.
    const Pixmap<int> bordered = two.Extract(1);
    EXPECT_EQ(bordered.size(), Vector2i(4, 4));
    EXPECT_EQ(bordered(1, 1), 5);
    EXPECT_EQ(bordered(0, 0), 0);
    EXPECT_EQ(two.Extract(1, 0, 0, 2).size(), Vector2i(3, 4));
    EXPECT_EQ(Pixmap<int>(10, 10).Extract(-5).size(), Vector2i(0, 0));
    Pixmap<int> numbers(10, 10);
    numbers.Fill([](int i) { return i; });
    // Negative sizes are turned round: the corner becomes (2, 2), which is index 2 + 2 * 10 = 22.
    EXPECT_EQ(numbers.Extract(IntRect(5, 5, -3, -3))(0, 0), 22);

    Pixmap<int> both(8, 4);
    both.Set(2, 1, 1);
    both.Set(5, 1, 1);
    EXPECT_EQ(Bounds(both.CropRect([](const int& v) { return v != 0; })), std::tuple(2, 6, 1, 2));
    Points asked;
    const Pixmap<int> full(5, 4, 1);
    // The point stored is a dummy, since only the number of calls matters. A full pixmap must be
    // settled by two questions instead of 20.
    full.CropRect([&](const int&) { return asked.emplace_back(0, 0), true; });
    EXPECT_EQ(asked.size(), 2u);

    // The clear pixels carry colour as well, so only alpha can tell them from the one to keep; an
    // alpha of 1 is enough.
    Pixmap<Color32> sprite(4, 3, Color32(9, 9, 9, 0));
    sprite.Set(1, 1, Color32(9, 9, 9, 1));
    EXPECT_EQ(GraphicsExtensions::Crop(sprite).size(), Vector2i(1, 1));
    EXPECT_EQ(GraphicsExtensions::Crop(sprite, 1).size(), Vector2i(1, 1));
}

TEST(OlderAccumulators, RoundHalvesUpAndTruncateNegatives) {
    ByteAccumulator bytes;
    for (const auto& [sum, expected] :
         std::vector<std::pair<float, int>>{{254.4f, 254}, {254.5f, 255}, {300, 255}, {-3, 0}}) {
        bytes.Reset();
        // A value of 1 with the sum as its weight puts exactly that sum into the accumulator.
        bytes.Add(1, sum);
        EXPECT_EQ(bytes.Get(), expected) << sum;
    }
    IntAccumulator ints;
    // 0.5 is added and the result is cut toward zero, so -2.7 becomes -2.2 and then -2, where
    // rounding to the nearest would give -3.
    for (const auto& [sum, expected] : std::vector<std::pair<float, int>>{{2.5f, 3}, {-2.5f, -2}, {-2.7f, -2}}) {
        ints.Reset();
        ints.Add(1, sum);
        EXPECT_EQ(ints.Get(), expected) << sum;
    }
    UShortAccumulator shorts;
    shorts.Add(1, 70000);
    EXPECT_EQ(shorts.Get(), 65535);
    BoolAccumulator flags;
    // False adds nothing, whatever its weight. The later true gives a sum of 1, which the argument
    // of `Get` scales: 0.5 still counts as true, 0.4 doesn't.
    flags.Add(false, 10);
    EXPECT_FALSE(flags.Get());
    flags.Add(true);
    EXPECT_TRUE(flags.Get(0.5f));
    EXPECT_FALSE(flags.Get(0.4f));
    Color32Accumulator colors;
    colors.Add(Color32(10, 20, 30, 255), 0.5f);
    colors.Add(Color32(10, 20, 30, 255), 0.5f);
    EXPECT_EQ(colors.Get(), Color32(10, 20, 30, 255));
    // Separate objects are needed, or two resamplings would add into one sum. A type without an
    // accumulator gets null.
    EXPECT_NE(Accumulator<std::uint8_t>::Create().get(), Accumulator<std::uint8_t>::Create().get());
    EXPECT_EQ(Accumulator<std::shared_ptr<int>>::Create(), nullptr);
}

TEST(OlderResampling, WeighsAndTruncates) {
    MagicKernel::Tables tables = MagicKernel::CalcKernels(2, 4, 4, 2);
    EXPECT_EQ(std::pair(tables.kx[1].min, tables.kx[1].max), std::pair(0, 1));
    // Enlarging 2 to 4 puts target 1 at 0.75, a quarter pixel from the centre of source 0. That
    // gives 0.75 - 0.0625 = 0.6875, and the 0.03125 falling beyond the left edge is added to it.
    EXPECT_FLOAT_EQ(tables.wx[tables.kx[1].ki], 0.71875f);
    // Shrinking 4 to 2 drops what falls outside and divides by the rest: the inner weights 0.6875,
    // 0.6875, 0.28125 and 0.03125 sum to 1.6875, and 0.6875 / 1.6875 = 22 / 54.
    EXPECT_NEAR(tables.wy[0], 22 / 54.f, 1e-6);

    const Pixmap<Color32> white(100, 80, Color32(255, 255, 255, 255));
    int low = 0;
    // Weights in float may sum to slightly under 1, and truncation then turns 255 into 254. The
    // accumulator below rounds and keeps 255.
    GraphicsExtensions::Resampled(white, 37, 29).Scan([&](const Color32& c) { low += c.r == 254; });
    EXPECT_GT(low, 0);
    Color32Accumulator rounding;
    white.Resampled(rounding, 37, 29).Scan([](const Color32& c) { EXPECT_EQ(c.r, 255); });
    EXPECT_EQ(GraphicsExtensions::Resampled(Pixmap<float>(640, 480), 320, 320, true).size(), Vector2i(320, 240));
    // The fallback 5 doesn't come back, so the result really has its 2 by 2 pixels, holding 0.
    EXPECT_EQ(GraphicsExtensions::Resampled(Pixmap<float>(0, 3), 2, 2).Get(1, 1, 5), 0);

    // Past 8192 targets, 32768 weights an axis and 16-bit tap indices the tables grow to fit.
    for (const auto& [w, w_new] : std::vector<std::pair<int, int>>{{2, 9000}, {11000, 5500}, {40000, 2}}) {
        // 9000 targets pass the first limit, 5500 targets with about 6 taps each pass the second,
        // and sources up to 39999 pass the third.
        const Pixmap<std::uint8_t> resampled = GraphicsExtensions::Resampled(Pixmap<std::uint8_t>(w, 2, 9), w_new, 3);
        ASSERT_EQ(resampled.size(), Vector2i(w_new, 3));
        resampled.Scan([&](const std::uint8_t& v) { ASSERT_EQ(v, 9) << w << " to " << w_new; });
    }
}

TEST(OlderDistanceFields, MeetTheirCases) {
    const Pixmap<int> one(4, 3);
    one.Set(1, 1, 1);
    const Pixmap<Vector2i> vectors = one.DistanceField([](const int& v) { return v != 0; });
    EXPECT_EQ(vectors(0, 0), Vector2i(1, 1));
    EXPECT_EQ(vectors(3, 2), Vector2i(-2, -1));
    const Pixmap<int> ends(3, 1, 1);
    ends.Set(1, 0, 0);
    EXPECT_EQ(ends.DistanceField([](const int& v) { return v != 0; })(1, 0), Vector2i(-1, 0));
    const Pixmap<int> none(4, 3);
    // Without a seed the offsets point to (width + 1, height + 1), here (5, 4), so (1, 2) holds
    // (4, 2). The squared field holds 5 * 5 + 4 * 4 + 1.
    EXPECT_EQ(none.DistanceField([](const int&) { return false; })(1, 2), Vector2i(4, 2));
    EXPECT_EQ(none.DistanceField([](const int&) { return -1; })(0, 0), 5 * 5 + 4 * 4 + 1);

    Pixmap<int> shape(5, 5);
    shape.Fill([](int x, int y) { return x >= 1 && x <= 3 && y >= 1 && y <= 3 ? 1 : 0; });
    const Pixmap<float> field = shape.SignedDistanceField([](const int& v) { return v != 0; });
    EXPECT_EQ(field(1, 2), 0);
    EXPECT_EQ(field(0, 2), 1);
    // The nearest pixel outside the shape is 2 away from the centre; subtracting 1 makes the
    // shape's own edge read 0.
    EXPECT_FLOAT_EQ(field(2, 2), -(std::sqrt(4.f) - 1));
    EXPECT_EQ(shape.SignedDistanceField([](const int& v) { return v != 0; }, 1, 2).size(), Vector2i(5, 5));
}

TEST(OlderBlur, SizesItsBoxes) {
    int wl = 0, wu = 0, m = 0;
    // All but the second case are ties, and they go to the even count: 1.5 gives 2, 2.5 gives 2
    // and 0.5 gives 0.
    for (const auto& [sigma, n, lower, count] : std::vector<std::tuple<float, int, int, int>>{
             {1, 3, 1, 2}, {1.5f, 3, 3, 3}, {5, 3, 9, 2}, {1, 4, 1, 2}, {1, 2, 1, 0}}) {
        Pixmap<int>::BoxGaussSizes(sigma, n, wl, wu, m);
        EXPECT_EQ(std::tuple(wl, wu, m), std::tuple(lower, lower + 2, count)) << sigma << " " << n;
    }
    Pixmap<std::uint8_t> grey(6, 4, 40);
    const PixelArray<std::uint8_t> own = grey.pixels;
    grey.Blur(3, 3, 2);
    EXPECT_TRUE(grey.pixels.SameAs(own));
    grey.Scan([](const std::uint8_t& v) { EXPECT_EQ(v, 40); });
    std::vector<std::uint8_t> out(3);
    ByteAccumulator acc;
    Pixmap<std::uint8_t>::BoxGaussH(std::vector<std::uint8_t>{30, 60, 90}, out, 3, 1, 1, acc);
    // The edge pixel repeats beyond the border: (30 + 30 + 60) / 3 = 40 and (60 + 90 + 90) / 3 =
    // 80.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{40, 60, 80}));

    std::map<std::pair<int, int>, float> coverage;
    Pixmap<int>(5, 5).ApplyCircle(2, 2, 2, 2, [&](int x, int y, const int& v, float c) {
        coverage[{x, y}] = c;
        return v;
    });
    EXPECT_EQ(coverage.size(), 25u);
    EXPECT_EQ(coverage[std::pair(3, 2)], 1);
    // The expected values follow (3 - d) / 2 for distance d from the centre, capped at 1: d =
    // 1.414 gives 0.7929. The corners, at 2.828, are still inside, so all 25 pixels are visited.
    EXPECT_NEAR(coverage[std::pair(3, 3)], 0.7929f, 1e-4);
    EXPECT_NEAR(coverage[std::pair(4, 4)], 0.0858f, 1e-4);
}

TEST(OlderFlood, VisitsInTheStatedOrder) {
    const auto calls = [](int w, int h, Vector2i seed, std::vector<std::pair<int, int>> rejected, IntRect bounds) {
        Points visits;
        FloodScanner::FloodScan(seed.x, seed.y, bounds.xMin, bounds.yMin, bounds.xMax, bounds.yMax, [&](int x, int y) {
            // Records the question before answering it, so rejected cells appear in the order as
            // well.
            visits.emplace_back(x, y);
            return std::ranges::find(rejected, std::pair(x, y)) == rejected.end() && x < w && y < h;
        });
        return visits;
    };
    // The scan treats the maxima as inclusive, so (0, 0, 2, 2) covers a 3 by 3 grid.
    const IntRect all(0, 0, 2, 2);
    // The fill goes round the two rejected cells, comes back up on their right and asks about both
    // again; a callback must bear repeated calls for a rejected cell.
    EXPECT_EQ(calls(3, 3, {0, 0}, {{1, 0}, {1, 1}}, all),
              (Points{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {1, 1}, {2, 0}, {1, 0}}));
    EXPECT_EQ(calls(3, 3, {0, 0}, {{1, 1}}, all),
              (Points{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
    // The seed's row is walked to the left first and then to the right; the row below goes from
    // left to right.
    EXPECT_EQ(calls(5, 5, {2, 1}, {}, IntRect(1, 1, 2, 1)), (Points{{2, 1}, {1, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
    EXPECT_EQ(calls(3, 3, {0, 0}, {{0, 0}}, all).size(), 1u);
    EXPECT_TRUE(calls(3, 3, {5, 0}, {}, all).empty());
    EXPECT_EQ(FloodScanner::Span(-2, 5, 0).ToString(), "[-2,5,0]");

    Pixmap<std::uint8_t> cells(3, 3);
    const std::uint8_t start[9] = {1, 1, 0, 0, 1, 0, 1, 1, 1};
    cells.Fill([&](int i) { return start[i]; });
    cells.FloodFill(0, 0, 5, [](const std::uint8_t& a, const std::uint8_t& b) { return a == b; });
    int fives = 0;
    cells.Scan([&](const std::uint8_t& v) { fives += v == 5; });
    // The ones form a single winding path, so all six are reached through orthogonal neighbours.
    EXPECT_EQ(fives, 6);
    const Pixmap<Color> nan(2, 1, Color(Math::kNaN, 0, 0, 1));
    // NaN isn't equal to itself, so the fill doesn't spread to the second pixel.
    GraphicsExtensions::FloodFill(nan, 0, 0, Color::Red());
    EXPECT_TRUE(std::isnan(nan(1, 0).r));
    const Pixmap<Color32> alpha(2, 1, Color32(1, 2, 3, 4));
    alpha.Set(1, 0, Color32(1, 2, 3, 5));
    // Alpha takes part in the comparison: a difference of 1 there stops the fill.
    GraphicsExtensions::FloodFill(alpha, 0, 0, Color32(0, 0, 0, 0));
    EXPECT_EQ(alpha(1, 0), Color32(1, 2, 3, 5));
}

TEST(OlderTriangles, OwnEdgesAndCull) {
    const auto scan = [](Vector2 a, Vector2 b, Vector2 c, int cull, int bits, IntRect rect) {
        Points pixels;
        TriRasterizer::Rasterize(a, b, c, rect, [&](int x, int y, Vector3) { pixels.emplace_back(x, y); }, cull, bits);
        return pixels;
    };
    const IntRect four(0, 0, 4, 4);
    // With 0 sub-pixel bits, a pixel belongs to the triangle when x >= 0, y > 0 and x + y < 4.
    // Points on the other two edges are left to a neighbouring triangle.
    EXPECT_EQ(scan({0, 0}, {4, 0}, {0, 4}, 0, 0, four), (Points{{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {0, 3}}));
    // Cull 1 drops this winding and keeps the reverse one; -1 drops the reverse.
    EXPECT_TRUE(scan({0, 0}, {4, 0}, {0, 4}, 1, 4, four).empty());
    EXPECT_FALSE(scan({0, 0}, {0, 4}, {4, 0}, 1, 4, four).empty());
    EXPECT_TRUE(scan({0, 0}, {0, 4}, {4, 0}, -1, 4, four).empty());
    // An empty rectangle means no clipping. The order is not a plain row scan: (3, 0) comes after
    // row 1.
    EXPECT_EQ(scan({0.5f, 3.2f}, {3.7f, 0.3f}, {3.9f, 5.6f}, 0, 4, IntRect(0, 0, 0, 0)),
              (Points{{2, 1}, {3, 1}, {3, 0}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {2, 4}, {3, 4}}));
    EXPECT_TRUE(scan({-2, -2}, {2, -2}, {-2, 2}, 0, 4, four).empty());
    EXPECT_TRUE(scan({0, 0}, {1, 1}, {2, 2}, 0, 4, four).empty());
    EXPECT_EQ(scan({0, 0}, {4, 0}, {0, 4}, 0, 20, four), scan({0, 0}, {4, 0}, {0, 4}, 0, 16, four));
    std::vector<Vector3> weights;
    TriRasterizer::Rasterize({0, 0}, {0, 4}, {4, 0}, four, [&](int, int, Vector3 w) { weights.push_back(w); });
    // At the pixel centre (0.5, 0.5) the exact weights are 0.75, 0.125 and 0.125. Fixed-point
    // steps leave the first two short by 1 / 4096, so callers can't rely on a sum of exactly 1.
    EXPECT_EQ(weights[0], Vector3(0.749755859375f, 0.124755859375f, 0.125f));

    const Pixmap<int> canvas(4, 4);
    canvas.TriDraw({0, 0}, {4, 0}, {0, 4}, [](const int& v, Vector3) { return v + 1; });
    canvas.TriDraw({4, 0}, {4, 4}, {0, 4}, [](const int& v, Vector3) { return v + 1; });
    // The two triangles share a diagonal; a pixel on it must be drawn once, neither twice nor not
    // at all.
    canvas.Scan([](const int& v) { EXPECT_EQ(v, 1); });
    Pixmap<int>(0, 4).TriDraw({0, 0}, {4, 0}, {0, 4}, [](Vector3) { return 1; });
}

TEST(OlderPainting, ConvertsPaintsAndFollowsStrokes) {
    const Pixmap<int> source(4, 3);
    source.Fill([](int i) { return i; });
    std::vector<std::tuple<int, int, int>> seen;
    const auto region = source.Convert([&](int x, int y, const int& v) { return seen.emplace_back(x, y, v), v * 2; },
                                       IntRect(-1, 1, 3, 3), -9);
    EXPECT_EQ(region.size(), Vector2i(3, 3));
    // Positions outside the source still reach the callback, with -9 as their value and their
    // source coordinates.
    EXPECT_EQ(seen[0], std::tuple(-1, 1, -9));
    EXPECT_EQ(seen[1], std::tuple(0, 1, 4));
    // This is source position (1, 3), below the last row, so -9 is doubled.
    EXPECT_EQ(region(2, 2), -18);

    const Pixmap<int> canvas(10, 10);
    const Pixmap<int> stamp(3, 3, 1);
    int calls = 0;
    stamp.Paint(canvas, 12, 0, [&](int, int) { ++calls; });
    const Skipmap stop(9, 0xFFFFFFFFu);
    stamp.Paint(canvas, 0, 0, [&](int, int) { ++calls; }, &stop);
    EXPECT_EQ(calls, 0);
    Skipmap down(9, 0);
    // Index 6 is the first pixel of the third row. Its entry ends the painting there, leaving the
    // 2 * 3 pixels above.
    down[6] = 0x00010000;
    stamp.Paint(canvas, 0, 0, [&](int, int) { ++calls; }, &down);
    EXPECT_EQ(calls, 6);
    // A skipmap needs one entry per stamp pixel, 9 here.
    const Skipmap short_(4, 0);
    EXPECT_THROW(stamp.Paint(canvas, 0, 0, [](int, int) {}, &short_), ArgumentError);
    Skipmap back(9, 0);
    back[1] = 0x0000FFFF;
    EXPECT_THROW(stamp.Paint(canvas, 0, 0, [](int, int) {}, &back), ArgumentError);
    const Pixmap<std::uint8_t> bytes(2, 2, 3);
    const Pixmap<int> sums(2, 2, 10);
    bytes.Blend(sums, 0, 0, [](const std::uint8_t& s, const int& d) { return d + s; });
    EXPECT_EQ(sums(1, 1), 13);

    const Pixmap<Color32> hard = PixmapPainter::CircleBrush(4, 0);
    EXPECT_EQ(hard.size(), Vector2i(4, 4));
    // The corner's centre lies 2.12 from the middle, outside the radius of 2, while its neighbour
    // lies 1.58 away. Hardness 0 gives no partial alpha between.
    EXPECT_EQ(hard(0, 0).a, 0);
    EXPECT_EQ(hard(1, 0).a, 255);
    EXPECT_EQ(PixmapPainter::CircleBrush(3.2f).size(), Vector2i(4, 4));

    PixmapPainter painter;
    painter.Move(1, 1);
    EXPECT_EQ(painter.GetSkipmap(), nullptr);
    auto brush = std::make_shared<Pixmap<Color32>>(3, 3, Color32(255, 255, 255, 255));
    painter.SetBrush(brush);
    SkipmapCache cache(brush.get(), 1, 1);
    painter.Move(10, 10);
    // The brush is 3 wide and the move from (1, 1) is 9, so nothing overlaps and the full skipmap
    // (0, 0) applies.
    EXPECT_EQ(*painter.GetSkipmap(), *cache(0, 0));
    painter.Move(11, 10);
    EXPECT_EQ(*painter.GetSkipmap(), *cache(1, 0));
    painter.Move(11, 10);
    // A move that goes nowhere keeps the skipmap of the last real step.
    EXPECT_EQ(*painter.GetSkipmap(), *cache(1, 0));
    painter.Move(15, 12);
    EXPECT_EQ(*painter.GetSkipmap(), *cache(0, 0));
    painter.Move(20, 20, true);
    EXPECT_TRUE(painter.IsStroke());
    EXPECT_EQ(cache.ID(2, 0), 4);
    EXPECT_EQ(cache.ID(1, 1), 8);
    const Pixmap<Color32> clear(2, 2);
    EXPECT_EQ(*SkipmapCache(&clear)(0, 0), Skipmap(4, 0xFFFFFFFFu));
}

TEST(OlderDistanceFields, EqualBruteForce) {
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        const int w = 1 + static_cast<int>(random() % 12);
        const int h = 1 + static_cast<int>(random() % 12);
        Pixmap<std::uint8_t> seeds(w, h);
        seeds.Fill([&](int) { return static_cast<std::uint8_t>(random() % 5 == 0); });
        const Pixmap<int> field = seeds.DistanceField([](const std::uint8_t& s) { return s ? 0 : -1; });
        // Larger than any squared distance inside the pixmap, and the value the field holds when
        // there are no seeds.
        const int far = (w + 1) * (w + 1) + (h + 1) * (h + 1) + 1;
        field.Scan([&](int x, int y, const int& value) {
            int best = far;
            seeds.Scan([&](int sx, int sy, const std::uint8_t& s) {
                if (s) best = std::min(best, (sx - x) * (sx - x) + (sy - y) * (sy - y));
            });
            EXPECT_EQ(value, best) << round;
        });
    }
}

TEST(OlderTextures, RoundTripAndDitherToPalettes) {
    Pixmap<Color32> picture(5, 3);
    picture.Fill(
        [](int i) { return Color32(static_cast<std::uint8_t>(i * 17), 128, static_cast<std::uint8_t>(255 - i), 255); });
    const auto texture = GraphicsExtensions::ToTexture(picture, true);
    EXPECT_EQ(GraphicsExtensions::size(*texture), Vector2(5, 3));
    const Pixmap<Color32> back(*texture);
    EXPECT_EQ(GraphicsExtensions::ToBytes(back), GraphicsExtensions::ToBytes(picture));
    EXPECT_THROW(Pixmap<float>{*texture}, ArgumentError);
    Texture small(2, 2);
    EXPECT_THROW(GraphicsExtensions::ToTexture(picture, small), ArgumentError);
    std::vector<std::uint8_t> buffer(10);
    // RGB24 needs 15 * 3 = 45 bytes for this picture, and 10 are too few.
    EXPECT_THROW(GraphicsExtensions::FromBytes(picture, buffer, TextureFormat::RGB24), RangeError);
    std::vector<std::uint8_t> room(60, 7);
    EXPECT_THROW(GraphicsExtensions::ToBytes(picture, room, 1), ArgumentError);
    EXPECT_THROW(GraphicsExtensions::ToBytes(picture, room, -1, TextureFormat::Alpha8), ArgumentError);
    EXPECT_THROW(GraphicsExtensions::FromBytes(picture, room, 46, TextureFormat::ARGB4444), ArgumentError);
    // The refused calls must leave the buffer as it was, with no partial write.
    EXPECT_EQ(room, std::vector<std::uint8_t>(60, 7));
    // 15 bytes from offset 45 end exactly at 60. The size returned is that of the whole buffer,
    // not of the bytes written.
    EXPECT_EQ(GraphicsExtensions::ToBytes(picture, room, 45, TextureFormat::Alpha8).size(), 60u);
    EXPECT_EQ(GraphicsExtensions::ToBytes(picture, TextureFormat::RGB24).size(), 45u);

    const Pixmap<Color32> dithered = picture.Copy();
    GraphicsExtensions::FloydSteinberg(dithered, TextureFormat::RGB565);
    dithered.Scan([](const Color32& c) {
        EXPECT_EQ(c.a, 255);
        // A dithered colour must already be a palette colour, so converting it again changes
        // nothing.
        EXPECT_EQ(Color32Palette::RGB565(c), c);
    });
    const Pixmap<Color> floats(1, 3, Color(0.51f, 0.5f, 0.5f, 0.5f));
    GraphicsExtensions::FloydSteinberg(floats, TextureFormat::RGBA4444);
    floats.Scan([](const Color& c) { EXPECT_EQ(ColorPalette::RGBA4444(c), c); });
    const Pixmap<Color32> untouched = picture.Copy();
    // RGBA32 keeps all eight bits of each channel, so there is no error to spread.
    GraphicsExtensions::FloydSteinberg(untouched, TextureFormat::RGBA32);
    EXPECT_EQ(GraphicsExtensions::ToBytes(untouched), GraphicsExtensions::ToBytes(picture));
}

}  // namespace
}  // namespace Zelk::Modules::ToolKit::Scenario
