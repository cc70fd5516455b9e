/*
 * Shrinks pictures into cells as they come and lays out the kept ones as one PNG file. `Add` thins
 * its cells whenever they reach a limit, so memory stays bounded however long the run, and `Save`
 * picks from what is left.
 */
#include "tools/drive/contact_sheet.h"

namespace Zelk::Drive {
namespace {

constexpr int kColumns = 4;
constexpr int kCellWidth = 480;
constexpr int kGap = 4;
constexpr std::size_t kMostCells = 32;

}  // namespace

void ContactSheet::Add(const Texture& picture) {
    if (added_++ % stride_ != 0) return;
    // The first picture fixes the cell for the whole sheet: 1280x720 gives 480x270. Later ones of
    // another shape are stretched to it.
    if (cells_.empty()) cell_ = {kCellWidth, kCellWidth * picture.Height() / picture.Width()};
    std::vector<Color32>& pixels = cells_.emplace_back();
    pixels.reserve(static_cast<std::size_t>(cell_.x) * static_cast<std::size_t>(cell_.y));
    for (int y = 0; y < cell_.y; ++y) {
        for (int x = 0; x < cell_.x; ++x) {
            pixels.emplace_back(picture.GetPixelBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(cell_.x),
                                                         (static_cast<float>(y) + 0.5f) / static_cast<float>(cell_.y)));
        }
    }
    // Twice as many as the sheet shows: every other one goes, and from now on only every other picture is kept.
    if (cells_.size() == 2 * kMostCells) {
        // Cell 0 stays and cells 2, 4 to 62 move to 1 to 31. After the first thinning they hold
        // pictures 0 to 62, and picture 64 is the next that the doubled stride lets in.
        for (std::size_t index = 1; index < kMostCells; ++index) cells_[index] = std::move(cells_[2 * index]);
        cells_.resize(kMostCells);
        stride_ *= 2;
    }
}

void ContactSheet::Save(const std::filesystem::path& file) const {
    if (cells_.empty()) return;
    const int count = static_cast<int>(std::min(cells_.size(), kMostCells));
    const int rows = (count + kColumns - 1) / kColumns;
    Texture sheet(kColumns * (cell_.x + kGap), rows * (cell_.y + kGap));
    sheet.Fill(Color::Black());
    for (int index = 0; index < count; ++index) {
        // The first row gets the highest y, which puts it at the top of the sheet.
        const RectInt block{index % kColumns * (cell_.x + kGap), (rows - 1 - index / kColumns) * (cell_.y + kGap),
                            cell_.x, cell_.y};
        // With 48 cells and 32 places, places 0, 1, 2 and 31 take cells 0, 1, 3 and 46.
        sheet.SetPixels(block,
                        cells_[static_cast<std::size_t>(index) * cells_.size() / static_cast<std::size_t>(count)]);
    }
    sheet.SavePng(file);
}

}  // namespace Zelk::Drive
