// A small command end to end: it asks a value, pushes undo, changes the surface through the
// selection with progress, and can be cancelled halfway.
#include "core/surface_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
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

TEST_F(SurfaceCommandTest, ACommandThatThrowsLeavesTheDocumentAsItWasAndSaysSo) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    const char* message;
  };
  const Case cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, "There is not enough memory to complete this command."},
      {"other failure", [] { throw std::runtime_error("disk gone"); },
       "The command could not be completed:\ndisk gone"},
  };
  // One step already on a full list: the failed command must neither push nor evict.
  doc_->GetUndoList().SetCapacity(1);
  host().QueueDialog(platform::DialogAnswer(0).Set("amount:", "5"));
  RunRaise(doc_->GetContext());
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1);
  const SurfMap before(surface());
  const std::string undoName = doc_->GetUndoList().GetUndoName();
  for (const Case& c : cases) {
    doc_->SetModifiedFlag(false);
    CommandTable table;
    table.SetOperation(cmd::kCmdOffset, [&c](DocContext& context) {
      RunSurfaceChange(context, "Half Done", [&c](SurfMap& s) {
        for (int y = 0; y < s.GetHeight() / 2; ++y)
          for (int x = 0; x < s.GetWidth(); ++x) s.GetRows()[y][x] = -1;
        c.raise();
        return 0;
      });
    });
    CommandRouter router(table);
    router.SetDocument(doc_.get());
    EXPECT_TRUE(router.Route(cmd::kCmdOffset)) << c.name;
    EXPECT_TRUE(SameHeights(surface(), before)) << c.name;
    EXPECT_EQ(doc_->GetUndoList().GetCount(), 1) << c.name;
    EXPECT_EQ(doc_->GetUndoList().GetUndoName(), undoName) << c.name;
    EXPECT_FALSE(doc_->IsModified()) << c.name;
    ASSERT_FALSE(host().MessageTexts().empty()) << c.name;
    EXPECT_EQ(host().MessageTexts().back(), c.message) << c.name;
  }
  // Undo still brings back the surface before the one step that was made.
  doc_->OnEditUndo();
  EXPECT_TRUE(SameHeights(surface(), *original_));
}

}  // namespace
