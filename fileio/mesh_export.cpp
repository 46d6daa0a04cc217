/*
 * Turns a surface's grid of heights into text meshes: DXF faces, RAW and TIN triangles, POV-Ray
 * smooth triangles, Wavefront OBJ and plain coordinate lines. A handler's Write calls ExportMesh,
 * which runs the dialog, fills a MeshExportOptions and hands it to the handler's writer function.
 * That function opens a temporary output through WriteFileText and emits its text row by row
 * through WriteTextRows. The DXF, RAW and TIN writers share WalkCells, while POV, OBJ and the
 * coordinate text choose their own sample positions. The dialog's accepted settings are the one
 * state kept between exports.
 */
#include "fileio/mesh_export.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/surf_map.h"
#include "core/therm.h"
#include "fileio/height_grid.h"
#include "platform/c_locale.h"
#include "platform/host.h"

namespace FileOperations {
namespace {

// The DXF header: group code, then value, one line each.
constexpr const char* kDXFHeader[][2] = {
    {"999", "DXF created from Ferrow"},
    {"0", "SECTION"}, {"2", "HEADER"},
    {"9", "$ACADVER"}, {"1", "AC1006"},
    {"9", "$INSBASE"}, {"10", "0.0"}, {"20", "0.0"}, {"30", "0.0"},
    {"9", "$EXTMIN"}, {"10", "0.0"}, {"20", "0.0"},
    {"9", "$EXTMAX"}, {"10", "1000.0"}, {"20", "1000.0"},
    {"0", "ENDSEC"},
    {"0", "SECTION"}, {"2", "TABLES"},
    {"0", "TABLE"}, {"2", "LTYPE"}, {"70", "1"},
    {"0", "LTYPE"}, {"2", "CONTINUOUS"}, {"70", "64"}, {"3", "Solid line"}, {"72", "65"}, {"73", "0"}, {"40", "0.000000"},
    {"0", "ENDTAB"},
    {"0", "TABLE"}, {"2", "LAYER"}, {"70", "6"},
    {"0", "LAYER"}, {"2", "1"}, {"70", "64"}, {"62", "7"}, {"6", "CONTINUOUS"},
    {"0", "LAYER"}, {"2", "2"}, {"70", "64"}, {"62", "7"}, {"6", "CONTINUOUS"},
    {"0", "ENDTAB"},
    {"0", "TABLE"}, {"2", "STYLE"}, {"70", "0"}, {"0", "ENDTAB"},
    {"0", "ENDSEC"},
    {"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "ENDSEC"},
    {"0", "SECTION"}, {"2", "ENTITIES"},
};
// A pair lost or added while editing the table stops the build here.
static_assert(sizeof kDXFHeader / sizeof kDXFHeader[0] == 53);

// How surface positions and heights become output coordinates, in single precision.
struct MeshMapping {
  // scale is the reciprocal of the height range, so (h - min) * scale runs from 0 to 1 over the
  // surface, and zspan stretches that to the output range.
  float min = 0, scale = 1, zmin = 0, zspan = 1;
  float width = 1, height = 1, xmin = 0, xspan = 1, ymin = 0, yspan = 1;

  MeshMapping(const SurfMap& surface, const MeshExportOptions& o) {
    float max;
    surface.GetMinMax(min, max);
    // A flat surface would divide by zero; with scale 1 its heights all map to zmin.
    scale = max == min ? 1.0f : 1.0f / (max - min);
    zmin = o.zmin;
    zspan = o.zmax - o.zmin;
    width = static_cast<float>(surface.GetWidth());
    height = static_cast<float>(surface.GetHeight());
    xmin = o.xmin;
    xspan = o.xmax - o.xmin;
    ymin = o.ymin;
    yspan = o.ymax - o.ymin;
  }
  // With heights 100 to 300 and Z bounds 0 to 10, scale is 0.005 and a height of 150 gives 50 *
  // 0.005 * 10 = 2.5.
  float Z(float h) const { return zmin + (h - min) * scale * zspan; }
  // Divides by the sample count, not by the count less one, so xmax belongs to the position one
  // past the last sample. With 4 columns and bounds 0 to 8, sample 3 lies at 6 and position 4 at
  // 8.
  float X(float x) const { return xmin + (x / width) * xspan; }
  float Y(float y) const { return ymin + (y / height) * yspan; }
};

// The cells of the grid walks: `count` cells across `size` samples, cell k from position(k) to
// position(k + 1), the last one ending at `size` (one past the last sample).
struct CellSteps {
  int count;
  int size;
  // The product is formed in double, so it can't overflow an int, and k = count gives exactly
  // size. Two cells over 5 samples have their edges at 0, 2.5 and 5.
  float Position(int k) const { return static_cast<float>(double(k) * size / count); }
};

// The output size an export asks for: below 1 the surface's; 0 when it is beyond the limit.
int OutputSamples(int asked, int size) {
  // Zero and negative requests both mean one output step per sample. The limit is compared in 64
  // bits because the product with size could overflow an int.
  if (asked < 1) return size;
  return int64_t(asked) <= int64_t(kMaxOutputPerSample) * size ? asked : 0;
}

// Both ends count as inside, and a NaN height is outside because both comparisons fail.
bool InWindow(float z, const MeshExportOptions& o) { return z >= o.zlo && z <= o.zhi; }
float Clip(float z, const MeshExportOptions& o) { return std::min(std::max(z, o.zlo), o.zhi); }

// A 3DFACE entity on layer 0 in colour 1 with three or four corners (x, y, z each), the corners'
// numbers under the group codes 10, 20, 30, then 11, 21, 31 and so on.
void PutDXFFace(ExportText& out, const float (*corners)[3], int count, int decimals) {
  // The caller must pass three or four corners, as the code table below has only four rows.
  out.Line("0").Line("3DFACE").Line("8").Line("0").Line("62").Line("1");
  static const char* const kCodes[4][3] = {{"10", "20", "30"}, {"11", "21", "31"}, {"12", "22", "32"}, {"13", "23", "33"}};
  for (int k = 0; k < count; ++k)
    for (int axis = 0; axis < 3; ++axis) out.Line(kCodes[k][axis]).Fixed(corners[k][axis], decimals).EndLine();
}

// Opens the output and runs a writer of its whole text; the file is committed only when all of it
// was written.
template <typename Body>
int WriteFileText(const std::string& path, Body&& body) {
  // An early return leaves the output unfinished, so a non-zero code from the body passes through
  // unchanged and no partial file replaces an existing one.
  AtomicOutput file;
  if (!file.Open(path)) return -1;
  const int rc = body(file.Stream());
  if (rc != 0) return rc;  // the temporary goes with `file`
  return file.Finish() == 0 ? 0 : kExportWriteFailed;
}

// The cells of a grid walk from the options: columns by rows, each at most kMaxOutputPerSample
// per sample of the surface.
bool CellGrid(const SurfMap& surface, const MeshExportOptions& o, CellSteps& across, CellSteps& up) {
  // Also false for a surface without columns or rows, since a default request then yields a count
  // of 0. The writers turn false into -2.
  const int w = surface.GetWidth(), h = surface.GetHeight();
  across = {OutputSamples(o.columns, w), w};
  up = {OutputSamples(o.rows, h), h};
  return across.count > 0 && up.count > 0;
}

// The heights of one row of the grid walk at the cells' corners 0..count, positions past the
// last column or row reading that column or row.
void CornerHeights(const SurfMap& surface, const MeshMapping& m, const CellSteps& across, float y,
                   std::vector<float>& z) {
  // Cell edges run up to size, one past the last sample, so positions are held to the last column
  // and row. With 5 columns and 5 cells, corner 5 reads column 4 again, and the last cell is flat
  // in that direction.
  const double maxX = surface.GetWidth() - 1, row = std::min<double>(y, surface.GetHeight() - 1);
  // count cells have count + 1 corners.
  z.resize(static_cast<size_t>(across.count) + 1);
  for (int k = 0; k <= across.count; ++k)
    z[size_t(k)] = m.Z(surface.Interpolate(std::min<double>(across.Position(k), maxX), row));
}

// The rows of a grid walk written through WriteTextRows, with the progress at the rows' positions
// of the surface's height.
template <typename Row>
int WriteCellRows(std::FILE* out, const CellSteps& up, double bytesPerRow, const std::function<void(ExportText&)>& begin,
                  Row&& row, const std::function<void(ExportText&)>& end) {
  // Progress is measured in surface rows, not output rows: after 10 of 20 rows over a surface 100
  // high it reports 50 of 100.
  return WriteTextRows(out, up.count, bytesPerRow, begin, row, end,
                       [&](int done) { return static_cast<double>(static_cast<int>(up.Position(done))); }, up.size);
}

// One cell of the grid walk: its corners' output positions and mapped heights (h01 at x0, y1).
struct Cell {
  // x and y are already in output coordinates. The first digit of a height's name is the x side
  // and the second the y side, so h10 lies at x1, y0.
  float x0, x1, y0, y1;
  float h00, h10, h01, h11;
};

// The grid walk of the DXF, RAW and TIN writers: every cell, row by row from the south, each row
// reading the heights at its two rows of corners.
template <typename OnCell>
int WalkCells(std::FILE* out, const SurfMap& surface, const MeshExportOptions& o, const CellSteps& across,
              const CellSteps& up, double bytesPerCell, const std::function<void(ExportText&)>& begin, OnCell&& onCell,
              const std::function<void(ExportText&)>& end) {
  // The mapping and the column positions are built once and captured by reference in the row
  // function, so they must outlive the WriteCellRows call.
  const MeshMapping m(surface, o);
  std::vector<float> xs(static_cast<size_t>(across.count) + 1);
  // The columns' X values are the same for every row and are worked out only once.
  for (int k = 0; k <= across.count; ++k) xs[size_t(k)] = m.X(across.Position(k));
  return WriteCellRows(
      out, up, across.count * bytesPerCell, begin,
      [&](int r, ExportText& text) {
        // The height buffers belong to one call, so rows share no scratch data. The upper corners
        // of row r are computed from the same position as the lower corners of row r + 1, which
        // makes the edges of neighbouring rows match exactly.
        std::vector<float> z0, z1;
        CornerHeights(surface, m, across, up.Position(r), z0);
        CornerHeights(surface, m, across, up.Position(r + 1), z1);
        const float y0 = m.Y(up.Position(r)), y1 = m.Y(up.Position(r + 1));
        for (size_t k = 0; k < size_t(across.count); ++k)
          onCell(text, Cell{xs[k], xs[k + 1], y0, y1, z0[k], z0[k + 1], z1[k], z1[k + 1]});
      },
      end);
}

}  // namespace

// ---- the DXF sections ---------------------------------------------------------------------------

void PutDXFHeader(ExportText& out) {
  for (const auto& pair : kDXFHeader) out.Line(pair[0]).Line(pair[1]);
}

void PutDXFTrailer(ExportText& out) { out.Line("0").Line("ENDSEC").Line("0").Line("EOF"); }

// ---- the triangle writers -----------------------------------------------------------------------

void Write3DDXFMesh::EmitTriangle(ExportText& out, float x1, float y1, float z1, float x2, float y2, float z2,
                                  float x3, float y3, float z3) const {
  const float corners[3][3] = {{x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3}};
  PutDXFFace(out, corners, 3, decimals_);
}

void Write3DRAWMesh::EmitTriangle(ExportText& out, float x1, float y1, float z1, float x2, float y2, float z2,
                                  float x3, float y3, float z3) const {
  // One triangle is one line of nine numbers parted by single spaces.
  const float v[9] = {x1, y1, z1, x2, y2, z2, x3, y3, z3};
  for (int k = 0; k < 9; ++k) {
    if (k) out.Put(' ');
    out.Fixed(v[k], decimals_);
  }
  out.EndLine();
}

void Write3DTINMesh::EmitTriangle(ExportText& out, float x1, float y1, float z1, float x2, float y2, float z2,
                                  float x3, float y3, float z3) const {
  const float v[9] = {x1, y1, z1, x2, y2, z2, x3, y3, z3};
  // Each line is a 't' and nine numbers, with four spaces before the second and third corners and
  // one before the other numbers. The numbers have six decimals whatever the export options ask
  // for.
  out.Put('t');
  for (int k = 0; k < 9; ++k) out.Put(k == 3 || k == 6 ? "    " : " ").Fixed(v[k], 6);
  out.EndLine();
}

// Splits each cell along the diagonal from h00 to h11 and passes both halves to the writer, which
// supplies the format and the text before and after the triangles. The triangle writers call it
// with the output already open, so a -2 from here makes WriteFileText drop the temporary.
int EmitSurfaceTriangles(const SurfMap& surface, const std::string& progressText, const MeshExportOptions& o,
                         const WriteMesh& writer, std::FILE* out) {
  CellSteps across{}, up{};
  if (!CellGrid(surface, o, across, up)) return -2;
  ProgressScope progress(progressText, 2);
  // The byte figure is an estimate per cell: two triangles of nine numbers plus the fixed text, so
  // 6 decimals give 2 * 9 * 18 + 80 = 404.
  return WalkCells(
      out, surface, o, across, up, 2.0 * 9 * (o.decimals + 12) + 80, [&](ExportText& text) { writer.BeginFile(text); },
      [&](ExportText& text, const Cell& c) {
        // One corner inside the window keeps the triangle, and its other corners are pulled to the
        // nearest limit. With a window of 0 to 10, heights 5, 12 and 20 are written as 5, 10 and
        // 10. Heights -5, 15 and 20 are dropped, although the triangle passes through the window.
        if (InWindow(c.h00, o) || InWindow(c.h01, o) || InWindow(c.h11, o))
          writer.EmitTriangle(text, c.x0, c.y0, Clip(c.h00, o), c.x0, c.y1, Clip(c.h01, o), c.x1, c.y1, Clip(c.h11, o));
        // The second half is tested by itself, so a cell may give one triangle, two or none.
        if (InWindow(c.h00, o) || InWindow(c.h11, o) || InWindow(c.h10, o))
          writer.EmitTriangle(text, c.x0, c.y0, Clip(c.h00, o), c.x1, c.y1, Clip(c.h11, o), c.x1, c.y0, Clip(c.h10, o));
      },
      [&](ExportText& text) { writer.EndFile(text); });
}

// The writer is a temporary that lives until EmitSurfaceTriangles returns, which is long enough
// because the whole text is written inside that call.
int WriteDXFTriangleMesh(const SurfMap& surface, const MeshExportOptions& o) {
  return WriteFileText(o.path, [&](std::FILE* out) {
    return EmitSurfaceTriangles(surface, "Emitting 3D DXF triangles", o, Write3DDXFMesh(o.decimals), out);
  });
}

int WriteRAWTriangleMesh(const SurfMap& surface, const MeshExportOptions& o) {
  return WriteFileText(o.path, [&](std::FILE* out) {
    return EmitSurfaceTriangles(surface, "Emitting 3D RAW triangles", o, Write3DRAWMesh(o.decimals), out);
  });
}

int WriteTINTriangleMesh(const SurfMap& surface, const MeshExportOptions& o) {
  return WriteFileText(o.path, [&](std::FILE* out) {
    return EmitSurfaceTriangles(surface, "Emitting 3D TIN triangles", o, Write3DTINMesh(o.decimals), out);
  });
}

// ---- DXF quadrilaterals -----------------------------------------------------------------------

int WriteDXFQuadMesh(const SurfMap& surface, const MeshExportOptions& o) {
  CellSteps across{}, up{};
  // The size is checked before the file is opened, so a refused size never creates a temporary.
  if (!CellGrid(surface, o, across, up)) return -2;
  return WriteFileText(o.path, [&](std::FILE* out) {
    ProgressScope progress("Emitting 3D DXF quads", 3);
    return WalkCells(
        out, surface, o, across, up, 12.0 * (o.decimals + 14) + 40, PutDXFHeader,
        [&](ExportText& text, const Cell& c) {
          // Unlike the triangles, a quad needs all four corners inside the window and is never
          // clipped, so the mesh has holes wherever one corner falls outside.
          if (!InWindow(c.h00, o) || !InWindow(c.h10, o) || !InWindow(c.h11, o) || !InWindow(c.h01, o)) return;
          // The corners go round the cell's edge: south-west, south-east, north-east, north-west
          // when both bounds rise. Taking them in the order of the Cell fields would cross the
          // face over itself.
          const float corners[4][3] = {{c.x0, c.y0, c.h00}, {c.x1, c.y0, c.h10}, {c.x1, c.y1, c.h11}, {c.x0, c.y1, c.h01}};
          PutDXFFace(text, corners, 4, o.decimals);
        },
        PutDXFTrailer);
  });
}

// ---- POV-Ray smooth triangles -----------------------------------------------------------------

namespace {

// z stays unclipped until the window tests and normals are done; n is filled only for cells that
// will be written.
struct Corner {
  float x, y, z;
  float n[3];
};

// The unit normal of the mesh at a sample, in output coordinates, from the slopes between the
// neighbouring samples (one-sided at the edges), turned to the side of rising Z.
void OutputNormal(const SurfMap& surface, const MeshMapping& m, int column, int row, float n[3]) {
  const float* const* h = surface.GetRows();
  const int w = surface.GetWidth(), ht = surface.GetHeight();
  const int c0 = std::max(column - 1, 0), c1 = std::min(column + 1, w - 1);
  const int r0 = std::max(row - 1, 0), r1 = std::min(row + 1, ht - 1);
  // The slope is per sample: between columns 3 and 5 the difference is halved, while at an edge
  // the distance is 1. A surface of one column has slope 0, which avoids dividing by zero.
  const double gx = c1 > c0 ? (double(h[row][c1]) - h[row][c0]) / (c1 - c0) : 0.0;
  const double gy = r1 > r0 ? (double(h[r1][column]) - h[r0][column]) / (r1 - r0) : 0.0;
  // These are output units per sample in x and y, and per unit of height in z. They make the
  // normal fit the stretched mesh rather than the raw grid.
  const double xs = double(m.xspan) / m.width, ys = double(m.yspan) / m.height, zs = double(m.scale) * m.zspan;
  // The cross product of the tangents along a row (xs, 0, zs gx) and a column (0, ys, zs gy).
  double v[3] = {-zs * gx * ys, -zs * gy * xs, xs * ys};
  // Reversing just one of the x and y bounds makes xs * ys negative and would point the normal
  // down.
  if (v[2] < 0) v[0] = -v[0], v[1] = -v[1], v[2] = -v[2];
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // Equal bounds can make the vector zero, and NaN or infinite heights spoil its length. Both
  // cases get a normal straight up instead of a division that gives NaN.
  if (!(length > 0) || !std::isfinite(length)) {
    n[0] = n[1] = 0.0f;
    n[2] = 1.0f;
    return;
  }
  for (int k = 0; k < 3; ++k) n[k] = static_cast<float>(v[k] / length) + 0.0f;  // no "-0"
}

// Writes a position and its normal as two vectors; the comma after them is left out for the third
// corner, which ends the list.
void PutPOVCorner(ExportText& out, const Corner& c, int decimals, bool last) {
  out.Put('<').Fixed(c.x, decimals).Put(',').Fixed(c.y, decimals).Put(',').Fixed(c.z, decimals).Put(">,<");
  out.Fixed(c.n[0], decimals).Put(',').Fixed(c.n[1], decimals).Put(',').Fixed(c.n[2], decimals).Put('>');
  if (!last) out.Put(',');
  out.EndLine();
}

void WritePOVSmoothTriangle(ExportText& out, const Corner& a, const Corner& b, const Corner& c, int decimals) {
  out.Line("smooth_triangle {");
  PutPOVCorner(out, a, decimals, false);
  PutPOVCorner(out, b, decimals, false);
  PutPOVCorner(out, c, decimals, true);
  out.Line("}");
}

}  // namespace

// Walks the cells itself because OutputNormal needs whole sample indices, whereas WalkCells
// interpolates heights between samples.
int WritePOVSmoothMesh(const SurfMap& surface, const MeshExportOptions& o) {
  CellSteps across{}, up{};
  if (!CellGrid(surface, o, across, up)) return -2;
  return WriteFileText(o.path, [&](std::FILE* out) {
    const MeshMapping m(surface, o);
    const float* const* rows = surface.GetRows();
    const float lastX = float(surface.GetWidth() - 1), lastY = float(surface.GetHeight() - 1);
    ProgressScope progress("Writing POV smooth triangle mesh", 1);
    const int d = o.decimals;
    return WriteCellRows(
        out, up, across.count * (2 * (18.0 * (d + 4) + 40)), [](ExportText& text) { text.Line("mesh {"); },
        [&](int r, ExportText& text) {
          // The last cell would end at the surface's height, one past the last row. The clamp
          // keeps iy1 a valid row index, and the same is done for the columns.
          const float y0 = up.Position(r), y1c = std::clamp(up.Position(r + 1), 0.0f, lastY);
          // Heights and normals come from the sample at the truncated position, without
          // interpolation: a position of 2.5 reads row 2.
          const int iy0 = static_cast<int>(y0), iy1 = static_cast<int>(y1c);
          const float Y0 = m.Y(y0), Y1 = m.Y(y1c);
          for (int k = 0; k < across.count; ++k) {
            const float x0 = across.Position(k), x1c = std::clamp(across.Position(k + 1), 0.0f, lastX);
            const int ix0 = static_cast<int>(x0), ix1 = static_cast<int>(x1c);
            const float X0 = m.X(x0), X1 = m.X(x1c);
            Corner c00{X0, Y0, m.Z(rows[iy0][ix0]), {}}, c01{X0, Y1, m.Z(rows[iy1][ix0]), {}};
            Corner c10{X1, Y0, m.Z(rows[iy0][ix1]), {}}, c11{X1, Y1, m.Z(rows[iy1][ix1]), {}};
            // These cells are split along the diagonal from c01 to c10, the opposite one to that
            // of EmitSurfaceTriangles.
            const bool first = InWindow(c00.z, o) || InWindow(c01.z, o) || InWindow(c10.z, o);
            const bool second = InWindow(c01.z, o) || InWindow(c11.z, o) || InWindow(c10.z, o);
            // Cells with nothing to write skip the four normals, the costly part of the loop.
            if (!first && !second) continue;
            OutputNormal(surface, m, ix0, iy0, c00.n);
            OutputNormal(surface, m, ix0, iy1, c01.n);
            OutputNormal(surface, m, ix1, iy0, c10.n);
            OutputNormal(surface, m, ix1, iy1, c11.n);
            // Clipping has to follow the window tests, since a clipped height would pass them
            // whenever zlo is not above zhi. The normals still describe the unclipped surface.
            for (Corner* c : {&c00, &c01, &c10, &c11}) c->z = Clip(c->z, o);
            if (first) WritePOVSmoothTriangle(text, c00, c01, c10, d);
            if (second) WritePOVSmoothTriangle(text, c01, c11, c10, d);
          }
        },
        [](ExportText& text) { text.Line("texture { pigment {color Green} finish {Dull} }").Line("}"); });
  });
}

// ---- Wavefront OBJ ----------------------------------------------------------------------------

int WriteOBJMesh(const SurfMap& surface, const MeshExportOptions& o) {
  // The counts here are vertices, not cells, and a face needs two along each side, so a request
  // below 2 takes the surface's own count.
  const int w = surface.GetWidth(), h = surface.GetHeight();
  const int columns = o.columns < 2 ? w : OutputSamples(o.columns, w);
  const int rows = o.rows < 2 ? h : OutputSamples(o.rows, h);
  if (columns < 1 || rows < 1) return -2;
  return WriteFileText(o.path, [&](std::FILE* out) {
    float lo, hi;
    surface.GetMinMax(lo, hi);
    // A range too small to divide by is treated as flat, with the heights staying at about zmin.
    const double scale = std::fabs(double(hi) - lo) < 1e-20 ? 1.0 : 1.0 / (double(hi) - lo);
    const double zspan = double(o.zmax) - o.zmin, xspan = double(o.xmax) - o.xmin, yspan = double(o.ymax) - o.ymin;
    // Fractions along a row or column; a single column or row lies at its start.
    auto fraction = [](int k, int count) { return count > 1 ? double(k) / (count - 1) : 0.0; };
    // Vertices span the first to the last sample, so the last one lies on the far bound, unlike in
    // the cell walks. Three columns over 5 samples read positions 0, 2 and 4 and lie at fractions
    // 0, 0.5 and 1.
    auto position = [](int k, int count, int size) { return count > 1 ? double(k) * (size - 1) / (count - 1) : 0.0; };
    ProgressScope progress("Emitting Wavefront OBJ file", 4);
    // Rows 0..rows-1 of vertices, then rows - 1 rows of faces.
    return WriteTextRows(
        out, 2 * rows - 1, columns * 64.0, [](ExportText& text) { text.Line("g"); },
        [&](int line, ExportText& text) {
          if (line < rows) {
            const double v = fraction(line, rows), y = position(line, rows, h);
            const float Y = static_cast<float>(o.ymin + v * yspan);
            for (int j = 0; j < columns; ++j) {
              // Each vertex is written whatever the Z window says, because the faces find vertices
              // by number and a missing one would shift all that follow.
              const double height = surface.Interpolate(position(j, columns, w), y);
              text.Put("v\t").Fixed(static_cast<float>(o.xmin + fraction(j, columns) * xspan), 6).Put('\t');
              text.Fixed(Y, 6).Put('\t').Fixed(static_cast<float>(o.zmin + (height - lo) * scale * zspan), 6).EndLine();
            }
            return;
          }
          const int i = line - rows;
          if (i == 0) text.Line("g fersurf");
          for (int k = 0; k + 1 < columns; ++k) {
            // OBJ vertices are numbered from 1 in the order written. With 4 columns, i = 1 and k =
            // 2 give a = 7 and b = 11, hence the faces 7 8 12 and 7 12 11. The 64-bit type keeps
            // large grids from overflowing.
            const int64_t a = int64_t(i) * columns + k + 1, b = a + columns;
            text.Put("f\t").Int(a).Put('\t').Int(a + 1).Put('\t').Int(b + 1).EndLine();
            text.Put("f\t").Int(a).Put('\t').Int(b + 1).Put('\t').Int(b).EndLine();
          }
        },
        {}, [&](int done) { return double(done); }, 2.0 * rows);
  });
}

// ---- longitude, latitude and height text --------------------------------------------------------

namespace {

// The positions of the lon/lat text along one side: 0, step, ... while not beyond size - step,
// with step = (size - 1) / (count - 1). A side of one sample, or an output of one, has the one
// position 0.
std::vector<float> TextPositions(int count, int size) {
  std::vector<float> at{0.0f};
  // A count of 0 or 1 asks for one position per sample.
  if (count <= 1) count = size;
  if (size <= 1 || count <= 1) return at;
  // For 5 samples and a count of 3 the step is 2 and the limit 5 - 2 = 3, so the positions are 0
  // and 2. With a count of 5 the step is 1, the limit is 4, and all five samples are taken.
  const float step = float(size - 1) / float(count - 1);
  for (int k = 1;; ++k) {
    const float x = static_cast<float>(double(k) * (size - 1) / (count - 1));
    // This test is the loop's only exit; the negated form would also stop on a NaN.
    if (!(x <= float(size) - step)) break;
    at.push_back(x);
  }
  return at;
}

}  // namespace

int WriteLonLatTextMesh(const SurfMap& surface, const MeshExportOptions& o) {
  const int w = surface.GetWidth(), h = surface.GetHeight();
  // OutputSamples serves only as a limit check here; the positions themselves come from
  // TextPositions.
  if (OutputSamples(o.columns, w) == 0 || OutputSamples(o.rows, h) == 0) return -2;
  const std::vector<float> xs = TextPositions(o.columns, w), ys = TextPositions(o.rows, h);
  return WriteFileText(o.path, [&](std::FILE* out) {
    const MeshMapping m(surface, o);
    const int d = o.decimals;
    ProgressScope progress("Emitting lon/lat text file", 4);
    return WriteTextRows(
        out, int(ys.size()), xs.size() * (3.0 * (d + 12)), {},
        [&](int r, ExportText& text) {
          const float y = ys[size_t(r)], Y = m.Y(y);
          for (float x : xs) {
            const float z = m.Z(surface.Interpolate(x, y));
            // Points outside the window are left out rather than clipped, so rows may have
            // different numbers of lines and the text need not form a full grid.
            if (InWindow(z, o)) text.Fixed(m.X(x), d).Put(' ').Fixed(Y, d).Put(' ').Fixed(z, d).EndLine();
          }
        },
        {}, [&](int done) { return double(static_cast<int>(ys[size_t(done - 1)])); }, h);
  });
}

// ---- the dialog and the export road -------------------------------------------------------------

MeshExportSettings& KeptMeshExportSettings() {
  // Lives until the program ends, so every export opens the dialog with the values last accepted.
  static MeshExportSettings settings;
  return settings;
}

// Keeps a bare pointer, so the surface must outlive the dialog. It may be null: the size fields
// then have no surface limit and the height range falls back to 0 to 1.
DXFExportDlg::DXFExportDlg(const SurfMap* surface) : surface_(surface) {}

platform::DialogTemplate DXFExportDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, formatName.empty() ? std::string("3D DXF Exporting")
                                                               : "Export " + formatName + " to File " + path);
}

void DXFExportDlg::Fields(platform::FieldList& f) {
  // The largest output size the writers take (0 asks for the surface's).
  const unsigned maxWidth = surface_ ? unsigned(kMaxOutputPerSample * surface_->GetWidth()) : 0xFFFFFFFFu;
  // Without a surface the limit is the largest 32-bit value.
  const unsigned maxHeight = surface_ ? unsigned(kMaxOutputPerSample * surface_->GetHeight()) : 0xFFFFFFFFu;
  f.Group(-1, "Output &Size")
      .Edit(kWidth, "Width:", width, 0u, maxWidth)
      .Static(-2, "samples")
      .Edit(kHeight, "Height:", height, 0u, maxHeight)
      .Static(-3, "samples")
      .Group(-4, "&Z Clipping")
      .Edit(kLow, "Low:", settings.zlo)
      .Edit(kHigh, "High:", settings.zhi)
      .Group(-5, "Output Bounds")
      .Static(-6, "M&inimum")
      .Edit(kXMin, "X:", settings.xmin)
      .Edit(kYMin, "Y:", settings.ymin)
      .Edit(kZMin, "Z:", settings.zmin)
      .Static(-7, "M&aximum")
      .Edit(kXMax, "X:", settings.xmax)
      .Edit(kYMax, "Y:", settings.ymax)
      .Edit(kZMax, "Z:", settings.zmax)
      .Edit(kDecimals, "&Decimal Places", settings.decimals)
      .Button(kSetToMap, "Set to &Map")
      .Button(kSetToUnit, "Set to &Unit")
      .Button(kSetToPixel, "Set to &Pixel");
}

void DXFExportDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id != kSetToMap && id != kSetToUnit && id != kSetToPixel) return;
  // The bounds are set from what the fields hold now; every field is then shown again.
  platform::DataExchange read(state, true);
  // Reading first keeps edits not yet stored, such as the clipping limits or decimals, which the
  // reload at the end would otherwise overwrite with old values.
  DoDataExchange(read);
  MeshExportSettings& s = settings;
  float lo = 0.0f, hi = 1.0f;
  if (surface_) surface_->GetMinMax(lo, hi);
  if (id == kSetToUnit) {
    s.xmin = s.ymin = s.zmin = 0.0f;
    s.xmax = s.ymax = s.zmax = 1.0f;
  } else if (id == kSetToMap) {
    // There are no edges to take without a surface, so the fields are left as shown.
    if (!surface_) return;
    double left, right, top, bottom;
    surface_->GetEdges(left, right, top, bottom);
    // ymin takes the bottom edge because row 0 of the grid maps to ymin and rows go north from
    // there.
    s.xmin = float(left), s.xmax = float(right), s.ymin = float(bottom), s.ymax = float(top);
    s.zmin = lo, s.zmax = hi;
  } else {
    // A size of 0 stands for the surface's own, so a width field of 0 on a surface 512 wide gives
    // xmax = 511. Without a surface it counts as 1 and the bound becomes 0.
    const unsigned w = width ? width : surface_ ? unsigned(surface_->GetWidth()) : 1u;
    const unsigned h = height ? height : surface_ ? unsigned(surface_->GetHeight()) : 1u;
    s.xmin = s.ymin = 0.0f;
    s.xmax = float(w) - 1.0f, s.ymax = float(h) - 1.0f;
    s.zmin = lo, s.zmax = hi;
  }
  platform::DataExchange load(state, false);
  DoDataExchange(load);
}

bool DXFExportDlg::OnOK(platform::DialogState& state, std::string& message) {
  // The base class goes first and may refuse, leaving the dialog's decimals untouched. After that
  // a value of 20 becomes 16 and -1 becomes 0.
  if (!Dialog::OnOK(state, message)) return false;
  settings.decimals = std::clamp(settings.decimals, 0, 16);
  return true;
}

int ExportMesh(SurfMap& surface, const std::string& path, const std::string& formatName, MeshCallback write) {
  // A surface without storage is refused before any dialog appears.
  if (!surface.HasStorage()) return -1;
  const std::string named = NamedFileOf(path);
  DXFExportDlg dlg(&surface);
  dlg.formatName = formatName;
  dlg.path = named;
  // Bounds, clipping and decimals carry over from the last export, but the size starts from this
  // surface each time.
  dlg.settings = KeptMeshExportSettings();
  dlg.width = unsigned(surface.GetWidth());
  dlg.height = unsigned(surface.GetHeight());
  // Cancel writes nothing: the file road keeps the old file and says nothing.
  if (dlg.DoModal() != platform::IDOK) {
    GetTherm().Cancel();
    return kExportCancelled;
  }
  // Stored before writing, so the choices are remembered even if the write then fails.
  KeptMeshExportSettings() = dlg.settings;
  const MeshExportSettings& s = dlg.settings;
  MeshExportOptions options;
  options.path = path;
  // A larger unsigned value could turn negative as an int, and the writers would take that for the
  // surface's own size.
  options.columns = int(std::min<unsigned>(dlg.width, 0x7FFFFFFF));
  options.rows = int(std::min<unsigned>(dlg.height, 0x7FFFFFFF));
  options.decimals = s.decimals;
  options.xmin = s.xmin, options.ymin = s.ymin, options.zmin = s.zmin;
  options.xmax = s.xmax, options.ymax = s.ymax, options.zmax = s.zmax;
  options.zlo = s.zlo, options.zhi = s.zhi;
  const int rc = write(surface, options);
  // A failure while the progress is cancelled counts as a cancel and shows no message. A writer
  // that returned 0 still counts as a success, even if a cancel came late.
  if (rc == kExportCancelled || (rc != 0 && GetTherm().IsCancelled())) return kExportCancelled;
  if (rc != 0) platform::AfxMessageBox(platform::FormatC("3D Write operation returned error code %d on file %s", rc, named.c_str()));
  return rc;
}

// ---- the handlers -------------------------------------------------------------------------------

MeshFileIO::MeshFileIO(const std::string& description, const std::string& extension, MeshCallback write)
    : FileIOWithInfo(description, description + " (*." + extension + ")", extension, WriteSurface), write_(write) {}

// The description serves as the format name in the dialog's title.
int MeshFileIO::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  return ExportMesh(surface, path, Info().Description, write_);
}

// The handlers differ only in description, extension and writer function. A new format needs a
// function that takes the surface and options and returns 0 on success.
c3DPOVFileIO::c3DPOVFileIO() : MeshFileIO("POV Triangle Mesh Include", "inc", WritePOVSmoothMesh) {}
c3DDXFFileIO::c3DDXFFileIO() : MeshFileIO("3D DXF Quads", "dxf", WriteDXFQuadMesh) {}
c3DTriFileIO::c3DTriFileIO() : MeshFileIO("3D DXF Triangles", "dxf", WriteDXFTriangleMesh) {}
c3DRAWFileIO::c3DRAWFileIO() : MeshFileIO("3D RAW triangles", "raw", WriteRAWTriangleMesh) {}
c3DTINFileIO::c3DTINFileIO() : MeshFileIO("3D Triangle Irregular Network", "tin", WriteTINTriangleMesh) {}
c3DOBJFileIO::c3DOBJFileIO() : MeshFileIO("3D Wavefront OBJ", "obj", WriteOBJMesh) {}
c3DTXTFileIO::c3DTXTFileIO() : MeshFileIO("Lon/Lat Text Mesh", "txt", WriteLonLatTextMesh) {}

}  // namespace FileOperations
