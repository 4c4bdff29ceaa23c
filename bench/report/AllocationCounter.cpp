#include "report/AllocationCounter.h"

#include <link.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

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
thread_local bool tellingDriver = false;

// Whose code an address is: the GL driver's, a library that only passes calls on to the heap
// (the C and C++ runtime, the X11 and compression libraries), or anything else (the game, SDL,
// Bullet, OpenAL).
enum class Code : std::uint8_t { Other, Driver, PassThrough };
struct CodeRange {
    std::uintptr_t begin, end;
    Code code;
};
constexpr int kMaxRanges = 64;
CodeRange ranges[kMaxRanges];
// Filled once, then published: other threads allocate while the ranges are being noted.
std::atomic<int> publishedRanges{0};
int notedRanges = 0;

Code CodeOf(const char* name) {
    for (const char* driver : {"_dri", "libGL", "libglapi", "libLLVM"})
        if (std::strstr(name, driver)) return Code::Driver;
    for (const char* runtime : {"libc.so", "libstdc++", "libgcc_s", "libX11", "libXext", "libxcb", "libzstd", "libz.so"})
        if (std::strstr(name, runtime)) return Code::PassThrough;
    return Code::Other;
}

Code Where(std::uintptr_t at, int count) {
    for (int i = 0; i < count; ++i)
        if (at >= ranges[i].begin && at < ranges[i].end) return ranges[i].code;
    return Code::Other;
}

// A call from a pass-through library is its caller's: the first frame above it outside them.
// So is a call from the program's own code when the driver called that code: the program holds
// its own copies of standard library functions (std::string's, say) and exports them, and the
// dynamic linker binds the driver's calls of those names to the program's copies. So for a call
// from anything but the driver, the first frame above its caller outside the pass-through
// libraries tells whose it is (for game code, that is game code again). The walk stops there, so
// it never unwinds through the driver's compiler, whose unwind tables (megabytes of them) it
// would otherwise read into memory; the common case, the driver's own operator new, is told by
// its caller without a walk (the operator is defined below).
struct Walk {
    std::uintptr_t caller;
    int count;
    int frames = 0;
    bool above = false;  // past the allocator, at its caller or beyond
    Code owner = Code::PassThrough;
};

_Unwind_Reason_Code VisitFrame(_Unwind_Context* context, void* argument) {
    auto& walk = *static_cast<Walk*>(argument);
    constexpr int kMaxFrames = 32;
    const std::uintptr_t at = _Unwind_GetIP(context);
    if (++walk.frames >= kMaxFrames) return _URC_END_OF_STACK;
    if (!walk.above) {
        walk.above = at == walk.caller;
        return _URC_NO_REASON;
    }
    walk.owner = Where(at, walk.count);
    return walk.owner != Code::PassThrough ? _URC_END_OF_STACK : _URC_NO_REASON;
}

bool MadeByDriver(const void* caller) {
    const int count = publishedRanges.load(std::memory_order_acquire);
    if (count == 0 || !tellingDriver) return false;
    if (Where(reinterpret_cast<std::uintptr_t>(caller), count) == Code::Driver) return true;
    if (walkingStack) return false;  // a call the walk itself makes
    walkingStack = true;
    Walk walk{reinterpret_cast<std::uintptr_t>(caller), count};
    _Unwind_Backtrace(VisitFrame, &walk);
    walkingStack = false;
    return walk.owner == Code::Driver;
}

int NoteObject(dl_phdr_info* info, std::size_t, void*) {
    const char* name = info->dlpi_name;
    const Code code = name && *name ? CodeOf(name) : Code::Other;
    if (code == Code::Other) return 0;
    for (int i = 0; i < info->dlpi_phnum && notedRanges < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        ranges[notedRanges++] = {begin, begin + segment.p_memsz, code};
    }
    return 0;
}

void Count(const void* caller) {
    ++allocations;
    if (MadeByDriver(caller)) ++driverAllocations;
}

// The replaceable operator new, so a call is told by the code that asked for it.
void* New(std::size_t size, const void* caller) {
    Count(caller);
    for (;;) {
        if (void* p = __libc_malloc(size ? size : 1)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* NewAligned(std::size_t size, std::align_val_t alignment, const void* caller) {
    Count(caller);
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    for (;;) {
        if (void* p = __libc_memalign(align, size ? size : 1)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

bool PowerOfTwo(std::size_t n) { return n && !(n & (n - 1)); }

}  // namespace

namespace bench {

std::uint64_t AllocationsSoFar() { return allocations; }
std::uint64_t DriverAllocationsSoFar() { return driverAllocations; }

void TellDriverCalls(bool on) { tellingDriver = on; }

void NoteDriverCode() {
    if (publishedRanges.load() > 0) return;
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

void* operator new(std::size_t size) { return New(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return New(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return New(size, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return New(size, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return NewAligned(size, alignment, __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return NewAligned(size, alignment, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return NewAligned(size, alignment, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return NewAligned(size, alignment, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
