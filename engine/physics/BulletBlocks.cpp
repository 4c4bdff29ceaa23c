#include "engine/physics/BulletBlocks.h"

#include <algorithm>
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

// Made ahead of need by KeepBulletBlocks and not yet cut: the next slabs to cut from.
struct SpareSlab {
    SpareSlab* next;
    std::size_t bytes;
};

// Small blocks are cut one after another from slabs, so each costs its size and its header,
// not also a heap allocation's own header and the padding that aligns it.
struct Lists {
    std::mutex lock;
    FreeBlock* heads[kSmallClasses + 1] = {};
    void* slabs = nullptr;  // the newest; each slab starts with the one made before it
    std::uintptr_t slabNext = 0;
    std::size_t slabLeft = 0;
    SpareSlab* spares = nullptr;
    std::size_t spareBytes = 0;
    std::size_t promised = 0;  // bytes of blocks still to be cut without the heap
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

// Makes `slab` (of `bytes`) the one blocks are cut from.
void StartSlab(Lists& l, void* slab, std::size_t bytes) {
    *static_cast<void**>(slab) = l.slabs;
    l.slabs = slab;
    const auto start = reinterpret_cast<std::uintptr_t>(slab);
    l.slabNext = RoundUp(start + sizeof(void*), kGrain);
    l.slabLeft = bytes - (l.slabNext - start);
}

// A new block of `sizeClass` from the current slab, or from the next one (a spare, else a new
// one) when it has too little left (the rest of the old one, less than a block, stays unused).
// The caller holds the lock.
void* Carve(Lists& l, std::size_t sizeClass) {
    if (!kSlabs) return FromHeap(sizeClass * kGrain, kGrain, static_cast<std::uint32_t>(sizeClass));
    const std::size_t bytes = sizeof(Header) + sizeClass * kGrain;
    if (l.slabLeft < bytes) {
        if (SpareSlab* spare = l.spares) {
            const std::size_t spareBytes = spare->bytes;
            l.spares = spare->next;
            l.spareBytes -= spareBytes;
            StartSlab(l, spare, spareBytes);
        } else {
            void* slab = std::malloc(kSlabBytes);
            if (!slab) return nullptr;
            StartSlab(l, slab, kSlabBytes);
        }
    }
    Header* header = reinterpret_cast<Header*>(l.slabNext);
    header->base = nullptr;
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    l.slabNext += bytes;
    l.slabLeft -= bytes;
    l.promised = l.promised > bytes ? l.promised - bytes : 0;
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

// One spare slab for what the room ahead lacks, made but not written beyond its first bytes,
// so its pages only become memory as blocks are cut from them. Each slab may leave up to a
// block unused at its end, which the spare's size allows for.
void KeepBulletBlocks(std::size_t bytes, int count) {
    const std::size_t sizeClass = SizeClass(bytes);
    if (!kSlabs || sizeClass == 0 || sizeClass > kSmallClasses || count <= 0) return;
    Lists& l = lists();
    const std::lock_guard<std::mutex> guard(l.lock);
    l.promised += static_cast<std::size_t>(count) * (sizeof(Header) + sizeClass * kGrain);
    const std::size_t room = l.slabLeft + l.spareBytes;
    if (room >= l.promised) return;
    constexpr std::size_t kLargestBlock = sizeof(Header) + kSmallClasses * kGrain;
    const std::size_t spareBytes = std::max(kSlabBytes, l.promised - room + 2 * kLargestBlock + sizeof(SpareSlab));
    auto* spare = static_cast<SpareSlab*>(std::malloc(spareBytes));
    if (!spare) return;
    // Taken last, after the spares made before it.
    spare->next = nullptr;
    spare->bytes = spareBytes;
    SpareSlab** end = &l.spares;
    while (*end) end = &(*end)->next;
    *end = spare;
    l.spareBytes += spareBytes;
}

}  // namespace engine
