// The painting tools' option pane on the tool options bar: the brush's width, height, value,
// combine operation and auto-rotate, and the brush presets (a preset chosen here becomes the
// current brush; "&Save..." keeps the brush as a preset).
//
// The pane is a dialog of field rows; the options bar keeps the live values of its controls
// (tools/tool_options_bar.h) and hands every change to OnControlChanged.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "tools/brush_presets.h"

namespace uitool {

class ToolPaintbrush;

class ToolbarPaintbrush : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 495;
  static constexpr int kWidth = 1574, kHeight = 1592, kValue = 1538, kOperation = 1357, kAutoRotate = 1069;
  static constexpr int kPresets = 1385, kPresetFolder = 1463, kSavePreset = 1437;

  explicit ToolbarPaintbrush(ToolPaintbrush* tool = nullptr) : tool_(tool) {}

  int width = 11, height = 11;
  float value = 1.0f;
  // The index of the operation in OperationNames(); -1 for an operation without an entry.
  int operation = 0;
  int autoRotate = 0;
  // The preset folder and the preset last chosen.
  brushpreset::PresetCombo presets{kPresets};

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasStandardButtons() const override { return false; }

 private:
  void ChoosePreset(platform::DialogState& state);
  void SavePreset(platform::DialogState& state);

  ToolPaintbrush* tool_;
  int presetIndex_ = -1;
};

}  // namespace uitool
