/*
 * Builds a signed distance field from a mask in which negative means outside. The mask is brought
 * to a working size, two squared-distance transforms measure the way to the inside and to the
 * outside, and their roots merge into one float per pixel, which is then resampled to the output
 * size.
 */
#include "toolkit/imaging/distance_fields.h"

#include <fmt/format.h>

namespace Zelk::ToolKit::ImageProcessing {

int PixmapDistanceFields::FarSquaredDistance(int width, int height) {
    // Computed in 64 bits so that the check precedes narrowing: a square of 16383 passes, 16384
    // gives 2^31 and throws.
    const std::int64_t far = 4 * (std::int64_t{width} * width + std::int64_t{height} * height);
    if (far > INT32_MAX) throw RangeError(fmt::format("A distance field cannot be {} x {}", width, height));
    return static_cast<int>(far);
}

Pixmap<float> PixmapDistanceFields::Detail::SignedField(Pixmap<int> shape, int width, int height, float scale,
                                                        float quality) {
    const auto round = [](float value) { return GridOperations::SaturatingInt(std::nearbyint(value)); };
    const int outWidth = round(static_cast<float>(width) * scale);
    const int outHeight = round(static_cast<float>(height) * scale);
    // Never below the source size: width 100 at scale 0.5 and quality 1 works at 100 and shrinks
    // to 50 at the end.
    const int workWidth = std::max(round(static_cast<float>(outWidth) * quality), width);
    const int workHeight = std::max(round(static_cast<float>(outHeight) * quality), height);
    if (workWidth != width || workHeight != height) PixmapResampling::Resample(shape, workWidth, workHeight);

    const int far = FarSquaredDistance(workWidth, workHeight);
    const Pixmap<int> inside = shape.Convert<int>([&](const int& value) { return value < 0 ? far : 0; });
    const Pixmap<int> outside = shape.Convert<int>([&](const int& value) { return value < 0 ? 0 : far; });
    // Overwrites the pixels in place, although the pixmap is const.
    DistanceTransform(inside);
    DistanceTransform(outside);
    // Source pixels per working pixel, averaged over both axes.
    const float k = (static_cast<float>(width) / static_cast<float>(workWidth) +
                     static_cast<float>(height) / static_cast<float>(workHeight)) /
                    2;
    Pixmap<float> field(workWidth, workHeight);
    field.Apply([&](int index, int, int, const float&) {
        const float toInside = std::sqrt(static_cast<float>(inside.Pixels()[index]));
        const float toOutside = std::sqrt(static_cast<float>(outside.Pixels()[index]));
        // One term is always 0: three pixels outside gives 3k, three inside gives -2k.
        return k * (toInside - std::max(toOutside - 1, 0.f));
    });
    if (workWidth != outWidth || workHeight != outHeight) PixmapResampling::Resample(field, outWidth, outHeight);
    return field;
}

}  // namespace Zelk::ToolKit::ImageProcessing
