#include "engine/physics/BulletBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include <LinearMath/btAlignedAllocator.h>

namespace engine {
namespace {

constexpr std::size_t kGrain = 16;           // also the alignment every block gets
constexpr std::size_t kSmallClasses = 64;    // blocks up to 1 KiB are kept
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::uint32_t kLarge = 0;
// Under AddressSanitizer every block is a heap allocation of its own, so that a write past a
// block's end is caught where it happens.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSlabs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSlabs = false;
#else
constexpr bool kSlabs = true;
#endif
#else
constexpr bool kSlabs = true;
#endif

// Just before each block: where its own heap allocation starts (none for one cut from a slab)
// and its size class.
struct alignas(kGrain) Header {
    void* base;
    std::uint32_t sizeClass;
};

struct FreeBlock {
    FreeBlock* next;
};

// Small blocks are cut one after another from slabs, so each costs its size and its header,
// not also a heap allocation's own header and the padding that aligns it.
struct Lists {
    std::mutex lock;
    FreeBlock* heads[kSmallClasses + 1] = {};
    void* slabs = nullptr;  // the newest; each slab starts with the one made before it
    std::uintptr_t slabNext = 0;
    std::size_t slabLeft = 0;
};

Lists& lists() {
    static Lists* all = new Lists();  // never destroyed: Bullet may free blocks at exit
    return *all;
}

std::size_t SizeClass(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

std::uintptr_t RoundUp(std::uintptr_t at, std::size_t alignment) {
    return (at + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
}

void* FromHeap(std::size_t bytes, std::size_t alignment, std::uint32_t sizeClass) {
    void* base = std::malloc(bytes + sizeof(Header) + alignment - 1);
    if (!base) return nullptr;
    const std::uintptr_t block = RoundUp(reinterpret_cast<std::uintptr_t>(base) + sizeof(Header), alignment);
    Header* header = reinterpret_cast<Header*>(block) - 1;
    header->base = base;
    header->sizeClass = sizeClass;
    return reinterpret_cast<void*>(block);
}

// A new block of `sizeClass` from the current slab, or from a new one when it has too little
// left (the rest of the old one, less than a block, stays unused). The caller holds the lock.
void* Carve(Lists& l, std::size_t sizeClass) {
    if (!kSlabs) return FromHeap(sizeClass * kGrain, kGrain, static_cast<std::uint32_t>(sizeClass));
    const std::size_t bytes = sizeof(Header) + sizeClass * kGrain;
    if (l.slabLeft < bytes) {
        void* slab = std::malloc(kSlabBytes);
        if (!slab) return nullptr;
        *static_cast<void**>(slab) = l.slabs;
        l.slabs = slab;
        const auto start = reinterpret_cast<std::uintptr_t>(slab);
        l.slabNext = RoundUp(start + sizeof(void*), kGrain);
        l.slabLeft = kSlabBytes - (l.slabNext - start);
    }
    Header* header = reinterpret_cast<Header*>(l.slabNext);
    header->base = nullptr;
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    l.slabNext += bytes;
    l.slabLeft -= bytes;
    return header + 1;
}

void* Allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > static_cast<int>(kGrain) ? static_cast<std::size_t>(alignment) : kGrain;
    const std::size_t sizeClass = SizeClass(size);
    if (align != kGrain || sizeClass == 0 || sizeClass > kSmallClasses) return FromHeap(size, align, kLarge);
    Lists& l = lists();
    const std::lock_guard<std::mutex> guard(l.lock);
    if (FreeBlock* block = l.heads[sizeClass]) {
        l.heads[sizeClass] = block->next;
        return block;
    }
    return Carve(l, sizeClass);
}

void Free(void* p) {
    if (!p) return;
    const Header& header = *(static_cast<Header*>(p) - 1);
    if (header.sizeClass == kLarge) {
        std::free(header.base);
        return;
    }
    Lists& l = lists();
    const std::lock_guard<std::mutex> guard(l.lock);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = l.heads[header.sizeClass];
    l.heads[header.sizeClass] = block;
}

bool Install() {
    btAlignedAllocSetCustomAligned(&Allocate, &Free);
    return true;
}

// Before main, so no block Bullet hands back was taken from another allocator.
const bool installed = Install();

}  // namespace

void RecycleBulletBlocks() { static_cast<void>(installed); }

void KeepBulletBlocks(std::size_t bytes, int count) {
    const std::size_t sizeClass = SizeClass(bytes);
    if (sizeClass == 0 || sizeClass > kSmallClasses) return;
    Lists& l = lists();
    const std::lock_guard<std::mutex> guard(l.lock);
    for (int i = 0; i < count; ++i) {
        auto* block = static_cast<FreeBlock*>(Carve(l, sizeClass));
        if (!block) return;
        block->next = l.heads[sizeClass];
        l.heads[sizeClass] = block;
    }
}

}  // namespace engine
