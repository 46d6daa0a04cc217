// libFuzzer target for the picture loader behind the grey and colour picture readers (BMP, GIF,
// JPEG, PNG): any bytes give a picture of the size it claims, or a failure that leaves the
// picture alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/picture_loader.h"
#include "platform/read_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Legitimately huge pictures are refused by the loader's memory check below the run's limits.
  platform::SetMemoryCeiling(uint64_t(1) << 30);
  platform::Picture picture;
  picture.width = 1;
  picture.height = 1;
  picture.pixels = {7u};
  const int rc = platform::LoadPictureMemory(data, size, picture);
  if (rc == 0) {
    if (picture.width < 1 || picture.height < 1 ||
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height))
      std::abort();
  } else if (picture.width != 1 || picture.height != 1 || picture.pixels.size() != 1 || picture.pixels[0] != 7u) {
    std::abort();
  }
  return 0;
}
