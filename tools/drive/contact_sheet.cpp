#include "tools/drive/contact_sheet.h"

namespace Zelk::Drive {
namespace {

constexpr int kColumns = 4;
constexpr int kCellWidth = 480;
constexpr int kGap = 4;
constexpr std::size_t kMostCells = 32;

}  // namespace

void ContactSheet::Add(const Texture& picture) {
    if (cells_.empty()) cell_ = {kCellWidth, kCellWidth * picture.Height() / picture.Width()};
    std::vector<Color32>& pixels = cells_.emplace_back();
    for (int y = 0; y < cell_.y; ++y) {
        for (int x = 0; x < cell_.x; ++x) {
            pixels.emplace_back(picture.GetPixelBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(cell_.x),
                                                         (static_cast<float>(y) + 0.5f) / static_cast<float>(cell_.y)));
        }
    }
}

void ContactSheet::Save(const std::filesystem::path& file) const {
    if (cells_.empty()) return;
    const int count = static_cast<int>(std::min(cells_.size(), kMostCells));
    const int rows = (count + kColumns - 1) / kColumns;
    Texture sheet(kColumns * (cell_.x + kGap), rows * (cell_.y + kGap));
    sheet.Fill(Color::Black());
    for (int index = 0; index < count; ++index) {
        const RectInt block{index % kColumns * (cell_.x + kGap), (rows - 1 - index / kColumns) * (cell_.y + kGap),
                            cell_.x, cell_.y};
        sheet.SetPixels(block,
                        cells_[static_cast<std::size_t>(index) * cells_.size() / static_cast<std::size_t>(count)]);
    }
    sheet.SavePng(file);
}

}  // namespace Zelk::Drive
