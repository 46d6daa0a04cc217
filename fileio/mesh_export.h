// Mesh exports: the surface as a 3-D mesh in seven text formats, each a write-only handler of the
// Save As list - DXF triangles and quadrilaterals, RAW triangles, a triangle list ("TIN"), a
// POV-Ray smooth-triangle mesh to include in a scene, a Wavefront OBJ file and a list of
// longitude, latitude and height.
//
// Every handler asks its options in one dialog (DXFExportDlg, through ExportMesh) and hands them
// to its writer, a mesh callback of the surface and a MeshExportOptions. The writers read the
// surface only: its size, cached range, heights and interpolation. Positions map linearly into the
// output bounds: a sample position x (0 at the west edge, the surface width W at the east end of
// the last cell) goes to xmin + x / W (xmax - xmin), a row position y (0 at the south edge) to
// ymin + y / H (ymax - ymin), a height h to zmin + (h - min) / (max - min) (zmax - zmin).
//
// The files are written in pieces of rows on every core and streamed through the one atomic
// write (fileio/export_text.h): no copy of the mesh is held, and a failed or cancelled export
// leaves no file. Lines end in carriage return and line feed; numbers are in the C locale.
#pragma once

#include <cstdio>
#include <string>

#include "fileio/export_text.h"
#include "fileio/file_io.h"
#include "platform/dialog.h"

class SurfMap;

namespace FileOperations {

// The options of one mesh export.
struct MeshExportOptions {
  std::string path;
  int columns = 0;   // output width in samples; below 1 the surface's width
  int rows = 0;      // output height in samples; below 1 the surface's height
  int decimals = 4;  // digits after the point, 0..16
  float xmin = 0.0f, ymin = 0.0f, zmin = 0.0f;
  float xmax = 1.0f, ymax = 1.0f, zmax = 1.0f;
  float zlo = -1e20f, zhi = 1e20f;  // the Z clipping window
};

// A writer of one mesh format: 0 on success; -1 when the file cannot be opened; -2 for an output
// size beyond kMaxOutputPerSample times the surface's; kExportWriteFailed; kExportCancelled (the
// user's cancel is left set).
using MeshCallback = int (*)(const SurfMap& surface, const MeshExportOptions& options);

// An output may have at most this many samples across per sample of the surface: beyond it every
// cell repeats the same interpolated heights, and the file could not be written in a lifetime.
inline constexpr int kMaxOutputPerSample = 16;

// The DXF file's sections before the entities (shared with the contour export) and after them.
void PutDXFHeader(ExportText& out);
void PutDXFTrailer(ExportText& out);

// A sink of triangles in output coordinates, driven by EmitSurfaceTriangles. It writes into the
// text of a piece of the file; pieces are made on every core, so it keeps no state of a piece.
class WriteMesh {
 public:
  explicit WriteMesh(int decimals) : decimals_(decimals) {}
  virtual ~WriteMesh() = default;
  virtual void BeginFile(ExportText& out) const {}
  virtual void EndFile(ExportText& out) const {}
  virtual void EmitTriangle(ExportText& out, float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                            float y3, float z3) const = 0;

 protected:
  int decimals_;  // of every number written, unless the format fixes its own
};

// One three-corner 3DFACE entity per triangle between the DXF header and trailer.
class Write3DDXFMesh : public WriteMesh {
 public:
  using WriteMesh::WriteMesh;
  void BeginFile(ExportText& out) const override { PutDXFHeader(out); }
  void EndFile(ExportText& out) const override { PutDXFTrailer(out); }
  void EmitTriangle(ExportText& out, float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
                    float z3) const override;
};

// One line of nine numbers per triangle.
class Write3DRAWMesh : public WriteMesh {
 public:
  using WriteMesh::WriteMesh;
  void EmitTriangle(ExportText& out, float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
                    float z3) const override;
};

// One "t" line per triangle, six decimals whatever the dialog says.
class Write3DTINMesh : public WriteMesh {
 public:
  using WriteMesh::WriteMesh;
  void EmitTriangle(ExportText& out, float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
                    float z3) const override;
};

// The grid walk of the DXF triangle, RAW and TIN writers: options.columns by options.rows cells,
// two triangles each along the diagonal from the cell's south-west corner to its north-east one;
// a triangle is written when one of its heights lies inside the Z window, its heights clamped to
// the window. Positions past the last column or row read that column or row. Writes the whole
// file (the writer's BeginFile, the triangles, its EndFile) to `out`; the result of
// WriteTextPieces.
int EmitSurfaceTriangles(const SurfMap& surface, const std::string& progressText, const MeshExportOptions& options,
                         const WriteMesh& writer, std::FILE* out);

// The seven writers.
int WriteDXFTriangleMesh(const SurfMap& surface, const MeshExportOptions& options);
int WriteRAWTriangleMesh(const SurfMap& surface, const MeshExportOptions& options);
int WriteTINTriangleMesh(const SurfMap& surface, const MeshExportOptions& options);
int WritePOVSmoothMesh(const SurfMap& surface, const MeshExportOptions& options);
int WriteOBJMesh(const SurfMap& surface, const MeshExportOptions& options);
int WriteLonLatTextMesh(const SurfMap& surface, const MeshExportOptions& options);
int WriteDXFQuadMesh(const SurfMap& surface, const MeshExportOptions& options);

// The dialog's values, kept for the program's run (the width and height are the surface's each
// time the dialog opens).
struct MeshExportSettings {
  int decimals = 4;
  float xmin = 0.0f, ymin = 0.0f, zmin = 0.0f;
  float xmax = 1.0f, ymax = 1.0f, zmax = 1.0f;
  float zlo = -1e20f, zhi = 1e20f;
};
MeshExportSettings& KeptMeshExportSettings();

class DXFExportDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 412;
  static constexpr int kWidth = 1040, kHeight = 1041, kLow = 1042, kHigh = 1043;
  static constexpr int kXMin = 1044, kYMin = 1045, kZMin = 1046, kXMax = 1047, kYMax = 1048, kZMax = 1049;
  static constexpr int kDecimals = 1050, kSetToMap = 1051, kSetToUnit = 1052, kSetToPixel = 1053;

  // The surface gives the limits of the size, the map's edges and the height range (may be null:
  // the buttons then leave the bounds alone).
  explicit DXFExportDlg(const SurfMap* surface = nullptr);

  unsigned width = 0, height = 0;
  MeshExportSettings settings;
  std::string formatName;  // the handler's description
  std::string path;        // the file named by the user

  void OnControlChanged(int id, platform::DialogState& state) override;
  bool OnOK(platform::DialogState& state, std::string& message) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  const SurfMap* surface_;
};

// Runs the dialog for a write to `path` (the file the file road writes; the title names the
// user's file), then the writer with the answers. 0 when written, kExportCancelled (with the
// cancel set) when the dialog or the progress was cancelled, else the writer's code, which is
// also shown: "3D Write operation returned error code %d on file %s".
int ExportMesh(SurfMap& surface, const std::string& path, const std::string& formatName, MeshCallback write);

// The seven handlers, in the order of the Save As list. Their filters hold the bare extension, so
// they are reached only through the Save As list, never by a file's name.
class MeshFileIO : public FileIOWithInfo {
 public:
  MeshFileIO(const std::string& description, const std::string& extension, MeshCallback write);
  int Read(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;

 private:
  MeshCallback write_;
};

class c3DPOVFileIO : public MeshFileIO {
 public:
  c3DPOVFileIO();
};
class c3DDXFFileIO : public MeshFileIO {
 public:
  c3DDXFFileIO();
};
class c3DTriFileIO : public MeshFileIO {
 public:
  c3DTriFileIO();
};
class c3DRAWFileIO : public MeshFileIO {
 public:
  c3DRAWFileIO();
};
class c3DTINFileIO : public MeshFileIO {
 public:
  c3DTINFileIO();
};
class c3DOBJFileIO : public MeshFileIO {
 public:
  c3DOBJFileIO();
};
class c3DTXTFileIO : public MeshFileIO {
 public:
  c3DTXTFileIO();
};

}  // namespace FileOperations
