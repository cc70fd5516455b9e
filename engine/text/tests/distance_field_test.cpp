#include <gtest/gtest.h>

#include "engine/text/distance_field.h"

namespace Engine {
namespace {

TEST(DistanceField, HoldsTheEuclideanDistanceToTheEdgeAroundTheGrownImage) {
    // One row of three pixels, the middle one inked; the fourth byte of the row is padding and must be ignored.
    const std::vector<std::uint8_t> coverage{0, 255, 0, 255};
    constexpr int kSpread = 10;
    const std::vector<std::uint8_t> field = DistanceField(coverage, 3, 1, 4, kSpread);
    constexpr int kWidth = 3 + 2 * kSpread;
    ASSERT_EQ(field.size(), static_cast<std::size_t>(kWidth * (1 + 2 * kSpread)));

    constexpr int kInkX = 1 + kSpread, kInkY = kSpread;
    const struct {
        int dx, dy;
        int value;
    } cases[] = {
        {0, 0, 141},    // a pixel inside, whose neighbours are blank
        {1, 0, 115},    // the nearest blank pixels lie a pixel out
        {0, -1, 115},   //
        {2, 0, 102},    // not ink, though the padding byte after it is
        {3, 4, 64},     // five pixels away on a slant, as far as the straight five below
        {0, 5, 64},     //
        {-11, -10, 0},  // beyond the spread
    };
    for (const auto& [dx, dy, value] : cases) {
        EXPECT_EQ(field[(kInkY + dy) * kWidth + kInkX + dx], value) << dx << ", " << dy;
    }
}

TEST(DistanceField, PlacesTheEdgeWithinAPartlyCoveredPixel) {
    // Nine equal rows, so that the middle one is far from the blank above and below.
    constexpr int kWidth = 12, kHeight = 9, kSpread = 4;
    const std::vector<std::uint8_t> row{255, 255, 255, 255, 255, 255, 191, 128, 64, 0, 0, 0};
    std::vector<std::uint8_t> coverage;
    for (int y = 0; y < kHeight; ++y) coverage.insert(coverage.end(), row.begin(), row.end());
    const std::vector<std::uint8_t> field = DistanceField(coverage, kWidth, kHeight, kWidth, kSpread);

    // 32 a pixel. A pixel covered by three quarters lies a quarter of a pixel inside the edge.
    const int middle = (kHeight / 2 + kSpread) * (kWidth + 2 * kSpread) + kSpread;
    const int expected[] = {161, 136, 128, 120, 95, 64};
    for (int x = 5; x < 11; ++x) EXPECT_NEAR(field[middle + x], expected[x - 5], 1) << x;
}

TEST(DistanceField, IsAllOutsideForABlankImage) {
    const std::vector<std::uint8_t> field = DistanceField(std::vector<std::uint8_t>(6), 3, 2, 3, 2);
    EXPECT_EQ(field, std::vector<std::uint8_t>(7 * 6, 0));
}

}  // namespace
}  // namespace Engine
