// libFuzzer target for the 8-bit BMP surface reader: any bytes give a consistent surface or a failure.
#include <cstddef>
#include <cstdint>

#include "fileio/bmp_formats.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InstallQuietTherm();
  SurfMap s;
  fuzz::MakeProbe(s);
  uint8_t palette[768];
  (void)palette;
  const int rc = FileOperations::ReadBmpSurface(s, data, size, "fuzz.bmp");
  fuzz::CheckOutcome(s, rc);
  return 0;
}
