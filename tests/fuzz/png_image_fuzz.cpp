// libFuzzer target for ReadPngImage from a real file: the road of colour textures (strip16 on)
// and of the lighting's blend textures (strip16 off). Any bytes give an image of at least 2 x 2,
// or a failure that leaves the buffer as it was.
//
// The same bytes from memory, handed over in bands (the road of height PNGs: single streams
// decoded beside libpng, files of independent bands on every core, libpng finishing whatever
// they stop at), must end as libpng's own decode ends, with its rows, each handed over once. (With
// ISA-L a stream whose code lengths overfill a code yet decode the image to its Adler-32 is read
// where zlib refuses it; such a stream needs right CRCs, which random changes all but never keep.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/png_image.h"
#include "core/video_buffer.h"
#include "fuzz_support.h"

namespace {

void CheckBandsAgainstLibpng(const uint8_t* data, size_t size) {
  PngReadOptions options;
  options.maxSide = 4096;
  PngPixels whole;
  const int expected = ReadPngPixels(data, size, options, whole);
  for (const bool anyOrder : {false, true}) {
    std::vector<uint8_t> image;
    std::vector<uint8_t> times;
    size_t rowBytes = 0;
    PngRowBands bands;
    bands.anyOrder = anyOrder;
    bands.start = [&](const PngPixels& header) {
      rowBytes = header.layout.rowBytes;
      image.assign(rowBytes * header.layout.height, 0);
      times.assign(header.layout.height, 0);
      return 0;
    };
    bands.rows = [&](uint32_t first, uint32_t count, const uint8_t* bytes) {
      if (uint64_t(first) + count > times.size()) std::abort();
      std::memcpy(image.data() + first * rowBytes, bytes, count * rowBytes);
      for (uint32_t r = first; r < first + count; ++r)
        if (++times[r] > 1) std::abort();
      return 0;
    };
    const int rc = ReadPngRows(data, size, options, bands);
    if (rc != expected || (rc == 0 && image != whole.pixels)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckBandsAgainstLibpng(data, size);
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
