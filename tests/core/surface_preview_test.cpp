// The preview road end to end: a dialog that previews on the document three times, then ends with
// OK, Cancel or an exception, run through the command router as a menu command is.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/undo.h"
#include "platform/dialog.h"
#include "shell/command_router.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "support/document_fixture.h"

namespace {

// What a run of the change does: its runs are counted from 1 over the whole dialog (three
// previews, then the final run on OK).
enum class Outcome { Succeeds, Cancels, Fails, Throws };

// "Lift": raises every sample by the amount through the selection and clears the selection's
// first row, so heights, texture and selection all change.
int Lift(SurfMap& s, double amount, Outcome outcome) {
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) s.SetSample(x, y, s.GetRows()[y][x] + static_cast<float>(amount));
  for (int x = 0; x < s.GetWidth(); ++x) s.GetSelection()->SetByte(x, 0, 0);
  switch (outcome) {
    case Outcome::Succeeds: return 0;
    case Outcome::Cancels: GetTherm().Cancel(); return 0;  // the cancel the road sees after the change
    case Outcome::Fails: return -2;
    case Outcome::Throws: throw std::runtime_error("lift broke");
  }
  return 0;
}

class LiftDialog : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 9701;
  static constexpr int kAmount = 1001;

  explicit LiftDialog(SurfacePreview& preview, std::function<int(SurfMap&, double)> change)
      : preview_(preview), change_(std::move(change)) {}

  double amount = 0;
  // The sample (3, 10) of the surface after each preview.
  std::vector<float> seen;
  SurfMap* surface = nullptr;

  void OnPreview(platform::DialogState&) override {
    preview_.Preview([this](SurfMap& s) { return change_(s, amount); });
    seen.push_back(surface->GetRows()[10][3]);
  }

 protected:
  platform::DialogTemplate Frame() const override { return platform::DialogFrame(kTemplateId, "Lift"); }
  void Fields(platform::FieldList& f) override { f.Edit(kAmount, "Amount:", amount); }
  bool HasPreviewButton() const override { return true; }

 private:
  SurfacePreview& preview_;
  std::function<int(SurfMap&, double)> change_;
};

class SurfacePreviewTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    OpenDocument(48, 40);
    SurfMap& s = *doc_->GetSurface();
    for (int y = 0; y < s.GetHeight(); ++y)
      for (int x = 0; x < s.GetWidth(); ++x) s.GetRows()[y][x] = static_cast<float>(x * x + 7 * y);
    // The west half selected fully, a column at half weight.
    for (int y = 0; y < s.GetHeight(); ++y)
      for (int x = 0; x < 25; ++x) s.GetSelection()->SetByte(x, y, x == 24 ? 128 : 255);
    s.GetSelection()->SetActive(true);
    s.UpdateMinMax(false);
    doc_->RecomputeTextureAndRefresh();
    doc_->SetModifiedFlag(false);
    original_ = std::make_unique<SurfMap>(s);
  }

  SurfMap& surface() { return *doc_->GetSurface(); }

  // Heights, range, texture and selection, byte for byte.
  static bool Same(const SurfMap& a, const SurfMap& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (int y = 0; y < a.GetHeight(); ++y)
      if (std::memcmp(a.GetRows()[y], b.GetRows()[y], sizeof(float) * size_t(a.GetWidth())) != 0) return false;
    float alo, ahi, blo, bhi;
    a.GetMinMax(alo, ahi);
    b.GetMinMax(blo, bhi);
    if (std::memcmp(&alo, &blo, sizeof alo) != 0 || std::memcmp(&ahi, &bhi, sizeof ahi) != 0) return false;
    const VideoBuffer &ta = *a.GetTexture(), &tb = *b.GetTexture();
    for (int y = 0; y < a.GetHeight(); ++y)
      for (int x = 0; x < a.GetWidth(); ++x)
        if (ta.GetPixel(x, y) != tb.GetPixel(x, y)) return false;
    for (int y = 0; y < a.GetHeight(); ++y)
      for (int x = 0; x < a.GetWidth(); ++x)
        if (a.GetSelection()->GetByteChecked(x, y) != b.GetSelection()->GetByteChecked(x, y)) return false;
    return a.GetSelection()->IsActive() == b.GetSelection()->IsActive();
  }

  // The Lift command through the router: three previews with amounts 1, 2, 3, then the amount 4
  // and OK or Cancel. `outcomeOfRun` tells what run n of the change does.
  void RunLift(bool ok, std::function<Outcome(int)> outcomeOfRun,
               std::vector<float>* seen = nullptr) {
    int runs = 0;
    CommandTable table;
    table.SetOperation(cmd::kCmdMound, [&](DocContext& context) {
      auto change = [&](SurfMap& s, double amount) { return Lift(s, amount, outcomeOfRun(++runs)); };
      SurfacePreview preview(context, "Lift");
      LiftDialog dlg(preview, change);
      dlg.surface = context.surface;
      const int result = dlg.DoModal();
      if (seen) *seen = dlg.seen;
      if (result != platform::IDOK) return;
      preview.Commit([&](SurfMap& s) { return change(s, dlg.amount); });
    });
    CommandRouter router(table);
    router.SetDocument(doc_.get());
    platform::DialogAnswer answer(LiftDialog::kTemplateId, {}, ok);
    answer.Set("Amount:", "1").Preview().Set("Amount:", "2").Preview().Set("Amount:", "3").Preview();
    host().QueueDialog(answer.Set("Amount:", "4"));
    ASSERT_TRUE(router.Route(cmd::kCmdMound));
  }

  std::unique_ptr<SurfMap> original_;
};

TEST_F(SurfacePreviewTest, PreviewsStartFromTheKeptStateAndOkMakesOneUndoStepBackToIt) {
  const int refreshesBefore = view_->RefreshCount();
  std::vector<float> seen;
  RunLift(true, [](int) { return Outcome::Succeeds; }, &seen);
  // (3, 10) is fully selected: each preview shows its own amount over the kept state, none adds
  // to the one before.
  const float at = original_->GetRows()[10][3];
  EXPECT_EQ(seen, (std::vector<float>{at + 1, at + 2, at + 3}));
  EXPECT_GE(view_->RefreshCount() - refreshesBefore, 4) << "the views follow every preview and the result";
  EXPECT_EQ(host().Dialogs().back().previews, 3);

  // The result is the change run once over the state before the dialog, through the selection.
  SurfMap expected(*original_);
  Lift(expected, 4, Outcome::Succeeds);
  EXPECT_FLOAT_EQ(surface().GetRows()[10][3], at + 4);
  EXPECT_FLOAT_EQ(surface().GetRows()[10][40], original_->GetRows()[10][40]);
  for (int y = 0; y < surface().GetHeight(); ++y)
    ASSERT_EQ(std::memcmp(surface().GetRows()[y], expected.GetRows()[y], sizeof(float) * 48), 0) << "row " << y;
  float lo, hi, elo, ehi;
  surface().GetMinMax(lo, hi);
  expected.UpdateMinMax(false);
  expected.GetMinMax(elo, ehi);
  EXPECT_EQ(lo, elo);
  EXPECT_EQ(hi, ehi);
  EXPECT_FALSE(Same(surface(), *original_));
  EXPECT_TRUE(doc_->IsModified());
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1) << "one undo step, not one per preview";
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Lift");

  const SurfMap after(surface());
  doc_->OnEditUndo();
  EXPECT_TRUE(Same(surface(), *original_)) << "Undo returns to the state before the dialog";
  doc_->OnEditRedo();
  EXPECT_TRUE(Same(surface(), after));
}

TEST_F(SurfacePreviewTest, AnyOtherEndLeavesTheDocumentAsBeforeTheDialog) {
  struct Case {
    const char* name;
    bool ok;            // the dialog ends with OK (else with Cancel, or by the exception)
    int failingRun;     // the run of the change that does not succeed (0: none)
    Outcome outcome;
    const char* message;  // the one message shown, or null for none
  };
  const Case cases[] = {
      {"Cancel after three previews", false, 0, Outcome::Succeeds, nullptr},
      {"the third preview throws", true, 3, Outcome::Throws, "The command could not be completed:\nlift broke"},
      {"the second preview fails, then Cancel", false, 2, Outcome::Fails, nullptr},
      {"OK, and the final run is cancelled", true, 4, Outcome::Cancels, nullptr},
      {"OK, and the final run fails", true, 4, Outcome::Fails, nullptr},
      {"OK, and the final run throws", true, 4, Outcome::Throws, "The command could not be completed:\nlift broke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t messagesBefore = host().Messages().size();
    RunLift(c.ok, [&c](int run) { return run == c.failingRun ? c.outcome : Outcome::Succeeds; });
    EXPECT_EQ(host().Dialogs().back().thrown, c.failingRun == 3) << "the exception closed the dialog";
    EXPECT_TRUE(Same(surface(), *original_));
    EXPECT_EQ(doc_->GetUndoList().GetCount(), 0);
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_FALSE(GetTherm().IsCancelled());
    const auto& messages = host().Messages();
    if (c.message) {
      ASSERT_EQ(messages.size(), messagesBefore + 1);
      EXPECT_EQ(messages.back().text, c.message);
    } else {
      EXPECT_EQ(messages.size(), messagesBefore);
    }
  }
}

// A preview after Restore starts from the same kept state, and a Commit without any preview is
// the plain surface-command road.
TEST_F(SurfacePreviewTest, RestoreKeepsTheStateForLaterPreviewsAndCommitWorksWithoutAPreview) {
  DocContext& context = doc_->GetContext();
  {
    SurfacePreview preview(context, "Lift");
    preview.Preview([](SurfMap& s) { return Lift(s, 5, Outcome::Succeeds); });
    EXPECT_TRUE(preview.IsShown());
    preview.Restore();
    EXPECT_FALSE(preview.IsShown());
    EXPECT_TRUE(Same(surface(), *original_));
    preview.Preview([](SurfMap& s) { return Lift(s, 2, Outcome::Succeeds); });
    EXPECT_FLOAT_EQ(surface().GetRows()[10][3], original_->GetRows()[10][3] + 2);
  }
  EXPECT_TRUE(Same(surface(), *original_)) << "the destructor takes a preview back";
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 0);

  SurfacePreview plain(context, "Lift");
  EXPECT_EQ(plain.Commit([](SurfMap& s) { return Lift(s, 2, Outcome::Succeeds); }), 0);
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 1);
  doc_->OnEditUndo();
  EXPECT_TRUE(Same(surface(), *original_));
}

}  // namespace

namespace {

// A live preview: the dialog previews from its own change notification, here as its combo
// changes, through the same Dialog::Preview the button runs.
class LiveLiftDialog : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 9705;
  static constexpr int kStep = 1001;
  explicit LiveLiftDialog(SurfacePreview& preview) : preview_(preview) {}
  int step = 0;

  void OnControlChanged(int id, platform::DialogState& state) override {
    std::string ignored;
    if (id == kStep) Preview(state, ignored);
  }
  void OnPreview(platform::DialogState&) override {
    preview_.Preview([this](SurfMap& s) { return Lift(s, step, Outcome::Succeeds); });
  }

 protected:
  platform::DialogTemplate Frame() const override { return platform::DialogFrame(kTemplateId, "Live Lift"); }
  void Fields(platform::FieldList& f) override { f.Combo(kStep, "Step:", {"0", "1", "2"}, step); }

 private:
  SurfacePreview& preview_;
};

TEST_F(SurfacePreviewTest, ADialogPreviewsLiveFromItsOwnChangeNotifications) {
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    DocContext& context = doc_->GetContext();
    SurfacePreview preview(context, "Live Lift");
    LiveLiftDialog dlg(preview);
    host().QueueDialog(platform::DialogAnswer(LiveLiftDialog::kTemplateId, {{"Step:", "2"}, {"Step:", "1"}}, ok));
    const int result = dlg.DoModal();
    EXPECT_TRUE(preview.IsShown());
    EXPECT_FLOAT_EQ(surface().GetRows()[10][3], original_->GetRows()[10][3] + 1) << "the last change shows";
    if (result == platform::IDOK) {
      preview.Commit([&](SurfMap& s) { return Lift(s, dlg.step, Outcome::Succeeds); });
      EXPECT_FLOAT_EQ(surface().GetRows()[10][3], original_->GetRows()[10][3] + 1);
      EXPECT_EQ(doc_->GetUndoList().GetCount(), 1);
      doc_->OnEditUndo();
    } else {
      preview.Restore();
    }
    EXPECT_TRUE(Same(surface(), *original_));
  }
}

}  // namespace
