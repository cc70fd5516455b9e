#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/engine/older/older.h"
#include "toolkit/imaging/magic_kernel.h"

namespace Zelk::Modules::ToolKit::Scenario {

/// The magic kernel's weights per axis, in tables that grow to what each call needs and are kept for the thread.
namespace MagicKernel {

/// The weights of sources `min` … `max` lie from `ki` on.
struct KernelInfo {
    std::int32_t ki = 0;
    std::int32_t min = 0;
    std::int32_t max = -1;
};

struct Tables {
    std::vector<KernelInfo> kx, ky;
    std::vector<float> wx, wy;
};

/// The tables of this thread, filled for w → w_new and then h → h_new.
const Tables& CalcKernels(int w, int h, int w_new, int h_new);
/// Fills the first `len` records and the weights they point to, growing the tables as needed.
void CalcKernels(int len, int len0, std::vector<KernelInfo>& kernel_i, std::vector<float>& kernel_w);

}  // namespace MagicKernel

}  // namespace Zelk::Modules::ToolKit::Scenario
