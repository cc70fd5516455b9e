#include "engine/render/gpu/mipmaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::Gpu::Mipmaps {
namespace {

/// Where a pixel of the smaller side samples the larger: the two pixels it lies between and the weight of the second.
struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
};

std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    for (int index = 0; index < to; ++index) {
        // The centre of the pixel, in the larger side's pixels, in 256ths, less half a pixel.
        const float centre = static_cast<float>((index + 0.5) / to) * static_cast<float>(from);
        const int fixed = static_cast<int>(std::lrint(centre * 256.0f)) - 128;
        const int first = std::clamp(fixed >> 8, 0, from - 1);
        taps[static_cast<std::size_t>(index)] = {first, std::min(first + 1, from - 1), fixed & 0xff};
    }
    return taps;
}

int Mix(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

Color32 Mix(Color32 a, Color32 b, int weight) {
    return {static_cast<std::uint8_t>(Mix(a.r, b.r, weight)), static_cast<std::uint8_t>(Mix(a.g, b.g, weight)),
            static_cast<std::uint8_t>(Mix(a.b, b.b, weight)), static_cast<std::uint8_t>(Mix(a.a, b.a, weight))};
}

}  // namespace

std::vector<Color32> NextLevel(std::span<const Color32> level, Vector2Int size) {
    const Vector2Int next{std::max(1, size.x / 2), std::max(1, size.y / 2)};
    const std::vector<Tap> columns = Taps(size.x, next.x);
    const std::vector<Tap> rows = Taps(size.y, next.y);
    std::vector<Color32> smaller(static_cast<std::size_t>(next.x) * next.y);
    auto out = smaller.begin();
    for (const Tap& row : rows) {
        const Color32* upper = &level[static_cast<std::size_t>(row.first) * size.x];
        const Color32* lower = &level[static_cast<std::size_t>(row.second) * size.x];
        for (const Tap& column : columns) {
            *out++ = Mix(Mix(upper[column.first], upper[column.second], column.weight),
                         Mix(lower[column.first], lower[column.second], column.weight), row.weight);
        }
    }
    return smaller;
}

}  // namespace Engine::Gpu::Mipmaps
