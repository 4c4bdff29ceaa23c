// Large blocks stay off the heap for good: a large block freed does not raise the size from
// which blocks get pages of their own, as glibc's allocator otherwise does.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

TEST(HeapPolicy, ALargeBlockFreedLeavesTheNextLargeOneOffTheHeap) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only glibc's own allocator has the rule";
#else
    engine::KeepLargeBlocksOffTheHeap();
    const auto pagesOfTheirOwn = [] { return mallinfo2().hblkhd; };
    // Written to, so the compiler keeps each block.
    void* volatile large = std::malloc(4 << 20);
    static_cast<char*>(large)[0] = 1;
    std::free(large);
    const std::size_t before = pagesOfTheirOwn();
    void* volatile next = std::malloc(1 << 20);
    static_cast<char*>(next)[0] = 1;
    EXPECT_GE(pagesOfTheirOwn(), before + (1 << 20));
    std::free(next);
#endif
}

}  // namespace
