// The Preferences dialog: options not covered elsewhere, and the undo levels.
#pragma once

#include "platform/dialog.h"

class PreferencesDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 448;
  static constexpr int kTrimPrompt = 1520;
  static constexpr int kShowTime = 1469;
  static constexpr int kMouseDisplay = 1161;
  static constexpr int kPreciseCursors = 1380;
  static constexpr int kUndoLevels = 1522;
  static constexpr int kShowMouseAtCursor = 1381;
  static constexpr int kHelp = platform::kHelpButtonId;

  int trimPrompt = 0;
  int showTime = 0;
  int mouseDisplay = -1;   // zero-based selection of the combo
  int preciseCursors = 0;
  int undoLevels = 0;
  int showMouseAtCursor = 0;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// What the Preferences command needs of the document: its undo list's capacity.
class PreferencesDocument {
 public:
  virtual ~PreferencesDocument() = default;
  virtual int UndoCapacity() const = 0;
  // Empties the undo list and gives it a new capacity (1..32).
  virtual void ResetUndo(int capacity) = 0;
};

// The Preferences command: asks the options and the undo levels; 0 after OK, -1 after Cancel.
// Nothing is written to the profile here (the options reach it at exit).
int RunPreferences(PreferencesDocument& document);
