// libFuzzer target for the PCX texture reader: any bytes give a consistent surface or a failure.
#include <cstddef>
#include <cstdint>

#include "fileio/pcx_format.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InstallQuietTherm();
  SurfMap s;
  fuzz::MakeProbe(s);
  uint8_t palette[768];
  (void)palette;
  const int rc = FileOperations::ReadPCX256(s, data, size, "fuzz.pcx", palette);
  fuzz::CheckOutcome(s, rc);
  return 0;
}
