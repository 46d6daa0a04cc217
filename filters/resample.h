// Resampling and resizing: the Surface menu's commands that change the number of samples.
//
// Simple resample: new edges and size; new sample (j, i) sits at longitude left + j dx (dx added
// j times) and latitude bottom + i dy, dx = (right - left) / width and dy = (top - bottom) /
// height, so the last column lies a step west of the right edge and the last row a step south of
// the top; its height is SurfMap::Interpolate of the old surface there (0 outside it).
// Quadrilateral resample: four corners of the old surface, in samples, mapped bilinearly onto a
// new grid (the top row on the upper corners, row 0 a step short of the lower ones, the last
// column a step short of the right ones); the edges stay. Size: a new size, the heights 0.
//
// The new heights are made in full before the old ones go. A new size brings a new texture and an
// empty selection; at the old size the heights are written through the selection weighting.
#pragma once

#include <cstdint>
#include <string>

#include "core/value_dialogs.h"
#include "platform/dialog.h"

class DocCommandTable;
class SurfMap;
struct DocContext;

namespace core {
class RowLoop;
}

// The destination sides the dialogs take; a larger grid is made by resampling twice.
inline constexpr int kMaxResampleSide = 16000;

// The heights of the simple resample of `source` onto a width x height grid with the given edges,
// into `out` (width x height rows), rows in parallel. With a loop, the rows done are reported out
// of `total` (the height when 0) and a cancel is polled between blocks of rows: false after a
// cancel (the flag left set for the loop's Finish). The heights are Interpolate's at every
// position, bit for bit: the interpolation across each source row is worked out once per column
// and shared by the rows that use it.
bool ResampleHeights(const SurfMap& source, double left, double right, double top, double bottom, int width,
                     int height, float** out, core::RowLoop* loop = nullptr, double total = 0);

// The corners of a quadrilateral resample in samples (rows from the south edge, columns from the
// west), in the order of the record the worker takes.
struct QuadCorners {
  float upperLeftRow = 0, upperLeftColumn = 0;
  float lowerLeftRow = 1, lowerLeftColumn = 0;
  float upperRightRow = 0, upperRightColumn = 1;
  float lowerRightRow = 1, lowerRightColumn = 1;
};

// The quadrilateral resample onto width x height samples (the edges unchanged). 0; -1 after a
// cancel (the flag cleared) or when the grid cannot be made (after the message "Unable to allocate
// surface for resample"); -3 for a side outside 1..149999 (nothing changes).
int ResampleQuadrilateral(SurfMap& surface, const QuadCorners& corners, int width, int height);

// True when a width x height surface fits in memory beside the current one (and, at the same size,
// the scratch grid); otherwise false with the reason in `reason`.
bool RoomForResample(const SurfMap& surface, int width, int height, std::string& reason);

// "Simple Resample": the new size and edges, filled from the surface, and the interpolation the
// resample reads through, kept by the dialog until OK (the surface takes it with the resample).
class ResampleParmsDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 464;
  static constexpr int kSizeGroup = 1700, kXSize = 1701, kYSize = 1702, kPixels = 1703;
  static constexpr int kEdgesGroup = 1704, kTop = 1705, kLeft = 1706, kRight = 1707, kBottom = 1708;
  static constexpr int kInterpolation = 1709;

  ResampleParmsDlg() = default;
  explicit ResampleParmsDlg(const SurfMap& surface);

  int xSize = 512, ySize = 512;
  double top = 1, left = -1, right = 1, bottom = -1;
  int mode = 1;
  double bias = 0, tension = 0;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  // Refuses edges as Map Info does (filters/map_info.h).
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
};

// "Arbitrary Quadrilateral Resample": the units, the four corners (Y or latitude first, X or
// longitude second) and the destination size, kept between runs.
class ArbQuadResampleDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 460;
  static constexpr int kSourceGroup = 1720, kUnits = 1721;
  // Corner c (0 upper left, 1 upper right, 2 lower left, 3 lower right): its group kCornerGroup +
  // 5c, its X caption and field + 1 and + 2, its Y caption and field + 3 and + 4.
  static constexpr int kCornerGroup = 1722;
  static constexpr int kDestGroup = 1742, kWidth = 1743, kHeight = 1744;
  static constexpr int kPixel = 0, kPlaneUnits = 1;

  int units = kPixel;
  // (Y or latitude, X or longitude) of the upper left, upper right, lower left, lower right.
  float corner[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  int width = 512, height = 512;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 private:
  void Relabel(platform::DialogState& state) const;
};

// The corner record of the dialog's values on the surface: Pixel units as they are, Plane Units
// through the surface's edges and size.
QuadCorners QuadCornersInSamples(const ArbQuadResampleDlg& dlg, const SurfMap& surface);

// Surface > Resample > "&Simple..." (undo "Resample"), "&Quadrilateral..." (undo "Quad
// Resample") and Surface > "&Size..." (undo "Resize").
void RunResample(DocContext& context);
void RunQuadResample(DocContext& context);
void RunResize(DocContext& context);
// The kept quadrilateral values back to their first ones (tests).
void ResetResampleValues();
void RegisterResampleCommands(DocCommandTable& table);
