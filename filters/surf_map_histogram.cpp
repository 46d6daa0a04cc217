// The height histogram of a surface.
#include <cmath>

#include "core/surf_map.h"
#include "core/therm.h"
#include "platform/c_locale.h"

int SurfMap::ComputeHistogram(int* counts, int bins, float low, float high, int* below, int* above) const {
  if (!counts || bins <= 0) return 0;
  for (int i = 0; i < bins; ++i) counts[i] = 0;
  int under = 0, over = 0;
  ThermInterface& therm = GetTherm();
  therm.ClearCancel();
  therm.Begin(platform::FormatC("Calculating histogram with %d bins", bins), 9);
  const float range = high - low;
  const float scale = static_cast<float>(bins);
  int result = 0;
  const int rows = rows_ ? height_ : 0;
  for (int y = 0; y < rows; ++y) {
    if (therm.IsCancelled()) {
      therm.ClearCancel();
      result = -1;
      break;
    }
    if (y % 128 == 0) {
      therm.Update(y, rows);
      therm.Pump();
    }
    const float* row = rows_[y];
    for (int x = 0; x < width_; ++x) {
      const float h = row[x];
      if (std::isnan(h)) continue;
      float q = (h - low) * scale / range;
      // A zero range leaves 0 / 0 for the heights on it: they belong to the first bin.
      if (std::isnan(q)) q = 0;
      // A height under low is below the range, also within one bin width of it (truncating
      // toward zero would put those in bin 0). Comparing before converting keeps infinities and
      // huge quotients out of the integer conversion.
      if (q < 0.0f) {
        ++under;
      } else if (q >= scale) {
        ++over;
      } else {
        ++counts[static_cast<int>(q)];
      }
    }
  }
  therm.End();
  if (below) *below = under;
  if (above) *above = over;
  return result;
}
