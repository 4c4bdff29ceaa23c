// Heap allocations made through the global operator new on the calling thread. The report
// replaces the global allocation functions with counting ones (AllocationCounter.cpp), so
// every container, std::function, string and coroutine frame of the game is seen; Bullet's
// own allocator and C libraries call malloc and are not.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationsSoFar();

}  // namespace bench
