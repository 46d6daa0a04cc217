// What every libpng read of this program shares: the bytes-in-memory source, and the limits it
// sets so that a few hundred bytes of PNG cannot make libpng allocate more than a small cap for one
// chunk (text, profiles, unknown chunks, their decompressed forms) or keep more than a small number
// of ancillary chunks, and a size beyond the caller's largest side is refused by libpng itself
// while it reads the header.
#pragma once

#include <png.h>

#include <cstdint>

namespace platform {

// The largest chunk libpng may allocate (and the largest a compressed text or profile may
// inflate to): far above any real text, palette or colour profile.
constexpr png_alloc_size_t kPngChunkMallocMax = png_alloc_size_t(16) << 20;
// Ancillary chunks (text, sPLT, unknown) kept at most.
constexpr png_uint_32 kPngChunkCacheMax = 1000;

// Sets the chunk allocation cap, the chunk cache limit and maxSide as the largest width and height,
// and routes libpng's allocations through an allocator that refuses anything above the cap: libpng
// reports a chunk above its own cap only as a benign error and then allocates it all the same.
// The cap is far above a row of the widest image libpng accepts, so pixel rows are unaffected.
void ApplyPngReadLimits(png_structp png, uint32_t maxSide);

// Bytes in memory that libpng reads through png_set_read_fn(png, &source, PngReadFromMemory); a
// read past their end is a libpng error.
struct PngMemorySource {
  const uint8_t* data = nullptr;
  uint64_t size = 0;
  uint64_t pos = 0;
};
void PngReadFromMemory(png_structp png, png_bytep out, size_t length);

// Deflate expands at most 1032 times; with the chunk and filter overhead a PNG of fileSize bytes
// can never hold more raw image bytes (filter bytes included) than this.
inline uint64_t PngMostRawBytes(uint64_t fileSize) { return fileSize * 1032u + 4096u; }

}  // namespace platform
