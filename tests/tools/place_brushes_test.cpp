// Place Brushes in Pattern: the grid of stamps, its random adjustments by seed, and the command
// with its dialog, its kept values, its undo step, progress and Cancel.
#include "tools/place_brushes.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/surf_map.h"
#include "support/document_fixture.h"
#include "tools/brush_setup_dlg.h"

namespace {

// A 1 x 1 brush adding 1: every stamp marks its sample.
BrushParms Dot() {
  BrushParms p;
  p.width = p.height = 1;
  // The operation is shifted up four bits, while kRound and kSmudge are used unshifted further
  // down, so Type holds both kinds of value in one field.
  p.Type = BrushParms::kAdd << 4;
  return p;
}

// Lists a sample once for each whole unit of its height, so two stamps of Dot() on one sample give
// two entries and overlaps are not lost.
std::vector<std::pair<int, int>> Marked(const SurfMap& s) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x)
      for (float v = s.GetRows()[y][x]; v >= 1.0f; v -= 1.0f) out.push_back({x, y});
  return out;
}

TEST(PlaceBrushesInPattern, StampsTheGridWithTheOddRowsShifted) {
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(40, 30), 0);
  BrushPattern p;
  p.spacingX = p.spacingY = 10;
  // Columns 10 apart on a width of 40 give four stamps a row, and a height of 30 gives three rows.
  // Only the row at y = 10 is odd, so it starts at x = 5 and the total is 12.
  p.oddOffsetX = 5;
  ASSERT_EQ(PlaceBrushesInPattern(surface, Dot(), p), 0);
  const std::vector<std::pair<int, int>> expected = {{0, 0},  {10, 0},  {20, 0},  {30, 0},  {5, 10},  {15, 10},
                                                     {25, 10}, {35, 10}, {0, 20}, {10, 20}, {20, 20}, {30, 20}};
  std::vector<std::pair<int, int>> marked = Marked(surface);
  // Sorts by row and then by column, the order in which the expected list is written.
  std::sort(marked.begin(), marked.end(), [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
  EXPECT_EQ(marked, expected);
  EXPECT_EQ(p.StampCount(40, 30), 12);
}

TEST(PlaceBrushesInPattern, RandomAdjustmentsAreEvenAboutTheGridAndFollowTheSeed) {
  // Each call places on a new surface, so two results can differ only through the seed.
  auto place = [](unsigned seed) {
    SurfMap surface;
    surface.SetSize(400, 40);
    BrushPattern p;
    p.spacingX = p.spacingY = 20;
    p.randomX = 4;
    p.seed = seed;
    PlaceBrushesInPattern(surface, Dot(), p);
    return Marked(surface);
  };
  const auto a = place(7), b = place(7), c = place(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Each stamp lies within 4 of its grid column, on either side.
  int left = 0, right = 0;
  for (auto [x, y] : a) {
    // Rounds to the nearest multiple of 20: x = 57 gives 67 / 20 * 20 = 60, and x = 43 gives 40.
    // An adjustment of at most 4 is under half the spacing, so the column found is the one the
    // stamp came from.
    const int column = (x + 10) / 20 * 20;
    EXPECT_LE(std::abs(x - column), 4) << x;
    left += x < column;
    right += x > column;
  }
  // The grid has 20 columns and 2 rows, about 40 stamps in all. Asking for more than 5 on each
  // side leaves room for chance but fails if the adjustment goes one way only. Stamps moved left
  // from column 0 fall off the surface and are not counted.
  EXPECT_GT(left, 5);
  EXPECT_GT(right, 5);
}

TEST(PlaceBrushesInPattern, SizesAdjustedBelowOneStampOneSample) {
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(60, 10), 0);
  BrushPattern p;
  p.spacingX = p.spacingY = 10;
  // An adjustment of up to 50 on a brush of size 1 can take the size far below 1, which must still
  // leave a mark.
  p.randomWidth = p.randomHeight = 50;
  BrushParms base = Dot();
  base.Type |= BrushParms::kRound;
  ASSERT_EQ(PlaceBrushesInPattern(surface, base, p), 0);
  EXPECT_FALSE(Marked(surface).empty());
}

TEST(PlaceBrushesInPattern, EveryStampStartsAsAFreshBrush) {
  // A smudge brush carries paint from one dab to the next; a pattern's stamps are each a brush of
  // their own, so the paint of one stamp must not reach the next.
  auto ramp = [](SurfMap& s) {
    // The squared ramp makes the step between neighbours grow with x, so smudging changes the
    // heights and paint carried over from another stamp would show. A flat surface would hide
    // both.
    s.SetSize(30, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 30; ++x) s.GetRows()[y][x] = float(x * x);
  };
  BrushParms base;
  base.width = base.height = 5;
  base.Type = BrushParms::kSmudge;
  base.Flow = 0.5f;
  BrushPattern p;
  p.spacingX = 7;
  p.spacingY = 10;
  SurfMap placed, expected;
  ramp(placed);
  ramp(expected);
  ASSERT_EQ(PlaceBrushesInPattern(placed, base, p), 0);
  // The reference builds a new SurfBrush for every stamp, at x = 0, 7, 14, 21 and 28. One row is
  // enough, because the surface is 5 high and the rows are 10 apart.
  for (int x = 0; x < 30; x += 7) SurfBrush(base).Stamp(&expected, x, 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(placed.GetRows()[y][x], expected.GetRows()[y][x]) << x << "," << y;
}

class PlaceBrushesCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    // The kept pattern and the current brush outlive a document, so both are cleared before and
    // after each test; otherwise one test's values would appear in the next one's dialog.
    ForgetBrushPattern();
    SetCurrentBrush(nullptr);
    OpenDocument(50, 40);
  }
  void TearDown() override {
    ForgetBrushPattern();
    SetCurrentBrush(nullptr);
    DocumentViewTest::TearDown();
  }
  // The answer has to be queued before the command runs, since the command opens its dialog at
  // once. The dialog id is filled in here, so callers give only the fields.
  void Run(platform::DialogAnswer answer) {
    answer.dialogId = PlaceBrushesInPatternDlg::kTemplateId;
    host().QueueDialog(std::move(answer));
    RunPlaceBrushesInPattern(doc_->GetContext());
  }
  // Needs at least one dialog to have been shown, so call it after Run().
  const platform::DialogState& LastState() { return host().Dialogs().back().finalState; }
};

TEST_F(PlaceBrushesCommandTest, TheFirstRunTakesTheCurrentBrushAndTheValuesAreKept) {
  // With no pattern kept yet, the dialog's spacings start from the brush's size, 7 across and 5
  // down.
  GetCurrentBrush().width = 7;
  GetCurrentBrush().height = 5;
  GetCurrentBrush().Rebuild();
  Run(platform::DialogAnswer(0, {}, false));
  EXPECT_EQ(LastState().Text(PlaceBrushesInPatternDlg::kSpacingX), "7");
  EXPECT_EQ(LastState().Text(PlaceBrushesInPatternDlg::kSpacingY), "5");
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 0) << "Cancel changes nothing";
  // A spacing of 0 is kept as the floor; later changes of the current brush change nothing.
  Run(platform::DialogAnswer().Set("Horizontal:", "0").Set("Random Seed:", "3"));
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Place Brushes In Pattern");
  GetCurrentBrush().width = 21;
  // This run is cancelled and serves only to read what the dialog opens with: the 0 entered has
  // become 1, and the vertical spacing and seed are as they were left.
  Run(platform::DialogAnswer(0, {}, false));
  EXPECT_EQ(LastState().Text(PlaceBrushesInPatternDlg::kSpacingX), "1");
  EXPECT_EQ(LastState().Text(PlaceBrushesInPatternDlg::kSpacingY), "5");
  EXPECT_EQ(LastState().Text(PlaceBrushesInPatternDlg::kSeed), "3");
}

TEST_F(PlaceBrushesCommandTest, TheBaseBrushIsEditedInTheBrushDialog) {
  host().QueueDialog(platform::DialogAnswer(PlaceBrushesInPatternDlg::kTemplateId)
                         .Set("Horizontal:", "10")
                         .Set("Vertical:", "10")
                         .Set("&Base Brush Settings...", ""));
  // The brush dialog opens from a button in the pattern dialog, so its answer is queued second.
  host().QueueDialog(platform::DialogAnswer(BrushSetupDlg::kTemplateId)
                         .Set("&Width:", "1")
                         .Set("&Height:", "1")
                         .Set("&Value:", "2")
                         .Set("&Operation:", "Add"));
  RunPlaceBrushesInPattern(doc_->GetContext());
  EXPECT_TRUE(host().Errors().empty());
  // Column 20 and row 10 both lie on the grid of 10, so one stamp adds 2 there. The zero beside it
  // shows that the width of 1 was taken over too.
  EXPECT_EQ(doc_->GetSurface()->GetRows()[10][20], 2.0f);
  EXPECT_EQ(doc_->GetSurface()->GetRows()[10][21], 0.0f);
  doc_->OnEditUndo();
  EXPECT_EQ(doc_->GetSurface()->GetRows()[10][20], 0.0f);
}

TEST_F(PlaceBrushesCommandTest, PlacingShowsProgressAndCancelLeavesTheSurface) {
  // Must be set before the run. A spacing of 1 on 50 x 40 samples asks for 2000 stamps, enough
  // work for the progress to reach the cancel point.
  host().CancelProgressAt(2);
  Run(platform::DialogAnswer().Set("Horizontal:", "1").Set("Vertical:", "1"));
  EXPECT_FALSE(host().ProgressCancelPending()) << "the progress window was pressed";
  ASSERT_FALSE(host().Progress().texts.empty());
  EXPECT_EQ(host().Progress().texts.front(), "Placing Brushes");
  // A cancelled run leaves no undo step, so any stamp already placed could not be undone; the loop
  // below checks that every sample is still 0.
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(doc_->GetSurface()->GetRows()[y][x], 0.0f);
}

}  // namespace
