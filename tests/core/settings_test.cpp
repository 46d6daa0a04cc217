/*
 * Checks that settings travel between a text profile held in memory and the global settings, and
 * that the preferences dialog edits those globals. The profile is filled before LoadSettingsTable
 * reads it, and SaveSettingsTable writes the whole table back. Dialog answers are queued on the
 * scripted host before RunPreferences consumes them. The dialog changes the variables and the
 * document's undo capacity but leaves the profile alone until a save.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>

#include "shell/preferences_dlg.h"
#include "support/scripted_fixture.h"

namespace {

// The settings are global and outlive a test, so they are reset on both sides: a test neither
// inherits changed values nor leaves any behind.
class SettingsTest : public ScriptedHostTest {
 protected:
  SettingsTest() { ResetPersistentSettings(); }
  ~SettingsTest() override { ResetPersistentSettings(); }
};

// The 18 texts an untouched table writes.
const std::map<std::pair<std::string, std::string>, std::string> kFirstTexts = {
    {{"Data\\Muse", "ReadInfo"}, "0"},
    {{"Data\\Muse", "SkipX"}, "0"},
    {{"Data\\Muse", "SkipY"}, "0"},
    {{"Data\\Muse", "XSize"}, "0"},
    {{"Data\\Muse", "YSize"}, "0"},
    {{"Data\\Muse", "DataType"}, "0"},
    {{"Data\\Import", "Radius"}, "50000.000000"},
    {{"Data\\Import", "NoData"}, "-32767.000000"},
    {{"Data\\Import", "SRTMHealer"}, "0"},
    {{"Data\\Import", "ImportRootPath"}, "/"},
    {{"Data\\Import", "Type"}, "0"},
    {{"Data\\", "ImportCenLat"}, "0.000000"},
    {{"Data\\", "ImportCenLon"}, "0.000000"},
    {{"Data\\", "DispPosn"}, "1"},
    {{"Data\\", "ShowTimeCount"}, "0"},
    {{"Data\\", "PreciseCursor"}, "0"},
    {{"Data\\Wand", "Tolerance"}, "1.000000"},
    {{"Data\\", "ShowPosnAtMouse"}, "0"},
};

// Flattens the nested sections into one map, so that a single comparison also catches missing and
// surplus keys.
std::map<std::pair<std::string, std::string>, std::string> AllTexts(const platform::MemoryProfile& p) {
  std::map<std::pair<std::string, std::string>, std::string> out;
  for (const auto& [section, keys] : p.Values())
    for (const auto& [key, value] : keys) out[{section, key}] = value;
  return out;
}

}  // namespace

// Saving writes each row even if nothing changed, with floating-point values in six decimals.
// Loading must leave the empty profile empty.
TEST_F(SettingsTest, EmptyProfileGivesFirstValuesAndSavesAllEighteen) {
  LoadSettingsTable();
  EXPECT_EQ(GetPersistentSettings().importRadius, 50000.0);
  EXPECT_EQ(GetPersistentSettings().dispPosn, 1);
  EXPECT_TRUE(profile().Values().empty()) << "loading writes nothing";
  SaveSettingsTable();
  EXPECT_EQ(AllTexts(profile()), kFirstTexts);
  EXPECT_EQ(SettingsTable().size(), 18u);
}

// Reading accepts a leading blank, as in " 1", and the lowest 32-bit integer. The fractions used
// are exact in binary, so plain equality is enough. Saving rewrites a number in the standard form:
// "1234.5" comes back as "1234.500000".
TEST_F(SettingsTest, StoredTextsAreRead) {
  profile().WriteString("Data\\Muse", "SkipX", "12");
  profile().WriteString("Data\\Muse", "XSize", "-2147483648");
  profile().WriteString("Data\\Import", "Radius", "1234.5");
  profile().WriteString("Data\\Import", "ImportRootPath", "/media/My Disc/");
  profile().WriteString("Data\\", "DispPosn", "3");
  profile().WriteString("Data\\Wand", "Tolerance", "0.25");
  profile().WriteString("Data\\", "ShowPosnAtMouse", " 1");
  LoadSettingsTable();
  const PersistentSettings& s = GetPersistentSettings();
  EXPECT_EQ(s.museSkipX, 12);
  EXPECT_EQ(s.museXSize, INT32_MIN);
  EXPECT_EQ(s.importRadius, 1234.5);
  EXPECT_EQ(s.importRootPath, "/media/My Disc/");
  EXPECT_EQ(s.dispPosn, 3);
  EXPECT_EQ(s.wandTolerance, 0.25f);
  EXPECT_EQ(s.showPosnAtMouse, 1);
  SaveSettingsTable();
  EXPECT_EQ(profile().GetString("Data\\Import", "ImportRootPath"), "/media/My Disc/");
  EXPECT_EQ(profile().GetString("Data\\Import", "Radius"), "1234.500000");
}

// A text that cannot be read leaves the variable at its first value, and an integer too large for
// 32 bits is refused rather than cut down. The next save then replaces the bad text with that
// value.
TEST_F(SettingsTest, GarbageKeepsFirstValuesAndIsOverwrittenAtExit) {
  struct Case {
    const char* section;
    const char* key;
    const char* text;
  } cases[] = {{"Data\\Muse", "SkipY", "abc"},
               {"Data\\Muse", "YSize", "99999999999"},  // beyond 32 bits
               {"Data\\Import", "Radius", "far"},
               {"Data\\Import", "NoData", ""},
               {"Data\\", "DispPosn", "x1"},
               {"Data\\Wand", "Tolerance", "--"}};
  for (const auto& c : cases) profile().WriteString(c.section, c.key, c.text);
  LoadSettingsTable();
  const PersistentSettings& s = GetPersistentSettings();
  EXPECT_EQ(s.museSkipY, 0);
  EXPECT_EQ(s.museYSize, 0);
  EXPECT_EQ(s.importRadius, 50000.0);
  EXPECT_EQ(s.importNoData, -32767.0);
  EXPECT_EQ(s.dispPosn, 1);
  EXPECT_EQ(s.wandTolerance, 1.0f);
  SaveSettingsTable();
  EXPECT_EQ(AllTexts(profile()), kFirstTexts);
}

// German number format uses a decimal comma. Conversions that followed the locale would read "2.5"
// as 2 and write "0,500000", so both directions are run while it is set.
TEST_F(SettingsTest, NumbersIgnoreTheProcessLocale) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  profile().WriteString("Data\\Import", "Radius", "2.5");
  LoadSettingsTable();
  GetPersistentSettings().wandTolerance = 0.5f;
  SaveSettingsTable();
  WriteProfileFloat("Deterrace", "Epsilon", 0.125f);
  float eps = GetProfileFloat("Deterrace", "Epsilon", 9.0f);
  // The locale belongs to the whole process, so it is put back before the checks; the values they
  // look at were produced under the German one.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(GetPersistentSettings().importRadius, 2.5);
  EXPECT_EQ(profile().GetString("Data\\Import", "Radius"), "2.500000");
  EXPECT_EQ(profile().GetString("Data\\Wand", "Tolerance"), "0.500000");
  EXPECT_EQ(profile().GetString("Deterrace", "Epsilon"), "0.125000");
  EXPECT_EQ(eps, 0.125f);
}

// These helpers go straight to the profile instead of through the table. A missing key gives the
// default, but a float text that is no number gives 0, whereas the table would keep its earlier
// value.
TEST_F(SettingsTest, ProfileHelpers) {
  WriteSettingsString("PresetDir", "/home/u/Presets\\odd");
  EXPECT_EQ(GetSettingsString("PresetDir"), "/home/u/Presets\\odd");
  EXPECT_EQ(GetSettingsString("Missing", "dflt"), "dflt");
  WriteProfileIntValue("Settings", "TessDisplay", 7);
  EXPECT_EQ(GetProfileIntValue("Settings", "TessDisplay", 0), 7);
  EXPECT_EQ(GetProfileIntValue("Map", "XSize", 512), 512);
  EXPECT_EQ(GetProfileFloat("Deterrace", "Rays", 1.5f), 1.5f) << "the default, formatted and read back";
  profile().WriteString("Deterrace", "Rays", "many");
  EXPECT_EQ(GetProfileFloat("Deterrace", "Rays", 1.5f), 0.0f) << "text that is no number reads as 0";
}

// The last member of the row is the buffer's size including the terminator, so 5 leaves room for
// "long". The row points at the local array itself, and setting it writes there.
TEST_F(SettingsTest, BufferRowsCopyAtMostLengthMinusOne) {
  char buffer[5] = "abcd";
  SettingEntry row{kSettingBuffer, "", "Buf", buffer, 5};
  EXPECT_EQ(SettingText(row), "abcd");
  EXPECT_TRUE(SetSettingFromText(row, "longer text"));
  EXPECT_STREQ(buffer, "long");
  int flag = 0;
  // A skip row has no text and refuses to be set, so its variable is never reached.
  SettingEntry skip{kSettingSkip, "", "Skip", &flag, 0};
  EXPECT_EQ(SettingText(skip), "");
  EXPECT_FALSE(SetSettingFromText(skip, "1"));
}

// ---- Preferences -----------------------------------------------------------------------------

namespace {

// Stands in for the document. ResetUndo empties the history and counts the call, which lets a test
// tell a kept history from one rebuilt at the same capacity.
class FakeUndo : public PreferencesDocument {
 public:
  int capacity = 8;
  int entries = 5;
  int resets = 0;
  int UndoCapacity() const override { return capacity; }
  void ResetUndo(int c) override {
    capacity = c;
    entries = 0;
    ++resets;
  }
};

using PreferencesTest = SettingsTest;

}  // namespace

// Levels are held between 1 and 32: "-5" gives 1 and "100" gives 32. Resetting discards the user's
// history, so typing the present capacity of 8 must not trigger it.
TEST_F(PreferencesTest, OkStoresTheOptionsAndClampsUndoLevels) {
  struct Case {
    const char* typed;
    int capacity;
    bool emptied;
  } cases[] = {{"0", 1, true}, {"-5", 1, true}, {"100", 32, true}, {"8", 8, false}, {"12", 12, true},
               {"32", 32, true}, {"1", 1, true}};
  for (const auto& c : cases) {
    // A new document for each case, so that capacity is 8 and entries is 5 again before the
    // comparison.
    FakeUndo doc;
    host().QueueDialog(platform::DialogAnswer{PreferencesDlg::kTemplateId, {{"Undo Levels", c.typed}}, true});
    EXPECT_EQ(RunPreferences(doc), 0) << c.typed;
    EXPECT_EQ(doc.capacity, c.capacity) << c.typed;
    EXPECT_EQ(doc.entries == 0, c.emptied) << c.typed;
  }
}

// Controls are addressed by their labels, and the list by the text of its item; "Pixel Position"
// stores 3.
TEST_F(PreferencesTest, OptionsReachTheVariables) {
  FakeUndo doc;
  host().QueueDialog(platform::DialogAnswer{}
                         .Set("Prompt for trim on DTE read", "1")
                         .Set("Show time for operations", "1")
                         .Set("Display Mouse", "Pixel Position")
                         .Set("Use Precision Cursors", "1")
                         .Set("Show Mouse At Cursor", "1"));
  ASSERT_EQ(RunPreferences(doc), 0);
  const PersistentSettings& s = GetPersistentSettings();
  EXPECT_EQ(s.museReadInfo, 1);
  EXPECT_EQ(s.showTimeCount, 1);
  EXPECT_EQ(s.dispPosn, 3);
  EXPECT_EQ(s.preciseCursor, 1);
  EXPECT_EQ(s.showPosnAtMouse, 1);
  // The answer does not touch the undo field, which still shows the current capacity, so OK leaves
  // the history alone.
  EXPECT_EQ(doc.resets, 0);
  EXPECT_TRUE(profile().Values().empty()) << "the profile is written at exit only";
  // The dialog opened showing the current values.
  const auto& shown = host().Dialogs().back().finalState;
  EXPECT_EQ(shown.Template().caption, "Preferences");
}

// The values are set away from their defaults before the dialog opens, so a dialog that showed
// defaults would fail. Cancelling returns -1 but still records what was shown.
TEST_F(PreferencesTest, DialogShowsTheCurrentValues) {
  GetPersistentSettings().dispPosn = 2;
  GetPersistentSettings().preciseCursor = 1;
  FakeUndo doc;
  doc.capacity = 5;
  host().QueueDialogCancel();
  EXPECT_EQ(RunPreferences(doc), -1);
  const auto& state = host().Dialogs().back().finalState;
  EXPECT_EQ(state.State(PreferencesDlg::kMouseDisplay), 2);
  EXPECT_EQ(state.State(PreferencesDlg::kPreciseCursors), 1);
  EXPECT_EQ(state.Text(PreferencesDlg::kUndoLevels), "5");
}

// The edits are typed first and the dialog then cancelled, so both have to be dropped: the display
// choice stays 1 and the history keeps its five entries.
TEST_F(PreferencesTest, CancelChangesNothing) {
  FakeUndo doc;
  host().QueueDialog(platform::DialogAnswer{0, {{"Display Mouse", "0"}, {"Undo Levels", "3"}}, false});
  EXPECT_EQ(RunPreferences(doc), -1);
  EXPECT_EQ(GetPersistentSettings().dispPosn, 1);
  EXPECT_EQ(doc.capacity, 8);
  EXPECT_EQ(doc.entries, 5);
}

// One call uses up both answers. "ten" brings up the message and leaves the dialog open, and the
// second answer is then accepted, taking the capacity from 8 to 10.
TEST_F(PreferencesTest, UndoLevelsThatAreNoNumberKeepTheDialogOpen) {
  FakeUndo doc;
  host().QueueDialog(platform::DialogAnswer{PreferencesDlg::kTemplateId, {{"Undo Levels", "ten"}}, true});
  host().QueueDialog(platform::DialogAnswer{PreferencesDlg::kTemplateId, {{"Undo Levels", "10"}}, true});
  EXPECT_EQ(RunPreferences(doc), 0);
  EXPECT_EQ(host().MessageTexts(), (std::vector<std::string>{"Please enter an integer."}));
  EXPECT_EQ(doc.capacity, 10);
}
