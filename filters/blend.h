// Blending: the rules that merge one set of heights into another.
//
// BlendParms is the surface blend record, applied sample by sample by BlendSurfaces (Edit > Fade
// to Prior mixes the surface with the last undo entry's snapshot this way); ApplyBlendOperation is
// the paint brush's combine of one sample; SurfMap::Combine (declared with the surface) merges a
// calculated surface into the document's through a CombineOp. The two per-sample tables differ in
// two rows: the record's operation 0 moves from the source towards the old value and its 8 ignores
// the strength; the brush's 0 moves from the old value towards the new one and its 8 needs a
// strength of at least 1e-4.
#pragma once

#include <cstdint>

class SurfMap;

struct BlendParms {
  // mode: bits 0-3 the source modifier (2: times a uniform draw of the program-wide generator, 3:
  // times a Gaussian draw, otherwise none), bits 4-7 the operation, bits 18-19 the fit.
  static constexpr uint32_t kRandomUniform = 2, kRandomGaussian = 3;
  static constexpr uint32_t kFitStretch = 0x40000, kFitTile = 0x80000;

  uint32_t mode = 0;
  float strength = 0;

  uint32_t Modifier() const { return mode & 0xF; }
  uint32_t Operation() const { return (mode >> 4) & 0xF; }
  uint32_t Fit() const { return (mode >> 18) & 3; }

  // The blended value of old o and source s with k the strength: 0 s + k (o - s), 1 o + s k,
  // 2 o - s k, 3 s k o, 4 o / (s k) (a divisor strictly within 1e-10 of zero taken as 1), 5 and 6
  // the smaller and the larger of o and s k, 7 o to the power s k, 8 s, 9 to 15 o.
  float Apply(float old, float source) const;
};

// Blends the source into the destination through the destination's selection weighting, with
// progress "Blending Surfaces" and Cancel. The source sample of destination sample (x, y) is, for
// the stretch fit, the source's Interpolate at x (sw - 1) / (dw - 1), y (sh - 1) / (dh - 1) (a side
// of one sample reads the first column or row), for the tile fit the sample at (x mod sw, y mod
// sh), and otherwise the sample at (x, y). 0; -1 for a missing surface or record or after a cancel
// (the flag cleared; the rows done stay blended); -2 when the fit needs equal sizes and they
// differ. The rows run in parallel unless the source modifier draws random numbers (the draws
// then go to the samples in row order).
int BlendSurfaces(SurfMap* destination, const SurfMap* source, const BlendParms* parms);

// The brush's combine of old o with value v at strength k, e = k v, by operation (mode bits 4-7):
// 0 o + k (v - o), 1 e + o, 2 o - e, 3 o k v, 4 o / e (o when e lies within 1e-10 of zero), 5 and 6
// the smaller and the larger of o and e, 7 o to the power e, 8 v when |k| >= 1e-4 (else o), 9 to 15
// o.
float ApplyBlendOperation(float old, float strength, float value, unsigned mode);
