#include "shell/preferences_dlg.h"

#include "core/settings.h"

using platform::Control;
using platform::ControlKind;

platform::DialogTemplate PreferencesDlg::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Preferences";
  t.width = 230;
  t.height = 111;
  t.controls = {
      Control(kTrimPrompt, ControlKind::Check, "&Prompt for trim on DTE read"),
      Control(kShowTime, ControlKind::Check, "&Show time for operations"),
      Control(kMouseDisplay, ControlKind::Combo, "Display &Mouse:",
              {"Do Not Display", "Decimal Degrees", "Deg, Min, Sec", "Pixel Position"}),
      Control(kPreciseCursors, ControlKind::Check, "Use Precision &Cursors"),
      Control(kUndoLevels, ControlKind::Edit, "Undo Levels:"),
      Control(kShowMouseAtCursor, ControlKind::Check, "Show Mouse At Cursor"),
      Control(platform::IDOK, ControlKind::Button, "OK"),
      Control(platform::IDCANCEL, ControlKind::Button, "Cancel"),
      Control(kHelp, ControlKind::Button, "&Help"),
  };
  return t;
}

void PreferencesDlg::DoDataExchange(platform::DataExchange& dx) {
  dx.Check(kTrimPrompt, trimPrompt);
  dx.Check(kShowTime, showTime);
  dx.ComboIndex(kMouseDisplay, mouseDisplay);
  dx.Check(kPreciseCursors, preciseCursors);
  dx.Text(kUndoLevels, undoLevels);
  dx.Check(kShowMouseAtCursor, showMouseAtCursor);
}

int RunPreferences(PreferencesDocument& document) {
  PersistentSettings& s = GetPersistentSettings();
  PreferencesDlg dlg;
  dlg.trimPrompt = s.museReadInfo;
  dlg.showTime = s.showTimeCount;
  dlg.mouseDisplay = s.dispPosn;
  dlg.preciseCursors = s.preciseCursor;
  dlg.showMouseAtCursor = s.showPosnAtMouse;
  dlg.undoLevels = document.UndoCapacity();
  if (dlg.DoModal() != platform::IDOK) return -1;

  s.museReadInfo = dlg.trimPrompt;
  s.showTimeCount = dlg.showTime;
  s.dispPosn = dlg.mouseDisplay;
  s.preciseCursor = dlg.preciseCursors;
  s.showPosnAtMouse = dlg.showMouseAtCursor;
  int levels = dlg.undoLevels < 1 ? 1 : (dlg.undoLevels > 32 ? 32 : dlg.undoLevels);
  if (levels != document.UndoCapacity()) document.ResetUndo(levels);
  return 0;
}
