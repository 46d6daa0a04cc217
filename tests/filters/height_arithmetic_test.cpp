// The arithmetic on heights: Offset and every other worker on a tiny grid under a soft selection
// against values worked out by hand, the definitions' edge cases, and Offset end to end (the
// other commands: filter_commands_test.cpp).
#include "filters/height_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/surf_map.h"
#include "generate/surface_scale_parms.h"
#include "shell/command_router.h"
#include "support/document_fixture.h"
#include "support/surface_test_doubles.h"

namespace {

// A 3 x 2 grid whose samples carry the weights 0, 64, 128 (south row) and 192, 255, 255.
constexpr float kHeights[6] = {1.0f, -2.0f, 0.0f, 100.0f, 7.5f, -3.0f};
constexpr uint8_t kWeights[6] = {0, 64, 128, 192, 255, 255};

void MakeGrid(SurfMap& s, bool active) {
  ASSERT_EQ(s.SetSize(3, 2), 0);
  for (int i = 0; i < 6; ++i) {
    s.GetRows()[i / 3][i % 3] = kHeights[i];
    s.GetSelection()->SetByte(i % 3, i / 3, kWeights[i]);
  }
  s.GetSelection()->SetActive(active);
  s.UpdateMinMax(false);
}

// Expected values worked by hand in single precision: o + (w x 0.003921569) x (n - o).
TEST(OffsetHeights, AddsThroughTheSelectionWeighting) {
  struct Case {
    const char* name;
    double offset;
    bool active;
    float expect[6];
    float minimum, maximum;
  };
  const Case cases[] = {
      {"soft selection", 10.0, true, {1.0f, 0.5098042f, 5.019608f, 107.52941f, 17.5f, 7.0f}, 0.5098042f, 107.52941f},
      {"no selection", 10.0, false, {11.0f, 8.0f, 10.0f, 110.0f, 17.5f, 7.0f}, 7.0f, 110.0f},
      {"negative", -4.0, true, {1.0f, -3.0039215f, -2.0078433f, 96.988235f, 3.4999998f, -7.0f}, -7.0f, 96.988235f},
      {"just above the threshold", -2e-6, false,
       {0.999998f, -2.000002f, -2e-6f, 100.0f, 7.499998f, -3.000002f}, -3.000002f, 100.0f},
  };
  for (const Case& c : cases) {
    SurfMap s;
    MakeGrid(s, c.active);
    EXPECT_EQ(s.Offset(c.offset), 0) << c.name;
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(s.GetRows()[i / 3][i % 3], c.expect[i]) << c.name << " sample " << i;
    // Bit for bit where the weight's product is formed first: 128 x 0.003921569f x 10.
    if (c.active && c.offset == 10.0) {
      EXPECT_EQ(s.GetRows()[0][2], 5.019608f);
    }
    float lo, hi;
    s.GetMinMax(lo, hi);
    EXPECT_FLOAT_EQ(lo, c.minimum) << c.name;
    EXPECT_FLOAT_EQ(hi, c.maximum) << c.name;
  }
}

// Under 1e-6 nothing happens at all: not even the cached range is recomputed.
TEST(OffsetHeights, ATinyOffsetDoesNothing) {
  SurfMap s;
  MakeGrid(s, false);
  s.SetMinMax(-50.0f, 50.0f);
  EXPECT_EQ(s.Offset(5e-7), 0);
  EXPECT_EQ(s.Offset(-9e-7), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.GetRows()[i / 3][i % 3], kHeights[i]);
  float lo, hi;
  s.GetMinMax(lo, hi);
  EXPECT_EQ(lo, -50.0f);
  EXPECT_EQ(hi, 50.0f);
}

TEST(OffsetHeights, ACancelReturnsMinusOneAndClearsIt) {
  test::QueryCancelTherm therm;
  therm.cancelAtQuery = 1;
  test::ScopedTherm installed(therm);
  SurfMap s;
  MakeGrid(s, false);
  EXPECT_EQ(s.Offset(3.0), -1);
  EXPECT_FALSE(therm.cancelled);
  EXPECT_EQ(therm.clears, 1);
}

// Every worker of the arithmetic on the soft selection's grid; expected values worked out in
// single precision, each new value stored as o + (w x 0.003921569) x (n - o). The cached range
// is the grid's own (-3 .. 100) where a worker reads it.
TEST(HeightArithmetic, EveryWorkerThroughTheSelectionWeighting) {
  struct Case {
    const char* name;
    std::function<int(SurfMap&)> run;
    float expect[6];
  };
  const Case cases[] = {
      {"Multiply 2.5", [](SurfMap& s) { return s.Multiply(2.5); }, {1.0f, -2.7529411f, 0.0f, 212.94119f, 18.75f, -7.5f}},
      {"Broken 2 / 0.5 at 0", [](SurfMap& s) { return s.ScaleBroken(2.0, 0.5, 0.0); },
       {1.0f, -1.7490196f, 0.0f, 175.29413f, 15.0f, -1.5f}},
      {"To range -1 .. 1", [](SurfMap& s) { return s.ScaleToRange(-1.0, 1.0); },
       {1.0f, -1.7441461f, -0.47272035f, 25.458817f, -0.79611683f, -1.0f}},
      {"Inverse", [](SurfMap& s) { s.ScaleValues(-1.0f); return 0; }, {1.0f, -0.99607837f, 0.0f, -50.588257f, -7.5f, 3.0f}},
      // The range of the selected samples only: -3 .. 100.
      {"Span 0 .. 10", [](SurfMap& s) { return s.Span(0.0f, 10.0f); },
       {1.0f, -1.4736722f, 0.14620218f, 32.23529f, 1.0194173f, 0.0f}},
      {"Set Value Min 0", [](SurfMap& s) { return s.SetValue(0.0f, 5); }, {1.0f, -2.0f, 0.0f, 24.705872f, 0.0f, -3.0f}},
      {"Replace 0 +- 2 by 50", [](SurfMap& s) { return s.ReplaceRange(0.0, 50.0, -2.0); },
       {1.0f, 11.050982f, 25.098042f, 100.0f, 7.5f, -3.0f}},
      {"Height Clip -1 .. 50", [](SurfMap& s) { return s.HeightClip(-1.0, 50.0); },
       {1.0f, -1.7490196f, 0.0f, 62.352936f, 7.5f, -1.0f}},
      // -2 goes to -0 (nearest multiple, halves away from zero): -3 to -5, 7.5 to 10.
      {"Threshold 5", [](SurfMap& s) { return s.Threshold(5.0f); }, {1.0f, -1.4980392f, 0.0f, 100.0f, 10.0f, -5.0f}},
      {"Exponent none", [](SurfMap& s) { return s.Exponent(2.0, 0.5, 0.0, 0, 0.0, 0.0); },
       {1.0f, -1.852979f, 0.0f, 7554.118f, 56.25f, -1.7320508f}},
      {"Exponent in-image", [](SurfMap& s) { return s.Exponent(2.0, 0.5, 0.0, 1, -3.0, 100.0); },
       {1.0f, -2.1128132f, 0.0f, 100.0f, 0.5625f, -3.0f}},
  };
  for (const Case& c : cases) {
    SurfMap s;
    MakeGrid(s, true);
    EXPECT_EQ(c.run(s), 0) << c.name;
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(s.GetRows()[i / 3][i % 3], c.expect[i]) << c.name << " sample " << i;
  }
}

// The edge cases of the definitions, without a selection.
TEST(HeightArithmetic, EdgeCases) {
  auto grid = [](std::vector<float> v) {
    SurfMap s;
    s.SetSize(int(v.size()), 1);
    for (size_t i = 0; i < v.size(); ++i) s.GetRows()[0][i] = v[i];
    s.UpdateMinMax(false);
    return s;
  };
  auto heights = [](const SurfMap& s) { return std::vector<float>(s.GetRows()[0], s.GetRows()[0] + s.GetWidth()); };
  SurfMap s = grid({-4, -1, 0, 3});
  EXPECT_EQ(s.ScaleBroken(1.0, 1.0, 0.0), 0);  // high and low 1: nothing
  EXPECT_EQ(heights(s), (std::vector<float>{-4, -1, 0, 3}));
  EXPECT_EQ(s.ScaleBroken(3.0, 0.0, 0.0), 0);  // a low of 0 is the high
  EXPECT_EQ(heights(s), (std::vector<float>{-12, -3, 0, 9}));
  s = grid({0, 250, 500});
  EXPECT_EQ(s.ScaleToRange(-1.0, 1.0), 0);
  EXPECT_EQ(heights(s), (std::vector<float>{-1, 0, 1}));
  s = grid({7, 7, 7});
  EXPECT_EQ(s.ScaleToRange(-1.0, 1.0), -2);  // no range: nothing
  EXPECT_EQ(heights(s), (std::vector<float>{7, 7, 7}));
  // A flat surface spans to Low, also at -10, where the divisor of the definition would be 0.
  for (float flat : {0.0f, -10.0f}) {
    s = grid({flat, flat});
    EXPECT_EQ(s.Span(3.0f, 8.0f), 0);
    EXPECT_EQ(heights(s), (std::vector<float>{3, 3})) << flat;
  }
  s = grid({1, 2});
  EXPECT_EQ(s.SetValue(0.0f, 4), 0);  // Divide by 0 keeps the heights
  EXPECT_EQ(heights(s), (std::vector<float>{1, 2}));
  s = grid({7.9f, 8, 12, 12.1f});
  EXPECT_EQ(s.ReplaceRange(10.0, 0.0, -2.0), 0);
  EXPECT_EQ(heights(s), (std::vector<float>{7.9f, 0, 0, 12.1f}));
  s = grid({1, 9});
  EXPECT_EQ(s.HeightClip(5.0, 2.0), 0);  // Min above Max: everything Max
  EXPECT_EQ(heights(s), (std::vector<float>{2, 2}));
  s = grid({249, 250, -250, 3e12f});
  EXPECT_EQ(s.Threshold(500.0f), 0);  // 3e12 / 500 is past an int: still a multiple, near 3e12
  EXPECT_EQ(heights(s)[0], 0.0f);
  EXPECT_EQ(heights(s)[1], 500.0f);
  EXPECT_EQ(heights(s)[2], -500.0f);
  EXPECT_NEAR(heights(s)[3], 3e12f, 3e6f);
  EXPECT_EQ(s.Threshold(0.0f), 0);
  s = grid({3, -3, 0.00005f});
  EXPECT_EQ(s.Exponent(2.0, 0.5, 0.0, 0, 0.0, 0.0), 0);
  EXPECT_EQ(heights(s), (std::vector<float>{9, -1.7320508f, 0.00005f}));
  s = grid({-100, 100, 200});
  EXPECT_EQ(s.Exponent(2.0, 0.5, 0.0, 1, -100.0, 200.0), 0);
  EXPECT_EQ(heights(s), (std::vector<float>{-100, 50, 200}));
  // The sea level at the top of the range: the heights above it have no span and stay.
  s = grid({-100, 0, 50});
  EXPECT_EQ(s.Exponent(2.0, 0.5, 50.0, 1, -100.0, 50.0), 0);
  for (float v : heights(s)) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(heights(s)[2], 50.0f);
  SurfaceScaleParms p;  // a factor of 1 does nothing at all
  s = grid({1, 2});
  s.SetMinMax(-9, 9);
  EXPECT_EQ(p.Apply(s), 0);
  float lo, hi;
  s.GetMinMax(lo, hi);
  EXPECT_EQ(lo, -9.0f);
}

class OffsetCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    OpenDocument(16, 8);
    doc_->SetModifiedFlag(false);
    router_.SetDocument(doc_.get());
  }
  float Sample(int x, int y) { return doc_->GetSurface()->GetRows()[y][x]; }
  CommandRouter router_;
};

// The menu row is enabled and runs "Surface Offset"; the kept offset fills the next run's dialog;
// OK pushes "Offset Surface", Undo gives the heights back, Cancel changes nothing.
TEST_F(OffsetCommandTest, RunsFromTheMenuKeepsItsValueAndUndoes) {
  ASSERT_TRUE(router_.Update(cmd::kCmdOffset).enabled);
  const float before = Sample(3, 2);
  host().QueueDialog(platform::DialogAnswer(SingleValEntryDlg::kTemplateId).Set("Offset:", "12.25"));
  ASSERT_TRUE(router_.Route(cmd::kCmdOffset));
  ASSERT_FALSE(host().Dialogs().empty());
  EXPECT_EQ(host().Dialogs().back().caption, "Surface Offset");
  EXPECT_FLOAT_EQ(Sample(3, 2), before + 12.25f);
  EXPECT_TRUE(doc_->IsModified());
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Offset Surface");
  EXPECT_FALSE(host().HasProgressWindow());

  host().QueueDialogCancel(SingleValEntryDlg::kTemplateId);
  ASSERT_TRUE(router_.Route(cmd::kCmdOffset));
  EXPECT_EQ(host().Dialogs().back().finalState.Text(SingleValEntryDlg::kValue), "12.25");
  EXPECT_FLOAT_EQ(Sample(3, 2), before + 12.25f);
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 1);

  doc_->OnEditUndo();
  EXPECT_EQ(Sample(3, 2), before);
}

}  // namespace
