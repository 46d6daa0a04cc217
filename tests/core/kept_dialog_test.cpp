#include "core/kept_dialog.h"

#include <gtest/gtest.h>

#include "core/value_dialogs.h"
#include "support/scripted_fixture.h"

namespace {

class KeptDialogTest : public ScriptedHostTest {};

// The dialog opens with the kept values; OK keeps what it confirmed (after the adjust step),
// Cancel and a refused value keep what was there.
TEST_F(KeptDialogTest, OnlyAConfirmedDialogChangesTheKeptValues) {
  struct Step {
    const char* answer;  // null: Cancel
    bool confirmed;
    double kept;
  };
  const Step steps[] = {
      {"0.1", true, double(0.1f)},  // held as a float
      {nullptr, false, double(0.1f)},
      {"-5", false, double(0.1f)},  // refused: below 0
      {"7", true, 7.0},
  };
  core::KeptDialog<SingleValEntryDlg> kept("Kept", "value:", 2.0, 0);
  double shown = 2.0;
  for (const Step& s : steps) {
    if (s.answer) host().QueueDialog(platform::DialogAnswer(SingleValEntryDlg::kTemplateId).Set("value:", s.answer));
    else host().QueueDialogCancel();
    const auto dlg = kept.Ask([](SingleValEntryDlg& d) {
      d.value = static_cast<float>(d.value);
      return d.value >= 0.0;
    });
    EXPECT_EQ(dlg.has_value(), s.confirmed) << (s.answer ? s.answer : "cancel");
    if (dlg) {
      EXPECT_EQ(dlg->value, s.kept);
    }
    EXPECT_EQ(kept.Values().value, s.kept) << (s.answer ? s.answer : "cancel");
    // The dialog was filled from the values kept before it.
    const platform::DialogState& state = host().Dialogs().back().finalState;
    if (!s.answer) {
      EXPECT_NEAR(std::stod(state.Text(SingleValEntryDlg::kValue)), shown, 1e-6);
    }
    shown = kept.Values().value;
  }
}

}  // namespace
