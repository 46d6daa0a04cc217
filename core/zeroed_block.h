// Large blocks that start as zeros, and their release.
//
// A block from AllocZeroedBlock comes from calloc, whose large blocks are fresh pages of zeros
// that cost nothing until written. Giving back a block of a few hundred megabytes is another
// matter: the system frees its pages one by one under a lock of the whole address space, so
// closing or replacing a 16384 x 16384 surface took a third of a second on one core. A large
// block is therefore released in two steps: its pages are handed back in slices on every core
// (the slices do not take that lock against each other), then the emptied block is freed.
#pragma once

#include <cstddef>

namespace core {

// A zero-filled block of `bytes` bytes (at least one), or null when it cannot be allocated.
void* AllocZeroedBlock(size_t bytes);

// Frees a block of AllocZeroedBlock (or of calloc/malloc) whose size is `bytes`. Null does nothing.
void FreeZeroedBlock(void* block, size_t bytes) noexcept;

}  // namespace core
