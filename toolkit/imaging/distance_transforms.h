#pragma once

// The in-place distance transforms that both libraries share: vector propagation over the eight neighbours, the
// exact squared-distance transform of integer grids and the lower envelope of parabolas for float grids.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "toolkit/imaging/pixel_array.h"

namespace Zelk::ToolKit::ImageProcessing::DistanceTransforms {

/// How a vector pixel type is read and made.
template <class V>
struct VectorAccess;

/// Each cell ends with the offset to the seed that the propagation finds for it: a forward pass down the rows and a
/// backward pass up them, each row swept both ways. A cell takes a candidate only when it is strictly shorter.
template <class V>
void PropagateVectors(GridView<V> grid) {
    using A = VectorAccess<V>;
    const int w = grid.width;
    const int h = grid.height;
    const auto length = [](std::int64_t x, std::int64_t y) { return x * x + y * y; };
    const auto offer = [&](int x, int y, int fromX, int fromY) {
        V& cell = grid.At(x, y);
        const V& from = grid.At(fromX, fromY);
        const int cx = A::X(from) + (fromX - x);
        const int cy = A::Y(from) + (fromY - y);
        if (length(cx, cy) < length(A::X(cell), A::Y(cell))) cell = A::Make(cx, cy);
    };
    if (w == 1) {
        for (int y = 1; y < h; ++y) offer(0, y, 0, y - 1);
        for (int y = h - 2; y >= 0; --y) offer(0, y, 0, y + 1);
        return;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 1; x < w; ++x) {
            if (y > 0) {
                offer(x, y, x - 1, y - 1);
                offer(x, y, x, y - 1);
            }
            offer(x, y, x - 1, y);
            if (y > 0 && x <= w - 2) offer(x, y, x + 1, y - 1);
        }
        for (int x = w - 2; x >= 0; --x) offer(x, y, x + 1, y);
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = w - 2; x >= 0; --x) {
            if (y < h - 1) {
                offer(x, y, x + 1, y + 1);
                offer(x, y, x, y + 1);
            }
            offer(x, y, x + 1, y);
            if (y < h - 1 && x >= 1) offer(x, y, x - 1, y + 1);
        }
        for (int x = 1; x < w; ++x) offer(x, y, x - 1, y);
    }
}

inline int Saturated(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

/// Squared distances to the nearest 0: odd steps down and up each column, then the lower envelope of the parabolas
/// (x − i)² + g(i) along each row.
inline void SquaredDistances(GridView<int> grid) {
    const int w = grid.width;
    const int h = grid.height;
    if (w < 1 || h < 1) return;
    // The columns are independent, so they are stepped side by side a row at a time, each with its own step.
    std::vector<std::int64_t> steps(static_cast<std::size_t>(w));
    const auto sweep = [&](int from, int to, int direction) {
        std::fill(steps.begin(), steps.end(), 1);
        for (int y = from; y != to; y += direction) {
            const int* previous = grid.Row(y - direction);
            int* row = grid.Row(y);
            for (int x = 0; x < w; ++x) {
                const std::int64_t candidate = previous[x] + steps[x];
                if (candidate < row[x]) {
                    row[x] = Saturated(candidate);
                    steps[x] += 2;
                } else {
                    steps[x] = 1;
                }
            }
        }
    };
    sweep(1, h, 1);
    sweep(h - 2, -1, -1);
    std::vector<int> s(static_cast<std::size_t>(w));
    std::vector<int> t(static_cast<std::size_t>(w));
    std::vector<int> copy(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        int* g = grid.Row(y);
        const auto f = [&](std::int64_t x, int i) { return (x - i) * (x - i) + g[i]; };
        int q = 0;
        s[0] = 0;
        t[0] = 0;
        for (int u = 1; u < w; ++u) {
            while (q > 0 && f(t[q], s[q]) > f(t[q], u)) --q;
            if (f(t[q], s[q]) <= f(t[q], u)) {
                const std::int64_t sep = (std::int64_t{u} * u - std::int64_t{s[q]} * s[q] + g[u] - g[s[q]]) /
                                             (2 * (std::int64_t{u} - s[q])) +
                                         1;
                if (sep < w) {
                    ++q;
                    s[q] = u;
                    t[q] = static_cast<int>(sep);
                }
            } else {
                s[0] = u;
            }
        }
        std::copy(g, g + w, copy.begin());
        for (int u = w - 1; u >= 0; --u) {
            g[u] = Saturated(copy[s[q]] + (std::int64_t{u} - s[q]) * (u - s[q]));
            if (u == t[q]) {
                if (q == 0) break;
                --q;
            }
        }
    }
}

/// Squared distances of sampled functions: the lower envelope of parabolas down every column, then along every row.
inline void SquaredDistances(GridView<float> grid) {
    constexpr float kFar = 1e20f;
    const int w = grid.width;
    const int h = grid.height;
    if (w < 1 || h < 1) return;
    const int longest = std::max(w, h);
    std::vector<float> f(static_cast<std::size_t>(longest));
    std::vector<int> v(static_cast<std::size_t>(longest));
    std::vector<float> z(static_cast<std::size_t>(longest) + 1);
    const auto transform = [&](int n, auto read, auto write) {
        for (int q = 0; q < n; ++q) f[q] = read(q);
        int k = 0;
        v[0] = 0;
        z[0] = -kFar;
        z[1] = kFar;
        const auto square = [](int value) { return static_cast<float>(std::int64_t{value} * value); };
        for (int q = 1; q < n; ++q) {
            float s = ((f[q] + square(q)) - (f[v[k]] + square(v[k]))) / static_cast<float>(2 * (q - v[k]));
            while (s <= z[k] && k > 0) {
                --k;
                s = ((f[q] + square(q)) - (f[v[k]] + square(v[k]))) / static_cast<float>(2 * (q - v[k]));
            }
            ++k;
            v[k] = q;
            z[k] = s;
            z[k + 1] = kFar;
        }
        k = 0;
        for (int q = 0; q < n; ++q) {
            while (z[k + 1] < static_cast<float>(q)) ++k;
            write(q, f[v[k]] + square(q - v[k]));
        }
    };
    for (int x = 0; x < w; ++x) {
        transform(h, [&](int y) { return grid.At(x, y); }, [&](int y, float value) { grid.At(x, y) = value; });
    }
    for (int y = 0; y < h; ++y) {
        transform(w, [&](int x) { return grid.At(x, y); }, [&](int x, float value) { grid.At(x, y) = value; });
    }
}

}  // namespace Zelk::ToolKit::ImageProcessing::DistanceTransforms
