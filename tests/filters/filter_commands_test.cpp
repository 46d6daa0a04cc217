// The filter commands end to end through the menu's router: each enabled, its dialog answered,
// one undo step under its label that gives the heights back, its values kept for the next run;
// Cancel in a dialog changes nothing; a cancel during the work leaves the surface as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "core/value_dialogs.h"
#include "filters/convolution_kernel_edit_dlg.h"
#include "filters/height_arithmetic_dlgs.h"
#include "shell/command_router.h"
#include "support/document_fixture.h"
#include "support/surface_test_doubles.h"

namespace {

// Gives each test a fresh 16 x 8 document whose heights make every sample recognisable, and a
// command router bound to it. Tests queue a dialog answer on the host, route a command id, then
// compare the heights, undo list and modified flag with what they recorded before.
class FilterCommandsTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    // Heights() and the loops in the tests repeat this 16 x 8 size as literals, so a change here
    // has to be made there too.
    OpenDocument(16, 8);
    // h = x + 10 y: a ramp each way, 0 .. 85.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) Surface().GetRows()[y][x] = float(x + 10 * y);
    // The heights were written straight into the rows, so the surface's range is refreshed here,
    // before a command runs.
    Surface().UpdateMinMax(false);
    doc_->SetModifiedFlag(false);
    // The router gets a plain pointer while doc_ keeps ownership, so this has to follow
    // OpenDocument.
    router_.SetDocument(doc_.get());
  }

 public:
  // These accessors are public because the check lambdas reach them through a FilterCommandsTest
  // reference, which protected access would not allow even from a test derived from the class.
  SurfMap& Surface() { return *doc_->GetSurface(); }
  float At(int x, int y) { return Surface().GetRows()[y][x]; }
  // Returns a copy, row 0 (the south edge) first, so a snapshot taken before a command is not
  // touched by it.
  std::vector<float> Heights() {
    std::vector<float> v;
    for (int y = 0; y < 8; ++y) v.insert(v.end(), Surface().GetRows()[y], Surface().GetRows()[y] + 16);
    return v;
  }

 protected:
  CommandRouter router_;
};

// One row of the table below: what to route, how to answer its dialog and what must hold
// afterwards.
struct CommandRun {
  const char* name;
  unsigned id;
  int dialog;  // 0: no dialog
  std::vector<std::pair<std::string, std::string>> answers;
  // The expected undo name, which can differ from the row's name: Span is recorded as "Span Height
  // Range" and General Convolution as "Convolution".
  const char* label;
  // Runs after the command and before its undo, while the changed heights are still in place.
  std::function<bool(FilterCommandsTest&)> check;
};

TEST_F(FilterCommandsTest, EveryCommandRunsFromItsMenuAndUndoes) {
  // Most checks read sample (3, 2), which holds 3 + 20 = 23: doubled it is 46, squared 529,
  // negated -23. Span moves 0 .. 85 to 10 .. 95. Replace takes 23 and 24 but not 25, so its
  // variance of 1 is inclusive. Threshold at 10 sends 24 to 20 and 25 to 30. The kernel with a
  // single 1 east of its centre copies the eastern neighbour, giving 24, and at column 15 the edge
  // sample repeats, giving 35.
  const CommandRun runs[] = {
      {"Scale", cmd::kCmdScale, SurfaceScaleDlg::kTemplateId, {{"Scaling Type:", "Single Value"}, {"Scale Factor:", "2"}},
       "Scale", [](FilterCommandsTest& t) { return t.At(3, 2) == 46.0f; }},
      {"Ferrow Scale", cmd::kCmdFerrowScale, SurfaceScaleDlg::kTemplateId,
       {{"Scaling Type:", "To Range"}, {"Highest:", "1"}, {"Lowest:", "0"}}, "Scale",
       [](FilterCommandsTest& t) { return t.At(15, 7) == 1.0f && t.At(0, 0) == 0.0f; }},
      {"Span", cmd::kCmdSpan, DoubleValEntryDlg::kTemplateId, {{"Low:", "10"}, {"High:", "95"}}, "Span Height Range",
       [](FilterCommandsTest& t) { return t.At(0, 0) == 10.0f && t.At(15, 7) == 95.0f; }},
      {"Inverse", cmd::kCmdInverse, 0, {}, "Inverse", [](FilterCommandsTest& t) { return t.At(3, 2) == -23.0f; }},
      {"Exponent", cmd::kCmdExponent, SurfaceOperationsExponentDlg::kTemplateId,
       {{"Preserve Height:", "None"}, {"Land ( above SeaLevel ):", "2"}}, "Exponent",
       [](FilterCommandsTest& t) { return t.At(3, 2) == 529.0f; }},
      {"Set Value", cmd::kCmdSetValue, SetValueDlg::kTemplateId, {{"Set Value:", "20"}, {"Operation:", "Max"}},
       "Set Value", [](FilterCommandsTest& t) { return t.At(3, 0) == 20.0f && t.At(3, 2) == 23.0f; }},
      {"Replace", cmd::kCmdReplace, ReplaceSampleDlg::kTemplateId,
       {{"Base Value:", "23"}, {"Variance:", "1"}, {"New Value:", "-5"}}, "Replace",
       [](FilterCommandsTest& t) { return t.At(3, 2) == -5.0f && t.At(4, 2) == -5.0f && t.At(5, 2) == 25.0f; }},
      // Rows 1 .. 2 from the top are rows 6 .. 5 from the south; one sample wide.
      {"Flatten Block", cmd::kCmdFlattenBlock, FlattenBlockDlg::kTemplateId,
       {{"Coordinates:", "Samples"}, {"Top:", "1"}, {"Bottom:", "2"}, {"Left:", "4"}, {"Right:", "4"}, {"Level:", "-1"}},
       "Flatten Block",
       [](FilterCommandsTest& t) { return t.At(4, 6) == -1.0f && t.At(4, 5) == -1.0f && t.At(4, 4) == 44.0f && t.At(5, 6) == 65.0f; }},
      {"Height Clip", cmd::kCmdHeightClip, HeightClipDlg::kTemplateId, {{"Min:", "10"}, {"Max:", "20"}}, "Height Clip",
       [](FilterCommandsTest& t) { return t.At(0, 0) == 10.0f && t.At(5, 1) == 15.0f && t.At(0, 5) == 20.0f; }},
      {"Threshold", cmd::kCmdThreshold, ThresholdDataDlg::kTemplateId, {{"Units:", "Meters per Interval"}, {"Value:", "10"}},
       "Threshold", [](FilterCommandsTest& t) { return t.At(4, 2) == 20.0f && t.At(5, 2) == 30.0f; }},
      {"Blur Some", cmd::kCmdBlurSome, 0, {}, "Blur Some", [](FilterCommandsTest& t) { return t.At(3, 2) == 23.0f; }},
      {"Blur More", cmd::kCmdBlurMore, 0, {}, "Blur More", [](FilterCommandsTest& t) { return t.At(3, 3) == 33.0f; }},
      {"Blur Lots", cmd::kCmdBlurLots, 0, {}, "Blur Lots", [](FilterCommandsTest& t) { return std::fabs(t.At(5, 4) - 45.0f) < 1e-4f; }},
      // The ramp's interior is kept, its edges steepen by the repeated samples.
      {"Sharpen Some", cmd::kCmdSharpenSome, 0, {}, "Sharpen Some",
       [](FilterCommandsTest& t) { return t.At(3, 2) == 23.0f && t.At(0, 2) == 20.0f - 3.0f; }},
      {"Sharpen More", cmd::kCmdSharpenMore, 0, {}, "Sharpen More", [](FilterCommandsTest& t) { return t.At(7, 4) == 47.0f; }},
      {"Sharpen Lots", cmd::kCmdSharpenLots, 0, {}, "Sharpen Lots", [](FilterCommandsTest& t) { return t.At(7, 4) == 47.0f; }},
      {"Gaussian Blur", cmd::kCmdGaussianBlur, SingleValEntryDlg::kTemplateId, {{"sigma:", "1"}}, "Gaussian Blur",
       [](FilterCommandsTest& t) { return std::fabs(t.At(7, 4) - 47.0f) < 1e-3f && t.At(0, 0) > 0.0f; }},
      // A linear ramp equals its blur inside, so the unsharp mask keeps it there.
      {"Unsharp Mask", cmd::kCmdUnsharpMask, DoubleValEntryDlg::kTemplateId,
       {{"Standard Deviation:", "1"}, {"Weighting Value (%):", "100"}}, "Unsharp Mask",
       [](FilterCommandsTest& t) { return std::fabs(t.At(7, 4) - 47.0f) < 1e-3f && t.At(0, 0) < 0.0f; }},
      {"General Convolution", cmd::kCmdGeneralConvolution, ConvolutionKernelEditDlg::kTemplateId,
       {{"Kernel", "0 0 0; 0 0 1; 0 0 0"}}, "Convolution",
       [](FilterCommandsTest& t) { return t.At(3, 2) == 24.0f && t.At(15, 2) == 35.0f; }},
  };
  // Each run is undone before the next, so every row of the table starts from this same ramp and
  // its expected numbers do not depend on the order of the rows.
  const std::vector<float> before = Heights();
  for (const CommandRun& r : runs) {
    ASSERT_TRUE(router_.Update(r.id).enabled) << r.name;
    // Commands with dialog 0 open none, so no answer is queued for them.
    if (r.dialog) host().QueueDialog(platform::DialogAnswer(r.dialog, r.answers));
    ASSERT_TRUE(router_.Route(r.id)) << r.name;
    EXPECT_TRUE(r.check(*this)) << r.name << ": " << At(3, 2);
    EXPECT_TRUE(doc_->IsModified()) << r.name;
    EXPECT_EQ(doc_->GetUndoList().GetUndoName(), r.label) << r.name;
    EXPECT_FALSE(host().HasProgressWindow()) << r.name;
    doc_->OnEditUndo();
    // Compared with exact equality: undo has to bring back the stored floats, not recompute them
    // by an inverse operation that would round.
    EXPECT_EQ(Heights(), before) << r.name;
  }
  EXPECT_TRUE(host().Messages().empty());
}

// Cancel in each dialog: the heights, the undo list and the kept values stay.
TEST_F(FilterCommandsTest, CancelInADialogChangesNothing) {
  // The id names the dialog the queued answer is meant for. Span and Unsharp Mask use the same
  // DoubleValEntryDlg.
  const std::pair<unsigned, int> dialogs[] = {
      {cmd::kCmdScale, SurfaceScaleDlg::kTemplateId},
      {cmd::kCmdSpan, DoubleValEntryDlg::kTemplateId},
      {cmd::kCmdExponent, SurfaceOperationsExponentDlg::kTemplateId},
      {cmd::kCmdSetValue, SetValueDlg::kTemplateId},
      {cmd::kCmdReplace, ReplaceSampleDlg::kTemplateId},
      {cmd::kCmdFlattenBlock, FlattenBlockDlg::kTemplateId},
      {cmd::kCmdHeightClip, HeightClipDlg::kTemplateId},
      {cmd::kCmdThreshold, ThresholdDataDlg::kTemplateId},
      {cmd::kCmdGaussianBlur, SingleValEntryDlg::kTemplateId},
      {cmd::kCmdUnsharpMask, DoubleValEntryDlg::kTemplateId},
      {cmd::kCmdGeneralConvolution, ConvolutionKernelEditDlg::kTemplateId},
  };
  const std::vector<float> before = Heights();
  // An accepted run first, so that there are kept values to protect. Undoing it restores the
  // heights but not the dialog's values, which the end of the test relies on.
  host().QueueDialog(platform::DialogAnswer(HeightClipDlg::kTemplateId, {{"Min:", "-7"}, {"Max:", "70"}}));
  ASSERT_TRUE(router_.Route(cmd::kCmdHeightClip));
  doc_->OnEditUndo();
  // Taken after the undo, so whatever the list still holds from the accepted run is part of the
  // baseline.
  const int undo = doc_->GetUndoList().GetCount();
  doc_->SetModifiedFlag(false);
  for (const auto& [id, dialog] : dialogs) {
    // The last argument, false, makes this answer a Cancel.
    host().QueueDialog(platform::DialogAnswer(dialog, {}, false));
    ASSERT_TRUE(router_.Route(id));
    EXPECT_EQ(Heights(), before) << id;
    EXPECT_EQ(doc_->GetUndoList().GetCount(), undo) << id;
    EXPECT_FALSE(doc_->IsModified()) << id;
  }
  // The kept values come back in the next dialog.
  host().QueueDialogCancel(HeightClipDlg::kTemplateId);
  router_.Route(cmd::kCmdHeightClip);
  // Closing with Cancel and without edits leaves the field as the dialog opened it. The loop has
  // cancelled Height Clip once already, so this also shows that a cancelled dialog does not
  // replace the kept -7.
  EXPECT_EQ(host().Dialogs().back().finalState.Text(HeightClipDlg::kMin), "-7");
}

// A cancel at the first chance during the work: the heights as they were, no undo step.
TEST_F(FilterCommandsTest, ACancelDuringTheWorkGivesTheHeightsBack) {
  const std::vector<float> before = Heights();
  // The empty answer stands for a command without a dialog; the loop tests its dialogId and queues
  // nothing.
  const std::pair<unsigned, platform::DialogAnswer> runs[] = {
      {cmd::kCmdBlurLots, {}},
      {cmd::kCmdSetValue, platform::DialogAnswer(SetValueDlg::kTemplateId, {{"Set Value:", "3"}})},
      {cmd::kCmdGaussianBlur, platform::DialogAnswer(SingleValEntryDlg::kTemplateId, {{"sigma:", "2"}})},
      {cmd::kCmdUnsharpMask, platform::DialogAnswer(DoubleValEntryDlg::kTemplateId, {})},
  };
  for (const auto& [id, answer] : runs) {
    // A new recorder for each run keeps its counts and its cancel separate. It is declared before
    // the ScopedTherm that refers to it, so it is destroyed after it.
    test::RecordingTherm therm;
    therm.cancelAtPump = 1;
    test::ScopedTherm installed(therm);
    if (answer.dialogId) host().QueueDialog(answer);
    ASSERT_TRUE(router_.Route(id));
    EXPECT_EQ(Heights(), before) << id;
    EXPECT_EQ(doc_->GetUndoList().GetCount(), 0) << id;
    // The cancel request must be consumed by the command it stopped, or the next one would start
    // out cancelled.
    EXPECT_FALSE(therm.cancelled) << id;
    EXPECT_GE(therm.ends, int(therm.begins.size())) << id;  // the progress window closed
  }
}

// Flatten Block's bounds: rows counted from the top (north) edge, an inclusive block, the shrink
// one sample on each side, World Units through the surface's edges (0 .. 16 west to east, 8 .. 0
// north to south). Every run is a step of its own that marks the document modified.
TEST_F(FilterCommandsTest, FlattenBlockFlattensTheInclusiveBlock) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> answers;
    // South row = 7 - row from the top, so Top 0 and Bottom 3 become y 4 .. 7. The empty blocks
    // use 1 .. 0, which no x satisfies.
    int x0, x1, y0, y1;  // the flattened block, rows from the south; x0 > x1 for none
  };
  // Reversed bounds are put in order before the shrink, so columns 4 .. 5 shrunk to 5 .. 4 stay
  // empty instead of being swapped back. A block partly outside is cut to the grid, 12 .. 40
  // becoming 12 .. 15, but one wholly outside does not collapse onto column 15. In world units a
  // sample is 1 unit wide here, so 2.5 falls in column 2 and 6.5 in column 6.
  const Case cases[] = {
      {"samples", {{"Top:", "0"}, {"Bottom:", "3"}, {"Left:", "0"}, {"Right:", "3"}}, 0, 3, 4, 7},
      {"bounds given the other way round", {{"Top:", "3"}, {"Bottom:", "0"}, {"Left:", "3"}, {"Right:", "0"}}, 0, 3, 4, 7},
      {"shrunk by one", {{"Top:", "0"}, {"Bottom:", "3"}, {"Left:", "0"}, {"Right:", "3"}, {"Shrink area by one sample", "1"}},
       1, 2, 5, 6},
      {"one sample", {{"Top:", "2"}, {"Bottom:", "2"}, {"Left:", "5"}, {"Right:", "5"}}, 5, 5, 5, 5},
      {"two wide, shrunk away", {{"Top:", "0"}, {"Bottom:", "7"}, {"Left:", "4"}, {"Right:", "5"}, {"Shrink area by one sample", "1"}},
       1, 0, 0, 0},
      {"clamped to the grid", {{"Top:", "-4"}, {"Bottom:", "1"}, {"Left:", "12"}, {"Right:", "40"}}, 12, 15, 6, 7},
      {"wholly east of the grid", {{"Top:", "0"}, {"Bottom:", "7"}, {"Left:", "20"}, {"Right:", "30"}}, 1, 0, 0, 0},
      {"world units", {{"Coordinates:", "World Units"}, {"Top:", "7.5"}, {"Bottom:", "5.5"}, {"Left:", "2.5"}, {"Right:", "6.5"}},
       2, 6, 5, 7},
  };
  Surface().SetEdges(0.0, 16.0, 8.0, 0.0);
  const std::vector<float> before = Heights();
  for (const Case& c : cases) {
    // Coordinates and shrink are set for every case because the dialog keeps its last values;
    // otherwise "shrunk by one" would carry over into "one sample". The level -7 lies outside the
    // ramp's 0 .. 85, so a flattened sample cannot pass for an untouched one.
    auto answer = platform::DialogAnswer(FlattenBlockDlg::kTemplateId,
                                         {{"Coordinates:", "Samples"}, {"Shrink area by one sample", "0"}, {"Level:", "-7"}});
    // The case's own answers go in last, so that World Units or a shrink overrides the defaults
    // above.
    for (const auto& [label, value] : c.answers) answer.Set(label, value);
    host().QueueDialog(answer);
    doc_->SetModifiedFlag(false);
    ASSERT_TRUE(router_.Route(cmd::kCmdFlattenBlock)) << c.name;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
        EXPECT_EQ(At(x, y), inside ? -7.0f : float(x + 10 * y)) << c.name << " at " << x << ", " << y;
      }
    // Holds for the empty blocks too, where no height changed.
    EXPECT_TRUE(doc_->IsModified()) << c.name;
    EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Flatten Block") << c.name;
    doc_->OnEditUndo();
    EXPECT_EQ(Heights(), before) << c.name;
  }
}

// Sigma is limited to 0 .. 100 and kept so; 0 changes nothing but is a step of its own.
TEST_F(FilterCommandsTest, GaussianBlurKeepsItsLimitedSigma) {
  const std::vector<float> before = Heights();
  // -5 is limited to 0, which leaves the heights exactly equal but still records the step.
  host().QueueDialog(platform::DialogAnswer(SingleValEntryDlg::kTemplateId, {{"sigma:", "-5"}}));
  router_.Route(cmd::kCmdGaussianBlur);
  EXPECT_EQ(Heights(), before);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Gaussian Blur");
  host().QueueDialog(platform::DialogAnswer(SingleValEntryDlg::kTemplateId, {{"sigma:", "250"}}));
  router_.Route(cmd::kCmdGaussianBlur);
  // Opened only to read back the kept sigma: the field shows the limited 100, not the 250 that was
  // typed.
  host().QueueDialogCancel(SingleValEntryDlg::kTemplateId);
  router_.Route(cmd::kCmdGaussianBlur);
  EXPECT_EQ(host().Dialogs().back().finalState.Text(SingleValEntryDlg::kValue), "100");
}

}  // namespace
