// The stroke profile editor ("Vertical Stroke Lofting"): one stroke of the tesselation seen from
// the side, distance along its chord across and height up, over a strip of the surface's texture
// taken along the chord. The user drags points up and down (with Shift also along the chord
// between their neighbours), inserts points on the line, deletes them and types heights; on OK
// the edited points replace the stroke.
//
// ToolTesselateLoftDlg holds what the editor does and knows nothing of widgets: the points in
// profile coordinates, the picture's scales and the screen positions of the points, the hit
// tests, the edits and the background strip. It is a dialog description (template 1607) that
// runs through the host; the program's window layer draws it in a resizable window of its own
// (WindowHost::RunProfileEditor) and feeds the picture's mouse and keys in.
//
// Profile coordinates: the points are turned about the chord's end (the stroke's last point) so
// that the chord runs along x: x' is the distance along the chord from its end, y' the offset
// across it, z the height. The picture shows the chord end at its left edge and the chord start
// (the first point) at its right edge; picture pixels count x to the right and y down.
//
// A stroke whose ends coincide (a closed loop) has no chord: the line from its end to the point
// farthest from it takes the chord's place, so the profile still spreads across the picture.
// The editor keeps at least two points.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "core/video_buffer.h"
#include "mesh/delaunay.h"
#include "platform/dialog.h"

class SurfMap;

namespace Tesselation {

// "Enter Point Position": a point's height, then its place across (a longitude on the map, x' in
// the profile) and up (a latitude, or y'); on OK the three answers are stored and true comes back.
bool AskPointPosition(double& z, double& x, double& y);

class ToolTesselateLoftDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1607;
  enum Control : int {
    kPicture = 1889,
    kGridSize = 1891,
    kAreaHigh = 1893,
    kAreaLow = 1895,
    kReadOut = 1896,
  };
  static constexpr unsigned kPointMenu = 509;
  // The picture's size until the window gives its own.
  static constexpr int kDefaultPictureWidth = 400;
  static constexpr int kDefaultPictureHeight = 200;

  struct ScreenPoint {
    int x = 0;
    int y = 0;
  };

  ToolTesselateLoftDlg();
  ~ToolTesselateLoftDlg() override;

  // Set by the caller before the editor runs: the surface (its texture and range) and copies of
  // the stroke's points in stroke order. After OK `points` holds the edited stroke in map
  // coordinates, orders 0, 1, 2, ...
  void SetSurface(const SurfMap* surface) { surface_ = surface; }
  std::vector<TessPoint> points;

  double gridSize = 0.0;
  double areaHigh = 0.0;
  double areaLow = 0.0;

  // Sorts the points, turns them into profile coordinates and sets the height range (the
  // editor's initialisation; OnInitDialog runs it).
  void Initialise();
  // A new picture size: the scales and the background strip follow (nothing below 1 pixel).
  void SetPictureSize(int width, int height);
  int PictureWidth() const { return width_; }
  int PictureHeight() const { return height_; }

  double ChordLength() const { return chordLength_; }
  double ChordAngle() const { return chordAngle_; }
  const TessPoint& ChordEnd() const { return chordEnd_; }
  double HorizontalScale() const { return hScale_; }
  double VerticalScale() const { return vScale_; }
  // The points' picture positions (recomputed by every change).
  const std::vector<ScreenPoint>& ScreenPoints() const { return screen_; }
  // The texture along the chord, the picture's size; row 0 at the bottom.
  const VideoBuffer& Background() const { return background_; }
  int Hovered() const { return hovered_; }
  int Dragged() const { return dragMode_ == 1 ? dragged_ : -1; }
  // The hovered point's height as the picture labels it ("" when none is hovered).
  std::string HoverLabel() const;
  // The height at the mouse's picture row, as the read-out shows it.
  std::string ReadOut() const { return readOut_; }
  double HeightAtRow(int y) const;

  // The point within 2 pixels of (x, y) (the first in point order), or -1.
  int PointAt(int x, int y) const;
  // Whether a point's screen x lies within 2 pixels of x.
  bool PointInColumn(int x) const;

  // ---- the picture's mouse and keys (picture pixels) ----
  void LButtonDown(int x, int y);
  void MouseMove(int x, int y, bool shift);
  void LButtonUp();
  // The point menu at a screen point, when a point is hovered; the chosen command runs.
  void RButtonDown(int screenX, int screenY);
  // Delete and "D" delete the hovered point, "S" asks its height; false for other keys.
  bool KeyDown(int key);
  // The mouse left the picture.
  void MouseLeft();

  // ---- the point commands (menu 509 and the keys) ----
  // "Set Height": the hovered point's height, x' and y' in one dialog.
  void SetPointPosition();
  // "S": its height alone.
  void SetPointHeight();
  // "Delete": the hovered point, unless only two are left.
  void DeleteHovered();
  // "Delete All Points at 0 Altititude": while more than two remain, the first whose height is
  // within 0.0001 of 0.
  void DeleteZeroPoints();
  const CommandTable& Commands() const { return table_; }

  // Inserts a point where the line between two neighbours crosses picture column x at the
  // mouse's height (nothing when no pair encloses x).
  bool InsertAt(int x, int y);
  // The point k to the mouse: its height, and with Shift its place along the line between its
  // neighbours (never for the end points). False when k is no point.
  bool MovePoint(int k, int x, int y, bool shift);

  // How often the picture was to be drawn again.
  int Repaints() const { return repaints_; }

  // The dialog description: the picture, the three fields and the read-out.
  platform::DialogTemplate Template() const override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  bool OnOK(platform::DialogState& state, std::string& message) override;
  void OnControlMouse(int id, int x, int y, int width, int height, platform::DialogState& state) override;
  void OnControlButton(int id, int button, bool down, int x, int y, int width, int height,
                       platform::DialogState& state) override;
  bool OnControlKey(int id, int key, platform::DialogState& state) override;

  // OK's work: the points turned back into map coordinates and numbered 0, 1, 2, ...
  void Finish();

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;

 private:
  void Repaint();
  void UpdateScreen();
  void BuildBackground();
  void ShowValues(platform::DialogState& state) const;
  void RemovePoint(int k);

  const SurfMap* surface_ = nullptr;
  std::vector<TessPoint> initialPoints_;
  TessPoint chordEnd_, chordStart_;
  double chordLength_ = 1.0;
  double chordAngle_ = 0.0;
  double hScale_ = 1.0, vScale_ = 1.0;
  std::vector<ScreenPoint> screen_;
  int dragMode_ = 0;
  int dragged_ = -1, hovered_ = -1;
  ScreenPoint dragOrigin_, lastMouse_;
  VideoBuffer background_;
  int width_ = kDefaultPictureWidth, height_ = kDefaultPictureHeight;
  bool initialised_ = false;
  std::string readOut_ = "0";
  platform::DialogState* state_ = nullptr;  // while the description runs
  int repaints_ = 0;
  CommandTable table_;
  std::unique_ptr<MenuCommandScope> menus_;
};

}  // namespace Tesselation
