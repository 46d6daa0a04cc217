// "Edit Paintbrush Settings": the modal dialog on a set of brush parameters (size, value, source,
// combine operation, shape with its settings, the convolution kernel) with the brush presets, and
// a picture of the mask the settings give.
//
// The caller fills `parameters`, runs the dialog and, after OK, takes `parameters` back: every
// field, also those the dialog does not show (AllPoints, Flow, FadeSteps pass through). The dialog
// never touches the current brush. A preset chosen here fills the controls only; the parameters
// change at OK.
#pragma once

#include <string>
#include <vector>

#include "filters/convolution_kernel.h"
#include "platform/dialog.h"
#include "tools/brush_presets.h"
#include "tools/surf_brush.h"

class BrushSetupDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 405;
  // Controls.
  static constexpr int kPresets = 1385, kSavePreset = 1437, kPresetFolder = 1463;
  static constexpr int kWidth = 1574, kHeight = 1592, kValue = 1538, kType = 1521, kOperation = 1357;
  static constexpr int kEditKernel = 1185, kFeedback = 1557, kAutoRotate = 1069, kForm = 1222;
  static constexpr int kSimpleGroup = 5740, kSoftEdge = 1488, kBias = 1082, kRound = 1419;
  static constexpr int kExpressionGroup = 5741, kData = 1147, kMask = 1323;
  static constexpr int kImageGroup = 5742, kFile = 1215, kBrowseImage = 1367, kInvert = 5048;
  static constexpr int kPreview = 1700;
  // The entries of the Type, Operation and Form combos, in the order of their numbers.
  static const std::vector<std::string>& TypeNames();
  static const std::vector<std::string>& OperationNames();
  static const std::vector<std::string>& FormNames();

  BrushSetupDlg();

  // The record edited.
  BrushParms parameters;

  // The controls' values.
  int round = 0, softEdge = 0;
  float value = 0;
  int type = -1, operation = -1;
  int width = 0, height = 0;
  float bias = 0;
  int feedback = 0, form = -1, autoRotate = 0;
  // The continuous and fade bits have no control: they pass from the parameters to the packed
  // word as they were.
  int continuous = 0, fade = 0;
  int invertColors = 0;
  std::string data, mask, file;
  // The preset folder and the preset last chosen.
  brushpreset::PresetCombo presets{kPresets};
  // The kernel "Edit Kernel..." edits; it reaches the parameters at OK.
  ConvolutionKernel kernel;

  // The parameters shown by the controls (loading), or the controls packed into a record: the
  // Type word rebuilt from the controls alone (the form in bits 16-17, the operation in 4-7, the
  // Round, Soft Edge, Fade, Feedback and Continuous bits, the source in 0-3; a source or operation
  // that has no entry in its combo stays as `base` had it), the values and strings, the kernel.
  void Unpack(const BrushParms& parms);
  BrushParms Pack(const BrushParms& base) const;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  bool OnOK(platform::DialogState& state, std::string& message) override;
  void DrawControl(int id, platform::Canvas& canvas, const platform::DialogState& state) const override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  // The controls read back without refusing anything (a text that is no number keeps its value).
  void ReadLeniently(const platform::DialogState& state);
  void Show(platform::DialogState& state);
  void ShowFormPane(platform::DialogState& state) const;
  void LoadPreset(platform::DialogState& state);
  void SavePreset(platform::DialogState& state);

  int presetIndex_ = -1;
  // What the preview shows, rebuilt when the shape settings change.
  mutable SurfBrush previewBrush_;
  mutable BrushParms previewShape_;
  mutable bool previewBuilt_ = false;
};

// Runs the dialog on `parms`: 1 after OK (parms replaced), 2 after Cancel.
int EditBrushParms(BrushParms& parms);
