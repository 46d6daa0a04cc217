/*
 * Turns a surface into a grid of coloured triangles, and depth or colour buffers into PNG
 * pictures. Both builders clear the mesh, return early when there is no full cell to draw, then
 * allocate, fill the vertices and finally call FillIndices, which relies on the grid size that
 * Allocate stored. The exports read their buffers bottom row first and flip them.
 */
#include "shell/preview_mesh.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "core/parallel_rows.h"
#include "core/png_image.h"
#include "core/surf_map.h"
#include "core/video_buffer.h"

// Swapping with an empty vector gives the memory back, which clear() alone would keep as capacity.
void PreviewMesh::Clear() {
  columns = rows = 0;
  step = 1;
  std::vector<PreviewVertex>().swap(vertices);
  std::vector<uint32_t>().swap(indices);
}

namespace {

// Vertices needed to cover the samples at this step, the last sample included: 10 samples at step
// 4 give (9 + 3) / 4 + 1 = 4, at samples 0, 4, 8 and 9.
int64_t Along(int samples, int step) { return samples < 1 ? 0 : (int64_t(samples) - 1 + step - 1) / step + 1; }

// Two counter-clockwise triangles per cell of a columns x rows grid.
void FillIndices(PreviewMesh& mesh) {
  const int c = mesh.columns, r = mesh.rows;
  core::ParallelRows(1, r, c, [&](int y) {
    // Each row of cells has its own range of the index array, so rows filled in parallel do not
    // overlap.
    uint32_t* out = mesh.indices.data() + size_t(y - 1) * size_t(c - 1) * 6;
    for (int x = 1; x < c; ++x) {
      // With 3 columns the first cell has the corners 0, 1, 3 and 4 and gives the triangles 0, 1,
      // 4 and 0, 4, 3.
      const uint32_t sw = uint32_t(y - 1) * c + (x - 1), se = sw + 1, nw = sw + c, ne = nw + 1;
      *out++ = sw;
      *out++ = se;
      *out++ = ne;
      *out++ = sw;
      *out++ = ne;
      *out++ = nw;
    }
  });
}

bool Allocate(PreviewMesh& mesh, int columns, int rows) {
  mesh.Clear();
  try {
    mesh.vertices.resize(size_t(columns) * size_t(rows));
    if (columns > 1 && rows > 1) mesh.indices.resize(size_t(columns - 1) * size_t(rows - 1) * 6);
  } catch (const std::bad_alloc&) {
    mesh.Clear();
    return false;
  }
  // The grid size is stored only once both arrays exist, so a failed allocation leaves an empty
  // mesh.
  mesh.columns = columns;
  mesh.rows = rows;
  return true;
}

void SetColour(PreviewVertex& v, uint32_t bgr, uint8_t fourth) {
  v.red = uint8_t(bgr);
  v.green = uint8_t(bgr >> 8);
  v.blue = uint8_t(bgr >> 16);
  v.fourth = fourth;
}

}  // namespace

int PreviewStep(int width, int height, int64_t maxVertices) {
  if (width < 1 || height < 1) return 1;
  // A surface of at least 2 x 2 samples keeps at least 2 x 2 vertices at any step, so a budget
  // below 4 would never end the loop. For 1000 x 1000 samples and 131072 vertices, step 2 gives
  // 501 x 501 = 251001, too many, and step 3 gives 334 x 334 = 111556.
  maxVertices = std::max<int64_t>(maxVertices, 4);
  int step = 1;
  while (Along(width, step) * Along(height, step) > maxVertices) ++step;
  return step;
}

bool BuildDetailedMesh(const SurfMap& surface, float verticalScale, int64_t maxVertices, PreviewMesh& mesh,
                       std::string* error) {
  mesh.Clear();
  const int w = surface.GetWidth(), h = surface.GetHeight();
  if (w < 2 || h < 2 || !surface.GetRows()) return true;
  const int step = PreviewStep(w, h, maxVertices);
  const int columns = int(Along(w, step)), rows = int(Along(h, step));
  if (!Allocate(mesh, columns, rows)) {
    if (error) *error = "There is not enough memory for the 3D preview of this surface.";
    return false;
  }
  mesh.step = step;
  double west, east, north, south;
  surface.GetEdges(west, east, north, south);
  const VideoBuffer* texture = surface.GetTexture();
  // The texture is read at the sample's own indices, so its size must match the surface exactly;
  // otherwise the mesh is white.
  const bool coloured = texture && texture->GetWidth() == w && texture->GetHeight() == h;
  const float* const* heights = surface.GetRows();
  core::ParallelRows(0, rows, columns, [&](int j) {
    // The last step can run past the surface and is cut back to the final row, so the last
    // interval may be shorter.
    const int y0 = std::min(j * step, h - 1);
    PreviewVertex* out = mesh.vertices.data() + size_t(j) * columns;
    const float y = float(double(y0) / h * (north - south) + south);
    for (int i = 0; i < columns; ++i) {
      const int x0 = std::min(i * step, w - 1);
      PreviewVertex& v = out[i];
      v.x = float(double(x0) / w * (east - west) + west);
      v.y = y;
      v.z = heights[y0][x0] * verticalScale;
      SetColour(v, coloured ? texture->GetPixel(x0, y0) : 0xFFFFFFu, 0);
    }
  });
  FillIndices(mesh);
  return true;
}

bool BuildCoarseMesh(const SurfMap& surface, float verticalScale, int columns, int rows, PreviewMesh& mesh) {
  mesh.Clear();
  const int w = surface.GetWidth(), h = surface.GetHeight();
  if (w < 2 || h < 2 || !surface.GetRows() || columns < 2 || rows < 2) return true;
  if (!Allocate(mesh, columns, rows)) return false;
  double west, east, north, south;
  surface.GetEdges(west, east, north, south);
  const VideoBuffer* texture = surface.GetTexture();
  const bool coloured = texture && texture->GetWidth() > 1;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      PreviewVertex& v = mesh.vertices[size_t(i) * columns + j];
      // Position and sample use the same fraction j / columns, so they stay aligned: with 512
      // samples and 128 columns, vertex j reads sample 4j and the last one 508.
      v.x = float(double(j) / columns * (east - west) + west);
      v.y = float(double(i) / rows * (north - south) + south);
      // Sample positions in floating point: the whole surface, whatever its size.
      const double sx = double(w) / columns * j, sy = double(h) / rows * i;
      v.z = surface.Interpolate(sx, sy) * verticalScale;
      const uint32_t c = coloured ? texture->SampleBilinear(float(sx), float(sy)) : 0xFFFFFFu;
      SetColour(v, c, uint8_t(c >> 24));
    }
  FillIndices(mesh);
  return true;
}

std::vector<uint16_t> PreviewDepthPicture(const float* depth, int width, int height, bool asInverse) {
  std::vector<uint16_t> out;
  if (!depth || width < 1 || height < 1) return out;
  const size_t n = size_t(width) * size_t(height);
  std::vector<float> values(depth, depth + n);
  // The background becomes 1, below the reciprocal of any nearer depth, while depths close to zero
  // become 0 instead of a huge quotient that would squeeze the other greys together.
  if (asInverse)
    for (float& d : values) d = d >= kPreviewBackgroundDepth ? 1.0f : (d > 0.000015259022f ? 1.0f / d : 0.0f);
  float lo = 1e20f, hi = -1e20f;
  for (float v : values) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The tiny addend prevents a division by zero when all values are equal. Inverse depths of 1, 2
  // and 4 give a factor of about 21845.33 and the greys 0, 21845 and 65535.
  const double f = 65536.0 / (double(hi) - lo + 1e-10);
  out.resize(n * 2);
  for (int j = 0; j < height; ++j) {
    const size_t from = size_t(height - 1 - j) * width;
    uint16_t* row = out.data() + size_t(j) * width * 2;
    for (int x = 0; x < width; ++x) {
      const double g = std::clamp((double(values[from + x]) - lo) * f, 0.0, 65535.0);
      row[2 * x] = uint16_t(g);
      // The background by its depth, not by its grey: the farthest part of a surface that fills
      // the whole picture is no background.
      row[2 * x + 1] = depth[from + x] >= kPreviewBackgroundDepth ? 0 : 65535;
    }
  }
  return out;
}

int SavePreviewDepthPng(const std::string& path, const float* depth, int width, int height, bool asInverse) {
  const std::vector<uint16_t> picture = PreviewDepthPicture(depth, width, height, asInverse);
  if (picture.empty()) return -1;
  return WritePngRows(path, width, height, 16, PNG_COLOR_TYPE_GRAY_ALPHA, size_t(width) * 4,
                      [&](int row, uint8_t* bytes) {
                        const uint16_t* from = picture.data() + size_t(row) * width * 2;
                        for (int i = 0; i < width * 2; ++i) {
                          bytes[2 * i] = uint8_t(from[i] >> 8);
                          bytes[2 * i + 1] = uint8_t(from[i]);
                        }
                      });
}

int SavePreviewColourPng(const std::string& path, const uint8_t* bgra, const float* depth, int width, int height) {
  if (!bgra || !depth || width < 1 || height < 1) return -1;
  return WritePngRows(path, width, height, 8, PNG_COLOR_TYPE_RGBA, size_t(width) * 4, [&](int row, uint8_t* bytes) {
    const size_t from = size_t(height - 1 - row) * width;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = bgra + (from + x) * 4;
      bytes[4 * x] = p[2];
      bytes[4 * x + 1] = p[1];
      bytes[4 * x + 2] = p[0];
      // Alpha comes from the depth buffer; the colour buffer's own fourth byte is not used.
      bytes[4 * x + 3] = depth[from + x] <= kPreviewBackgroundDepth ? 255 : 0;
    }
  });
}
