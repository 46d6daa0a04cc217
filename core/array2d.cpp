/*
 * Keeps each array in two heap blocks, one with a header followed by the row table and one with
 * the samples. Callers hold the address of the row table, and the other functions step back from
 * it by the header's size to find the dimensions and the data. Only a pointer made by Alloc2DArray
 * may therefore be passed in. Cloning, copying and comparing treat the samples as one run of
 * bytes, while cleaning goes through the row table so that rows can be worked on in parallel.
 */
#include "core/array2d.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/parallel_rows.h"
#include "core/zeroed_block.h"

namespace {

struct Header {
  void* data;
  int64_t width;
  int64_t height;
  int64_t elementSize;
};
static_assert(sizeof(Header) % alignof(void*) == 0, "the row table must follow the header aligned");

Header* HeaderOf(const void* rows) {
  return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(rows)) - sizeof(Header));
}

// Tests by division before multiplying, because a signed overflow would already be undefined
// behaviour. When it returns false, `out` keeps its old value.
bool MulFits(int64_t a, int64_t b, int64_t* out) {
  if (a < 0 || b < 0) return false;
  if (a != 0 && b > std::numeric_limits<int64_t>::max() / a) return false;
  *out = a * b;
  return true;
}

}  // namespace

void** Alloc2DArray(int64_t width, int64_t height, int64_t elementSize) {
  if (width <= 0 || height <= 0 || elementSize <= 0) return nullptr;
  int64_t samples = 0, bytes = 0, tableBytes = 0;
  if (!MulFits(width, height, &samples) || !MulFits(samples, elementSize, &bytes)) return nullptr;
  if (!MulFits(height, static_cast<int64_t>(sizeof(void*)), &tableBytes)) return nullptr;
  // Where size_t is 32 bits, a count that fits int64_t could still be cut short by the casts
  // below.
  if (static_cast<uint64_t>(bytes) > std::numeric_limits<size_t>::max()) return nullptr;

  auto* header = static_cast<Header*>(std::calloc(1, sizeof(Header) + static_cast<size_t>(tableBytes)));
  if (!header) return nullptr;
  // The zero pages of a large block come from the system without touching them.
  char* data = static_cast<char*>(core::AllocZeroedBlock(static_cast<size_t>(bytes)));
  if (!data) {
    std::free(header);
    return nullptr;
  }
  header->data = data;
  header->width = width;
  header->height = height;
  header->elementSize = elementSize;
  void** rows = reinterpret_cast<void**>(header + 1);
  // Cannot overflow, since the checked total is at least one row. For 4 x 3 floats a row is 16
  // bytes and the rows start at 0, 16 and 32.
  const int64_t rowBytes = width * elementSize;
  for (int64_t y = 0; y < height; ++y) rows[y] = data + y * rowBytes;
  return rows;
}

void Free2DArray(void* rows) {
  if (!rows) return;
  Header* header = HeaderOf(rows);
  // The block's size is worked out again from the header, so the header must be freed last.
  core::FreeZeroedBlock(header->data, static_cast<size_t>(header->width * header->height * header->elementSize));
  std::free(header);
}

void Get2DArrayDims(const void* rows, int64_t* width, int64_t* height, int64_t* elementSize) {
  if (!rows) return;
  const Header* header = HeaderOf(rows);
  if (width) *width = header->width;
  if (height) *height = header->height;
  if (elementSize) *elementSize = header->elementSize;
}

void Get2DArrayDims(const void* rows, int* width, int* height, int* elementSize) {
  if (!rows) return;
  const Header* header = HeaderOf(rows);
  if (width) *width = static_cast<int>(header->width);
  if (height) *height = static_cast<int>(header->height);
  if (elementSize) *elementSize = static_cast<int>(header->elementSize);
}

void* Get2DArrayData(const void* rows) { return rows ? HeaderOf(rows)->data : nullptr; }

namespace {
size_t DataBytes(const Header* h) { return static_cast<size_t>(h->width * h->height * h->elementSize); }
bool SameShape(const Header* a, const Header* b) {
  return a->width == b->width && a->height == b->height && a->elementSize == b->elementSize;
}
}  // namespace

void** Clone2DArray(const void* rows) {
  if (!rows) return nullptr;
  const Header* src = HeaderOf(rows);
  void** copy = Alloc2DArray(src->width, src->height, src->elementSize);
  if (!copy) return nullptr;
  std::memcpy(HeaderOf(copy)->data, src->data, DataBytes(src));
  return copy;
}

bool Equal2DArrays(const void* a, const void* b) {
  if (!a && !b) return true;
  if (!a || !b) return false;
  const Header* ha = HeaderOf(a);
  const Header* hb = HeaderOf(b);
  if (!SameShape(ha, hb)) return false;
  // Bytes are compared, not numbers: +0 and -0 count as different, and NaNs with the same bits as
  // equal.
  return std::memcmp(ha->data, hb->data, DataBytes(ha)) == 0;
}

int Copy2DArray(void* destination, const void* source) {
  if (!source) return -1;
  if (!destination) return -2;
  // Must come before the memcpy, which does not allow overlapping blocks.
  if (destination == source) return 0;
  const Header* src = HeaderOf(source);
  Header* dst = HeaderOf(destination);
  if (!SameShape(src, dst)) return -3;
  std::memcpy(dst->data, src->data, DataBytes(src));
  return 0;
}

void CopySameSize2DArray(void* destination, const void* source) {
  if (!destination || !source || destination == source) return;
  Copy2DArray(destination, source);
}

bool CleanFloatArray(float** rows, const ArrayRect* rect) {
  if (!rows) return false;
  const Header* header = HeaderOf(rows);
  if (header->width <= 0 || header->height <= 0) return false;
  int64_t x0 = 0, y0 = 0, x1 = header->width - 1, y1 = header->height - 1;
  if (rect) {
    // Orders the corners first, then clips. With width 10, corners 12 and -3 give columns 0 to 9,
    // while 12 and 15 give 12 to 9, an empty span that counts as success below.
    x0 = std::max<int64_t>(std::min(rect->x0, rect->x1), 0);
    x1 = std::min<int64_t>(std::max(rect->x0, rect->x1), header->width - 1);
    y0 = std::max<int64_t>(std::min(rect->y0, rect->y1), 0);
    y1 = std::min<int64_t>(std::max(rect->y0, rect->y1), header->height - 1);
    if (x0 > x1 || y0 > y1) return true;
  }
  // The end row is exclusive, hence the + 1. Each row is written only by its own call, so the rows
  // need no locking.
  core::ParallelRows(int(y0), int(y1) + 1, x1 - x0 + 1, [&](int y) {
    float* row = rows[y];
    for (int64_t x = x0; x <= x1; ++x) row[x] = SanitizeFloat(row[x]);
  });
  return true;
}
