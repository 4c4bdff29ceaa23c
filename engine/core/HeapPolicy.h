// How the program's heap treats large blocks. glibc's allocator gives blocks from 128 KiB up
// pages of their own and hands the pages back when such a block is freed, but it raises that
// bar to the size of each one freed: after the graphics driver has started (its shader compiler
// frees blocks of megabytes), large temporaries are cut from the heap instead, and once freed
// amid blocks that stay, their pages stay resident as holes. Holding the bar where it starts
// keeps every large block off the heap. The program itself takes no large block while it
// plays, so this only concerns start-up and the driver.
#pragma once

namespace engine {

// Called first thing in main, before any library has taken a large block.
void KeepLargeBlocksOffTheHeap();

}  // namespace engine
