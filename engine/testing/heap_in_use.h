#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/base/sanitizers.h"

#ifdef HEAP_IS_THE_SANITIZERS
#include <sanitizer/allocator_interface.h>
#endif

namespace Engine {

/// What the allocator has handed out, in megabytes. The address sanitizer's allocator tells `mallinfo2` nothing.
inline double HeapInUse() {
#ifdef HEAP_IS_THE_SANITIZERS
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1 << 20);
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
#endif
}

#ifdef HEAP_IS_THE_SANITIZERS
namespace HeldCount {
// The address sanitizer keeps freed blocks from use for a while, so what the process holds resident says nothing of
// what a piece of work holds at once. Its allocator tells each block made and freed: the most held at once is counted
// from them.
inline std::atomic<bool> counting{false};
inline std::atomic<std::int64_t> held{0}, mostHeld{0};

inline void OnMade(const volatile void*, std::size_t size) {
    if (!counting.load(std::memory_order_relaxed)) return;
    const std::int64_t now = held.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
    std::int64_t most = mostHeld.load();
    while (now > most && !mostHeld.compare_exchange_weak(most, now)) {
    }
}

inline void OnFreed(const volatile void* block) {
    if (!counting.load(std::memory_order_relaxed) || !block) return;
    held.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(block))));
}
}  // namespace HeldCount

/// The most heap held at once since the mark was last set back, in megabytes, counted from 0 at the mark; with
/// `reset`, the mark is set back to now. Below 0 if the allocator's hooks could not be had.
inline double HeldPeak(bool reset = false) {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(HeldCount::OnMade, HeldCount::OnFreed) != 0;
    if (!installed) return -1;
    if (reset) {
        HeldCount::counting = false;
        HeldCount::held = 0;
        HeldCount::mostHeld = 0;
        HeldCount::counting = true;
    }
    return static_cast<double>(HeldCount::mostHeld.load()) / (1 << 20);
}

/// Stops the count that `HeldPeak(true)` started.
inline void StopCountingHeld() { HeldCount::counting = false; }
#else
/// The most that the process has held resident since the mark was last set back, in megabytes; with `reset`, the mark
/// is set back to what it holds now.
inline double HeldPeak(bool reset = false) {
    if (reset) std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

inline void StopCountingHeld() {}
#endif

}  // namespace Engine
