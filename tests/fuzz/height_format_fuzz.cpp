// libFuzzer target for one height-format decoder (chosen by FERROW_FUZZ_FORMAT when built): any
// bytes give a grid that matches its size, or a failure that leaves the grid empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fileio/binary_import.h"
#include "fileio/height_formats.h"
#include "fuzz_support.h"

namespace {

using namespace FileOperations;

int Decode(const uint8_t* data, size_t size, HeightGrid& grid) {
  ReadWindow window;
  switch (FERROW_FUZZ_FORMAT) {
    case 0: return DecodeMAT(data, size, grid);
    case 1: return DecodeMDR(data, size, grid);
    case 2:
      // The first bytes of the input choose a read window.
      if (size > 4) window = ReadWindow{data[0] % 8, data[1] % 8, data[2] % 8, data[3] % 8};
      return DecodeMuse(data, size, window, grid);
    case 3: return DecodeSTM(data, size, grid);
    case 4: return DecodeTGASurface(data, size, grid);
    case 5: return DecodeUSGSDEM(data, size, grid);
    case 6:
      if (size > 4) window = ReadWindow{data[size - 1] % 8, data[size - 2] % 8, data[size - 3] % 4, 0};
      return DecodeDTEDCell(data, size, window, grid);
    case 7: return DecodeTerragen(data, size, grid);
    case 8: return DecodeVistapro(data, size, grid);
    case 9: return DecodeBT(data, size, grid);
    default: {
      // A BIL header (up to the first NUL) and the raw samples after it, the header's block taken
      // onto a surface block of the file block's size.
      size_t split = 0;
      while (split < size && data[split] != 0) ++split;
      BinFileIO::BinFileParms parms;
      BinFileIO::Edges edges;
      BinFileIO::ParseBilHeader(std::string(reinterpret_cast<const char*>(data), split), parms, edges);
      const uint8_t* raw = split < size ? data + split + 1 : data + size;
      const size_t rawSize = split < size ? size - split - 1 : 0;
      const int w = parms.fileWidth > 256 ? 256 : parms.fileWidth, h = parms.fileHeight > 256 ? 256 : parms.fileHeight;
      return BinFileIO::DecodeBinary(raw, rawSize, parms, {0, 0, parms.fileWidth - 1, parms.fileHeight - 1}, w, h, grid);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InstallQuietTherm();
  fuzz::LimitMemory();
  HeightGrid grid;
  const int rc = Decode(data, size, grid);
  if (rc >= 0) {
    if (grid.width < 1 || grid.height < 1 || grid.samples.size() != size_t(grid.width) * size_t(grid.height)) std::abort();
    volatile float last = grid.samples.back();
    (void)last;
  }
  return 0;
}
