// Remap curves: evaluation and normalising, .remap files (round trip, loose and malformed ones),
// the editor's mouse and buttons on its graph, and Remap Altitudes through its dialog.
#include "filters/remap_curves.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/command_ids.h"
#include "filters/altitude_curve.h"
#include "filters/filter_command_fixture.h"

namespace {

std::string Data(const std::string& name) { return std::string(FERROW_TEST_DATA) + "/remap/" + name; }

AltitudeCurve Curve(std::vector<float> v) {
  AltitudeCurve c;
  c.values = std::move(v);
  return c;
}

// Opens in binary so that a comparison with BlockText covers the line endings as well.
std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

TEST(AltitudeCurveTest, EvaluateAndNormalize) {
  const AltitudeCurve identity;
  for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) EXPECT_FLOAT_EQ(identity.Evaluate(t), t);
  // An input of 1 is read just short of the end, so even the identity tops out at 0.99999. The
  // resampled and remapped results further down inherit that small shortfall.
  EXPECT_FLOAT_EQ(identity.Evaluate(1.0f), 0.99999f);
  EXPECT_EQ(identity.Evaluate(NAN), 0.0f);
  EXPECT_EQ(identity.Evaluate(-3.0f), 0.0f);
  EXPECT_EQ(Curve({}).Evaluate(0.5f), 0.0f);
  EXPECT_EQ(Curve({0.3f}).Evaluate(0.9f), 0.3f);
  // Three values sit at 0, 0.5 and 1, so 0.75 is halfway down from 1 to 0.
  EXPECT_FLOAT_EQ(Curve({0, 1, 0}).Evaluate(0.75f), 0.5f);
  AltitudeCurve c = Curve({2, 4, 3});
  // The lowest value goes to 0 and the highest to 1, so 3 becomes (3 - 2) / (4 - 2) = 0.5. A flat
  // curve has no range to divide by and becomes all 0.
  c.Normalize();
  EXPECT_EQ(c.values, (std::vector<float>{0, 1, 0.5f}));
  c = Curve({5, 5});
  c.Normalize();
  EXPECT_EQ(c.values, (std::vector<float>{0, 0}));
}

TEST(AltitudeCurveTest, FilesRoundTripAndMalformedOnesAreRefused) {
  AltitudeCurve c;
  ASSERT_EQ(c.Load(Data("s-curve.remap")), 0);
  EXPECT_EQ(c.values, (std::vector<float>{0, 0.25f, 0.75f, 1}));
  EXPECT_EQ(c.BlockText(), Read(Data("s-curve.remap")));
  // The process id keeps test runs going on at the same time from sharing one file.
  const std::string path = (std::filesystem::temp_directory_path() / ("ferrow_remap_" + std::to_string(getpid()))).string();
  c.scaleMinimum = -1.5f;
  ASSERT_EQ(c.Save(path), 0);
  AltitudeCurve back;
  ASSERT_EQ(back.Load(path), 0);
  EXPECT_EQ(back, c);
  std::filesystem::remove(path);

  ASSERT_EQ(c.Load(Data("loose.remap")), 0);
  EXPECT_EQ(c.scaleMinimum, -2.0f);
  EXPECT_EQ(c.scaleMaximum, 3.0f);
  EXPECT_EQ(c.values, (std::vector<float>{0.1f, 0.4f, 1, 0, 1}));

  // A file that opens but does not parse gives -1, a missing one -2. Either way the curve must
  // stay as it was, since the editor loads into the curve being edited.
  const AltitudeCurve before = c;
  EXPECT_EQ(c.Load(Data("stray-token.remap")), -1);
  EXPECT_EQ(c.Load(Data("not-a-curve.remap")), -1);
  EXPECT_EQ(c.Load(Data("missing.remap")), -2);
  EXPECT_EQ(c, before);
  // Values out of 0..1 are written as they read back, none running on into the line before.
  const AltitudeCurve outside = Curve({0.5f, -0.25f, -0.0f, 2.0f});
  AltitudeCurve reread;
  ASSERT_EQ(reread.LoadText(outside.BlockText()), 0);
  // -0.25 and 2 come back clamped to the ends of 0..1.
  EXPECT_EQ(reread.values, (std::vector<float>{0.5f, 0, 0, 1}));
  ASSERT_EQ(reread.Load(Data("run-on-minus.remap")), 0);
  AltitudeCurve again;
  ASSERT_EQ(again.LoadText(reread.BlockText()), 0);
  EXPECT_EQ(again.BlockText(), reread.BlockText());
  // Without a Scale line the scale pair stays; no values make an empty curve.
  ASSERT_EQ(c.Load(Data("empty.remap")), 0);
  EXPECT_TRUE(c.values.empty());
  // The -2 was read from loose.remap above and survived the refused loads, so this check depends
  // on the order of the loads.
  EXPECT_EQ(c.scaleMinimum, -2.0f);
}

TEST(CurveEditorTest, GraphResamplingMouseAndButtons) {
  AltitudeCurve c;
  // The editor works directly on the curve it is given, so every edit shows up in c.
  CurveEditor e(c);
  e.ResampleToGraph();
  const int n = CurveEditor::kGraphWidth - 2, h = CurveEditor::kGraphHeight;
  ASSERT_EQ(int(c.values.size()), n);
  EXPECT_FLOAT_EQ(c.values[size_t(n - 1)], AltitudeCurve().Evaluate(1.0f));
  // The drawn polyline starts at the bottom left and ends near the top right.
  const auto line = e.Polyline();
  // Pixel rows count downwards: h - 1 is height 0 and row 0 is height 1.
  EXPECT_EQ(line.front(), (std::pair<int, int>{1, h - 1}));
  EXPECT_EQ(line.back().first, CurveEditor::kGraphWidth - 1);
  EXPECT_LE(line.back().second, 1);
  // Points outside are ignored; a click sets the column under it.
  const std::vector<float> saved = c.values;
  e.SetFromPoint(-1, 5);
  e.SetFromPoint(5, h);
  e.SetFromPoint(CurveEditor::kGraphWidth, 0);
  EXPECT_EQ(c.values, saved);
  e.Press(0, 0);
  e.Release();
  EXPECT_EQ(c.values[0], 1.0f);
  // A drag sets the straight line between its points, the same line either way.
  AltitudeCurve a = c, b = c;
  // Each editor gets its own copy, so the two drag directions start from the same values.
  CurveEditor ea(a), eb(b);
  ea.Press(40, 10);
  ea.Move(90, 130);
  eb.Press(90, 130);
  eb.Move(40, 10);
  EXPECT_EQ(a.values, b.values);
  // Column 65 is midway between 40 and 90, so its row is (10 + 130) / 2 = 70. The index is 65 /
  // 257 x 255 = 64.49, cut to 64.
  EXPECT_FLOAT_EQ(a.values[size_t(int(65.0f / 257.0f * 255.0f))], 1.0f - 70.0f / float(h - 1));
  ea.Release();
  ea.Move(200, 0);  // no longer dragging
  EXPECT_EQ(a.values, b.values);

  AltitudeCurve two = Curve({0.3f, 0.9f});
  CurveEditor(two).Smooth();
  // The missing neighbour at an end is replaced by the end value itself. Both results use the
  // values from before smoothing: 0.5 and 0.7, the second still reading 0.3 and not the new 0.5.
  EXPECT_FLOAT_EQ(two.values[0], (0.3f + 0.3f + 0.9f) * 0.33333334f);
  EXPECT_FLOAT_EQ(two.values[1], (0.3f + 0.9f + 0.9f) * 0.33333334f);
  CurveEditor(two).Invert();
  EXPECT_FLOAT_EQ(two.values[0], 1.0f - (0.3f + 0.3f + 0.9f) * 0.33333334f);
  AltitudeCurve ramp = Curve({0.9f, 0.1f, 0.5f});
  CurveEditor(ramp).Reset();
  // Reset keeps the number of values and spreads a straight ramp over them.
  EXPECT_EQ(ramp.values, (std::vector<float>{0, 0.5f, 1}));
  CurveEditor(ramp).ApplyPower(2.0f);
  EXPECT_EQ(ramp.values, (std::vector<float>{0, 0.25f, 1}));
}

TEST(CurveEditorTest, CurveTextRoundTrips) {
  std::vector<float> v;
  ASSERT_TRUE(ParseCurveText(CurveText({0.1f, 1.0f / 3.0f, 0.0f}), v));
  // Exact equality holds only if the text carries enough digits to give back the same float.
  EXPECT_EQ(v, (std::vector<float>{0.1f, 1.0f / 3.0f, 0.0f}));
  ASSERT_TRUE(ParseCurveText("0, 0.5; 1", v));
  EXPECT_EQ(v.size(), 3u);
  EXPECT_FALSE(ParseCurveText("0 x 1", v));
  EXPECT_FALSE(ParseCurveText("0 inf", v));
}

class RemapCommandTest : public FilterCommandTest {
 protected:
  // The command keeps its curve from run to run, even across tests, so it is reset on both sides
  // of each test.
  void SetUp() override { ResetRemapValues(); }
  void TearDown() override {
    ResetRemapValues();
    FilterCommandTest::TearDown();
  }
};

TEST_F(RemapCommandTest, CurveMapsTheSelectedRange) {
  Open(5, 4, [](int x, int y) { return float(10 * x + y); });
  // The identity (resampled to the graph) maps every height to itself.
  Answer(ProcessCurvesDlg::kTemplateId, {});
  Run(cmd::kCmdRemapAltitudes);
  EXPECT_EQ(UndoLabel(), "Remap Altitudes");
  EXPECT_NEAR(At(2, 3), 23.0f, 1e-3f);
  // Inverted, the range turns upside down.
  Answer(ProcessCurvesDlg::kTemplateId, {{"&Invert", ""}});
  Run(cmd::kCmdRemapAltitudes);
  // The identity run left the top slightly under 43, and this run takes its range from those
  // heights. The turned-over bottom therefore lands just below 43, within the tolerance.
  EXPECT_NEAR(At(0, 0), 43.0f - 0.00001f * 43.0f, 1e-3f);
  EXPECT_NEAR(At(4, 3), 0.0f, 1e-3f);
  // The command keeps the inverted curve: the next editor opens on it.
  host().QueueDialogCancel(ProcessCurvesDlg::kTemplateId);
  Run(cmd::kCmdRemapAltitudes);
  std::vector<float> shown;
  ASSERT_TRUE(ParseCurveText(host().Dialogs().back().finalState.Text(ProcessCurvesDlg::kGraph), shown));
  EXPECT_FLOAT_EQ(shown.front(), 1.0f);
  // The two confirmed runs each left an undo step, the cancelled one none.
  EXPECT_EQ(UndoCount(), 2);
}

TEST_F(RemapCommandTest, FlatSelectionEndsNearItsHeightAndUnselectedSamplesStay) {
  Open(4, 4, [](int x, int) { return x < 2 ? 7.0f : 100.0f; });
  Selection& mask = *surface().GetSelection();
  mask.SelectAll();
  for (int y = 0; y < 4; ++y)
    for (int x = 2; x < 4; ++x) mask.GetRows()[y][x] = 0;
  // A curve of 1 throughout sends every selected height to the top of the range. Had the
  // unselected 100s counted towards that range, the 7s would have ended at 100.
  Answer(ProcessCurvesDlg::kTemplateId, {{"1601", "1 1"}});
  Run(cmd::kCmdRemapAltitudes);
  EXPECT_NEAR(At(0, 0), 7.0f, 1e-4f);
  EXPECT_EQ(At(3, 3), 100.0f);
}

TEST_F(RemapCommandTest, EditorLoadsAndSavesRemapFilesAndReportsBadOnes) {
  Open(4, 4);
  const std::string saved = (std::filesystem::temp_directory_path() / ("ferrow_saved_" + std::to_string(getpid()) + ".remap")).string();
  // Button presses and queued files pair up in order: the first Load gets the malformed file, the
  // second the good one, and Save gets the temporary path.
  Answer(ProcessCurvesDlg::kTemplateId, {{"&Load...", ""}, {"&Load...", ""}, {"&Save...", ""}});
  host().QueueFile(Data("stray-token.remap"));
  host().QueueFile(Data("s-curve.remap"));
  host().QueueFile(saved);
  Run(cmd::kCmdRemapAltitudes);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Not an altitude remap file\n" + Data("stray-token.remap"));
  AltitudeCurve back;
  ASSERT_EQ(back.Load(saved), 0);
  // The loaded curve was resampled to the graph's columns.
  EXPECT_EQ(int(back.values.size()), CurveEditor::kGraphWidth - 2);
  // 128 / 255 over the three spans between four values is 1.506, so the height is 0.25 + 0.506 x
  // 0.5, about 0.503.
  EXPECT_NEAR(back.values[128], Curve({0, 0.25f, 0.75f, 1}).Evaluate(128.0f / 255.0f), 1e-5f);
  std::filesystem::remove(saved);
}
