/*
 * Checks how resampling weighs source pixels, converts float sums to pixel types, limits its sizes
 * and keeps memory per thread. The tests work upward: accumulators are fed by hand, then `Kernels`
 * unpacks the weight tables into dense rows that can be compared with fractions worked out on
 * paper, and finally whole pixmaps go through `PixmapResampling::Resampled`. `Direct` serves as
 * the slow reference, using the same tables but its own loops, so it checks the summing and not
 * the weights. The memory test runs on fresh threads because the tables outlive a call and belong
 * to the thread that made it.
 */
#include "toolkit/imaging/resampling.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/testing/heap_in_use.h"

namespace Zelk::ToolKit::ImageProcessing {
namespace {

/// The weights of every target pixel of one axis, source index by source index.
std::vector<std::vector<float>> Kernels(int oldLength, int newLength) {
    // Both buffers belong to the caller: one `KernelInfo` per target pixel, and one shared weight
    // pool at its full permitted size, because the number of taps is not known beforehand.
    std::vector<KernelInfo> infos(newLength);
    std::vector<float> weights(MagicKernel::KernelWeightsMaxCount);
    MagicKernel::CalculateKernels(oldLength, newLength, infos, weights);
    std::vector<std::vector<float>> kernels;
    for (const KernelInfo& info : infos) {
        std::vector<float>& kernel = kernels.emplace_back(oldLength);
        // `max` is inclusive, and `ki` is where this pixel's run begins in the shared pool, so
        // source s has its weight at ki + s − min. Sources outside min..max keep the 0 that
        // `emplace_back` gave them.
        for (int s = info.min; s <= info.max; ++s) kernel[s] = weights[info.ki + s - info.min];
    }
    return kernels;
}

// Compares whole rows, zeros included, so a tap outside the expected window fails as well as a
// wrong weight. The size is asserted first because the loop indexes `expected` by the kernel
// count.
void ExpectKernels(int oldLength, int newLength, const std::vector<std::vector<float>>& expected) {
    const auto kernels = Kernels(oldLength, newLength);
    ASSERT_EQ(kernels.size(), expected.size());
    for (std::size_t i = 0; i < kernels.size(); ++i) {
        for (int s = 0; s < oldLength; ++s) EXPECT_NEAR(kernels[i][s], expected[i][s], 1e-6) << i << " " << s;
    }
}

TEST(Accumulators, RoundAndClampPerType) {
    ByteAccumulator bytes;
    std::uint8_t byte = 0;
    bytes.Set(200, 0.5f);
    bytes.Add(100, 0.5f);
    bytes.SetTo(byte, 1);
    EXPECT_EQ(byte, 150);
    // The halfway sum 127.5 goes up to 128, and sums outside 0..255 stop at the nearer end instead
    // of wrapping.
    for (const auto& [sum, expected] : std::vector<std::pair<float, int>>{{127.5f, 128}, {-3, 0}, {300, 255}}) {
        bytes.Set(1, sum);
        bytes.SetTo(byte, 1);
        EXPECT_EQ(byte, expected) << sum;
    }
    SByteAccumulator signedBytes;
    std::int8_t signedByte = 0;
    // A negative half rounds away from zero: −2.5 gives −3, where rounding half up would give −2.
    signedBytes.Set(1, -2.5f);
    signedBytes.SetTo(signedByte, 1);
    EXPECT_EQ(signedByte, -3);
    ShortAccumulator shorts;
    std::int16_t shortValue = 0;
    shorts.Set(1, 40000);
    shorts.SetTo(shortValue, 1);
    EXPECT_EQ(shortValue, 32767);

    BoolAccumulator flags;
    bool flag = false;
    flags.Set(true, 0.5f);
    flags.SetTo(flag, 1);
    EXPECT_TRUE(flag);
    flags.Set(true, 0.3f);
    flags.SetTo(flag, 2);
    EXPECT_FALSE(flag);
    // The flag is put back to true because the `SetTo` above left it false; `AddTo` must then
    // leave it true.
    flag = true;
    flags.AddTo(flag, 1);
    EXPECT_TRUE(flag);

    IntAccumulator ints;
    int value = 0;
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so the result 16777216
    // shows that integers are summed in single precision.
    ints.Set(16777217, 1);
    ints.SetTo(value, 1);
    EXPECT_EQ(value, 16777216);
    ints.Set(1, Math::kNaN);
    ints.SetTo(value, 1);
    EXPECT_EQ(value, 0);
    LongAccumulator longs;
    std::int64_t wide = 0;
    // Far beyond 64 bits, the sum must saturate; a plain cast of such a float would be undefined.
    longs.Set(1, 1e30f);
    longs.SetTo(wide, 1);
    EXPECT_EQ(wide, INT64_MAX);

    Color32Accumulator colors;
    Color32 color;
    // Each channel takes a different path: 254.6 rounds up, −1 clamps to 0, 12.5 rounds up to 13
    // and 300 clamps to 255.
    colors.accumulated = Color(254.6f, -1, 12.5f, 300);
    colors.SetTo(color, 1);
    EXPECT_EQ(color, Color32(255, 0, 13, 255));
    colors.Reset();
    colors.SetTo(color, 1);
    EXPECT_EQ(color, Color32(0, 0, 0, 0));

    FloatAccumulator floats;
    float real = 0;
    floats.Set(1.7f, 1);
    floats.SetTo(real, 1);
    EXPECT_EQ(real, 1.7f);
}

// Each expected row sums to one. When 3 pixels stay 3, an inner pixel has taps 1/8, 3/4, 1/8; the
// first pixel lacks its left neighbour, and the remaining 3/4 and 1/8 are rescaled by their sum
// 7/8 to 6/7 and 1/7.
TEST(Resampling, WeighsWithTheMagicKernel) {
    ExpectKernels(2, 4, {{31 / 32.f, 1 / 32.f}, {23 / 32.f, 9 / 32.f}, {9 / 32.f, 23 / 32.f}, {1 / 32.f, 31 / 32.f}});
    ExpectKernels(4, 2, {{11 / 27.f, 11 / 27.f, 1 / 6.f, 1 / 54.f}, {1 / 54.f, 1 / 6.f, 11 / 27.f, 11 / 27.f}});
    ExpectKernels(3, 3, {{6 / 7.f, 1 / 7.f, 0}, {1 / 8.f, 3 / 4.f, 1 / 8.f}, {0, 1 / 7.f, 6 / 7.f}});
    // Away from the borders, halving spreads each target over six sources weighted 1, 9, 22, 22,
    // 9, 1 in 64ths. Target 4 is centred between sources 8 and 9, so source 6 is the outermost tap
    // on its left.
    const auto halving = Kernels(16, 8);
    EXPECT_NEAR(halving[4][6], 1 / 64.f, 1e-6);
    EXPECT_NEAR(halving[4][8], 22 / 64.f, 1e-6);
    EXPECT_NEAR(halving[4][10], 9 / 64.f, 1e-6);
}

TEST(Resampling, KeepsUniformPixmapsAndSizes) {
    const Pixmap<std::uint8_t> grey(37, 23, 200);
    const Pixmap<std::uint8_t> smaller = PixmapResampling::Resampled(grey, 11, 40);
    EXPECT_EQ(smaller.Size(), Int2D(11, 40));
    smaller.Scan([](const std::uint8_t& value) { EXPECT_EQ(value, 200); });

    const Pixmap<Color32> wide(100, 50, Color32(255, 255, 255, 255));
    // With the last argument true the requested size acts as a box: 100 × 50 shrinks by 0.3 to 30
    // × 15, keeping its proportions.
    EXPECT_EQ(PixmapResampling::Resampled(wide, 30, 30, true).Size(), Int2D(30, 15));
    // Without rounding, a sum just short of the whole value loses a step.
    int short_ = 0;
    PixmapResampling::Resampled(wide, 37, 29).Scan([&](const Color32& pixel) {
        EXPECT_GE(pixel.r, 254);
        short_ += pixel.r == 254;
    });
    // At least one pixel must come out as 254. This pins the difference between the default path
    // and the one below, which takes an accumulator that rounds.
    EXPECT_GT(short_, 0);
    Color32Accumulator rounding;
    PixmapResampling::Resampled(wide, rounding, 37, 29).Scan([](const Color32& pixel) {
        EXPECT_EQ(pixel, Color32(255, 255, 255, 255));
    });

    Pixmap<float> same(3, 3, 1.5f);
    const Pixmap<float> copy = PixmapResampling::Resampled(same, 3, 3);
    // Even when the size does not change, the result must have storage of its own, so that writing
    // to one pixmap leaves the other alone.
    EXPECT_FALSE(copy.Pixels().SameAs(same.Pixels()));
    Pixmap<float> empty(0, 4);
    EXPECT_EQ(PixmapResampling::Resampled(empty, 2, 2).Get(1, 1, 9), 0);
}

// The height stays 3, yet the y kernel still applies. Every row is uniform along x, so only y
// matters: row 0 takes 1/7 of the stripe's 8, and row 1 keeps 3/4 of it, which is 6.
TEST(Resampling, SmoothsTheAxisThatKeepsItsLength) {
    Pixmap<float> stripe(4, 3);
    for (int x = 0; x < 4; ++x) stripe.Set(x, 1, 8);
    const Pixmap<float> result = PixmapResampling::Resampled(stripe, 8, 3);
    EXPECT_NEAR(result.Get(3, 0), 8 / 7.f, 1e-5);
    EXPECT_NEAR(result.Get(3, 1), 6, 1e-5);
}

/// A target pixel as the sum over its y kernel's rows, in order, of each row's taps under its x kernel times the
/// row's weight, in four floats.
template <class T>
Color Direct(const Pixmap<T>& source, const MagicKernel::Tables& tables, int tx, int ty) {
    const KernelInfo rx = tables.infosX[tx];
    const KernelInfo ry = tables.infosY[ty];
    Color total(0, 0, 0, 0);
    for (int sy = ry.min; sy <= ry.max; ++sy) {
        // The row is summed before its y weight is applied. Multiplying both weights into each tap
        // would be equal on paper but round differently, and the bitwise comparison would fail.
        Color sum(0, 0, 0, 0);
        for (int sx = rx.min; sx <= rx.max; ++sx) {
            sum += ResampleLoop::Floats(source.Get(sx, sy)) * tables.weightsX[rx.ki + sx - rx.min];
        }
        total += sum * tables.weightsY[ry.ki + sy - ry.min];
    }
    return total;
}

TEST(Resampling, SumsEachColourPixelOverItsKernelsInOrder) {
    // Smaller, larger and as long on either axis, with sides of one; every channel is compared to the bit.
    const Int2D sizes[][2] = {{{37, 29}, {11, 40}}, {{64, 64}, {20, 31}}, {{5, 3}, {17, 9}},  {{23, 40}, {23, 12}},
                              {{1, 7}, {4, 1}},     {{300, 2}, {7, 5}},   {{9, 120}, {9, 13}}};
    unsigned seed = 12345;
    // A fixed seed and wrapping unsigned arithmetic repeat the same sequence on each run; the
    // shift takes bits 16 to 23 of the state.
    const auto next = [&] { return static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16); };
    for (const auto& [from, to] : sizes) {
        Pixmap<Color32> bytes(from.X, from.Y);
        Pixmap<Color> floats(from.X, from.Y);
        for (int y = 0; y < from.Y; ++y) {
            for (int x = 0; x < from.X; ++x) {
                // C++ does not fix the order in which the four `next()` calls run. That does no
                // harm, as the float pixmap and the reference both read the stored pixel back.
                bytes.Set(x, y, Color32(next(), next(), next(), next()));
                floats.Set(x, y, Color(bytes.Get(x, y)) * 3.5f);
            }
        }
        const MagicKernel::Tables tables = MagicKernel::CalculateKernels(from.X, from.Y, to.X, to.Y);
        const Pixmap<Color32> small = PixmapResampling::Resampled(bytes, to.X, to.Y);
        const Pixmap<Color> fine = PixmapResampling::Resampled(floats, to.X, to.Y);
        for (int y = 0; y < to.Y; ++y) {
            for (int x = 0; x < to.X; ++x) {
                const Color byteTotal = Direct(bytes, tables, x, y);
                const Color32 expected(ResampleLoop::LowByte(byteTotal.r), ResampleLoop::LowByte(byteTotal.g),
                                       ResampleLoop::LowByte(byteTotal.b), ResampleLoop::LowByte(byteTotal.a));
                ASSERT_EQ(small.Get(x, y), expected)
                    << from.X << "x" << from.Y << " to " << to.X << "x" << to.Y << " at " << x << "," << y;
                const Color floatTotal = Direct(floats, tables, x, y);
                const Color made = fine.Get(x, y);
                // `memcmp` is stricter than ==, since it also tells 0 from −0.
                ASSERT_EQ(std::memcmp(&made, &floatTotal, sizeof(Color)), 0)
                    << from.X << "x" << from.Y << " to " << to.X << "x" << to.Y << " at " << x << "," << y;
            }
        }
    }
}

TEST(Resampling, RefusesSizesBeyondItsTables) {
    const Pixmap<std::uint8_t> row(2, 1);
    EXPECT_EQ(PixmapResampling::Resampled(row, 8192, 1).Width(), 8192);
    EXPECT_THROW(PixmapResampling::Resampled(row, 8193, 1), RangeError);
    // A target of 8192 was accepted above from two pixels, so here the longer source makes the
    // difference. The next two lines fail with tiny targets for the same reason.
    EXPECT_THROW(PixmapResampling::Resampled(Pixmap<std::uint8_t>(16384, 1), 8192, 1), RangeError);
    EXPECT_THROW(PixmapResampling::Resampled(Pixmap<std::uint8_t>(32768, 1), 2, 1), RangeError);
    EXPECT_THROW(PixmapResampling::Resampled(Pixmap<std::uint8_t>(20000, 1), 1, 1), RangeError);
    EXPECT_THROW(PixmapResampling::Resampled(row, -1, 1), ArgumentError);
}

// Each thread keeps its tables for its later resamplings: no larger than they have needed, as every worker that ever
// shrinks a picture keeps its own for the rest of the run.
TEST(Resampling, AThreadKeepsTablesAsLargeAsItsResamplingsNeeded) {
    Pixmap<Color32> picture(64, 48);
    for (int i = 0; i < 64 * 48; ++i)
        picture.Set(i % 64, i / 64, Color32{std::uint8_t(i), std::uint8_t(i / 7), 90, 255});
    double kept = 0;
    Pixmap<Color32> afterSmall(1, 1);
    // A new thread begins without tables, whereas the test's own thread may have grown its tables
    // in earlier tests.
    std::thread([&] {
        std::free(std::malloc(64));  // the thread's own heap
        const double before = Engine::HeapInUse();
        {
            // The result dies at the end of this block, before the second reading, so its pixels
            // do not count as memory kept.
            const Pixmap<Color32> small = PixmapResampling::Resampled(picture, 32, 24);
        }
        kept = Engine::HeapInUse() - before;
        // A larger one after it grows them, and is the same as on a thread of its own.
        afterSmall = PixmapResampling::Resampled(picture, 1000, 30);
    }).join();
    Pixmap<Color32> alone(1, 1);
    // `join` completes before the comparison, so both pictures are finished when they are read.
    std::thread([&] { alone = PixmapResampling::Resampled(picture, 1000, 30); }).join();
    ASSERT_EQ(afterSmall.Width(), 1000);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 1000; ++x) ASSERT_EQ(afterSmall.Get(x, y), alone.Get(x, y)) << x << "," << y;
    }
    // The readings are in megabytes, so the bound 32 / 1024 stands for 32 KB.
    EXPECT_LT(kept, 32.0 / 1024) << kept * 1024 << " KB";
}

}  // namespace
}  // namespace Zelk::ToolKit::ImageProcessing
