#include "core/zeroed_block.h"

#include <cstdint>
#include <cstdlib>

#include "core/parallel_rows.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// The sanitizers keep freed blocks for a while to catch late uses; their pages are left alone.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FERROW_KEEP_FREED_PAGES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define FERROW_KEEP_FREED_PAGES 1
#endif
#endif

namespace core {

namespace {

// Below this the pages go back with the block faster than the workers could be woken.
constexpr size_t kParallelRelease = size_t(64) << 20;
constexpr size_t kSlice = size_t(16) << 20;

// Hands the whole pages inside the block back to the system on every core. The block's first and
// last bytes (where the allocator keeps its records) lie outside those pages and stay as they are.
void ReleasePages(void* block, size_t bytes) noexcept {
#if defined(__linux__) && !defined(FERROW_KEEP_FREED_PAGES)
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pageSize <= 0) return;
  const uintptr_t page = uintptr_t(pageSize);
  const uintptr_t begin = (uintptr_t(block) + page - 1) / page * page;
  const uintptr_t end = (uintptr_t(block) + bytes) / page * page;
  if (end <= begin) return;
  const uintptr_t slice = (kSlice + page - 1) / page * page;
  const int64_t slices = int64_t((end - begin + slice - 1) / slice);
  try {
    ParallelRows(0, int(slices), int64_t(slice), [&](int i) {
      const uintptr_t first = begin + uintptr_t(i) * slice;
      const uintptr_t last = first + slice < end ? first + slice : end;
      // A failure only means the pages go back with the block below.
      madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    });
  } catch (...) {
    // The workers could not be had: free() alone gives the pages back.
  }
#else
  (void)block;
  (void)bytes;
#endif
}

}  // namespace

void* AllocZeroedBlock(size_t bytes) { return std::calloc(bytes ? bytes : 1, 1); }

void FreeZeroedBlock(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (bytes >= kParallelRelease) ReleasePages(block, bytes);
  std::free(block);
}

}  // namespace core
