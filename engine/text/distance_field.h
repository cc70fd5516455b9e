#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

/// A signed distance field of an anti-aliased coverage image, grown by `spread` pixels on each side. 128 lies on the
/// edge, where the coverage is a half; each step of 128 / `spread` above is a pixel further in, and below further out.
/// Rows run as in the coverage, `pitch` bytes apart there and `width + 2 * spread` values apart in the result.
///
/// The distances are exact to the nearest pixel centre, and the coverage of the pixels on the edge places it within
/// them, so the result depends on nothing but its input.
std::vector<std::uint8_t> DistanceField(std::span<const std::uint8_t> coverage, int width, int height, int pitch,
                                        int spread);

}  // namespace Engine
