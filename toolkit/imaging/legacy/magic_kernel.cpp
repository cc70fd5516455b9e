/*
 * Sizes the weight tables for both axes of a resampling and has the shared kernel code fill them,
 * growing the vectors but never shrinking them.
 */
#include "toolkit/imaging/legacy/magic_kernel.h"

#include <algorithm>
#include <cmath>

namespace Zelk::Modules::ToolKit::Scenario {

void MagicKernel::CalcKernels(int len, int len0, std::vector<KernelInfo>& kernel_i, std::vector<float>& kernel_w) {
    if (len < 1) return;
    // Enlarging writes three weights a sample; reducing one for each source pixel within 1.5 steps of its centre.
    const double step = static_cast<double>(len0) / len;
    // From 100 to 10 pixels the step is 10, so a sample reserves min(100, 33) = 33 weights, 330 in
    // all.
    const std::int64_t perSample = std::max<std::int64_t>(3, std::min<std::int64_t>(len0, std::int64_t(3 * step) + 3));
    const std::int64_t weights = perSample * len;
    if (weights > INT32_MAX) Newer::ImageProcessing::KernelDetail::ThrowTooWide(len0, len);
    if (kernel_i.size() < static_cast<std::size_t>(len)) kernel_i.resize(static_cast<std::size_t>(len));
    if (kernel_w.size() < static_cast<std::size_t>(weights)) kernel_w.resize(static_cast<std::size_t>(weights));
    Newer::ImageProcessing::KernelDetail::Axis<KernelInfo>(len0, len, kernel_i, kernel_w);
}

const MagicKernel::Tables& MagicKernel::CalcKernels(int w, int h, int w_new, int h_new) {
    // Calls on one thread refill the same tables, so a returned reference keeps its contents only
    // until the next call there.
    thread_local Tables tables;
    CalcKernels(w_new, w, tables.kx, tables.wx);
    CalcKernels(h_new, h, tables.ky, tables.wy);
    return tables;
}

}  // namespace Zelk::Modules::ToolKit::Scenario
