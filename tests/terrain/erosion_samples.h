// The small terrains of the erosion tests, loaded into surfaces and compared bit for bit.
#pragma once

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/selection.h"
#include "core/surf_map.h"
#include "terrain/erosion_reference.h"

namespace erosion_test {

// Valleys, ridges and a few closed pits, no two samples alike, heights about 5..95.
inline reference::Heights Terrain(int w, int h) {
  reference::Heights g{std::vector<float>(size_t(w) * h), w, h};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t hash = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u);
      g.At(x, y) = 50.0f + 30.0f * std::sin(0.37f * x) * std::cos(0.29f * y) + 12.0f * std::sin(0.11f * (x + 2 * y)) +
                   float(hash % 1000) * 0.003f;
    }
  return g;
}

// Weights that run through every byte value across the grid.
inline std::vector<uint8_t> Mask(const reference::Heights& g) {
  std::vector<uint8_t> mask(g.z.size());
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) mask[size_t(y) * g.width + x] = uint8_t((x * 7 + y * 3) % 256);
  return mask;
}

// The heights (range recomputed) and, when given, the weights as the active selection.
inline void Load(SurfMap& s, const reference::Heights& g, const std::vector<uint8_t>& mask = {}) {
  ASSERT_EQ(0, s.SetSize(g.width, g.height));
  for (int y = 0; y < g.height; ++y) std::memcpy(s.GetRows()[y], &g.z[size_t(y) * g.width], sizeof(float) * g.width);
  s.UpdateMinMax(false);
  if (mask.empty()) return;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) s.GetSelection()->SetByte(x, y, mask[size_t(y) * g.width + x]);
  s.GetSelection()->SetActive(true);
}

// The first sample where the surface and the grid differ (bit for bit), or "" when none does.
inline std::string Difference(const SurfMap& s, const reference::Heights& g) {
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      const float a = s.GetRows()[y][x], b = g.At(x, y);
      if (std::memcmp(&a, &b, sizeof a) != 0) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %.9g, expected %.9g", x, y, a, b);
        return text;
      }
    }
  return "";
}

// Runs `body` at one thread and then at eight: the row loops must give the serial result.
template <typename Body>
void AtOneAndEightThreads(Body&& body) {
  const int was = omp_get_max_threads();
  for (int threads : {1, 8}) {
    omp_set_num_threads(threads);
    SCOPED_TRACE(testing::Message() << threads << " threads");
    body();
  }
  omp_set_num_threads(was);
}

}  // namespace erosion_test
