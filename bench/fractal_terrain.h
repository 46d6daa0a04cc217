// The fractal terrain of the shading and PNG benchmarks: eight octaves of fBm over edges of
// -10..10 degrees, heights of about -1500..1500.
#pragma once

#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "generate/frac_noise.h"
#include "generate/frac_parms.h"
#include "generate/random_generator.h"

// Sizes the surface to n x n and fills it; false when it cannot be allocated.
inline bool MakeFractalTerrain(SurfMap& surface, int n) {
  if (surface.SetSize(n, n) != 0) return false;
  surface.SetEdges(-10.0, 10.0, 10.0, -10.0);
  FracParms parms;
  parms.octaves = 8;
  RandomGeneratorFerrow rng;
  FracNoise noise(&parms, &rng);
  noise.Reset();
  float** rows = surface.GetRows();
  core::ParallelRows(0, n, n, [&](int y) {
    for (int x = 0; x < n; ++x)
      rows[y][x] = static_cast<float>(noise.FBm(-10.0 + 2.0 * x / n, -10.0 + 2.0 * y / n, -10.0) * 1500.0);
  });
  surface.UpdateMinMax(false);
  return true;
}
