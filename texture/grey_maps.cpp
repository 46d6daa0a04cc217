// The grey maps of the Texture menu computed here: ambient occlusion, the shadow mask and the
// three discontinuity maps. Rows run in parallel under the progress window (core/row_loop.h);
// every pixel is that of the plain serial loop.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "shading/light_parms.h"
#include "shading/shade_math.h"
#include "texture/horizon_tracer.h"
#include "core/row_loop.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The cast keeps the low eight bits, so grey has to be within 0..255 already: 256 would turn
// black. The offset is computed in 64 bits.
inline void PutGrey(VideoBuffer& texture, int x, int y, int grey) {
  uint8_t* p = texture.GetRow(y) + int64_t(x) * 4;
  p[0] = p[1] = p[2] = uint8_t(grey);
  p[3] = 0;
}

// The tracer over the surface's heights, its spacings in metres: the lighting's metres per degree
// along both axes, so heights and distances share one unit and the angles mean what they say.
HorizonTracer MakeTracer(const SurfMap& s, int rays, int maxSteps) {
  double left, right, top, bottom;
  s.GetEdges(left, right, top, bottom);
  return HorizonTracer(s.GetRows(), s.GetWidth(), s.GetHeight(), rays, maxSteps,
                       (right - left) * LightParms::kMetresPerDegree, (bottom - top) * LightParms::kMetresPerDegree,
                       true);
}

// A map of one value per interior sample (border samples 0), stretched from its smallest to its
// largest value (the border's zeros included) onto 0..255.
template <typename ValueAt>
int StretchedInteriorMap(SurfMap& s, const char* text, ValueAt&& valueAt) {
  // Works in two passes, because the stretch needs the extremes of the whole map before any pixel
  // can be written. The first pass fills grid, the second turns it into greys.
  VideoBuffer* texture = s.GetTexture();
  if (!texture || texture->IsEmpty() || !s.HasStorage()) return 0;
  // Texture and surface may differ in size; only the part common to both is computed and drawn.
  const int w = std::min(s.GetWidth(), texture->GetWidth()), h = std::min(s.GetHeight(), texture->GetHeight());
  const float* const* rows = s.GetRows();
  std::vector<float> grid(size_t(w) * size_t(h), 0.0f);
  // Each row records its own extremes, so parallel rows write to no shared value; they are merged
  // after the pass.
  std::vector<float> rowMin(size_t(h), 0.0f), rowMax(size_t(h), 0.0f);
  core::RowLoop loop(text, 7);
  if (!loop.Parallel(0, h, w, [&](int y) {
        float* out = grid.data() + size_t(y) * size_t(w);
        // The first and last rows and columns are skipped so that valueAt can read all eight
        // neighbours. They keep the 0 that grid was filled with.
        if (y > 0 && y < h - 1)
          for (int x = 1; x < w - 1; ++x) out[x] = valueAt(rows, x, y);
        float lo = out[0], hi = out[0];
        for (int x = 1; x < w; ++x) {
          lo = std::min(lo, out[x]);
          hi = std::max(hi, out[x]);
        }
        rowMin[size_t(y)] = lo;
        rowMax[size_t(y)] = hi;
      }))
    return loop.Finish(false);
  const float lo = *std::min_element(rowMin.begin(), rowMin.end());
  const float hi = *std::max_element(rowMax.begin(), rowMax.end());
  // The small term keeps a map of equal values from dividing zero by zero; it then comes out
  // black.
  const float divisor = hi - lo + 1e-10f;
  return loop.Finish(loop.Parallel(0, h, w, [&](int y) {
    const float* in = grid.data() + size_t(y) * size_t(w);
    // The border is black only if no value is below 0. With extremes -2 and 6, a border 0 becomes
    // 2 * 255 / 8 = 63.75 before the conversion to an integer.
    for (int x = 0; x < w; ++x) PutGrey(*texture, x, y, shading::TruncSat((in[x] - lo) * 255.0f / divisor) & 0xFF);
  }));
}

}  // namespace

int SurfMap::ComputeAmbientOcclusion(int rays, int maxSteps) {
  VideoBuffer* texture = GetTexture();
  if (!texture || texture->IsEmpty() || !rows_) return 0;
  HorizonTracer tracer = MakeTracer(*this, rays, maxSteps);
  tracer.PrepareLongRays();
  const HorizonTracer::RayTable table = tracer.MakeRayTable();
  const int w = std::min(width_, texture->GetWidth()), h = std::min(height_, texture->GetHeight());
  const int n = tracer.RayCount();
  // A ray's share runs from 0 at a horizon angle of +90 degrees to pi at -90, so n * pi is the
  // largest possible sum. Angles of 0 on every ray give 0.5 and grey 127.
  const double divisor = n * kPi;
  core::RowLoop loop("Generating ambient occlusion map", 7);
  // One tracer and one ray table, both built before the loop, serve all rows. The work per row is
  // stated as w * n because each pixel follows n rays.
  return loop.Finish(loop.Parallel(0, h, int64_t(w) * n, [&](int y) {
    for (int x = 0; x < w; ++x) {
      double open = 0.0;
      for (int k = 0; k < n; ++k) open += kPi / 2 - tracer.HorizonAngle(x, y, table, k);
      const double value = std::clamp(open / divisor, 0.0, 1.0);
      PutGrey(*texture, x, y, int(value * 255.0));
    }
  }));
}

int SurfMap::ComputeShadowMask(float azimuth, float elevation) {
  VideoBuffer* texture = GetTexture();
  if (!texture || texture->IsEmpty() || !rows_) return 0;
  // The step limit is the surface's longer side in samples.
  HorizonTracer tracer = MakeTracer(*this, 2, std::max(width_, height_));
  const float a = float(azimuth * kPi / 180.0), e = float(elevation * kPi / 180.0);
  const HorizonTracer::Light light = tracer.MakeLight(std::cos(a), std::sin(a), e);
  const int w = std::min(width_, texture->GetWidth()), h = std::min(height_, texture->GetHeight());
  // One buffer per worker, picked by RowWorker, so rows running at the same time do not overwrite
  // each other's flags. RowRisesAbove gets no width, hence room for a full surface row even where
  // the texture is narrower.
  std::vector<std::vector<uint8_t>> scratch(static_cast<size_t>(core::RowWorkers()),
                                            std::vector<uint8_t>(static_cast<size_t>(width_)));
  core::RowLoop loop("Generating shadow map", 7);
  return loop.Finish(loop.Parallel(0, h, w, [&](int y) {
    uint8_t* rises = scratch[size_t(core::RowWorker())].data();
    tracer.RowRisesAbove(y, light, rises);
    uint8_t* row = texture->GetRow(y);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = row + int64_t(x) * 4;
      // The shadow is drawn over whatever the texture shows.
      if (rises[x]) p[0] = p[1] = p[2] = 0;
      p[3] = 0;
    }
  }));
}

int SurfMap::ComputeDifferentialMap() {
  // Sums the absolute differences to the eight neighbours, the four straight ones counting double.
  // A lone sample 1 above flat ground gives 12 at itself, 2 beside it and 1 diagonally; an even
  // slope gives a constant above 0.
  return StretchedInteriorMap(*this, "Calculating differential map", [](const float* const* r, int x, int y) {
    const float a = r[y][x];
    const float straight = std::fabs(r[y][x - 1] - a) + std::fabs(r[y][x + 1] - a) + std::fabs(r[y - 1][x] - a) +
                           std::fabs(r[y + 1][x] - a);
    const float diagonal = std::fabs(r[y - 1][x - 1] - a) + std::fabs(r[y - 1][x + 1] - a) +
                           std::fabs(r[y + 1][x - 1] - a) + std::fabs(r[y + 1][x + 1] - a);
    return 2.0f * straight + diagonal;
  });
}

int SurfMap::ComputeC0DiscontinuityMap() {
  // The Sobel operator's two gradients.
  return StretchedInteriorMap(*this, "Calculating C0 discontinuity map", [](const float* const* r, int x, int y) {
    const float sx = (r[y - 1][x + 1] + 2.0f * r[y][x + 1] + r[y + 1][x + 1]) -
                     (r[y - 1][x - 1] + 2.0f * r[y][x - 1] + r[y + 1][x - 1]);
    const float sy = (r[y - 1][x - 1] + 2.0f * r[y - 1][x] + r[y - 1][x + 1]) -
                     (r[y + 1][x - 1] + 2.0f * r[y + 1][x] + r[y + 1][x + 1]);
    // The sum of absolute values stands in for the gradient's length and avoids a square root. A
    // slope of 1 per sample along x gives sx = 8 and so a result of 1; the stretch to 0..255
    // largely cancels this scale.
    return (std::fabs(sx) + std::fabs(sy)) / 8.0f;
  });
}

int SurfMap::ComputeC1DiscontinuityMap() {
  // Eight times the sample less its neighbours: 0 on any even slope, positive on peaks, negative
  // in pits. The sign is kept, so level ground is usually not black. A lone sample 3 above flat
  // ground gives 8 at itself and -1 around it, and the stretch then puts 0 at 255 / 9, about 28.
  return StretchedInteriorMap(*this, "Calculating C1 discontinuity map", [](const float* const* r, int x, int y) {
    const float around = r[y - 1][x - 1] + r[y - 1][x] + r[y - 1][x + 1] + r[y][x - 1] + r[y][x + 1] +
                         r[y + 1][x - 1] + r[y + 1][x] + r[y + 1][x + 1];
    return (8.0f * r[y][x] - around) / 3.0f;
  });
}
