// Select > Render and the selection image files, through the document's command table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/select_ops.h"
#include "core/surf_map.h"
#include "core/value_dialogs.h"
#include "platform/crt_random.h"
#include "support/document_fixture.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<int>>;  // north row first

// Adds a scratch folder for the selection files. The process id in its name keeps test programs
// running side by side apart, and TearDown removes the folder with its contents.
class SelectRenderTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    ResetSelectCommandValues();
    dir_ = fs::temp_directory_path() / ("ferrow_select_render_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ResetSelectCommandValues();
    fs::remove_all(dir_);
    DocumentViewTest::TearDown();
  }
  Selection& mask() { return *doc_->GetSurface()->GetSelection(); }
  Rows MaskRows() {
    Rows rows;
    for (int y = mask().GetHeight() - 1; y >= 0; --y)
      rows.emplace_back(mask().GetRows()[y], mask().GetRows()[y] + mask().GetWidth());
    return rows;
  }
  // Takes rows north first, as MaskRows returns them. Unlike a fixed flag, UpdateActive lets the
  // mask work out its active state from the bytes just written.
  void SetRows(const Rows& rows) {
    const int h = int(rows.size());
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < int(rows[r].size()); ++x) mask().GetRows()[h - 1 - r][x] = uint8_t(rows[r][x]);
    mask().UpdateActive();
  }
  void Run(unsigned id) { ASSERT_TRUE(DocCommandTable::Instance().Run(id, *doc_)); }
  // Queues the reply to the next file dialog, for loading and saving alike. The action is an index
  // into the dialog's extra choices: 0 replaces, 1 adds, 2 subtracts.
  void ChooseFile(const std::string& path, int action = 0) {
    platform::FileDialogResult r;
    r.ok = true;
    r.path = path;
    r.extraChoice = action;
    host().QueueFile(r);
  }
  std::string UndoLabel() { return doc_->GetUndoList().GetUndoName(); }
  int UndoCount() { return doc_->GetUndoList().GetUndoCount(); }
  std::string Data(const char* name) { return std::string(FERROW_TEST_DATA) + "/selection/" + name; }

  fs::path dir_;
};

TEST_F(SelectRenderTest, RectangularGridLinesAndOffsets) {
  for (int offsetY : {0, 5}) {
    OpenDocument(50, 45);
    host().QueueDialog(platform::DialogAnswer(SelectionRectGridDlg::kTemplateId,
                                              {{"Width:", "20"}, {"Height:", "20"}, {"Y Offset:", std::to_string(offsetY)}}));
    Run(cmd::kCmdSelectRectangularGrid);
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < 50; ++x) {
        // The Y offset counts from the north edge while y counts from the south, so row 44 is 0
        // here. With offset 5, the horizontal lines fall at 5 and 25 from the north, which is y =
        // 39 and y = 19.
        const int fromNorth = 44 - y;
        // Vertical lines start at x = 0 and run the full height; rows north of the offset get no
        // horizontal line.
        const bool line = x % 20 == 0 || (fromNorth >= offsetY && (fromNorth - offsetY) % 20 == 0);
        ASSERT_EQ(mask().GetRows()[y][x], line ? 255 : 0) << offsetY << " at " << x << "," << y;
      }
    EXPECT_EQ(UndoLabel(), "Select Rectangular Grid");
    EXPECT_TRUE(mask().IsActive());
  }
}

TEST_F(SelectRenderTest, HexagonGridOutlinesAndInterior) {
  OpenDocument(100, 100);
  // Answered without values, so the dialog's own stand. The samples checked below fit a radius of
  // 20: 2.5 * 20 = 50 across, and 20 * sqrt 3 = 34.6, rounded to row 35.
  host().QueueDialog(platform::DialogAnswer(SelectionHexGridDlg::kTemplateId));
  Run(cmd::kCmdSelectHexagonGrid);
  const Rows outlines = MaskRows();
  EXPECT_EQ(UndoLabel(), "Select Hexagon Grid");
  // A corner of the second column's first hexagon: (1.5 r + r, 0) in drawing coordinates.
  EXPECT_EQ(outlines[0][50], 255);
  // The centre of that hexagon's lower neighbour, a whole row spacing (r sqrt 3) further down.
  EXPECT_EQ(outlines[35][30], 0);
  int drawn = 0;
  for (const auto& row : outlines)
    for (int v : row) {
      // Lines are drawn hard, without grey steps at their edges; the interior check below needs
      // this to be a plain swap of 0 and 255.
      ASSERT_TRUE(v == 0 || v == 255);
      drawn += v == 255;
    }
  // Loose bounds out of 10000 samples: enough lines to be a grid, too few for filled hexagons.
  EXPECT_GT(drawn, 500);
  EXPECT_LT(drawn, 5000);

  host().QueueDialog(platform::DialogAnswer(SelectionHexGridDlg::kTemplateId, {{"Select Interior", "1"}}));
  Run(cmd::kCmdSelectHexagonGrid);
  const Rows interior = MaskRows();
  for (size_t r = 0; r < interior.size(); ++r)
    for (size_t x = 0; x < interior[r].size(); ++x) ASSERT_EQ(interior[r][x], 255 - outlines[r][x]);
}

TEST_F(SelectRenderTest, GridSizesOutsideTheRangeAreRefused) {
  OpenDocument(20, 20);
  host().QueueDialog(platform::DialogAnswer(SelectionHexGridDlg::kTemplateId, {{"Hexagon Radius:", "0"}}));
  Run(cmd::kCmdSelectHexagonGrid);
  // Stops the test if no message came, because back() on an empty list is undefined.
  ASSERT_FALSE(host().Messages().empty());
  EXPECT_EQ(host().Messages().back().text, "Please enter an integer between 1 and 32767.");
  EXPECT_EQ(UndoCount(), 0);
  // A surface too large for a mask: nothing to draw into, no undo entry.
  OpenDocument(25000, 2);
  host().QueueDialog(platform::DialogAnswer(SelectionRectGridDlg::kTemplateId));
  Run(cmd::kCmdSelectRectangularGrid);
  EXPECT_EQ(UndoCount(), 0);
}

TEST_F(SelectRenderTest, NoiseClampsAndKeepsItsValues) {
  OpenDocument(8, 6);
  SetRows(Rows(6, std::vector<int>(8, 9)));
  host().QueueDialog(platform::DialogAnswer(DoubleValEntryDlg::kTemplateId, {{"Cell Size (pixels):", "0"}}));
  Run(cmd::kCmdRenderSelectionNoise);
  // The dialog closes with the 10000 it was showing. Clamping comes after it, and the limited
  // values appear the next time the dialog opens.
  EXPECT_EQ(host().Dialogs().back().finalState.Text(DoubleValEntryDlg::kValue2), "10000");
  // Cell size 1 (clamped up from 0), intensity 255 (clamped from 10000): every sample a draw below 255.
  platform::CrtSrand(7);
  // A second generator with the same seed as the one the command draws from, so the test can work
  // out the same sequence for itself.
  platform::CrtRandom expected(7);
  OpenDocument(8, 6);
  // No values are entered: the 1 and 255 checked next are what the previous run left behind, kept
  // across the new document.
  host().QueueDialog(platform::DialogAnswer(DoubleValEntryDlg::kTemplateId));
  Run(cmd::kCmdRenderSelectionNoise);
  EXPECT_EQ(std::stod(host().Dialogs().back().finalState.Text(DoubleValEntryDlg::kValue1)), 1.0);
  EXPECT_EQ(std::stod(host().Dialogs().back().finalState.Text(DoubleValEntryDlg::kValue2)), 255.0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      // The remainder by 255 gives 0 to 254, so 255 itself does not occur. Samples take their
      // draws from the south row up, west to east.
      const int v = expected.Next() % 255;
      // Each sample uses up three draws and just the first sets its byte. Without skipping the
      // other two, the sequences would part at the second sample.
      expected.Next();
      expected.Next();
      ASSERT_EQ(mask().GetRows()[y][x], v) << x << "," << y;
    }
  EXPECT_EQ(UndoLabel(), "Render Selection Noise");
  // Intensity 0 writes zeros and leaves the active flag as it was.
  SetRows(Rows(6, std::vector<int>(8, 9)));
  host().QueueDialog(platform::DialogAnswer(DoubleValEntryDlg::kTemplateId, {{"Intensity:", "0"}}));
  Run(cmd::kCmdRenderSelectionNoise);
  EXPECT_EQ(MaskRows(), Rows(6, std::vector<int>(8, 0)));
  EXPECT_TRUE(mask().IsActive());
}

TEST_F(SelectRenderTest, SavedMasksLoadBackExactly) {
  for (const char* name : {"mask.bmp", "mask.PNG"}) {
    OpenDocument(16, 16);
    // The 256 samples hold each byte value once, so a changed grey level, a swapped row or a
    // flipped picture all show up.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) mask().GetRows()[y][x] = uint8_t(y * 16 + x);
    mask().UpdateActive();
    const Rows saved = MaskRows();
    const std::string path = (dir_ / name).string();
    ChooseFile(path);
    Run(cmd::kCmdSaveSelection);
    EXPECT_EQ(UndoCount(), 0);
    // Clears the mask first, so that the saved bytes can come back from the file alone.
    SetRows(Rows(16, std::vector<int>(16, 0)));
    ChooseFile(path);
    Run(cmd::kCmdLoadSelection);
    EXPECT_EQ(MaskRows(), saved) << name;
    EXPECT_TRUE(mask().IsActive());
    EXPECT_EQ(UndoLabel(), "Load Selection");
    // The last file is offered next time.
    host().QueueFileCancel();
    Run(cmd::kCmdLoadSelection);
    // The request is recorded although the dialog was cancelled, which lets the test see the path
    // it offered.
    EXPECT_EQ(host().FileRequests().back().initialPath, path);
  }
}

TEST_F(SelectRenderTest, LoadingResamplesAndCombines) {
  struct Case {
    const char* file;
    int width, height, action;
    Rows before, after;
  };
  const Rows twoByTwo = {{100, 250}, {250, 100}};
  // Halving ramp4 takes columns 0 and 2, and rows counted from the south: picture rows 3 and 1,
  // giving 120, 140 and 40, 60. Adding a grey of 200 keeps the larger byte, so 100 becomes 200 and
  // 250 stays. Subtracting keeps the smaller, so 250 becomes 200 and 100 stays.
  const Case cases[] = {
      // Every second picture sample (the picture's top row is the mask's north row).
      {"ramp4.png", 2, 2, 0, twoByTwo, {{40, 60}, {120, 140}}},
      {"ramp4.bmp", 2, 2, 0, twoByTwo, {{40, 60}, {120, 140}}},
      {"ramp4.png", 4, 4, 0, Rows(4, std::vector<int>(4, 0)), {{0, 10, 20, 30}, {40, 50, 60, 70}, {80, 90, 100, 110}, {120, 130, 140, 150}}},
      // Upscaled, the north row and east column keep the picture's grey.
      {"uniform200.png", 7, 5, 0, Rows(5, std::vector<int>(7, 0)), Rows(5, std::vector<int>(7, 200))},
      {"uniform200.png", 2, 2, 1, twoByTwo, {{200, 250}, {250, 200}}},
      {"uniform200.png", 2, 2, 2, twoByTwo, {{100, 200}, {200, 100}}},
  };
  for (const Case& c : cases) {
    OpenDocument(c.width, c.height);
    SetRows(c.before);
    ChooseFile(Data(c.file), c.action);
    Run(cmd::kCmdLoadSelection);
    EXPECT_EQ(MaskRows(), c.after) << c.file << " " << c.width << " action " << c.action;
  }
  // The action is kept for the next time.
  host().QueueFileCancel();
  // Cancelled, so nothing is loaded, yet the request still carries the subtract action chosen in
  // the last case.
  Run(cmd::kCmdLoadSelection);
  const platform::FileDialogRequest& asked = host().FileRequests().back();
  EXPECT_EQ(asked.extraChoice, 2);
  EXPECT_EQ(asked.extraLabel, "Action:");
  EXPECT_EQ(asked.extraChoices,
            (std::vector<std::string>{"Replace Selection", "Add to Selection", "Subtract from Selection"}));
  EXPECT_EQ(asked.title, "Load Selection from Image File");
  EXPECT_EQ(asked.defaultExtension, "bmp");
  const std::vector<std::pair<std::string, std::string>> filters = {
      {"Image Files (*.bmp;*.jpg;*.png)", "*.bmp;*.jpg;*.gif;*.png"},
      {"Windows BMP Files (*.bmp)", "*.bmp"},
      {"JPEG Files (*.jpg)", "*.jpg"},
      {"Portable Network Graphics Files (*.png)", "*.png"},
      {"GIF File (*.gif)", "*.gif"},
      {"All Files (*.*)", "*.*"}};
  // Ends the test on a different count, since the loop below indexes both lists by the same i.
  ASSERT_EQ(asked.filters.size(), filters.size());
  for (size_t i = 0; i < filters.size(); ++i) {
    EXPECT_EQ(asked.filters[i].description, filters[i].first);
    EXPECT_EQ(asked.filters[i].patterns, filters[i].second);
  }
}

TEST_F(SelectRenderTest, FailedLoadsAndSavesChangeNothing) {
  OpenDocument(6, 4);
  SetRows(Rows(4, std::vector<int>(6, 33)));
  const std::string missing = (dir_ / "missing.png").string();
  ChooseFile(missing);
  Run(cmd::kCmdLoadSelection);
  ASSERT_FALSE(host().Messages().empty());
  // The message ends with the full path, and a failed load must leave the bytes, the undo list and
  // the modified flag as they were.
  EXPECT_EQ(host().Messages().back().text, "Can't open file " + missing);
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_EQ(MaskRows(), Rows(4, std::vector<int>(6, 33)));

  // A mask one sample wide cannot be saved; the file of that name stays as it was.
  OpenDocument(1, 5);
  mask().SelectAll();
  const std::string existing = (dir_ / "existing.bmp").string();
  { std::ofstream(existing) << "keep me"; }
  ChooseFile(existing);
  Run(cmd::kCmdSaveSelection);
  EXPECT_EQ(host().Messages().back().text, "Unable to save the file " + existing + " as a selection.");
  // The old text must still be there, so the refusal has to come before the target is emptied:
  // opening it for writing first would already have lost it.
  std::ifstream in(existing);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "keep me");
}

}  // namespace
