// libFuzzer target for ".remap" files: any text either is refused with the curve unchanged or
// reads as a curve of values within 0..1 whose file reads back as the same file (the values keep
// their five decimals), and no text keeps the reader going without reading it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "filters/altitude_curve.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LimitMemory();
  const std::string text(reinterpret_cast<const char*>(data), size);
  AltitudeCurve curve;
  curve.values = {0.5f, 0.25f};
  const AltitudeCurve before = curve;
  if (curve.LoadText(text) != 0) {
    if (!(curve == before)) std::abort();
    return 0;
  }
  for (float v : curve.values)
    if (!(v >= 0.0f && v <= 1.0f)) std::abort();
  if (!std::isfinite(curve.scaleMinimum) || !std::isfinite(curve.scaleMaximum)) std::abort();
  const std::string written = curve.BlockText();
  AltitudeCurve back;
  if (back.LoadText(written) != 0 || back.BlockText() != written) std::abort();
  return 0;
}
