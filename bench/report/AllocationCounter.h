// Heap calls made on the calling thread: every malloc, calloc, realloc and aligned allocation,
// and so every operator new of the game, the standard library, Bullet and the C libraries.
// The report's program defines the C allocation functions itself (AllocationCounter.cpp), each
// counting and handing on to the C library's own; free is not counted.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationsSoFar();
// Of those, the calls the GL driver made while TellDriverCalls is on: its code (the loaded
// objects whose names hold "_dri", "libGL", "libglapi" or "libLLVM", the driver's shader
// compiler) asked for them, directly or through the C and C++ runtime, the X11 and compression
// libraries or the program's own copies of standard library functions. NoteDriverCode finds the
// driver once it is loaded (a GL context made). Telling costs a short walk of the stack for each
// call not made by the driver's code itself, so it is on only for the frames that are counted:
// the walk reads unwind tables into memory.
std::uint64_t DriverAllocationsSoFar();
void NoteDriverCode();
void TellDriverCalls(bool on);

}  // namespace bench
