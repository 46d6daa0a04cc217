/*
 * Shows the options in a modal dialog and stores them only after OK. RunPreferences copies the
 * persistent settings and the document's undo capacity into the dialog's members, Fields ties
 * those members to the controls, and after OK the values are copied back.
 */
#include "shell/preferences_dlg.h"

#include "core/settings.h"

platform::DialogTemplate PreferencesDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Preferences", 230, 111);
}

void PreferencesDlg::Fields(platform::FieldList& f) {
  f.Check(kTrimPrompt, "&Prompt for trim on DTE read", trimPrompt);
  f.Check(kShowTime, "&Show time for operations", showTime);
  f.Combo(kMouseDisplay, "Display &Mouse:", {"Do Not Display", "Decimal Degrees", "Deg, Min, Sec", "Pixel Position"},
          mouseDisplay);
  f.Check(kPreciseCursors, "Use Precision &Cursors", preciseCursors);
  f.Edit(kUndoLevels, "Undo Levels:", undoLevels);
  f.Check(kShowMouseAtCursor, "Show Mouse At Cursor", showMouseAtCursor);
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
  // Bounds the entered number to 1..32, so 0 becomes 1 and 50 becomes 32. ResetUndo empties the
  // undo list, so it runs only when the capacity really changes.
  int levels = dlg.undoLevels < 1 ? 1 : (dlg.undoLevels > 32 ? 32 : dlg.undoLevels);
  if (levels != document.UndoCapacity()) document.ResetUndo(levels);
  return 0;
}
