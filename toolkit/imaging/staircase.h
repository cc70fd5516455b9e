#pragma once

// The neighbour masks and the staircase trim that both thinnings share. Bit 0 is (x − 1, y − 1), then clockwise to
// bit 7, (x − 1, y).

#include <cstdint>

#include "toolkit/imaging/pixel_array.h"

namespace Zelk::ToolKit::ImageProcessing::Staircase {

/// The mask of the neighbours of (x, y) for which `isSet(x, y)` holds.
template <class IsSet>
std::uint8_t Neighbours(IsSet&& isSet, int x, int y) {
    constexpr int kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    constexpr int kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    std::uint8_t mask = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (isSet(x + kDx[bit], y + kDy[bit])) mask |= static_cast<std::uint8_t>(1 << bit);
    }
    return mask;
}

/// Two orthogonal neighbours with the corner between them clear, and at most a diagonal beyond one of them.
constexpr bool IsInnerCorner(std::uint8_t mask) {
    switch (mask) {
        case 0x0A:
        case 0x0B:
        case 0x1A:
        case 0x28:
        case 0x2C:
        case 0x68:
        case 0x82:
        case 0x86:
        case 0xA0:
        case 0xA1:
        case 0xB0:
        case 0xC2: return true;
        default: return false;
    }
}

/// Clears the inner corners of staircases in one scan, rows from y = 0, each seeing the clearings before it.
template <class T, class IsSet>
void Trim(GridView<T> grid, IsSet&& isSet) {
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            if (grid.At(x, y) && IsInnerCorner(Neighbours(isSet, x, y))) grid.At(x, y) = T{};
        }
    }
}

}  // namespace Zelk::ToolKit::ImageProcessing::Staircase
