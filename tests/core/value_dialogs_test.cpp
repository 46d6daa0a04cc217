/*
 * Runs each value dialog against a scripted host in place of a user. A test queues an answer,
 * DoModal consumes it, and the test then reads the result, the dialog's fields and what the host
 * recorded: dialogs shown, messages, help requests and errors. The answer has to be queued before
 * DoModal is called; its last member chooses OK when true and Cancel when false.
 */
#include "core/value_dialogs.h"

#include <gtest/gtest.h>

#include "support/scripted_fixture.h"

using platform::DialogAnswer;
using platform::IDCANCEL;
using platform::IDOK;

using ValueDialogs = ScriptedHostTest;

TEST_F(ValueDialogs, SingleValueAskedByItsLabel) {
  SingleValEntryDlg dlg("Gaussian Blur", "sigma:", 1.5, 426);
  EXPECT_EQ(dlg.HelpId(), 426);
  // The answer names the field sigma although the label reads sigma:, so the closing colon plays
  // no part in the match.
  host().QueueDialog(DialogAnswer{SingleValEntryDlg::kTemplateId, {{"sigma", "2.75"}}, true});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.value, 2.75);
  const auto& shown = host().Dialogs().back();
  EXPECT_EQ(shown.caption, "Gaussian Blur");
  EXPECT_EQ(shown.finalState.Text(SingleValEntryDlg::kLabel), "sigma:");
}

TEST_F(ValueDialogs, HelpButtonAsksForTheGivenHelpId) {
  SingleValEntryDlg blur("Gaussian Blur", "sigma:", 1.5, 426);
  host().QueueDialog(DialogAnswer{}.Set("Help", ""));
  ASSERT_EQ(blur.DoModal(), IDOK);
  SizeDlg size;
  // This dialog is cancelled, yet its help request still counts; the list keeps the order in which
  // the buttons were pressed.
  host().QueueDialog(DialogAnswer{0, {{"Help", ""}}, false});
  size.DoModal();
  EXPECT_EQ(host().DialogHelpRequests(), (std::vector<int>{426, SizeDlg::kTemplateId}));
}

TEST_F(ValueDialogs, SingleValueShowsTheInitialValue) {
  SingleValEntryDlg dlg("Offset", "Offset:", 0.1, 1);
  host().QueueDialogCancel();
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(host().Dialogs().back().finalState.Text(SingleValEntryDlg::kValue), "0.1");
  EXPECT_EQ(dlg.value, 0.1);
}

TEST_F(ValueDialogs, NotANumberKeepsTheDialogOpen) {
  SingleValEntryDlg dlg("Scale", "factor:", 1.0, 1);
  host().QueueDialog(DialogAnswer{SingleValEntryDlg::kTemplateId, {{"1535", "two"}}, true});
  // The first answer is refused with a message and the dialog stays open, so this one is used by
  // the same DoModal call.
  host().QueueDialog(DialogAnswer{SingleValEntryDlg::kTemplateId, {{"1535", "2"}}, true});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.value, 2.0);
  EXPECT_EQ(host().MessageTexts(), (std::vector<std::string>{"Please enter a number."}));
}

TEST_F(ValueDialogs, DoubleValueDefaultsAndAnswers) {
  DoubleValEntryDlg plain(77);
  EXPECT_EQ(plain.title, "Double Value Entry");
  EXPECT_EQ(plain.label1, "Value 1:");
  EXPECT_EQ(plain.label2, "Value 2:");
  EXPECT_EQ(plain.value1, 0.0);

  DoubleValEntryDlg dlg("Span", "Low:", -1, "High:", 1, 78);
  host().QueueDialog(DialogAnswer{}.Set("Low", "-10").Set("high", "250.5"));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.value1, -10.0);
  EXPECT_EQ(dlg.value2, 250.5);
  EXPECT_EQ(dlg.HelpId(), 78);
}

TEST_F(ValueDialogs, CancelLeavesTheCallersValues) {
  DoubleValEntryDlg dlg("Span", "Low:", -1, "High:", 1, 78);
  host().QueueDialog(DialogAnswer{0, {{"Low", "5"}, {"High", "6"}}, false});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.value1, -1.0);
  EXPECT_EQ(dlg.value2, 1.0);
}

TEST_F(ValueDialogs, TripleValueLabelsTravelThroughExchange) {
  TripleValueEntryDlg dlg(90);
  dlg.title = "Expand";
  dlg.label1 = "X:";
  dlg.label2 = "Y:";
  dlg.label3 = "Z:";
  dlg.value3 = 4;
  // Z gets no answer and keeps its 4. The last entry overwrites a label on the dialog, which OK
  // copies into label1.
  host().QueueDialog(DialogAnswer{}.Set("X", "1").Set("Y", "2").Set("1262", "Width:"));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.value1, 1.0);
  EXPECT_EQ(dlg.value2, 2.0);
  EXPECT_EQ(dlg.value3, 4.0);
  EXPECT_EQ(dlg.label1, "Width:") << "saving reads the statics back";
  EXPECT_EQ(host().Dialogs().back().caption, "Expand");
  EXPECT_EQ(dlg.HelpId(), 90);
}

TEST_F(ValueDialogs, SizeDialogRange) {
  struct Case {
    const char* width;
    const char* height;
    int result;
    const char* message;
  } cases[] = {{"512", "256", IDOK, ""},
               {"0", "1000000", IDOK, ""},
               {"1000001", "10", IDCANCEL, "Please enter an integer between 0 and 1000000."},
               {"-1", "10", IDCANCEL, "Please enter a positive integer."},
               {"10", "1e3", IDCANCEL, "Please enter a positive integer."}};
  for (const auto& c : cases) {
    SizeDlg dlg;
    // No case uses 3 or 4, so matching values prove that the dialog wrote the fields.
    dlg.width = 3;
    dlg.height = 4;
    // Both limits, 0 and 1000000, are allowed, and 1e3 is refused although it is a number. A
    // refused answer leaves the dialog open, and with no further answer queued DoModal ends with
    // IDCANCEL although the answer asked for OK.
    host().QueueDialog(DialogAnswer{SizeDlg::kTemplateId, {{"Image Width", c.width}, {"Image Height", c.height}}, true});
    EXPECT_EQ(dlg.DoModal(), c.result) << c.width << " x " << c.height;
    if (c.result == IDOK) {
      EXPECT_EQ(std::to_string(dlg.width), c.width);
      EXPECT_EQ(std::to_string(dlg.height), c.height);
    } else {
      ASSERT_FALSE(host().Messages().empty());
      EXPECT_EQ(host().Messages().back().text, c.message);
    }
  }
  SizeDlg dlg;
  EXPECT_EQ(dlg.HelpId(), SizeDlg::kTemplateId);
  EXPECT_EQ(dlg.Template().caption, "Calculation Size");
}

TEST_F(ValueDialogs, InterpolationSetupEnablesBetaParametersForTypeFour) {
  InterpolationSetupDlg dlg;
  EXPECT_EQ(dlg.type, 1);
  dlg.type = 2;
  host().QueueDialogCancel();
  dlg.DoModal();
  // Cancel changes nothing, so the final state is also the one at opening, with type 2 chosen.
  const auto& opened = host().Dialogs().back().finalState;
  EXPECT_FALSE(opened.Enabled(InterpolationSetupDlg::kBias));
  EXPECT_FALSE(opened.Enabled(InterpolationSetupDlg::kTension));

  // The type comes first because it enables the other two fields; the last test shows what happens
  // to a value meant for a disabled one.
  host().QueueDialog(DialogAnswer{}
                         .Set("Interpolation", "Beta Spline Approximation")
                         .Set("Bias", "1.5")
                         .Set("Tension", "0.25"));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.type, 4);
  EXPECT_EQ(dlg.bias, 1.5);
  EXPECT_EQ(dlg.tension, 0.25);
  EXPECT_TRUE(host().Dialogs().back().finalState.Enabled(InterpolationSetupDlg::kBias));

  // The entry can be picked by its number as well as by its text, and leaving type 4 disables the
  // fields again.
  host().QueueDialog(DialogAnswer{}.Set("Interpolation", "0"));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.type, 0);
  EXPECT_FALSE(host().Dialogs().back().finalState.Enabled(InterpolationSetupDlg::kTension));
}

TEST_F(ValueDialogs, InterpolationSetupRefusesBiasWhileDisabled) {
  InterpolationSetupDlg dlg;
  host().QueueDialog(DialogAnswer{}.Set("Bias", "3"));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.bias, 0.0);
  ASSERT_EQ(host().Errors().size(), 1u);
  EXPECT_NE(host().Errors()[0].find("disabled"), std::string::npos);
  // The error was expected, so it is taken off the host's record before the test ends.
  host().ClearErrors();
}
