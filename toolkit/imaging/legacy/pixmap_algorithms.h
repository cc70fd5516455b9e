/*
 * Crops, resamples, thins, blurs, fills and stamps pixmaps, and measures distances in them, mostly
 * by walking a view whose pixel (x, y) has the index x + y * w. The signed distance field builds
 * on resampling and on the integer distance field, which first seeds a field through FillField and
 * then transforms it. The blurs hand their accumulator to shared loops wrapped in SumOps, as steps
 * to start, add, remove and store. Blur and FloodFill change the pixmap they are called on, while
 * Paint passes pairs of indices to a callback and leaves the writing to it.
 */
#pragma once

// The longer members of the older `Pixmap<T>`.

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/imaging/legacy/pixmap.h"

namespace Zelk::Modules::ToolKit::Scenario {

template <class T>
template <std::predicate<const T&> P>
IntRect Pixmap<T>::CropRect(P&& predicate) const {
    const GridView<T> view = View();
    IntRect r;
    const auto match = [&](int x, int y) {
        if (!predicate(std::as_const(view.At(x, y)))) return false;
        r.Encapsulate(x, y);
        return true;
    };
    // Four sweeps, each ending at its first match and reading the bounds as they stand when it starts: rows down,
    // rows up from the bottom, columns in from the left and columns in from the right.
    [&] {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (match(x, y)) return;
            }
        }
    }();
    [&, t = r.yMax] {
        for (int y = h - 1; y > t; --y) {
            for (int x = w - 1; x >= 0; --x) {
                if (match(x, y)) return;
            }
        }
    }();
    // Row yMin is left out because the first sweep entered it from the left: nothing in that row
    // can match further left than xMin.
    [&, xMin = r.xMin, yMin = r.yMin, yMax = r.yMax] {
        for (int x = 0; x < xMin; ++x) {
            for (int y = yMax; y > yMin; --y) {
                if (match(x, y)) return;
            }
        }
    }();
    [&, xMax = r.xMax, yMin = r.yMin, yMax = r.yMax] {
        for (int x = w - 1; x > xMax; --x) {
            // Row yMax is left out likewise, as the second sweep entered it from the right. If the
            // matches lie in one row, that sweep found nothing, so the second half of the
            // condition lets this row through once; without it, matches right of the first would
            // be lost.
            for (int y = yMin; y < yMax || (y == yMin && yMin == yMax); ++y) {
                if (match(x, y)) return;
            }
        }
    }();
    // The bounds were inclusive up to here and the upper ones now become exclusive: matches at x 2
    // to 6 end as xMin 2 and xMax 7.
    r.xMax += 1;
    r.yMax += 1;
    return r;
}

template <class T>
template <std::derived_from<Accumulator<T>> A>
Pixmap<T> Pixmap<T>::Resampled(A& accumulator, int w_new, int h_new, bool keep_aspect) const {
    if (AspectSizeSame(w_new, h_new, keep_aspect)) return Copy();
    Pixmap result(w_new, h_new);
    const MagicKernel::Tables& tables = MagicKernel::CalcKernels(w, h, w_new, h_new);
    using Axis = Newer::ImageProcessing::ResampleLoop::Axis<MagicKernel::KernelInfo>;
    // The caller's accumulator is the working sum of the loop, so whatever it held is lost and two
    // resamplings must not share one at the same time.
    Newer::ImageProcessing::ResampleLoop::Generic<T>(
        View(), result.View(), Axis{tables.kx, tables.wx}, Axis{tables.ky, tables.wy}, [&] { accumulator.Reset(); },
        [&](const T& value, float weight) { accumulator.Add(value, weight); },
        [&](T& target) { target = accumulator.Get(); });
    return result;
}

namespace PixmapDetail {
void ResampleFloats(Pixmap<float>& field, int w, int h);

// Pairs pixels by index and not by position, so the two widths may differ: index 6 is (2, 1) in a
// 4x3 field but (0, 1) in a 6x2 source. The field is written through its view although the
// reference is const.
template <class D, class T, class F>
void FillField(const Pixmap<D>& field, const Pixmap<T>& source, F&& value) {
    const GridView<D> to = field.View();
    const GridView<T> from = source.View();
    // Checked before the first write, so a refused source leaves the field as it was. A longer
    // source is accepted and its tail ignored.
    if (from.Count() < to.Count())
        Newer::ImageProcessing::PixelDetail::ThrowShortArray(from.Count(), to.width, to.height);
    for (int i = 0, n = to.Count(); i < n; ++i) to.pixels[i] = value(std::as_const(from.pixels[i]));
}
}  // namespace PixmapDetail

namespace GraphicsExtensions {

/// Fills the field from the pixmap's pixels of the same index, then transforms it; far values come from the
/// field's size. `RangeError` when the pixmap has fewer pixels than the field.
template <class T, std::predicate<const T&> F>
void DistanceTransform(const Pixmap<Vector2i>& df, const Pixmap<T>& pixmap, F&& predicate) {
    // A far pixel starts with an offset longer than two pixels of the field can be apart: (5, 4)
    // for a 4x3 field, where the real maximum is (3, 2).
    PixmapDetail::FillField(df, pixmap,
                            [&](const T& v) { return predicate(v) ? Vector2i() : Vector2i(df.w + 1, df.h + 1); });
    DistanceTransform(df.View());
}
template <class T, std::invocable<const T&> F>
    requires std::is_integral_v<std::invoke_result_t<F, const T&>>
void DistanceTransform(const Pixmap<int>& df, const Pixmap<T>& pixmap, F&& conversion) {
    const int far = PixmapDetail::FieldFar(df.w, df.h);
    // A value of zero or more is the pixel's starting distance; a negative one marks the pixel as
    // having none. A conversion with an unsigned result therefore cannot mark a pixel as far.
    PixmapDetail::FillField(df, pixmap, [&](const T& v) {
        const auto c = conversion(v);
        return c >= 0 ? static_cast<int>(c) : far;
    });
    DistanceTransform(df.View());
}
template <class T, std::invocable<const T&> F>
    requires std::is_floating_point_v<std::invoke_result_t<F, const T&>>
void DistanceTransform(const Pixmap<float>& df, const Pixmap<T>& pixmap, F&& conversion) {
    const auto far = static_cast<float>(PixmapDetail::FieldFar(df.w, df.h));
    PixmapDetail::FillField(df, pixmap, [&](const T& v) {
        const auto c = static_cast<float>(conversion(v));
        // NaN fails this comparison too and becomes far, so it never enters the transform.
        return c >= 0 ? c : far;
    });
    DistanceTransform(df.View());
}

}  // namespace GraphicsExtensions

template <class T>
template <std::invocable<const T&> F>
auto Pixmap<T>::DistanceField(F&& featureOrValue) const {
    using R = std::invoke_result_t<F, const T&>;
    // Has to come before the integral test, since bool is an integral type as well and would
    // otherwise get an int field instead of one of offsets.
    if constexpr (std::is_same_v<R, bool>) {
        Pixmap<Vector2i> field(w, h);
        GraphicsExtensions::DistanceTransform(field, *this, featureOrValue);
        return field;
    } else if constexpr (std::is_integral_v<R>) {
        Pixmap<int> field(w, h);
        GraphicsExtensions::DistanceTransform(field, *this, featureOrValue);
        return field;
    } else {
        Pixmap<float> field(w, h);
        GraphicsExtensions::DistanceTransform(field, *this, featureOrValue);
        return field;
    }
}

// Gives distances in pixels of this pixmap, positive where the predicate fails and zero or
// negative where it holds. The field is computed at a working size and brought to the output size
// last.
template <class T>
template <std::predicate<const T&> P>
Pixmap<float> Pixmap<T>::SignedDistanceField(P&& predicate, float scale, float quality) const {
    const auto round = [](float value) { return Math::RoundToInt(value); };
    const int w_out = round(static_cast<float>(w) * scale);
    const int h_out = round(static_cast<float>(h) * scale);
    // The working size never falls below the source, so shrinking loses no detail before distances
    // are taken: 64 pixels at scale 0.5 and quality 1 give an output of 32 but are worked on at
    // 64.
    const int w_work = std::max(round(static_cast<float>(w_out) * quality), w);
    const int h_work = std::max(round(static_cast<float>(h_out) * quality), h);
    // Turns working pixels back into source pixels, averaged over both axes: 64 pixels worked on
    // at 128 give 0.5.
    const float norm =
        (static_cast<float>(w) / static_cast<float>(w_work) + static_cast<float>(h) / static_cast<float>(h_work)) *
        0.5f;
    Pixmap source = *this;
    if (w_work != w || h_work != h) {
        // Decided at run time for types without an accumulator: they still compile, and work as
        // long as no resampling of the source is needed.
        if constexpr (HasAccumulator<T>) {
            typename AccumulatorFor<T>::Type accumulator;
            source = Resampled(accumulator, w_work, h_work, false);
        } else {
            PixmapDetail::ThrowNoAccumulator(Newer::ImageProcessing::PixelTypeName<T>());
        }
    }
    const Pixmap<int> df_pos = source.DistanceField([&](const T& v) { return predicate(v) ? 0 : -1; });
    const Pixmap<int> df_neg = source.DistanceField([&](const T& v) { return predicate(v) ? -1 : 0; });
    Pixmap<float> result(w_work, h_work);
    result.Fill([&](int i) {
        // Both fields hold squared distances, hence the roots. Three pixels outside the shape
        // gives 3 - 0 = 3; inside, with the nearest outside pixel 3 away, it gives 0 - (3 - 1) =
        // -2. Taking off 1 puts zero on the shape's own border pixels, and the clamp stops the -1
        // of outside pixels from being added.
        const float toInside = std::sqrt(static_cast<float>(df_pos.pixels.data()[i]));
        const float toOutside = std::sqrt(static_cast<float>(df_neg.pixels.data()[i])) - 1;
        return (toInside - (toOutside > 0 ? toOutside : 0.f)) * norm;
    });
    if (w_out != w_work || h_out != h_work) PixmapDetail::ResampleFloats(result, w_out, h_out);
    return result;
}

// Thins the matching pixels in alternating passes. Each pass reads the shape from r and clears
// pixels in p, so the neighbour tests do not depend on the order of the visits; p is copied to r
// when the pass ends.
template <class T>
template <std::predicate<const T&> P>
Pixmap<std::uint8_t> Pixmap<T>::Skeleton(P&& predicate, bool trim, int max_iterations) const {
    const GridView<T> view = View();
    Pixmap<std::uint8_t> r(w, h);
    Pixmap<std::uint8_t> p(w, h);
    std::vector<int> candidates;
    for (int i = 0, n = view.Count(); i < n; ++i) {
        const std::uint8_t b = predicate(view.pixels[i]) ? 1 : 0;
        r.pixels.data()[i] = p.pixels.data()[i] = b;
        if (b) candidates.push_back(i);
    }
    // A negative maximum means no limit, and 0 skips the thinning but not the trim. Each count is
    // one pass, which is half of an even and odd pair.
    const int limit = max_iterations >= 0 ? max_iterations : INT32_MAX;
    const auto at = [&](const Pixmap<std::uint8_t>& grid, int x, int y) { return grid.Get(x, y, 0); };
    for (int k = 0; k < limit; ++k) {
        bool productive = false;
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            const int x = *it % w;
            const int y = *it / w;
            if (!r.pixels.data()[*it]) {
                p.pixels.data()[*it] = 0;
                continue;
            }
            const int nb[8] = {at(r, x - 1, y), at(r, x - 1, y + 1), at(r, x, y + 1), at(r, x + 1, y + 1),
                               at(r, x + 1, y), at(r, x + 1, y - 1), at(r, x, y - 1), at(r, x - 1, y - 1)};
            const int W = nb[0], S = nb[2], E = nb[4], N = nb[6];
            // Even passes take pixels open to the east or south, or to both north and west; odd
            // passes take the opposite sides. Alternating wears the shape down evenly towards its
            // middle.
            const bool products = k % 2 == 0 ? N * E * S == 0 && E * S * W == 0 : N * E * W == 0 && N * S * W == 0;
            int count = 0;
            int crossings = 0;
            for (int j = 0; j < 8; ++j) {
                count += nb[j];
                // Counts the steps from empty to set around the ring. Exactly one means the
                // neighbours form a single run, so clearing the pixel cannot split them. The count
                // of 2 to 6 further down spares line ends and pixels deep inside.
                crossings += nb[j] == 0 && nb[(j + 1) % 8] == 1;
            }
            // Looks at p and not r, so that a small blob cannot vanish in one pass. In a lone 2x2
            // block all four pixels meet the other tests; going backwards, three are cleared and
            // the top left one stays, as it has no neighbour left.
            const bool anyLeft = Newer::ImageProcessing::Staircase::Neighbours(
                                     [&](int nx, int ny) { return at(p, nx, ny) != 0; }, x, y) != 0;
            if (products && count >= 2 && count <= 6 && crossings == 1 && anyLeft) {
                p.pixels.data()[*it] = 0;
                productive = true;
            }
        }
        // Runs before the copy, so it still sees the shape as the pass began. Pixels cleared just
        // now stay listed for one more pass, where the test at the top of the loop skips them.
        std::erase_if(candidates, [&](int i) { return !r.pixels.data()[i]; });
        std::copy(p.pixels.begin(), p.pixels.end(), r.pixels.begin());
        if (!productive) break;
    }
    if (trim) Newer::ImageProcessing::Staircase::Trim(r.View(), [&](int x, int y) { return at(r, x, y) != 0; });
    return r;
}

namespace PixmapDetail {
/// `Holder` is the accumulator itself, copied for each line summed at once, or a reference to the caller's.
template <class Holder>
struct SumOps {
    // Held by value, each copy has its own sum; held by reference, all copies would write into the
    // caller's one accumulator.
    static constexpr bool kCopiesAreIndependent = !std::is_reference_v<Holder>;

    Holder acc;
    template <class T>
    void Start(const T& first, int weight) {
        acc.Reset();
        acc.Add(first, static_cast<float>(weight));
    }
    template <class T>
    void Add(const T& value) {
        acc.Add(value);
    }
    template <class T>
    void Remove(const T& value) {
        acc.Sub(value);
    }
    template <class T>
    void Store(T& target, float scale) {
        target = acc.Get(scale);
    }
};
}  // namespace PixmapDetail

// The result may end in either buffer, so callers must read the returned span and expect the
// source to be overwritten. Both spans need room for w * h pixels.
template <class T>
std::span<T> Pixmap<T>::BoxGaussBlur(std::span<T> source, std::span<T> dest, int w, int h, float rx, float ry, int n) {
    if constexpr (HasAccumulator<T>) {
        const int count = Newer::ImageProcessing::PixelDetail::CountOf(w, h);
        if (std::ssize(source) < count || std::ssize(dest) < count) {
            Newer::ImageProcessing::PixelDetail::ThrowShortArray(0, w, h);
        }
        typename AccumulatorFor<T>::Type acc;
        PixmapDetail::SumOps<typename AccumulatorFor<T>::Type> ops{acc};
        T* result = Newer::ImageProcessing::BoxBlur::Process(source.data(), dest.data(), w, h, rx, ry, n, ops);
        return result == source.data() ? source : dest;
    } else {
        PixmapDetail::ThrowNoAccumulator(Newer::ImageProcessing::PixelTypeName<T>());
    }
}

template <class T>
void Pixmap<T>::Blur(float rx, float ry, int n) {
    const GridView<T> view = View();
    PixelArray<T> scratch(view.Count());
    const std::span<T> own(view.pixels, static_cast<std::size_t>(view.Count()));
    // If the result ended in the pixmap's own pixels there is nothing to take over. The count is
    // tested because the data pointers of two empty buffers may be equal.
    if (BoxGaussBlur(own, scratch.Span(), w, h, rx, ry, n).data() == scratch.data() && view.Count() > 0)
        pixels = scratch;
}

template <class T>
template <std::derived_from<Accumulator<T>> A>
void Pixmap<T>::BoxGaussH(std::span<const T> source, std::span<T> dest, int w, int h, int r, A& acc) {
    const int count = Newer::ImageProcessing::PixelDetail::CountOf(w, h);
    if (std::ssize(source) < count || std::ssize(dest) < count)
        Newer::ImageProcessing::PixelDetail::ThrowShortArray(0, w, h);
    PixmapDetail::SumOps<A&> ops{acc};
    Newer::ImageProcessing::BoxBlur::Pass(source.data(), dest.data(), w, h, 1, w, r, ops);
}

template <class T>
template <std::derived_from<Accumulator<T>> A>
void Pixmap<T>::BoxGaussV(std::span<const T> source, std::span<T> dest, int w, int h, int r, A& acc) {
    const int count = Newer::ImageProcessing::PixelDetail::CountOf(w, h);
    if (std::ssize(source) < count || std::ssize(dest) < count)
        Newer::ImageProcessing::PixelDetail::ThrowShortArray(0, w, h);
    PixmapDetail::SumOps<A&> ops{acc};
    // Same pass as BoxGaussH with the axes swapped. For 5x3 pixels that one passes 5, 3, 1, 5:
    // line length, lines, step along a line, step between lines. This one passes 3, 5, 5, 1.
    Newer::ImageProcessing::BoxBlur::Pass(source.data(), dest.data(), h, w, w, 1, r, ops);
}

// Fills whole horizontal runs and spreads only up and down from them, so areas touching at a
// corner stay apart. Pixels are compared with the start pixel, not with their neighbours, so a
// tolerance in equal does not drift.
template <class T>
template <std::predicate<const T&, const T&> E>
void Pixmap<T>::FloodFill(int sx, int sy, const T& replacement, E&& equal) const {
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) return;
    const GridView<T> view = View();
    // A copy, as the start pixel itself is overwritten during the fill.
    const T target = view.At(sx, sy);
    // Filled pixels must stop matching, or they would be pushed again without end. The arguments
    // are the other way round in the loops, so equal has to be symmetric.
    if (equal(target, replacement)) return;
    std::vector<Vector2i> stack{{sx, sy}};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        while (x >= 0 && equal(view.At(x, y), target)) --x;
        ++x;
        bool above = false;
        bool below = false;
        while (x < w && equal(view.At(x, y), target)) {
            view.At(x, y) = replacement;
            if (y > 0) {
                const bool a = equal(view.At(x, y - 1), target);
                // One seed for each run is enough, as its start is searched again on popping:
                // matches at x 2, 3 and 5 push 2 and 5.
                if (a && !above) stack.emplace_back(x, y - 1);
                above = a;
            }
            if (y < h - 1) {
                const bool b = equal(view.At(x, y + 1), target);
                if (b && !below) stack.emplace_back(x, y + 1);
                below = b;
            }
            ++x;
        }
    }
}

template <class T>
template <class T2, std::invocable<int, int> F>
void Pixmap<T>::Paint(const Pixmap<T2>& dst, int ofsX, int ofsY, F&& operation, const Skipmap* skipmap) const {
    View();
    dst.View();
    if (skipmap && std::ssize(*skipmap) < count()) PixmapDetail::ThrowBadSkipmap(skipmap->size(), count());
    const int x0 = std::max(0, ofsX);
    // Summed in 64 bits so that a large offset cannot overflow. With offset -2, a source 5 wide
    // covers x 0 to 2 and starts at its own column 2.
    const int x1 = static_cast<int>(std::min<std::int64_t>(dst.w, std::int64_t{ofsX} + w));
    const int y0 = std::max(0, ofsY);
    const int y1 = static_cast<int>(std::min<std::int64_t>(dst.h, std::int64_t{ofsY} + h));
    const auto source = [&](int x, int y) { return (x - ofsX) + (y - ofsY) * w; };
    for (int y = y0; y < y1; ++y) {
        int x = x0;
        while (x < x1) {
            const int s = source(x, y);
            if (!skipmap || (*skipmap)[s] == 0) {
                operation(s, x + y * dst.w);
                ++x;
                continue;
            }
            const std::uint32_t e = (*skipmap)[s];
            // Nothing is left to paint in the source. Tested before decoding, as it would read as
            // the backward jump (-1, -1).
            if (e == 0xFFFFFFFFu) return;
            const int dy = static_cast<std::int16_t>(e >> 16);
            const int dx = static_cast<std::int16_t>(e & 0xFFFF);
            // Only forward jumps guarantee that the loops end. dx may be negative when dy is
            // positive: 0x0001FFFD means one row down and three to the left.
            if (dy < 0 || (dy == 0 && dx <= 0)) PixmapDetail::ThrowBackwardJump(dx, dy);
            if (dy != 0) {
                y += dy;
                if (y >= y1) return;
            }
            const int nx = x + dx;
            if (nx >= x1) break;
            // A jump may land left of the clipped area; the walk then resumes at x0, whose own
            // entry leads on, as entries are relative to their pixel.
            x = std::max(nx, x0);
        }
    }
}

}  // namespace Zelk::Modules::ToolKit::Scenario
