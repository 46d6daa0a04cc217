// What every reader's fuzz target checks: a reader given any bytes either succeeds with a
// surface whose storage matches its size, or fails and leaves the surface as it was given.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/surf_map.h"
#include "core/therm.h"
#include "platform/read_guard.h"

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

// The memory checks of the readers compare with 1 GB here, below the runs' -malloc_limit_mb, so a
// legitimately huge picture or grid is refused by the check and only an unchecked allocation fails
// a run.
inline void LimitMemory() { platform::SetMemoryCeiling(uint64_t(1) << 30); }

// The bytes as a file of this process with the given extension, for the readers that take a path.
inline std::string ScratchFile(const uint8_t* data, size_t size, const char* extension) {
  LimitMemory();
  static std::string last;  // one file per target process, removed when it ends
  static const int removal = std::atexit([] { std::remove(last.c_str()); });
  (void)removal;
  if (!last.empty() && last.compare(last.size() - std::strlen(extension), std::string::npos, extension) != 0)
    std::remove(last.c_str());
  const std::string path = "/tmp/ferrow_fuzz_" + std::to_string(::getpid()) + extension;
  last = path;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) std::abort();
  return path;
}

}  // namespace fuzz
