/*
 * Dialogs are exercised without a window: a DialogTemplate describes the controls, a DialogState
 * holds their current text and selection, and a DataExchange moves values between that state and
 * program variables. The exchange's flag sets the direction, false for filling controls and true
 * for reading them back. The first failure while reading is kept with its message and control id,
 * and it stops later fields from being read. Dialog subclasses supply the template and the
 * exchange, either as two methods or, for FieldDialog, as one list of rows, and OnOK runs the
 * reading pass.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using platform::Control;
using platform::ControlKind;
using platform::DataExchange;
using platform::DialogState;
using platform::DialogTemplate;

namespace {

// One control of each kind the exchange tests need. Static 10 carries the label for edit 11, whose
// own label is empty, while edit 12 has its own label with the mnemonic mark inside the word.
DialogTemplate SampleTemplate() {
  DialogTemplate t;
  t.id = 700;
  t.caption = "Sample";
  t.controls = {Control(10, ControlKind::Static, "&Width:"), Control(11, ControlKind::Edit, ""),
                Control(12, ControlKind::Edit, "He&ight:"), Control(13, ControlKind::Check, "&Wrap edges"),
                Control(14, ControlKind::Combo, "Mode:", {"One", "Two", "Three"}),
                Control(20, ControlKind::Radio, "North"), Control(21, ControlKind::Radio, "South"),
                Control(22, ControlKind::Radio, "East"), Control(30, ControlKind::Radio, "Up")};
  // These are positions in the list, not ids: index 5 is radio 20 and index 8 is radio 30. A group
  // runs from a marked button to just before the next marked one.
  t.controls[5].firstInGroup = true;
  t.controls[8].firstInGroup = true;
  return t;
}

}  // namespace

TEST(DialogTemplate, FindByLabelIgnoresMnemonicCaseAndColon) {
  DialogTemplate t = SampleTemplate();
  struct Case {
    const char* label;
    // The "height :" row also shows that a blank before the colon is ignored.
    int id;
  } cases[] = {{"Width", 10}, {"&width:", 10}, {"HEIGHT", 12}, {"height :", 12}, {"wrap edges", 13},
               {"Mode", 14}, {"south", 21}};
  for (const auto& c : cases) {
    const auto* found = t.FindByLabel(c.label);
    ASSERT_NE(found, nullptr) << c.label;
    EXPECT_EQ(found->id, c.id) << c.label;
  }
  EXPECT_EQ(t.FindByLabel("Depth"), nullptr);
  // Edit 11 has an empty label, yet an empty search must not find it.
  EXPECT_EQ(t.FindByLabel(""), nullptr);
  EXPECT_EQ(t.Find(22)->label, "East");
  EXPECT_EQ(t.Find(99), nullptr);
}

TEST(DialogState, StartsFromTheTemplate) {
  DialogState s(SampleTemplate());
  EXPECT_EQ(s.Text(10), "&Width:");  // statics show their label
  EXPECT_EQ(s.Text(11), "");
  EXPECT_EQ(s.State(14), -1);        // a combo starts with nothing selected
  EXPECT_EQ(s.Items(14).size(), 3u);
  EXPECT_TRUE(s.Enabled(11));
  EXPECT_TRUE(s.Visible(11));
  // No button of the group is set yet, which reads as -1, not as the first button.
  EXPECT_EQ(s.RadioIndex(20), -1);
}

TEST(DialogState, RadioGroupsEndAtTheNextGroup) {
  DialogState s(SampleTemplate());
  EXPECT_EQ(s.RadioGroup(20), (std::vector<int>{20, 21, 22}));
  // The second group is set first, so that a SetRadioIndex clearing too many buttons would be
  // noticed.
  s.SetState(30, 1);
  // The index counts from the group's first button, so 2 selects id 22.
  s.SetRadioIndex(20, 2);
  EXPECT_EQ(s.State(20), 0);
  EXPECT_EQ(s.State(22), 1);
  EXPECT_EQ(s.RadioIndex(20), 2);
  EXPECT_EQ(s.State(30), 1);  // the other group is untouched
  s.SetRadioIndex(20, 0);
  EXPECT_EQ(s.RadioIndex(20), 0);
  EXPECT_EQ(s.State(22), 0);
}

TEST(DataExchange, LoadsAndSavesEveryKind) {
  DialogState s(SampleTemplate());
  int width = 640;
  double height = 0.1;
  bool wrap = true;
  int mode = 2;
  int dir = 1;
  {
    // False means loading: the variables are the source here and the controls are filled from
    // them.
    DataExchange dx(s, false);
    dx.Text(11, width);
    dx.Text(12, height);
    dx.Check(13, wrap);
    dx.ComboIndex(14, mode);
    dx.Radio(20, dir);
    EXPECT_FALSE(dx.Failed());
  }
  EXPECT_EQ(s.Text(11), "640");
  EXPECT_EQ(s.Text(12), "0.1");
  EXPECT_EQ(s.State(13), 1);
  EXPECT_EQ(s.State(14), 2);
  EXPECT_EQ(s.RadioIndex(20), 1);

  // These entries differ from the loaded ones, so a field that was not read back would show its
  // old value. Blanks around a number and exponent notation are accepted.
  s.SetText(11, " 1024 ");
  s.SetText(12, "-2.5e3");
  s.SetState(13, 0);
  s.SetState(14, 0);
  s.SetRadioIndex(20, 2);
  DataExchange dx(s, true);
  dx.Text(11, width);
  dx.Text(12, height);
  dx.Check(13, wrap);
  dx.ComboIndex(14, mode);
  dx.Radio(20, dir);
  EXPECT_FALSE(dx.Failed());
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, -2500.0);
  EXPECT_FALSE(wrap);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(dir, 2);
}

TEST(DataExchange, DoublesShowFifteenSignificantDigits) {
  DialogState s(SampleTemplate());
  double v = 1.0 / 3.0;
  DataExchange dx(s, false);
  // At 15 digits one third ends in a 3, and a typed 0.1 still shows as 0.1; 17 digits would bring
  // out binary rounding noise.
  dx.Text(12, v);
  EXPECT_EQ(s.Text(12), "0.333333333333333");
}

TEST(DataExchange, ConversionFailuresStopTheExchange) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {{"abc", "Please enter an integer."}, {"12x", "Please enter an integer."},
               {"", "Please enter an integer."}, {"99999999999", "Please enter an integer."}};
  for (const auto& c : cases) {
    DialogState s(SampleTemplate());
    s.SetText(11, c.text);
    // A valid entry in the second field: if height stays 1, only the earlier failure can be the
    // reason.
    s.SetText(12, "7");
    int width = 5;
    double height = 1;
    DataExchange dx(s, true);
    dx.Text(11, width);
    dx.Text(12, height);
    EXPECT_TRUE(dx.Failed()) << c.text;
    EXPECT_EQ(dx.Message(), c.message) << c.text;
    EXPECT_EQ(dx.FailedControl(), 11);
    EXPECT_EQ(width, 5) << "a refused field keeps its value";
    EXPECT_EQ(height, 1) << "fields after the failure are not read";
  }
  DialogState s(SampleTemplate());
  s.SetText(12, "1,5");
  double d = 0;
  DataExchange dx(s, true);
  dx.Text(12, d);
  EXPECT_EQ(dx.Message(), "Please enter a number.");
  // The unsigned overload has its own message, so -1 is refused and does not wrap round to a huge
  // value.
  unsigned u = 3;
  DialogState s2(SampleTemplate());
  s2.SetText(11, "-1");
  DataExchange dx2(s2, true);
  dx2.Text(11, u);
  EXPECT_EQ(dx2.Message(), "Please enter a positive integer.");
  EXPECT_EQ(u, 3u);
}

TEST(DataExchange, RangeMessagesOnlyWhenSaving) {
  DialogState s(SampleTemplate());
  {
    DataExchange load(s, false);
    // 5000 is far outside 0 to 100, but loading must not refuse a value the user has not had a
    // chance to correct.
    load.MinMax(11, 5000, 0, 100);
    EXPECT_FALSE(load.Failed());
  }
  struct Case {
    // The rows pick the overload by argument type: int, unsigned, double, float and string length.
    // The unsigned limit must appear as 1000000, not in exponent form.
    int which;
    const char* message;
  } cases[] = {{0, "Please enter an integer between 1 and 32."},
               {1, "Please enter an integer between 0 and 1000000."},
               {2, "Please enter a number between 0 and 100."},
               {3, "Please enter a number between -0.5 and 2.25."},
               {4, "Please enter no more than 3 characters."}};
  for (const auto& c : cases) {
    // Each case gets a new exchange because a recorded failure stays with the object.
    DataExchange dx(s, true);
    switch (c.which) {
      case 0: dx.MinMax(11, 33, 1, 32); break;
      case 1: dx.MinMax(11, 1000001u, 0u, 1000000u); break;
      case 2: dx.MinMax(11, 100.5, 0.0, 100.0); break;
      case 3: dx.MinMax(11, 3.0f, -0.5f, 2.25f); break;
      case 4: dx.MaxChars(11, std::string("abcd"), 3); break;
    }
    EXPECT_TRUE(dx.Failed());
    EXPECT_EQ(dx.Message(), c.message);
  }
  DataExchange ok(s, true);
  // Both limits belong to the range: 32 passes as the upper end, and 0.0 in the next call as the
  // lower.
  ok.MinMax(11, 32, 1, 32);
  ok.MinMax(11, 0.0, 0.0, 100.0);
  EXPECT_FALSE(ok.Failed());
  DataExchange nan(s, true);
  // Ordered comparisons with NaN are false, so a test written as "below the minimum or above the
  // maximum" would let it through.
  nan.MinMax(11, std::nan(""), 0.0, 1.0);
  EXPECT_TRUE(nan.Failed());
}

TEST(DataExchange, ComboTextAndColour) {
  DialogState s(SampleTemplate());
  std::string mode = "Three";
  unsigned colour = 0x00123456;
  {
    DataExchange dx(s, false);
    dx.ComboText(14, mode);
    dx.Colour(11, colour);
  }
  // Loading looks the text up among the items: "Three" is the third, index 2.
  EXPECT_EQ(s.State(14), 2);
  // A colour travels through an edit as a plain decimal number; 0x00123456 is 1193046.
  EXPECT_EQ(s.Text(11), "1193046");
  s.SetState(14, 0);
  s.SetText(11, "255");
  DataExchange dx(s, true);
  dx.ComboText(14, mode);
  dx.Colour(11, colour);
  EXPECT_EQ(mode, "One");
  EXPECT_EQ(colour, 255u);
}

namespace {

class CountDialog : public platform::Dialog {
 public:
  int count = 3;
  platform::DialogTemplate Template() const override {
    platform::DialogTemplate t;
    t.id = 701;
    t.controls = {Control(5, ControlKind::Edit, "Count:")};
    return t;
  }
  // The order matters when saving: Text stores the typed number in count, and MinMax then checks
  // that new value. "70" converts without trouble and is refused only by the second call.
  void DoDataExchange(DataExchange& dx) override {
    dx.Text(5, count);
    dx.MinMax(5, count, 1, 10);
  }
};

}  // namespace

TEST(Dialog, OnOkReadsTheFieldsOrRefuses) {
  CountDialog d;
  DialogState s(d.Template());
  std::string message;
  s.SetText(5, "7");
  EXPECT_TRUE(d.OnOK(s, message));
  EXPECT_EQ(d.count, 7);
  s.SetText(5, "70");
  EXPECT_FALSE(d.OnOK(s, message));
  EXPECT_EQ(message, "Please enter an integer between 1 and 10.");
}

TEST(Dialog, DoModalWithoutAHostCancels) {
  CountDialog d;
  EXPECT_EQ(d.DoModal(), platform::IDCANCEL);
  // Cancelling must leave the member at its initial value.
  EXPECT_EQ(d.count, 3);
}

namespace {

// One row per field: the template and the exchange both come from Fields.
struct RowDialog : platform::FieldDialog {
  std::string label = "Amount:";
  double amount = 2.5;
  unsigned count = 4;
  int shown = 1;
  int mode = 2;
  // Switches HasStandardButtons, so one dialog can show both forms of the template.
  bool wizardPage = false;

  DialogTemplate Frame() const override {
    DialogTemplate t;
    t.id = 702;
    t.caption = "Rows";
    return t;
  }
  // Row order counts twice: it is the order of the controls in the template and the order in which
  // values are exchanged. The check in row 23 therefore comes after the range check of row 22.
  void Fields(platform::FieldList& f) override {
    f.BoundStatic(20, label).Edit(21, "", amount);
    f.Edit(22, "Count:", count, 1u, 9u);
    f.Check(23, "Shown", shown).Combo(24, "Mode:", {"a", "b", "c"}, mode);
    f.Group(-1, "Pens").Button(25, "Color...");
  }
  bool HasStandardButtons() const override { return !wizardPage; }
};

}  // namespace

TEST(FieldDialog, OneDeclarationGivesTheControlsTheButtonsAndTheExchange) {
  RowDialog d;
  const DialogTemplate t = d.Template();
  EXPECT_EQ(t.id, 702);
  EXPECT_EQ(t.caption, "Rows");
  struct Expect {
    int id;
    ControlKind kind;
    const char* label;
  };
  const Expect expected[] = {
      {20, ControlKind::Static, "Amount:"}, {21, ControlKind::Edit, ""},
      {22, ControlKind::Edit, "Count:"},    {23, ControlKind::Check, "Shown"},
      {24, ControlKind::Combo, "Mode:"},    {-1, ControlKind::Group, "Pens"},
      {25, ControlKind::Button, "Color..."}, {platform::IDOK, ControlKind::Button, "OK"},
      {platform::IDCANCEL, ControlKind::Button, "Cancel"}, {platform::kHelpButtonId, ControlKind::Button, "&Help"},
  };
  ASSERT_EQ(t.controls.size(), std::size(expected));
  // Compared by position, because the standard buttons must follow the declared rows in the order
  // OK, Cancel, Help.
  for (size_t i = 0; i < t.controls.size(); ++i) {
    EXPECT_EQ(t.controls[i].id, expected[i].id) << i;
    EXPECT_EQ(t.controls[i].kind, expected[i].kind) << i;
    EXPECT_EQ(t.controls[i].label, expected[i].label) << i;
  }
  EXPECT_EQ(t.controls[4].items, (std::vector<std::string>{"a", "b", "c"}));
  d.wizardPage = true;
  // Ten controls less the three standard buttons leaves the seven declared rows.
  EXPECT_EQ(d.Template().controls.size(), std::size(expected) - 3) << "a wizard page has the wizard's buttons";

  // Loading fills the controls from the fields; OK reads them back through the same rows.
  DialogState s(t);
  DataExchange load(s, false);
  d.DoDataExchange(load);
  EXPECT_EQ(s.Text(20), "Amount:");
  EXPECT_EQ(s.Text(21), "2.5");
  EXPECT_EQ(s.Text(22), "4");
  EXPECT_EQ(s.State(23), 1);
  EXPECT_EQ(s.State(24), 2);
  s.SetText(21, "7.25");
  // 12 converts but lies outside 1 to 9, so this OK must fail at control 22, before the check in
  // 23 is read.
  s.SetText(22, "12");
  s.SetState(23, 0);
  std::string message;
  EXPECT_FALSE(d.OnOK(s, message)) << "the count's range is checked";
  EXPECT_EQ(message, "Please enter an integer between 1 and 9.");
  EXPECT_EQ(d.shown, 1) << "fields after the failed one keep their values";
  // Only the refused entry is corrected. The state still holds "7.25" and the cleared check, so
  // the second OK picks up all three.
  s.SetText(22, "9");
  EXPECT_TRUE(d.OnOK(s, message));
  EXPECT_EQ(d.amount, 7.25);
  EXPECT_EQ(d.count, 9u);
  EXPECT_EQ(d.shown, 0);
}
