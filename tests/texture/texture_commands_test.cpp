// Every command of the Texture menu served here, run from its menu entry with its dialog answered:
// each pushes one undo step under its name and marks the document modified, and Undo brings the
// texture (and the heights and selection it may touch) back byte for byte. Cancel from the
// progress window leaves the document as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "core/undo.h"
#include "shell/command_router.h"
#include "support/document_fixture.h"
#include "texture/color_adjust.h"
#include "texture/line_of_sight.h"
#include "texture/rivers.h"
#include "texture/texture_dialogs.h"

namespace {

using Answers = std::vector<platform::DialogAnswer>;

// One row of the command table: the menu command, the undo name it must leave, and what the user
// would do meanwhile. The loop queues the answers, then calls arrange, then routes the command, so
// everything a dialog or message box asks for is waiting before it opens. A row without answers
// expects no dialog from the queue.
struct Case {
  const char* name;
  unsigned id;
  const char* label;  // of the undo step
  Answers answers;
  // For input other than dialog answers: message box replies, chosen files or colours, the Shift
  // key. The folder passed in is the test's own, where lines.txt is written.
  std::function<void(platform::ScriptedHost&, const std::string& folder)> arrange = {};
  // False for a command whose result goes elsewhere, as Texture to Selection does. The loop then
  // requires some other part of the surface to differ.
  bool changesTexture = true;
};

// The pairs are control label and new value, and the dialog is then left by OK, since the closing
// flag keeps its default.
platform::DialogAnswer Answer(int id, std::vector<std::pair<std::string, std::string>> values) {
  return platform::DialogAnswer(id, std::move(values));
}

// Heights, texture and selection, byte for byte.
bool Same(const SurfMap& a, const SurfMap& b) {
  // Sizes are compared first, because the loops below use the dimensions of a for both surfaces.
  const int w = a.GetWidth(), h = a.GetHeight();
  if (w != b.GetWidth() || h != b.GetHeight()) return false;
  for (int y = 0; y < h; ++y)
    if (std::memcmp(a.GetRows()[y], b.GetRows()[y], sizeof(float) * size_t(w)) != 0) return false;
  // The texture is compared as one block of four bytes a pixel, so a difference in the unused top
  // byte counts too.
  if (std::memcmp(a.GetTexture()->GetBits(), b.GetTexture()->GetBits(), size_t(a.GetTexture()->GetPixelCount()) * 4) != 0)
    return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (a.GetSelection()->GetByte(x, y) != b.GetSelection()->GetByte(x, y)) return false;
  // The active flag is separate from the selection bytes. Undo has to restore both.
  return a.GetSelection()->IsActive() == b.GetSelection()->IsActive();
}

// The length comes from a alone, so both surfaces must have the same size. The callers compare a
// surface with an earlier copy of itself.
bool SameTexture(const SurfMap& a, const SurfMap& b) {
  return std::memcmp(a.GetTexture()->GetBits(), b.GetTexture()->GetBits(), size_t(a.GetTexture()->GetPixelCount()) * 4) == 0;
}

class TextureCommands : public DocumentFolderTest {
 protected:
  void SetUp() override {
    DocumentFolderTest::SetUp();
    OpenDocument(36, 28);
    SurfMap& s = *doc_->GetSurface();
    // The map spans 0.036 by 0.028 degree, about a thousandth per sample. The observer of the Line
    // Of Sight case, at latitude 0.014 and longitude 0.018, stands in the middle, and the points
    // in lines.txt fall inside.
    s.SetEdges(0.0, 0.036, 0.028, 0.0);
    for (int y = 0; y < 28; ++y)
      for (int x = 0; x < 36; ++x)
        s.GetRows()[y][x] = float(60.0 * std::sin(x * 0.4) * std::cos(y * 0.3) + 2.0 * x + 40.0);
    // The mask is needed to keep the top byte zero: the last pixel, (35, 27), gives 596 *
    // 0x030507, which is far more than 24 bits hold.
    for (int y = 0; y < 28; ++y)
      for (int x = 0; x < 36; ++x) s.GetTexture()->SetPixel(x, y, uint32_t((x * 7 + y * 13) * 0x030507u) & 0xFFFFFF);
    // A selection with a hole of unselected samples inside it.
    for (int y = 5; y < 20; ++y)
      for (int x = 4; x < 30; ++x) s.GetSelection()->SetByte(x, y, (x > 12 && x < 16 && y > 10 && y < 13) ? 0 : 200);
    // The heights were written straight into the rows, so the stored range has to be brought up to
    // date before a command uses it.
    s.UpdateMinMax(false);
    // Opening and filling the document must not count as a change, or the checks of the modified
    // flag would prove nothing.
    doc_->SetModifiedFlag(false);
    router_.SetDocument(doc_.get());
  }

  SurfMap& surface() { return *doc_->GetSurface(); }
  CommandRouter router_;
};

TEST_F(TextureCommands, EveryCommandIsOneUndoStepBackToTheTextureAsItWas) {
  const std::string vectors = Dir("lines.txt");
  // Exercises colour, pen width, move, line and a comment line. Coordinates are latitude first,
  // then longitude.
  std::ofstream(vectors) << "C 1 0 0\nW 3\nM 0.027 0.001\nL 0.001 0.035\n# a comment\n";
  const Case cases[] = {
      {"Adjust HSV", cmd::kCmdAdjustHSV, "Adjust HSV", {Answer(402, {{"Change in Hue:", "1.5"}})}},
      {"Add to RGB", cmd::kCmdAddToRGBWithWrap, "Add to RGB with Wrap", {Answer(500, {{"Red:", "100"}})}},
      {"Color Shift", cmd::kCmdTextureColorShift, "Texture Color Shift", {Answer(409, {{"Color Ofs2:", "30"}})}},
      {"Full-Scale Grayscale", cmd::kCmdFullScaleGrayscale, "Texture Full Scale Gray", {}},
      {"Grayscale", cmd::kCmdGrayscale, "Texture Grayscale", {}},
      {"Set RGB", cmd::kCmdSetRGBComponents, "Set RGB Components", {Answer(500, {{"Green (< 0 to ignore):", "-1"}})}},
      {"Transfer Components", cmd::kCmdTransferComponents, "Change Texture Components",
       {Answer(466, {{"Transfer:", "RGB --> BGR"}})}},
      {"Texture to Height", cmd::kCmdTextureToHeight, "Texture to Height",
       {Answer(499, {{"16-bit RG Combine (POV TGA Format)", "1"}})}},
      {"Texture to Selection", cmd::kCmdTextureToSelection, "Texture to Selection",
       {Answer(499, {{"Grayscale Combine", "1"}})}, {}, false},
      {"Selection to Texture", cmd::kCmdSelectionToTexture, "Selection to Texture", {}},
      {"Ambient Occlusion", cmd::kCmdAmbientOcclusion, "Ambient Occlusion", {Answer(411, {{"# Rays:", "8"}})}},
      {"Azimuth", cmd::kCmdAzimuthMap, "Azimuth (Phase) Map", {}},
      {"Slope", cmd::kCmdElevationSlopeMap, "Elevation (Slope) Map", {},
       [](platform::ScriptedHost& h, const std::string&) { h.QueueMessageAnswer(platform::IDYES); }},
      {"Height Map", cmd::kCmdHeightMap, "Height Map", {}},
      {"Light Map", cmd::kCmdLightMap, "Light Map", {Answer(411, {})}},
      {"Differential", cmd::kCmdDifferential, "Differential", {}},
      {"C0", cmd::kCmdC0Discontinuities, "C0 Discontinuities", {}},
      {"C1", cmd::kCmdC1Discontinuities, "C1 Discontinuities", {}},
      {"Quilt Map", cmd::kCmdQuiltMap, "Quilt Map", {Answer(461, {})}},
      {"Relative Elevation", cmd::kCmdRelativeElevation, "Relative Elevation", {}},
      {"Sea Mask", cmd::kCmdSeaMask, "Sea Mask", {Answer(469, {{"Sea Level:", "45"}})}},
      {"Shadow Mask", cmd::kCmdShadowMask, "Shadow Mask", {Answer(411, {{"Elevation Angle (deg):", "2"}})}},
      {"Normal Map", cmd::kCmdNormalMap, "Normal Map", {Answer(479, {{"Vertical Scale:", "2"}})}},
      {"PF Angle Map", cmd::kCmdPFAngleMap, "PF Angle Map", {Answer(479, {})}},
      {"RG16", cmd::kCmdRG16Height, "16-bit POV RG Height", {}},
      {"RGB24", cmd::kCmdRGB24Height, "24-bit RGB Height", {}},
      {"Contour Map", cmd::kCmdContourMap, "Contour Map", {Answer(1612, {{"Contour Interval:", "20"}})}},
      {"Line Of Sight", cmd::kCmdLineOfSightMask, "Line Of Sight Mask",
       {Answer(444, {{"Latitude:", "0.014"}, {"Longitude:", "0.018"}, {"Enable", "0"}})}},
      {"River Flow", cmd::kCmdRiverFlow, "River Flow",
       {Answer(1613, {{"River Length", "100"}, {"Use Solid Background Color", "1"}})}},
      {"Spread", cmd::kCmdSpreadFromSelection, "TextureRGBSpreadFromSelection", {}},
      {"Vector File", cmd::kCmdDrawVectorFile, "Vector File", {},
       [](platform::ScriptedHost& h, const std::string& folder) { h.QueueFile(folder + "/lines.txt"); }},
      {"Stripes", cmd::kCmdDrawStripes, "Stripes", {Answer(1617, {{"Stripe Rotation (deg):", "30"}})}},
      {"Solid Gray", cmd::kCmdSolidGray, "Solid Gray", {Answer(479, {{"Value:", "77"}})}},
      {"Solid Gray with Shift", cmd::kCmdSolidGray, "Solid Gray", {},
       [](platform::ScriptedHost& h, const std::string&) {
         // With Shift held, Solid Gray takes a colour from the colour chooser instead of a value
         // from its dialog, so this row queues no dialog answer.
         h.SetShift(true);
         h.QueueColour(0x123456);
       }},
      {"Clear Edges", cmd::kCmdClearEdges, "Clear Edges", {}},
      {"Fluff Edges", cmd::kCmdFluffEdges, "Fluff Edges", {}},
      {"8-way Neighbors", cmd::kCmdEightWayNeighbors, "8-way Neighbors", {}},
      {"Drainage Areas", cmd::kCmdDrainageAreas, "Drainage Areas", {}},
      {"Reverse Drainage Areas", cmd::kCmdReverseDrainageAreas, "Reverse Drainage Areas", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the copy is taken, so that the flag is part of the state Undo has to bring back.
    // Selection to Texture is also disabled without an active selection.
    surface().GetSelection()->SetActive(true);
    const SurfMap before(surface());
    const int count = doc_->GetUndoList().GetCount();
    doc_->SetModifiedFlag(false);
    for (const auto& a : c.answers) host().QueueDialog(a);
    if (c.arrange) c.arrange(host(), Dir());
    ASSERT_TRUE(router_.Route(c.id)) << "the menu entry is enabled";
    // The key state stays with the host, so it is released here before the next row runs.
    host().SetShift(false);
    // An answer still waiting would mean the command never opened the dialog, and the next command
    // would meet it.
    EXPECT_EQ(host().PendingDialogAnswers(), 0u);
    // The list is emptied at the end of each round, so one step is expected here. The limit
    // matters only for a list that is already full.
    ASSERT_EQ(doc_->GetUndoList().GetCount(), std::min(count + 1, Undo::UndoList::kDefaultCapacity));
    EXPECT_EQ(doc_->GetUndoList().GetUndoName(), c.label);
    EXPECT_TRUE(doc_->IsModified());
    EXPECT_EQ(!SameTexture(surface(), before), c.changesTexture);
    if (!c.changesTexture) EXPECT_FALSE(Same(surface(), before)) << "something else changed";
    doc_->OnEditUndo();
    EXPECT_TRUE(Same(surface(), before)) << "Undo gives the surface back";
    doc_->GetUndoList().Clear();
  }
  // The messages pile up over the whole table, so this also proves that no other command stopped
  // to ask or complain. The second is matched by its beginning only.
  const std::vector<std::string> messages = host().MessageTexts();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Adjust to full display dynamic range?");
  EXPECT_EQ(messages[1].rfind("Pixel value 0 is ", 0), 0u) << messages[1];
}

// A double click on an encoding runs the transfer with it (the answers after it are not read);
// each transfer opens on the encoding it last took.
TEST_F(TextureCommands, TheTransfersTakeADoubleClickAndKeepTheirEncodingsApart) {
  surface().GetSelection()->Deactivate();
  // Read before the command runs, as the value the height is later compared with. GetPixel takes x
  // then y, while the rows are indexed y then x, so this is GetRows()[3][5].
  const uint32_t pixel = surface().GetTexture()->GetPixel(5, 3);
  const int first = TransferTextureToHeightDlg::kFirstEncoding;
  // The last argument withholds the closing OK. The IDOK checked below can therefore come only
  // from the double click.
  host().QueueDialog(platform::DialogAnswer(499, {{"24-bit RGB Combine", "double"}, {"Grayscale Combine", "1"}}, false));
  ASSERT_TRUE(router_.Route(cmd::kCmdTextureToHeight));
  EXPECT_EQ(host().Dialogs().back().result, platform::IDOK);
  EXPECT_EQ(surface().GetRows()[3][5], DecodeTextureValue(pixel, kRGB24Combine));
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Texture to Height");

  // Both commands open the same dialog, 499, and are cancelled so that the state shown is the one
  // they opened with. The height transfer took the 24-bit encoding, index 2, while the selection
  // transfer still stands at index 0.
  for (unsigned id : {cmd::kCmdTextureToSelection, cmd::kCmdTextureToHeight}) {
    host().QueueDialogCancel(499);
    ASSERT_TRUE(router_.Route(id));
    EXPECT_EQ(host().Dialogs().back().finalState.RadioIndex(first), id == cmd::kCmdTextureToHeight ? 2 : 0) << id;
  }
  EXPECT_TRUE(host().Errors().empty());
}

TEST_F(TextureCommands, CancelInADialogOrTheProgressWindowChangesNothing) {
  const SurfMap before(surface());
  host().QueueDialogCancel(402);
  ASSERT_TRUE(router_.Route(cmd::kCmdAdjustHSV));
  for (unsigned id : {cmd::kCmdGrayscale, cmd::kCmdHeightMap, cmd::kCmdDifferential}) {
    // Cancels at the first progress report. The request must be used up afterwards, which shows
    // that the command really opened its progress window.
    host().CancelProgressAt(1);
    ASSERT_TRUE(router_.Route(id));
    EXPECT_FALSE(host().ProgressCancelPending()) << id << " showed its progress";
  }
  // This command has both a dialog and a progress window: the dialog is accepted, and the cancel
  // comes during the calculation.
  host().QueueDialog(Answer(411, {{"# Rays:", "8"}}));
  host().CancelProgressAt(1);
  ASSERT_TRUE(router_.Route(cmd::kCmdAmbientOcclusion));
  // The copy dates from the start of the test, so this one comparison covers all five cancelled
  // commands.
  EXPECT_TRUE(Same(surface(), before));
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 0);
  EXPECT_FALSE(doc_->IsModified());
}

// Spreading needs an active selection; Selection to Texture is disabled without one.
TEST_F(TextureCommands, SelectionCommandsWaitForASelection) {
  surface().GetSelection()->Deactivate();
  const SurfMap before(surface());
  // The entry is enabled and the command is routed, but it leaves without a change or an undo
  // step. Selection to Texture differs: its menu entry itself is disabled.
  ASSERT_TRUE(router_.Route(cmd::kCmdSpreadFromSelection));
  EXPECT_TRUE(Same(surface(), before));
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 0);
  EXPECT_FALSE(router_.Update(cmd::kCmdSelectionToTexture).enabled);
}

TEST_F(TextureCommands, RiverPreviewsLiveAndCancelPutsTheTextureBack) {
  const SurfMap before(surface());
  // Three changes, each previewed on the document, then Cancel.
  platform::DialogAnswer changes(RiverCalcDialog::kTemplateId,
                                 {{"River Length", "5"}, {"Use Solid Background Color", "1"}, {"River Length", "400"}},
                                 false);
  host().QueueDialog(changes);
  ASSERT_TRUE(router_.Route(cmd::kCmdRiverFlow));
  // A reference into the host's records, read only before the next command adds another record.
  const platform::DialogRecord& shown = host().Dialogs().back();
  EXPECT_EQ(shown.templateId, RiverCalcDialog::kTemplateId);
  // The slider counts in thousandths, so its last position, 400, is shown as 0.4000. The text
  // follows the slider even though the dialog is then cancelled.
  EXPECT_EQ(shown.finalState.Text(RiverCalcDialog::kLengthText), "0.4000");
  EXPECT_TRUE(Same(surface(), before)) << "Cancel brings the texture back exactly";
  EXPECT_EQ(doc_->GetUndoList().GetCount(), 0);
  EXPECT_FALSE(doc_->IsModified());

  // OK keeps what the last preview drew, as one undo step. (The threshold is measured from no flow
  // at all, so at the first 0.02 every sample of this small range is a river.)
  host().QueueDialog(Answer(RiverCalcDialog::kTemplateId, {{"River Length", "300"}, {"Use Solid Background Color", "1"}}));
  ASSERT_TRUE(router_.Route(cmd::kCmdRiverFlow));
  EXPECT_FALSE(SameTexture(surface(), before));
  // Adds one for each black pixel. The check below wants more than 504 of the 1008, so at
  // threshold 0.3 rivers cover less than half of the map.
  int background = 0;
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 36; ++x) background += surface().GetTexture()->GetPixel(x, y) == 0;
  EXPECT_GT(background, 36 * 28 / 2) << "rivers on black";
  // Both changes were previewed on the document, yet together they leave a single step, and
  // undoing it goes back to before the first preview.
  ASSERT_EQ(doc_->GetUndoList().GetCount(), 1);
  doc_->OnEditUndo();
  EXPECT_TRUE(Same(surface(), before));
}

}  // namespace
