#include "engine/text/distance_field.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float kFar = 1e20f;

/// Squared distances along one line of a grid, each the least of `(q - p)^2 + f(p)` over all places p: the lower
/// envelope of parabolas rooted at every place, found in one pass (Felzenszwalb and Huttenlocher). `roots` and
/// `bounds` are scratch room for `count` and `count + 1` entries.
void TransformLine(float* values, int count, int stride, std::vector<float>& line, std::vector<int>& roots,
                   std::vector<float>& bounds) {
    for (int q = 0; q < count; ++q) line[q] = values[q * stride];
    const auto crossing = [&](int q, int p) {
        return ((line[q] + static_cast<float>(q * q)) - (line[p] + static_cast<float>(p * p))) /
               static_cast<float>(2 * (q - p));
    };
    int last = 0;
    roots[0] = 0;
    bounds[0] = -kFar;
    bounds[1] = kFar;
    for (int q = 1; q < count; ++q) {
        float from = crossing(q, roots[last]);
        while (last > 0 && from <= bounds[last]) from = crossing(q, roots[--last]);
        roots[++last] = q;
        bounds[last] = from;
        bounds[last + 1] = kFar;
    }
    for (int q = 0, at = 0; q < count; ++q) {
        while (bounds[at + 1] < static_cast<float>(q)) ++at;
        const float offset = static_cast<float>(q - roots[at]);
        values[q * stride] = offset * offset + line[roots[at]];
    }
}

/// Turns a grid of squared distances to the nearest seed (0 on a seed, `kFar` elsewhere) into squared distances.
void Transform(std::vector<float>& grid, int width, int height) {
    const int longest = std::max(width, height);
    std::vector<float> line(longest), bounds(longest + 1);
    std::vector<int> roots(longest);
    for (int x = 0; x < width; ++x) TransformLine(&grid[x], height, width, line, roots, bounds);
    for (int y = 0; y < height; ++y) TransformLine(&grid[y * width], width, 1, line, roots, bounds);
}

}  // namespace

std::vector<std::uint8_t> DistanceField(std::span<const std::uint8_t> coverage, int width, int height, int pitch,
                                        int spread) {
    const int grownWidth = width + 2 * spread, grownHeight = height + 2 * spread;
    const std::size_t size = static_cast<std::size_t>(grownWidth) * grownHeight;
    // Outside holds the squared distance to ink, inside that to the blank. A pixel on the edge is a seed of both,
    // set back by how far its coverage is from a half.
    std::vector<float> outside(size, kFar), inside(size, 0.f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t covered = coverage[static_cast<std::size_t>(y) * pitch + x];
            if (covered == 0) continue;
            const std::size_t index = static_cast<std::size_t>(y + spread) * grownWidth + x + spread;
            if (covered == 255) {
                outside[index] = 0;
                inside[index] = kFar;
                continue;
            }
            const float past = 0.5f - static_cast<float>(covered) / 255;
            outside[index] = past > 0 ? past * past : 0;
            inside[index] = past < 0 ? past * past : 0;
        }
    }
    Transform(outside, grownWidth, grownHeight);
    Transform(inside, grownWidth, grownHeight);

    std::vector<std::uint8_t> field(size);
    const float perPixel = 128.f / static_cast<float>(spread);
    for (std::size_t index = 0; index < size; ++index) {
        const float depth = std::sqrt(inside[index]) - std::sqrt(outside[index]);
        field[index] = static_cast<std::uint8_t>(std::clamp(std::lround(128 + depth * perPixel), 0L, 255L));
    }
    return field;
}

}  // namespace Engine
