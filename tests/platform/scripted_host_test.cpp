/*
 * Checks the scripted host that stands in for a user in dialogs, message boxes, choosers and event
 * loops. A test queues answers, runs the code that would ask the user, then reads back what the
 * host recorded. ProbeDialog supplies the dialog side: its fields go to the controls and back
 * through DoDataExchange, and its handlers note each notification. ScopedScriptedHost makes its
 * host the current one for the length of a scope, so it must exist before anything asks for
 * GetHost.
 */
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <string>

using platform::Control;
using platform::ControlKind;
using platform::DialogAnswer;
using platform::IDCANCEL;
using platform::IDOK;
using platform::ScopedScriptedHost;

namespace {

// A dialog with one of each control, recording what the host called.
class ProbeDialog : public platform::Dialog {
 public:
  // The tests rely on these starting values: an answer equal to one of them is no change, and a
  // cancelled dialog must leave them as they are.
  int count = 4;
  double scale = 1.5;
  bool wrap = false;
  int mode = 0;
  int direction = 0;
  std::string name = "first";
  std::vector<int> changed;
  bool initialised = false;

  platform::DialogTemplate Template() const override {
    platform::DialogTemplate t;
    t.id = 900;
    t.caption = "Probe";
    // Control 2 has no text of its own and is found through the static label before it. Answers
    // leave out the & and the colon and may differ in case, so "count" finds "&Count:".
    t.controls = {Control(1, ControlKind::Static, "&Count:"),
                  Control(2, ControlKind::Edit, ""),
                  Control(3, ControlKind::Edit, "&Scale:"),
                  Control(4, ControlKind::Check, "&Wrap"),
                  Control(5, ControlKind::Combo, "Mode:", {"8", "16", "Thirty-two"}),
                  Control(6, ControlKind::Radio, "North"),
                  Control(7, ControlKind::Radio, "South"),
                  Control(8, ControlKind::Edit, "Name:"),
                  Control(9, ControlKind::Button, "Reset")};
    // Index 5 is the control with id 6. It starts the radio group, so direction is 0 for North and
    // 1 for South.
    t.controls[5].firstInGroup = true;
    return t;
  }
  void DoDataExchange(platform::DataExchange& dx) override {
    dx.Text(2, count);
    // The range check follows the Text call for the same control because it needs the number just
    // read: "500" parses as an integer and is then refused here.
    dx.MinMax(2, count, 1, 100);
    dx.Text(3, scale);
    dx.Check(4, wrap);
    dx.ComboIndex(5, mode);
    dx.Radio(6, direction);
    dx.Text(8, name);
  }
  void OnInitDialog(platform::DialogState& state) override {
    initialised = true;
    // Name can be edited only while Wrap is off; OnControlChanged keeps this rule when the box is
    // switched.
    state.Enable(8, !wrap);
  }
  void OnControlChanged(int id, platform::DialogState& state) override {
    changed.push_back(id);
    if (id == 4) state.Enable(8, state.State(4) == 0);
    // Reset changes only the control's text. The field count follows when OK runs the data
    // exchange.
    if (id == 9) state.SetText(2, "1");
  }
};

}  // namespace

TEST(ScriptedHost, AnswersByIdAndByLabel) {
  ScopedScriptedHost host;
  ProbeDialog d;
  host->QueueDialog(DialogAnswer{}
                        .Set("count", "12")      // a static label stands for the edit after it
                        .Set("3", "0.25")         // by id
                        .Set("Mode", "Thirty-two")
                        .Set("South", "1")
                        .Set("name", "second"));
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(d.initialised);
  EXPECT_EQ(d.count, 12);
  EXPECT_EQ(d.scale, 0.25);
  EXPECT_EQ(d.mode, 2);
  EXPECT_EQ(d.direction, 1);
  EXPECT_EQ(d.name, "second");
  // The notifications come in the order of the answers. Each carries the id of the control that
  // was resolved, so "South" gives 7 although the group is exchanged through id 6.
  EXPECT_EQ(d.changed, (std::vector<int>{2, 3, 5, 7, 8}));
  EXPECT_TRUE(host->Errors().empty());
  ASSERT_EQ(host->Dialogs().size(), 1u);
  EXPECT_EQ(host->Dialogs()[0].templateId, 900);
  EXPECT_EQ(host->Dialogs()[0].result, IDOK);
}

TEST(ScriptedHost, ComboAnswersPreferItemTextOverIndex) {
  ScopedScriptedHost host;
  ProbeDialog d;
  host->QueueDialog(DialogAnswer{}.Set("Mode", "16"));
  ASSERT_EQ(d.DoModal(), IDOK);
  // "16" is the text of the second item, so it selects index 1 and is not taken as a number.
  EXPECT_EQ(d.mode, 1);
  host->QueueDialog(DialogAnswer{}.Set("Mode", "2"));
  ASSERT_EQ(d.DoModal(), IDOK);
  // No item reads "2", so the answer is used as an index and selects "Thirty-two".
  EXPECT_EQ(d.mode, 2);
  host->QueueDialog(DialogAnswer{}.Set("Mode", "7"));
  ASSERT_EQ(d.DoModal(), IDOK);
  // "7" is neither an item's text nor a valid index. That adds an error but does not stop the
  // dialog from ending with OK.
  EXPECT_EQ(host->Errors().size(), 1u);
}

TEST(ScriptedHost, UnchangedValuesDoNotNotify) {
  ScopedScriptedHost host;
  ProbeDialog d;
  host->QueueDialog(DialogAnswer{}.Set("count", "4").Set("Reset", ""));
  ASSERT_EQ(d.DoModal(), IDOK);
  // Count already shows 4, so its answer is silent. Reset then sets the text to "1" from code,
  // which does not notify for control 2 either, yet OK stores the 1.
  EXPECT_EQ(d.changed, (std::vector<int>{9}));  // a button is pressed whatever its value
  EXPECT_EQ(d.count, 1);
}

TEST(ScriptedHost, CancelKeepsTheFields) {
  ScopedScriptedHost host;
  ProbeDialog d;
  // The false in last place ends the dialog with Cancel, so the 50 typed before it does not reach
  // the field.
  host->QueueDialog(DialogAnswer{0, {{"count", "50"}}, false});
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_EQ(d.count, 4);
}

TEST(ScriptedHost, DisabledControlsTakeNoAnswer) {
  ScopedScriptedHost host;
  ProbeDialog d;
  // The order matters: ticking Wrap notifies the dialog, which disables Name before the answer for
  // Name is tried.
  host->QueueDialog(DialogAnswer{}.Set("Wrap", "1").Set("Name", "typed"));
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.name, "first");
  ASSERT_EQ(host->Errors().size(), 1u);
  EXPECT_NE(host->Errors()[0].find("disabled"), std::string::npos);
}

TEST(ScriptedHost, RefusedOkRecordsTheMessageAndCancels) {
  ScopedScriptedHost host;
  ProbeDialog d;
  host->QueueDialog(DialogAnswer{}.Set("count", "500"));
  // No further group is queued after the refusal, so the host cancels instead of pressing OK again
  // without end.
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  ASSERT_EQ(host->MessageTexts().size(), 1u);
  EXPECT_EQ(host->MessageTexts()[0], "Please enter an integer between 1 and 100.");
  EXPECT_EQ(host->Dialogs()[0].refusals, 1);
}

TEST(ScriptedHost, RefusedOkTakesTheNextGroupForTheSameDialog) {
  ScopedScriptedHost host;
  ProbeDialog d;
  // "abc" fails in the Text step, so the message asks for an integer and mentions no range. The
  // second group is then applied to the dialog that is still open, and one DoModal call uses up
  // both.
  host->QueueDialog(DialogAnswer{900, {{"count", "abc"}}, true});
  host->QueueDialog(DialogAnswer{900, {{"count", "9"}}, true});
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.count, 9);
  EXPECT_EQ(host->MessageTexts(), (std::vector<std::string>{"Please enter an integer."}));
  EXPECT_EQ(host->PendingDialogAnswers(), 0u);
}

TEST(ScriptedHost, EmptyQueueRecordsAnUnansweredDialog) {
  ScopedScriptedHost host;
  ProbeDialog d;
  // With nothing queued the dialog is cancelled at once, so a forgotten answer shows up in the
  // record and does not hang the test.
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  ASSERT_EQ(host->UnansweredDialogs().size(), 1u);
  EXPECT_EQ(host->UnansweredDialogs()[0].first, 900);
  EXPECT_EQ(host->UnansweredDialogs()[0].second, "Probe");
}

TEST(ScriptedHost, AnswerForAnotherDialogIsNotUsed) {
  ScopedScriptedHost host;
  ProbeDialog d;
  host->QueueDialog(DialogAnswer{901, {}, true});
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  // The group names dialog 901 while ProbeDialog is 900, so it stays in the queue and an error is
  // recorded.
  EXPECT_EQ(host->PendingDialogAnswers(), 1u);
  EXPECT_EQ(host->Errors().size(), 1u);
}

TEST(ScriptedHost, MessageBoxesAndQuestions) {
  ScopedScriptedHost host;
  using platform::MessageButtons;
  EXPECT_EQ(platform::AfxMessageBox("Done"), IDOK);
  // A question with no queued answer gets Yes.
  EXPECT_EQ(platform::AfxMessageBox("Replace?", MessageButtons::YesNo), platform::IDYES);
  host->QueueMessageAnswer(platform::IDNO);
  EXPECT_EQ(platform::AfxMessageBox("Save?", MessageButtons::YesNoCancel), platform::IDNO);
  // A plain message takes no answer from the queue.
  host->QueueMessageAnswer(IDCANCEL);
  EXPECT_EQ(platform::AfxMessageBox("Note"), IDOK);
  // The IDCANCEL queued before the plain "Note" message is still there and answers this question.
  EXPECT_EQ(platform::AfxMessageBox("Go on?", MessageButtons::OkCancel), IDCANCEL);
  EXPECT_EQ(host->MessageTexts(), (std::vector<std::string>{"Done", "Replace?", "Save?", "Note", "Go on?"}));
  EXPECT_EQ(host->Messages()[2].buttons, MessageButtons::YesNoCancel);
}

TEST(ScriptedHost, ChoosersAnswerFromQueuesAndCancelWhenEmpty) {
  ScopedScriptedHost host;
  auto& h = platform::GetHost();
  platform::FileDialogRequest req;
  req.title = "Open";
  req.filterIndex = 3;
  host->QueueFile("/tmp/a.png", 2);
  auto r = h.ChooseFile(req);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.path, "/tmp/a.png");
  // The filter index comes from the queued answer, not from the 3 in the request.
  EXPECT_EQ(r.filterIndex, 2);
  EXPECT_FALSE(h.ChooseFile(req).ok);
  // The cancelled request is recorded as well.
  EXPECT_EQ(host->FileRequests().size(), 2u);
  host->QueueFolder(std::string("/data"));
  EXPECT_EQ(h.ChooseFolder("Pick", "/"), std::optional<std::string>("/data"));
  EXPECT_EQ(h.ChooseFolder("Pick", "/"), std::nullopt);
  host->QueueColour(0x00FF8000u);
  EXPECT_EQ(h.ChooseColour(0), std::optional<uint32_t>(0x00FF8000u));
  EXPECT_EQ(h.ChooseColour(0), std::nullopt);
}

TEST(ScriptedHost, EventsPumpInOrderAndQuitStays) {
  ScopedScriptedHost host;
  using platform::PumpResult;
  int ran = 0;
  host->QueueEvent(PumpResult::Dispatched, [&] { ++ran; });
  host->QueueEscape();
  host->QueueQuit();
  auto& h = platform::GetHost();
  EXPECT_EQ(h.PumpOne(), PumpResult::Dispatched);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(h.PumpOne(), PumpResult::Escape);
  EXPECT_EQ(h.PumpOne(), PumpResult::Quit);
  // Quit is reported again on later calls until ClearQuit; after that the empty queue gives Idle.
  EXPECT_EQ(h.PumpOne(), PumpResult::Quit);
  host->ClearQuit();
  EXPECT_EQ(h.PumpOne(), PumpResult::Idle);
}

TEST(ScriptedHost, KeyboardCursorBusyAndHelp) {
  ScopedScriptedHost host;
  auto& h = platform::GetHost();
  EXPECT_FALSE(h.IsShiftDown());
  host->SetShift(true);
  host->SetCtrl(true);
  EXPECT_TRUE(h.IsShiftDown());
  EXPECT_TRUE(h.IsCtrlDown());
  {
    platform::WaitCursor outer;
    platform::WaitCursor inner;
    // Wait cursors nest, and the depth counts those still alive. WaitCursorShows keeps its total
    // of 2 after both are gone.
    EXPECT_EQ(host->WaitCursorDepth(), 2);
  }
  EXPECT_EQ(host->WaitCursorDepth(), 0);
  EXPECT_EQ(host->WaitCursorShows(), 2);
  h.SetBusy(true);
  h.SetBusy(false);
  EXPECT_EQ(host->BusyCalls(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(h.OpenHelpPage("/help/a.html"));
  host->SetHelpPageResult(false);
  EXPECT_FALSE(h.OpenHelpPage("/help/b.html"));
  // A page that failed to open is recorded too.
  EXPECT_EQ(host->HelpPages(), (std::vector<std::string>{"/help/a.html", "/help/b.html"}));
}

TEST(ScriptedHost, ScopeRestoresThePreviousHost) {
  platform::Host* before = &platform::GetHost();
  {
    ScopedScriptedHost host;
    // Scopes nest like a stack: leaving the inner one brings back the outer host, not the one from
    // before the test.
    EXPECT_EQ(&platform::GetHost(), &host.Get());
    {
      ScopedScriptedHost inner;
      EXPECT_EQ(&platform::GetHost(), &inner.Get());
    }
    EXPECT_EQ(&platform::GetHost(), &host.Get());
  }
  EXPECT_EQ(&platform::GetHost(), before);
}

TEST(ScriptedHost, ProgressWindowsAreRecorded) {
  ScopedScriptedHost host;
  bool cancelled = false;
  auto w = platform::GetHost().CreateProgressWindow([&] { cancelled = true; });
  ASSERT_NE(w, nullptr);
  w->SetText("Working");
  w->SetPos(40);
  w->SetPercentText("40%");
  EXPECT_EQ(w->Placement().x, platform::ScriptedHost::kDefaultPlacement.x);
  // Pressing Cancel runs the callback given to CreateProgressWindow, which sets the flag checked
  // next.
  EXPECT_TRUE(host->PressProgressCancel());
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(host->ProgressText(), "Working");
  EXPECT_EQ(host->ProgressPos(), 40);
  // The caller owns the window, and dropping the pointer is what the host counts as destroyed.
  w.reset();
  EXPECT_FALSE(host->HasProgressWindow());
  EXPECT_EQ(host->Progress().created, 1);
  EXPECT_EQ(host->Progress().destroyed, 1);
  host->SetProgressCreationFails(true);
  // A failed creation returns null and is not counted, so created stays at 1.
  EXPECT_EQ(platform::GetHost().CreateProgressWindow({}), nullptr);
  EXPECT_EQ(host->Progress().created, 1);
}
