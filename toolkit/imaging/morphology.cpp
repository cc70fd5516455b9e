/*
 * Thins a pixmap by passing it back and forth between two buffers. Skeletonize lists the set
 * pixels once, then each Erode call reads one buffer and writes the other, and the roles swap
 * after a pass that erased something. Neighbour masks decide which pixels go, and the newest
 * result is brought back to the caller's array before the optional trim.
 */
#include "toolkit/imaging/morphology.h"

#include <algorithm>
#include <array>
#include <climits>

#include "toolkit/imaging/staircase.h"

namespace Zelk::ToolKit::ImageProcessing {

std::uint8_t PixmapMorphology::GetNeighbors(const Pixmap<bool>& pixmap, int x, int y, bool outside) {
    return Staircase::Neighbours([&](int nx, int ny) { return pixmap.Get(nx, ny, outside); }, x, y);
}

void PixmapMorphology::Skeletonize(Pixmap<bool>& pixmap, bool trim, int iterations) {
    Skeletonization::Skeletonize(pixmap, trim, iterations);
}

Pixmap<bool> PixmapMorphology::Skeleton(const Pixmap<bool>& pixmap, bool trim, int iterations) {
    Pixmap<bool> copy = pixmap.Copy();
    Skeletonize(copy, trim, iterations);
    return copy;
}

std::vector<Int2D> Skeletonization::InitializePositions(const Pixmap<bool>& pixmap) {
    std::vector<Int2D> positions;
    positions.reserve(static_cast<std::size_t>(pixmap.Count()));
    for (int y = 0; y < pixmap.Height(); ++y) {
        for (int x = 0; x < pixmap.Width(); ++x) {
            if (pixmap.View().At(x, y)) positions.emplace_back(x, y);
        }
    }
    return positions;
}

bool Skeletonization::CanBeErased(const Pixmap<bool>& source, int x, int y, bool flip) {
    const std::uint8_t m = PixmapMorphology::GetNeighbors(source, x, y);
    if (m == 0) return false;
    const int count = PixmapMorphology::Count(m);
    if (count < 2 || count > 6 || PixmapMorphology::CountTransitions(m) != 2) return false;
    const auto someClear = [m](std::uint8_t bits) { return (m & bits) != bits; };
    // Unflipped, a pixel may go if its right or lower neighbour is clear, or both the upper and
    // left ones are. A lower-edge pixel with mask 0x8F has 5 neighbours and 2 transitions: it goes
    // unflipped but stays when flipped, as all bits of 0x8A are set.
    return flip ? someClear(0x8A) && someClear(0xA2) : someClear(0x2A) && someClear(0xA8);
}

bool Skeletonization::ShouldRemain(const Pixmap<bool>& target, int x, int y) {
    return PixmapMorphology::GetNeighbors(target, x, y) == 0;
}

void Skeletonization::RemovePosition(std::vector<Int2D>& positions, int& count, int index) {
    if (count < 1) return;
    positions[index] = positions[count - 1];
    --count;
}

bool Skeletonization::Erode(const Pixmap<bool>& source, const Pixmap<bool>& target, std::vector<Int2D>& positions,
                            int& count, bool flip) {
    bool erased = false;
    // Runs backwards because RemovePosition fills slot k with the last live entry, which this walk
    // has already handled.
    for (int k = count - 1; k >= 0; --k) {
        const auto [x, y] = std::pair(positions[k].X, positions[k].Y);
        if (source(x, y)) {
            const bool erase = CanBeErased(source, x, y, flip) && !ShouldRemain(target, x, y);
            target(x, y) = !erase;
            erased = erased || erase;
        } else {
            // An erased pixel stays listed for one more pass, since the other buffer still holds
            // it as set; after this write it is clear in both.
            target(x, y) = false;
            RemovePosition(positions, count, k);
        }
    }
    return erased;
}

void Skeletonization::Trim(const Pixmap<bool>& pixmap) {
    Staircase::Trim(pixmap.View(), [&](int x, int y) { return pixmap.Get(x, y); });
}

void Skeletonization::Skeletonize(Pixmap<bool>& pixmap, bool trim, int iterations) {
    const Pixmap<bool> copy = pixmap.Copy();
    std::vector<Int2D> positions = InitializePositions(pixmap);
    int count = static_cast<int>(positions.size());
    int left = iterations < 0 ? INT_MAX : iterations;
    bool flip = false;
    while (left >= 1) {
        if (!Erode(flip ? copy : pixmap, flip ? pixmap : copy, positions, count, flip)) break;
        flip = !flip;
        --left;
    }
    // After an odd number of erasing passes the newest pixels are in the copy. Blitting keeps the
    // existing array, so pixmaps that share it see the result.
    if (flip) pixmap.Blit(copy, 0, 0);
    if (trim) Trim(pixmap);
}

}  // namespace Zelk::ToolKit::ImageProcessing
