/*
 * Two selection tools that edit the map's mask in place. The wand flood-fills from the clicked
 * sample over a band of heights, combines the region with the mask and may blur the result; its
 * feather and tolerance travel between the tool and an options pane. The move tool copies the mask
 * at the press and rebuilds the live mask from that copy at each pointer position. Both make their
 * lasting edits inside RunToolChange, while drag previews write the mask directly.
 */
#include "tools/wand_move_tools.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "core/flood_fill.h"
#include "core/mask_blur.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/tool_view.h"
#include "platform/host.h"
#include "platform/profile.h"

namespace uitool {

platform::DialogTemplate ToolbarSelectWand::Frame() const {
  return platform::DialogFrame(kTemplateId, "Magic Wand Selection Options");
}

void ToolbarSelectWand::Fields(platform::FieldList& f) {
  f.Edit(kFeather, "Feather:", feather).Edit(kTolerance, "Tolerance:", tolerance);
}

// The pane can be built without an owner, and edits then stay in the pane.
void ToolbarSelectWand::OnControlChanged(int, platform::DialogState&) {
  if (owner_) owner_->ReadSelectionOptions();
}

// ---- the wand ----------------------------------------------------------------------------------

void SelectWandRegion(SurfMap& map, double x, double y, float tolerance, int mode, float feather) {
  Selection* mask = map.GetSelection();
  if (!mask || mask->IsEmpty() || !map.GetRows()) return;
  // The band is centred on the height interpolated at the exact click position, while the fill
  // starts from a whole sample. With a height of 120 and a tolerance of 5 it spans 115 to 125.
  const float v = map.Interpolate(x, y);
  const SelectionPoint at = PointerSample(MouseTool::ToolEvent{0, x, y}, map.GetHeight());
  core::Region region;
  core::FillRegion(map.GetRows(), map.GetWidth(), map.GetHeight(), v - tolerance, v + tolerance, at.x, at.y, region);
  mask->CombineRegion(region, mode);
  // Feathering runs after the combine and over the whole mask, so parts selected by earlier clicks
  // are blurred again too.
  if (feather > 0) {
    if (mask->IsActive()) {
      BlurMaskGaussian(mask->GetBits(), mask->GetWidth(), mask->GetHeight(), feather);
      // The blur rewrites the values, so the active flag is taken afresh from what is left in the
      // mask.
      mask->SetFlags(mask->AnyNonZero(), false);
    }
    mask->SetFlags(mask->IsActive(), false);
  }
}

ToolSelectWand::ToolSelectWand() : ToolSelectBase("Magic Wand Selection", 0) {
  // A missing profile entry reads as 1000, which gives a tolerance of 1.0.
  tolerance = float(platform::GetProfile().GetInt(kSection, kKey, 1000)) / 1000.0f;
}

ToolSelectWand::~ToolSelectWand() {
  // Thousandths as an int: a tolerance beyond what an int holds is kept as the largest one, and
  // one that is not a number as 0.
  double thousandths = std::trunc(double(tolerance) * 1000.0);
  // A NaN would pass through the clamp unchanged, and converting it to int is undefined, so it is
  // replaced first. In the normal case 2.5 is stored as 2500, and digits beyond the thousandths
  // are cut off.
  if (!(thousandths == thousandths)) thousandths = 0;
  thousandths =
      std::clamp(thousandths, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
  platform::GetProfile().WriteInt(kSection, kKey, int(thousandths));
}

bool ToolSelectWand::Activate(MouseTool::ToolEvent* event) {
  // The pane has to be open before UpdateOptionsBar, which does nothing without one. The pane
  // keeps a raw pointer to this tool.
  wandPane_.Open(event, "Magic Wand Selection Options", [this] { return std::make_unique<ToolbarSelectWand>(this); });
  UpdateOptionsBar(event, 0);
  return true;
}

bool ToolSelectWand::Deactivate(MouseTool::ToolEvent*) {
  wandPane_.Close();
  return true;
}

bool ToolSelectWand::UpdateOptionsBar(MouseTool::ToolEvent*, int) {
  ToolbarSelectWand* pane = wandPane_.Get();
  if (!pane) return false;
  pane->feather = feather;
  pane->tolerance = tolerance;
  // Load comes after the assignments so that the controls show the tool's values.
  wandPane_.Load();
  return true;
}

// Without a pane the tool's own values stand and the call succeeds. A failed read returns false
// before either value is copied, so feather and tolerance change together or not at all.
bool ToolSelectWand::ReadSelectionOptions() {
  ToolbarSelectWand* pane = wandPane_.Get();
  if (!pane) return true;
  std::string message;
  if (!wandPane_.Read(&message)) {
    if (!message.empty()) platform::AfxMessageBox(message);
    return false;
  }
  feather = pane->feather;
  tolerance = pane->tolerance;
  return true;
}

bool ToolSelectWand::OnLButtonUp(MouseTool::ToolEvent* event) {
  // The result is not checked: after a failed read the click uses the last accepted values.
  ReadSelectionOptions();
  if (!event->map) return true;
  // The mode is the one the last key event set.
  const int mode = mode_;
  const float tol = tolerance, sigma = feather;
  const double x = event->x, y = event->y;
  RunToolChange(
      event, undoLabel_,
      [&](SurfMap& s) {
        SelectWandRegion(s, x, y, tol, mode, sigma);
        return 0;
      },
      SelectionChange());
  return true;
}

bool ToolSelectWand::GetInfo(MouseTool::ToolInfo* info) {
  DescribeTool(info, kToolId, MouseTool::kSelectionTool, "Magic Wand Selection", "Magic Wand\nMagic Wand",
               "Select all areas similar in altitude to the point under the cursor");
  return true;
}

// ---- the move tool -----------------------------------------------------------------------------

ToolSelectMove::ToolSelectMove() { UseCursor(kIdleCursor); }

// Reads only from saved_ and writes only to the map's mask, so shifts are absolute, not
// cumulative, and rows can be filled in any order. saved_ must be assigned first; if its size
// differs from the mask's, nothing changes.
void ToolSelectMove::ShiftMask(SurfMap& map, int dx, int dy) const {
  Selection* mask = map.GetSelection();
  if (!mask || mask->IsEmpty() || saved_.GetWidth() != mask->GetWidth() || saved_.GetHeight() != mask->GetHeight())
    return;
  const int w = mask->GetWidth(), h = mask->GetHeight();
  uint8_t** out = mask->GetRows();
  const uint8_t* const* in = saved_.GetRows();
  std::atomic<bool> any{false};
  core::ParallelRows(0, h, w, [&](int i) {
    uint8_t* row = out[i];
    // A positive dy moves the content to lower row indices. With dx = 2 and dy = 1, row 0, column
    // 5 takes its value from row 1, column 3; cells whose source lies outside the mask become 0.
    const int from = i + dy;
    if (from < 0 || from >= h) {
      std::fill(row, row + w, uint8_t(0));
      return;
    }
    bool found = false;
    for (int j = 0; j < w; ++j) {
      const int c = j - dx;
      row[j] = c >= 0 && c < w ? in[from][c] : 0;
      found = found || row[j] != 0;
    }
    // Rows run in parallel and share only this flag, so each row writes it at most once.
    if (found) any.store(true, std::memory_order_relaxed);
  });
  // Once anything is selected the mask stays active, also when the move pushes all of it off.
  mask->SetFlags(mask->IsActive() || any.load(), false);
}

void ToolSelectMove::Offset(const MouseTool::ToolEvent& event, int& dx, int& dy) const {
  // Pixels of pointer travel are samples only at zoom 1: the mask follows the pointer.
  const double zoom = event.view ? event.view->GetZoom() : 1.0;
  const double z = zoom > 0 ? zoom : 1.0;
  // At zoom 2, 30 pixels are 15 samples; at zoom 0.5 they are 60. The clamp keeps the result
  // within int and leaves room for adding a row or column index in ShiftMask.
  auto samples = [z](int pixels) { return int(std::lround(std::clamp(pixels / z, -2.0e9, 2.0e9))); };
  dx = samples(event.point.x - origin_.point.x);
  dy = samples(event.point.y - origin_.point.y);
}

bool ToolSelectMove::OnLButtonDown(MouseTool::ToolEvent* event) {
  if (dragState_ || !event->map || !event->map->GetSelection()) return false;
  if (event->view) event->view->CaptureMouse();
  dragState_ = 1;
  UseCursor(kDragCursor);
  // This copy is the source for each shift of the drag and for Escape, so parts pushed over the
  // edge return when the pointer comes back.
  saved_.Assign(*event->map->GetSelection());
  origin_ = *event;
  return true;
}

bool ToolSelectMove::OnMouseMove(MouseTool::ToolEvent* event) {
  if (dragState_ && event->map) {
    int dx, dy;
    Offset(*event, dx, dy);
    ShiftMask(*event->map, dx, dy);
    if (event->view) event->view->RedrawAll();
  }
  return false;
}

bool ToolSelectMove::OnLButtonUp(MouseTool::ToolEvent* event) {
  if (!dragState_) return false;
  platform::WaitCursor wait;
  if (event->map) {
    int dx, dy;
    Offset(*event, dx, dy);
    // The undo step keeps the mask as it was at the press.
    ShiftMask(*event->map, 0, 0);
    // The shift is applied again from saved_, now as the recorded edit. A press and release
    // without travel also gets here, with a zero shift.
    RunToolChange(
        event, "Select Move Selection",
        [&](SurfMap& s) {
          ShiftMask(s, dx, dy);
          return 0;
        },
        SelectionChange());
  }
  if (event->view) event->view->ReleaseMouse();
  dragState_ = 0;
  UseCursor(kIdleCursor);
  return true;
}

bool ToolSelectMove::OnKeyDown(MouseTool::ToolEvent* event) {
  if (!dragState_) {
    int dx = 0, dy = 0;
    switch (event->key) {
      // Up is negative, matching pointer travel, where y shrinks towards the top of the view.
      case kKeyUp: dy = -1; break;
      case kKeyDown: dy = 1; break;
      case kKeyLeft: dx = -1; break;
      case kKeyRight: dx = 1; break;
      default: return true;
    }
    if (platform::GetHost().IsShiftDown()) {
      dx *= 10;
      dy *= 10;
    }
    if (!event->map || !event->map->GetSelection()) return true;
    RunToolChange(
        event, "Select Nudge Selection",
        [&](SurfMap& s) {
          // Each nudge starts from the current mask, so repeated nudges add up, and cells pushed
          // off the edge are not brought back by nudging the other way.
          saved_.Assign(*s.GetSelection());
          ShiftMask(s, dx, dy);
          return 0;
        },
        SelectionChange());
    return true;
  }
  // During a drag the arrow keys do nothing. Escape ends the drag by copying the mask from the
  // press back, without going through RunToolChange.
  if (event->key == MouseTool::kKeyEscape) {
    if (event->map && event->map->GetSelection()) event->map->GetSelection()->Assign(saved_);
    if (event->view) {
      event->view->ReleaseMouse();
      event->view->RedrawAll();
    }
    dragState_ = 0;
    UseCursor(kIdleCursor);
  }
  return true;
}

bool ToolSelectMove::GetInfo(MouseTool::ToolInfo* info) {
  DescribeTool(info, kToolId, MouseTool::kSelectionTool, "Selection Move Tool", "Move Selection\nMove Selection",
               "Click and drag to move the selection; arrow keys to nudge");
  return true;
}

}  // namespace uitool
