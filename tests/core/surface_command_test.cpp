// A small command end to end: it asks a value, pushes undo, changes the surface through the
// selection with progress, and can be cancelled halfway.
#include "core/surface_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/row_loop.h"
#include "shell/command_router.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "core/surf_map.h"
#include "core/value_dialogs.h"
#include "support/document_fixture.h"

namespace {

// "Raise": adds an amount to every sample through the selection, with progress every 8 rows.
void RunRaise(DocContext& context) {
  static double amount = 1.0;
  SingleValEntryDlg dlg("Raise", "amount:", amount, 0);
  if (dlg.DoModal() != platform::IDOK) return;
  amount = dlg.value;
  RunSurfaceChange(context, "Raise", [](SurfMap& s) {
    ThermInterface& therm = GetTherm();
    therm.Begin("Raising", 10);
    const int w = s.GetWidth(), h = s.GetHeight();
    for (int y = 0; y < h; ++y) {
      if (y % 8 == 0) {
        therm.Update(y, h);
        therm.Pump();
        if (therm.IsCancelled()) {
          therm.End();
          return -1;
        }
      }
      for (int x = 0; x < w; ++x) s.SetSample(x, y, s.GetRows()[y][x] + static_cast<float>(amount));
    }
    therm.End();
    return 0;
  });
}

class SurfaceCommandTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    OpenDocument(64, 64);
    SurfMap& s = *doc_->GetSurface();
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) s.GetRows()[y][x] = static_cast<float>(x + 100 * y);
    // The west half selected fully, a column at half weight, the rest not at all.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 33; ++x) s.GetSelection()->SetByte(x, y, x == 32 ? 128 : 255);
    s.GetSelection()->SetActive(true);
    original_ = std::make_unique<SurfMap>(s);
  }
  SurfMap& surface() { return *doc_->GetSurface(); }
  bool SameHeights(const SurfMap& a, const SurfMap& b) {
    return Equal2DArrays(a.GetRows(), b.GetRows());
  }

  std::unique_ptr<SurfMap> original_;
};

TEST_F(SurfaceCommandTest, ChangesThroughTheSelectionAndUndoesAndRedoesExactly) {
  host().QueueDialog(platform::DialogAnswer(0).Set("amount:", "5"));
  RunRaise(doc_->GetContext());
  EXPECT_FLOAT_EQ(surface().GetRows()[10][3], 3 + 1000 + 5.0f);
  EXPECT_FLOAT_EQ(surface().GetRows()[10][40], 40 + 1000.0f);
  EXPECT_NEAR(surface().GetRows()[10][32], 32 + 1000 + 5.0f * 128 / 255, 1e-3);
  float lo, hi;
  surface().GetMinMax(lo, hi);
  EXPECT_FLOAT_EQ(lo, 0.0f + 5.0f);
  EXPECT_FLOAT_EQ(hi, 63 + 6300.0f);
  EXPECT_FALSE(host().Progress().texts.empty());
  SurfMap changed(surface());

  doc_->OnEditUndo();
  EXPECT_TRUE(SameHeights(surface(), *original_));
  doc_->OnEditRedo();
  EXPECT_TRUE(SameHeights(surface(), changed));
}

TEST_F(SurfaceCommandTest, CancelHalfwayLeavesTheSurfaceAsItWas) {
  for (int capacity : {8, 0}) {
    doc_->GetUndoList().Clear();
    doc_->GetUndoList().SetCapacity(capacity);
    doc_->SetModifiedFlag(false);
    host().QueueDialog(platform::DialogAnswer(0).Set("amount:", "5"));
    // The user presses Escape after the operation has pumped a few times.
    for (int i = 0; i < 3; ++i) host().QueueEvent(platform::PumpResult::Idle);
    host().QueueEscape();
    RunRaise(doc_->GetContext());
    EXPECT_TRUE(SameHeights(surface(), *original_)) << "capacity " << capacity;
    EXPECT_EQ(doc_->GetUndoList().GetCount(), 0) << "no empty undo step is left";
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_FALSE(GetTherm().IsCancelled());
  }
}

TEST_F(SurfaceCommandTest, CancelledDialogChangesNothing) {
  host().QueueDialogCancel();
  RunRaise(doc_->GetContext());
  EXPECT_TRUE(SameHeights(surface(), *original_));
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 0);
}

// A command whose rows throw halfway through a parallel block loop, after its progress began:
// through the surface-command road or on its own, with its progress held by a scope or begun by
// hand. Each time the surface, the undo list and the modified flag stay as they were, the progress
// has ended (no window left, the host not busy), one message says what happened, and the next
// command runs.
TEST_F(SurfaceCommandTest, ACommandThatThrowsHalfwayLeavesTheDocumentAsItWasEndsItsProgressAndSaysSo) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    const char* message;
    bool road;   // through RunSurfaceChange
    bool scope;  // the progress held by a core::RowLoop, else begun by hand and never ended
  };
  const std::function<void()> outOfMemory = [] { throw std::bad_alloc(); };
  const std::function<void()> failure = [] { throw std::runtime_error("disk gone"); };
  const char* const kNoMemory = "There is not enough memory to complete this command.";
  const char* const kFailed = "The command could not be completed:\ndisk gone";
  const Case cases[] = {
      {"out of memory, road, scope", outOfMemory, kNoMemory, true, true},
      {"other failure, road, scope", failure, kFailed, true, true},
      {"out of memory, road, by hand", outOfMemory, kNoMemory, true, false},
      {"other failure, road, by hand", failure, kFailed, true, false},
      {"other failure, no road, by hand", failure, kFailed, false, false},
  };
  // One step already on a full list: the failed command must neither push nor evict.
  doc_->GetUndoList().SetCapacity(1);
  host().QueueDialog(platform::DialogAnswer(0).Set("amount:", "5"));
  RunRaise(doc_->GetContext());
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1);
  for (const Case& c : cases) {
    doc_->SetModifiedFlag(false);
    const SurfMap before(surface());
    const std::string undoName = doc_->GetUndoList().GetUndoName();
    auto halfDone = [&c](SurfMap& s) {
      std::optional<core::RowLoop> loop;
      if (c.scope) loop.emplace("Half Done", 10);
      else GetTherm().Begin("Half Done", 10);
      // Rows counted as large, so that they are shared among the workers.
      const auto row = [&](int y) {
        for (int x = 0; x < s.GetWidth(); ++x) s.SetSample(x, y, -1.0f);
        if (y == s.GetHeight() / 2) c.raise();
      };
      core::ParallelRowBlocks(0, s.GetHeight(), int64_t(1) << 20, {nullptr, true, true}, row);
      return 0;
    };
    CommandTable table;
    table.SetOperation(cmd::kCmdOffset, [&](DocContext& context) {
      if (c.road) RunSurfaceChange(context, "Half Done", halfDone);
      else halfDone(*context.surface);
    });
    CommandRouter router(table);
    router.SetDocument(doc_.get());
    const size_t messages = host().Messages().size();
    const int windows = host().Progress().created;
    EXPECT_TRUE(router.Route(cmd::kCmdOffset)) << c.name;
    EXPECT_EQ(host().Progress().created, windows + 1) << c.name;
    EXPECT_FALSE(host().HasProgressWindow()) << c.name;
    EXPECT_FALSE(host().Busy()) << c.name;
    ASSERT_EQ(host().Messages().size(), messages + 1) << c.name;
    EXPECT_EQ(host().MessageTexts().back(), c.message) << c.name;
    EXPECT_EQ(doc_->GetUndoList().GetCount(), 1) << c.name;
    EXPECT_EQ(doc_->GetUndoList().GetUndoName(), undoName) << c.name;
    if (c.road) {
      EXPECT_TRUE(SameHeights(surface(), before)) << c.name;
      EXPECT_FALSE(doc_->IsModified()) << c.name;
    }
    // The next command runs, with a progress window of its own that closes when it is done.
    surface().Assign(before);
    host().QueueDialog(platform::DialogAnswer(0).Set("amount:", "5"));
    RunRaise(doc_->GetContext());
    EXPECT_FLOAT_EQ(surface().GetRows()[10][3], before.GetRows()[10][3] + 5.0f) << c.name;
    EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Raise") << c.name;
    EXPECT_FALSE(host().HasProgressWindow()) << c.name;
    EXPECT_FALSE(host().Busy()) << c.name;
  }
}

}  // namespace
