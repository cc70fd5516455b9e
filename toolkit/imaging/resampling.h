#pragma once

// Resizing with the magic kernel: each target pixel is the sum of the source pixels under its x and y kernels,
// weighted by the products of their weights.

#include <concepts>

#include "toolkit/imaging/accumulators.h"
#include "toolkit/imaging/magic_kernel.h"
#include "toolkit/imaging/pixmap.h"
#include "toolkit/imaging/resample_loop.h"

namespace Zelk::ToolKit::ImageProcessing {

/// The accumulator that the plain resampling of each pixel type uses; the two colour types have loops of their own.
template <class T>
struct AccumulatorOf;
template <>
struct AccumulatorOf<bool> {
    using Type = BoolAccumulator;
};
template <>
struct AccumulatorOf<std::uint8_t> {
    using Type = ByteAccumulator;
};
template <>
struct AccumulatorOf<std::int8_t> {
    using Type = SByteAccumulator;
};
template <>
struct AccumulatorOf<std::uint16_t> {
    using Type = UShortAccumulator;
};
template <>
struct AccumulatorOf<std::int16_t> {
    using Type = ShortAccumulator;
};
template <>
struct AccumulatorOf<std::uint32_t> {
    using Type = UIntAccumulator;
};
template <>
struct AccumulatorOf<std::int32_t> {
    using Type = IntAccumulator;
};
template <>
struct AccumulatorOf<std::uint64_t> {
    using Type = ULongAccumulator;
};
template <>
struct AccumulatorOf<std::int64_t> {
    using Type = LongAccumulator;
};
template <>
struct AccumulatorOf<float> {
    using Type = FloatAccumulator;
};
template <>
struct AccumulatorOf<double> {
    using Type = DoubleAccumulator;
};
template <>
struct AccumulatorOf<Vector2> {
    using Type = Vector2Accumulator;
};
template <>
struct AccumulatorOf<Vector3> {
    using Type = Vector3Accumulator;
};
template <>
struct AccumulatorOf<Vector4> {
    using Type = Vector4Accumulator;
};
template <>
struct AccumulatorOf<Color> {
    using Type = ColorAccumulator;
};
template <>
struct AccumulatorOf<Color32> {
    using Type = Color32Accumulator;
};

template <class T>
concept Resamplable = requires { typename AccumulatorOf<T>::Type; };

namespace PixmapResampling {

namespace Detail {

inline ResampleLoop::Axis<KernelInfo> X(const MagicKernel::Tables& tables) { return {tables.infosX, tables.weightsX}; }
inline ResampleLoop::Axis<KernelInfo> Y(const MagicKernel::Tables& tables) { return {tables.infosY, tables.weightsY}; }

/// Adjusts the size; false when it is the pixmap's own. Throws `ArgumentError` for a negative size.
template <class T>
bool Adjust(const Pixmap<T>& pixmap, int& newWidth, int& newHeight, bool keepAspect) {
    if (pixmap.IsAspectSizeSame(newWidth, newHeight, keepAspect)) return false;
    PixelDetail::CountOf(newWidth, newHeight);
    return true;
}

}  // namespace Detail

/// With any accumulator; a concrete one keeps its calls direct.
template <class T, std::derived_from<Accumulator<T>> A>
Pixmap<T> Resampled(const Pixmap<T>& pixmap, A& accumulator, int newWidth, int newHeight, bool keepAspect = false) {
    if (!Detail::Adjust(pixmap, newWidth, newHeight, keepAspect)) return pixmap.Copy();
    const MagicKernel::Tables tables =
        MagicKernel::CalculateKernels(pixmap.Width(), pixmap.Height(), newWidth, newHeight);
    Pixmap<T> result(newWidth, newHeight);
    ResampleLoop::Generic<T>(
        pixmap.View(), result.View(), Detail::X(tables), Detail::Y(tables), [&] { accumulator.Reset(); },
        [&](const T& value, float weight) { accumulator.Add(value, weight); },
        [&](T& target) { accumulator.SetTo(target, 1); });
    return result;
}

template <class T, std::derived_from<Accumulator<T>> A>
void Resample(Pixmap<T>& pixmap, A& accumulator, int newWidth, int newHeight, bool keepAspect = false) {
    if (pixmap.IsAspectSizeSame(newWidth, newHeight, keepAspect)) return;
    pixmap = Resampled(pixmap, accumulator, newWidth, newHeight);
}

/// With the pixel type's own accumulator; `Color` sums are stored as they are and `Color32` sums are truncated.
template <Resamplable T>
Pixmap<T> Resampled(const Pixmap<T>& pixmap, int newWidth, int newHeight, bool keepAspect = false) {
    if constexpr (std::is_same_v<T, Color> || std::is_same_v<T, Color32>) {
        if (!Detail::Adjust(pixmap, newWidth, newHeight, keepAspect)) return pixmap.Copy();
        const MagicKernel::Tables tables =
            MagicKernel::CalculateKernels(pixmap.Width(), pixmap.Height(), newWidth, newHeight);
        Pixmap<T> result(newWidth, newHeight);
        ResampleLoop::Colors<T>(pixmap.View(), result.View(), Detail::X(tables), Detail::Y(tables));
        return result;
    } else {
        typename AccumulatorOf<T>::Type accumulator;
        return Resampled(pixmap, accumulator, newWidth, newHeight, keepAspect);
    }
}

template <Resamplable T>
void Resample(Pixmap<T>& pixmap, int newWidth, int newHeight, bool keepAspect = false) {
    if (pixmap.IsAspectSizeSame(newWidth, newHeight, keepAspect)) return;
    pixmap = Resampled(pixmap, newWidth, newHeight);
}

}  // namespace PixmapResampling

}  // namespace Zelk::ToolKit::ImageProcessing
