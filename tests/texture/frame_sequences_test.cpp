#include "texture/frame_sequences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/surf_map.h"
#include "core/undo.h"
#include "platform/c_locale.h"
#include "shading/light_parms.h"
#include "support/document_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// ---- the flood's frames -------------------------------------------------------------------------

TEST(WorldFloodPlan, ReachesTheEndingLevelAndRefusesStepsThatGetNowhere) {
  struct Case {
    double starting, ending;
    int mode;
    double value;
    int count;
    double step;  // checked when count > 0
  } cases[] = {
      {-1000, 1000, 0, 25, 25, 2000.0 / 24},  // both levels shown, 25 frames
      {-1000, 1000, 1, 25, 81, 25},
      {1000, -1000, 1, -25, 81, -25},  // a falling flood by a negative step
      {-1000, 1000, 0, 1, 1, 0},        // one frame: the starting level
      {-1000, 1000, 0, 0.5, 1, 0},      // a count below 1 is one frame
      {0, 10, 1, 3, 4, 3},              // 0, 3, 6, 9: the last step would pass the end
      {0, 1, 1, 0.1, 11, 0.1},          // a step that does not divide the span exactly in binary
      {-1000, 1000, 1, 0, 0, 0},        // a step of 0 would never get there
      {1000, -1000, 1, 25, 0, 0},       // a step away from the ending level
      {0, 1e12, 1, 1, 0, 0},            // more frames than five digits number
      {0, 1, 0, NAN, 0, 0},
  };
  for (const Case& c : cases) {
    WorldFloodValues v;
    v.starting = c.starting;
    v.ending = c.ending;
    v.mode = c.mode;
    v.value = c.value;
    const FloodPlan plan = PlanWorldFlood(v);
    SCOPED_TRACE(testing::Message() << c.starting << ".." << c.ending << " mode " << c.mode << " value " << c.value);
    EXPECT_EQ(plan.count, c.count);
    if (c.count > 0) {
      EXPECT_DOUBLE_EQ(plan.step, c.step);
      EXPECT_TRUE(plan.problem.empty());
    } else {
      EXPECT_FALSE(plan.problem.empty());
    }
  }
}

TEST(JourneyFrames, RunExactlyTheCountFromTheStartToTheEndValues) {
  EXPECT_EQ(JourneyValues::FrameT(0, 1), 0.0);
  for (int frames : {2, 4, 10, 7}) {
    EXPECT_EQ(JourneyValues::FrameT(0, frames), 0.0);
    EXPECT_EQ(JourneyValues::FrameT(frames - 1, frames), 1.0) << frames;
  }
  JourneyValues v;
  v.start[kJourneyH] = 0.25;
  v.end[kJourneyH] = 1.25;
  v.start[kJourneyLeft] = -90;
  v.end[kJourneyLeft] = -10;
  v.typeEntry = 0;
  v.seed = 77;
  v.spherical = 0;
  FracParms document;
  document.combine = 3;
  const FracParms last = v.FrameParms(document, 1.0);
  EXPECT_EQ(last.H, 1.25);
  EXPECT_EQ(last.left, -10);
  EXPECT_EQ(last.type, kFracFBm);
  EXPECT_EQ(last.seed, 77);
  EXPECT_EQ(last.spherical, 0);
  EXPECT_EQ(last.combine, 3);  // the rest of the document's record stays
  EXPECT_EQ(v.FrameParms(document, 0.5).H, 0.75);
}

TEST(FrameFiles, AreNumberedInTheChosenFolderAndNeedOne) {
  EXPECT_EQ(FrameFileName("/data/out", 7, true), "/data/out/PIC00007.png");
  EXPECT_EQ(FrameFileName("/data/out/", 123456, false), "/data/out/PIC123456.bmp");
  EXPECT_FALSE(FrameFolderProblem("").empty());
  EXPECT_FALSE(FrameFolderProblem("/no/such/folder/for/frames").empty());
  EXPECT_TRUE(FrameFolderProblem(fs::temp_directory_path().string()).empty());
}

// ---- the commands -------------------------------------------------------------------------------

class FrameSequenceTest : public DocumentFolderTest {
 protected:
  void SetUp() override {
    DocumentFolderTest::SetUp();
    OpenDocument(48, 24);
    FracParms record;
    record.combine = 0;  // each frame replaces the heights
    doc_->SetFracParms(record);
    KeptJourneyValues() = Journey();
    KeptWorldFloodValues() = WorldFloodValues();
  }
  void TearDown() override {
    KeptJourneyValues() = JourneyValues();
    KeptWorldFloodValues() = WorldFloodValues();
    DocumentFolderTest::TearDown();
  }
  // A journey whose frames differ: ridged multifractal over a sphere growing in detail.
  static JourneyValues Journey() {
    JourneyValues v;
    v.start[kJourneyH] = 0.6, v.end[kJourneyH] = 1.0;
    v.start[kJourneyLacunarity] = 2.0, v.end[kJourneyLacunarity] = 2.4;
    v.start[kJourneyOctaves] = 3, v.end[kJourneyOctaves] = 7;
    v.start[kJourneyOffset] = 1, v.end[kJourneyOffset] = 1;
    v.start[kJourneyGain] = 2, v.end[kJourneyGain] = 2;
    v.start[kJourneySizeX] = v.start[kJourneySizeY] = v.start[kJourneySizeZ] = 1;
    v.end[kJourneySizeX] = v.end[kJourneySizeY] = v.end[kJourneySizeZ] = 3;
    v.end[kJourneyLeft] = -120;
    v.output = 2;
    return v;
  }
  void RunJourney(const JourneyValues& v) {
    KeptJourneyValues() = v;
    host().QueueDialog(platform::DialogAnswer(TextureJourneyParmsDlg::kTemplateId));
    RunJourneyThroughTextureSpace(doc_->GetContext());
  }
  void RunFlood(const WorldFloodValues& v) {
    KeptWorldFloodValues() = v;
    host().QueueDialog(platform::DialogAnswer(TextureOperationsWorldFloodSequenceDlg::kTemplateId));
    RunWorldFlood(doc_->GetContext());
  }
  SurfMap& Surface() { return *doc_->GetSurface(); }
};

// Ten frames are ten files numbered from "Sequence:", the first showing the start values and the
// last the end values (each as a journey of one frame at those values makes it), with one undo
// step back to the surface before the journey.
TEST_F(FrameSequenceTest, JourneyWritesEveryFrameFromTheStartToTheEndValues) {
  fs::create_directories(Dir("all"));
  fs::create_directories(Dir("first"));
  fs::create_directories(Dir("last"));
  const SurfMap before(Surface());
  JourneyValues v = Journey();
  v.folder = Dir("all");
  v.sequence = 7;
  RunJourney(v);
  std::vector<std::string> expected;
  for (int n = 7; n < 17; ++n) expected.push_back(platform::FormatC("PIC%05d.png", n));
  EXPECT_EQ(Names(Dir("all")), expected);
  ASSERT_EQ(host().StatusWindows().size(), 1u);
  const platform::StatusWindowRecord& status = host().StatusWindows()[0];
  EXPECT_EQ(status.templateId, TextureJourneyStatusDlg::kTemplateId);
  ASSERT_EQ(status.refreshes.size(), 10u);
  EXPECT_EQ(status.refreshes.front().at(TextureJourneyStatusDlg::kFrame), "Frame 1 of 10");
  EXPECT_EQ(status.refreshes.back().at(TextureJourneyStatusDlg::kFrame), "Frame 10 of 10");
  EXPECT_EQ(status.refreshes.back().at(TextureJourneyStatusDlg::kValueIds[kJourneyOctaves]), "7.0000");
  EXPECT_TRUE(status.closed);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Texture Journey");
  EXPECT_TRUE(doc_->IsModified());
  // The document keeps the last frame: its edges and record.
  double left, right, top, bottom;
  Surface().GetEdges(left, right, top, bottom);
  EXPECT_EQ(left, -120);
  FracParms record;
  doc_->GetFracParms(record);
  EXPECT_EQ(record.octaves, 7);

  JourneyValues first = v;
  first.frames = 1;
  first.folder = Dir("first");
  first.sequence = 0;
  RunJourney(first);
  EXPECT_EQ(Bytes(Dir("first/PIC00000.png")), Bytes(Dir("all/PIC00007.png")));
  JourneyValues last = first;
  last.start = v.end;
  last.folder = Dir("last");
  RunJourney(last);
  EXPECT_EQ(Bytes(Dir("last/PIC00000.png")), Bytes(Dir("all/PIC00016.png")));
  EXPECT_NE(Bytes(Dir("all/PIC00007.png")), Bytes(Dir("all/PIC00016.png")));

  ASSERT_TRUE(doc_->GetUndoList().Undo());
  ASSERT_TRUE(doc_->GetUndoList().Undo());
  ASSERT_TRUE(doc_->GetUndoList().Undo());
  EXPECT_EQ(std::memcmp(Surface().GetRows()[0], before.GetRows()[0], sizeof(float) * 48 * 24), 0);
  Surface().GetEdges(left, right, top, bottom);
  double l0, r0, t0, b0;
  before.GetEdges(l0, r0, t0, b0);
  EXPECT_EQ(left, l0);
}

// Cancel in the status window stops after the frame it came in; the frames made stay (as one
// undo step). A frame that cannot be written stops the sequence with a message naming it.
TEST_F(FrameSequenceTest, JourneyStopsAfterTheFrameOfACancelOrAFailedSave) {
  fs::create_directories(Dir("cancel"));
  JourneyValues v = Journey();
  v.folder = Dir("cancel");
  host().CancelStatusAt(3);
  RunJourney(v);
  EXPECT_EQ(Names(Dir("cancel")), (std::vector<std::string>{"PIC00000.png", "PIC00001.png", "PIC00002.png"}));
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Texture Journey");

  // A folder where the second frame's name is taken by a folder.
  fs::create_directories(Dir("taken/PIC00001.bmp"));
  v.folder = Dir("taken");
  v.output = 1;
  RunJourney(v);
  EXPECT_TRUE(fs::is_regular_file(Dir("taken/PIC00000.bmp")));
  EXPECT_FALSE(fs::exists(Dir("taken/PIC00002.bmp")));
  ASSERT_FALSE(host().Messages().empty());
  EXPECT_NE(host().Messages().back().text.find("PIC00001.bmp"), std::string::npos) << host().Messages().back().text;
  EXPECT_EQ(host().StatusWindows().back().refreshes.size(), 2u);
}

// Refusals before anything is made: a frame count below 1 (kept as 1) and a sequence without a
// folder that exists.
TEST_F(FrameSequenceTest, JourneyRefusesNoFramesAndAMissingFolder) {
  struct Case {
    int frames;
    std::string folder;
    std::string message;
  } cases[] = {
      {0, Dir(), "Number of frames must be >= 1 to do anything"},
      {3, "", "Choose an output folder for the frames first."},
      {3, Dir("missing"), "The output folder " + Dir("missing") + " does not exist."},
  };
  for (const Case& c : cases) {
    JourneyValues v = Journey();
    v.frames = c.frames;
    v.folder = c.folder;
    RunJourney(v);
    ASSERT_FALSE(host().Messages().empty());
    EXPECT_EQ(host().Messages().back().text, c.message);
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_TRUE(host().StatusWindows().empty());
  }
  EXPECT_EQ(KeptJourneyValues().frames, 3);
  EXPECT_TRUE(Names(Dir()).empty());
  KeptJourneyValues().frames = 0;
  RunJourney(KeptJourneyValues());
  EXPECT_EQ(KeptJourneyValues().frames, 1);
}

// Two floods go on with the numbering; each shows its starting and its ending level, keeps the
// last frame's texture and gives the lighting its sea level back; its status window opens where
// the last one closed.
TEST_F(FrameSequenceTest, WorldFloodNumbersOnAcrossRunsAndRestoresTheSeaLevel) {
  Surface().GetRows()[3][5] = 500;
  Surface().UpdateMinMax();
  LightParms& lighting = *doc_->GetLightParms();
  lighting.SetSeaLevel(12.5);
  WorldFloodValues v;
  v.starting = 0;
  v.ending = 1000;
  v.value = 5;
  v.save = 1;
  v.folder = Dir();
  RunFlood(v);
  const VideoBuffer flooded(*Surface().GetTexture());
  RunFlood(KeptWorldFloodValues());
  std::vector<std::string> expected;
  for (int n = 0; n < 10; ++n) expected.push_back(platform::FormatC("PIC%05d.png", n));
  EXPECT_EQ(Names(Dir()), expected);
  EXPECT_EQ(KeptWorldFloodValues().initialFrame, 10);
  EXPECT_EQ(lighting.GetSeaLevel(), 12.5);
  EXPECT_EQ(Bytes(Dir("PIC00004.png")), Bytes(Dir("PIC00009.png")));
  EXPECT_NE(Bytes(Dir("PIC00000.png")), Bytes(Dir("PIC00004.png")));
  EXPECT_EQ(std::memcmp(flooded.GetBits(), Surface().GetTexture()->GetBits(), size_t(flooded.GetStride()) * 24), 0);
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "");

  ASSERT_EQ(host().StatusWindows().size(), 2u);
  const platform::StatusWindowRecord& first = host().StatusWindows()[0];
  ASSERT_EQ(first.refreshes.size(), 5u);
  EXPECT_EQ(first.refreshes.front().at(TextureOperationsWorldFloodSequenceModelessDlg::kAltitude), "Cur Alt: 0");
  EXPECT_EQ(first.refreshes.back().at(TextureOperationsWorldFloodSequenceModelessDlg::kAltitude), "Cur Alt: 1000");
  EXPECT_EQ(first.refreshes.back().at(TextureOperationsWorldFloodSequenceModelessDlg::kFrame), "Frame 5 of 5");
  EXPECT_TRUE(first.placementsSet.empty());
  ASSERT_EQ(host().StatusWindows()[1].placementsSet.size(), 1u);
  EXPECT_EQ(host().StatusWindows()[1].placementsSet[0].x, first.closedAt.x);

  // A step of 0 is refused before anything is shown.
  v.mode = 1;
  v.value = 0;
  RunFlood(v);
  EXPECT_EQ(host().Messages().back().text, "The sea delta must not be 0.");
  EXPECT_EQ(host().StatusWindows().size(), 2u);
}

// The preview generates and shades its own surface of the preview's size: never black, the
// document's record and heights untouched, its last slider position the journey's last frame.
TEST_F(FrameSequenceTest, PreviewShowsTheSliderFrameWithoutTouchingTheDocument) {
  const SurfMap before(Surface());
  FracParms record;
  doc_->GetFracParms(record);
  TextureJourneyParmsDlg dlg(record, doc_->GetLightParms());
  dlg.values = Journey();
  dlg.values.frames = 4;
  platform::DialogState state(dlg.Template());
  platform::DataExchange load(state, false);
  dlg.DoDataExchange(load);
  dlg.OnInitDialog(state);
  ASSERT_FALSE(dlg.PreviewImage().IsEmpty());
  const VideoBuffer firstFrame(dlg.PreviewImage());
  int lo = 0, hi = 0;
  state.Range(TextureJourneyParmsDlg::kSlider, lo, hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 4);
  state.SetState(TextureJourneyParmsDlg::kSlider, 4);
  dlg.OnControlChanged(TextureJourneyParmsDlg::kSlider, state);
  EXPECT_EQ(state.Text(TextureJourneyParmsDlg::kPosition), "4");

  SurfMap expected;
  ASSERT_EQ(expected.SetSize(TextureJourneyParmsDlg::kPreviewSide, TextureJourneyParmsDlg::kPreviewSide), 0);
  const FracParms last = dlg.values.FrameParms(record, 1.0);
  ASSERT_TRUE(expected.CalculateFromFracParms(last, false));
  const int side = TextureJourneyParmsDlg::kPreviewSide;
  doc_->GetLightParms()->Shade(expected, *expected.GetTexture(), 0, 0, side - 1, side - 1);
  const VideoBuffer& shown = dlg.PreviewImage();
  EXPECT_EQ(std::memcmp(shown.GetBits(), expected.GetTexture()->GetBits(), size_t(shown.GetStride()) * side), 0);
  EXPECT_NE(std::memcmp(shown.GetBits(), firstFrame.GetBits(), size_t(shown.GetStride()) * side), 0);
  bool black = true;
  for (int y = 0; y < side && black; ++y)
    for (int x = 0; x < side && black; ++x) black = (shown.GetPixel(x, y) & 0xFFFFFF) == 0;
  EXPECT_FALSE(black);

  // A new frame count takes the slider back to the first frame.
  state.SetText(TextureJourneyParmsDlg::kFrames, "6");
  dlg.OnControlChanged(TextureJourneyParmsDlg::kFrames, state);
  state.Range(TextureJourneyParmsDlg::kSlider, lo, hi);
  EXPECT_EQ(hi, 6);
  EXPECT_EQ(state.State(TextureJourneyParmsDlg::kSlider), 1);
  EXPECT_EQ(std::memcmp(dlg.PreviewImage().GetBits(), firstFrame.GetBits(), size_t(shown.GetStride()) * side), 0);

  FracParms after;
  doc_->GetFracParms(after);
  EXPECT_TRUE(after == record);
  EXPECT_EQ(std::memcmp(Surface().GetRows()[0], before.GetRows()[0], sizeof(float) * 48 * 24), 0);
}

}  // namespace
