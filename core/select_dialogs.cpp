// The Select menu's dialogs: Height Range, Facing Direction and the two grids.
#include "core/select_ops.h"

#include <string>
#include <vector>

#include "core/combo_fillers.h"

namespace {

// Shared by the height, direction and grid dialogs, so an operation index means the same in each
// of them: 0 Replace, 1 Add, 2 Subtract.
const std::vector<std::string>& kOperations = SelectionModeComboItems();

// The fields both grid dialogs share, after their sizes: thickness, offsets, operation, interior.
void GridFields(platform::FieldList& f, int& thickness, int& offsetX, int& offsetY, int& operation, int& interior) {
  // The ids are the hexagon dialog's, yet the rectangular dialog passes through here too. That
  // works because both classes give these five fields equal numbers (1517, 1570, 1588, 1357,
  // 1259); change one class and the other must follow.
  f.Edit(SelectionHexGridDlg::kThickness, "Line Thickness:", thickness)
      .Edit(SelectionHexGridDlg::kOffsetX, "X Offset:", offsetX)
      .Edit(SelectionHexGridDlg::kOffsetY, "Y Offset:", offsetY)
      .Static(-1, "pixels")
      .Combo(SelectionHexGridDlg::kOperation, "Operation:", kOperations, operation)
      .Check(SelectionHexGridDlg::kInterior, "Select Interior", interior);
}

}  // namespace

platform::DialogTemplate HeightRangeDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Select Height Range");
}

void HeightRangeDlg::Fields(platform::FieldList& f) {
  // The list order is part of the contract: RunSelectHeightRange packs this index into the high
  // bits of its code, where 1 means outside the range.
  f.Combo(kHow, "How:", {"Between", "Not Between"}, how)
      .Combo(kOperation, "Operation:", kOperations, operation)
      .Edit(kMaximum, "Maximum:", maximum)
      .Edit(kMinimum, "Minimum:", minimum);
}

platform::DialogTemplate SelectDirectionDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Find Selection From Angle");
}

void SelectDirectionDlg::Fields(platform::FieldList& f) {
  // Each group lists its angles in the order TrapezoidWeight takes them: ramp starts, full weight
  // starts, full weight ends, ramp ends. The azimuth defaults 0, 20, 80, 100 read that way.
  f.Group(-1, "Azimuth (Phase, Aspect) Angle")
      .Check(kUseAzimuth, "Use Azimuth Angle", useAzimuth)
      .Edit(kAzMinStart, "Az Min Selection Start:", azimuth[0])
      .Edit(kAzMaxStart, "Az Max Selection Start:", azimuth[1])
      .Edit(kAzMaxEnd, "Az Max Selection End:", azimuth[2])
      .Edit(kAzMinEnd, "Az Min Selection End:", azimuth[3])
      .Group(-2, "Elevation (Slope) Angle")
      .Check(kUseElevation, "Use Elevation Angle", useElevation)
      .Edit(kElMinStart, "El Min Selection Start:", elevation[0])
      .Edit(kElMaxStart, "El Max Selection Start:", elevation[1])
      .Edit(kElMaxEnd, "El Max Selection End:", elevation[2])
      .Edit(kElMinEnd, "El Min Selection End:", elevation[3])
      .Combo(kOperation, "Operation", kOperations, operation);
}

void SelectDirectionDlg::OnControlChanged(int id, platform::DialogState& state) {
  // Typing in an angle field leaves the enabled states alone; they depend on the two check boxes.
  if (id == kUseAzimuth || id == kUseElevation) UpdateEnables(state);
}

void SelectDirectionDlg::UpdateEnables(platform::DialogState& state) {
  // The members are refreshed first because the loops below read them. OnInitDialog calls this as
  // well, so with the defaults the elevation fields start disabled.
  useAzimuth = state.State(kUseAzimuth);
  useElevation = state.State(kUseElevation);
  for (int id : {kAzMinStart, kAzMaxStart, kAzMaxEnd, kAzMinEnd}) state.Enable(id, useAzimuth != 0);
  for (int id : {kElMinStart, kElMaxStart, kElMaxEnd, kElMinEnd}) state.Enable(id, useElevation != 0);
}

platform::DialogTemplate SelectionHexGridDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Inscribed Hexagon Grid Selection");
}

void SelectionHexGridDlg::Fields(platform::FieldList& f) {
  // The lower bound of 1 matches RenderSelectionHexGrid, which draws nothing for a smaller size.
  f.Edit(kRadius, "Hexagon Radius:", radius, 1, 32767);
  GridFields(f, thickness, offsetX, offsetY, operation, interior);
}

platform::DialogTemplate SelectionRectGridDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Rectangular Grid Selection");
}

void SelectionRectGridDlg::Fields(platform::FieldList& f) {
  f.Edit(kWidth, "Width:", cellWidth, 1, 32767).Edit(kHeight, "Height:", cellHeight, 1, 32767);
  GridFields(f, thickness, offsetX, offsetY, operation, interior);
}
