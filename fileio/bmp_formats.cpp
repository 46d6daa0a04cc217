/*
 * Converts between 8-bit uncompressed BMP pixels and surface heights. Reading opens the file as
 * FileBytes and hands the bytes to ReadBmpSurface, which checks signature, length, format,
 * dimensions and pixel bytes in that order before a grid is allocated. Writing scales the
 * surface's range to 0..255 and sends headers, grey palette and rows through an AtomicOutput that
 * is finished only after a whole write. WritesBack decides whether a picture on disk has the size
 * and grey palette that Write would produce.
 */
#include "fileio/bmp_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "fileio/byte_order.h"
#include "fileio/format_support.h"
#include "fileio/height_grid.h"
#include "platform/bmp_codec.h"

namespace FileOperations {
namespace {

constexpr uint32_t kHeaderBytes = 54;

}  // namespace

int IdentifyBmp8(const uint8_t* data, size_t size) {
  // 34 bytes reach to the end of the last field read here, the 4-byte compression at offset 30.
  if (!data || size < 34 || data[0] != 'B' || data[1] != 'M') return 0;
  // Read as signed, so a top-down file, whose stored height is negative, fails h > 4 and is not
  // claimed.
  const int32_t w = GetLE32Signed(data + 18), h = GetLE32Signed(data + 22);
  if (GetLE16(data + 28) != 8 || GetLE32(data + 30) != 0) return 0;
  return w > 4 && w < 100000 && h > 4 && h < 100000 ? int(ReadSurface) : 0;
}

FileIOBMPSurf::FileIOBMPSurf()
    : FileIOWithInfo("8-bit BMP Surface (8-bit)", "8-bit BMP Surface (8-bit) (*.bmp)", "*.bmp",
                     ReadSurface | WriteSurface) {}

int FileIOBMPSurf::Identify(const uint8_t* data, size_t size) const { return IdentifyBmp8(data, size); }

// The reader's refusals are reasons (SetReadProblem) that the file road adds to the one message
// naming the file, so a refused file shows one message, not the reader's and then the road's.
int ReadBmpSurface(SurfMap& surface, const uint8_t* data, uint64_t size, const std::string& name, const FileBytes* bytes) {
  // The signature is tested before the length: a 20-byte text file gives -3, while 20 bytes
  // starting with "BM" give -2.
  if (size < 2 || data[0] != 'B' || data[1] != 'M') return Refuse(name + " appears not to be a BMP file", -3);
  if (size < kHeaderBytes)
    return Refuse("the file holds " + std::to_string(size) + " bytes, fewer than the 54 of the BMP headers", -2);
  platform::BmpLayout layout;
  if (!platform::ReadBmpLayout(data, size, layout) || layout.bitsPerPixel != 8 ||
      layout.compression != platform::kBmpRgb)
    return Refuse("Only 8-bit uncompressed BMP files supported", -4);
  const uint64_t dataOffset = layout.pixelOffset;
  // Rows stored top-down count as a height below the minimum, as the stored height reads.
  const int64_t width = layout.width, height = layout.topDown ? -layout.height : layout.height;
  if (width < 5 || height < 5) return Refuse("File width or height too small (minimum 4 pixels)", -5);
  if (width > 100000 || height > 100000) return Refuse("File width or height too large (maximum 100000 pixels)", -5);
  const uint64_t rowLength = layout.Stride();
  // The offset is compared first so that size - dataOffset cannot wrap below zero. With both sides
  // at most 100000 the product stays far inside 64 bits.
  if (dataOffset > size || rowLength * uint64_t(height) > size - dataOffset) {
    RefuseShortData(dataOffset, rowLength * uint64_t(height), size);
    return -4;
  }
  // The rows go straight into the surface, on every core, the file's pages given back as they
  // are decoded.
  HeightGrid grid;
  grid.path = name;
  grid.surface = &surface;
  grid.bytes = bytes;
  if (!grid.Allocate(width, height)) return -6;
  core::RowLoop loop("Reading 8-bit BMP Surface " + name, 7);
  if (!DecodeRows(grid, loop, data + dataOffset, rowLength, height, false, 1,
                  [](const uint8_t* p) { return float(*p) / 255.0f; }))
    return -1;
  return StoreHeightGrid(surface, grid);
}

int FileIOBMPSurf::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  FileBytes bytes;
  if (!bytes.Open(path)) return -1;
  // The rows are decoded directly from Data(), so bytes has to stay open until this returns.
  return ReadBmpSurface(surface, bytes.Data(), bytes.Size(), path, &bytes);
}

bool FileIOBMPSurf::WritesBack(const SurfMap& read, const std::string& path) const {
  FileBytes bytes;
  if (!bytes.Open(path) || bytes.Size() < kHeaderBytes) return false;
  const uint8_t* d = bytes.Data();
  platform::BmpLayout layout;
  if (!platform::ReadBmpLayout(d, size_t(bytes.Size()), layout) || layout.bitsPerPixel != 8 ||
      layout.compression != platform::kBmpRgb || layout.paletteEntryBytes != 4 || layout.width != read.GetWidth() ||
      layout.height != read.GetHeight())
    return false;
  // A count of 0 in the header stands for the full 256 entries of an 8-bit palette.
  const uint64_t entries = layout.coloursUsed == 0 ? 256 : layout.coloursUsed;
  // The palette must end before the pixels and inside the file, which also bounds the reads of the
  // loop below: 256 entries at offset 54 end at 1078.
  if (entries > 256 || layout.paletteOffset + entries * 4 > std::min<uint64_t>(layout.pixelOffset, bytes.Size()))
    return false;
  for (uint64_t k = 0; k < entries; ++k) {
    // Entries are blue, green, red and a reserved byte; the reserved byte is not compared.
    const uint8_t* e = d + layout.paletteOffset + 4 * k;
    if (e[0] != k || e[1] != k || e[2] != k) return false;
  }
  return true;
}

int FileIOBMPSurf::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  if (!surface.HasStorage()) return -1;
  const int width = surface.GetWidth(), height = surface.GetHeight();
  // A grey palette: entry k is (k, k, k).
  std::vector<uint8_t> header = platform::BmpHeaders(width, height, 8, 256);
  if (header.empty()) return -1;
  for (int k = 0; k < 256; ++k)
    for (int c = 0; c < 3; ++c) header[kHeaderBytes + 4 * k + c] = uint8_t(k);
  const uint64_t rowLength = platform::BmpStride(width, 8);
  AtomicOutput out;
  if (!out.Open(path)) return -1;
  if (!out.Put(header.data(), header.size())) return -2;

  core::RowLoop loop("Writing 8-bit BMP surface " + path, 7);
  GetTherm().ClearCancel();
  float lo, hi;
  surface.GetMinMax(lo, hi);
  // Heights 100..300 give c = 1.275, so 200 becomes 127.5 and is stored as 127. A range under 1e-5
  // takes c = 1, which avoids dividing by almost nothing and stores a flat surface as 0.
  const float c = std::fabs(hi - lo) >= 1e-5f ? 255.0f / (hi - lo) : 1.0f;
  const float* const* rows = surface.GetRows();
  const Written written = WriteInOrder(out, loop, height, ItemsPerPiece(rowLength), [&](int64_t y0, int64_t y1, std::vector<uint8_t>& bytes) {
    // Zero filling also sets the padding: a width of 5 has 8-byte rows whose last 3 bytes the loop
    // never writes.
    bytes.assign(size_t(y1 - y0) * rowLength, 0);
    for (int64_t y = y0; y < y1; ++y) {
      const float* src = rows[y];
      uint8_t* row = &bytes[size_t(y - y0) * rowLength];
      for (int x = 0; x < width; ++x) {
        // Truncated toward zero and kept as its low 8 bits; NaN and values beyond any integer
        // give 0 rather than an undefined conversion.
        const double v = double((src[x] - lo) * c);
        // The 9.0e18 limit lies just below the largest int64_t, about 9.22e18, so the cast is
        // defined.
        const int64_t q = std::isfinite(v) && std::fabs(v) < 9.0e18 ? int64_t(v) : 0;
        row[x] = uint8_t(q & 0xFF);
      }
    }
  });
  if (written == Written::kCancelled) {
    loop.Finish(false);
    return -4;
  }
  loop.End();
  // Finish runs only if the rows were written whole; a failed write or a failed Finish gives -3.
  return written == Written::kWhole && out.Finish() == 0 ? 0 : -3;
}

}  // namespace FileOperations
