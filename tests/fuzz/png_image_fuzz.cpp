// libFuzzer target for ReadPngImage from a real file: the road of colour textures (strip16 on)
// and of the lighting's blend textures (strip16 off). Any bytes give an image of at least 2 x 2,
// or a failure that leaves the buffer as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/png_image.h"
#include "core/video_buffer.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::ScratchFile(data, size, ".png");
  for (const bool strip16 : {true, false}) {
    VideoBuffer buffer(2, 2);
    buffer.SetPixel(1, 1, 0x12345678u);
    const int rc = ReadPngImage(path, buffer, strip16);
    if (rc == 0) {
      if (buffer.GetWidth() < 2 || buffer.GetHeight() < 2) std::abort();
      volatile uint32_t last = buffer.GetPixel(buffer.GetWidth() - 1, buffer.GetHeight() - 1);
      (void)last;
    } else if (rc > 0 || buffer.GetWidth() != 2 || buffer.GetHeight() != 2 || buffer.GetPixel(1, 1) != 0x12345678u) {
      std::abort();
    }
  }
  return 0;
}
