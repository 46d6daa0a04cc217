// libFuzzer target for the colour-image texture and grey-image surface handlers reading a real file:
// a picture named .png goes through ReadPngImage (texture) or the PNG surface reader (grey), any
// other through the picture loader. Each read gives a consistent surface or a failure.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fileio/image_formats.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InstallQuietTherm();
  const bool png = size >= 4 && std::memcmp(data, "\x89PNG", 4) == 0;
  const std::string path = fuzz::ScratchFile(data, size, png ? ".png" : ".bmp");
  {
    SurfMap s;
    fuzz::MakeProbe(s);
    fuzz::CheckOutcome(s, FileOperations::FileIOImage().Read(s, path, ""));
  }
  SurfMap s;
  fuzz::MakeProbe(s);
  fuzz::CheckOutcome(s, FileOperations::FileIOGrayImage().Read(s, path, ""));
  return 0;
}
