// Heap calls made on the calling thread: every malloc, calloc, realloc and aligned allocation,
// and so every operator new of the game, the standard library, Bullet and the C libraries.
// The report's program defines the C allocation functions itself (AllocationCounter.cpp), each
// counting and handing on to the C library's own; free is not counted.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationsSoFar();
// Of those, the calls the GL driver made: its code (the loaded objects whose names hold "_dri",
// "libGL", "libglapi" or "libLLVM", the driver's shader compiler) is on the stack of the call,
// directly or through the runtime and the libraries it uses. NoteDriverCode finds the driver
// once it is loaded (a GL context made); before that every call is the program's, and after it
// each call the driver did not make directly costs a walk of its stack.
std::uint64_t DriverAllocationsSoFar();
void NoteDriverCode();

}  // namespace bench
