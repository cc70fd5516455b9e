#pragma once

// The magic kernel, the quadratic B-spline 3/4 − d² for |d| ≤ 1/2 and ½(|d| − 3/2)² up to 3/2, as tables of weights per
// axis: which source pixels make each target column or row, and with which weights.

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "engine/base/error.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::ImageProcessing {

/// One target pixel's kernel on one axis: the weight of source s (`min` ≤ s ≤ `max`) is weights[`ki` + s − `min`].
struct KernelInfo {
    std::int16_t ki = 0;
    std::int16_t min = 0;
    std::int32_t max = -1;
};

namespace KernelDetail {

[[noreturn]] void ThrowTooManyKernels(int count, std::size_t capacity);
[[noreturn]] void ThrowTooManyWeights(int needed, std::size_t capacity);
[[noreturn]] void ThrowTooWide(int oldLength, int newLength);

/// The axis loops that both libraries share; `Info` decides the width of the stored indices. Each gives the number
/// of weights written, or throws `RangeError` when the tables are too small.
template <class Info>
int Upsampling(int oldLength, int newLength, std::span<Info> infos, std::span<float> weights, float step, float start) {
    using Index = decltype(Info::min);
    if (static_cast<std::size_t>(newLength) > infos.size()) ThrowTooManyKernels(newLength, infos.size());
    int k = 0;
    for (int i = 0; i < newLength; ++i) {
        const float x = static_cast<float>(i) * step + start;
        const float c = std::nearbyint(x);
        const float f = x - c;
        const float wMinus = (f - 0.5f) * ((f - 0.5f) * 0.5f);
        const float wCentre = 0.75f - f * f;
        const float wPlus = (f + 0.5f) * ((f + 0.5f) * 0.5f);
        const int centre = static_cast<int>(c);
        const int lo = static_cast<Index>(centre - 1);
        const int hi = static_cast<Index>(centre + 1);
        // The weight of a tap beyond an end goes to the end pixel.
        float w[3];
        int count = 0;
        if (lo >= 0 && hi < oldLength) {
            count = 3;
            w[0] = wMinus, w[1] = wCentre, w[2] = wPlus;
        } else if (lo >= 0) {
            count = 2;
            w[0] = wMinus, w[1] = wCentre + wPlus;
        } else if (hi < oldLength) {
            count = 2;
            w[0] = wMinus + wCentre, w[1] = wPlus;
        } else {
            count = 1;
            w[0] = wMinus + wCentre + wPlus;
        }
        const int min = lo >= 0 ? centre - 1 : 0;
        const int max = hi < oldLength ? centre + 1 : oldLength - 1;
        if (static_cast<std::size_t>(k + count) > weights.size()) ThrowTooManyWeights(k + count, weights.size());
        for (int j = 0; j < count; ++j) weights[k + j] = w[j];
        infos[i] = {static_cast<decltype(Info::ki)>(k), static_cast<Index>(min), max};
        k += count;
    }
    return k;
}

template <class Info>
int Downsampling(int oldLength, int newLength, std::span<Info> infos, std::span<float> weights, float scale, float step,
                 float start) {
    using Index = decltype(Info::min);
    if (static_cast<std::size_t>(newLength) > infos.size()) ThrowTooManyKernels(newLength, infos.size());
    int k = 0;
    const float r = 1.5f * step;
    for (int i = 0; i < newLength; ++i) {
        const float x = static_cast<float>(i) * step + start;
        const double wideLo = std::ceil(x - r);
        const double wideHi = std::floor(x + r);
        if (wideLo < std::numeric_limits<Index>::min() || wideHi > std::numeric_limits<Index>::max()) {
            ThrowTooWide(oldLength, newLength);
        }
        const int lo = static_cast<int>(wideLo);
        const int hi = static_cast<int>(wideHi);
        const int first = k;
        float sum = 0;
        for (int j = lo; j <= hi; ++j) {
            if (j < 0 || j >= oldLength) continue;
            const float d = std::fabs((static_cast<float>(j) - x) * scale);
            const float w = d <= 0.5f ? 0.75f - d * d : (d - 1.5f) * ((d - 1.5f) * 0.5f);
            if (static_cast<std::size_t>(k) >= weights.size()) ThrowTooManyWeights(k + 1, weights.size());
            weights[k++] = w;
            sum += w;
        }
        const float q = 1 / sum;
        for (int j = first; j < k; ++j) weights[j] *= q;
        infos[i] = {static_cast<decltype(Info::ki)>(first), static_cast<Index>(lo >= 0 ? lo : 0),
                    hi < oldLength ? hi : oldLength - 1};
    }
    return k;
}

/// One axis: target i stands for the source position i × step + start; enlarging when step < 1.
template <class Info>
int Axis(int oldLength, int newLength, std::span<Info> infos, std::span<float> weights) {
    const float scale = static_cast<float>(newLength) / static_cast<float>(oldLength);
    const float step = 1 / scale;
    const float start = (step - 1) * 0.5f;
    return step < 1 ? Upsampling(oldLength, newLength, infos, weights, step, start)
                    : Downsampling(oldLength, newLength, infos, weights, scale, step, start);
}

}  // namespace KernelDetail

/// The tables are kept for the thread that made them and rewritten by every call.
namespace MagicKernel {

inline constexpr int KernelInfosMaxCount = 8192;
inline constexpr int KernelWeightsMaxCount = 32768;

struct Tables {
    std::span<KernelInfo> infosX;
    std::span<KernelInfo> infosY;
    std::span<float> weightsX;
    std::span<float> weightsY;
};

/// Fills the x tables for `oldWidth` → `newWidth`, then the y tables. Throws `RangeError` for a target side above
/// `KernelInfosMaxCount`, an axis that needs more than `KernelWeightsMaxCount` weights, or a source side above 32767.
Tables CalculateKernels(int oldWidth, int oldHeight, int newWidth, int newHeight);
void CalculateKernels(int oldLength, int newLength, std::span<KernelInfo> kernelInfos, std::span<float> kernelWeights);
void CalculateUpsamplingKernels(int oldLength, int newLength, std::span<KernelInfo> kernelInfos,
                                std::span<float> kernelWeights, float scale, float step, float start);
void CalculateDownsamplingKernels(int oldLength, int newLength, std::span<KernelInfo> kernelInfos,
                                  std::span<float> kernelWeights, float scale, float step, float start);

}  // namespace MagicKernel

}  // namespace Zelk::ToolKit::ImageProcessing
