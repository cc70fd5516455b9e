#pragma once

#include <malloc.h>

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

}  // namespace Engine
