#include "engine/physics/BulletBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include <LinearMath/btAlignedAllocator.h>

namespace engine {
namespace {

constexpr std::size_t kGrain = 16;           // also the alignment every block gets
constexpr std::size_t kSmallClasses = 64;    // blocks up to 1 KiB are kept
constexpr std::uint32_t kLarge = 0;

// Just before each block: where its heap allocation starts and its size class.
struct alignas(kGrain) Header {
    void* base;
    std::uint32_t sizeClass;
};

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex lock;
    FreeBlock* heads[kSmallClasses + 1] = {};
};

Lists& lists() {
    static Lists* all = new Lists();  // never destroyed: Bullet may free blocks at exit
    return *all;
}

std::size_t SizeClass(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

void* FromHeap(std::size_t bytes, std::size_t alignment, std::uint32_t sizeClass) {
    void* base = std::malloc(bytes + sizeof(Header) + alignment - 1);
    if (!base) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(base) + sizeof(Header);
    const std::uintptr_t block = (start + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
    Header* header = reinterpret_cast<Header*>(block) - 1;
    header->base = base;
    header->sizeClass = sizeClass;
    return reinterpret_cast<void*>(block);
}

void* Allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > static_cast<int>(kGrain) ? static_cast<std::size_t>(alignment) : kGrain;
    const std::size_t sizeClass = SizeClass(size);
    if (align != kGrain || sizeClass == 0 || sizeClass > kSmallClasses) return FromHeap(size, align, kLarge);
    Lists& l = lists();
    {
        const std::lock_guard<std::mutex> guard(l.lock);
        if (FreeBlock* block = l.heads[sizeClass]) {
            l.heads[sizeClass] = block->next;
            return block;
        }
    }
    return FromHeap(sizeClass * kGrain, kGrain, static_cast<std::uint32_t>(sizeClass));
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
    for (int i = 0; i < count; ++i)
        if (void* block = FromHeap(sizeClass * kGrain, kGrain, static_cast<std::uint32_t>(sizeClass))) Free(block);
}

}  // namespace engine
