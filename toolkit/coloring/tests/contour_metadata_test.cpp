/*
 * Pins the byte layout of contour metadata: a sample is written, measured, read back and written
 * again, then cut or hand-made streams go to the reader. The reader returns an empty result for a
 * stream it cannot accept, so that result is checked before its fields are. Hand-made streams are
 * plain 32-bit values in the order weight, count, radius, width, height, points, paths.
 */
#include <gmock/gmock.h>

#include "toolkit/coloring/contour_metadata.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace {

ContourMetadata Sample() {
    ContourMetadata m;
    m.TotalWeight = 30;
    m.TotalCount = 12;
    m.AverageRadius = 0.125f;
    Pixmap<std::int32_t> cells(3, 2);
    // Each cell holds its own index under a flag bit, so a swapped row or column would show: cell
    // (2, 1) is 1 * 3 + 2 = 5.
    for (int i = 0; i < 6; ++i) cells.Pixels().data()[i] = i | static_cast<std::int32_t>(ContourRefMap::BIT_NB1);
    m.RefMap = std::make_shared<ContourRefMap>(cells);
    m.Points = std::vector<ContourPoint>{{1, 2, 3}, {4, 5, 6}};
    m.PaintPaths = std::vector<PaintPath>{PaintPath({{0, 0}, {0.5f, 1}}, true), PaintPath({}, false)};
    return m;
}

TEST(ContourMetadataTest, TheStreamRoundTrips) {
    const std::vector<std::uint8_t> bytes = Sample().ToBytes();
    // Three header fields, the map's two sides, 6 cells of 4 bytes, the point count, 2 points of
    // 12, the path count, then for each path a looped byte, a count and 8 bytes a point: 102 in
    // all.
    EXPECT_EQ(bytes.size(), 12u + 8 + 24 + 4 + 24 + 4 + (5 + 16) + 5);
    const auto back = ContourMetadata::FromBytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->TotalWeight, 30);
    EXPECT_EQ(back->TotalCount, 12);
    EXPECT_EQ(back->AverageRadius, 0.125f);
    ASSERT_TRUE(back->RefMap);
    EXPECT_EQ(back->RefMap->Size(), Int2D(3, 2));
    EXPECT_EQ(static_cast<std::uint32_t>((*back->RefMap)(2, 1)), 5u | ContourRefMap::BIT_NB1);
    ASSERT_EQ(back->Points->size(), 2u);
    EXPECT_EQ((*back->Points)[1].weight, 6);
    ASSERT_EQ(back->PaintPaths->size(), 2u);
    EXPECT_TRUE((*back->PaintPaths)[0].looped);
    EXPECT_EQ((*back->PaintPaths)[0].Points[1], Vector2(0.5f, 1));
    EXPECT_TRUE((*back->PaintPaths)[1].Points.empty());
    EXPECT_EQ(back->ToBytes(), bytes);

    back->Dispose();
    EXPECT_FALSE(back->RefMap);
    EXPECT_FALSE(back->Points);
    EXPECT_EQ(back->PaintPaths->size(), 2u) << "the hint paths outlive the map";
}

TEST(ContourMetadataTest, AnAbsentMapReadsBackAbsentAndLoopedIsAnyNonZeroByte) {
    ContourMetadata m = Sample();
    m.RefMap.reset();
    std::vector<std::uint8_t> bytes = m.ToBytes();
    auto back = ContourMetadata::FromBytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->RefMap);
    EXPECT_EQ(back->Points->size(), 2u) << "the point count follows the empty size";
    // With no cells written, offset 52 is the first path's looped byte.
    bytes[12 + 8 + 4 + 24 + 4] = 7;
    EXPECT_TRUE((*ContourMetadata::FromBytes(bytes)->PaintPaths)[0].looped);

    BinaryWriter negative;
    for (std::int32_t v : {1, 1, 0, -3, 5, 0, 0}) negative.Write(v);
    back = ContourMetadata::FromBytes(negative.bytes);
    ASSERT_TRUE(back) << "a negative width is an absent map";
    EXPECT_FALSE(back->RefMap);
}

TEST(ContourMetadataTest, ABrokenStreamGivesNoMetadata) {
    const std::vector<std::uint8_t> bytes = Sample().ToBytes();
    // Byte 11 is inside the header, 30 among the cells (bytes 20 to 43), and the last cut takes
    // one byte off the second path's point count.
    for (std::size_t cut : {std::size_t{0}, std::size_t{11}, std::size_t{30}, bytes.size() - 1}) {
        EXPECT_FALSE(ContourMetadata::FromBytes(std::span(bytes).first(cut))) << cut;
    }
    BinaryWriter negative;
    for (std::int32_t v : {1, 1, 0, 0, 0, -1, 0}) negative.Write(v);
    EXPECT_FALSE(ContourMetadata::FromBytes(negative.bytes)) << "a negative point count";
    BinaryWriter huge;
    // The product is 10,000,000,000 cells, which does not fit 32 bits, so the size check must not
    // multiply in that width.
    for (std::int32_t v : {1, 1, 0, 100000, 100000}) huge.Write(v);
    EXPECT_FALSE(ContourMetadata::FromBytes(huge.bytes)) << "a map larger than the stream";
}

}  // namespace
}  // namespace Zelk::ToolKit::LegacyDrawing
