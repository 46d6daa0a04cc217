// libFuzzer target for the HF2 / HFZ reader: any bytes, plain or gzip, must give either a grid
// that matches its header or a negative result that leaves the grid alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fileio/hf2_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Hf2Grid grid;
  grid.width = 1;
  grid.height = 1;
  grid.samples = {42.0f};
  int codec = 0;
  int rc = HF2ReadGridFromMemory(data, size, grid, &codec);
  if (rc == 0) {
    if (grid.width < 1 || grid.height < 1 ||
        grid.samples.size() != size_t(grid.width) * size_t(grid.height))
      std::abort();
  } else if (rc > 0 || grid.width != 1 || grid.height != 1 || grid.samples.size() != 1 ||
             grid.samples[0] != 42.0f) {
    std::abort();
  }
  return 0;
}
