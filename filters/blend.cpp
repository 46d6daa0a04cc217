#include "filters/blend.h"

#include <algorithm>
#include <cmath>

#include "core/combine.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "generate/random_generator.h"

float BlendParms::Apply(float o, float s) const {
  if (Modifier() == kRandomUniform) s = s * SharedRandomGenerator().Uniform();
  else if (Modifier() == kRandomGaussian) s = s * SharedRandomGenerator().Gaussian();
  const float k = strength;
  switch (Operation()) {
    case 0: return s + k * (o - s);
    case 1: return o + s * k;
    case 2: return o - s * k;
    case 3: return s * k * o;
    case 4: {
      float d = s * k;
      if (d > -1e-10f && d < 1e-10f) d = 1.0f;
      return o / d;
    }
    case 5: {
      const float e = s * k;
      return e < o ? e : o;
    }
    case 6: {
      const float e = s * k;
      return o > e ? o : e;
    }
    case 7: return powf(o, s * k);
    case 8: return s;
    default: return o;
  }
}

float ApplyBlendOperation(float o, float k, float v, unsigned mode) {
  const float e = k * v;
  switch ((mode >> 4) & 0xF) {
    case 0: return o + k * (v - o);
    case 1: return e + o;
    case 2: return o - e;
    case 3: return o * k * v;
    case 4: return std::fabs(e) <= 1e-10f ? o : o / e;
    case 5: return e < o ? e : o;
    case 6: return o > e ? o : e;
    case 7: return powf(o, e);
    case 8: return std::fabs(k) >= 1e-4f ? v : o;
    default: return o;
  }
}

int BlendSurfaces(SurfMap* d, const SurfMap* s, const BlendParms* parms) {
  if (!d || !s || !parms || !d->HasStorage() || !s->HasStorage()) return -1;
  const int dw = d->GetWidth(), dh = d->GetHeight(), sw = s->GetWidth(), sh = s->GetHeight();
  const uint32_t fit = parms->Fit();
  const bool stretch = fit == 1, tile = fit == 2;
  if (!stretch && !tile && (dw != sw || dh != sh)) return -2;
  // A destination of one column (or row) reads the source's first one.
  const float across = dw > 1 ? float(sw - 1) / float(dw - 1) : 0.0f;
  const float down = dh > 1 ? float(sh - 1) / float(dh - 1) : 0.0f;
  const float* const* src = s->GetRows();
  float** rows = d->GetRows();
  auto row = [&](int y) {
    for (int x = 0; x < dw; ++x) {
      const float source = stretch ? s->Interpolate(double(float(x) * across), double(float(y) * down))
                           : tile  ? src[y % sh][x % sw]
                                   : src[y][x];
      d->SetSample(x, y, parms->Apply(rows[y][x], source));
    }
  };
  ThermInterface& therm = GetTherm();
  therm.Begin("Blending Surfaces", 7);
  const bool draws = parms->Modifier() == BlendParms::kRandomUniform || parms->Modifier() == BlendParms::kRandomGaussian;
  for (int start = 0; start < dh; start += core::kRowBlock) {
    if (therm.IsCancelled()) break;
    const int end = std::min(start + core::kRowBlock, dh);
    if (draws) {
      for (int y = start; y < end && !therm.IsCancelled(); ++y) row(y);
    } else {
      core::ParallelRows(start, end, dw, row);
    }
    therm.Update(end, dh);
    therm.Pump();
  }
  therm.End();
  if (!therm.IsCancelled()) return 0;
  therm.ClearCancel();
  return -1;
}

void SurfMap::Combine(const SurfMap& a, int operation, const SurfMap& b) {
  if (!rows_ || !a.rows_ || !b.rows_ || a.width_ != width_ || b.width_ != width_ || a.height_ != height_ ||
      b.height_ != height_)
    return;
  // `a` may be this surface itself: each sample is read before it is written.
  core::ParallelRows(0, height_, width_, [&](int y) {
    for (int x = 0; x < width_; ++x) SetSample(x, y, CombineValues(a.rows_[y][x], b.rows_[y][x], unsigned(operation)));
  });
}
