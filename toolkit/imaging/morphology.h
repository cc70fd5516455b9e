#pragma once

// Thinning of two-valued pixmaps to skeletons one pixel wide, and the eight-neighbour masks it works with. Bit 0 of a
// mask is (x − 1, y − 1), then clockwise: (x, y − 1), (x + 1, y − 1), (x + 1, y), (x + 1, y + 1), (x, y + 1),
// (x − 1, y + 1) and bit 7 (x − 1, y).

#include <bit>
#include <cstdint>
#include <vector>

#include "toolkit/imaging/pixmap.h"

namespace Zelk::ToolKit::ImageProcessing {

namespace PixmapMorphology {

inline int Count(std::uint8_t mask) { return std::popcount(mask); }
/// 2 when the set neighbours form one unbroken arc.
inline int CountTransitions(std::uint8_t mask) {
    return std::popcount(static_cast<std::uint8_t>(mask ^ std::rotl(mask, 1)));
}
inline std::uint8_t RotateLeft(std::uint8_t mask, int count) { return std::rotl(mask, count % 8); }
inline std::uint8_t RotateRight(std::uint8_t mask, int count) { return std::rotr(mask, count % 8); }
std::uint8_t GetNeighbors(const Pixmap<bool>& pixmap, int x, int y, bool outside = false);

/// In place; `iterations` limits the sub-iterations that erase something, and a negative count means no limit.
void Skeletonize(Pixmap<bool>& pixmap, bool trim = true, int iterations = -1);
Pixmap<bool> Skeleton(const Pixmap<bool>& pixmap, bool trim = true, int iterations = -1);
template <class T, std::predicate<const T&> P>
Pixmap<bool> Skeleton(const Pixmap<T>& pixmap, P&& predicate, bool trim = true, int iterations = -1) {
    Pixmap<bool> mask =
        pixmap.template Convert<bool>([&](const T& value) { return static_cast<bool>(predicate(value)); });
    Skeletonize(mask, trim, iterations);
    return mask;
}

}  // namespace PixmapMorphology

/// Zhang-Suen thinning over a shrinking list of candidates, keeping a pixel whose neighbours have all gone, then an
/// optional trim of the inner corners of staircases.
namespace Skeletonization {

void Skeletonize(Pixmap<bool>& pixmap, bool trim = true, int iterations = -1);

/// The set pixels, rows from y = 0.
std::vector<Int2D> InitializePositions(const Pixmap<bool>& pixmap);
/// One sub-iteration from `source` into `target`; whether it erased anything.
bool Erode(const Pixmap<bool>& source, const Pixmap<bool>& target, std::vector<Int2D>& positions, int& count,
           bool flip);
/// Moves the last live entry into `index`.
void RemovePosition(std::vector<Int2D>& positions, int& count, int index);
bool CanBeErased(const Pixmap<bool>& source, int x, int y, bool flip);
/// Whether no neighbour is set.
bool ShouldRemain(const Pixmap<bool>& target, int x, int y);
void Trim(const Pixmap<bool>& pixmap);

}  // namespace Skeletonization

}  // namespace Zelk::ToolKit::ImageProcessing
