#include "report/AllocationCounter.h"

#include <execinfo.h>
#include <link.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

// glibc's own entry points, which its public ones are aliases of; defining the public names in
// the program makes every library loaded with it call these instead.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

// Per thread, so the driver's and the audio mixer's threads do not blur the game's count.
// Initial-exec storage of the program itself: reading it never allocates.
thread_local std::uint64_t allocations = 0;
thread_local std::uint64_t driverAllocations = 0;
thread_local bool walkingStack = false;

// Address ranges of the GL driver's code, filled once, then published: other threads allocate
// while the ranges are being noted.
struct CodeRange {
    std::uintptr_t begin, end;
};
constexpr int kMaxRanges = 32;
CodeRange driverCode[kMaxRanges];
std::atomic<int> publishedRanges{0};
int notedRanges = 0;

bool InDriver(const void* address, int count) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (int i = 0; i < count; ++i)
        if (at >= driverCode[i].begin && at < driverCode[i].end) return true;
    return false;
}

// The driver's when its code is anywhere on the way to the allocation: it asks directly, or
// through the C and C++ runtime, the X11 and compression libraries, or the standard library's
// code this program carries. The driver never calls back into the game, so a stack that holds
// its code is its own.
bool MadeByDriver(const void* caller) {
    const int count = publishedRanges.load(std::memory_order_acquire);
    if (count == 0) return false;
    if (InDriver(caller, count)) return true;
    if (walkingStack) return false;  // a call the walk itself makes
    walkingStack = true;
    void* frames[64];
    const int depth = backtrace(frames, 64);
    bool driver = false;
    for (int i = 0; i < depth && !driver; ++i) driver = InDriver(frames[i], count);
    walkingStack = false;
    return driver;
}

int NoteObject(dl_phdr_info* info, std::size_t, void*) {
    const char* name = info->dlpi_name;
    if (!name || (!std::strstr(name, "_dri") && !std::strstr(name, "libGL") && !std::strstr(name, "libglapi") &&
                  !std::strstr(name, "libLLVM")))
        return 0;
    for (int i = 0; i < info->dlpi_phnum && notedRanges < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        driverCode[notedRanges++] = {begin, begin + segment.p_memsz};
    }
    return 0;
}

void Count(const void* caller) {
    ++allocations;
    if (MadeByDriver(caller)) ++driverAllocations;
}

bool PowerOfTwo(std::size_t n) { return n && !(n & (n - 1)); }

}  // namespace

namespace bench {

std::uint64_t AllocationsSoFar() { return allocations; }
std::uint64_t DriverAllocationsSoFar() { return driverAllocations; }

void NoteDriverCode() {
    if (publishedRanges.load() > 0) return;
    // The unwinder loads itself on its first walk, which must not happen inside an allocation.
    walkingStack = true;
    void* frame[1];
    backtrace(frame, 1);
    walkingStack = false;
    dl_iterate_phdr(NoteObject, nullptr);
    publishedRanges.store(notedRanges, std::memory_order_release);
}

}  // namespace bench

extern "C" {

void* malloc(std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_realloc(p, size);
}

void free(void* p) { __libc_free(p); }

void* memalign(std::size_t alignment, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (!PowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    Count(__builtin_return_address(0));
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_memalign(4096, size);
}

}  // extern "C"
