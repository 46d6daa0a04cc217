// The meshes of the 3-D preview and its two picture exports.
//
// A mesh is a grid of 16-byte vertices (x longitude, y latitude, z height x vertical scale, then
// red, green, blue and a fourth byte), rows from the south, with two triangles per cell. The
// detailed mesh takes every sample of a surface that fits the vertex budget and every step-th
// sample of a larger one (the last row and column always included), so its 32-bit indices never
// overflow and its memory is bounded; the coarse mesh (128 x 128) is drawn while a mouse button
// is held. Both are built once per change of the surface or the settings, not per frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SurfMap;

struct PreviewVertex {
  float x, y, z;
  uint8_t red, green, blue, fourth;
};
static_assert(sizeof(PreviewVertex) == 16, "the vertex arrays are drawn with a 16-byte stride");

struct PreviewMesh {
  int columns = 0, rows = 0;  // vertices per row and rows
  int step = 1;               // samples between neighbouring vertices (detailed mesh)
  std::vector<PreviewVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from above
  bool Empty() const { return indices.empty(); }
  void Clear();
};

// The vertex budget of the detailed mesh: 131072 vertices (2 MB, with 3 MB of indices), which
// the software renderer still turns at 30 frames a second.
inline constexpr int64_t kPreviewMaxVertices = 1 << 17;

// The smallest step s for which ceil((W - 1) / s) + 1 columns times as many rows stay within the
// budget (1 for a surface that fits).
int PreviewStep(int width, int height, int64_t maxVertices);

// The detailed mesh. False with an empty mesh and `error` set when its memory cannot be had; a
// surface below 2 x 2 samples gives an empty mesh and true.
bool BuildDetailedMesh(const SurfMap& surface, float verticalScale, int64_t maxVertices, PreviewMesh& mesh,
                       std::string* error);
// The coarse mesh of columns x rows vertices from interpolated heights and texture colours; it
// stops one step short of the east and north edges.
bool BuildCoarseMesh(const SurfMap& surface, float verticalScale, int columns, int rows, PreviewMesh& mesh);

// ---- the exports ----

// Depth values at or above this are the cleared background.
inline constexpr float kPreviewBackgroundDepth = 0.99998474f;

// The depth picture: 16-bit grey and alpha per pixel, rows from the top, from a depth buffer read
// bottom row first. Grey spans the smallest to the largest value over 0..65535 (as-inverse: 1/d,
// so near parts are brightest); alpha is 0 on the background and 65535 elsewhere.
std::vector<uint16_t> PreviewDepthPicture(const float* depth, int width, int height, bool asInverse);
// Writes it as a 16-bit grey-and-alpha PNG (samples most significant byte first). 0, or -1.
int SavePreviewDepthPng(const std::string& path, const float* depth, int width, int height, bool asInverse);
// Writes the colour buffer (bytes blue, green, red, alpha per pixel, bottom row first) as an 8-bit
// RGBA PNG whose background (by its depth) is transparent. 0, or -1.
int SavePreviewColourPng(const std::string& path, const uint8_t* bgra, const float* depth, int width, int height);
