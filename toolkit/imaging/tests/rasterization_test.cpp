/*
 * Checks which pixels the circle and triangle rasterizers report, and with what coverage, distance
 * or weights. Small shapes are compared with pixels worked out by hand. Random triangles are
 * compared with BruteInside, a separate integer test run on each pixel of the viewport, and pairs
 * that share an edge must not draw a pixel twice. The helpers collect callback results into
 * containers, set the viewport and corners in one call, and leave culling and subpixel precision
 * to the tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "toolkit/imaging/rasterization/triangle_rasterizer.h"

namespace Zelk::ToolKit::ImageProcessing {
namespace {

using Pixels = std::vector<std::pair<int, int>>;

std::map<std::pair<int, int>, float> Coverage(const CircleRasterizer& circle, float feather) {
    std::map<std::pair<int, int>, float> coverage;
    circle.ScanAntialiased([&](int x, int y, float value) { coverage[{x, y}] = value; }, feather);
    return coverage;
}

// The vector keeps the visiting order and any repeats, so tests can check both; a set would hide a
// pixel drawn twice.
Pixels Covered(const TriangleRasterizer& triangle) {
    Pixels pixels;
    triangle.ScanBarycentric([&](int x, int y, Vector3) { pixels.emplace_back(x, y); });
    return pixels;
}

TriangleRasterizer Triangle(Vector2 a, Vector2 b, Vector2 c, IntRect viewport = {0, 0, 8, 8}) {
    TriangleRasterizer triangle;
    triangle.SetViewport(viewport);
    triangle.Set(a, b, c);
    return triangle;
}

/// Whether each biased edge value at the pixel's sample point is at least 0, worked out on its own.
bool BruteInside(Vector2 a, Vector2 b, Vector2 c, int px, int py, int bits) {
    const int step = 1 << bits;
    const auto grid = [&](float value) {
        // The cast cuts toward zero on a grid of 2^bits steps per pixel. Taking off half a step
        // afterwards lets px * step stand for the pixel's centre: with 4 bits, 4 becomes 64 - 8 =
        // 56. With 0 bits step / 2 is 0, so the sample falls on the pixel's corner.
        return static_cast<std::int64_t>(value * static_cast<float>(step)) - step / 2;
    };
    std::int64_t x[3] = {grid(a.x), grid(b.x), grid(c.x)};
    std::int64_t y[3] = {grid(a.y), grid(b.y), grid(c.y)};
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Swapping two corners of a negatively wound triangle makes the inside values positive, so one
    // sign test serves both windings.
    if (area < 0) std::swap(x[1], x[2]), std::swap(y[1], y[2]);
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3;
        const int j = (k + 2) % 3;
        // An edge owns the pixels exactly on it when it runs toward smaller y, or level toward
        // smaller x. Two triangles on opposite sides of an edge run along it in opposite
        // directions, so just one of them owns it.
        const bool owns = y[j] < y[i] || (y[j] == y[i] && x[j] < x[i]);
        const std::int64_t value =
            (x[j] - x[i]) * (std::int64_t{py} * step - y[i]) - (y[j] - y[i]) * (std::int64_t{px} * step - x[i]);
        // The values are integers, so taking 1 off turns "at least 0" into "above 0" for an edge
        // that does not own its pixels.
        if (value + (owns ? 0 : -1) < 0) return false;
    }
    return true;
}

TEST(CircleRasterizer, FeathersItsEdge) {
    CircleRasterizer circle;
    circle.SetViewport({0, 0, 5, 5});
    circle.Set({2, 2}, 2);
    auto coverage = Coverage(circle, 1);
    EXPECT_EQ(coverage.size(), 25u);
    EXPECT_EQ(coverage[std::pair(2, 2)], 1);
    EXPECT_EQ(coverage[std::pair(3, 3)], 1);
    // (4, 2) is exactly 2 from the centre, on the rim, and so half covered. (0, 0) is about 2.83
    // away and gets 0 but is still visited, which is why the map holds all 25 pixels.
    EXPECT_FLOAT_EQ(coverage[std::pair(4, 2)], 0.5f);
    EXPECT_EQ(coverage[std::pair(0, 0)], 0);

    coverage = Coverage(circle, 10);
    EXPECT_EQ(coverage[std::pair(2, 2)], 1);
    EXPECT_LT(coverage[std::pair(3, 2)], 1);

    circle.Set({2, 2}, -2);
    // The negative radius reverses the orientation, so culling 1 now rejects the circle and -1
    // below accepts it. A culled circle still reports a signed distance of minus infinity per
    // pixel, while the squared scan calls nothing even with that as its lower bound.
    circle.SetCulling(1);
    EXPECT_TRUE(Coverage(circle, 1).empty());
    int infinite = 0;
    circle.ScanSigned([&](int, int, float distance) { infinite += distance == -Math::kInfinity; });
    EXPECT_EQ(infinite, 25);
    circle.ScanSquared([](int, int, float, float) { FAIL(); }, -Math::kInfinity, 10);
    circle.SetCulling(-1);
    EXPECT_EQ(Coverage(circle, 1)[std::pair(4, 2)], 0.5f);

    circle.SetCulling(0);
    circle.Set({0, 0}, 3);
    // The rim itself does not count as inside, although its signed distance is 0.
    EXPECT_FALSE(circle.Contains({3, 0}));
    EXPECT_EQ(circle.GetSignedDistance({3, 0}), 0);
    circle.SetViewport({-4, -4, 8, 8});
    int rim = 0;
    circle.ScanDiscrete(
        [&](int x, int y) {
            const float distance = (Vector2(x + 0.5f, y + 0.5f)).Magnitude();
            EXPECT_LT(distance, 3);
            EXPECT_GE(distance, 2);
            ++rim;
        },
        false);
    // Without this the distance checks in the callback would pass even if no pixel were visited.
    EXPECT_GT(rim, 0);
    circle.SetViewport({});
    circle.ScanDiscrete([](int, int) { FAIL(); });
}

TEST(ShapeRasterizer, CountsWindings) {
    for (const auto& [winding, evenOdd, nonZero] : std::vector<std::tuple<float, bool, bool>>{{2, false, true},
                                                                                              {-2, false, true},
                                                                                              {1, true, true},
                                                                                              {3, true, true},
                                                                                              {0.4f, false, false},
                                                                                              {-0.6f, true, true}}) {
        // The expectations fit a winding rounded to the nearest whole number first: 0.4 becomes 0
        // and is outside, -0.6 becomes -1 and is inside under both rules.
        EXPECT_EQ(ShapeRasterizer::IsInside(winding, true), evenOdd) << winding;
        EXPECT_EQ(ShapeRasterizer::IsInside(winding, false), nonZero) << winding;
    }
}

TEST(TriangleRasterizer, DrawsTheStatedPixels) {
    const TriangleRasterizer triangle = Triangle({0, 0}, {4, 0}, {0, 4});
    // The centre of (3, 0) lies at (3.5, 0.5), exactly on the slanted edge, which does not own its
    // pixels, so the row stops at 2.
    EXPECT_EQ(Covered(triangle), (Pixels{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}));
    std::vector<Vector3> weights;
    triangle.ScanBarycentric([&](int, int, Vector3 w) { weights.push_back(w); });
    // On the grid the legs are 4 * 16 = 64 long, so the doubled area is 64 * 64 = 4096. The edges
    // opposite the first and third corners do not own their pixels, and their bias of -1 lowers
    // those weights by 1 / 4096.
    EXPECT_EQ(weights[0], Vector3(0.75f - 1 / 4096.f, 0.125f, 0.125f - 1 / 4096.f));

    const TriangleRasterizer flipped = Triangle({0, 0}, {0, 4}, {4, 0});
    EXPECT_EQ(Covered(flipped), Covered(triangle));
    flipped.ScanBarycentric([&](int, int, Vector3 w) { weights.push_back(w); });
    // The vector already holds six weights from the first scan, so index 6 is the first pixel of
    // the flipped triangle.
    EXPECT_EQ(weights[6], Vector3(0.75f - 1 / 4096.f, 0.125f - 1 / 4096.f, 0.125f));

    TriangleRasterizer culled = triangle;
    culled.SetCulling(-culled.Orientation());
    EXPECT_TRUE(Covered(culled).empty());
    int everywhere = 0;
    culled.ScanBarycentric([&](int, int, Vector3) { ++everywhere; }, true);
    EXPECT_EQ(everywhere, 64);

    const TriangleRasterizer unclipped = Triangle({-2, -2}, {2, -2}, {-2, 2}, {});
    EXPECT_EQ(Covered(unclipped), (Pixels{{-2, -2}, {-1, -2}, {0, -2}, {-2, -1}, {-1, -1}, {-2, 0}}));

    TriangleRasterizer coarse = triangle;
    // The result is the one a grid of 0 bits gives: samples fall on pixel corners, row 0 lies on
    // an edge that does not own it, and the rows start at 1.
    coarse.SetSubpixelBits(-3);
    EXPECT_EQ(Covered(coarse), (Pixels{{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {0, 3}}));

    EXPECT_EQ(triangle.GetBarycentric({4, 0}), Vector3(0, 1, 0));
    EXPECT_EQ(triangle.GetSquaredDistance({2, 0}), 0);
    EXPECT_EQ(triangle.GetWindingNumber({2, 0}), 0);
    EXPECT_EQ(triangle.GetWindingNumber({1, 1}), 1);
}

TEST(TriangleRasterizer, MatchesBruteForceAndSharesEdges) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-3, 13);
    for (int round = 0; round < 300; ++round) {
        const int bits = round % 6;
        const Vector2 a(coordinate(random), coordinate(random));
        const Vector2 b(coordinate(random), coordinate(random));
        const Vector2 c(coordinate(random), coordinate(random));
        const Vector2 d(coordinate(random), coordinate(random));
        std::set<std::pair<int, int>> seen;
        // The second triangle names the shared edge as c, b, so the two use it in either
        // direction.
        for (const auto& [p, q, r] : {std::tuple(a, b, c), std::tuple(c, b, d)}) {
            TriangleRasterizer triangle = Triangle(p, q, r, {0, 0, 10, 10});
            triangle.SetSubpixelBits(bits);
            std::set<std::pair<int, int>> expected;
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 10; ++x) {
                    if (BruteInside(p, q, r, x, y, bits)) expected.emplace(x, y);
                }
            }
            const Pixels covered = Covered(triangle);
            const std::set<std::pair<int, int>> unique(covered.begin(), covered.end());
            EXPECT_EQ(unique.size(), covered.size()) << round;
            EXPECT_EQ(unique, expected) << round;
            // The two triangles lie on opposite sides of b–c only when a and d do.
            const float sideA = (c.x - b.x) * (a.y - b.y) - (c.y - b.y) * (a.x - b.x);
            const float sideD = (c.x - b.x) * (d.y - b.y) - (c.y - b.y) * (d.x - b.x);
            if (sideA * sideD < 0) {
                // The first triangle only fills the set; insertion fails when the second one draws
                // a pixel that is already there.
                for (const auto& pixel : unique) EXPECT_TRUE(seen.insert(pixel).second) << round;
            }
        }
    }

    // Triangles whose grid extent is beyond 46340 are scanned in 64-bit arithmetic, with the same pixels and weights.
    std::uniform_real_distribution<float> far(-6000, 6000);
    int drawn = 0;
    for (int round = 0; round < 200; ++round) {
        const Vector2 a(coordinate(random), coordinate(random));
        const Vector2 b(far(random), far(random));
        const Vector2 c(far(random), far(random));
        const TriangleRasterizer triangle = Triangle(a, b, c, {0, 0, 10, 10});
        std::set<std::pair<int, int>> expected;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Four bits match the rasterizer's own default, as these triangles never set their
                // precision.
                if (BruteInside(a, b, c, x, y, 4)) expected.emplace(x, y);
            }
        }
        std::set<std::pair<int, int>> covered;
        triangle.ScanBarycentric([&](int x, int y, Vector3 w) {
            EXPECT_TRUE(covered.emplace(x, y).second) << round;
            // The weights belong to the pixel's centre, hence the 0.5. The tolerance takes in the
            // rounding to the grid and the bias of 1.
            const Vector3 exact = triangle.GetBarycentric({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            EXPECT_NEAR(w.x, exact.x, 1e-3) << round;
            EXPECT_NEAR(w.y, exact.y, 1e-3) << round;
            EXPECT_NEAR(w.z, exact.z, 1e-3) << round;
        });
        EXPECT_EQ(covered, expected) << round;
        drawn += covered.empty() ? 0 : 1;
    }
    // Many of these triangles can miss the small viewport, and empty sets would agree trivially,
    // so a minimum number has to draw something.
    EXPECT_GT(drawn, 20);
}

}  // namespace
}  // namespace Zelk::ToolKit::ImageProcessing
