// libFuzzer target for the HFZ file road: the bytes as a file read through the gzip layer (which
// passes plain data through) into a surface by the HFZ handler.
#include <cstddef>
#include <cstdint>

#include "fileio/hf2_formats.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InstallQuietTherm();
  const std::string path = fuzz::ScratchFile(data, size, ".hfz");
  SurfMap s;
  fuzz::MakeProbe(s);
  const int rc = FileOperations::FileIOHFZ().Read(s, path, "");
  fuzz::CheckOutcome(s, rc);
  return 0;
}
