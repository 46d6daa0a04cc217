// Array2D: the 2-D table type of the whole program.
//
// An array is handed around as a pointer to its row table (T**): rows[y][x] is element x of row y.
// For surfaces and masks row 0 is the south edge and x = 0 the west edge; the array itself does
// not care. A hidden header in front of the row table (same memory block) records the data block,
// width, height and element size, so the row-table pointer alone identifies the array. All rows
// live in one separate zero-filled data block, row y at y * width * elementSize bytes, so that a
// whole-array copy is a single block copy.
//
// Sizes are 64-bit. There is no size limit other than what the allocator gives: a request whose
// byte count overflows, or which cannot be allocated, fails with null and leaves nothing behind.
//
// Ownership: whoever receives the row table from Alloc2DArray or Clone2DArray frees it with
// Free2DArray (or holds it in an Array2D<T>, which does so).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

// Row table of a new zero-filled array, or null when a side or the element size is not positive,
// the byte count overflows, or either block cannot be allocated.
void** Alloc2DArray(int64_t width, int64_t height, int64_t elementSize);

template <typename T>
T** Alloc2DArrayOf(int64_t width, int64_t height) {
  return reinterpret_cast<T**>(Alloc2DArray(width, height, static_cast<int64_t>(sizeof(T))));
}

// Releases the data block, then the header block. Null does nothing.
void Free2DArray(void* rows);

// Fills each non-null out value from the header. Nothing for a null array.
void Get2DArrayDims(const void* rows, int64_t* width, int64_t* height, int64_t* elementSize);
void Get2DArrayDims(const void* rows, int* width, int* height, int* elementSize);

// The data block (row 0's first element); null for a null array.
void* Get2DArrayData(const void* rows);

// A new array with the same dimensions and bytes; null for null or when allocation fails.
void** Clone2DArray(const void* rows);

template <typename T>
T** Clone2DArrayOf(T** rows) {
  return reinterpret_cast<T**>(Clone2DArray(rows));
}

// True when both are null, or both exist with equal width, height, element size and data bytes.
bool Equal2DArrays(const void* a, const void* b);

// Copies the source's data block into the destination.
// 0 done (also when both are the same array), -1 source null, -2 destination null,
// -3 width, height or element size differ (nothing is copied).
int Copy2DArray(void* destination, const void* source);

// The same copy without a result: does nothing unless both exist, differ and have the same shape.
void CopySameSize2DArray(void* destination, const void* source);

// Inclusive rectangle of an array; the corners may come in either order.
struct ArrayRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A safe finite value: NaN -> 0, +inf -> the largest finite float (3.4028235e38), -inf -> minus
// that, and every value whose exponent bits are all zero (both zeros, denormals) -> +0; any other
// value as it is. The brush stamps its samples through it.
inline float SanitizeFloat(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t exponent = bits & 0x7F800000u;
  if (exponent == 0) return 0.0f;
  if (exponent != 0x7F800000u) return value;
  if (bits & 0x007FFFFFu) return 0.0f;
  return (bits & 0x80000000u) ? -3.4028235e38f : 3.4028235e38f;
}

// Makes every float of the rectangle (the whole array when null) SanitizeFloat's value. A
// rectangle reaching outside the array is clipped to it. False for a null array or one without
// samples; true otherwise. Rows run in parallel.
bool CleanFloatArray(float** rows, const ArrayRect* rect = nullptr);

// Owning handle for scratch grids: frees the array when it goes out of scope. Move-only.
template <typename T>
class Array2D {
 public:
  Array2D() = default;
  Array2D(int64_t width, int64_t height) : rows_(Alloc2DArrayOf<T>(width, height)) {}
  explicit Array2D(T** adopt) : rows_(adopt) {}
  ~Array2D() { Free2DArray(rows_); }
  Array2D(const Array2D&) = delete;
  Array2D& operator=(const Array2D&) = delete;
  Array2D(Array2D&& other) noexcept : rows_(std::exchange(other.rows_, nullptr)) {}
  Array2D& operator=(Array2D&& other) noexcept {
    if (this != &other) {
      Free2DArray(rows_);
      rows_ = std::exchange(other.rows_, nullptr);
    }
    return *this;
  }

  explicit operator bool() const { return rows_ != nullptr; }
  T** rows() const { return rows_; }
  T* operator[](int64_t y) const { return rows_[y]; }
  T* data() const { return static_cast<T*>(Get2DArrayData(rows_)); }
  int64_t width() const {
    int64_t w = 0;
    Get2DArrayDims(rows_, &w, nullptr, nullptr);
    return w;
  }
  int64_t height() const {
    int64_t h = 0;
    Get2DArrayDims(rows_, nullptr, &h, nullptr);
    return h;
  }
  T** release() { return std::exchange(rows_, nullptr); }
  void reset(T** adopt = nullptr) {
    Free2DArray(rows_);
    rows_ = adopt;
  }

 private:
  T** rows_ = nullptr;
};
