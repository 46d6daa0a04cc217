/*
 * Binds each dialog's controls to its members through one field list, which serves both for
 * filling the controls and for reading them back. Two of the dialogs also follow a combo while
 * they are open: on a change they first save what was typed, then recaption and enable the fields
 * that the new choice uses. The same helper runs when the dialog opens, so both paths give the
 * same state. Combo choices are held as list positions, so the order of the items is part of the
 * meaning of the stored value.
 */
#include "filters/height_arithmetic_dlgs.h"

#include "core/combo_fillers.h"

// ---- SurfaceScaleDlg ----------------------------------------------------------------------------

platform::DialogTemplate SurfaceScaleDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Surface Scaling"); }

void SurfaceScaleDlg::Fields(platform::FieldList& f) {
  // The position in this list is the row that Relabel takes from its caption table, so the two
  // must keep the same order.
  f.Combo(kType, "Scaling Type:", {"Single Value", "Broken Value", "To Range"}, parms.type)
      .Static(kHighLabel, "High:")
      .Edit(kHigh, "", parms.high)
      .Static(kBreakLabel, "Break:")
      .Edit(kBreak, "", parms.breakValue)
      .Static(kLowLabel, "Low:")
      .Edit(kLow, "", parms.low);
}

void SurfaceScaleDlg::DoDataExchange(platform::DataExchange& dx) {
  // A type the dialog does not know is shown, and kept, as a single value.
  if (!dx.Saving() && (parms.type < 0 || parms.type > 2)) parms.type = 0;
  // Follows the correction so that the combo is loaded from a type it can show: a stored 7 appears
  // as 0, Single Value.
  FieldDialog::DoDataExchange(dx);
}

void SurfaceScaleDlg::OnInitDialog(platform::DialogState& state) { Relabel(state); }

void SurfaceScaleDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id != kType) return;
  // The numbers typed so far are saved into parms before the captions move. The type is then read
  // straight from its control, so it follows the selection whatever the exchange made of the
  // numbers.
  platform::DataExchange dx(state, true);
  DoDataExchange(dx);
  parms.type = state.State(kType);
  Relabel(state);
}

void SurfaceScaleDlg::Relabel(platform::DialogState& state) {
  const int type = state.State(kType);
  static const char* const kLabels[3][3] = {
      {"Scale Factor:", "", ""}, {"High:", "Break:", "Low:"}, {"Highest:", "", "Lowest:"}};
  // The control may report a position outside the table; it is then treated as type 0, which keeps
  // the index in bounds.
  const int t = type >= 0 && type <= 2 ? type : 0;
  const int labels[3] = {kHighLabel, kBreakLabel, kLowLabel}, fields[3] = {kHigh, kBreak, kLow};
  for (int i = 0; i < 3; ++i) {
    state.SetText(labels[i], kLabels[t][i]);
    // An empty caption also marks the field as unused. Type 2, for example, has captions for the
    // first and last fields, so High and Low are enabled and Break is disabled.
    state.Enable(fields[i], kLabels[t][i][0] != '\0');
  }
}

// ---- SurfaceOperationsExponentDlg ---------------------------------------------------------------

platform::DialogTemplate SurfaceOperationsExponentDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Exponent Entry");
}

void SurfaceOperationsExponentDlg::Fields(platform::FieldList& f) {
  // Absolute must stay third in the mode list, because ShowAbsolute compares the position with
  // kAbsolute, which is 2.
  f.Edit(kLand, "Land ( above SeaLevel ):", land)
      .Edit(kSea, "Sea ( below SeaLevel ):", sea)
      .Edit(kSeaLevel, "Sea Level:", seaLevel)
      .Combo(kMode, "Preserve Height:", {"None", "In-Image", "Absolute"}, mode)
      .Static(kLowLabel, "Absolute Low:")
      .Edit(kLow, "", low)
      .Static(kHighLabel, "Absolute High:")
      .Edit(kHigh, "", high);
}

void SurfaceOperationsExponentDlg::OnInitDialog(platform::DialogState& state) { ShowAbsolute(state); }

void SurfaceOperationsExponentDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id != kMode) return;
  platform::DataExchange dx(state, true);
  DoDataExchange(dx);
  mode = state.State(kMode);
  ShowAbsolute(state);
}

void SurfaceOperationsExponentDlg::ShowAbsolute(platform::DialogState& state) {
  // Reads the control and not the mode member, so it needs only a filled combo. Outside Absolute
  // the two fields lose their captions and are disabled, but low and high are not reset here.
  const bool absolute = state.State(kMode) == kAbsolute;
  state.SetText(kLowLabel, absolute ? "Absolute Low:" : "");
  state.SetText(kHighLabel, absolute ? "Absolute High:" : "");
  state.Enable(kLow, absolute);
  state.Enable(kHigh, absolute);
}

// ---- the others ---------------------------------------------------------------------------------

platform::DialogTemplate SetValueDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Set Value"); }

void SetValueDlg::Fields(platform::FieldList& f) {
  f.Edit(kValue, "Set Value:", value).Combo(kOperation, "Operation:", OperationComboItems(), operation);
}

void SetValueDlg::OnInitDialog(platform::DialogState& state) { FillOperationCombo(state, kOperation, operation); }

platform::DialogTemplate ReplaceSampleDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Replace Sample Range");
}

void ReplaceSampleDlg::Fields(platform::FieldList& f) {
  f.Edit(kBase, "Base Value:", base).Edit(kVariance, "Variance:", variance).Edit(kNew, "New Value:", newValue);
}

platform::DialogTemplate HeightClipDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Clip Surface"); }

void HeightClipDlg::Fields(platform::FieldList& f) { f.Edit(kMin, "Min:", minimum).Edit(kMax, "Max:", maximum); }

platform::DialogTemplate ThresholdDataDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Threshold (Posterization)");
}

void ThresholdDataDlg::Fields(platform::FieldList& f) {
  // The order of the items has to match kLevels (0) and kMetersPerInterval (1).
  f.Combo(kUnit, "Units:", {"Levels", "Meters per Interval"}, unit).Edit(kValue, "Value:", value);
}

platform::DialogTemplate FlattenBlockDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Flatten Rectangular Block");
}

void FlattenBlockDlg::Fields(platform::FieldList& f) {
  // The order of the items has to match kWorldUnits (0) and kSamples (1).
  f.Combo(kCoordinates, "Coordinates:", {"World Units", "Samples"}, coordinates)
      .Edit(kTop, "Top:", top)
      .Edit(kLeft, "Left:", left)
      .Edit(kRight, "Right:", right)
      .Edit(kBottom, "Bottom:", bottom)
      .Edit(kLevel, "Level:", level)
      .Check(kShrink, "Shrink area by one sample", shrink);
}
