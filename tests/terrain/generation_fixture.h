// Surfaces and checks shared by the generator tests.
#pragma once

#include <omp.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "core/selection.h"
#include "core/surf_map.h"

namespace generation_test {

inline bool SameHeights(const SurfMap& a, const SurfMap& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.GetRows()[y], b.GetRows()[y], sizeof(float) * size_t(a.GetWidth())) != 0) return false;
  return true;
}

inline SurfMap Sloped(int w, int h) {
  SurfMap s;
  s.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.GetRows()[y][x] = 0.25f * float(x) - 0.5f * float(y);
  s.UpdateMinMax(false);
  return s;
}

// Mask bytes 0, 64, ..., 255 in stripes over the west two thirds.
inline void SelectStripes(SurfMap& s) {
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth() * 2 / 3; ++x) s.GetSelection()->SetByte(x, y, uint8_t(std::min(255, (x % 5) * 64)));
  s.GetSelection()->SetActive(true);
}

// `fill` run at one thread and at eight on copies of `start`: both results, bit for bit.
inline void ExpectSameAtOneAndEight(const SurfMap& start, const std::function<void(SurfMap&)>& fill) {
  const int saved = omp_get_max_threads();
  SurfMap one(start), eight(start);
  omp_set_num_threads(1);
  fill(one);
  omp_set_num_threads(8);
  fill(eight);
  omp_set_num_threads(saved);
  EXPECT_TRUE(SameHeights(one, eight));
  float lo1, hi1, lo8, hi8;
  one.GetMinMax(lo1, hi1);
  eight.GetMinMax(lo8, hi8);
  EXPECT_EQ(lo1, lo8);
  EXPECT_EQ(hi1, hi8);
}

}  // namespace generation_test

using namespace generation_test;
