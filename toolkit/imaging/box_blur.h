#pragma once

// The box passes that approximate a Gaussian blur, shared by both libraries. The arithmetic is the caller's: `start`,
// `add`, `remove` and `store` keep a running sum of pixels, so each pass costs the same per pixel whatever its radius.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/imaging/grid_operations.h"

namespace Zelk::ToolKit::ImageProcessing::BoxBlur {

struct Sizes {
    int lower = 1;
    int upper = 3;
    /// Passes before this one use `lower`, the rest `upper`.
    int lowerPasses = 0;

    int RadiusOf(int pass) const { return ((pass < lowerPasses ? lower : upper) - 1) / 2; }
};

/// The odd box widths whose passes together make about a Gaussian of standard deviation `sigma`.
inline Sizes Calculate(float sigma, int passes) {
    const float s = sigma * 12 * sigma;
    const float n = static_cast<float>(passes);
    const int ideal = GridOperations::SaturatingInt(std::floor(std::sqrt(s / n + 1)));
    Sizes sizes;
    sizes.lower = ideal % 2 == 1 ? ideal : ideal - 1;
    sizes.upper = sizes.lower + 2;
    const float squares = static_cast<float>(std::int64_t{passes} * sizes.lower * sizes.lower);
    const float wl = static_cast<float>(sizes.lower);
    sizes.lowerPasses =
        GridOperations::SaturatingInt(std::nearbyint(((s - squares) - (n * 4) * wl + n * -3) / (-4 - wl * 4)));
    return sizes;
}

namespace Detail {

/// `count` lines from line `first` on, side by side: each step goes across all of them before the next, so that
/// columns are read row by row. Line l keeps its sum in `ops[l]`.
template <class T, class Ops>
void Lines(const T* source, T* target, int length, int first, int count, std::ptrdiff_t stride, std::ptrdiff_t lineStep,
           int r, float scale, Ops* ops) {
    const auto in = [&](int l, int p) -> const T& { return source[(first + l) * lineStep + p * stride]; };
    const auto out = [&](int l, int p) -> T& { return target[(first + l) * lineStep + p * stride]; };
    for (int l = 0; l < count; ++l) ops[l].Start(in(l, 0), r + 1);
    for (int j = 0; j < r; ++j) {
        for (int l = 0; l < count; ++l) ops[l].Add(in(l, j));
    }
    for (int x = 0; x <= r; ++x) {
        for (int l = 0; l < count; ++l) {
            ops[l].Add(in(l, x + r));
            ops[l].Remove(in(l, 0));
            ops[l].Store(out(l, x), scale);
        }
    }
    for (int x = r + 1; x <= length - r - 1; ++x) {
        for (int l = 0; l < count; ++l) {
            ops[l].Add(in(l, x + r));
            ops[l].Remove(in(l, x - r - 1));
            ops[l].Store(out(l, x), scale);
        }
    }
    for (int x = std::max(length - r, r + 1); x < length; ++x) {
        for (int l = 0; l < count; ++l) {
            ops[l].Add(in(l, length - 1));
            ops[l].Remove(in(l, x - r - 1));
            ops[l].Store(out(l, x), scale);
        }
    }
}

/// Whether copies of the operations keep sums of their own, so that several lines can be summed at once.
template <class Ops>
concept Independent = Ops::kCopiesAreIndependent;

}  // namespace Detail

/// One box of radius `radius` along each of `lines` lines of `length` pixels, `stride` apart within a line and
/// `lineStep` apart from line to line; the edge pixels stand for those beyond. A box longer than its line is
/// shortened to fit. Each line is summed exactly as if it were alone.
template <class T, class Ops>
void Pass(const T* source, T* target, int length, int lines, std::ptrdiff_t stride, std::ptrdiff_t lineStep, int radius,
          Ops& ops) {
    if (length < 1 || lines < 1) return;
    const int r = std::clamp(radius, 0, (length - 1) / 2);
    const float scale = 1.f / (static_cast<float>(2 * r) + 1.f);
    if constexpr (Detail::Independent<Ops>) {
        if (stride != 1) {
            constexpr int kLinesAtOnce = 64;
            std::vector<Ops> copies(static_cast<std::size_t>(std::min(lines, kLinesAtOnce)), ops);
            for (int first = 0; first < lines; first += kLinesAtOnce) {
                Detail::Lines(source, target, length, first, std::min(kLinesAtOnce, lines - first), stride, lineStep, r,
                              scale, copies.data());
            }
            return;
        }
    }
    for (int line = 0; line < lines; ++line) {
        Detail::Lines(source, target, length, line, 1, stride, lineStep, r, scale, &ops);
    }
}

/// `passes` rounds of a horizontal then a vertical box, the two arrays taking turns; gives the one with the result:
/// `target` after an odd number of passes, `source` otherwise.
template <class T, class Ops>
T* Process(T* source, T* target, int width, int height, float radiusX, float radiusY, int passes, Ops& ops) {
    if (passes < 1 || width < 1 || height < 1) return source;
    const Sizes x = Calculate(radiusX, passes);
    const Sizes y = Calculate(radiusY, passes);
    const std::int64_t count = std::int64_t{width} * height;
    T* a = source;
    T* b = target;
    for (int pass = 0; pass < passes; ++pass) {
        std::copy(a, a + count, b);
        Pass(b, a, width, height, 1, width, x.RadiusOf(pass), ops);
        Pass(a, b, height, width, width, 1, y.RadiusOf(pass), ops);
        std::swap(a, b);
    }
    return a;
}

}  // namespace Zelk::ToolKit::ImageProcessing::BoxBlur
