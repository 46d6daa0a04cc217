// SRTM hole healing: voids (-32768) take the value of a neighbour that has data, pass after pass,
// so holes close from their rims inwards.
#include <cmath>
#include <vector>

#include "core/row_loop.h"
#include "core/surf_map.h"

namespace {

// Rotates the neighbour tried first; it runs on for the life of the program.
unsigned gHealCounter = 0;

constexpr int kNeighbourX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kNeighbourY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

bool IsVoid(float h) { return std::fabs(h + 32768.0f) < 1e-4f; }

}  // namespace

void SurfMap::HealSRTMHoles() {
  core::RowLoop loop("Healing SRTM Data Holes", 1);
  const int w = width_, h = height_;
  // Too narrow for an interior and an inner neighbour on each side: nothing to heal from.
  if (loop.Cancelled() || !rows_ || w < 3 || h < 3) return;
  std::vector<float> copy(static_cast<size_t>(w) * static_cast<size_t>(h));
  auto at = [&](int x, int y) { return copy[static_cast<size_t>(y) * static_cast<size_t>(w) + x]; };
  bool changed = true;
  for (int pass = 0; pass < 200 && changed; ++pass) {
    changed = false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) copy[static_cast<size_t>(y) * static_cast<size_t>(w) + x] = rows_[y][x];
    for (int y = h - 2; y >= 1; --y)
      for (int x = w - 2; x >= 1; --x) {
        if (!IsVoid(at(x, y))) continue;
        for (int tried = 0; tried < 8; ++tried) {
          const unsigned k = gHealCounter++ % 8u;
          const float v = at(x + kNeighbourX[k], y + kNeighbourY[k]);
          if (!IsVoid(v)) {
            rows_[y][x] = v;
            changed = true;
            break;
          }
        }
      }
    for (int y = 1; y <= h - 2; ++y) {
      if (IsVoid(at(0, y))) rows_[y][0] = at(1, y), changed = true;
      if (IsVoid(at(w - 1, y))) rows_[y][w - 1] = at(w - 2, y), changed = true;
    }
    for (int x = 1; x <= w - 2; ++x) {
      if (IsVoid(at(x, 0))) rows_[0][x] = at(x, 1), changed = true;
      if (IsVoid(at(x, h - 1))) rows_[h - 1][x] = at(x, h - 2), changed = true;
    }
    const int cx[4] = {0, w - 1, 0, w - 1}, cy[4] = {0, 0, h - 1, h - 1};
    const int ix[4] = {1, w - 2, 1, w - 2}, iy[4] = {1, 1, h - 2, h - 2};
    for (int c = 0; c < 4; ++c)
      if (IsVoid(at(cx[c], cy[c]))) rows_[cy[c]][cx[c]] = at(ix[c], iy[c]), changed = true;
    if (!loop.Step(pass, 200)) break;
  }
}
