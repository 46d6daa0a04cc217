#include "tools/paint_tools.h"

#include <algorithm>
#include <cmath>

#include "core/doc_host.h"
#include "core/settings.h"
#include "core/tool_overlay.h"
#include "core/surf_map.h"
#include "core/tool_view.h"
#include "core/undo.h"
#include "platform/host.h"
#include "tools/filter_standins.h"
#include "tools/paintbrush_pane.h"
#include "tools/tool_options_bar.h"

namespace uitool {
namespace {

void Describe(MouseTool::ToolInfo* info, int id, const char* name, const char* tooltip, const char* status) {
  info->id = id;
  info->flags = MouseTool::kBrushSize | MouseTool::kBrushShape | MouseTool::kBrushOption;
  info->name = name;
  info->tooltip = tooltip;
  info->statusText = status;
}

// What a tool sets in the current brush when it is chosen: the source, the operation and the
// feedback bit (the other bits, the continuous one and the shape's, stay as they were). The mask
// depends on none of them, so the tables stay; the scratch starts again as a rebuilt brush's.
void SetUpBrush(int source, int operation, bool feedback) {
  SurfBrush& b = GetCurrentBrush();
  b.SetSourceKind(source);
  b.SetOperation(operation);
  b.Type = feedback ? b.Type | BrushParms::kFeedback : b.Type & ~BrushParms::kFeedback;
  b.ClearScratch();
}

// The 3 x 3 kernels of the blur and sharpen tools.
void SetUpKernel(bool highpass) {
  SurfBrush& b = GetCurrentBrush();
  b.SetSize(3, 1.0f, 0, 0);
  if (highpass) standin::SetHighpass(b);
  else standin::SetBlur(b);
}

constexpr const char* kPaintStatus = "Paints an area on the map according to the current brush settings";

const char* const kUndoLost =
    "There is not enough memory to keep this stroke for Undo; the stroke stops here.";

}  // namespace

// ---- the stroke ---------------------------------------------------------------------------------

PaintStroke::PaintStroke() = default;
PaintStroke::~PaintStroke() = default;

void PaintStroke::Begin(SurfMap& surface, const std::string& label) {
  End();
  surface_ = &surface;
  auto entry = std::make_unique<Undo::RegionUndoBuffer>(surface, label, Undo::kWholeSurface);
  entry_ = entry.get();
  doc_ = dynamic_cast<DocHost*>(surface.GetOwner());
  if (doc_ && doc_->GetUndoList().GetCapacity() > 0) {
    doc_->SetModifiedFlag(true);
    doc_->GetUndoList().Push(std::move(entry));
  } else {
    if (doc_) doc_->SetModifiedFlag(true);
    doc_ = nullptr;
    own_ = std::move(entry);
  }
}

void PaintStroke::End() {
  surface_ = nullptr;
  doc_ = nullptr;
  entry_ = nullptr;
  own_.reset();
  failed_ = false;
}

bool PaintStroke::IsRecording() const {
  if (!surface_ || failed_) return false;
  // The entry may have left the list (an Undo or another command during the stroke): the
  // pointer is then only compared, never followed.
  return !doc_ || doc_->GetUndoList().GetCurrent() == entry_;
}

bool PaintStroke::Touch(int x0, int y0, int x1, int y1) {
  if (!IsRecording()) return false;
  if (!entry_->Touch(x0, y0, x1, y1)) failed_ = true;
  return !failed_;
}

int PaintStroke::Width() const { return surface_ ? surface_->GetWidth() : 0; }
int PaintStroke::Height() const { return surface_ ? surface_->GetHeight() : 0; }

void PaintStroke::ReadRow(int y, int x0, int x1, float* out) const {
  if (IsRecording()) entry_->ReadPriorRow(y, x0, x1, out);
  else if (surface_) std::copy(surface_->GetRows()[y] + x0, surface_->GetRows()[y] + x1, out);
}

// ---- the common painting tool -------------------------------------------------------------------

ToolPaintbrush::ToolPaintbrush() {
  UseCursor(GetPersistentSettings().preciseCursor ? kPrecisionCursor : kCursor);
}

ToolPaintbrush::~ToolPaintbrush() {
  if (bar_ && pane_ && bar_->Pane() == pane_.get()) bar_->SetPane(nullptr);
}

bool ToolPaintbrush::Activate(MouseTool::ToolEvent* event) {
  bar_ = event ? event->optionsBar : nullptr;
  if (bar_) {
    pane_ = std::make_unique<ToolbarPaintbrush>(this);
    bar_->SetPane(pane_.get());
    UpdateOptionsBar(event, 0);
    bar_->SetCaption(kBarCaption);
  }
  if (event) current_ = *event;
  return true;
}

bool ToolPaintbrush::Deactivate(MouseTool::ToolEvent*) {
  if (bar_ && bar_->Pane() == pane_.get()) bar_->SetPane(nullptr);
  pane_.reset();
  bar_ = nullptr;
  return true;
}

bool ToolPaintbrush::UpdateOptionsBar(MouseTool::ToolEvent*, int) {
  if (!pane_ || !bar_) return true;
  const SurfBrush& b = GetCurrentBrush();
  pane_->width = b.width;
  pane_->height = b.height;
  pane_->value = b.Value;
  const int op = b.OperationOf();
  pane_->operation = op <= BrushParms::kReplace ? op : -1;
  pane_->autoRotate = b.AutoRotate ? 1 : 0;
  paneRevision_ = b.Revision();
  bar_->LoadPane();
  return true;
}

bool ToolPaintbrush::ReadOptionsIntoBrush() {
  if (!pane_ || !bar_) return true;
  if (!bar_->ReadPane()) return false;
  SurfBrush& brush = GetCurrentBrush();
  BrushParms parms = brush.Parms();
  parms.width = pane_->width;
  parms.height = pane_->height;
  parms.Value = pane_->value;
  parms.AutoRotate = pane_->autoRotate != 0;
  // An operation the pane has no entry for (shown unselected) stays as it was.
  if (pane_->operation >= 0) parms.Type = (parms.Type & ~BrushParms::kOperationMask) | ((pane_->operation & 0xF) << 4);
  // Only a change of the settings rebuilds the mask (a picture or an expression may take long);
  // the scratch starts again either way, as after a rebuild.
  if (parms == brush.Parms() && brush.HasTables()) brush.ClearScratch();
  else brush.SetParms(parms);
  paneRevision_ = brush.Revision();
  return true;
}

const BrushSource* ToolPaintbrush::SourceFor(SurfMap& surface, SurfaceSource& live) const {
  if ((GetCurrentBrush().Type & BrushParms::kFeedback) || !stroke_.IsRecording()) return &live;
  return &stroke_;
}

bool ToolPaintbrush::PaintDab(SurfMap& surface, double x, double y, const BrushSource* source, double sx, double sy,
                              double angle) {
  SurfBrush& brush = GetCurrentBrush();
  int x0, y0, x1, y1;
  brush.DabBounds(x, y, angle, x0, y0, x1, y1);
  if (!stroke_.Touch(x0, y0, x1, y1)) {
    Warn();
    return false;
  }
  brush.Stamp(&surface, x, y, source, sx, sy, angle);
  return true;
}

bool ToolPaintbrush::KeepRefreshArea(int x, int y, int rx, int ry) {
  // The texture of the whole area redrawn is re-shaded (the light of the samples around a dab
  // changes with it), its last column and row included: the stroke keeps all of it.
  if (stroke_.Touch(x - rx, y - ry, x + rx + 1, y + ry + 1)) return true;
  Warn();
  return false;
}

void ToolPaintbrush::Warn() {
  if (stroke_.OutOfMemory() && !warned_) {
    warned_ = true;
    platform::AfxMessageBox(kUndoLost, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
  }
}

void ToolPaintbrush::StartStroke(MouseTool::ToolEvent* event, const std::string& label) {
  if (event->map) stroke_.Begin(*event->map, label);
  warned_ = false;
}

void ToolPaintbrush::StopStroke(MouseTool::ToolEvent* event) {
  if (captured_ && event->view) event->view->ReleaseMouse();
  captured_ = false;
  stroke_.End();
}

bool ToolPaintbrush::OnLButtonDown(MouseTool::ToolEvent* event) {
  if (!event->map || !event->map->HasStorage()) return true;
  StartStroke(event, "Painting");
  strokeState_ = 1;
  // A brush changed behind the pane (a brush file read, the settings dialog) is shown first, so
  // that the pane's old values do not undo the change.
  if (pane_ && GetCurrentBrush().Revision() != paneRevision_) UpdateOptionsBar(event, 0);
  if (!ReadOptionsIntoBrush()) return true;
  SurfBrush& brush = GetCurrentBrush();
  brush.EnsureTables();
  lastDab_ = *event;
  SurfaceSource live(*event->map);
  brush.BeginStroke(SourceFor(*event->map, live), event->x, event->y);
  Dab(event);
  if (event->view) {
    event->view->CaptureMouse();
    captured_ = true;
  }
  return true;
}

bool ToolPaintbrush::OnMouseMove(MouseTool::ToolEvent* event) {
  if (event->point.x == current_.point.x && event->point.y == current_.point.y) return false;
  std::move(history_.begin() + 1, history_.end(), history_.begin());
  history_.back() = *event;
  if (strokeState_ == 1) Dab(event);
  current_ = *event;
  if (event->view) event->view->InvalidateOverlay();
  return true;
}

bool ToolPaintbrush::OnLButtonUp(MouseTool::ToolEvent* event) {
  StopStroke(event);
  strokeState_ = 0;
  if (event->view) event->view->RefreshShader();
  return true;
}

double ToolPaintbrush::StrokeAngle() const {
  if (!GetCurrentBrush().AutoRotate) return 0.0;
  const MouseTool::ToolEvent& oldest = history_.front();
  const MouseTool::ToolEvent& newest = history_.back();
  return std::atan2(double(oldest.point.y - newest.point.y), double(newest.point.x - oldest.point.x));
}

bool ToolPaintbrush::Dab(MouseTool::ToolEvent* event) {
  SurfMap* map = event->map;
  if (!map || !map->HasStorage()) return true;
  SurfBrush& brush = GetCurrentBrush();
  if (!brush.HasTables()) brush.EnsureTables();
  SurfaceSource live(*map);
  const BrushSource* source = SourceFor(*map, live);
  int hx = brush.width / 2 + 1, hy = brush.height / 2 + 1;
  const double angle = StrokeAngle();
  if (brush.AutoRotate) {
    // A turned stamp reaches up to its diagonal.
    const double grow = std::fabs(std::sin(angle));
    hx = int((hx * std::sqrt(2.0) - hx) * grow + hx);
    hy = int((hy * std::sqrt(2.0) - hy) * grow + hy);
  }
  if (!(brush.Type & BrushParms::kContinuous)) {
    if (KeepRefreshArea(int(event->x), int(event->y), hx + 1, hy + 1) &&
        PaintDab(*map, event->x, event->y, source, event->x, event->y, angle) && event->view)
      event->view->RefreshMapArea(int(event->x), int(event->y), hx + 1, hy + 1);
    return true;
  }
  // Along the path from the last dab, one dab a sample; the whole segment is redrawn once.
  const float dx = float(event->x - lastDab_.x), dy = float(event->y - lastDab_.y);
  const float d = std::sqrt(dx * dx + dy * dy);
  const int cx = int((event->x + lastDab_.x) / 2), cy = int((event->y + lastDab_.y) / 2);
  const int rx = int(std::fabs(dx) / 2) + hx + 1, ry = int(std::fabs(dy) / 2) + hy + 1;
  if (d > 1e-10f && KeepRefreshArea(cx, cy, rx, ry)) {
    bool painted = false;
    for (float t = 0; t <= d; t += 1.0f) {
      const double px = lastDab_.x + double(t * dx / d), py = lastDab_.y + double(t * dy / d);
      if (!PaintDab(*map, px, py, source, px, py, angle)) break;
      painted = true;
    }
    if (painted && event->view) event->view->RefreshMapArea(cx, cy, rx, ry);
  }
  lastDab_ = *event;
  return true;
}

std::vector<OverlayPoint> ToolPaintbrush::Outline(const SurfMap& map, const ToolView& view, double x, double y) const {
  const SurfBrush& b = GetCurrentBrush();
  std::vector<std::pair<double, double>> at;  // samples, rows from the south
  const int form = b.Type & (BrushParms::kExpressionForm | BrushParms::kImageForm);
  const bool procedural = form != BrushParms::kExpressionForm && form != BrushParms::kImageForm;
  if (procedural && (b.Type & BrushParms::kRound)) {
    // The ellipse does not turn: a round brush looks the same either way.
    const int rx = b.width / 2 + 1, ry = b.height / 2 + 1;
    for (int k = 0; k <= 128; ++k) {
      const double a = double(k % 128) * 2.0 * M_PI / 127.0;
      at.emplace_back(int(rx * std::cos(a)) + x, int(ry * std::sin(a)) + y);
    }
  } else {
    // The rectangle turned as the stamp turns.
    const double angle = StrokeAngle();
    const double co = std::cos(angle), si = std::sin(angle);
    const double hw = b.width * 0.5, hh = b.height * 0.5;
    const double corners[5][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
    for (const auto& c : corners) at.emplace_back(c[0] * co - c[1] * si + x, c[0] * si + c[1] * co + y);
  }
  std::vector<OverlayPoint> points;
  const double W = map.GetWidth(), H = map.GetHeight();
  for (const auto& [sx, sy] : at) {
    // The view counts rows from the top: sample row H - 1 lies under the top pixel row.
    OverlayPoint p;
    view.SampleToClient(std::clamp(sx, 0.0, W), std::clamp(H - 1 - sy, 0.0, H), p.x, p.y);
    points.push_back(p);
  }
  return points;
}

bool ToolPaintbrush::DrawOverlay(MouseTool::ToolEvent* event) {
  ToolView* view = event ? event->view : nullptr;
  if (!view || !view->Overlay() || !event->map || !event->map->HasStorage()) return true;
  // A key event carries no position: the outline stays where the mouse last was.
  const MouseTool::ToolEvent& at = event->key ? current_ : *event;
  const std::vector<OverlayPoint> points = Outline(*event->map, *view, at.x, at.y);
  if (points.size() >= 3) view->Overlay()->InvertingLineStrip(points);
  return true;
}

// ---- the tools ----------------------------------------------------------------------------------

ToolSet::ToolSet() { SetUpBrush(BrushParms::kConstant, BrushParms::kLerp, false); }
bool ToolSet::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "Paint Tool", "Paint\nPaint", kPaintStatus);
  return true;
}

ToolRaise::ToolRaise() { SetUpBrush(BrushParms::kConstant, BrushParms::kAdd, true); }
bool ToolRaise::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "Raise Tool", "Raise\nRaise", "Raises an area on the map according to the current brush settings");
  return true;
}

ToolLower::ToolLower() { SetUpBrush(BrushParms::kConstant, BrushParms::kSubtract, true); }
bool ToolLower::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "Lower Tool", "Lower\nLower", "Lowers an area on the map according to the current brush settings");
  return true;
}

ToolNoise::ToolNoise() { SetUpBrush(BrushParms::kGaussianNoise, BrushParms::kAdd, false); }
bool ToolNoise::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "Noise Tool", "Noise\nNoise",
           "Paints noise into an area on the map according to the current brush settings");
  return true;
}

ToolBlur::ToolBlur() {
  SetUpBrush(BrushParms::kConvolve, BrushParms::kLerp, false);
  SetUpKernel(false);
}
bool ToolBlur::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "Blur Tool", "Blur\nBlur", "Blurs an area on the map according to the current brush settings");
  return true;
}

ToolSharpen::ToolSharpen() {
  SetUpBrush(BrushParms::kConvolve, BrushParms::kLerp, false);
  SetUpKernel(true);
}
bool ToolSharpen::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "Sharpen Tool", "Sharpen\nSharpen",
           "Sharpens an area on the map according to the current brush settings");
  return true;
}

ToolSmudge::ToolSmudge() {
  SetUpBrush(BrushParms::kSmudge, BrushParms::kLerp, false);
  SetUpKernel(false);
}
bool ToolSmudge::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "Smudge Tool", "Smudge\nSmudge",
           "Smudges an area on the map according to the current brush settings");
  return true;
}

bool ToolCustom::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "Paint Tool", "Paint\nPaint", kPaintStatus);
  return true;
}

// ---- the clone tool -----------------------------------------------------------------------------

ToolClonebrush::ToolClonebrush() {
  GetCurrentBrush().SetSourceKind(BrushParms::kClone);
  GetCurrentBrush().ClearScratch();
  UseCursor(kNormalCursor);
  strokeState_ = kNoSource;
}

bool ToolClonebrush::GetInfo(MouseTool::ToolInfo* info) {
  Describe(info, kToolId, "Clone Tool", "Clone Tool\nClone Tool",
           "Duplicate one portion of the map on another area. Ctrl+Click to select source");
  return true;
}

bool ToolClonebrush::OnKeyDown(MouseTool::ToolEvent* event) {
  if (event->key != MouseTool::kKeyCtrl) return false;
  if (strokeState_ != kReady && strokeState_ != kPainting && strokeState_ != kNoSource) return false;
  strokeState_ = kPicking;
  UseCursor(kPickCursor);
  return true;
}

bool ToolClonebrush::OnKeyUp(MouseTool::ToolEvent* event) {
  if (event->key != MouseTool::kKeyCtrl) return false;
  if (strokeState_ != kPicking && strokeState_ != kPicked) return false;
  strokeState_ = kReady;
  UseCursor(kNormalCursor);
  return true;
}

bool ToolClonebrush::OnLButtonDown(MouseTool::ToolEvent* event) {
  // A press with Ctrl held picks even when the key's own press went to another window.
  if ((event->flags & MouseTool::kCtrl) &&
      (strokeState_ == kReady || strokeState_ == kNoSource || strokeState_ == kPicking)) {
    strokeState_ = kPicking;
    UseCursor(kPickCursor);
  }
  switch (strokeState_) {
    case kNoSource:
      platform::AfxMessageBox(kNoSourceMessage);
      break;
    case kPicking:
      sourceX_ = event->x;
      sourceY_ = event->y;
      lastDab_ = *event;
      strokeState_ = kPicked;
      break;
    case kReady:
      if (!event->map || !event->map->HasStorage()) break;
      StartStroke(event, "Cloning");
      strokeState_ = kPainting;
      startX_ = event->x;
      startY_ = event->y;
      GetCurrentBrush().EnsureTables();
      Dab(event);
      if (event->view) {
        event->view->CaptureMouse();
        captured_ = true;
      }
      break;
    default:
      break;
  }
  return true;
}

bool ToolClonebrush::OnLButtonUp(MouseTool::ToolEvent* event) {
  // The capture goes with the button whatever the state: Ctrl pressed during a stroke leaves
  // the painting state before the button comes up.
  StopStroke(event);
  if (strokeState_ == kPainting || strokeState_ == kPicked) strokeState_ = kReady;
  return true;
}

bool ToolClonebrush::Dab(MouseTool::ToolEvent* event) {
  SurfMap* map = event->map;
  if (!map || !map->HasStorage()) return true;
  // Every dab starts from a brush set to clone as a rebuilt one is: cells whose source lies off
  // the surface copy nothing of an earlier dab.
  SurfBrush& brush = GetCurrentBrush();
  brush.SetSourceKind(BrushParms::kClone);
  brush.EnsureTables();
  brush.ClearScratch();
  SurfaceSource live(*map);
  const BrushSource* source = SourceFor(*map, live);
  const double x = int(event->x), y = int(event->y);
  const double sx = int(event->x + sourceX_ - startX_), sy = int(event->y + sourceY_ - startY_);
  const int rx = brush.width / 2 + 1, ry = brush.height / 2 + 1;
  if (KeepRefreshArea(int(x), int(y), rx, ry) && PaintDab(*map, x, y, source, sx, sy, 0.0) && event->view)
    event->view->RefreshMapArea(int(x), int(y), rx, ry);
  lastDab_ = *event;
  return true;
}

}  // namespace uitool
