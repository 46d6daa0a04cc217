// The scaling record of the Scale command, also applied to generated heights before they are
// combined into the surface: type 0 multiplies by `high`, 1 multiplies by `high` at or above the
// break value and by `low` below it, 2 spans the surface's cached range onto low .. high.
// Heights are in the surface's own units. Editing and applying it belong to the height filters
// (filters/height_arithmetic.cpp), which only they and the layers above them call.
#pragma once

class SurfMap;

struct SurfaceScaleParms {
  int type = 0;
  double high = 1.0;
  double breakValue = 0.0;
  double low = -1.0;

  bool operator==(const SurfaceScaleParms&) const = default;

  // Runs "Surface Scaling" on a copy; OK copies it back. The dialog's result (1 for OK).
  int Edit();
  // Type 1: SurfMap::ScaleBroken (high, low, break); type 2: SurfMap::ScaleToRange (low, high);
  // otherwise SurfMap::Multiply (high) when high is more than 1e-10 from 1, else nothing (0).
  // The worker's result.
  int Apply(SurfMap& surface) const;
};
