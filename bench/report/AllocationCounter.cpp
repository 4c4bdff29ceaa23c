#include "report/AllocationCounter.h"

#include <link.h>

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

// Address ranges of the driver's code, filled once before they are read.
struct CodeRange {
    std::uintptr_t begin, end;
};
CodeRange driverCode[16];
int driverRanges = 0;

void Count(const void* caller) {
    ++allocations;
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    for (int i = 0; i < driverRanges; ++i)
        if (at >= driverCode[i].begin && at < driverCode[i].end) {
            ++driverAllocations;
            return;
        }
}

int NoteObject(dl_phdr_info* info, std::size_t, void*) {
    const char* name = info->dlpi_name;
    if (!name || (!std::strstr(name, "_dri") && !std::strstr(name, "libGL"))) return 0;
    for (int i = 0; i < info->dlpi_phnum && driverRanges < 16; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        driverCode[driverRanges++] = {begin, begin + segment.p_memsz};
    }
    return 0;
}

bool PowerOfTwo(std::size_t n) { return n && !(n & (n - 1)); }

}  // namespace

namespace bench {

std::uint64_t AllocationsSoFar() { return allocations; }
std::uint64_t DriverAllocationsSoFar() { return driverAllocations; }

void NoteDriverCode() {
    driverRanges = 0;
    dl_iterate_phdr(NoteObject, nullptr);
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
