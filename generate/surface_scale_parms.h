// The scaling record applied to generated heights before they are combined into the surface:
// type 0 multiplies by `high`, 1 scales with a break value, 2 scales to the range low..high.
// Heights are in the surface's own units. Applying it to a surface belongs to the height filters.
#pragma once

struct SurfaceScaleParms {
  int type = 0;
  double high = 1.0;
  double breakValue = 0.0;
  double low = -1.0;

  bool operator==(const SurfaceScaleParms&) const = default;
};
