#include "engine/core/HeapPolicy.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc's

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void KeepLargeBlocksOffTheHeap() {
#if defined(__GLIBC__)
    constexpr int kLargeBlockBytes = 128 * 1024;  // glibc's own starting bar
    // Holding the bar also holds how much free room the heap keeps at its end before handing it
    // back (glibc would raise it with the bar, to 2 MiB after the driver's start-up). Left at its
    // 128 KiB start, the driver's blocks of each frame would move the heap's end back and forth
    // every frame, thousands of system calls a second; 4 MiB is well over what a frame takes.
    constexpr int kKeptEndBytes = 4 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptEndBytes);
#endif
}

}  // namespace engine
