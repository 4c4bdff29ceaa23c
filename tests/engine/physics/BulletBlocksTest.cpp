// The allocator every Bullet block comes from: small blocks cut from shared slabs must never
// overlap, must keep Bullet's alignment, and come back for the next request of their size.
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/BulletBlocks.h"

namespace {

struct Block {
    unsigned char* at;
    std::size_t size;
    unsigned char fill;
};

TEST(BulletBlocks, BlocksOfMixedSizesAreAlignedApartAndReused) {
    engine::RecycleBulletBlocks();
    struct Request {
        std::size_t size;
        int alignment;
    };
    // Small ones of many classes (enough to need several slabs), a class's largest, a large one,
    // and one aligned more than the small lists keep.
    const Request kinds[] = {{1, 16}, {48, 16}, {200, 16}, {880, 16}, {1024, 16}, {1025, 16}, {5000, 16}, {96, 64}};
    std::vector<Block> blocks;
    for (int round = 0; round < 150; ++round)
        for (const Request& kind : kinds) {
            auto* at = static_cast<unsigned char*>(btAlignedAlloc(kind.size, kind.alignment));
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % static_cast<std::uintptr_t>(kind.alignment), 0u) << kind.size;
            const auto fill = static_cast<unsigned char>(blocks.size() * 7 + 1);
            std::memset(at, fill, kind.size);
            blocks.push_back({at, kind.size, fill});
        }
    // Every block still holds what was written into it: none was cut across another.
    for (const Block& b : blocks)
        for (std::size_t i = 0; i < b.size; ++i) ASSERT_EQ(b.at[i], b.fill) << b.size;

    unsigned char* freed = blocks[1].at;  // a 48-byte block
    btAlignedFree(freed);
    EXPECT_EQ(btAlignedAlloc(40, 16), freed) << "the same size class takes the freed block back";
    for (std::size_t i = 0; i < blocks.size(); ++i) btAlignedFree(blocks[i].at);
}

// Room set aside ahead of play serves as many later requests as it was kept for without the
// heap (the heap's own count of bytes in use stays as it was), whatever the slabs held before.
TEST(BulletBlocks, RoomKeptAheadServesThatManyRequestsWithoutTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "every block is a heap allocation of its own under AddressSanitizer";
#endif
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    constexpr std::size_t kBytes = 880;  // a contact manifold
    constexpr int kCount = 300;          // more than four fresh slabs' worth
    std::vector<void*> blocks;
    blocks.reserve(kCount);
    engine::KeepBulletBlocks(kBytes, kCount);
    const std::size_t before = heapInUse();
    for (int i = 0; i < kCount; ++i) blocks.push_back(btAlignedAlloc(kBytes, 16));
    EXPECT_EQ(heapInUse(), before);
    for (void* b : blocks) btAlignedFree(b);
}

}  // namespace
