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

void ToolbarPaintbrush::FillPresets(platform::DialogState& state, const std::string& select) {
  std::vector<std::string> entries = brushpreset::List(presetFolder);
  presetIndex_ = brushpreset::FindEntry(entries, select);
  state.SetText(kPresets, presetIndex_ >= 0 ? entries[size_t(presetIndex_)] : std::string());
  state.SetItems(kPresets, std::move(entries));
  state.SetState(kPresets, presetIndex_);
}

void ToolbarPaintbrush::OnInitDialog(platform::DialogState& state) {
  presetFolder = brushpreset::Folder();
  presetName = brushpreset::Name();
  FillPresets(state, presetName);
}

void ToolbarPaintbrush::ChoosePreset(platform::DialogState& state) {
  const int index = state.State(kPresets);
  const std::vector<std::string>& entries = state.Items(kPresets);
  if (index < 0 || index >= int(entries.size())) return;
  const std::string entry = entries[size_t(index)];
  if (brushpreset::IsPlaceholder(entry)) return;
  BrushParms preset;
  if (!brushpreset::Load(presetFolder, entry, preset)) return;
  presetName = entry;
  presetIndex_ = index;
  brushpreset::Remember(presetFolder, presetName);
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
  BrushParms parms = GetCurrentBrush().Parms();
  parms.width = width;
  parms.height = height;
  parms.Value = value;
  parms.AutoRotate = autoRotate != 0;
  if (operation >= 0) parms.Type = (parms.Type & ~BrushParms::kOperationMask) | ((operation & 0xF) << 4);
  const std::string saved = brushpreset::Save(presetFolder, presetName, parms);
  if (!saved.empty()) FillPresets(state, saved);
}

void ToolbarPaintbrush::OnControlChanged(int id, platform::DialogState& state) {
  switch (id) {
    case kPresets:
      ChoosePreset(state);
      break;
    case kPresetFolder:
      // A cancelled chooser keeps the folder and the preset name.
      if (!brushpreset::ChooseFolder(presetFolder)) break;
      presetName.clear();
      brushpreset::Remember(presetFolder, presetName);
      FillPresets(state, presetName);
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
