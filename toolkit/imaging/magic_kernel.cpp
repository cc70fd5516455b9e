#include "toolkit/imaging/magic_kernel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Zelk::ToolKit::ImageProcessing {

void KernelDetail::ThrowTooManyKernels(int count, std::size_t capacity) {
    throw RangeError(fmt::format("A side of {} pixels is more than the {} that resampling can make", count, capacity));
}

void KernelDetail::ThrowTooManyWeights(int needed, std::size_t capacity) {
    throw RangeError(fmt::format("Resampling would need more than the {} weights of an axis", capacity));
}

void KernelDetail::ThrowTooWide(int oldLength, int newLength) {
    throw RangeError(fmt::format("Resampling cannot take {} pixels to {}", oldLength, newLength));
}

namespace {

constexpr int kLongestSource = 32767;

/// Grown to the most that this thread's resamplings have needed so far, as the most that one may need is some 400 KB.
struct Storage {
    std::vector<KernelInfo> kernelInfosX;
    std::vector<KernelInfo> kernelInfosY;
    std::vector<float> kernelWeightsX;
    std::vector<float> kernelWeightsY;
};

/// Made on first use by each thread, so that resamplings on two threads never share them.
Storage& TablesOfThisThread() {
    thread_local Storage storage;
    return storage;
}

/// The first `count` items of `items`, grown to hold them.
template <class T>
std::span<T> Room(std::vector<T>& items, std::size_t count) {
    if (items.size() < count) items.resize(count);
    return std::span(items).first(count);
}

/// As many infos as the target has pixels, and at least as many weights as an axis can need: three a target pixel
/// when enlarging, three a source pixel and one a target pixel when shrinking, and some for rounding. Beyond the most
/// allowed, the tables are as large as that, so that the loops refuse the axis as they always have.
std::size_t InfosFor(int newLength) {
    return static_cast<std::size_t>(std::clamp(newLength, 0, MagicKernel::KernelInfosMaxCount));
}

std::size_t WeightsFor(int oldLength, int newLength) {
    const std::int64_t most = 3 * std::int64_t{std::max(oldLength, 0)} + 3 * std::int64_t{std::max(newLength, 0)} + 8;
    return static_cast<std::size_t>(std::min<std::int64_t>(most, MagicKernel::KernelWeightsMaxCount));
}

void CheckSource(int oldLength, int newLength) {
    if (oldLength > kLongestSource) KernelDetail::ThrowTooWide(oldLength, newLength);
}

}  // namespace

MagicKernel::Tables MagicKernel::CalculateKernels(int oldWidth, int oldHeight, int newWidth, int newHeight) {
    Storage& storage = TablesOfThisThread();
    const Tables tables{Room(storage.kernelInfosX, InfosFor(newWidth)), Room(storage.kernelInfosY, InfosFor(newHeight)),
                        Room(storage.kernelWeightsX, WeightsFor(oldWidth, newWidth)),
                        Room(storage.kernelWeightsY, WeightsFor(oldHeight, newHeight))};
    CalculateKernels(oldWidth, newWidth, tables.infosX, tables.weightsX);
    CalculateKernels(oldHeight, newHeight, tables.infosY, tables.weightsY);
    return tables;
}

void MagicKernel::CalculateKernels(int oldLength, int newLength, std::span<KernelInfo> kernelInfos,
                                   std::span<float> kernelWeights) {
    CheckSource(oldLength, newLength);
    KernelDetail::Axis(oldLength, newLength, kernelInfos, kernelWeights);
}

void MagicKernel::CalculateUpsamplingKernels(int oldLength, int newLength, std::span<KernelInfo> kernelInfos,
                                             std::span<float> kernelWeights, float scale, float step, float start) {
    CheckSource(oldLength, newLength);
    KernelDetail::Upsampling(oldLength, newLength, kernelInfos, kernelWeights, step, start);
}

void MagicKernel::CalculateDownsamplingKernels(int oldLength, int newLength, std::span<KernelInfo> kernelInfos,
                                               std::span<float> kernelWeights, float scale, float step, float start) {
    CheckSource(oldLength, newLength);
    KernelDetail::Downsampling(oldLength, newLength, kernelInfos, kernelWeights, scale, step, start);
}

}  // namespace Zelk::ToolKit::ImageProcessing
