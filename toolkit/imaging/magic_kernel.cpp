#include "toolkit/imaging/magic_kernel.h"

#include <fmt/format.h>

#include <array>
#include <memory>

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

struct Storage {
    std::array<KernelInfo, MagicKernel::KernelInfosMaxCount> kernelInfosX;
    std::array<KernelInfo, MagicKernel::KernelInfosMaxCount> kernelInfosY;
    std::array<float, MagicKernel::KernelWeightsMaxCount> kernelWeightsX;
    std::array<float, MagicKernel::KernelWeightsMaxCount> kernelWeightsY;
};

/// Made on first use by each thread, so that resamplings on two threads never share them.
Storage& TablesOfThisThread() {
    thread_local const std::unique_ptr<Storage> storage = std::make_unique<Storage>();
    return *storage;
}

void CheckSource(int oldLength, int newLength) {
    if (oldLength > kLongestSource) KernelDetail::ThrowTooWide(oldLength, newLength);
}

}  // namespace

MagicKernel::Tables MagicKernel::CalculateKernels(int oldWidth, int oldHeight, int newWidth, int newHeight) {
    Storage& storage = TablesOfThisThread();
    CalculateKernels(oldWidth, newWidth, storage.kernelInfosX, storage.kernelWeightsX);
    CalculateKernels(oldHeight, newHeight, storage.kernelInfosY, storage.kernelWeightsY);
    return {storage.kernelInfosX, storage.kernelInfosY, storage.kernelWeightsX, storage.kernelWeightsY};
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
