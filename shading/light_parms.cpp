#include "shading/light_parms.h"

#include <algorithm>
#include <cmath>

#include "core/surf_map.h"
#include "core/therm.h"

void LightParms::Prepare() {}

int LightParms::Shade(int x0, int y0, int x1, int y1, bool progress) {
  if (!surface_ || !texture_ || !surface_->GetRows() || texture_->IsEmpty()) return 0;
  const int w = std::min(surface_->GetWidth(), texture_->GetWidth());
  const int h = std::min(surface_->GetHeight(), texture_->GetHeight());
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, w - 1);
  y1 = std::min(y1, h - 1);
  if (x0 > x1 || y0 > y1) return 0;
  float lo = 0, hi = 1;
  surface_->GetMinMax(lo, hi);
  const float span = hi - lo;
  float** rows = surface_->GetRows();
  // Grey by height with a simple slope term, until the full engine lands.
#pragma omp parallel for schedule(static)
  for (int y = y0; y <= y1; ++y) {
    uint8_t* out = texture_->GetRow(y);
    const int yn = std::min(y + 1, h - 1);
    for (int x = x0; x <= x1; ++x) {
      const int xn = std::min(x + 1, w - 1);
      float v = std::fabs(span) > 1e-20f ? (rows[y][x] - lo) / span : 0.5f;
      float dx = rows[y][xn] - rows[y][x], dy = rows[yn][x] - rows[y][x];
      float lit = std::clamp(0.75f * v + 0.25f + 0.5f * (dy - dx) / (std::fabs(span) > 1e-20f ? span : 1.0f) * 8.0f,
                             0.0f, 1.0f);
      uint8_t g = static_cast<uint8_t>(lit * 255.0f);
      uint8_t* p = out + int64_t(x) * 4;
      p[0] = g;
      p[1] = g;
      p[2] = g;
      p[3] = 0;
    }
  }
  (void)progress;
  return 0;
}
