#pragma once

#include <span>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"

namespace Engine::Gpu::Mipmaps {

/// The next smaller picture of a chain of mipmaps, half as wide and high but at least one pixel, from `level` of
/// `size`, row by row. Each pixel is the picture before sampled bilinearly at its centre, clamped to the edges, with
/// the weights in 256ths, rounded, and each mix rounded: so a side that halves evenly averages two pixels.
std::vector<Color32> NextLevel(std::span<const Color32> level, Vector2Int size);

}  // namespace Engine::Gpu::Mipmaps
