#include "core/undo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/surf_map.h"

namespace {

// A script step: an operation and what the list and the surface look like afterwards.
// "op N": push an entry labelled N, then set the height to N. "undo", "redo", "undoto K",
// "cap N" as the list's operations. h is the height at (0, 0); r the step's own result.
struct Step {
  std::string action;
  int arg;
  int count, undoCount, redoCount;
  float h;
  int r = 0;  // undo/redo: 1 true, 0 false; undoto/cap: the result
};

struct Script {
  const char* name;
  int capacity;
  std::vector<Step> steps;
};

void RunScript(const Script& script) {
  SCOPED_TRACE(script.name);
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(2, 2), 0);
  Undo::UndoList list;
  ASSERT_EQ(list.SetCapacity(script.capacity), 0);
  int index = 0;
  for (const Step& s : script.steps) {
    SCOPED_TRACE("step " + std::to_string(index++) + ": " + s.action + " " + std::to_string(s.arg));
    int r = 0;
    if (s.action == "op") {
      list.Push(std::make_unique<Undo::MapUndoBuffer>(surface, std::to_string(s.arg)));
      surface.GetRows()[0][0] = float(s.arg);
    } else if (s.action == "undo") {
      r = list.Undo() ? 1 : 0;
    } else if (s.action == "redo") {
      r = list.Redo() ? 1 : 0;
    } else if (s.action == "undoto") {
      r = list.UndoTo(s.arg);
    } else if (s.action == "cap") {
      r = list.SetCapacity(s.arg);
    }
    EXPECT_EQ(r, s.r);
    EXPECT_EQ(list.GetCount(), s.count);
    EXPECT_EQ(list.GetUndoCount(), s.undoCount);
    EXPECT_EQ(list.GetRedoCount(), s.redoCount);
    EXPECT_EQ(surface.GetRows()[0][0], s.h);
  }
}

TEST(UndoList, Scripts) {
  const Script scripts[] = {
      {"nine pushes at capacity 8 forget the first",
       8,
       {{"op", 1, 1, 1, 0, 1}, {"op", 2, 2, 2, 0, 2}, {"op", 3, 3, 3, 0, 3}, {"op", 4, 4, 4, 0, 4},
        {"op", 5, 5, 5, 0, 5}, {"op", 6, 6, 6, 0, 6}, {"op", 7, 7, 7, 0, 7}, {"op", 8, 8, 8, 0, 8},
        {"op", 9, 8, 8, 0, 9}, {"undoto", 7, 8, 1, 7, 1}, {"undo", 0, 8, 0, 8, 1, 1},
        {"undo", 0, 8, 0, 8, 1, 0}}},
      {"undo then redo brings each state back",
       8,
       {{"op", 1, 1, 1, 0, 1}, {"op", 2, 2, 2, 0, 2}, {"op", 3, 3, 3, 0, 3},
        {"undo", 0, 3, 2, 1, 2, 1}, {"undo", 0, 3, 1, 2, 1, 1}, {"undo", 0, 3, 0, 3, 0, 1},
        {"undo", 0, 3, 0, 3, 0, 0}, {"redo", 0, 3, 1, 2, 1, 1}, {"redo", 0, 3, 2, 1, 2, 1},
        {"redo", 0, 3, 3, 0, 3, 1}, {"redo", 0, 3, 3, 0, 3, 0}, {"undo", 0, 3, 2, 1, 2, 1},
        {"redo", 0, 3, 3, 0, 3, 1}}},
      {"a new operation after two undos drops the undone entries",
       8,
       {{"op", 1, 1, 1, 0, 1}, {"op", 2, 2, 2, 0, 2}, {"op", 3, 3, 3, 0, 3},
        {"undo", 0, 3, 2, 1, 2, 1}, {"undo", 0, 3, 1, 2, 1, 1}, {"op", 4, 2, 2, 0, 4},
        {"redo", 0, 2, 2, 0, 4, 0}, {"undo", 0, 2, 1, 1, 1, 1}, {"redo", 0, 2, 2, 0, 4, 1}}},
      {"a new operation after undoing everything leaves only itself",
       8,
       {{"op", 1, 1, 1, 0, 1}, {"op", 2, 2, 2, 0, 2}, {"undo", 0, 2, 1, 1, 1, 1},
        {"undo", 0, 2, 0, 2, 0, 1}, {"op", 5, 1, 1, 0, 5}, {"undo", 0, 1, 0, 1, 0, 1}}},
      {"undoto 0 restores the current entry and keeps it",
       8,
       {{"op", 1, 1, 1, 0, 1}, {"op", 2, 2, 2, 0, 2}, {"undoto", 0, 2, 2, 0, 1},
        {"undoto", 5, 2, 2, 0, 1, -1}}},
      {"capacity: same keeps, other empties, invalid refuses and keeps",
       8,
       {{"op", 1, 1, 1, 0, 1}, {"op", 2, 2, 2, 0, 2}, {"cap", 8, 2, 2, 0, 2},
        {"cap", 33, 2, 2, 0, 2, -1}, {"cap", -1, 2, 2, 0, 2, -1}, {"cap", 4, 0, 0, 0, 2},
        {"op", 3, 1, 1, 0, 3}}},
      {"capacity 0: pushes are dropped, undo does nothing",
       0,
       {{"op", 1, 0, 0, 0, 1}, {"op", 2, 0, 0, 0, 2}, {"undo", 0, 0, 0, 0, 2, 1},
        {"redo", 0, 0, 0, 0, 2, 0}, {"undoto", 0, 0, 0, 0, 2, 0}}},
      {"capacity 1 keeps the latest entry",
       1,
       {{"op", 1, 1, 1, 0, 1}, {"op", 2, 1, 1, 0, 2}, {"undo", 0, 1, 0, 1, 1, 1},
        {"redo", 0, 1, 1, 0, 2, 1}}},
  };
  for (const Script& s : scripts) RunScript(s);
}

TEST(UndoList, UndoRestoresTextureSelectionAndSize) {
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(3, 3), 0);
  surface.GetTexture()->SetPixel(1, 1, 0xFF102030u);
  surface.GetSelection()->SetByte(2, 2, 99);
  Undo::UndoList list;
  list.Push(std::make_unique<Undo::MapUndoBuffer>(surface, "Resize"));
  ASSERT_EQ(surface.SetSize(5, 4), 0);
  surface.GetRows()[3][4] = 8.0f;
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(surface.GetWidth(), 3);
  EXPECT_EQ(surface.GetTexture()->GetPixel(1, 1), 0xFF102030u);
  EXPECT_EQ(surface.GetSelection()->GetByte(2, 2), 99);
  EXPECT_TRUE(surface.GetSelection()->IsActive());
  ASSERT_TRUE(list.Redo());
  EXPECT_EQ(surface.GetWidth(), 5);
  EXPECT_EQ(surface.GetRows()[3][4], 8.0f);
}

TEST(UndoList, NamesAndMenuTexts) {
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(2, 2), 0);
  Undo::UndoList list;
  EXPECT_EQ(list.GetUndoName(), "");
  list.Push(std::make_unique<Undo::MapUndoBuffer>(surface, "Gaussian Blur"));
  list.Push(std::make_unique<Undo::MapUndoBuffer>(surface, "Inverse"));
  EXPECT_EQ(list.GetUndoMenuText(), "&Undo Inverse\tCtrl+Z");
  EXPECT_EQ(list.GetUndoNameAt(1), "Gaussian Blur");
  EXPECT_EQ(list.GetUndoNameAt(2), "");
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(list.GetUndoName(), "Gaussian Blur");
  EXPECT_EQ(list.GetRedoMenuText(), "&Redo Inverse\tCtrl+Y");
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(list.GetRedoMenuText(), "&Redo \tCtrl+Y");  // everything undone: no label
  EXPECT_EQ(list.GetCurrent(), nullptr);
}

TEST(UndoList, PushHandsBackTheEvictedEntryForFadeToPrior) {
  // Fade to Prior at capacity 1 blends with the snapshot of the entry its own push evicts.
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(2, 2), 0);
  Undo::UndoList list;
  ASSERT_EQ(list.SetCapacity(1), 0);
  list.Push(std::make_unique<Undo::MapUndoBuffer>(surface, "Offset"));
  surface.GetRows()[0][0] = 10.0f;
  auto* current = dynamic_cast<Undo::MapUndoBuffer*>(list.GetCurrent());
  ASSERT_NE(current, nullptr);
  const SurfMap* prior = current->GetSnapshot();
  Undo::UndoList::Entries gone = list.Push(std::make_unique<Undo::MapUndoBuffer>(surface, "Fade to Prior"));
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].get(), current);
  EXPECT_EQ(prior->GetRows()[0][0], 0.0f);  // still readable while `gone` lives
  EXPECT_EQ(list.GetUndoName(), "Fade to Prior");
}

}  // namespace
