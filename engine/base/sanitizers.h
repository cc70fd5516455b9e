#pragma once

/// `HEAP_IS_THE_SANITIZERS` is defined where the address sanitizer's allocator stands in for the C library's, whose
/// heaps and settings it does not have.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_IS_THE_SANITIZERS 1
#endif
#endif
#ifdef __SANITIZE_ADDRESS__
#define HEAP_IS_THE_SANITIZERS 1
#endif
