/*
 * Merges heights sample by sample under a numbered operation. BlendSurfaces picks a source sample
 * for each destination sample according to the fit and passes both heights to BlendParms::Apply.
 * ApplyBlendOperation has its own table for a single height, and SurfMap::Combine merges two
 * equally sized surfaces through CombineValues. The two operation tables look alike but are not
 * interchangeable.
 */
#include "filters/blend.h"

#include <algorithm>
#include <cmath>

#include "core/combine.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/row_loop.h"
#include "generate/random_generator.h"

float BlendParms::Apply(float o, float s) const {
  // The draw is made before the operation is looked at, so it advances the shared generator even
  // for operations that ignore the source.
  if (Modifier() == kRandomUniform) s = s * SharedRandomGenerator().Uniform();
  else if (Modifier() == kRandomGaussian) s = s * SharedRandomGenerator().Gaussian();
  const float k = strength;
  switch (Operation()) {
    // Strength is the share of the old height that stays: o = 10, s = 20, k = 0.25 gives 17.5,
    // whereas operation 0 of ApplyBlendOperation gives 12.5.
    case 0: return s + k * (o - s);
    case 1: return o + s * k;
    case 2: return o - s * k;
    case 3: return s * k * o;
    case 4: {
      float d = s * k;
      // A divisor this near zero becomes 1, which leaves the old height as it was.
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
  // Fit values other than 1 and 2 pair samples one to one, so unequal sizes would read outside the
  // source.
  if (!stretch && !tile && (dw != sw || dh != sh)) return -2;
  // A destination of one column (or row) reads the source's first one.
  const float across = dw > 1 ? float(sw - 1) / float(dw - 1) : 0.0f;
  const float down = dh > 1 ? float(sh - 1) / float(dh - 1) : 0.0f;
  const float* const* src = s->GetRows();
  // Stretching 9 source columns over 5 gives a step of 2, so x = 3 reads column 6; tiling with sw
  // = 3 reads column 0 there.
  auto source = [&](int x, int y) {
    return stretch ? s->Interpolate(double(float(x) * across), double(float(y) * down))
           : tile  ? src[y % sh][x % sw]
                   : src[y][x];
  };
  core::RowLoop loop("Blending Surfaces", 7);
  const uint32_t modifier = parms->Modifier();
  bool completed;
  if (modifier == BlendParms::kRandomUniform || modifier == BlendParms::kRandomGaussian) {
    // Each sample draws from the one generator: the draws go to the samples in row order.
    completed = loop.Serial(0, dh, core::kRowBlock, [&](int y) {
      for (int x = 0; x < dw; ++x) d->SetSample(x, y, parms->Apply(d->GetRows()[y][x], source(x, y)));
    });
  } else {
    completed = loop.Parallel(0, dh, dw, [&](int y) {
      d->SetRowSamples(y, 0, dw, [&](int x, float old) { return parms->Apply(old, source(x, y)); });
    });
  }
  return loop.Finish(completed);
}

void SurfMap::Combine(const SurfMap& a, int operation, const SurfMap& b) {
  // Surfaces without rows or of differing sizes leave this one unchanged, with no report to the
  // caller.
  if (!rows_ || !a.rows_ || !b.rows_ || a.width_ != width_ || b.width_ != width_ || a.height_ != height_ ||
      b.height_ != height_)
    return;
  // `a` may be this surface itself: then a's sample is the one being replaced.
  const bool self = &a == this;
  core::ParallelRows(0, height_, width_, [&](int y) {
    const float* av = a.rows_[y];
    const float* bv = b.rows_[y];
    // When `a` is another surface, the height being replaced is no operand: the combine takes its
    // inputs from `a` and `b`.
    SetRowSamples(y, 0, width_, [&](int x, float old) { return CombineValues(self ? old : av[x], bv[x], unsigned(operation)); });
  });
}
