// Draws a platform::Dialog as a QDialog.
//
// The dialog's template gives the controls; when they carry positions in dialog units the form is
// laid out like the template (a dialog unit is a quarter of the average character width across
// and an eighth of the font height down), otherwise as a two-column form. The renderer keeps the
// DialogState in step with the widgets, calls the dialog's OnControlChanged on every change and
// refreshes the widgets from the state afterwards, and on OK asks the dialog's OnOK, which may
// refuse and keep the dialog open.
#pragma once

#include <string>

#include <functional>

#include "platform/dialog.h"

class QDialog;
class QPushButton;
class QString;
class QWidget;

namespace ferrow {

// Runs the dialog modally over `parent`; platform::IDOK or platform::IDCANCEL.
int RunDialogModal(platform::Dialog& dialog, QWidget* parent);
// A push button of a bespoke window, named "ctlID" as the renderer names its controls, that
// Enter does not press.
QPushButton* MakeControlButton(const QString& text, int id, QWidget* parent);
// A window's refusal of what was typed in it (a data-exchange message): a warning through the
// host, captioned with the window's title, as the scripted host records it in tests.
void ShowRefusal(const QWidget& window, const std::string& message);

// A modeless window of the dialog (owned by `parent`, hidden by OK, Cancel and Escape); the
// dialog must outlive it.
QDialog* CreateModelessDialog(platform::Dialog& dialog, QWidget* parent);
// A status window of the dialog over a live state the caller loaded (both outlive it): buttons
// reach the dialog's OnControlChanged, Cancel, Escape and closing as IDCANCEL; the window stays
// until deleted. ShowPaneState shows the state again.
QDialog* CreateStatusDialog(platform::Dialog& dialog, platform::DialogState& state, QWidget* parent);
// A mouse tool's option pane as a row of controls (labels before their fields) showing the
// options bar's live `state`; every change of a control (an edit's when it is left or Enter is
// pressed) is handed to `changed` with the control's id. ShowPaneState shows the state again.
QWidget* CreatePaneWidget(platform::Dialog& pane, platform::DialogState& state, std::function<void(int id)> changed,
                          QWidget* parent);
void ShowPaneState(QWidget* paneWidget);

// Runs a property sheet (tabs) or wizard (Back, Next, Finish); IDOK or IDCANCEL.
int RunPropertySheetModal(platform::PropertySheet& sheet, QWidget* parent);

}  // namespace ferrow
