#pragma once

// Distance fields: for every pixel, how far it lies from the nearest seed pixel.

#include <cmath>
#include <type_traits>

#include "toolkit/imaging/distance_transforms.h"
#include "toolkit/imaging/resampling.h"

namespace Zelk::ToolKit::ImageProcessing {

namespace DistanceTransforms {
template <>
struct VectorAccess<Int2D> {
    static int X(Int2D v) { return v.X; }
    static int Y(Int2D v) { return v.Y; }
    static Int2D Make(int x, int y) { return {x, y}; }
};
template <>
struct VectorAccess<Short2D> {
    static int X(Short2D v) { return v.X; }
    static int Y(Short2D v) { return v.Y; }
    static Short2D Make(int x, int y) { return {x, y}; }
};
}  // namespace DistanceTransforms

/// The transforms in place. Squared distances must fit an int, which holds for sides up to 16 000 pixels.
namespace EuclideanDistanceField {

inline void DistanceTransform(const Pixmap<Int2D>& pixmap) { DistanceTransforms::PropagateVectors(pixmap.View()); }
inline void DistanceTransform(const Pixmap<Short2D>& pixmap) { DistanceTransforms::PropagateVectors(pixmap.View()); }
inline void DistanceTransform(const Pixmap<int>& pixmap) { DistanceTransforms::SquaredDistances(pixmap.View()); }
inline void DistanceTransform(const Pixmap<float>& pixmap) { DistanceTransforms::SquaredDistances(pixmap.View()); }

}  // namespace EuclideanDistanceField

namespace PixmapDistanceFields {

/// 4 × (width² + height²), beyond every distance inside the pixmap; `RangeError` when an int cannot hold it.
int FarSquaredDistance(int width, int height);

using EuclideanDistanceField::DistanceTransform;

/// With a predicate, the offsets to the nearest pixel for which it holds; with a conversion to int or float, the
/// squared distances to the nearest 0, a negative (or NaN) value counting as far from everything.
template <class T, std::invocable<const T&> F>
auto DistanceField(const Pixmap<T>& pixmap, F&& seedOrValue) {
    using R = std::invoke_result_t<F, const T&>;
    const int far = FarSquaredDistance(pixmap.Width(), pixmap.Height());
    if constexpr (std::is_same_v<R, bool>) {
        const Int2D farVector(2 * pixmap.Width(), 2 * pixmap.Height());
        Pixmap<Int2D> field =
            pixmap.template Convert<Int2D>([&](const T& value) { return seedOrValue(value) ? Int2D() : farVector; });
        DistanceTransform(field);
        return field;
    } else if constexpr (std::is_integral_v<R>) {
        Pixmap<int> field = pixmap.template Convert<int>([&](const T& value) {
            const R converted = seedOrValue(value);
            return converted < 0 ? far : static_cast<int>(converted);
        });
        DistanceTransform(field);
        return field;
    } else {
        Pixmap<float> field = pixmap.template Convert<float>([&](const T& value) {
            const float converted = static_cast<float>(seedOrValue(value));
            return converted >= 0 ? converted : static_cast<float>(far);
        });
        DistanceTransform(field);
        return field;
    }
}

namespace Detail {
Pixmap<float> SignedField(Pixmap<int> shape, int width, int height, float scale, float quality);
}

/// Positive outside the shape, its distance to the nearest inside pixel; 0 just inside; deeper inside, minus the
/// distance to the outside less one; in source pixels. Made at `quality` times the size and resampled to `scale`.
template <class T, std::predicate<const T&> P>
Pixmap<float> SignedDistanceField(const Pixmap<T>& pixmap, P&& predicate, float scale = 1, float quality = 1) {
    return Detail::SignedField(pixmap.template Convert<int>([&](const T& value) { return predicate(value) ? 0 : -1; }),
                               pixmap.Width(), pixmap.Height(), scale, quality);
}

}  // namespace PixmapDistanceFields

}  // namespace Zelk::ToolKit::ImageProcessing
