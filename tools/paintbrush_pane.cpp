/*
 * Carries the painting options between the controls on the bar, the current brush and the preset
 * folder. An edit of size, value, operation or auto-rotate goes through the tool's
 * ReadOptionsIntoBrush. A chosen preset travels the other way: it replaces the brush's settings,
 * and the tool is then asked to update its pane. Saving reads the controls first and stores the
 * brush's settings overlaid with those values.
 */
#include "tools/paintbrush_pane.h"

#include "platform/host.h"
#include "tools/brush_presets.h"
#include "tools/brush_setup_dlg.h"
#include "tools/paint_tools.h"
#include "tools/surf_brush.h"

namespace uitool {

platform::DialogTemplate ToolbarPaintbrush::Frame() const {
  return platform::DialogFrame(kTemplateId, ToolPaintbrush::kPaneTitle);
}

void ToolbarPaintbrush::Fields(platform::FieldList& f) {
  f.Edit(kWidth, "Width:", width)
      .Edit(kHeight, "Height:", height)
      .Edit(kValue, "Value:", value)
      .Combo(kOperation, "&Operation:", BrushSetupDlg::OperationNames(), operation)
      .Check(kAutoRotate, "Auto-Rotate", autoRotate)
      .Combo(kPresets, "Presets:", {}, presetIndex_)
      .Button(kPresetFolder, "&...")
      .Button(kSavePreset, "&Save...");
}

void ToolbarPaintbrush::OnInitDialog(platform::DialogState& state) {
  presetIndex_ = presets.Open(state);
}

void ToolbarPaintbrush::ChoosePreset(platform::DialogState& state) {
  BrushParms preset;
  // Without a loaded preset the brush, the remembered preset and presetIndex_ all stay as they
  // were.
  if (!presets.LoadChosen(state, preset)) return;
  presetIndex_ = state.State(kPresets);
  brushpreset::Remember(presets.folder, presets.name);
  // The brush takes every loaded setting: its source, feedback, shape, form, kernel and texts.
  GetCurrentBrush().SetParms(preset);
  if (tool_) {
    MouseTool::ToolEvent e;
    tool_->UpdateOptionsBar(&e, 0);
  }
}

void ToolbarPaintbrush::SavePreset(platform::DialogState& state) {
  platform::DataExchange read(state, true);
  DoDataExchange(read);
  if (read.Failed()) {
    if (!read.Message().empty()) platform::AfxMessageBox(read.Message());
    return;
  }
  // Works on a copy: settings the pane does not show come from the brush, and saving leaves the
  // brush itself alone.
  BrushParms parms = GetCurrentBrush().Parms();
  parms.width = width;
  parms.height = height;
  parms.Value = value;
  parms.AutoRotate = autoRotate != 0;
  // The index goes into bits 4 to 7 of Type, so index 2 becomes 0x20; with -1 the brush's own
  // operation is kept.
  if (operation >= 0) parms.Type = (parms.Type & ~BrushParms::kOperationMask) | ((operation & 0xF) << 4);
  presets.Save(state, parms);
  presetIndex_ = state.State(kPresets);
}

void ToolbarPaintbrush::OnControlChanged(int id, platform::DialogState& state) {
  switch (id) {
    case kPresets:
      ChoosePreset(state);
      break;
    case kPresetFolder:
      if (presets.ChooseFolder(state)) presetIndex_ = -1;
      break;
    case kSavePreset:
      SavePreset(state);
      break;
    case kWidth:
    case kHeight:
    case kValue:
    case kOperation:
    case kAutoRotate:
      if (tool_) tool_->ReadOptionsIntoBrush();
      break;
    default:
      break;
  }
}

}  // namespace uitool
