/*
 * Writes a surface's texture as a Targa image. FileIOTGA::Write hands over to WriteTGA24, which
 * has WriteTGAHeader create the file and then appends the pixel rows to the same stream. The file
 * is committed after the last row, so a failure before that returns -1 without a commit.
 */
#include "fileio/tga_formats.h"

#include <vector>

#include "core/row_loop.h"
#include "core/surf_map.h"
#include "fileio/byte_order.h"
#include "fileio/format_support.h"

namespace FileOperations {

FileIOTGA::FileIOTGA() : FileIOWithInfo("Targa Texture", "Targa Texture (*.tga)", "*.tga", WriteTexture) {}

FILE* WriteTGAHeader(platform::AtomicFile& file, const std::string& path, int width, int height) {
  // Both sizes are stored in 16 bits, so 65535 is the largest that fits. The test comes before the
  // file is created.
  if (width < 1 || height < 1 || width > 65535 || height > 65535) return nullptr;
  uint8_t h[kTGAHeaderBytes] = {};
  h[2] = 2;
  PutLE16(h + 12, uint16_t(width));
  PutLE16(h + 14, uint16_t(height));
  h[16] = 24;
  h[17] = kTGATopLeft;
  return CreateWithHeader(file, path, h, sizeof h);
}

int WriteTGA24(SurfMap& surface, const std::string& path) {
  const VideoBuffer* texture = surface.GetTexture();
  if (!texture || texture->IsEmpty()) return -1;
  const int width = texture->GetWidth(), height = texture->GetHeight();
  platform::AtomicFile file;
  FILE* f = WriteTGAHeader(file, path, width, height);
  if (!f) return -1;
  core::RowLoop loop("Writing texture map as TARGA file", 7);
  std::vector<uint8_t> row(size_t(width) * 3);
  // A cancelled write is a failed one: the partial file must not pass for the texture.
  const bool ok = loop.Serial(0, height, 128, [&](int y) {
    // For height 4, y = 0 reads texture row 3. The fourth byte of each pixel is dropped, and rows
    // follow each other without padding.
    const uint8_t* px = texture->GetRow(height - 1 - y);  // north row first
    for (int x = 0; x < width; ++x) {
      row[3 * x] = px[4 * x];
      row[3 * x + 1] = px[4 * x + 1];
      row[3 * x + 2] = px[4 * x + 2];
    }
    return std::fwrite(row.data(), 1, row.size(), f) == row.size();
  });
  loop.End();
  return ok && file.Commit() ? 0 : -1;
}

int FileIOTGA::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  return WriteTGA24(surface, path);
}

}  // namespace FileOperations
