/*
 * Reads and writes a surface as an HF2 height stream, plain or gzipped, with one set of functions
 * steered by a stream kind. The virtual Read and Write pass the kind fixed at construction to the
 * static ReadHF2 and WriteHF2, which leave the bytes to the codec. Without an active selection the
 * tiles decode into the surface itself; with one they go to a temporary grid, which StoreGrid then
 * copies in sample by sample.
 */
#include "fileio/hf2_formats.h"

#include <cstring>
#include <new>

#include "core/parallel_rows.h"
#include "core/surf_map.h"

namespace FileOperations {

FileIOHF2::FileIOHF2() : FileIOHF2("HF2 Surface", "HF2 Surface (*.hf2)", "*.hf2", kHF2Plain) {}

FileIOHF2::FileIOHF2(std::string description, std::string filterName, std::string filter, int kind)
    : FileIOWithInfo(std::move(description), std::move(filterName), std::move(filter), ReadSurface | WriteSurface),
      kind_(kind) {}

FileIOHFZ::FileIOHFZ() : FileIOHF2("HFZ Surface", "HFZ Surface (*.hfz)", "*.hfz", kHF2Gzip) {}

// The size test comes first so that memcmp stays inside the data. The fourth byte compared is a
// NUL, so the text "HF2 " does not match.
int FileIOHF2::Identify(const uint8_t* data, size_t size) const {
  return size >= 4 && std::memcmp(data, "HF2\0", 4) == 0 ? 1 : 0;
}

int FileIOHF2::StoreGrid(SurfMap& surface, const Hf2Grid& grid) {
  // Storage that already has the grid's size is kept, so its heights are still there for the
  // selection to weight against.
  if (grid.width != surface.GetWidth() || grid.height != surface.GetHeight() || !surface.HasStorage()) {
    surface.Free();
    if (surface.SetSize(grid.width, grid.height) != 0) return -4;
  }
  const int w = grid.width, h = grid.height;
  // Each row reads and writes only its own samples, so rows can run in any order.
  core::ParallelRows(0, h, w, [&](int y) {
    const float* src = grid.samples.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) surface.SetSample(x, y, src[x]);
  });
  return 0;
}

int FileIOHF2::ReadHF2(SurfMap& surface, const std::string& path, int kind) {
  const Selection* selection = surface.GetSelection();
  if (!selection || !selection->IsActive()) {
    // Nothing to blend through: the tiles decode straight into the surface's heights, which are
    // one block laid out as the file's map.
    return HF2ReadMapInto(path.c_str(), kind, [&](const HF2Header& header) -> float* {
      const int w = int(header.width), h = int(header.height);
      if (w != surface.GetWidth() || h != surface.GetHeight() || !surface.HasStorage()) {
        surface.Free();
        if (surface.SetSize(w, h) != 0) return nullptr;
      }
      return surface.GetRows()[0];
    });
  }
  Hf2Grid grid;
  // The surface the grid is copied into is counted in the memory check before the grid exists.
  const int rc = HF2ReadGrid(path.c_str(), kind, grid, nullptr, SurfMap::kStorageBytesPerSample);
  if (rc != 0) return rc;
  return StoreGrid(surface, grid);
}

int FileIOHF2::WriteHF2(SurfMap& surface, const std::string& path, int kind) {
  if (!surface.HasStorage()) return -1;
  return HF2WriteRows(path.c_str(), kind, surface.GetWidth(), surface.GetHeight(), surface.GetRows());
}

int FileIOHF2::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  return ReadHF2(surface, path, kind_);
}

int FileIOHF2::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  return WriteHF2(surface, path, kind_);
}

}  // namespace FileOperations
