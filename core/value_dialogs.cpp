#include "core/value_dialogs.h"

using platform::ControlKind;
using platform::ControlSpec;

namespace {

// Static texts without a control id of their own get distinct negative ids, so that each keeps
// its own text in the dialog state.
ControlSpec Label(int id, std::string text) { return platform::Control(id, ControlKind::Static, std::move(text)); }
ControlSpec Edit(int id, std::string label = {}) { return platform::Control(id, ControlKind::Edit, std::move(label)); }

void AddButtons(platform::DialogTemplate& t) {
  t.controls.push_back(platform::Control(platform::IDOK, ControlKind::Button, "OK"));
  t.controls.push_back(platform::Control(platform::IDCANCEL, ControlKind::Button, "Cancel"));
  t.controls.push_back(platform::Control(platform::kHelpButtonId, ControlKind::Button, "&Help"));
}

}  // namespace

// ---- SingleValEntryDlg ------------------------------------------------------------------------

platform::DialogTemplate SingleValEntryDlg::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = title;
  t.width = 206;
  t.height = 63;
  t.controls = {Label(kLabel, label), Edit(kValue)};
  AddButtons(t);
  return t;
}

void SingleValEntryDlg::DoDataExchange(platform::DataExchange& dx) { dx.Text(kValue, value); }

// ---- DoubleValEntryDlg ------------------------------------------------------------------------

platform::DialogTemplate DoubleValEntryDlg::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = title;
  t.width = 206;
  t.height = 69;
  t.controls = {Label(kLabel1, label1), Edit(kValue1), Label(kLabel2, label2), Edit(kValue2)};
  AddButtons(t);
  return t;
}

void DoubleValEntryDlg::DoDataExchange(platform::DataExchange& dx) {
  dx.Text(kValue1, value1);
  dx.Text(kValue2, value2);
}

// ---- TripleValueEntryDlg ----------------------------------------------------------------------

platform::DialogTemplate TripleValueEntryDlg::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = title;
  t.width = 230;
  t.height = 65;
  const std::string* labels[3] = {&label1, &label2, &label3};
  for (int k = 0; k < 3; ++k) {
    t.controls.push_back(Label(kFirstLabel + k, *labels[k]));
    t.controls.push_back(Edit(kFirstValue + k));
  }
  AddButtons(t);
  return t;
}

void TripleValueEntryDlg::DoDataExchange(platform::DataExchange& dx) {
  dx.Text(kFirstLabel, label1);
  dx.Text(kFirstValue, value1);
  dx.Text(kFirstLabel + 1, label2);
  dx.Text(kFirstValue + 1, value2);
  dx.Text(kFirstLabel + 2, label3);
  dx.Text(kFirstValue + 2, value3);
}

// ---- SizeDlg ----------------------------------------------------------------------------------

platform::DialogTemplate SizeDlg::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Calculation Size";
  t.width = 200;
  t.height = 66;
  t.controls = {Label(-1, "Image Width:"), Edit(kWidth), Label(-2, "pixels"),
                Label(-3, "Image Height:"), Edit(kHeight), Label(-4, "pixels")};
  AddButtons(t);
  return t;
}

void SizeDlg::DoDataExchange(platform::DataExchange& dx) {
  dx.Text(kHeight, height);
  dx.MinMax(kHeight, height, 0u, kMaxSize);
  dx.Text(kWidth, width);
  dx.MinMax(kWidth, width, 0u, kMaxSize);
}

// ---- InterpolationSetupDlg --------------------------------------------------------------------

platform::DialogTemplate InterpolationSetupDlg::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Data Interpolation Setup";
  t.width = 189;
  t.height = 94;
  t.controls = {platform::Control(kType, ControlKind::Combo, "Interpolation:",
                                  {"Nearest Neighbor", "Linear", "Spline Interpolation", "B-Spline Approximation",
                                   "Beta Spline Approximation"}),
                platform::Control(-1, ControlKind::Group, "Beta-Spline Parameters"), Edit(kTension, "Tension:"),
                Edit(kBias, "Bias:")};
  AddButtons(t);
  return t;
}

void InterpolationSetupDlg::DoDataExchange(platform::DataExchange& dx) {
  dx.ComboIndex(kType, type);
  dx.Text(kTension, tension);
  dx.Text(kBias, bias);
}

void InterpolationSetupDlg::TakeControlsAndEnable(platform::DialogState& state) {
  // The fields follow the controls while the dialog runs; an edit that does not parse yet
  // keeps its field until OK reports it.
  platform::DataExchange dx(state, true);
  DoDataExchange(dx);
  type = state.State(kType);
  bool beta = type == kBetaSpline;
  state.Enable(kTension, beta);
  state.Enable(kBias, beta);
}

void InterpolationSetupDlg::OnInitDialog(platform::DialogState& state) { TakeControlsAndEnable(state); }

void InterpolationSetupDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kType) TakeControlsAndEnable(state);
}
