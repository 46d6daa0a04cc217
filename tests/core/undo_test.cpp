/*
 * Runs the undo list and its entries against real surfaces. An entry is built and pushed before
 * the surface changes, so it holds the earlier state; since Redo brings the later state back, Undo
 * has to keep what it replaces. One kind of entry holds a whole copy or only the texture, the
 * other just the tiles announced through Touch, which must come before the writes. Scripts pin
 * down counts and results step by step, and a random run mixes both kinds and compares complete
 * states.
 */
#include "core/undo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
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
  // In every script row count equals undoCount plus redoCount, since undone entries stay in the
  // list until the next push drops them.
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
      // The entry keeps the surface as it is now, so the height must change after it: op 2 after
      // op 1 stores height 1, which a later undo brings back.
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
  // In the first script nine pushes leave labels 2 to 9, each storing the height before its own
  // operation. UndoTo(7) counts back from label 9 to label 2 and restores height 1, but leaves
  // that entry current, so one undo remains; it succeeds with the same height, and the next
  // returns false. With capacity 0 Undo still returns true and UndoTo(0) returns 0 though nothing
  // changes, so their results do not tell whether an entry was there.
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
  // Written after the push and in the last cell of the 5 x 4 surface, so only a state saved during
  // Undo can give it back to Redo.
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

// A texture-only entry keeps the texture alone; Undo and Redo move only the texture, and a
// surface that has since taken another size is left as it is.
TEST(UndoList, TextureOnlyEntriesKeepAndBringBackOnlyTheTexture) {
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(3, 3), 0);
  surface.GetTexture()->SetPixel(1, 1, 0x00102030u);
  surface.GetRows()[2][2] = 5.0f;
  Undo::UndoList list;
  list.Push(std::make_unique<Undo::MapUndoBuffer>(surface, "Drainage Areas", Undo::kTextureOnly));
  auto* entry = dynamic_cast<Undo::MapUndoBuffer*>(list.GetCurrent());
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->IsValid());
  // The snapshot has no heights at all, so restoring it must leave the surface's own alone; the 5
  // checked below would otherwise be lost.
  EXPECT_FALSE(entry->GetSnapshot()->HasStorage());
  surface.GetTexture()->SetPixel(1, 1, 0x00ABCDEFu);
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(surface.GetTexture()->GetPixel(1, 1), 0x00102030u);
  EXPECT_EQ(surface.GetRows()[2][2], 5.0f);
  ASSERT_TRUE(list.Redo());
  EXPECT_EQ(surface.GetTexture()->GetPixel(1, 1), 0x00ABCDEFu);

  // Assign is tried directly here: a texture-only copy of 3 x 3 meets a 4 x 3 surface, is refused
  // with -1 and changes neither its size nor its heights.
  SurfMap copy;
  ASSERT_EQ(copy.AssignTextureOnly(surface), 0);
  SurfMap other;
  ASSERT_EQ(other.SetSize(4, 3), 0);
  other.GetRows()[0][0] = 7.0f;
  EXPECT_EQ(other.Assign(copy), -1);
  EXPECT_EQ(other.GetWidth(), 4);
  EXPECT_EQ(other.GetRows()[0][0], 7.0f);
}

TEST(UndoList, NamesAndMenuTexts) {
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(2, 2), 0);
  Undo::UndoList list;
  EXPECT_EQ(list.GetUndoName(), "");
  list.Push(std::make_unique<Undo::MapUndoBuffer>(surface, "Gaussian Blur"));
  list.Push(std::make_unique<Undo::MapUndoBuffer>(surface, "Inverse"));
  EXPECT_EQ(list.GetUndoMenuText(), "&Undo Inverse\tCtrl+Z");
  // The position counts back from the current entry, so 1 is the one before it; past the oldest
  // entry the name is empty.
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
  // The returned list takes over the evicted entry. Ignoring it would destroy the entry at once
  // and leave prior dangling.
  Undo::UndoList::Entries gone = list.Push(std::make_unique<Undo::MapUndoBuffer>(surface, "Fade to Prior"));
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].get(), current);
  EXPECT_EQ(prior->GetRows()[0][0], 0.0f);  // still readable while `gone` lives
  EXPECT_EQ(list.GetUndoName(), "Fade to Prior");
}

// The surface's heights and texture, bit for bit, and its cached range.
struct SurfaceState {
  // Heights are held as raw 32-bit patterns because a NaN is not equal to itself as a float, so
  // comparing floats would fail on identical surfaces.
  std::vector<uint32_t> heights, pixels;
  float minimum = 0, maximum = 0;
  bool operator==(const SurfaceState&) const = default;
};

SurfaceState StateOf(const SurfMap& s) {
  SurfaceState st;
  const int w = s.GetWidth(), h = s.GetHeight();
  st.heights.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) std::memcpy(st.heights.data() + size_t(y) * size_t(w), s.GetRows()[y], size_t(w) * 4);
  st.pixels.resize(size_t(w) * size_t(h));
  std::memcpy(st.pixels.data(), s.GetTexture()->GetBits(), st.pixels.size() * 4);
  s.GetMinMax(st.minimum, st.maximum);
  return st;
}

// Random operations, some keeping whole copies and some only the tiles they touch, undone and
// redone in random order: every state comes back bit for bit (a NaN among the heights too).
TEST(UndoList, RegionEntriesAmongWholeOnesBringBackEveryState) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    SurfMap surface;
    ASSERT_EQ(surface.SetSize(150, 97), 0);
    Undo::UndoList list;
    // states[0] is the oldest state that can still be reached and states[position] the one the
    // surface must show now.
    std::vector<SurfaceState> states{StateOf(surface)};  // states[i]: after i entries
    int position = 0;
    auto change = [&](bool region) {
      const int x0 = int(rng() % 150), y0 = int(rng() % 97);
      const int x1 = std::min(150, x0 + 1 + int(rng() % 80)), y1 = std::min(97, y0 + 1 + int(rng() % 50));
      Undo::RegionUndoBuffer* r = nullptr;
      if (region) {
        auto entry = std::make_unique<Undo::RegionUndoBuffer>(surface, "Painting");
        r = entry.get();
        list.Push(std::move(entry));
      } else {
        list.Push(std::make_unique<Undo::MapUndoBuffer>(surface, "Offset"));
      }
      // A stroke touches its rectangle in pieces, dab by dab.
      for (int y = y0; y < y1; y += 7) {
        // Touch has to save the tiles before the loop below overwrites them. A piece of 7 rows can
        // fall in a tile that an earlier piece has already changed; saving it again would store
        // painted heights as the earlier state. A failed assertion here leaves only the lambda,
        // not the test.
        if (r) {
          ASSERT_TRUE(r->Touch(x0, y, x1, std::min(y1, y + 7)));
        }
        for (int yy = y; yy < std::min(y1, y + 7); ++yy)
          for (int x = x0; x < x1; ++x) {
            surface.GetRows()[yy][x] = (rng() % 50 == 0) ? std::nanf("") : float(rng() % 1000);
            surface.GetTexture()->SetPixel(x, yy, uint32_t(rng()));
          }
      }
      // The range has nothing to do with the heights, so the comparison fails unless entries save
      // and restore it instead of working it out.
      surface.SetMinMax(float(rng() % 10), float(100 + rng() % 10));
      // A push drops the undone entries, and their states go the same way. At position 2 of five
      // states, three are kept and the new one makes four.
      states.resize(size_t(position) + 1);
      states.push_back(StateOf(surface));
      position = std::min<int>(position + 1, Undo::UndoList::kDefaultCapacity);
      // At full capacity the oldest entry is evicted, so its state goes too; position then stays
      // at the capacity and the indices still match.
      if (states.size() > size_t(Undo::UndoList::kDefaultCapacity) + 1) states.erase(states.begin());
    };
    for (int step = 0; step < 40; ++step) {
      const unsigned what = rng() % 6;
      if (what < 2) {
        change(what == 0);
      } else if (what < 4) {
        if (list.Undo() && position > 0) --position;
      } else if (list.Redo()) {
        ++position;
      }
      ASSERT_EQ(list.GetUndoCount(), position);
      ASSERT_TRUE(StateOf(surface) == states[size_t(position)]) << "step " << step;
    }
  }
}

TEST(RegionUndoBuffer, KeepsOnlyTheTilesTouchedAndTheirPriorHeights) {
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(4096, 4096), 0);
  Undo::RegionUndoBuffer entry(surface, "Painting");
  const int side = Undo::RegionUndoBuffer::kTileSide;
  // A diagonal stroke across the whole surface: its bounding box is the surface, its tiles a
  // thin band.
  for (int i = 0; i + 51 <= 4096; i += 10) {
    ASSERT_TRUE(entry.Touch(i, i, i + 51, i + 51));
    for (int y = i; y < i + 51; ++y)
      for (int x = i; x < i + 51; ++x) surface.GetRows()[y][x] += 1.0f;
  }
  // The bound allows three tiles for each row of tiles; a full copy would need (4096 / side)
  // squared.
  EXPECT_LE(entry.TileCount(), 3 * (4096 / side));
  EXPECT_LE(entry.KeptBytes(), uint64_t(entry.TileCount()) * side * side * 8);
  EXPECT_EQ(entry.PriorHeight(100, 100), 0.0f);
  // The squares starting at 50, 60, 70, 80, 90 and 100 cover this cell, and each adds 1.
  EXPECT_EQ(surface.GetRows()[100][100], 6.0f);
  std::vector<float> row(200);
  // In row 60 the squares painted columns 10 to 110; the columns on both sides were not painted,
  // and the row read back must give the earlier height for both.
  entry.ReadPriorRow(60, 0, 200, row.data());
  for (float h : row) EXPECT_EQ(h, 0.0f);
  entry.Restore();
  EXPECT_EQ(surface.GetRows()[100][100], 0.0f);
  EXPECT_EQ(surface.GetRows()[4000][4000], 0.0f);
}

TEST(RegionUndoBuffer, RestoresNothingOnASurfaceOfAnotherSize) {
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(10, 10), 0);
  Undo::RegionUndoBuffer entry(surface, "Painting");
  ASSERT_TRUE(entry.Touch(0, 0, 10, 10));
  // Both sizes have 100 cells, so comparing the cell count alone would not notice the change.
  ASSERT_EQ(surface.SetSize(20, 5), 0);
  surface.GetRows()[0][0] = 3.0f;
  entry.Restore();
  EXPECT_EQ(surface.GetRows()[0][0], 3.0f);
  EXPECT_FALSE(entry.Touch(0, 0, 5, 5));
}

}  // namespace
