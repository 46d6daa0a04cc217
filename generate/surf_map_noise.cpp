// The two noise methods of the surface. Each row draws from its own generator derived from the
// seed and the row number, so one seed makes the same terrain at any thread count.
#include <cmath>

#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "generate/random_generator.h"
#include "platform/host.h"

namespace {

// new = h + r a - a / 2 with r uniform in [0, 1) and a = amplitude(h), through the selection.
template <typename Amplitude>
void AddUniformNoise(SurfMap& surface, int seed, Amplitude amplitude) {
  float** rows = surface.GetRows();
  if (!rows) return;
  const int w = surface.GetWidth(), h = surface.GetHeight();
  core::ParallelRows(0, h, w, [&](int y) {
    RandomGeneratorFerrow rng = RandomGeneratorFerrow::ForRow(static_cast<unsigned>(seed), y);
    float* row = rows[y];
    for (int x = 0; x < w; ++x) {
      const float r = rng.Uniform();
      const float a = amplitude(row[x]);
      const float v = row[x] + r * a - a * 0.5f;
      surface.SetSample(x, y, v);
    }
  });
}

}  // namespace

void SurfMap::AddPercentageNoise(float percent, int seed) {
  GetTherm().ClearCancel();
  platform::WaitCursor wait;
  const float p = percent * 0.01f;
  AddUniformNoise(*this, seed, [p](float h) { return std::fabs(h) * p; });
  UpdateMinMax(false);
}

void SurfMap::AddAbsoluteNoise(float magnitude, int seed) {
  platform::WaitCursor wait;
  AddUniformNoise(*this, seed, [magnitude](float) { return magnitude; });
  UpdateMinMax(false);
}
