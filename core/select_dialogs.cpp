// The Select menu's dialogs: Height Range, Facing Direction and the two grids.
#include "core/select_ops.h"

#include <string>
#include <vector>

using platform::ControlKind;

namespace {

const std::vector<std::string> kOperations = {"Replace", "Add", "Subtract"};

void AddButtons(platform::DialogTemplate& t) {
  t.controls.push_back(platform::Control(platform::IDOK, ControlKind::Button, "OK"));
  t.controls.push_back(platform::Control(platform::IDCANCEL, ControlKind::Button, "Cancel"));
  t.controls.push_back(platform::Control(platform::kHelpButtonId, ControlKind::Button, "&Help"));
}

platform::ControlSpec Edit(int id, std::string label) {
  return platform::Control(id, ControlKind::Edit, std::move(label));
}

// The fields both grid dialogs share, after their sizes: thickness, offsets, operation, interior.
void AddGridControls(platform::DialogTemplate& t) {
  for (platform::ControlSpec c : {Edit(SelectionHexGridDlg::kThickness, "Line Thickness:"),
                                  Edit(SelectionHexGridDlg::kOffsetX, "X Offset:"),
                                  Edit(SelectionHexGridDlg::kOffsetY, "Y Offset:"),
                                  platform::Control(-1, ControlKind::Static, "pixels"),
                                  platform::Control(SelectionHexGridDlg::kOperation, ControlKind::Combo, "Operation:",
                                                    kOperations),
                                  platform::Control(SelectionHexGridDlg::kInterior, ControlKind::Check, "Select Interior")})
    t.controls.push_back(c);
  AddButtons(t);
}

void ExchangeGridFields(platform::DataExchange& dx, int& thickness, int& offsetX, int& offsetY, int& operation,
                        int& interior) {
  dx.Text(SelectionHexGridDlg::kThickness, thickness);
  dx.Text(SelectionHexGridDlg::kOffsetX, offsetX);
  dx.Text(SelectionHexGridDlg::kOffsetY, offsetY);
  dx.ComboIndex(SelectionHexGridDlg::kOperation, operation);
  dx.Check(SelectionHexGridDlg::kInterior, interior);
}

}  // namespace

platform::DialogTemplate HeightRangeDlg::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Select Height Range";
  t.controls = {platform::Control(kHow, ControlKind::Combo, "How:", {"Between", "Not Between"}),
                platform::Control(kOperation, ControlKind::Combo, "Operation:", kOperations),
                Edit(kMinimum, "Minimum:"), Edit(kMaximum, "Maximum:")};
  AddButtons(t);
  return t;
}

void HeightRangeDlg::DoDataExchange(platform::DataExchange& dx) {
  dx.ComboIndex(kHow, how);
  dx.ComboIndex(kOperation, operation);
  dx.Text(kMaximum, maximum);
  dx.Text(kMinimum, minimum);
}

platform::DialogTemplate SelectDirectionDlg::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Find Selection From Angle";
  t.controls = {platform::Control(-1, ControlKind::Group, "Azimuth (Phase, Aspect) Angle"),
                platform::Control(kUseAzimuth, ControlKind::Check, "Use Azimuth Angle"),
                Edit(kAzMinStart, "Az Min Selection Start:"),
                Edit(kAzMaxStart, "Az Max Selection Start:"),
                Edit(kAzMaxEnd, "Az Max Selection End:"),
                Edit(kAzMinEnd, "Az Min Selection End:"),
                platform::Control(-2, ControlKind::Group, "Elevation (Slope) Angle"),
                platform::Control(kUseElevation, ControlKind::Check, "Use Elevation Angle"),
                Edit(kElMinStart, "El Min Selection Start:"),
                Edit(kElMaxStart, "El Max Selection Start:"),
                Edit(kElMaxEnd, "El Max Selection End:"),
                Edit(kElMinEnd, "El Min Selection End:"),
                platform::Control(kOperation, ControlKind::Combo, "Operation", kOperations)};
  AddButtons(t);
  return t;
}

void SelectDirectionDlg::DoDataExchange(platform::DataExchange& dx) {
  const int az[4] = {kAzMinStart, kAzMaxStart, kAzMaxEnd, kAzMinEnd};
  const int el[4] = {kElMinStart, kElMaxStart, kElMaxEnd, kElMinEnd};
  for (int i = 0; i < 4; ++i) dx.Text(az[i], azimuth[i]);
  for (int i = 0; i < 4; ++i) dx.Text(el[i], elevation[i]);
  dx.Check(kUseAzimuth, useAzimuth);
  dx.Check(kUseElevation, useElevation);
  dx.ComboIndex(kOperation, operation);
}

void SelectDirectionDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kUseAzimuth || id == kUseElevation) UpdateEnables(state);
}

void SelectDirectionDlg::UpdateEnables(platform::DialogState& state) {
  useAzimuth = state.State(kUseAzimuth);
  useElevation = state.State(kUseElevation);
  for (int id : {kAzMinStart, kAzMaxStart, kAzMaxEnd, kAzMinEnd}) state.Enable(id, useAzimuth != 0);
  for (int id : {kElMinStart, kElMaxStart, kElMaxEnd, kElMinEnd}) state.Enable(id, useElevation != 0);
}

platform::DialogTemplate SelectionHexGridDlg::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Inscribed Hexagon Grid Selection";
  t.controls = {Edit(kRadius, "Hexagon Radius:")};
  AddGridControls(t);
  return t;
}

void SelectionHexGridDlg::DoDataExchange(platform::DataExchange& dx) {
  dx.Text(kRadius, radius);
  dx.MinMax(kRadius, radius, 1, 32767);
  ExchangeGridFields(dx, thickness, offsetX, offsetY, operation, interior);
}

platform::DialogTemplate SelectionRectGridDlg::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Rectangular Grid Selection";
  t.controls = {Edit(kWidth, "Width:"), Edit(kHeight, "Height:")};
  AddGridControls(t);
  return t;
}

void SelectionRectGridDlg::DoDataExchange(platform::DataExchange& dx) {
  dx.Text(kWidth, cellWidth);
  dx.MinMax(kWidth, cellWidth, 1, 32767);
  dx.Text(kHeight, cellHeight);
  dx.MinMax(kHeight, cellHeight, 1, 32767);
  ExchangeGridFields(dx, thickness, offsetX, offsetY, operation, interior);
}
