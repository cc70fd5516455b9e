/*
 * Exercises distance fields, box blurs and thinning on small pixmaps with known answers, or
 * against a second way to compute the same result. Random seed masks go through the distance
 * fields and are compared with an exhaustive search, while the thinning cases build a mask from
 * listed points and read the surviving points back in scan order. The generators have fixed seeds,
 * so a failing round repeats. Several checks concern which pixel array holds the result, not just
 * its colours.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "toolkit/imaging/convolution.h"
#include "toolkit/imaging/distance_fields.h"
#include "toolkit/imaging/morphology.h"

namespace Zelk::ToolKit::ImageProcessing {
namespace {

/// Random seeds, about one pixel in `density`.
Pixmap<bool> Seeds(std::mt19937& random, int width, int height, int density) {
    Pixmap<bool> seeds(width, height);
    seeds.Apply([&](int, int, int, const bool&) { return random() % density == 0; });
    return seeds;
}

// Searches the whole mask for the smallest squared distance. The result starts at `far`, so a mask
// without seeds yields exactly `far`, the value the real field is expected to hold there.
int BruteSquared(const Pixmap<bool>& seeds, int x, int y, int far) {
    int best = far;
    seeds.Scan([&](int, int sx, int sy, const bool& seed) {
        if (seed) best = std::min(best, (sx - x) * (sx - x) + (sy - y) * (sy - y));
    });
    return best;
}

Pixmap<bool> Mask(int width, int height, std::initializer_list<Int2D> set) {
    Pixmap<bool> mask(width, height);
    for (const Int2D point : set) mask.Set(point.X, point.Y, true);
    return mask;
}

// Points come out in scan order, row by row, so expected lists must be sorted by y and then x.
std::vector<Int2D> SetPixels(const Pixmap<bool>& mask) {
    std::vector<Int2D> set;
    mask.Scan([&](int, int x, int y, const bool& value) {
        if (value) set.emplace_back(x, y);
    });
    return set;
}

// The lambda's return type picks the kind of field: int and float give squared distances, which
// must be exact, and bool gives offsets to a seed, which may miss slightly.
TEST(DistanceFields, EqualBruteForce) {
    std::mt19937 random(3);
    int misses = 0;
    int pixels = 0;
    for (int round = 0; round < 40; ++round) {
        const int width = 1 + static_cast<int>(random() % 13);
        const int height = 1 + static_cast<int>(random() % 11);
        // Densities run from one seed in 2 to one in 10; small masks may get no seed at all, which
        // covers the `far` result.
        const Pixmap<bool> seeds = Seeds(random, width, height, 2 + round % 9);
        const int far = PixmapDistanceFields::FarSquaredDistance(width, height);
        // A seed starts at 0, and a pixel that is no seed is marked by -1 here and by NaN in the
        // float field.
        const auto integer = PixmapDistanceFields::DistanceField(seeds, [](const bool& seed) { return seed ? 0 : -1; });
        const auto real =
            PixmapDistanceFields::DistanceField(seeds, [](const bool& seed) { return seed ? 0.f : Math::kNaN; });
        const auto vectors = PixmapDistanceFields::DistanceField(seeds, [](const bool& seed) { return seed; });
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int expected = BruteSquared(seeds, x, y, far);
                EXPECT_EQ(integer.Get(x, y), expected) << round << " " << x << " " << y;
                EXPECT_EQ(real.Get(x, y), static_cast<float>(expected)) << round;
                const Int2D offset = vectors.Get(x, y);
                // Without any seed there is nothing for the offset to land on, so such pixels are
                // left out of the miss count too.
                if (expected == far) continue;
                EXPECT_TRUE(seeds.Get(x + offset.X, y + offset.Y)) << round;
                misses += offset.SquaredMagnitude() != expected;
                ++pixels;
            }
        }
    }
    // Propagation over eight neighbours may settle on a seed slightly farther than the nearest.
    EXPECT_LT(misses * 50, pixels);
}

TEST(DistanceFields, FindTheOneSeedAndSignTheShape) {
    const Pixmap<bool> one = Mask(5, 5, {{2, 2}});
    const auto vectors = PixmapDistanceFields::DistanceField(one, [](const bool& seed) { return seed; });
    // An offset leads from the pixel to its seed: (0, 0) holds (2, 2) and (4, 2) holds (-2, 0).
    vectors.Scan([](int, int x, int y, const Int2D& offset) { EXPECT_EQ(offset, Int2D(2 - x, 2 - y)); });
    const auto none = PixmapDistanceFields::DistanceField(Pixmap<bool>(4, 3), [](const bool& seed) { return seed; });
    // The longest squared distance inside a 4 by 3 mask is 9 + 4 = 13, so a length above 25 can't
    // be taken for a real seed.
    none.Scan([](const Int2D& offset) { EXPECT_GT(offset.SquaredMagnitude(), 25); });

    Pixmap<bool> square(6, 6);
    square.Fill(true, IntRect(1, 1, 4, 4));
    const Pixmap<float> field = PixmapDistanceFields::SignedDistanceField(square, [](const bool& in) { return in; });
    EXPECT_EQ(field.Size(), Int2D(6, 6));
    // Edge pixels of the shape read 0, pixels outside are positive and pixels further in are
    // negative.
    EXPECT_EQ(field.Get(1, 2), 0);
    EXPECT_EQ(field.Get(0, 2), 1);
    EXPECT_EQ(field.Get(2, 2), -1);
    // The third argument scales the size of the result, 6 * 0.5 = 3; the fourth, in the next
    // check, leaves it alone.
    EXPECT_EQ(
        PixmapDistanceFields::SignedDistanceField(square, [](const bool& in) { return in; }, 0.5f).Size(), Int2D(3, 3));
    EXPECT_EQ(PixmapDistanceFields::SignedDistanceField(
                  square, [](const bool& in) { return in; }, 1, 0.5f)
                  .Size(),
              Int2D(6, 6));
    for (const Int2D size : {Int2D(0, 3), Int2D(3, 0)}) {
        const Pixmap<bool> empty(size);
        EXPECT_EQ(PixmapDistanceFields::DistanceField(empty, [](const bool& s) { return s ? 0 : -1; }).Size(), size);
        EXPECT_EQ(PixmapDistanceFields::DistanceField(empty, [](const bool& s) { return s ? 0.f : -1.f; }).Size(),
                  size);
        EXPECT_EQ(PixmapDistanceFields::DistanceField(empty, [](const bool& s) { return s; }).Size(), size);
    }
    // The width alone is refused, although a height of 0 means there are no pixels.
    EXPECT_THROW(PixmapDistanceFields::DistanceField(Pixmap<bool>(30000, 0), [](const bool& s) { return s; }),
                 RangeError);
}

TEST(Blur, AveragesWithBoxes) {
    int wl = 0, wu = 0, m = 0;
    // The count is the number of passes at the lower width. A box of width w adds (w * w - 1) / 12
    // to the variance, so for sigma 1 one wide pass gives 0.67 and two give 1.33. Both miss by a
    // third, and the tie goes to two narrow passes.
    for (const auto& [sigma, lower, upper, count] :
         std::vector<std::tuple<float, int, int, int>>{{0, 1, 3, 3}, {1, 1, 3, 2}, {2, 3, 5, 2}, {3, 5, 7, 2}}) {
        BoxGaussianBlur::CalculateSizes(sigma, 3, wl, wu, m);
        EXPECT_EQ(std::tuple(wl, wu, m), std::tuple(lower, upper, count)) << sigma;
    }

    Pixmap<Color32> dot(5, 5, Color32(0, 0, 0, 255));
    dot.Set(2, 2, Color32(255, 255, 255, 255));
    // Shares the pixmap's storage, so `SameAs` can tell later whether the result lives in the same
    // array.
    const PixelArray<Color32> own = dot.Pixels();
    Color32Accumulator accumulator;
    PixmapConvolution::Blur(dot, accumulator, 1);
    EXPECT_FALSE(dot.Pixels().SameAs(own));
    dot.Scan([](int, int x, int y, const Color32& pixel) {
        // The dot spreads over one 3 by 3 box: 255 / 9 = 28.33, stored as 28. Alpha is 255 all
        // over and stays so.
        const bool near = std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1;
        EXPECT_EQ(pixel, near ? Color32(28, 28, 28, 255) : Color32(0, 0, 0, 255)) << x << " " << y;
    });
    const PixelArray<Color32> second = dot.Pixels();
    // This call leaves its result in the array the pixmap already had, unlike the blur above.
    PixmapConvolution::Blur(dot, accumulator, 1, 2);
    EXPECT_TRUE(dot.Pixels().SameAs(second));

    const Pixmap<std::uint8_t> grey(4, 7, 90);
    ByteAccumulator bytes;
    // The box is far larger than the pixmap, yet a flat picture must keep its value.
    const Pixmap<std::uint8_t> blurred = PixmapConvolution::Blurred(grey, bytes, 40);
    blurred.Scan([](const std::uint8_t& value) { EXPECT_EQ(value, 90); });
    Pixmap<std::uint8_t> row(4, 1);
    row.Set(3, 0, 90);
    std::vector<std::uint8_t> out(4);
    BoxGaussianBlur::ProcessX<std::uint8_t>(row.Pixels().Span(), out, 4, 1, 1, bytes);
    // Beyond the border the edge pixel repeats: x = 3 averages 0, 90, 90 to 60, and x = 2 averages
    // 0, 0, 90 to 30.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 30, 60}));
    // A box wider than the row is shortened to the widest that fits, here radius 1.
    out.assign(4, 7);
    BoxGaussianBlur::ProcessX<std::uint8_t>(row.Pixels().Span(), out, 4, 1, 9, bytes);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 30, 60}));
    // The same four values read as one column must give the row's result.
    BoxGaussianBlur::ProcessY<std::uint8_t>(row.Pixels().Span(), out, 1, 4, 9, bytes);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 30, 60}));
}

TEST(Skeletons, ThinToTheirCores) {
    Pixmap<bool> bar(7, 3, true);
    PixmapMorphology::Skeletonize(bar);
    // The ends are not symmetric: the left loses one column and the right two.
    EXPECT_EQ(SetPixels(bar), (std::vector<Int2D>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(SetPixels(PixmapMorphology::Skeleton(Pixmap<bool>(5, 5, true))), (std::vector<Int2D>{{2, 2}}));
    // A solid block shrinks to one pixel and doesn't vanish.
    EXPECT_EQ(SetPixels(PixmapMorphology::Skeleton(Pixmap<bool>(2, 2, true))), (std::vector<Int2D>{{0, 0}}));

    const Pixmap<bool> diagonal = Mask(4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(SetPixels(PixmapMorphology::Skeleton(diagonal)), SetPixels(diagonal));
    const Pixmap<bool> stairs = Mask(5, 4, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 3}});
    // With 0 as the last argument just the staircase trim acts. At (1, 0) the left, lower and
    // lower right neighbours are set, mask 0xB0, an inner corner, so it is cleared; (1, 1) then
    // has mask 0x19 and stays.
    EXPECT_EQ(SetPixels(PixmapMorphology::Skeleton(stairs, true, 0)),
              (std::vector<Int2D>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}}));
    EXPECT_EQ(SetPixels(PixmapMorphology::Skeleton(stairs, false, 0)), SetPixels(stairs));
    EXPECT_EQ(PixmapMorphology::CountTransitions(0xFF), 0);
    // 0x0E is a single run of set neighbours, so walking round the circle meets one rise and one
    // fall.
    EXPECT_EQ(PixmapMorphology::CountTransitions(0x0E), 2);
}

TEST(DistanceFields, KeepTheFirstOfEqualSeeds) {
    const Pixmap<bool> ends = Mask(3, 1, {{0, 0}, {2, 0}});
    // Both ends are one step away; the seed that comes first in the scan wins.
    EXPECT_EQ(PixmapDistanceFields::DistanceField(ends, [](const bool& seed) { return seed; }).Get(1, 0), Int2D(-1, 0));
    // The transform works in place on offsets: zero marks a seed, and (2, 8) is longer than any
    // offset within this column, so real ones replace it.
    Pixmap<Short2D> column(1, 4, Short2D(2, 8));
    column.Set(0, 2, Short2D());
    PixmapDistanceFields::DistanceTransform(column);
    EXPECT_EQ(column.Get(0, 0), Short2D(0, 2));
    EXPECT_EQ(column.Get(0, 3), Short2D(0, -1));

    const Pixmap<int> values(3, 3, 7);
    const Pixmap<bool> thin = PixmapMorphology::Skeleton(values, [](const int& v) { return v > 5; });
    EXPECT_EQ(SetPixels(thin), (std::vector<Int2D>{{1, 1}}));
    EXPECT_EQ(values.Get(0, 0), 7);
}

// Both accumulators are of the same class; just the static type passed to `Blurred` differs, and
// the results must match exactly.
TEST(Blur, SumsColumnsSideBySideAsOneByOne) {
    std::mt19937 random(9);
    // 131 is prime, so columns taken in groups of any fixed size leave a remainder.
    Pixmap<Color32> noise(131, 70);
    noise.Apply([&](int, int, int, const Color32&) {
        // The order in which the four calls run is unspecified, which doesn't matter because both
        // blurs read the same noise.
        const auto byte = [&] { return static_cast<std::uint8_t>(random()); };
        return Color32(byte(), byte(), byte(), byte());
    });
    Color32Accumulator concrete;
    Color32Accumulator other;
    Accumulator<Color32>& through = other;
    const Pixmap<Color32> together = PixmapConvolution::Blurred(noise, concrete, Vector2(2.5f, 4), 3);
    const Pixmap<Color32> alone = PixmapConvolution::Blurred(noise, through, Vector2(2.5f, 4), 3);
    for (int i = 0; i < noise.Count(); ++i) ASSERT_EQ(together.Pixels()[i], alone.Pixels()[i]) << i;
}

}  // namespace
}  // namespace Zelk::ToolKit::ImageProcessing
