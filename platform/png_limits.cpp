/*
 * Feeds libpng from a memory buffer and serves its allocations through malloc, failing any request
 * above a fixed cap.
 */
#include "platform/png_limits.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

png_voidp CappedMalloc(png_structp, png_alloc_size_t size) {
  if (size > kPngChunkMallocMax) return nullptr;
  return std::malloc(size);
}

void Free(png_structp, png_voidp p) { std::free(p); }

}  // namespace

void PngReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* src = static_cast<PngMemorySource*>(png_get_io_ptr(png));
  // Comparing with the bytes left, not adding length to pos, cannot wrap while pos starts within
  // size; png_error does not return, so the copy is skipped.
  if (length > src->size - src->pos) png_error(png, "unexpected end of data");
  std::memcpy(out, src->data + src->pos, length);
  src->pos += length;
}

void ApplyPngReadLimits(png_structp png, uint32_t maxSide) {
  png_set_mem_fn(png, nullptr, CappedMalloc, Free);
  png_set_user_limits(png, maxSide, maxSide);
  png_set_chunk_cache_max(png, kPngChunkCacheMax);
  png_set_chunk_malloc_max(png, kPngChunkMallocMax);
}

}  // namespace platform
