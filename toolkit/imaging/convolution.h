#pragma once

// Gaussian blur, approximated by a few passes of box blurs whose widths together match the standard deviation.

#include <concepts>
#include <span>

#include "toolkit/imaging/accumulators.h"
#include "toolkit/imaging/box_blur.h"
#include "toolkit/imaging/pixmap.h"

namespace Zelk::ToolKit::ImageProcessing {

namespace BoxGaussianBlur {

/// `Holder` is the accumulator itself, copied for each line summed at once, or a reference to the caller's.
template <class Holder>
struct AccumulatorOps {
    static constexpr bool kCopiesAreIndependent = !std::is_reference_v<Holder>;

    Holder accumulator;

    template <class T>
    void Start(const T& first, int weight) {
        accumulator.Set(first, static_cast<float>(weight));
    }
    template <class T>
    void Add(const T& value) {
        accumulator.Add(value, 1);
    }
    template <class T>
    void Remove(const T& value) {
        accumulator.Add(value, -1);
    }
    template <class T>
    void Store(T& target, float scale) {
        accumulator.SetTo(target, scale);
    }
};

inline void CalculateSizes(float sigma, int passes, int& wl, int& wu, int& m) {
    const BoxBlur::Sizes sizes = BoxBlur::Calculate(sigma, passes);
    wl = sizes.lower;
    wu = sizes.upper;
    m = sizes.lowerPasses;
}

/// Both arrays hold width × height pixels and are overwritten; gives the one with the result. A radius whose box
/// would be longer than a row or column is shortened to fit it.
template <class T, std::derived_from<Accumulator<T>> A>
std::span<T> Process(A& accumulator, std::span<T> source, std::span<T> target, int width, int height, float radiusX,
                     float radiusY, int passes = 3) {
    const int count = PixelDetail::CountOf(width, height);
    if (std::ssize(source) < count || std::ssize(target) < count) PixelDetail::ThrowShortArray(0, width, height);
    using Holder = std::conditional_t<std::is_abstract_v<A>, A&, A>;
    AccumulatorOps<Holder> ops{accumulator};
    T* result = BoxBlur::Process(source.data(), target.data(), width, height, radiusX, radiusY, passes, ops);
    return result == source.data() ? source : target;
}

template <class T, std::derived_from<Accumulator<T>> A>
void ProcessX(std::span<const T> source, std::span<T> target, int w, int h, int r, A& accumulator) {
    if (std::ssize(source) < PixelDetail::CountOf(w, h) || std::ssize(target) < PixelDetail::CountOf(w, h)) {
        PixelDetail::ThrowShortArray(0, w, h);
    }
    AccumulatorOps<A&> ops{accumulator};
    BoxBlur::Pass(source.data(), target.data(), w, h, 1, w, r, ops);
}

template <class T, std::derived_from<Accumulator<T>> A>
void ProcessY(std::span<const T> source, std::span<T> target, int w, int h, int r, A& accumulator) {
    if (std::ssize(source) < PixelDetail::CountOf(w, h) || std::ssize(target) < PixelDetail::CountOf(w, h)) {
        PixelDetail::ThrowShortArray(0, w, h);
    }
    AccumulatorOps<A&> ops{accumulator};
    BoxBlur::Pass(source.data(), target.data(), h, w, w, 1, r, ops);
}

}  // namespace BoxGaussianBlur

namespace PixmapConvolution {

/// The radius is the standard deviation, in pixels, along x and y. The pixmap may end up with the second array.
template <class T, std::derived_from<Accumulator<T>> A>
void Blur(Pixmap<T>& pixmap, A& accumulator, Vector2 radius, int passes = 3) {
    PixelArray<T> second(pixmap.Count());
    const PixelArray<T> own = pixmap.Pixels();
    const std::span<T> result =
        BoxGaussianBlur::Process<T>(accumulator, own.Span().first(pixmap.Count()), second.Span(), pixmap.Width(),
                                    pixmap.Height(), radius.x, radius.y, passes);
    if (result.data() == second.data()) pixmap.Initialize(second, pixmap.Width(), pixmap.Height());
}
template <class T, std::derived_from<Accumulator<T>> A>
void Blur(Pixmap<T>& pixmap, A& accumulator, float radius, int passes = 3) {
    Blur(pixmap, accumulator, Vector2(radius, radius), passes);
}
template <class T, std::derived_from<Accumulator<T>> A>
Pixmap<T> Blurred(const Pixmap<T>& pixmap, A& accumulator, Vector2 radius, int passes = 3) {
    Pixmap<T> copy = pixmap.Copy();
    Blur(copy, accumulator, radius, passes);
    return copy;
}
template <class T, std::derived_from<Accumulator<T>> A>
Pixmap<T> Blurred(const Pixmap<T>& pixmap, A& accumulator, float radius, int passes = 3) {
    return Blurred(pixmap, accumulator, Vector2(radius, radius), passes);
}

}  // namespace PixmapConvolution

}  // namespace Zelk::ToolKit::ImageProcessing
