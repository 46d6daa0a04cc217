// The Select menu end to end on tiny masks: each command through the document's command table
// with its dialog answered, then the bytes, the flags and the undo entry it left.
#include "core/select_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/surf_map.h"
#include "core/undo.h"
#include "core/value_dialogs.h"
#include "generate/select_commands.h"
#include "support/document_fixture.h"

namespace {

using Rows = std::vector<std::vector<int>>;  // north row first, as the mask is drawn

class SelectTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    ResetSelectCommandValues();
    ResetBasinAndDistanceSelectValues();
  }
  void TearDown() override {
    ResetSelectCommandValues();
    ResetBasinAndDistanceSelectValues();
    DocumentViewTest::TearDown();
  }

  // Row 0 of the surface is its south row, so the callback's y grows northwards. The heights are
  // written straight into the rows, which is why the stored minimum and maximum are brought up to
  // date afterwards.
  void Open(int w, int h, const std::function<float(int, int)>& heights = {}) {
    OpenDocument(w, h);
    if (heights)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) surface().GetRows()[y][x] = heights(x, y);
    surface().UpdateMinMax(false);
  }
  SurfMap& surface() { return *doc_->GetSurface(); }
  Selection& mask() { return *surface().GetSelection(); }

  // Sets the bytes (north row first) and the active flag.
  void SetMask(const Rows& rows, bool active = true) {
    // The first row given is the north one and goes to the highest y: with h = 5, r = 0 lands in
    // row 4 and r = 4 in row 0. Nothing here checks the size, so the rows must fit the open mask.
    const int h = int(rows.size());
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < int(rows[r].size()); ++x) mask().GetRows()[h - 1 - r][x] = uint8_t(rows[r][x]);
    // The second flag is the one WasActive reports. It starts cleared, so a test that finds it set
    // knows that the command set it.
    mask().SetFlags(active, false);
  }
  // The reverse of SetMask: it reads from the highest y down. The pointer pair widens each byte to
  // an int, so the result compares directly with the tables and a mismatch prints as numbers.
  Rows MaskRows() {
    Rows rows;
    for (int y = mask().GetHeight() - 1; y >= 0; --y)
      rows.emplace_back(mask().GetRows()[y], mask().GetRows()[y] + mask().GetWidth());
    return rows;
  }
  // An ASSERT in a helper leaves just the helper, so the calling test goes on after a failure
  // here. A cancelled dialog still counts as a command that ran: DialogCancelChangesNothing passes
  // through this same check.
  void Run(unsigned id) { ASSERT_TRUE(DocCommandTable::Instance().Run(id, *doc_)); }
  // Has to come before Run, because the command asks for its dialog while it runs and takes the
  // reply waiting in the queue.
  void Answer(int dialog, std::vector<std::pair<std::string, std::string>> values) {
    host().QueueDialog(platform::DialogAnswer(dialog, std::move(values)));
  }
  std::string UndoLabel() { return doc_->GetUndoList().GetUndoName(); }
  // Gives 0 when the current entry is not a map undo buffer. The cast also yields null for a null
  // pointer, so an empty list needs no separate test.
  int UndoKind() {
    auto* entry = dynamic_cast<Undo::MapUndoBuffer*>(doc_->GetUndoList().GetCurrent());
    return entry ? entry->GetKind() : 0;
  }
  int UndoCount() { return doc_->GetUndoList().GetUndoCount(); }
};

Rows Filled(int w, int h, int v) { return Rows(size_t(h), std::vector<int>(size_t(w), v)); }

constexpr int kOne = SingleValEntryDlg::kTemplateId;

// A starting mask and flag, the command to run on them, and the bytes, flags and undo label it
// must leave. A null label also demands that the document stays unmodified.
struct MaskCase {
  const char* name;
  unsigned command;
  std::vector<std::pair<std::string, std::string>> answers;  // of the command's single-value dialog
  Rows before;
  bool activeBefore;
  Rows after;
  bool active, previous;
  const char* label;  // nullptr: no undo entry
};

TEST_F(SelectTest, ModifyCommandsOnTinyMasks) {
  const Rows dot = {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 255, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  const Rows box = {{0, 0, 0, 0, 0}, {0, 255, 255, 255, 0}, {0, 255, 255, 255, 0}, {0, 255, 255, 255, 0},
                    {0, 0, 0, 0, 0}};
  // The same bytes as box, a filled 3 x 3 block. Contracting it by 1 peels off the eight outer
  // samples and leaves the one in centre.
  const Rows ring3 = {{0, 0, 0, 0, 0}, {0, 255, 255, 255, 0}, {0, 255, 255, 255, 0}, {0, 255, 255, 255, 0},
                      {0, 0, 0, 0, 0}};
  const Rows centre = {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 255, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  // Holds 127 and 128, the bytes on either side of the threshold 128. A threshold of 0 lets even
  // the 0 bytes through, and 256 is above the largest byte, so nothing passes.
  const Rows mixed = {{0, 1, 127, 128, 255}, {0, 0, 0, 0, 0}, {9, 9, 9, 9, 9}, {0, 0, 0, 0, 0}, {200, 0, 0, 0, 1}};
  // The numbers differ from sample to sample, so a flip along the wrong axis shows. In the
  // vertical flip the row 11 to 15 is the middle one of five and stays in place.
  const Rows threeRows = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  // The amounts test both ends: below 1 the command must leave no trace, and 1e12 or 3e9, which do
  // not fit a 32-bit int, must still act as "the whole mask". Inverting 200 gives 255 - 200 = 55,
  // and that mask is expected to end inactive although its bytes are not zero.
  const MaskCase cases[] = {
      {"all", cmd::kCmdSelectAll, {}, mixed, false, Filled(5, 5, 255), true, false, "Select All"},
      {"deselect keeps the bytes", cmd::kCmdSelectDeselect, {}, mixed, true, mixed, false, true, "Select None"},
      {"inverse of 200", cmd::kCmdSelectInverse, {}, Filled(5, 5, 200), true, Filled(5, 5, 55), false, false,
       "Invert Selection"},
      {"binarize 0", cmd::kCmdSelectBinarize, {{"1535", "0"}}, mixed, true, Filled(5, 5, 255), true, false,
       "Binarize Selection"},
      {"binarize 128", cmd::kCmdSelectBinarize, {{"1535", "128"}}, mixed, true,
       {{0, 0, 0, 255, 255}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {255, 0, 0, 0, 0}}, true, false,
       "Binarize Selection"},
      {"binarize 256", cmd::kCmdSelectBinarize, {{"1535", "256"}}, mixed, true, Filled(5, 5, 0), false, false,
       "Binarize Selection"},
      {"expand 1 of one sample", cmd::kCmdSelectExpand, {{"1535", "1"}}, dot, true, box, true, false,
       "Expand Selection"},
      {"expand by a huge amount", cmd::kCmdSelectExpand, {{"1535", "1e12"}}, dot, true, Filled(5, 5, 255), true,
       false, "Expand Selection"},
      {"expand below 1 does nothing", cmd::kCmdSelectExpand, {{"1535", "0.5"}}, dot, true, dot, true, false,
       nullptr},
      {"contract 1 of a block", cmd::kCmdSelectContract, {{"1535", "1"}}, ring3, true, centre, true, false,
       "Contract Selection"},
      {"contract by a huge amount", cmd::kCmdSelectContract, {{"1535", "3e9"}}, ring3, true, Filled(5, 5, 0), false,
       false, "Contract Selection"},
      {"contract below 1 does nothing", cmd::kCmdSelectContract, {{"1535", "0"}}, ring3, true, ring3, true, false,
       nullptr},
      {"border below 1 does nothing", cmd::kCmdSelectBorder, {{"1535", "0.9"}}, ring3, true, ring3, true, false,
       nullptr},
      {"flip vertically", cmd::kCmdFlipSelectionVertically, {}, threeRows, true,
       {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {11, 12, 13, 14, 15}, {6, 7, 8, 9, 10}, {1, 2, 3, 4, 5}}, true, false,
       "Flip Selection Vertically"},
      {"flip horizontally", cmd::kCmdFlipSelectionHorizontally, {}, threeRows, true,
       {{5, 4, 3, 2, 1}, {10, 9, 8, 7, 6}, {15, 14, 13, 12, 11}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}, true, false,
       "Flip Selection Horizontally"},
      {"feather of nothing active", cmd::kCmdSelectFeather, {{"sigma", "2"}}, dot, false, dot, false, false,
       "Feather Selection"},
  };
  for (const MaskCase& c : cases) {
    // A new document for each case brings the undo count back to 0 and clears the modified flag;
    // the cases without a label depend on both.
    Open(5, 5);
    SetMask(c.before, c.activeBefore);
    // A command without a dialog gets no answer queued, since nothing would take it and it would
    // be left waiting for a later case.
    if (!c.answers.empty()) Answer(kOne, c.answers);
    Run(c.command);
    EXPECT_EQ(MaskRows(), c.after) << c.name;
    EXPECT_EQ(mask().IsActive(), c.active) << c.name;
    EXPECT_EQ(mask().WasActive(), c.previous) << c.name;
    if (c.label) {
      EXPECT_EQ(UndoLabel(), c.label) << c.name;
      // These commands touch the mask and not the heights, so the entry is of the selection kind;
      // facing direction and flat areas below expect the whole surface instead.
      EXPECT_EQ(UndoKind(), Undo::kSelectionOnly) << c.name;
      EXPECT_TRUE(doc_->IsModified()) << c.name;
    } else {
      EXPECT_EQ(UndoCount(), 0) << c.name;
      EXPECT_FALSE(doc_->IsModified()) << c.name;
    }
  }
}

TEST_F(SelectTest, ReselectBringsBackTheMaskWithoutAnUndoEntry) {
  Open(4, 3);
  Run(cmd::kCmdSelectAll);
  // Deselect clears the active flag, sets the previous one and leaves the bytes alone. Those bytes
  // are what Reselect has to work with.
  Run(cmd::kCmdSelectDeselect);
  EXPECT_FALSE(mask().IsActive());
  // Counted after the first two commands, which made entries of their own, so the later comparison
  // sees just what Reselect adds.
  const int entries = UndoCount();
  Run(cmd::kCmdSelectReselect);
  EXPECT_TRUE(mask().IsActive());
  EXPECT_FALSE(mask().WasActive());
  EXPECT_EQ(MaskRows(), Filled(4, 3, 255));
  EXPECT_EQ(UndoCount(), entries);
  // Reselect is offered only while the previous flag is set.
  CmdUI ui;
  DocCommandTable::Instance().Update(cmd::kCmdSelectReselect, *doc_, ui);
  // Reselect has cleared the previous flag again, so a second one in a row must be greyed out.
  EXPECT_FALSE(ui.enabled);
}

TEST_F(SelectTest, BorderBandAlongTheEdgeOnly) {
  // A 3 x 3 block: the band is its four corners and the samples just outside the middles of its
  // sides (neighbourhood sums of 3 to 5).
  Open(7, 7);
  SetMask({{0, 0, 0, 0, 0, 0, 0},
           {0, 0, 0, 0, 0, 0, 0},
           {0, 0, 255, 255, 255, 0, 0},
           {0, 0, 255, 255, 255, 0, 0},
           {0, 0, 255, 255, 255, 0, 0},
           {0, 0, 0, 0, 0, 0, 0},
           {0, 0, 0, 0, 0, 0, 0}});
  Answer(kOne, {{"1535", "1"}});
  Run(cmd::kCmdSelectBorder);
  // Selected samples in the 3 x 3 neighbourhood, by place: a corner of the block has 4, the middle
  // of a side 6, the centre 9, a sample just outside the middle of a side 3, and one just outside
  // beside a corner 2. With a band of 3 to 5, the corners and the outer middles become 255 and the
  // rest 0.
  EXPECT_EQ(MaskRows(), (Rows{{0, 0, 0, 0, 0, 0, 0},
                              {0, 0, 0, 255, 0, 0, 0},
                              {0, 0, 255, 0, 255, 0, 0},
                              {0, 255, 0, 0, 0, 255, 0},
                              {0, 0, 255, 0, 255, 0, 0},
                              {0, 0, 0, 255, 0, 0, 0},
                              {0, 0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(UndoLabel(), "Border Selection");
  // A block against the west edge leaves no band along the east edge (columns do not wrap).
  Open(6, 5);
  SetMask({{0, 0, 0, 0, 0, 0}, {255, 255, 0, 0, 0, 0}, {255, 255, 0, 0, 0, 0}, {255, 255, 0, 0, 0, 0},
           {0, 0, 0, 0, 0, 0}});
  Answer(kOne, {{"1535", "1"}});
  Run(cmd::kCmdSelectBorder);
  // If columns wrapped, the sample at x = 5 in the middle row would count the three selected ones
  // at x = 0 and come out as 255.
  for (const auto& row : MaskRows()) EXPECT_EQ(row[5], 0);
  EXPECT_EQ(MaskRows()[2][2], 255);  // the band beside the block's east side
}

TEST_F(SelectTest, DistanceIsARampFromTheEdge) {
  Open(7, 5);
  SetMask(Filled(7, 5, 0));
  // A block of 5 x 3 with a one-sample margin. SetMask has already switched the mask on, and these
  // direct writes do not touch that flag.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) mask().GetRows()[y][x] = (x >= 1 && x <= 5 && y >= 1 && y <= 3) ? 255 : 0;
  // The bytes are the distances scaled by the largest one, here 2: distance 1 gives 255 * 1 / 2 =
  // 127.5, cut to 127, and distance 2 gives the full 255.
  Run(cmd::kCmdSelectDistance);
  // Distances 1 on the block's ring and 2 at its centre line: 127 and 255.
  EXPECT_EQ(MaskRows(), (Rows{{0, 0, 0, 0, 0, 0, 0},
                              {0, 127, 127, 127, 127, 127, 0},
                              {0, 127, 255, 255, 255, 127, 0},
                              {0, 127, 127, 127, 127, 127, 0},
                              {0, 0, 0, 0, 0, 0, 0}}));
  EXPECT_TRUE(mask().IsActive());
  EXPECT_EQ(UndoLabel(), "Distance Selection");
  // An active mask without a selected sample: largest distance 0, every byte 0 (no 0 / 0).
  SetMask(Filled(7, 5, 0), true);
  Run(cmd::kCmdSelectDistance);
  EXPECT_EQ(MaskRows(), Filled(7, 5, 0));
  EXPECT_FALSE(mask().IsActive());
}

// The dialog's fields in their order: how, operation, maximum, minimum.
TEST(HeightRangeDlgFields, HowOperationMaximumMinimum) {
  const platform::DialogTemplate t = HeightRangeDlg().Template();
  std::vector<int> ids;
  for (const platform::ControlSpec& c : t.controls)
    if (c.kind != platform::ControlKind::Button) ids.push_back(c.id);
  // Compares ids in template order with the buttons left out, so a swapped, added or dropped field
  // fails here. The maximum stands before the minimum.
  EXPECT_EQ(ids, (std::vector<int>{HeightRangeDlg::kHow, HeightRangeDlg::kOperation, HeightRangeDlg::kMaximum,
                                   HeightRangeDlg::kMinimum}));
}

TEST_F(SelectTest, HeightRangeHowAndOperation) {
  struct Case {
    const char* how;
    const char* operation;
    int before;
    std::vector<int> row;  // x = height 0..6 along the row, range 1..3
  };
  // Both ends of the range count as inside: heights 1, 2 and 3 are between. Add writes 255 where
  // the condition holds and keeps the old byte elsewhere. Subtract keeps the old byte where the
  // condition holds and clears the others, so "Between" on a full mask leaves 255 at heights 1 to
  // 3 and 0 around them.
  const Case cases[] = {
      {"Between", "Replace", 0, {0, 255, 255, 255, 0, 0, 0}},
      {"Not Between", "Replace", 0, {255, 0, 0, 0, 255, 255, 255}},
      {"Between", "Subtract", 255, {0, 255, 255, 255, 0, 0, 0}},
      {"Between", "Add", 9, {9, 255, 255, 255, 9, 9, 9}},
      {"Not Between", "Subtract", 9, {9, 0, 0, 0, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    // The height equals x, so a position in the expected row is also the height it stands for.
    // Both rows are alike.
    Open(7, 2, [](int x, int) { return float(x); });
    SetMask(Filled(7, 2, c.before));
    Answer(HeightRangeDlg::kTemplateId, {{"How:", c.how}, {"Operation:", c.operation}, {"Minimum:", "1"},
                                         {"Maximum:", "3"}});
    Run(cmd::kCmdSelectHeightRange);
    EXPECT_EQ(MaskRows(), (Rows{c.row, c.row})) << c.how << " " << c.operation;
    EXPECT_EQ(UndoLabel(), "Select Height Range");
  }
}

TEST_F(SelectTest, FacingDirectionOnPlanesOfKnownAspect) {
  struct Case {
    const char* name;
    float a, b;  // height a x + b y
    const char* useAzimuth;
    const char* useElevation;
    std::vector<std::pair<std::string, std::string>> angles;
    int byte;
  };
  // The surface falls against the sign of a and b, with y growing northwards: a = -1 falls east, b
  // = 1 falls south. Azimuth runs clockwise from north, so west is 270 and lies inside 265 to 275.
  // On the elevation ramp from 35 to 55, a slope of 45 is halfway: 255 * 10 / 20 = 127.5, cut to
  // 127.
  const Case cases[] = {
      {"falling east", -1, 0, "1", "0", {}, 127},
      {"falling south", 0, 1, "1", "0", {}, 0},
      {"falling north-east", -1, -1, "1", "0", {}, 255},
      {"falling west", 1, 0, "1", "0", {{"Az Min Selection Start:", "260"}, {"Az Max Selection Start:", "265"},
                                         {"Az Max Selection End:", "275"}, {"Az Min Selection End:", "280"}}, 255},
      // The plane's slope is 45 degrees once the range scales it: elevation alone.
      {"elevation 45 inside", -1, 0, "0", "1", {{"El Min Selection Start:", "40"}, {"El Max Selection Start:", "44"},
                                                {"El Max Selection End:", "46"}, {"El Min Selection End:", "50"}}, 255},
      {"elevation 45 on the ramp", -1, 0, "0", "1", {{"El Min Selection Start:", "35"}, {"El Max Selection Start:", "55"},
                                                     {"El Max Selection End:", "60"}, {"El Min Selection End:", "70"}}, 127},
  };
  for (const Case& c : cases) {
    Open(7, 6, [&](int x, int y) { return c.a * x + c.b * y; });
    platform::DialogAnswer answer(SelectDirectionDlg::kTemplateId, {{"Use Azimuth Angle", c.useAzimuth},
                                                                    {"Use Elevation Angle", c.useElevation}});
    // Cases without angles run with the values the dialog comes up with. They stand first in the
    // table, ahead of the cases that enter angles of their own.
    for (const auto& v : c.angles) answer.Set(v.first, v.second);
    host().QueueDialog(answer);
    Run(cmd::kCmdSelectFacingDirection);
    // Just the inner samples are compared; the outermost rows and columns are left out of the
    // check.
    for (int y = 1; y < 5; ++y)
      for (int x = 1; x < 6; ++x) ASSERT_EQ(mask().GetRows()[y][x], c.byte) << c.name << " at " << x << "," << y;
    EXPECT_EQ(UndoLabel(), "Select Direction");
    EXPECT_EQ(UndoKind(), Undo::kWholeSurface);
    // A half weight of 127 is enough for the mask to count as active, and the previous flag is
    // expected to agree with the active one.
    EXPECT_EQ(mask().IsActive(), c.byte != 0) << c.name;
    EXPECT_EQ(mask().WasActive(), c.byte != 0) << c.name;
  }
  // Neither box: the mask is switched off and keeps its bytes.
  Open(4, 3);
  SetMask(Filled(4, 3, 77));
  host().QueueDialog(platform::DialogAnswer(SelectDirectionDlg::kTemplateId,
                                            {{"Use Azimuth Angle", "0"}, {"Use Elevation Angle", "0"}}));
  Run(cmd::kCmdSelectFacingDirection);
  EXPECT_EQ(MaskRows(), Filled(4, 3, 77));
  EXPECT_FALSE(mask().IsActive());
  // The dialog enables each group by its box.
  const platform::DialogState& shown = host().Dialogs().back().finalState;
  EXPECT_FALSE(shown.Enabled(SelectDirectionDlg::kAzMinStart));
  EXPECT_FALSE(shown.Enabled(SelectDirectionDlg::kElMinEnd));
}

TEST_F(SelectTest, FlatAreasAndBasins) {
  // A level surface is flat everywhere.
  Open(5, 4, [](int, int) { return 3.0f; });
  // The level surface has slope 0 at each sample, below any positive limit, so the whole mask is
  // selected.
  Answer(kOne, {{"1535", "0.125"}});
  Run(cmd::kCmdSelectFlatAreas);
  EXPECT_EQ(MaskRows(), Filled(5, 4, 255));
  EXPECT_EQ(UndoLabel(), "Select Flat Areas");
  EXPECT_EQ(UndoKind(), Undo::kWholeSurface);

  // A pit walled in at the centre, and low ground (below the sea level 0) along the west edge,
  // which is not a basin. The selection covers the pit only.
  auto terrain = [](int x, int y) {
    if (x <= 1) return -1.0f;
    // Has to come before the wall test: (4, 3) lies inside the wall's box and would otherwise get
    // height 5, leaving no pit. At height 1 it is below the eight wall samples and above the sea
    // level.
    if (x == 4 && y == 3) return 1.0f;
    if (x >= 3 && x <= 5 && y >= 2 && y <= 4) return 5.0f;
    return 2.0f;
  };
  Open(8, 7, terrain);
  // Columns 3 to 7 are selected, which takes in the pit, its wall and the plain to the east, and
  // leaves out the low ground in columns 0 and 1.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 8; ++x) mask().GetRows()[y][x] = x >= 3 ? 255 : 0;
  mask().SetActive(true);
  // A copy taken before the command, so that the heights can be compared afterwards: selecting
  // basins must not alter them.
  const SurfMap before(surface());
  Run(cmd::kCmdSelectBasins);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(mask().GetRows()[y][x], (x == 4 && y == 3) ? 255 : 0) << x << "," << y;
  EXPECT_EQ(UndoLabel(), "Select Basins");
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(surface().GetRows()[y][x], before.GetRows()[y][x]);
}

TEST_F(SelectTest, CropToSelectionCutsTheBoxAndMovesTheEdges) {
  // Each height spells out its position, x + 100 y, so after the crop a sample tells where it came
  // from.
  Open(20, 10, [](int x, int y) { return float(x + 100 * y); });
  // One unit per sample with the origin in the south-west corner, so the new edges can be read
  // straight off the sample indices.
  surface().SetEdges(0.0, 20.0, 10.0, 0.0);
  // The box is x 4 to 13 and y 3 to 7, that is 10 x 5 samples. Its west column has the half weight
  // 128, to show that a partly selected sample belongs to the box too.
  for (int y = 3; y < 8; ++y)
    for (int x = 4; x < 14; ++x) mask().SetByte(x, y, x == 4 ? 128 : 255);
  mask().SetActive(true);
  Run(cmd::kCmdCropToSelection);
  ASSERT_EQ(surface().GetWidth(), 10);
  ASSERT_EQ(surface().GetHeight(), 5);
  double left, right, top, bottom;
  surface().GetEdges(left, right, top, bottom);
  EXPECT_EQ(left, 4.0);
  EXPECT_EQ(right, 14.0);
  EXPECT_EQ(bottom, 3.0);
  EXPECT_EQ(top, 8.0);
  // The heights move as they are, also under a half weight.
  EXPECT_EQ(surface().GetRows()[0][0], 4.0f + 300.0f);
  // The north-east corner of the result is old sample (13, 7): 4 + 9 across and 3 + 4 up.
  EXPECT_EQ(surface().GetRows()[4][9], 13.0f + 700.0f);
  EXPECT_EQ(mask().GetRows()[0][0], 128);
  EXPECT_TRUE(mask().IsActive());
  EXPECT_EQ(UndoLabel(), "Crop to Selection");
  ASSERT_TRUE(doc_->GetUndoList().Undo());
  EXPECT_EQ(surface().GetWidth(), 20);

  // An active mask with no selected sample has no box: nothing happens.
  Open(6, 4);
  // The flag is on but no byte has been set, so the command cannot rely on the flag alone.
  mask().SetActive(true);
  Run(cmd::kCmdCropToSelection);
  EXPECT_EQ(surface().GetWidth(), 6);
  EXPECT_EQ(UndoCount(), 0);
}

TEST_F(SelectTest, DialogCancelChangesNothing) {
  Open(5, 5);
  SetMask(Filled(5, 5, 9));
  // One cancel is queued for each command. The mask and undo list are compared once after the
  // loop, so a change made by any of the seven still shows there.
  for (unsigned id : {cmd::kCmdSelectFeather, cmd::kCmdSelectBinarize, cmd::kCmdSelectExpand, cmd::kCmdSelectBorder,
                      cmd::kCmdSelectHeightRange, cmd::kCmdSelectFacingDirection, cmd::kCmdSelectFlatAreas}) {
    host().QueueDialogCancel();
    Run(id);
  }
  EXPECT_EQ(MaskRows(), Filled(5, 5, 9));
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_FALSE(doc_->IsModified());
}

}  // namespace
