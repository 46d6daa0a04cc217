// The fractal terrains of the benchmarks: fBm sampled over a square patch of the noise, so the
// same terrain comes out at every size, more finely sampled.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "generate/frac_noise.h"
#include "generate/frac_parms.h"
#include "generate/random_generator.h"

struct FractalTerrainShape {
  int octaves = 8;
  double low = -10.0, span = 2.0;  // the patch: low .. low + span in x and y, at z = -10
  double offset = 0.0;             // added to the heights of about -1500..1500
  bool edges = true;               // edges of -10..10 degrees
};

// Sizes the surface to n x n and fills it; false when it cannot be allocated.
inline bool MakeFractalTerrain(SurfMap& surface, int n, const FractalTerrainShape& shape = {}) {
  if (surface.SetSize(n, n) != 0) return false;
  if (shape.edges) surface.SetEdges(-10.0, 10.0, 10.0, -10.0);
  FracParms parms;
  parms.octaves = shape.octaves;
  RandomGeneratorFerrow rng;
  FracNoise noise(&parms, &rng);
  noise.Reset();
  float** rows = surface.GetRows();
  core::ParallelRows(0, n, n, [&](int y) {
    for (int x = 0; x < n; ++x) {
      double h = noise.FBm(shape.low + shape.span * x / n, shape.low + shape.span * y / n, -10.0) * 1500.0;
      if (shape.offset != 0.0) h += shape.offset;
      rows[y][x] = static_cast<float>(h);
    }
  });
  surface.UpdateMinMax(false);
  return true;
}

// The default terrain of side n, made once and kept until another size is asked for.
inline const SurfMap& CachedTerrain(int n) {
  static SurfMap surface;
  if (surface.GetWidth() != n || !surface.HasStorage()) MakeFractalTerrain(surface, n);
  return surface;
}

// A copy of the heights, rows one after the other (the layout a peer library takes).
inline std::vector<float> HeightsCopy(const SurfMap& s) {
  const int64_t n = int64_t(s.GetWidth()) * s.GetHeight();
  std::vector<float> v(static_cast<size_t>(n));
  if (n) std::memcpy(v.data(), s.GetRows()[0], size_t(n) * sizeof(float));
  return v;
}
