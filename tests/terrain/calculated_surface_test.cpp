// The calculated surfaces: a FracParms generated, scaled and combined through the selection; the
// three dialogs and their commands (previews restored on Cancel, one undo step after OK, the
// scaling edited from "Height Field Computation"); the expression history in the profile.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "filters/height_arithmetic_dlgs.h"
#include "generate/frac_parms.h"
#include "platform/c_locale.h"
#include "platform/profile.h"
#include "shell/command_router.h"
#include "shell/ferrow_doc.h"
#include "support/document_fixture.h"
#include "support/surface_test_doubles.h"
#include "terrain/calculated_surface.h"
#include "terrain/generation_fixture.h"

namespace {

FracParms Expression(const std::string& text, int combine = 0) {
  FracParms r = FirstMathFunctionRecord();
  r.expression = text;
  r.positionX = 0;
  r.positionY = 0;
  r.sizeX = r.sizeY = 4;  // x = column and y = row on a 4 x 4 surface
  r.combine = combine;
  return r;
}

class CalculatedSurfaceTest : public ScriptedHostTest {};

platform::DialogAnswer Cancelled(platform::DialogAnswer answer) {
  answer.ok = false;
  return answer;
}

// Each operation against the old height, through mask bytes 0, 64, 128, 192 and 255; the
// surface's edges stay its own (the generated box is not the document's).
TEST_F(CalculatedSurfaceTest, CombinesTheGeneratedFieldOnceThroughTheSelection) {
  struct Case {
    int op;
    float (*expected)(float old, float generated);
  } cases[] = {
      {0, [](float, float g) { return g; }},
      {1, [](float o, float g) { return o + g; }},
      {2, [](float o, float g) { return o - g; }},
      {3, [](float o, float g) { return o * g; }},
      {4, [](float o, float g) { return std::fabs(g) > 1e-10f ? o / g : o; }},
      {5, [](float o, float g) { return std::min(o, g); }},
      {6, [](float o, float g) { return std::max(o, g); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    SurfMap s = Sloped(5, 4);
    s.SetEdges(1, 2, 3, 0);
    SelectStripes(s);
    const SurfMap before(s);
    ASSERT_TRUE(s.CalculateFromFracParms(Expression("x - y * 2", c.op), false));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const float old = before.GetRows()[y][x];
        const float g = float(x * 4.0 / 5.0 - y * 2.0);
        const float want = Selection::Weighted(old, c.expected(old, g), s.GetSelection()->GetByte(x, y));
        EXPECT_FLOAT_EQ(s.GetRows()[y][x], want) << x << "," << y;
      }
    double l, r, t, b;
    s.GetEdges(l, r, t, b);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(t, 3);
  }
}

// The post-scale acts on the generated field alone: To Range spans it whatever the heights of
// unselected samples are; a single factor multiplies; a broken scale splits at the break.
TEST_F(CalculatedSurfaceTest, ScalesTheGeneratedFieldBeforeTheCombine) {
  struct Case {
    int type;
    double high, breakValue, low;
    float expected[4];  // for the generated values x = 0, 1, 2, 3
  } cases[] = {
      {0, 2.0, 0.0, -1.0, {0, 2, 4, 6}},
      {1, 3.0, 1.5, 0.5, {0, 0.5f, 6, 9}},
      {2, 10.0, 0.0, 4.0, {4, 6, 8, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SurfMap s = Sloped(4, 4);
    s.GetRows()[3][3] = 1000;  // an unselected outlier
    s.GetSelection()->SetByte(0, 0, 255);
    s.GetSelection()->SetByte(1, 0, 255);
    s.GetSelection()->SetByte(2, 0, 255);
    s.GetSelection()->SetByte(3, 0, 255);
    s.GetSelection()->SetActive(true);
    FracParms r = Expression("x");
    r.scale.type = c.type;
    r.scale.high = c.high;
    r.scale.breakValue = c.breakValue;
    r.scale.low = c.low;
    ASSERT_TRUE(s.CalculateFromFracParms(r, false));
    for (int x = 0; x < 4; ++x) EXPECT_FLOAT_EQ(s.GetRows()[0][x], c.expected[x]) << x;
    EXPECT_EQ(s.GetRows()[3][3], 1000);
  }
}

TEST_F(CalculatedSurfaceTest, ARefusedOrCancelledGenerationLeavesTheSurface) {
  SurfMap s = Sloped(6, 5);
  const SurfMap before(s);
  EXPECT_FALSE(s.CalculateFromFracParms(Expression("sin("), false));
  ASSERT_EQ(host().Messages().size(), 1u);
  EXPECT_EQ(host().Messages()[0].text, "Unable to parse expression\n\n\"sin(\"");
  EXPECT_TRUE(SameHeights(s, before));
  FracParms plasma;
  plasma.type = kFracPlasma;
  test::QueryCancelTherm cancel;
  cancel.cancelAtQuery = 1;
  test::ScopedTherm scoped(cancel);
  EXPECT_FALSE(s.CalculateFromFracParms(plasma, true));
  EXPECT_TRUE(SameHeights(s, before));
}

TEST_F(CalculatedSurfaceTest, EveryTypeIsTheSameAtOneAndEightThreads) {
  SurfMap start = Sloped(203, 131);
  SelectStripes(start);
  for (int type = kFracPlasma; type <= kFracRidgedMultifractal; ++type) {
    SCOPED_TRACE(type);
    FracParms r;
    r.type = type;
    r.expression = "rand(3) * curval + sin(x)";
    r.spherical = type % 2;
    r.scale.type = 2;
    r.combine = 1;
    ExpectSameAtOneAndEight(start, [&r](SurfMap& s) { ASSERT_TRUE(s.CalculateFromFracParms(r, false)); });
  }
}

TEST(OctavesForSize, LogOfTheLongerSideLessTwo) {
  EXPECT_EQ(OctavesForSize(1024, 512), 8.0);
  EXPECT_EQ(OctavesForSize(4, 4), 0.5);
  EXPECT_EQ(OctavesForSize(3, 1000), 7.9657);  // truncated to four decimals
}

// The history: most recent first, an expression used again moves to the front, at most 17 kept
// (the one in use and 16 earlier), and it survives a restart through the profile's file.
TEST_F(CalculatedSurfaceTest, ExpressionHistoryMovesTheLatestFirstAndSurvivesARestart) {
  EXPECT_EQ(LoadExpressionHistory(), std::vector<std::string>{"sinc(r)"});
  RememberExpression("sin(x)", LoadExpressionHistory());
  EXPECT_EQ(LoadExpressionHistory(), (std::vector<std::string>{"sin(x)", "sinc(r)"}));
  RememberExpression("sinc(r)", LoadExpressionHistory());
  EXPECT_EQ(LoadExpressionHistory(), (std::vector<std::string>{"sinc(r)", "sin(x)"}));
  for (int i = 0; i < 20; ++i) RememberExpression("x * " + std::to_string(i), LoadExpressionHistory());
  const auto many = LoadExpressionHistory();
  ASSERT_EQ(many.size(), 17u);
  EXPECT_EQ(many.front(), "x * 19");
  EXPECT_EQ(many.back(), "x * 3");

  const auto path = std::filesystem::temp_directory_path() / ("ferrow_history_" + std::to_string(::getpid()) + ".ini");
  {
    platform::IniProfile ini(path.string());
    platform::ScopedProfile use(ini);
    RememberExpression("cos(y)", LoadExpressionHistory());
    RememberExpression("x + y", LoadExpressionHistory());
    ASSERT_TRUE(ini.Flush());
  }
  {
    platform::IniProfile ini(path.string());
    ASSERT_TRUE(ini.Load());
    platform::ScopedProfile use(ini);
    EXPECT_EQ(LoadExpressionHistory(), (std::vector<std::string>{"x + y", "cos(y)", "sinc(r)"}));
  }
  std::filesystem::remove(path);
}

class CalculatedSurfaceCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    OpenDocument(16, 8);
    Surface().SetEdges(0, 16, 8, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) Surface().GetRows()[y][x] = float(x + y);
    Surface().UpdateMinMax(false);
    doc_->SetModifiedFlag(false);
    router_.SetDocument(doc_.get());
  }
  SurfMap& Surface() { return *doc_->GetSurface(); }
  CommandRouter router_;
};

// Calculate Function: the first-use values and the latest expression fill the dialog; previews
// come and go on the surface; Cancel after a preview leaves the heights and no undo step; OK
// after a preview gives what OK alone gives, in one undo step.
TEST_F(CalculatedSurfaceCommandTest, CalculateFunctionPreviewsCancelsAndUndoes) {
  ASSERT_TRUE(router_.Update(cmd::kCmdCalculateFunction).enabled);
  const SurfMap before(Surface());
  host().QueueDialog(Cancelled(platform::DialogAnswer(CalculateMathSurfaceDlg::kTemplateId)
                         .Set("E&xpression:", "x * 2")
                         .Preview()
                         .Set("Left:", "0")
                         .Set("Right:", "16")
                         .Preview()));
  ASSERT_TRUE(router_.Route(cmd::kCmdCalculateFunction));
  const platform::DialogState& first = host().Dialogs().back().finalState;
  EXPECT_EQ(first.Text(CalculateMathSurfaceDlg::kTop), "10");
  EXPECT_EQ(first.Text(CalculateMathSurfaceDlg::kBottom), "-10");
  EXPECT_EQ(host().Dialogs().back().previews, 2);
  EXPECT_TRUE(SameHeights(Surface(), before));
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 0);
  EXPECT_FALSE(doc_->IsModified());

  host().QueueDialog(platform::DialogAnswer(CalculateMathSurfaceDlg::kTemplateId)
                         .Set("E&xpression:", "x * 2")
                         .Set("Left:", "0")
                         .Set("Right:", "16")
                         .Set("Operation:", "Add")
                         .Preview()
                         .Preview());
  ASSERT_TRUE(router_.Route(cmd::kCmdCalculateFunction));
  for (int x = 0; x < 16; ++x) EXPECT_FLOAT_EQ(Surface().GetRows()[3][x], float(x + 3 + 2 * x)) << x;
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Calculate Function");
  EXPECT_EQ(LoadExpressionHistory().front(), "x * 2");
  doc_->OnEditUndo();
  EXPECT_TRUE(SameHeights(Surface(), before));

  // The kept record fills the next run; an expression that does not parse changes nothing.
  host().QueueDialog(platform::DialogAnswer(CalculateMathSurfaceDlg::kTemplateId).Set("E&xpression:", "x +"));
  const int steps = doc_->GetUndoList().GetCount();
  ASSERT_TRUE(router_.Route(cmd::kCmdCalculateFunction));
  EXPECT_EQ(host().Dialogs().back().finalState.State(CalculateMathSurfaceDlg::kOperation), 1);
  EXPECT_EQ(host().Messages().back().text, "Unable to parse expression\n\n\"x +\"");
  EXPECT_TRUE(SameHeights(Surface(), before));
  EXPECT_EQ(doc_->GetUndoList().GetCount(), steps);
}

// Calculate Height Field: the document's record fills the dialog and takes the values back on
// OK; the controls follow the type; "BL" sets the octaves for the surface.
TEST_F(CalculatedSurfaceCommandTest, CalculateHeightFieldEditsTheDocumentsRecord) {
  host().QueueDialog(platform::DialogAnswer(CalculateSurfaceDlg::kTemplateId)
                         .Set("BL", "")
                         .Set("&Type:", "Recursive Subdivision (plasma)")
                         .Set("&RandSeed:", "77"));
  ASSERT_TRUE(router_.Route(cmd::kCmdCalculateHeightField));
  const platform::DialogState& st = host().Dialogs().back().finalState;
  EXPECT_TRUE(st.Enabled(CalculateSurfaceDlg::kRf));
  EXPECT_TRUE(st.Enabled(CalculateSurfaceDlg::kSeed));
  EXPECT_FALSE(st.Enabled(CalculateSurfaceDlg::kH));
  EXPECT_FALSE(st.Enabled(CalculateSurfaceDlg::kExpression));
  EXPECT_FALSE(st.Enabled(CalculateSurfaceDlg::kTop));
  EXPECT_EQ(st.Text(CalculateSurfaceDlg::kOctaves), "2");  // log2(16) - 2
  EXPECT_EQ(st.Text(CalculateSurfaceDlg::kPosition), "S&phere Center");
  FracParms record;
  doc_->GetFracParms(record);
  EXPECT_EQ(record.type, kFracPlasma);
  EXPECT_EQ(record.seed, 77);
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Calculate");
  float lo, hi;
  Surface().GetMinMax(lo, hi);
  EXPECT_GE(lo, -1.0f);
  EXPECT_LE(hi, 1.0f);

  // Math Function enables the expression and not the seed; without "Spherical Evaluation" the
  // groups read Position and Size and the area is disabled.
  host().QueueDialog(Cancelled(platform::DialogAnswer(CalculateSurfaceDlg::kTemplateId)
                         .Set("&Type:", "Math Function")
                         .Set("Spherical E&valuation", "0")));
  ASSERT_TRUE(router_.Route(cmd::kCmdCalculateHeightField));
  const platform::DialogState& math = host().Dialogs().back().finalState;
  EXPECT_TRUE(math.Enabled(CalculateSurfaceDlg::kExpression));
  EXPECT_FALSE(math.Enabled(CalculateSurfaceDlg::kSeed));
  EXPECT_EQ(math.Text(CalculateSurfaceDlg::kPosition), "&Position");
  EXPECT_EQ(math.Text(CalculateSurfaceDlg::kSize), "&Size");
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 1);
}

// "Scaling..." edits the record's scaling in "Surface Scaling"; the run scales the generated field
// by it before the field replaces the heights, and the document keeps it. Each case against the
// same record's unscaled field; a cancelled scaling dialog keeps the scaling of the run before.
TEST_F(CalculatedSurfaceCommandTest, ScalingEditsTheRecordsScalingAndScalesTheGeneratedField) {
  auto run = [&](platform::DialogAnswer scaling) {
    host().QueueDialog(platform::DialogAnswer(CalculateSurfaceDlg::kTemplateId)
                           .Set("&Type:", "Math Function")
                           .Set("E&xpression:", "x + 2 * y")
                           .Set("Scaling...", ""));
    host().QueueDialog(std::move(scaling));
    ASSERT_TRUE(router_.Route(cmd::kCmdCalculateHeightField));
  };
  run(Cancelled(platform::DialogAnswer(SurfaceScaleDlg::kTemplateId).Set("Scale Factor:", "5")));
  const SurfMap plain(Surface());
  float m, M;
  plain.GetMinMax(m, M);
  ASSERT_GT(M - m, 1.0f);
  const float middle = (m + M) / 2;

  using Answer = platform::DialogAnswer;
  struct Case {
    const char* name;
    Answer scaling;
    SurfaceScaleParms kept;
    std::function<float(float)> expected;
  } cases[] = {
      {"single", Answer(SurfaceScaleDlg::kTemplateId).Set("Scale Factor:", "3"), {0, 3.0, 0.0, -1.0},
       [](float h) { return 3.0f * h; }},
      {"broken", Answer(SurfaceScaleDlg::kTemplateId)
                     .Set("Scaling Type:", "Broken Value")
                     .Set("High:", "2")
                     .Set("Break:", platform::FormatC("%.9g", double(middle)))
                     .Set("Low:", "0.5"),
       {1, 2.0, double(middle), 0.5}, [middle](float h) { return h >= middle ? 2.0f * h : 0.5f * h; }},
      {"range", Answer(SurfaceScaleDlg::kTemplateId).Set("Scaling Type:", "To Range").Set("Highest:", "4").Set("Lowest:", "-4"),
       {2, 4.0, double(middle), -4.0}, [m, M](float h) { return (h - m) / (M - m) * 8.0f - 4.0f; }},
      // The cancelled dialog leaves the range of the case before.
      {"cancelled", Cancelled(Answer(SurfaceScaleDlg::kTemplateId).Set("Scaling Type:", "Single Value")),
       {2, 4.0, double(middle), -4.0}, [m, M](float h) { return (h - m) / (M - m) * 8.0f - 4.0f; }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    run(c.scaling);
    FracParms record;
    doc_->GetFracParms(record);
    EXPECT_EQ(record.scale.type, c.kept.type);
    EXPECT_EQ(record.scale.high, c.kept.high);
    EXPECT_FLOAT_EQ(float(record.scale.breakValue), float(c.kept.breakValue));
    EXPECT_EQ(record.scale.low, c.kept.low);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_NEAR(Surface().GetRows()[y][x], c.expected(plain.GetRows()[y][x]), 1e-4f) << x << "," << y;
  }
}

// FracParms::Edit without a surface (the mound's parameters): no preview, no "BL"; only OK
// copies the values back.
TEST_F(CalculatedSurfaceTest, EditWithoutASurfaceOffersNoPreview) {
  FracParms r;
  host().QueueDialog(Cancelled(platform::DialogAnswer(CalculateSurfaceDlg::kTemplateId).Set("H:", "0.5")));
  EXPECT_EQ(r.Edit(), platform::IDCANCEL);
  EXPECT_EQ(r.H, 1.0);
  EXPECT_FALSE(host().Dialogs().back().finalState.Visible(platform::kPreviewButtonId));
  EXPECT_FALSE(host().Dialogs().back().finalState.Visible(CalculateSurfaceDlg::kBL));
  host().QueueDialog(platform::DialogAnswer(CalculateSurfaceDlg::kTemplateId).Set("H:", "0.5"));
  EXPECT_EQ(r.Edit(), platform::IDOK);
  EXPECT_EQ(r.H, 0.5);
}

// Spherical Fractal Noise keeps `spherical` set and refuses the types with no spherical form.
TEST_F(CalculatedSurfaceCommandTest, SphericalFractalNoiseCombinesAndRefusesPlasma) {
  host().QueueDialog(platform::DialogAnswer(CalculateSphericalSurfaceDlg::kTemplateId).Set("Operation:", "Add"));
  const SurfMap before(Surface());
  ASSERT_TRUE(router_.Route(cmd::kCmdSphericalFractalNoise));
  EXPECT_FALSE(SameHeights(Surface(), before));
  EXPECT_EQ(KeptSphericalNoiseRecord().spherical, 1);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Calculate Spherical Fractal");
  host().QueueDialog(
      platform::DialogAnswer(CalculateSphericalSurfaceDlg::kTemplateId).Set("&Type:", "Recursive Subdivision (plasma)"));
  const SurfMap after(Surface());
  ASSERT_TRUE(router_.Route(cmd::kCmdSphericalFractalNoise));
  EXPECT_EQ(host().Messages().back().text, "Type 0 surface not supported in spherical mode");
  EXPECT_TRUE(SameHeights(Surface(), after));
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 1);
}

}  // namespace
