/*
 * Lets the user edit the heights of a stroke's points in a side view taken along its chord, the
 * straight line from the last point to the first. Initialise turns the points into chord
 * coordinates, x running along the chord from 0 at the last point, and Finish turns them back when
 * OK is accepted. In between, mouse, key and menu handlers change points, and Repaint recomputes
 * the pixel positions in screen_ that hit tests, insertion and sideways moves read. screen_ runs
 * parallel to points, so a change of points needs UpdateScreen or Repaint before the next mouse
 * event.
 */
#include "tools/stroke_profile.h"

#include <algorithm>
#include <cmath>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "core/value_dialogs.h"
#include "platform/c_locale.h"
#include "platform/host.h"

namespace Tesselation {

namespace {

constexpr double kHalfPi = 1.57079632679489661923;
// Picture coordinates are held within this of 0 before they become ints: a point far off the
// picture (or a range of almost no height) stays a far-off pixel.
constexpr double kPixelLimit = 1e7;

int Pixel(double v) {
  // Only NaN differs from itself; it has to go before the cast, since clamp would let it through
  // and converting it to int is undefined.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

// The number a field's text starts with (as a decimal number is read), or `fallback` when it
// starts with none.
double LeadingNumber(const std::string& text, double fallback) {
  char* end = nullptr;
  const double v = platform::StrToDoubleC(text.c_str(), &end);
  // With no number read, end still equals the start of the text. "12ab" gives 12, while "", "-"
  // and "inf" give the fallback.
  return end != text.c_str() && std::isfinite(v) ? v : fallback;
}

}  // namespace

// The three references are written only on OK, so a cancelled dialog leaves the point as it was.
bool AskPointPosition(double& z, double& x, double& y) {
  TripleValueEntryDlg d(512);
  d.title = "Enter Point Position";
  d.label1 = "Up/Down (Z):";
  d.value1 = z;
  d.label2 = "East/West (X):";
  d.value2 = x;
  d.label3 = "North/South (Y):";
  d.value3 = y;
  if (d.DoModal() != platform::IDOK) return false;
  z = d.value1;
  x = d.value2;
  y = d.value3;
  return true;
}

// The menu commands take no point of their own: they act on hovered_, and ignore the DocContext
// they are run with.
ToolTesselateLoftDlg::ToolTesselateLoftDlg() {
  table_.SetOperation(cmd::kCmdProfileSetHeight, [this](DocContext&) { SetPointPosition(); });
  table_.SetOperation(cmd::kCmdProfileDelete, [this](DocContext&) { DeleteHovered(); });
  table_.SetOperation(cmd::kCmdProfileDeleteZeroPoints, [this](DocContext&) { DeleteZeroPoints(); });
  menus_ = std::make_unique<MenuCommandScope>(table_, std::initializer_list<unsigned>{kPointMenu});
}

ToolTesselateLoftDlg::~ToolTesselateLoftDlg() = default;

platform::DialogTemplate ToolTesselateLoftDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Vertical Stroke Lofting");
}

void ToolTesselateLoftDlg::Fields(platform::FieldList& f) {
  f.Edit(kGridSize, "Grid Size:", gridSize).Edit(kAreaHigh, "Area High:", areaHigh).Edit(kAreaLow, "Area Low:", areaLow);
}

platform::DialogTemplate ToolTesselateLoftDlg::Template() const {
  platform::DialogTemplate t = FieldDialog::Template();
  platform::ControlSpec picture = platform::Control(kPicture, platform::ControlKind::Custom, "");
  picture.w = kDefaultPictureWidth;
  picture.h = kDefaultPictureHeight;
  // This insertion invalidates iterators into the controls, so the first button is looked up only
  // afterwards.
  t.controls.insert(t.controls.begin(), picture);
  // The read-out of the height under the mouse, after the fields.
  auto buttons = std::find_if(t.controls.begin(), t.controls.end(),
                              [](const platform::ControlSpec& c) { return c.kind == platform::ControlKind::Button; });
  t.controls.insert(buttons, platform::Control(kReadOut, platform::ControlKind::Static, "0"));
  return t;
}

// ---- set-up ----

void ToolTesselateLoftDlg::Initialise() {
  // Stable, so points with equal order numbers keep the sequence they came in.
  std::stable_sort(points.begin(), points.end(), [](const TessPoint& a, const TessPoint& b) { return a.order < b.order; });
  // Copied before the rotation below, so this list stays in the stroke's own coordinates.
  initialPoints_ = points;
  if (points.empty()) return;
  chordEnd_ = points.back();
  chordStart_ = points.front();
  chordLength_ = std::hypot(chordStart_.x - chordEnd_.x, chordStart_.y - chordEnd_.y);
  // A stroke whose ends (nearly) meet has no chord: the point farthest from the end gives the
  // direction and the length instead.
  double farthest = 0;
  const TessPoint* far = nullptr;
  for (const TessPoint& p : points) {
    const double d = std::hypot(p.x - chordEnd_.x, p.y - chordEnd_.y);
    if (d > farthest) {
      farthest = d;
      far = &p;
    }
  }
  // The limit is relative to the stroke's size: with the farthest point 100 away, a chord of 1e-7
  // or less counts as closed. Written as a negation so that a NaN length also ends up here.
  if (!(chordLength_ > 1e-9 * farthest) || !std::isfinite(chordLength_)) {
    if (far && std::isfinite(farthest)) {
      chordStart_ = *far;
      chordLength_ = farthest;
    } else {
      // All points coincide or the distances are not finite: a unit chord along x keeps the length
      // above zero for the division in UpdateScreen.
      chordStart_ = chordEnd_;
      chordStart_.x += 1.0;
      chordLength_ = 1.0;
    }
  }
  chordAngle_ = std::atan2(chordStart_.y - chordEnd_.y, chordStart_.x - chordEnd_.x);
  // Moves the chord's end to the origin and turns the chord onto the positive x axis. With the end
  // at (0,0) and the start at (3,4), the length is 5 and the start becomes (5,0). The first point
  // therefore normally lies at the right of the picture and the last at the left.
  const double c = std::cos(-chordAngle_), s = std::sin(-chordAngle_);
  for (TessPoint& p : points) {
    const double dx = p.x - chordEnd_.x, dy = p.y - chordEnd_.y;
    p.x = dx * c - dy * s;
    p.y = dx * s + dy * c;
  }
  initialised_ = true;
  BuildBackground();

  double low = 1e300, top = -1e300;
  if (surface_ && surface_->GetWidth() > 0) {
    float smin, smax;
    surface_->GetMinMax(smin, smax);
    low = smin;
    top = smax;
  }
  // Points may lie above or below the surface, so they widen its range.
  for (const TessPoint& p : points) {
    low = std::min(low, p.z);
    top = std::max(top, p.z);
  }
  areaLow = low;
  // Leaves headroom above the highest value: a range of 10 to 20 shows 10 to 25. A flat range gets
  // a height of 1.5 instead of almost none.
  areaHigh = top - low < 1e-6 ? low + 1.5 : low + 1.5 * (top - low);
  UpdateScreen();
}

void ToolTesselateLoftDlg::SetPictureSize(int width, int height) {
  if (width < 1 || height < 1) return;
  width_ = width;
  height_ = height;
  if (initialised_) BuildBackground();
  Repaint();
}

// Samples the surface's texture along the chord for the picture's backdrop. It needs chordStart_
// and chordEnd_, which are still in surface coordinates, and leaves the freshly created image
// unsampled when there is no usable texture or size.
void ToolTesselateLoftDlg::BuildBackground() {
  if (background_.Create(std::max(width_, 2), std::max(height_, 2)) != 0) return;
  const VideoBuffer* texture = surface_ ? const_cast<SurfMap*>(surface_)->GetTexture() : nullptr;
  if (!texture || texture->IsEmpty() || surface_->GetWidth() <= 0 || surface_->GetHeight() <= 0) return;
  double left, right, top, bottom;
  surface_->GetEdges(left, right, top, bottom);
  const double dx = (right - left) / surface_->GetWidth(), dy = (top - bottom) / surface_->GetHeight();
  if (dx == 0 || dy == 0) return;
  auto sample = [&](const TessPoint& p, double& sx, double& sy) {
    sx = (p.x - left) / dx;
    sy = (p.y - bottom) / dy;
  };
  double ex, ey, sx, sy;
  sample(chordEnd_, ex, ey);
  sample(chordStart_, sx, sy);
  const double a = std::atan2(sy - ey, sx - ex);
  // Texture samples per picture pixel. The same step serves both directions, so the texture is not
  // stretched in sample space.
  const double step = std::hypot(sx - ex, sy - ey) / background_.GetWidth();
  if (!std::isfinite(step) || !std::isfinite(a)) return;
  const double ax = std::cos(a) * step, ay = std::sin(a) * step;
  const double cx = std::cos(a + kHalfPi) * step, cy = std::sin(a + kHalfPi) * step;
  // Row 0 runs along the chord from its end to its start; each further row lies one step farther
  // to one side, at right angles.
  for (int i = 0; i < background_.GetHeight(); ++i)
    for (int j = 0; j < background_.GetWidth(); ++j)
      background_.SetPixel(j, i, texture->SampleBilinear(float(ex + j * ax + i * cx), float(ey + j * ay + i * cy)));
}

// ---- the picture ----

void ToolTesselateLoftDlg::UpdateScreen() {
  hScale_ = width_ / chordLength_;
  // The small addend avoids dividing by zero when both limits are equal.
  vScale_ = height_ / (areaHigh - areaLow + 1e-8);
  screen_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    screen_[i].x = Pixel(points[i].x * hScale_);
    // Rows count downwards, so areaLow falls on the bottom row. With 200 rows and an area of 0 to
    // 10 the scale is 20, and a height of 5 lands on row 99.
    screen_[i].y = Pixel((height_ - 1) - (points[i].z - areaLow) * vScale_);
  }
  // Follows the scale as well as the mouse: a changed area gives the same row another height.
  readOut_ = platform::FormatC("%0.2f", HeightAtRow(lastMouse_.y));
}

void ToolTesselateLoftDlg::Repaint() {
  UpdateScreen();
  ++repaints_;
  if (state_) state_->SetText(kReadOut, readOut_);
}

// Inverse of the row formula in UpdateScreen, before its rounding: in an area of 0 to 10 over 200
// rows, row 99 gives (200 - 99 - 1) / 20 = 5. It uses the vScale_ of the last UpdateScreen.
double ToolTesselateLoftDlg::HeightAtRow(int y) const { return (height_ - y - 1) / vScale_ + areaLow; }

std::string ToolTesselateLoftDlg::HoverLabel() const {
  if (hovered_ < 0 || static_cast<size_t>(hovered_) >= points.size()) return {};
  return platform::FormatC("%0.1f", points[static_cast<size_t>(hovered_)].z);
}

// Hits within 2 pixels: an offset of (1,1) gives 2 and hits, (2,1) gives 5 and misses. The first
// point in the list wins. Doubles are used because squares of far-off positions would overflow an
// int.
int ToolTesselateLoftDlg::PointAt(int x, int y) const {
  for (size_t i = 0; i < screen_.size(); ++i) {
    const double dx = double(screen_[i].x) - x, dy = double(screen_[i].y) - y;
    if (dx * dx + dy * dy <= 4) return static_cast<int>(i);
  }
  return -1;
}

bool ToolTesselateLoftDlg::PointInColumn(int x) const {
  for (const ScreenPoint& p : screen_)
    if (std::abs(double(p.x) - x) <= 2) return true;
  return false;
}

bool ToolTesselateLoftDlg::InsertAt(int x, int y) {
  if (!(x > 0 && x < width_)) return false;
  for (size_t i = 0; i + 1 < screen_.size(); ++i) {
    const int a = screen_[i].x, b = screen_[i + 1].x;
    // Points run from right to left, so a segment holds x only when its first end is to the right.
    // Segments that double back or stand upright are passed over.
    if (!(a > x && x > b)) continue;
    // Share of the way from point i to the next: from a = 100 to b = 60, x = 90 gives -10 / -40 =
    // 0.25. Position follows the segment, but height comes from the mouse row.
    const double m = double(x - a) / double(b - a);
    TessPoint p;
    p.x = points[i].x + m * (points[i + 1].x - points[i].x);
    p.y = points[i].y + m * (points[i + 1].y - points[i].y);
    p.z = HeightAtRow(y);
    p.stroke = points[i].stroke;
    // A placeholder; Finish numbers all points anew by their place in the list.
    p.order = -1;
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(i) + 1, p);
    UpdateScreen();
    return true;
  }
  return false;
}

bool ToolTesselateLoftDlg::MovePoint(int k, int x, int y, bool shift) {
  if (k < 0 || static_cast<size_t>(k) >= points.size()) return false;
  const size_t i = static_cast<size_t>(k);
  // The two end points have a neighbour on one side only and change height alone.
  if (shift && i > 0 && i + 1 < points.size()) {
    const int previous = screen_[i - 1].x, next = screen_[i + 1].x;
    // Strictly between the neighbours; with no pixel between them the point stays where it is.
    if (previous - next >= 2) {
      // With neighbours at columns 100 and 60, a mouse at 120 is held at 99, giving a share of
      // 0.025. The point is put on the straight line between its neighbours, so any sideways
      // offset it had is dropped.
      const int at = std::max(std::min(x, previous - 1), next + 1);
      const double g = double(at - previous) / double(next - previous);
      points[i].x = points[i - 1].x + (points[i + 1].x - points[i - 1].x) * g;
      points[i].y = points[i - 1].y + (points[i + 1].y - points[i - 1].y) * g;
    }
  }
  points[i].z = HeightAtRow(y);
  Repaint();
  return true;
}

// ---- the mouse and the keys ----

void ToolTesselateLoftDlg::LButtonDown(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  lastMouse_ = {x, y};
  hovered_ = PointAt(x, y);
  if (hovered_ >= 0) {
    dragMode_ = 1;
    dragged_ = hovered_;
  } else if (!PointInColumn(x)) {
    InsertAt(x, y);
  }
  dragOrigin_ = {x, y};
  Repaint();
}

void ToolTesselateLoftDlg::MouseMove(int x, int y, bool shift) {
  lastMouse_ = {x, y};
  // Tested before the bounds, so a drag goes on when the mouse passes the right or bottom edge.
  if (dragMode_ == 1) {
    if (!MovePoint(dragged_, x, y, shift)) dragMode_ = 0;
    return;
  }
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  hovered_ = PointAt(x, y);
  Repaint();
}

void ToolTesselateLoftDlg::LButtonUp() {
  dragMode_ = 0;
  Repaint();
}

void ToolTesselateLoftDlg::MouseLeft() {
  // The dragged point stays hovered while the mouse is outside.
  if (dragMode_ == 1) return;
  hovered_ = -1;
  Repaint();
}

void ToolTesselateLoftDlg::RButtonDown(int screenX, int screenY) {
  if (hovered_ < 0) return;
  const unsigned id = platform::GetHost().TrackPopupMenu(kPointMenu, screenX, screenY);
  DocContext none;
  // An id of 0 means no command was chosen.
  if (id) table_.Run(id, none);
}

bool ToolTesselateLoftDlg::KeyDown(int key) {
  switch (key) {
    case 46:
    case 'D':
      DeleteHovered();
      return true;
    case 'S':
      SetPointHeight();
      return true;
    default:
      return false;
  }
}

// ---- the point commands ----

void ToolTesselateLoftDlg::SetPointPosition() {
  if (hovered_ < 0 || static_cast<size_t>(hovered_) >= points.size()) return;
  TessPoint& p = points[static_cast<size_t>(hovered_)];
  if (AskPointPosition(p.z, p.x, p.y)) Repaint();
}

void ToolTesselateLoftDlg::SetPointHeight() {
  if (hovered_ < 0 || static_cast<size_t>(hovered_) >= points.size()) return;
  TessPoint& p = points[static_cast<size_t>(hovered_)];
  SingleValEntryDlg d("Enter Point Height", "Height:", p.z, 512);
  if (d.DoModal() != platform::IDOK) return;
  p.z = d.value;
  Repaint();
}

// Expects a valid index and leaves the repaint to the caller. The dragged index follows its point:
// dragging 4 while 2 is removed makes it 3, and removing the dragged point itself ends the drag.
void ToolTesselateLoftDlg::RemovePoint(int k) {
  points.erase(points.begin() + k);
  hovered_ = -1;
  if (dragMode_ == 1 && dragged_ == k) dragMode_ = 0;
  else if (dragged_ > k) --dragged_;
}

void ToolTesselateLoftDlg::DeleteHovered() {
  // A stroke keeps two points: OK replaces the stroke by what is left.
  if (hovered_ < 0 || static_cast<size_t>(hovered_) >= points.size() || points.size() <= 2) return;
  RemovePoint(hovered_);
  Repaint();
}

void ToolTesselateLoftDlg::DeleteZeroPoints() {
  while (points.size() > 2) {
    // Searches afresh after each removal, since erasing invalidates the iterator. Removal starts
    // at the front, so if every height is zero the last two points remain.
    auto zero = std::find_if(points.begin(), points.end(), [](const TessPoint& p) { return std::fabs(p.z) < 0.0001; });
    if (zero == points.end()) break;
    RemovePoint(static_cast<int>(zero - points.begin()));
  }
  Repaint();
}

// Undoes Initialise's rotation and shift. It must run just once per set-up, as a second pass would
// turn the points again.
void ToolTesselateLoftDlg::Finish() {
  const double c = std::cos(chordAngle_), s = std::sin(chordAngle_);
  int order = 0;
  for (TessPoint& p : points) {
    const double x = p.x, y = p.y;
    p.x = x * c - y * s + chordEnd_.x;
    p.y = x * s + y * c + chordEnd_.y;
    p.order = order++;
  }
}

// ---- the dialog description ----

void ToolTesselateLoftDlg::ShowValues(platform::DialogState& state) const {
  state.SetText(kGridSize, platform::FormatC("%f", gridSize));
  state.SetText(kAreaHigh, platform::FormatC("%0.3f", areaHigh));
  state.SetText(kAreaLow, platform::FormatC("%0.3f", areaLow));
  state.SetText(kReadOut, readOut_);
}

void ToolTesselateLoftDlg::OnInitDialog(platform::DialogState& state) {
  state_ = &state;
  // Comes before ShowValues because it works out the area limits shown in the fields.
  Initialise();
  ShowValues(state);
  Repaint();
}

void ToolTesselateLoftDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kGridSize) {
    gridSize = LeadingNumber(state.Text(kGridSize), gridSize);
  } else if (id == kAreaHigh || id == kAreaLow) {
    // A field that holds no number yet, as while typing, keeps its previous value.
    areaHigh = LeadingNumber(state.Text(kAreaHigh), areaHigh);
    areaLow = LeadingNumber(state.Text(kAreaLow), areaLow);
  } else {
    return;
  }
  Repaint();
}

bool ToolTesselateLoftDlg::OnOK(platform::DialogState& state, std::string& message) {
  // When the base class refuses, the points stay in chord coordinates and editing can go on.
  if (!Dialog::OnOK(state, message)) return false;
  Finish();
  // Keeps a later Repaint from writing to the dialog state after the dialog has been accepted.
  state_ = nullptr;
  return true;
}

void ToolTesselateLoftDlg::OnControlMouse(int id, int x, int y, int, int, platform::DialogState&) {
  if (id != kPicture) return;
  if (x < 0 || y < 0) MouseLeft();
  else MouseMove(x, y, platform::GetHost().IsShiftDown());
}

void ToolTesselateLoftDlg::OnControlButton(int id, int button, bool down, int x, int y, int, int,
                                           platform::DialogState&) {
  if (id != kPicture) return;
  if (button == 1) {
    if (down) LButtonDown(x, y);
    else LButtonUp();
  } else if (button == 2 && down) {
    // Picks the point under this press, so the menu does not act on one hovered earlier.
    if (x >= 0 && y >= 0 && x < width_ && y < height_) hovered_ = PointAt(x, y);
    RButtonDown(x, y);
  }
}

bool ToolTesselateLoftDlg::OnControlKey(int id, int key, platform::DialogState&) { return KeyDown(key); }

}  // namespace Tesselation
