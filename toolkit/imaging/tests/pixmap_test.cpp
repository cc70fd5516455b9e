/*
 * Checks the newer pixmap on small pictures whose pixels hold their own flat index, so that an
 * expected value also tells which source cell it came from. The tests cover shared and separate
 * pixel arrays, refused sizes, regions that reach outside the picture, and conversion from
 * textures. Regions follow two policies: Fill clamps them to the picture, while Scan, Extract,
 * Convert and Apply can visit the cells outside and hand over a fallback value for them.
 */
#include "toolkit/imaging/pixmap.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/render/texture.h"

namespace Zelk::ToolKit::ImageProcessing {

template class Pixmap<bool>;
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
template class Pixmap<Color>;
template class Pixmap<Color32>;
template class Pixmap<Vector2>;
template class Pixmap<Vector3>;
template class Pixmap<Vector4>;
template class Pixmap<Int2D>;
template class Pixmap<Short2D>;

namespace {

/// The cells that a stopping or plain walk passes, as (index, x, y, value).
using Visit = std::tuple<int, int, int, int>;

Pixmap<int> Numbered(int width, int height) {
    Pixmap<int> pixmap(width, height);
    // Apply stores what the callback returns, so cell (x, y) ends up holding y * width + x.
    pixmap.Apply([](int index, int, int, const int&) { return index; });
    return pixmap;
}

std::vector<int> Values(const Pixmap<int>& pixmap) {
    return {pixmap.Pixels().begin(), pixmap.Pixels().begin() + pixmap.Count()};
}

TEST(Pixmap, AddressesAndSharesItsArray) {
    Pixmap<int> pixmap(4, 4, 7);
    // x is checked on its own: (4, 0) would be flat index 4, a valid cell of the next row, yet Get
    // gives the fallback and Set below leaves the array alone.
    EXPECT_EQ(pixmap.Get(-1, 0, 9), 9);
    EXPECT_EQ(pixmap.Get(4, 0, 9), 9);
    pixmap.Set(4, 0, 1);
    pixmap.Set(-1, 0, 1);
    EXPECT_EQ(Values(pixmap), std::vector<int>(16, 7));
    pixmap(4, 0) = 3;  // only the flat index is checked
    EXPECT_EQ(pixmap.Get(0, 1), 3);
    // 4 * 4 + 0 = 16 is one past the last index, so here the flat check does fail.
    EXPECT_THROW(pixmap(0, 4), RangeError);

    // The copy constructor shares the array, so a write through one pixmap shows in the other.
    // Copy is the way to get separate pixels.
    Pixmap<int> shared(pixmap);
    shared.Set(1, 1, 5);
    EXPECT_EQ(pixmap.Get(1, 1), 5);
    Pixmap<int> copy = pixmap.Copy();
    copy.Set(1, 1, 6);
    EXPECT_EQ(pixmap.Get(1, 1), 5);

    Pixmap<int> narrow(3, 1);
    // 7 = 2 * 3 + 1 gives (1, 2) although the pixmap has a single row, as the height plays no
    // part. At width 0 the index is returned as x, with no division by zero.
    EXPECT_EQ(narrow.ToPoint(7), Int2D(1, 2));
    EXPECT_EQ(narrow.ToPoint(-1), Int2D(-1, 0));
    EXPECT_EQ(Pixmap<int>().ToPoint(5), Int2D(5, 0));
}

TEST(Pixmap, RefusesBadSizesAndShortArrays) {
    EXPECT_THROW(Pixmap<int>(-1, 3), ArgumentError);
    // The count would be 2 to the power of 40, whose low 32 bits are zero, so a product taken in
    // 32 bits could pass for an empty picture.
    EXPECT_THROW(Pixmap<int>(1 << 20, 1 << 20), ArgumentError);
    EXPECT_THROW(Pixmap<int>(PixelArray<int>(5), 3, 2), ArgumentError);
    Pixmap<int> pixmap(2, 2, 1);
    // The refusal has to come before anything is changed: size and pixels are compared with their
    // old state below.
    EXPECT_THROW(pixmap.Initialize(-2, 2), ArgumentError);
    EXPECT_EQ(pixmap.Size(), Int2D(2, 2));
    EXPECT_EQ(Values(pixmap), std::vector<int>(4, 1));
}

TEST(Pixmap, FillsClampedRegions) {
    const auto cells = [](IntRect region) {
        Pixmap<int> pixmap(10, 10);
        pixmap.Fill(1, region);
        std::vector<Int2D> set;
        pixmap.Scan([&](int, int x, int y, const int& value) {
            if (value) set.emplace_back(x, y);
        });
        return set;
    };
    const std::vector<Int2D> square = cells(IntRect(2, 2, 3, 3));
    ASSERT_EQ(square.size(), 9u);
    EXPECT_EQ(square.front(), Int2D(2, 2));
    EXPECT_EQ(square.back(), Int2D(4, 4));
    // A reversed region still includes its first bound and excludes its second: 4, 3, 2 on both
    // axes, the same cells as the square. Plainly swapping the bounds would give 1 to 3.
    EXPECT_EQ(cells(IntRect::MinMax({4, 4}, {1, 1})), square);
    EXPECT_EQ(cells(IntRect::MinMax({0, 0}, {-1, 10})).size(), 10u);
    EXPECT_EQ(cells(IntRect::MinMax({0, 0}, {-1, 10})).back(), Int2D(0, 9));
    // A region wholly to the right is not dropped but clamped onto the last column, 9. Equal
    // bounds, as in the next check, stay empty.
    EXPECT_EQ(cells(IntRect::MinMax({12, 0}, {15, 10})).back(), Int2D(9, 9));
    EXPECT_TRUE(cells(IntRect::MinMax({3, 0}, {3, 10})).empty());
    for (const Int2D size : {Int2D(0, 5), Int2D(5, 0)}) {
        Pixmap<int> empty(size);
        empty.Fill(1, IntRect(0, 0, 5, 5));
        empty.Apply([](int, int, int, const int&) { return 1; }, IntRect(0, 0, 5, 5));
    }
}

TEST(Pixmap, WalksRegionsWithCellsOutside) {
    Pixmap<int> one(1, 1, 8);
    std::vector<Visit> visits;
    // Cells outside keep their real coordinates but come with index -1 and the fallback 5, so a
    // callback must not use the index unchecked.
    one.Scan([&](int index, int x, int y, const int& value) { visits.emplace_back(index, x, y, value); },
             IntRect(-1, 0, 3, 1), 5);
    EXPECT_EQ(visits, (std::vector<Visit>{{-1, -1, 0, 5}, {0, 0, 0, 8}, {-1, 1, 0, 5}}));

    const Pixmap<int> numbered = Numbered(5, 4);
    Int2D position;
    int value = 0;
    EXPECT_FALSE(numbered.Scan([](int, int, int, const int&) { return false; }, true, position, value));
    EXPECT_EQ(position, Int2D(-1, -1));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(numbered.Scan([](int, int x, int y, const int&) { return x == 3 && y == 2; }, true, position, value));
    EXPECT_EQ(position, Int2D(3, 2));
    EXPECT_EQ(value, 13);

    std::vector<int> order;
    // Here y is the inner loop: column 0 gives 0 and 5, then column 1 gives 1 and 6. The callback
    // returns false, which never meets the stop value true, so the walk runs to its end.
    numbered.ScanYX(
        [&](int index, int, int, const int&) {
            order.push_back(index);
            return false;
        },
        IntRect(0, 0, 2, 2), -1, true);
    EXPECT_EQ(order, (std::vector<int>{0, 5, 1, 6}));
}

TEST(Pixmap, ScansThePerimeterOnce) {
    const auto perimeter = [](int width, int height) {
        std::vector<Int2D> visits;
        const bool result = Numbered(width, height)
                                .ScanPerimeter(
                                    [&](int, int x, int y, const int&) {
                                        visits.emplace_back(x, y);
                                        return false;
                                    },
                                    true);
        EXPECT_FALSE(result);
        return visits;
    };
    // At width 1 the left and right cells coincide and must be visited once, so five rows give
    // five visits.
    EXPECT_EQ(perimeter(1, 5).size(), 5u);
    EXPECT_EQ(perimeter(3, 3), (std::vector<Int2D>{{0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {2, 1}}));
    EXPECT_TRUE(perimeter(0, 5).empty());
}

TEST(Pixmap, CropsToWhatMatches) {
    Pixmap<int> pixmap(10, 10);
    const auto isSet = [](const int& value) { return value != 0; };
    EXPECT_EQ(pixmap.CropRect(isSet), IntRect());
    pixmap.Set(3, 7, 1);
    EXPECT_EQ(pixmap.CropRect(isSet), IntRect::MinMax({3, 7}, {4, 8}));
    pixmap.Set(8, 2, 1);
    EXPECT_EQ(pixmap.CropRect(isSet), IntRect::MinMax({3, 2}, {9, 8}));
    pixmap.Crop(isSet);
    EXPECT_EQ(pixmap.Size(), Int2D(6, 6));
    // The crop starts at (3, 2), so the pixel set at (3, 7) moves to (3 - 3, 7 - 2) = (0, 5).
    EXPECT_EQ(pixmap.Get(0, 5), 1);

    Pixmap<int> blank(4, 4);
    blank.Crop(isSet);
    EXPECT_EQ(blank.Size(), Int2D(0, 0));
}

TEST(Pixmap, ExtractsBlitsAndResizes) {
    const Pixmap<int> source = Numbered(4, 4);
    const Pixmap<int> corner = source.Extract(IntRect(-2, -2, 4, 4), -1);
    EXPECT_EQ(Values(corner), (std::vector<int>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, -1, -1, 4, 5}));
    EXPECT_EQ(Values(source.Extract(IntRect(9, 0, 2, 2), -1)), std::vector<int>(4, -1));

    Pixmap<int> target(2, 2);
    target.Blit(source, -1, -1);
    EXPECT_EQ(Values(target), (std::vector<int>{5, 6, 9, 10}));
    target.Blit(source, 5, 0);
    EXPECT_EQ(Values(target), (std::vector<int>{5, 6, 9, 10}));

    Pixmap<int> wide(100, 50);
    EXPECT_EQ(wide.Resized(30, 30, true).Size(), Int2D(30, 15));
    EXPECT_EQ(Values(Numbered(2, 1).Resized(4, 1)), (std::vector<int>{0, 0, 1, 1}));
    Pixmap<int> same = source.Resized(4, 4);
    EXPECT_FALSE(same.Pixels().SameAs(source.Pixels()));
    EXPECT_EQ(Values(same), Values(source));
}

TEST(Pixmap, ConvertsThroughRegions) {
    const Pixmap<int> source = Numbered(3, 3);
    const Pixmap<float> halves = source.Convert<float>([](const int& value) { return value * 0.5f; });
    EXPECT_EQ(halves.Get(2, 2), 4.f);
    // The index counts cells of the result, not of the source, and the callback also runs for
    // cells outside. The second cell is source value 5 at index 1, which gives 105; the third lies
    // outside and gives -1 + 200.
    const Pixmap<int> shifted = source.Convert<int>(
        [](int index, int x, int y, const int& value) { return value + 100 * index; }, IntRect(1, 1, 3, 2), -1);
    EXPECT_EQ(shifted.Size(), Int2D(3, 2));
    EXPECT_EQ(Values(shifted), (std::vector<int>{4, 105, -1 + 200, 307, 408, -1 + 500}));
}

TEST(Pixmap, ConvertsOnlyColourTextures) {
    Texture texture(3, 2);
    texture.SetPixel(1, 1, Color::Red());
    const Pixmap<Color32> bytes(texture);
    EXPECT_EQ(bytes.Size(), Int2D(3, 2));
    EXPECT_EQ(bytes.Get(1, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(Pixmap<Color>(texture).Get(1, 1), Color::Red());
    try {
        Pixmap<bool> mask(texture);
        FAIL() << "converted";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Texture->bool conversion was not defined");
    }
    RenderTexture target(4, 4);
    // The braces matter: with parentheses the statement would declare a new pixmap named target
    // instead of converting the render texture.
    EXPECT_THROW(Pixmap<Color32>{target}, InvalidCastError);
}

TEST(Pixmap, ResizesCropsAndAppliesInPlace) {
    Pixmap<int> pixmap = Numbered(4, 2);
    // This handle keeps hold of the array from before the resize, so that the last SameAs check
    // can show that Resize moved to another one.
    const PixelArray<int> own = pixmap.Pixels();
    pixmap.Resize(8, 4, true);
    EXPECT_EQ(pixmap.Size(), Int2D(8, 4));
    EXPECT_EQ(pixmap.Get(7, 3), 7);
    Pixmap<int> same = Numbered(3, 3);
    const PixelArray<int> kept = same.Pixels();
    // An unchanged size keeps the array, unlike Resized, which hands out a separate one even then.
    same.Resize(3, 3);
    EXPECT_TRUE(same.Pixels().SameAs(kept));
    same.Crop([](const int&) { return true; });
    EXPECT_TRUE(same.Pixels().SameAs(kept));
    EXPECT_FALSE(own.SameAs(pixmap.Pixels()));

    const Pixmap<int> target(3, 3);
    const Pixmap<int> source = Numbered(2, 2);
    // The source lies over the target from (1, 1) on. Cells it does not cover pass -1 and become
    // 0; the covered ones pass 0 to 3 and become 1 to 4.
    target.Apply([](int, int, int, const int& value) { return value + 1; }, IntRect(0, 0, 3, 3), -1, source, {1, 1});
    EXPECT_EQ(Values(target), (std::vector<int>{0, 0, 0, 0, 1, 2, 0, 3, 4}));
    // The search runs backwards from (4, 4), so the exclusive end is -1. 13 = 2 * 5 + 3 is found
    // at x = 3.
    EXPECT_EQ(Numbered(5, 5).FindX([](const int& v) { return v == 13; }, 4, 4, -1, -1, -1, -1), 3);
    EXPECT_EQ(Numbered(5, 5).FindY([](const int& v) { return v == 99; }, 0, 0, 5, 5, 1, 1), -1);
}

}  // namespace
}  // namespace Zelk::ToolKit::ImageProcessing
