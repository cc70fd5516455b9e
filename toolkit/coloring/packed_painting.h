#pragma once

// A pixel grid kept as runs of one colour, row after row: the painting of a zone left after painting, kept against
// its reopening (a child's painting is mostly a few colours laid whole), the mask of a zone faded in, whose layers are
// whole but along their rims, or the shape of a round brush, clear around a disc of one colour, takes little so.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/math/color.h"
#include "toolkit/imaging/pixmap.h"

namespace Zelk::ToolKit::Coloring {

struct PackedPainting {
    struct Run {
        std::uint32_t length = 0;
        Color32 colour;
    };
    Int2D size;
    std::vector<Run> runs;

    /// None for a grid that would not be the smaller for it, more than one run for every eight pixels.
    static std::shared_ptr<const PackedPainting> Of(const ImageProcessing::Pixmap<Color32>& painting) {
        auto packed = std::make_shared<PackedPainting>();
        packed->size = painting.Size();
        const std::span<const Color32> pixels(painting.Pixels().data(), static_cast<std::size_t>(painting.Count()));
        const std::size_t most = pixels.size() / 8;
        for (std::size_t i = 0; i < pixels.size();) {
            const Color32 colour = pixels[i];
            std::size_t end = i + 1;
            while (end < pixels.size() && pixels[end] == colour) ++end;
            if (packed->runs.size() == most) return nullptr;
            packed->runs.push_back({static_cast<std::uint32_t>(end - i), colour});
            i = end;
        }
        packed->runs.shrink_to_fit();
        return packed;
    }

    /// The grid, each run's pixels in the colour that `colour` gives for the run's own.
    template <class Colour>
    std::shared_ptr<ImageProcessing::Pixmap<Color32>> Unpacked(Colour&& colour) const {
        auto grid = std::make_shared<ImageProcessing::Pixmap<Color32>>(
            ImageProcessing::PixelArray<Color32>::Unwritten(size.X * size.Y), size);
        Color32* at = grid->Pixels().data();
        for (const Run& run : runs) at = std::fill_n(at, run.length, colour(run.colour));
        return grid;
    }
    std::shared_ptr<ImageProcessing::Pixmap<Color32>> Unpacked() const {
        return Unpacked([](Color32 c) { return c; });
    }
};

}  // namespace Zelk::ToolKit::Coloring
