// Heap calls made on the calling thread: every malloc, calloc, realloc and aligned allocation,
// and so every operator new of the game, the standard library, Bullet and the C libraries.
// The report's program defines the C allocation functions itself (AllocationCounter.cpp), each
// counting and handing on to the C library's own; free is not counted.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationsSoFar();
// Of those, the calls made by the GL driver's own code (its loaded objects' names hold
// "_dri" or "libGL"); NoteDriverCode finds them once the driver is loaded (a GL context made).
std::uint64_t DriverAllocationsSoFar();
void NoteDriverCode();

}  // namespace bench
