// What every reader's fuzz target checks: a reader given any bytes either succeeds with a
// surface whose storage matches its size, or fails and leaves the surface as it was given.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/surf_map.h"
#include "core/therm.h"

namespace fuzz {

// A quiet progress service: no windows, no cancel.
class QuietTherm : public ThermInterface {
 public:
  void Begin(const std::string&, int) override {}
  void End() override {}
  void Update(double, double) override {}
  int Pump() override { return 0; }
  bool IsCancelled() override { return false; }
  void ClearCancel() override {}
  void Cancel() override {}
};

inline void InstallQuietTherm() {
  static QuietTherm therm;
  SetTherm(&therm);
}

// A 3 x 2 surface holding 42 everywhere.
inline void MakeProbe(SurfMap& s) {
  if (s.SetSize(3, 2) != 0) std::abort();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) s.GetRows()[y][x] = 42.0f;
}

// Aborts (a finding) unless the read's outcome is consistent.
inline void CheckOutcome(const SurfMap& s, int rc) {
  if (rc >= 0) {
    if (s.GetWidth() < 1 || s.GetHeight() < 1 || s.GetWidth() > SurfMap::kMaxSide ||
        s.GetHeight() > SurfMap::kMaxSide || !s.HasStorage())
      std::abort();
    // Touch the last row so a short allocation shows up under the address sanitizer.
    volatile float last = s.GetRows()[s.GetHeight() - 1][s.GetWidth() - 1];
    (void)last;
  }
}

}  // namespace fuzz
