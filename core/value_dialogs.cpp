/*
 * Describes each value-entry dialog as a template plus a list of controls bound to the object's
 * own members, so one Fields list serves both loading the controls and saving them back. The
 * interpolation dialog alone also reacts while it runs: on opening and on each change of mode it
 * reads its controls and enables or disables the Beta-spline parameters.
 */
#include "core/value_dialogs.h"

using platform::DialogFrame;

// ---- SingleValEntryDlg ------------------------------------------------------------------------

platform::DialogTemplate SingleValEntryDlg::Frame() const { return DialogFrame(kTemplateId, title, 206, 63); }

void SingleValEntryDlg::Fields(platform::FieldList& f) { f.Static(kLabel, label).Edit(kValue, "", value); }

// ---- DoubleValEntryDlg ------------------------------------------------------------------------

platform::DialogTemplate DoubleValEntryDlg::Frame() const { return DialogFrame(kTemplateId, title, 206, 69); }

void DoubleValEntryDlg::Fields(platform::FieldList& f) {
  f.Static(kLabel1, label1).Edit(kValue1, "", value1);
  f.Static(kLabel2, label2).Edit(kValue2, "", value2);
}

// ---- TripleValueEntryDlg ----------------------------------------------------------------------

platform::DialogTemplate TripleValueEntryDlg::Frame() const { return DialogFrame(kTemplateId, title, 230, 65); }

// Control ids are counted up from the two bases, so the third pair is label 1264 and value 1541;
// ids in the template must stay consecutive.
void TripleValueEntryDlg::Fields(platform::FieldList& f) {
  f.BoundStatic(kFirstLabel, label1).Edit(kFirstValue, "", value1);
  f.BoundStatic(kFirstLabel + 1, label2).Edit(kFirstValue + 1, "", value2);
  f.BoundStatic(kFirstLabel + 2, label3).Edit(kFirstValue + 2, "", value3);
}

// ---- SizeDlg ----------------------------------------------------------------------------------

platform::DialogTemplate SizeDlg::Frame() const { return DialogFrame(kTemplateId, "Calculation Size", 200, 66); }

// Static texts without a control id of their own get distinct negative ids, so that each keeps
// its own text in the dialog state.
void SizeDlg::Fields(platform::FieldList& f) {
  f.Static(-1, "Image Width:").Edit(kWidth, "", width, 0u, kMaxSize).Static(-2, "pixels");
  f.Static(-3, "Image Height:").Edit(kHeight, "", height, 0u, kMaxSize).Static(-4, "pixels");
}

// ---- InterpolationSetupDlg --------------------------------------------------------------------

platform::DialogTemplate InterpolationSetupDlg::Frame() const {
  return DialogFrame(kTemplateId, "Data Interpolation Setup", 189, 94);
}

void InterpolationSetupDlg::Fields(platform::FieldList& f) {
  // The position in this list is the stored mode number: Beta Spline is fifth, index 4, and must
  // stay equal to kBetaSpline. Inserting or reordering names would change the meaning of kept
  // modes.
  f.Combo(kType, "Interpolation:",
          {"Nearest Neighbor", "Linear", "Spline Interpolation", "B-Spline Approximation", "Beta Spline Approximation"},
          type);
  f.Group(-1, "Beta-Spline Parameters").Edit(kTension, "Tension:", tension).Edit(kBias, "Bias:", bias);
}

void InterpolationSetupDlg::TakeControlsAndEnable(platform::DialogState& state) {
  // The fields follow the controls while the dialog runs; an edit that does not parse yet
  // keeps its field until OK reports it.
  platform::DataExchange dx(state, true);
  DoDataExchange(dx);
  // Read straight from the combo's state, so enabling does not depend on how the exchange dealt
  // with a half-typed number.
  type = state.State(kType);
  bool beta = type == kBetaSpline;
  state.Enable(kTension, beta);
  state.Enable(kBias, beta);
}

void InterpolationSetupDlg::OnInitDialog(platform::DialogState& state) { TakeControlsAndEnable(state); }

// Only the mode decides what is enabled, so typing in the tension or bias box needs no work here.
void InterpolationSetupDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kType) TakeControlsAndEnable(state);
}
