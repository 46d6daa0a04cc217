// Offset (Add): the worker on a tiny grid under a soft selection, and the command end to end.
#include "filters/height_arithmetic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/surf_map.h"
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
