#include "tools/drive/contact_sheet.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include "engine/base/files.h"

namespace Zelk::Drive {
namespace {

constexpr int kCellWidth = 480;
constexpr int kGap = 4;

/// Of a sheet of 32 cells of 16:9 pictures, the red of cell `index` in reading order, as the number of the picture.
int PictureIn(const Texture& sheet, int index) {
    const int cellHeight = kCellWidth * 9 / 16;
    const int rows = sheet.Height() / (cellHeight + kGap);
    const int x = index % 4 * (kCellWidth + kGap) + kCellWidth / 2;
    const int y = (rows - 1 - index / 4) * (cellHeight + kGap) + cellHeight / 2;
    return static_cast<int>(std::lround(sheet.GetPixel(x, y).r * 255));
}

TEST(ContactSheetTest, ALongRunIsShownEvenlyFromItsFirstPictureToNearItsLast) {
    // Each picture is red by its number, so that its cell tells which one it is.
    for (const int pictures : {20, 64, 65, 200}) {
        SCOPED_TRACE(pictures);
        ContactSheet sheet;
        Texture picture(16, 9);
        const std::size_t heapBefore = mallinfo2().uordblks;
        for (int number = 0; number < pictures; ++number) {
            picture.Fill(Color(static_cast<float>(number) / 255, 0, 0));
            sheet.Add(picture);
        }
        // It keeps no more than twice the cells it shows, however many pictures come.
        const std::size_t cellBytes = kCellWidth * (kCellWidth * 9 / 16) * sizeof(Color32);
        EXPECT_LE(mallinfo2().uordblks - std::min(heapBefore, mallinfo2().uordblks), 64 * cellBytes * 11 / 10);
        const std::filesystem::path file = Engine::Files::ProfileFolder() / "sheet.png";
        sheet.Save(file);
        const auto saved = Texture::DecodePng(*Engine::Files::ReadBytes(file));
        const int cells = std::min(pictures, 32);
        ASSERT_EQ(saved->Height(), (cells + 3) / 4 * (kCellWidth * 9 / 16 + kGap));

        EXPECT_EQ(PictureIn(*saved, 0), 0);
        const double spacing = static_cast<double>(pictures) / cells;
        for (int index = 1; index < cells; ++index) {
            const int shown = PictureIn(*saved, index);
            EXPECT_GT(shown, PictureIn(*saved, index - 1)) << index;
            EXPECT_NEAR(shown, index * spacing, 2 * spacing) << index;
        }
        EXPECT_GE(PictureIn(*saved, cells - 1), pictures - 2 * spacing - 1);
    }
}

}  // namespace
}  // namespace Zelk::Drive
