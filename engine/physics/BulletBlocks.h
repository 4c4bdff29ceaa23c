// Bullet takes small blocks from the heap and gives them back all the time while a game runs:
// a broadphase tree node each time an object's bounds move between the broadphase's two trees,
// a contact manifold or pair algorithm, an array that grows. Its blocks are kept for reuse
// instead: a freed block goes onto the list of its size and the next request of that size takes
// it back, so a world that has seen a level's busiest moment takes nothing more from the heap.
// Small blocks are cut from larger slabs and stay with the program (the most Bullet ever held
// at once); large ones go back to the heap at once.
//
// Installed before the program's first Bullet allocation (at static initialisation of the
// physics library); every Bullet world, shape and body of the program uses it.
#pragma once

#include <cstddef>

namespace engine {

// Makes sure the allocator is in place (it already is once the physics library is linked).
void RecycleBulletBlocks();

// Sets slab room aside now for `count` blocks of `bytes` (up to 1 KiB), so that many later
// requests take nothing from the heap: room made while loading for what play will need. The
// room is cut into blocks only as they are asked for, so until then it is address space, not
// memory: what play never comes to need costs nothing resident.
void KeepBulletBlocks(std::size_t bytes, int count);

}  // namespace engine
