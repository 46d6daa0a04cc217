/*
 * Decodes run-length PCX bytes into the surface's texture and encodes the texture back as three
 * colour planes per row. Reading checks the header and the size it claims, expands every plane
 * line into one grid, settles the palette, then paints the texture from the grid. Writing goes
 * through an atomic file: the header first, then each row split into planes, encoded and appended,
 * with the commit last. Both directions work strictly in file order, since an encoded line's
 * position is known only once the lines before it are done.
 */
#include "fileio/pcx_format.h"

#include <vector>

#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "fileio/byte_order.h"
#include "fileio/format_support.h"

namespace FileOperations {
namespace {

// The count has six bits, so a longer run needs several headers.
constexpr uint32_t kMaxRun = 63;

// A run header and its value decode to at most 63 bytes, so no file can hold more than this many
// decoded bytes.
uint64_t MostDecodedBytes(uint64_t encoded) { return encoded / 2 * kMaxRun + encoded % 2; }

// Decodes one plane line of `length` bytes. False when the data end first or a run crosses the
// line's end.
bool DecodeLine(const uint8_t* data, uint64_t size, uint64_t& pos, uint8_t* line, uint32_t length) {
  // `pos` is shared by successive calls and moves past what was consumed, so each plane line
  // starts where the last ended. The bytes C5 07 give five 7s.
  uint32_t filled = 0;
  while (filled < length) {
    if (pos >= size) return false;
    const uint8_t b = data[pos++];
    if ((b & 0xC0) == 0xC0) {
      const uint32_t count = b & 0x3F;
      // `filled` is below `length` here, so the subtraction cannot wrap. A count of 0 passes: its
      // value byte is consumed and adds nothing.
      if (pos >= size || count > length - filled) return false;
      const uint8_t v = data[pos++];
      for (uint32_t k = 0; k < count; ++k) line[filled++] = v;
    } else {
      line[filled++] = b;
    }
  }
  return true;
}

}  // namespace

FileIOPCX::FileIOPCX() : FileIOWithInfo("PCX Texture", "PCX Texture (*.pcx)", "*.pcx", ReadTexture | WriteTexture) {}

int FileIOPCX::Identify(const uint8_t* data, size_t size) const {
  // Byte 65 is the last one examined, hence the minimum of 66.
  if (!data || size < 66 || data[0] != 10 || data[1] != 5 || data[2] != 1) return 0;
  return (data[3] == 8 || data[3] == 24) && data[65] == 1 ? int(ReadTexture) : 0;
}

int EncodePCXLine(std::vector<uint8_t>& out, const uint8_t* line, size_t length) {
  size_t i = 0;
  while (i < length) {
    const uint8_t v = line[i];
    // 100 equal bytes become a run of 63 and one of 37: FF v E5 v.
    size_t run = 1;
    while (run < kMaxRun && i + run < length && line[i + run] == v) ++run;
    // A lone value of C0 or more would be read back as a run header, so it gets a run of one: C8
    // is stored as C1 C8.
    if (run > 1 || v >= 0xC0) {
      out.push_back(uint8_t(0xC0 + run));
      out.push_back(v);
    } else {
      out.push_back(v);
    }
    i += run;
  }
  return 0;
}

FILE* WritePCXHeader(platform::AtomicFile& file, const std::string& path, int width, int height) {
  // The window and the line length are 16-bit fields.
  if (width < 1 || height < 1 || width > 65535 || height > 65536) return nullptr;
  // The zeroed array also puts the window's origin at 0, 0.
  uint8_t h[kPCXHeaderBytes] = {};
  h[0] = 10;
  h[1] = 5;
  h[2] = 1;
  h[3] = 8;
  // The window holds its last column and row, inclusive: a width of 640 is stored as 639.
  PutLE16(h + 8, uint16_t(width - 1));
  PutLE16(h + 10, uint16_t(height - 1));
  PutLE16(h + 12, uint16_t(width));
  PutLE16(h + 14, uint16_t(height));
  h[65] = 3;
  PutLE16(h + 66, uint16_t(width));
  PutLE16(h + 68, 1);
  return CreateWithHeader(file, path, h, sizeof h);
}

int ReadPCX256(SurfMap& surface, const uint8_t* data, uint64_t size, const std::string& name, uint8_t palette[768]) {
  GetTherm().ClearCancel();
  if (!data || size < kPCXHeaderBytes) return -1;
  const uint8_t* h = data;
  const int planes = h[65];
  // Besides the 256-colour files, the three-plane 24-bit files this handler writes.
  if (h[0] != 10 || h[1] != 5 || h[2] != 1 || h[3] != 8 || (planes != 1 && planes != 3)) return -1;
  const uint32_t xmin = GetLE16(h + 4), ymin = GetLE16(h + 6), xmax = GetLE16(h + 8), ymax = GetLE16(h + 10);
  const uint32_t bytesPerLine = GetLE16(h + 66);
  if (xmax < xmin || ymax < ymin) return -1;
  const uint32_t width = xmax - xmin + 1, height = ymax - ymin + 1;
  // Lines may be padded beyond the width; the padding is decoded, then dropped when the row is
  // copied to the grid.
  if (bytesPerLine < width) return -1;
  const uint64_t decoded = uint64_t(bytesPerLine) * planes * height;
  // Checked before allocating, so a short file cannot claim a huge picture: 1000 bytes after the
  // header decode to at most 31500.
  if (decoded > MostDecodedBytes(size - kPCXHeaderBytes)) return -1;

  std::vector<uint8_t> grid, line;
  try {
    grid.resize(uint64_t(width) * height * planes);
    line.resize(bytesPerLine);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // Header failures return before this and leave the surface's size alone; a decoding failure
  // comes after it.
  if (surface.SetSize(int(width), int(height)) != 0) return -1;

  core::RowLoop loop("Reading 256 color PCX texture " + name, 10);
  uint64_t pos = kPCXHeaderBytes;
  bool ok = true;
  loop.Serial(0, int(height), 1, [&](int y) {
    for (int p = 0; p < planes && ok; ++p) {
      ok = DecodeLine(data, size, pos, line.data(), bytesPerLine);
      if (ok) std::copy(line.begin(), line.begin() + width, grid.begin() + (uint64_t(y) * planes + p) * width);
    }
    return ok;
  });
  if (ok && planes == 1) {
    // The palette is looked for right after the last decoded line, marked by a byte of 12, not at
    // the end of the file.
    if (pos < size && data[pos] == 12) {
      if (size - pos - 1 < 768) ok = false;
      else std::copy(data + pos + 1, data + pos + 769, palette);
    } else {
      for (int k = 0; k < 256; ++k) palette[3 * k] = palette[3 * k + 1] = palette[3 * k + 2] = uint8_t(k);
    }
  }
  VideoBuffer* texture = surface.GetTexture();
  if (ok && texture && !texture->IsEmpty()) {
    for (uint32_t y = 0; y < height; ++y) {
      const int row = int(height - 1 - y);
      const uint8_t* src = grid.data() + uint64_t(y) * planes * width;
      for (uint32_t x = 0; x < width; ++x) {
        uint32_t colour;
        if (planes == 1) {
          const uint8_t* e = palette + 3 * src[x];
          // Red goes in the lowest byte: red 255, green 128, blue 0 give 0x0080FF.
          colour = uint32_t(e[0]) | (uint32_t(e[1]) << 8) | (uint32_t(e[2]) << 16);
        } else {
          // A grid row holds its three planes end to end, so a pixel's samples lie `width` apart.
          colour = uint32_t(src[x]) | (uint32_t(src[width + x]) << 8) | (uint32_t(src[2 * width + x]) << 16);
        }
        texture->SetPixel(int(x), row, colour);
      }
    }
  }
  if (loop.Finish(!loop.Cancelled()) != 0) return -1;
  return ok ? 0 : -1;
}

int FileIOPCX::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  FileBytes bytes;
  if (!bytes.Open(path)) return -1;
  uint8_t palette[768];
  return ReadPCX256(surface, bytes.Data(), bytes.Size(), path, palette);
}

int WritePCX24(SurfMap& surface, const std::string& path) {
  GetTherm().ClearCancel();
  const VideoBuffer* texture = surface.GetTexture();
  if (!texture || texture->IsEmpty()) return -1;
  const int width = texture->GetWidth(), height = texture->GetHeight();
  platform::AtomicFile file;
  FILE* f = WritePCXHeader(file, path, width, height);
  if (!f) return -1;
  core::RowLoop loop("Writing 24-bit PCX File " + path, 10);
  std::vector<uint8_t> planes(size_t(width) * 3), encoded;
  bool ok = loop.Serial(0, height, 1, [&](int i) {
    const uint8_t* px = texture->GetRow(height - 1 - i);  // north row first; memory is B, G, R, A
    for (int x = 0; x < width; ++x) {
      planes[x] = px[4 * x + 2];
      planes[width + x] = px[4 * x + 1];
      planes[2 * width + x] = px[4 * x];
    }
    encoded.clear();
    // Each plane is encoded by itself so that no run spans two: ten pixels of grey 50 give three
    // runs of 10, not one of 30.
    for (int p = 0; p < 3; ++p) EncodePCXLine(encoded, planes.data() + size_t(p) * width, size_t(width));
    return std::fwrite(encoded.data(), 1, encoded.size(), f) == encoded.size();
  });
  if (loop.Finish(!loop.Cancelled()) != 0) ok = false;
  // Only a whole file replaces the old one.
  return ok && file.Commit() ? 0 : -1;
}

int FileIOPCX::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  return WritePCX24(surface, path);
}

}  // namespace FileOperations
