// The tesselation: 3-D points sketched over the map in strokes, and their triangulation.
//
// A TesselationData holds the points in a list (list position = index) and the triangles of
// their Delaunay triangulation in x and y (delaunay.h). Every operation that changes the point set
// retriangulates, and the triangulation stores the points sorted by x ascending, so indices change
// whenever the point set changes: callers that must find a point again use its (stroke, order)
// pair. The selected index follows its point through every such change, and becomes -1 when the
// point goes.
//
// Strokes are runs of points drawn in one drag: stroke ids count from 1 (the stroke counter is the
// current one), orders from 1 within a stroke. Stroke 0 stands for "none", as for points read from
// a file without "#stroke" lines; when such points would share an order they get the orders 1,
// 2, ... in file order, so that every point still has a pair of its own. The operations that take
// a pair act on the first point in list order that carries it.
//
// The tesselation file is a text file of lines "v x y z" (a point), "#stroke i s o" (point i, in
// "v" line order counted from 0, belongs to stroke s at order o) and "f a b c" (a triangle of
// three indices counted from 0). It takes the extension ".obj", but it is not a Wavefront OBJ
// file: those count faces from 1. Numbers are written in the C locale, lines end in CR LF.
//
// The model draws itself over the map view through an OverlaySink and fills the point list of
// the tool window through a PointListControl; it owns nothing of either. One thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/tool_overlay.h"
#include "mesh/delaunay.h"

class SurfMap;
class ToolView;

namespace Tesselation {

// The file dialogs' filter for the tesselation file.
inline constexpr const char* kTesselationFileFilter = "Tesselation Files (*.obj)|*.obj|All Files (*.*)|*.*||";
inline constexpr const char* kTesselationFileExtension = "obj";

// Stroke ids and orders a file may give: the counters then always have room to count on.
inline constexpr int kMaxStrokeNumber = 1000000000;

// What the overlay shows.
enum DisplayFlags : int {
  kShowPoints = 1,
  kShowTriangles = 2,
  kShowStrokes = 4,
  kHideFlatTriangles = 8,
};

// The overlay's colours, 0x00BBGGRR.
inline constexpr uint32_t kTriangleColour = 0xFFFFFF;
inline constexpr uint32_t kStrokeColour = 0xFF4000;
inline constexpr uint32_t kPointColour = 0x00FFFF;
inline constexpr uint32_t kHeightTextColour = 0x1040FF;

// Where the overlay goes: the view's tool overlay.
using OverlayPoint = ::OverlayPoint;
using OverlaySink = ::ToolOverlay;

struct PointListColumn {
  std::string heading;
  int width = 0;
};

// The point list of the tool window: a report list whose rows carry an integer each.
class PointListControl {
 public:
  virtual ~PointListControl() = default;
  virtual int ClientWidth() const = 0;
  // The width of the system's horizontal scroll arrow, which the columns leave free.
  virtual int ScrollArrowWidth() const = 0;
  // Right-aligned columns; whole rows are selected; the headers can be dragged into a new order.
  virtual void SetColumns(const std::vector<PointListColumn>& columns) = 0;
  virtual int RowCount() const = 0;
  virtual void RemoveLastRow() = 0;
  virtual void AppendRow(const std::string& text, int data) = 0;
  virtual void SetText(int row, int column, const std::string& text) = 0;
};

// Load and save codes.
inline constexpr int kFileOk = 0;
inline constexpr int kFileCannotOpen = -1;
// The file was read but refused (a malformed line, a number out of range, too big to hold).
inline constexpr int kFileRefused = -2;

class TesselationData {
 public:
  struct StrokeOrder {
    int stroke = -1;
    int order = -1;
  };

  int Selected() const { return selected_; }
  int StrokeCounter() const { return strokeCounter_; }
  int PointCounter() const { return pointCounter_; }
  const std::vector<TessPoint>& Points() const { return points_; }
  const std::vector<TessTriangle>& Triangles() const { return triangles_; }

  // ---- changes of the point set (each retriangulates) ----
  // Appends (x, y, height) to the current stroke at the next order unless a point lies closer than
  // `radius`; false when one does (nothing changes).
  bool AddPoint(double x, double y, double radius, double height);
  // Appends the points as given (their work indices cleared).
  void AppendPoints(const std::vector<TessPoint>& points);
  // Adds (x, y, height) to the stroke of point `index` just before that point, then renumbers the
  // stroke 1, 2, ... False for an index outside the list (nothing changes).
  bool InsertIntoStroke(int index, double height, double x, double y);
  // Sorts the indices ascending in place and removes those points; indices outside the list and
  // repeated ones are passed over.
  void DeletePoints(std::vector<int>& indices);
  void DeleteStrokes(const std::vector<int>& strokes);
  // Replaces the first point with the pair by `point`; false when no point has the pair.
  bool SetPointByStroke(int stroke, int order, const TessPoint& point);
  bool MovePointByStroke(int stroke, int order, double x, double y);
  // Triangulates the points again. The code of TriangulateDelaunay.
  int Retriangulate();

  // Empties points and triangles; the stroke counter becomes 0, the point counter stays (no
  // retriangulation).
  void Clear();

  // ---- look-ups ----
  // The first point (list order) closer than `radius` to (x, y), or -1.
  int FindPoint(double x, double y, double radius) const;
  // Selects FindPoint's answer; returns it.
  int SelectPointAt(double x, double y, double radius);
  // (-1, -1) for an index outside the list.
  StrokeOrder GetStrokeAndOrder(int index) const;
  bool GetPoint(int index, TessPoint& point) const;
  bool GetPointByStroke(int stroke, int order, TessPoint& point) const;
  // The indices of the stroke's points by order ascending (list order among equal orders).
  std::vector<int> StrokePoints(int stroke) const;

  // ---- changes that keep the triangles ----
  bool RaisePointByStroke(int stroke, int order, double offset);
  // The next stroke id; its points count from order 1.
  void NewStroke();
  void RenumberStroke(int stroke);
  void OffsetXY(double dx, double dy);
  void ScaleXY(double sx, double sy);
  void OffsetStroke(const std::vector<int>& strokes, double offset);
  void ScaleAltitudes(double factor);
  void ScaleStrokeAltitude(const std::vector<int>& strokes, double factor);
  // Maps the heights linearly onto low..high; heights that are all equal (within 1e-10) become
  // z * (high - low) + low.
  void SpanAltitudes(double low, double high);

  // ---- the view and the tool window ----
  // Draws the tesselation over the view (its zoom, scroll and client size) of the surface (its
  // edges and size) with the display flags.
  void Draw(const SurfMap& surface, const ToolView& view, int flags, OverlaySink& sink) const;
  // The columns "ID", "X", "Y", "Alt", "Stroke" over the list's width less a scroll arrow.
  void SetupPointList(PointListControl& list) const;
  // One row per point, in list order: index, x, y and height to 2 decimals, stroke.
  void FillPointList(PointListControl& list) const;

  // ---- the tesselation file ----
  // kFileOk, or kFileCannotOpen with the reason in *error (the file is then as it was).
  int Save(const std::string& path, std::string* error = nullptr) const;
  // Replaces the tesselation by the file's points, strokes and triangles (the triangles stand
  // until the next retriangulation; when any of them names a point the file does not hold they
  // are set aside and the points triangulated instead, with a note in *problem). kFileOk;
  // kFileCannotOpen or kFileRefused with the reason in *problem, the tesselation unchanged.
  int Load(const std::string& path, std::string* problem = nullptr);
  // The file's text, and the reading of one (as Load, from memory).
  std::string FileText() const;
  int LoadText(std::string_view text, std::string* problem = nullptr);

 private:
  TessPoint* FindByStroke(int stroke, int order);
  const TessPoint* FindByStroke(int stroke, int order) const;
  void MarkSelection();
  int Rebuild();

  int selected_ = -1;
  int strokeCounter_ = 0;
  int pointCounter_ = 0;
  std::vector<TessPoint> points_;
  std::vector<TessTriangle> triangles_;
};

}  // namespace Tesselation
