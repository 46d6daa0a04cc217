/*
 * Checks two-dimensional arrays both through the Array2D wrapper and through the free functions
 * that take its raw row table. Tests build small arrays, plant a value in the last cell, then see
 * whether cloning, comparing, copying or cleaning reached it. Refusals are checked too, by return
 * value or by a destination that stays zero.
 */
#include "core/array2d.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

TEST(Array2D, AllocatesZeroFilledRowsInOneBlock) {
  Array2D<float> a(5, 3);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.width(), 5);
  EXPECT_EQ(a.height(), 3);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(a[y], a.data() + y * 5);
    // Comparing bits rather than values matters here, because -0.0f == 0.0f would let a negative
    // zero through.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(std::bit_cast<uint32_t>(a[y][x]), 0u);
  }
  int w = 0, h = 0, e = 0;
  Get2DArrayDims(a.rows(), &w, &h, &e);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(e, 4);
}

TEST(Array2D, RefusesImpossibleSizes) {
  struct Case {
    int64_t w, h, e;
  } cases[] = {{0, 5, 4}, {5, 0, 4}, {5, 5, 0}, {-1, 5, 4},
               {int64_t(1) << 40, int64_t(1) << 40, 4},  // byte count overflows
               {int64_t(1) << 31, int64_t(1) << 31, 8}};
  for (const Case& c : cases) {
    // In the last case width times height is 2^62, which still fits in int64_t; only the element
    // size takes it to 2^65. The multiplication by the element size therefore needs its own
    // overflow check.
    void** rows = Alloc2DArray(c.w, c.h, c.e);
    EXPECT_EQ(rows, nullptr) << c.w << " x " << c.h << " x " << c.e;
    Free2DArray(rows);
  }
}

TEST(Array2D, CloneAndEqual) {
  Array2D<int> a(4, 2);
  a[1][3] = 7;
  Array2D<int> b(Clone2DArrayOf(a.rows()));
  ASSERT_TRUE(b);
  EXPECT_TRUE(Equal2DArrays(a.rows(), b.rows()));
  b[0][0] = 1;
  EXPECT_FALSE(Equal2DArrays(a.rows(), b.rows()));
  EXPECT_TRUE(Equal2DArrays(nullptr, nullptr));
  EXPECT_FALSE(Equal2DArrays(a.rows(), nullptr));
  Array2D<int> wide(2, 4);
  EXPECT_FALSE(Equal2DArrays(a.rows(), wide.rows()));
  EXPECT_EQ(Clone2DArray(nullptr), nullptr);
}

TEST(Array2D, CopyResultCodes) {
  // c has the same 200 floats as a with the sides swapped, so the -3 expected for it must come
  // from comparing dimensions, not the total size.
  Array2D<float> a(10, 20), b(10, 20), c(20, 10);
  Array2D<double> d(10, 20);
  a[19][9] = 3.5f;
  struct Case {
    void* dst;
    const void* src;
    int result;
  } cases[] = {
      {b.rows(), a.rows(), 0},
      {a.rows(), a.rows(), 0},
      {b.rows(), nullptr, -1},
      {nullptr, a.rows(), -2},
      {c.rows(), a.rows(), -3},
      {d.rows(), a.rows(), -3},  // element sizes differ: a copy would overrun or be partial
  };
  for (const Case& k : cases) EXPECT_EQ(Copy2DArray(k.dst, k.src), k.result);
  EXPECT_EQ(b[19][9], 3.5f);
  // Cell [9][19] of c is flat element 9 * 20 + 19 = 199, the same as a[19][9], so a refused copy
  // that still moved the block would show up here.
  EXPECT_EQ(c[9][19], 0.0f);
}

TEST(Array2D, CopySameSizeOnlyCopiesMatchingArrays) {
  Array2D<float> a(3, 3), b(3, 3), c(3, 4);
  a[2][2] = 9.0f;
  CopySameSize2DArray(c.rows(), a.rows());
  EXPECT_EQ(c[2][2], 0.0f);
  CopySameSize2DArray(b.rows(), a.rows());
  EXPECT_EQ(b[2][2], 9.0f);
  CopySameSize2DArray(nullptr, a.rows());
}

TEST(Array2D, CleanFloatArrayMakesEveryValueSafe) {
  const float denormal = std::numeric_limits<float>::denorm_min() * 5;
  struct Case {
    float in;
    float out;
  } cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {std::numeric_limits<float>::infinity(), 3.4028235e38f},
      {-std::numeric_limits<float>::infinity(), -3.4028235e38f},
      {-0.0f, 0.0f},
      {denormal, 0.0f},
      {-denormal, 0.0f},
      {1.5f, 1.5f},
      {-2.0e-38f, -2.0e-38f},  // the smallest normals stay
  };
  const int n = int(std::size(cases));
  Array2D<float> a(n, 2);
  for (int i = 0; i < n; ++i) a[0][i] = a[1][i] = cases[i].in;
  ASSERT_TRUE(CleanFloatArray(a.rows()));
  for (int i = 0; i < n; ++i) {
    // NaN never equals itself and the two zeros compare equal, so only the bit patterns can prove
    // the cleaned result.
    EXPECT_EQ(std::bit_cast<uint32_t>(a[0][i]), std::bit_cast<uint32_t>(cases[i].out)) << "case " << i;
    EXPECT_EQ(std::bit_cast<uint32_t>(a[1][i]), std::bit_cast<uint32_t>(cases[i].out)) << "case " << i;
  }
}

TEST(Array2D, CleanFloatArrayRectangleIsInclusiveAndOrdered) {
  Array2D<float> a(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) a[y][x] = NAN;
  ArrayRect r{2, 2, 1, 1};  // corners in reverse order
  ASSERT_TRUE(CleanFloatArray(a.rows(), &r));
  // Both corners belong to the rectangle: x and y each run from 1 to 2, so four cells are cleaned
  // and the other twelve must still be NaN.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(std::isnan(a[y][x]), !(x >= 1 && x <= 2 && y >= 1 && y <= 2));
  ArrayRect outside{-5, -5, 100, 100};  // clipped to the array
  EXPECT_TRUE(CleanFloatArray(a.rows(), &outside));
  EXPECT_EQ(a[3][3], 0.0f);
  EXPECT_FALSE(CleanFloatArray(nullptr));
}

}  // namespace
