/*
 * Drives a document through New, Open, Save, undo, fade and the enabling of its commands, with the
 * user's answers played by a scripted host. The DocTest fixture swaps the program's file formats
 * for one stub handler that reads small text files from a temporary folder; the tests then look at
 * the surface, edges, undo list, path and messages. Answers have to be queued before the call that
 * asks for them. The first-document state, the handler manager and the recent file list outlive a
 * single document, so the fixture resets them before each test. The command table test builds its
 * own host, profile and table instead.
 */
#include "shell/ferrow_doc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/selection.h"
#include "shell/doc_commands.h"
#include "shell/ferrow_view.h"
#include "shell/recent_files.h"
#include "core/surf_map.h"
#include "fileio/file_io.h"
#include "generate/frac_parms.h"
#include "platform/read_guard.h"
#include "support/scripted_fixture.h"

namespace {

namespace fs = std::filesystem;

// A tiny text format for the roads: "W H V" makes a W x H surface of height V. A file whose
// first word is "cancel" reads half of the rows and then cancels; "bad" fails.
class StubHandler : public FileOperations::FileIOWithInfo {
 public:
  StubHandler() : FileIOWithInfo("Stub Surface", "Stub Surface (*.stub)", "*.stub", ReadSurface | WriteSurface) {}
  // Returns 0 for a cancelled read as well as for a full one, so the return value alone does not
  // tell the caller that the surface is half filled. With "cancel 10 10 9" the surface becomes 10
  // x 10, rows 0 to 4 get height 9, and the read stops at y = 5.
  int Read(SurfMap& s, const std::string& path, const std::string&) const override {
    std::ifstream in(path);
    std::string first;
    in >> first;
    if (first == "bad") return -1;
    bool cancel = first == "cancel";
    int w = 0, h = 0;
    float v = 0;
    // After "cancel" the width is the next word; otherwise the first word is the width. std::stoi
    // throws on text that is no number, so a stub file must begin with a number, "bad" or
    // "cancel".
    if (cancel) in >> w;
    else w = std::stoi(first);
    in >> h >> v;
    if (s.SetSize(w, h) != 0) return -1;
    for (int y = 0; y < h; ++y) {
      if (cancel && y == h / 2) {
        GetTherm().Cancel();
        return 0;  // a reader that stops early keeps what it read
      }
      for (int x = 0; x < w; ++x) s.SetSample(x, y, v);
    }
    return 0;
  }
  int Write(SurfMap& s, const std::string& path, const std::string&) const override {
    // A failing write leaves a partial file behind on purpose, so that SaveAs has something to
    // clean up. The whole path is searched, so the word must not occur in the folder's name.
    if (path.find("fail") != std::string::npos) {
      std::ofstream(path) << "partial";
      return -1;
    }
    std::ofstream out(path);
    out << s.GetWidth() << " " << s.GetHeight() << " " << s.GetRows()[0][0];
    return out ? 0 : -1;
  }
};

StubHandler g_stub;

class DocTest : public ScriptedHostTest {
 protected:
  void SetUp() override {
    FerrowDoc::ResetFirstDocument();
    FileOperations::FileTypeManager::Destroy();
    // The stub alone, without the built-in formats, so filter index 1 is the stub.
    auto& manager = FileOperations::FileTypeManager::Instance();
    while (!manager.Handlers().empty()) manager.Unregister(manager.Handlers().front());
    manager.Register(&g_stub);
    GetRecentFileList().Clear();
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("ferrow_doc_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ScriptedHostTest::TearDown();
    FileOperations::FileTypeManager::Destroy();
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string p = (dir_ / name).string();
    std::ofstream(p) << text;
    return p;
  }
  // Takes x first, while the rows are indexed y first: At(doc, 4, 3) reads GetRows()[3][4].
  static float At(FerrowDoc& d, int x, int y) { return d.GetSurface()->GetRows()[y][x]; }
  static void Edges(FerrowDoc& d, double& l, double& r, double& t, double& b) { d.GetSurface()->GetEdges(l, r, t, b); }

  fs::path dir_;
};

TEST_F(DocTest, FirstNewFromAnEmptyProfile) {
  FerrowDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  SurfMap* s = doc.GetSurface();
  EXPECT_EQ(s->GetWidth(), 512);
  EXPECT_EQ(s->GetHeight(), 512);
  double l, r, t, b;
  Edges(doc, l, r, t, b);
  EXPECT_DOUBLE_EQ(l, -1.0);
  EXPECT_DOUBLE_EQ(r, 1.0);
  EXPECT_DOUBLE_EQ(t, 1.0);
  EXPECT_DOUBLE_EQ(b, -1.0);
  EXPECT_EQ(At(doc, 0, 0), 0.0f);
  EXPECT_EQ(At(doc, 511, 511), 0.0f);
  const uint8_t* px = s->GetTexture()->GetRow(0);
  EXPECT_EQ(px[0], 0xCD);
  EXPECT_EQ(px[1], 0xCD);
  EXPECT_EQ(px[2], 0x9F);
  EXPECT_EQ(px[3], 0x00);
  EXPECT_EQ(doc.GetTitle(), "Untitled-1");
  float lo, hi;
  s->GetMinMax(lo, hi);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 0.0f);
  EXPECT_TRUE(host().Dialogs().empty()) << "the first New asks nothing";
}

TEST_F(DocTest, FirstNewReadsTheMapSection) {
  struct Case {
    int undoSize;
    int capacity;
  };
  // Sizes 0 and 12 are taken as given, while 40 gives 8. As 8 lies below the accepted 12, a
  // refused size falls back to 8 and is not cut to the largest one allowed.
  for (Case c : {Case{0, 0}, Case{40, 8}, Case{12, 12}}) {
    // Each round needs a first document again, since a later New asks the wizard instead of
    // reading the size from the profile.
    FerrowDoc::ResetFirstDocument();
    profile().Clear();
    profile().WriteInt("Map", "XSize", 64);
    profile().WriteInt("Map", "YSize", 32);
    // The profile holds whole numbers, so edges are stored in thousandths: 2000 is 2.0 and 500 is
    // 0.5. Left is not written and keeps its default of -1.0.
    profile().WriteInt("Map", "Right", 2000);
    profile().WriteInt("Map", "Top", 500);
    profile().WriteInt("Map", "UndoSize", c.undoSize);
    FerrowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetSurface()->GetWidth(), 64);
    EXPECT_EQ(doc.GetSurface()->GetHeight(), 32);
    double l, r, t, b;
    Edges(doc, l, r, t, b);
    EXPECT_DOUBLE_EQ(r, 2.0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(l, -1.0);
    EXPECT_EQ(doc.GetUndoCapacity(), c.capacity) << "UndoSize " << c.undoSize;
  }
}

TEST_F(DocTest, LaterNewAsksThroughTheWizardPrefilled) {
  FerrowDoc doc;
  doc.OnNewDocument();
  doc.PushUndo("Something", -1);
  // The answers are queued in the order the wizard shows its pages, size (421) before edges (420).
  host().QueueDialog(platform::DialogAnswer(421).Set("Width:", "100").Set("Height:", "50"));
  host().QueueDialog(platform::DialogAnswer(420).Set("Top:", "10").Set("Left:", "-20").Set("Right:", "30").Set(
      "Bottom:", "-5"));
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_GE(host().Dialogs().size(), 2u);
  // Prefilled with the current size and edges.
  EXPECT_EQ(host().Dialogs()[0].templateId, 421);
  EXPECT_EQ(doc.GetSurface()->GetWidth(), 100);
  EXPECT_EQ(doc.GetSurface()->GetHeight(), 50);
  double l, r, t, b;
  Edges(doc, l, r, t, b);
  EXPECT_DOUBLE_EQ(l, -20);
  EXPECT_DOUBLE_EQ(r, 30);
  EXPECT_DOUBLE_EQ(t, 10);
  EXPECT_DOUBLE_EQ(b, -5);
  EXPECT_EQ(doc.GetUndoList().GetCount(), 0);
}

TEST_F(DocTest, CancelledWizardChangesNothing) {
  FerrowDoc doc;
  doc.OnNewDocument();
  doc.GetSurface()->GetRows()[3][4] = 7.0f;
  doc.PushUndo("Keep me", -1);
  doc.SetPathName("/somewhere/terrain.stub");
  host().QueueDialogCancel(421);
  EXPECT_FALSE(doc.OnNewDocument());
  EXPECT_EQ(doc.GetUndoList().GetCount(), 1);
  EXPECT_EQ(doc.GetPathName(), "/somewhere/terrain.stub");
  EXPECT_EQ(At(doc, 4, 3), 7.0f);
}

// A size the surface cannot take: the surface keeps its size, and a message says why.
TEST_F(DocTest, ANewOfASizeTheSurfaceCannotTakeSaysWhy) {
  struct Case {
    const char* width;
    const char* height;
    const char* message;
  };
  // The limits are tried from both ends: 0, sides far above, one side just above at 150000, and a
  // size whose sides are allowed but whose 400 million floats, about 1.6 GB, exceed the 512 MB
  // ceiling set below.
  const Case cases[] = {
      {"0", "0", "A surface of 0 x 0 samples cannot be made:\neach side must be 1 to 149999 samples."},
      {"200000", "200000", "A surface of 200000 x 200000 samples cannot be made:\neach side must be 1 to 149999 samples."},
      {"64", "150000", "A surface of 64 x 150000 samples cannot be made:\neach side must be 1 to 149999 samples."},
      {"20000", "20000", "Not enough memory for a surface of 20000 x 20000 samples.\nIt needs "},
  };
  profile().WriteInt("Map", "XSize", 16);
  profile().WriteInt("Map", "YSize", 8);
  FerrowDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  platform::SetMemoryCeiling(uint64_t(512) << 20);
  for (const Case& c : cases) {
    const size_t before = host().Messages().size();
    host().QueueDialog(platform::DialogAnswer(421).Set("Width:", c.width).Set("Height:", c.height));
    host().QueueDialog(platform::DialogAnswer(420));
    EXPECT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(host().Messages().size(), before + 1) << c.width << " x " << c.height;
    // rfind() from position 0 compares the start alone, because the memory message goes on with an
    // amount that the table leaves out.
    EXPECT_EQ(host().Messages().back().text.rfind(c.message, 0), 0u) << host().Messages().back().text;
    EXPECT_EQ(doc.GetSurface()->GetWidth(), 16);
    EXPECT_EQ(doc.GetSurface()->GetHeight(), 8);
  }
  // Put back, since the ceiling is not tied to this document and would hold for later tests.
  platform::SetMemoryCeiling(0);
}

TEST_F(DocTest, NewIsFlatAndDeselectsEvenWithASelection) {
  FerrowDoc doc;
  doc.OnNewDocument();
  SurfMap* s = doc.GetSurface();
  s->GetRows()[1][1] = 5.0f;
  // A sample about half selected: a reset blended through the selection would leave about 2.5 of
  // the 5.0, so the zero below shows that New ignores the selection.
  s->GetSelection()->SetByte(1, 1, 128);
  s->GetSelection()->SetActive(true);
  // Answers without fields accept what the wizard is prefilled with, so the size stays the same
  // and the flat surface is not a by-product of resizing.
  host().QueueDialog(platform::DialogAnswer(421));
  host().QueueDialog(platform::DialogAnswer(420));
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(At(doc, 1, 1), 0.0f);
  EXPECT_FALSE(s->GetSelection()->IsActive());
}

TEST_F(DocTest, UndoRedoAndTheirMenuTexts) {
  FerrowDoc doc;
  doc.OnNewDocument();
  CmdUI ui;
  doc.OnUpdateEditUndo(ui);
  EXPECT_FALSE(ui.enabled);
  // The step keeps the heights as they are at this call, so it has to be pushed before the change
  // it is to undo.
  doc.PushUndo("Gaussian Blur", -1);
  doc.GetSurface()->GetRows()[0][0] = 3.0f;
  doc.OnUpdateEditUndo(ui);
  EXPECT_TRUE(ui.enabled);
  EXPECT_EQ(ui.text, "&Undo Gaussian Blur\tCtrl+Z");
  doc.OnUpdateEditRedo(ui);
  EXPECT_FALSE(ui.enabled);
  doc.OnEditUndo();
  EXPECT_EQ(At(doc, 0, 0), 0.0f);
  doc.OnUpdateEditRedo(ui);
  EXPECT_TRUE(ui.enabled);
  EXPECT_EQ(ui.text, "&Redo \tCtrl+Y") << "with everything undone the item shows no label";
  doc.OnEditRedo();
  EXPECT_EQ(At(doc, 0, 0), 3.0f) << "Redo brings the change back";
}

TEST_F(DocTest, FadeToPriorBlendsEvenAtCapacityOne) {
  // One step is the tight case: the fade pushes a step of its own, which takes the only place, yet
  // it needs the heights held by the step already there.
  for (int capacity : {1, 8}) {
    FerrowDoc::ResetFirstDocument();
    profile().WriteInt("Map", "XSize", 8);
    profile().WriteInt("Map", "YSize", 8);
    profile().WriteInt("Map", "UndoSize", capacity);
    FerrowDoc doc;
    doc.OnNewDocument();
    doc.PushUndo("Raise", -1);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) doc.GetSurface()->GetRows()[y][x] = 4.0f;
    CmdUI ui;
    doc.OnUpdateFadeToPrior(ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, "&Fade to Prior (Raise)");
    // The amount weighs the present heights against the prior ones: 0.25 * 4 + 0.75 * 0 gives the
    // 1.0 expected below.
    host().QueueDialog(platform::DialogAnswer(0).Set("amount (0-1):", "0.25"));
    doc.OnFadeToPrior();
    EXPECT_FLOAT_EQ(At(doc, 2, 3), 1.0f) << "capacity " << capacity;
    // Undo takes back the fade alone, so the raised 4.0 returns and not the 0 from before the
    // raise.
    doc.OnEditUndo();
    EXPECT_FLOAT_EQ(At(doc, 2, 3), 4.0f);
  }
}

TEST_F(DocTest, TheDocumentKeepsItsOwnCopyOfTheFractalParameters) {
  FerrowDoc doc;
  FracParms out;
  out.seed = 99;
  doc.GetFracParms(out);
  EXPECT_EQ(out, FracParms()) << "defaults at first";
  FracParms p;
  p.seed = 4242;
  p.expression = "x*y";
  doc.SetFracParms(p);
  p.seed = 7;  // the caller's record is not the document's
  doc.GetFracParms(out);
  EXPECT_EQ(out.seed, 4242);
  EXPECT_EQ(out.expression, "x*y");
  out.octaves = 3;
  FracParms again;
  doc.GetFracParms(again);
  EXPECT_NE(again.octaves, 3) << "a copy comes out";
  // The generators below the shell read the same record through the document host.
  const DocHost& host = doc;
  FracParms viaHost;
  host.GetFracParms(viaHost);
  EXPECT_EQ(viaHost.seed, 4242);
}

TEST_F(DocTest, FadeToPriorIsDisabledAfterNewAndAfterAResize) {
  FerrowDoc doc;
  doc.OnNewDocument();
  CmdUI ui;
  doc.OnUpdateFadeToPrior(ui);
  EXPECT_FALSE(ui.enabled);
  EXPECT_EQ(ui.text, "&Fade to Prior");
  doc.PushUndo("Size", -1);
  // The step still holds 512 x 512 heights while the surface is now 20 x 20, so there is no prior
  // height for each sample and the item is disabled although a step exists.
  doc.GetSurface()->SetSize(20, 20);
  doc.OnUpdateFadeToPrior(ui);
  EXPECT_FALSE(ui.enabled);
}

TEST_F(DocTest, OpenThroughTheDialogTakesTheFileAndEmptiesUndo) {
  FerrowDoc doc;
  FerrowView view(&doc);
  doc.OnNewDocument();
  // A pushed step also marks the document as modified, which is why Open asks about saving before
  // anything else.
  doc.PushUndo("Before", -1);
  std::string path = Write("a.stub", "6 4 2.5");
  host().QueueFile(path, 1);
  host().QueueMessageAnswer(platform::IDNO);  // the unsaved change is offered first
  doc.OnFileOpen();
  ASSERT_EQ(host().MessageTexts().size(), 1u);
  EXPECT_EQ(host().MessageTexts()[0], "Save changes to Untitled-1?");
  EXPECT_EQ(doc.GetSurface()->GetWidth(), 6);
  EXPECT_EQ(At(doc, 5, 3), 2.5f);
  EXPECT_EQ(doc.GetTitle(), path);
  EXPECT_EQ(doc.GetUndoList().GetCount(), 0);
  EXPECT_FALSE(doc.IsModified());
  ASSERT_EQ(GetRecentFileList().GetSize(), 1);
  EXPECT_EQ(GetRecentFileList()[0], path);
  ASSERT_EQ(host().FileRequests().size(), 1u);
  EXPECT_EQ(host().FileRequests()[0].title, "Open File");
}

TEST_F(DocTest, FailedOrCancelledReadsLeaveTheDocumentAlone) {
  struct Case {
    const char* text;
    std::vector<std::string> messages;
  };
  // One failure, one message.
  for (const Case& c : {Case{"bad", {"Error Reading File\n@\nMay not be of type\nStub Surface (*.stub)"}},
                        Case{"cancel 10 10 9", {}}}) {
    FerrowDoc::ResetFirstDocument();
    FerrowDoc doc;
    doc.OnNewDocument();
    doc.GetSurface()->GetRows()[2][2] = 1.5f;
    doc.PushUndo("Before", -1);
    std::string path = Write("b.stub", c.text);
    host().QueueFile(path, 1);
    host().QueueMessageAnswer(platform::IDNO);
    // The first round starts at 0 messages, so the question is number 0 and the error, at number
    // 1, is compared; in the second round counting starts at 3 and nothing may follow.
    const size_t before = host().Messages().size() + 1;  // after "Save changes to Untitled-1?"
    doc.OnFileOpen();
    EXPECT_EQ(doc.GetSurface()->GetWidth(), 512) << c.text;
    EXPECT_EQ(At(doc, 2, 2), 1.5f);
    EXPECT_EQ(doc.GetTitle(), "Untitled-1");
    EXPECT_EQ(doc.GetUndoList().GetCount(), 1);
    std::vector<std::string> all = host().MessageTexts();
    std::vector<std::string> shown(all.begin() + static_cast<long>(before), all.end());
    std::vector<std::string> expected;
    for (auto m : c.messages) {
      expected.push_back(m.replace(m.find('@'), 1, path));
    }
    EXPECT_EQ(shown, expected) << c.text;
  }
}

TEST_F(DocTest, AReadBlendedThroughTheSelectionIsAnEditNotTheFile) {
  FerrowDoc doc;
  doc.OnNewDocument();
  doc.SetPathName(Write("old.stub", "512 512 3"));
  Selection* sel = doc.GetSurface()->GetSelection();
  sel->SetByte(1, 1, 255);
  sel->SetActive(true);
  doc.PushUndo("Before", -1);
  // This file has the size of the 512 x 512 surface, so its heights can be blended sample by
  // sample; the selection byte 255 takes the 9 in full.
  const std::string path = Write("same.stub", "512 512 9");
  EXPECT_TRUE(doc.OnOpenDocument(path));
  EXPECT_EQ(doc.GetUndoList().GetCount(), 1) << "the open is the one step left to undo";
  EXPECT_EQ(At(doc, 1, 1), 9.0f);
  EXPECT_EQ(At(doc, 2, 2), 0.0f) << "unselected heights stay";
  EXPECT_TRUE(doc.GetPathName().empty()) << "Save must not write the blend over either file";
  EXPECT_TRUE(doc.IsModified());
  doc.OnEditUndo();
  EXPECT_EQ(At(doc, 1, 1), 0.0f) << "the blend is undone like any edit";
}

TEST_F(DocTest, CancelledOpenDialogKeepsUndoAndModified) {
  FerrowDoc doc;
  doc.OnNewDocument();
  doc.PushUndo("Before", -1);
  host().QueueFileCancel();
  doc.OnFileOpen();
  EXPECT_EQ(doc.GetUndoList().GetCount(), 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocTest, RecentFileThatCannotBeReadLeavesTheList) {
  FerrowDoc doc;
  doc.OnNewDocument();
  std::string good = Write("good.stub", "3 3 1");
  std::string bad = Write("bad.stub", "bad");
  GetRecentFileList().Add(good);
  // The last file added comes first, so index 0 is the bad one. Once it is removed, index 0 means
  // the good one.
  GetRecentFileList().Add(bad);
  EXPECT_FALSE(doc.OpenRecentFile(0));
  ASSERT_EQ(host().MessageTexts().size(), 1u);
  EXPECT_EQ(host().MessageTexts()[0], "Error Reading File\n" + bad +
                                          "\nMay not be of type\nStub Surface (*.stub)\nFile has been removed from MRU list");
  ASSERT_EQ(GetRecentFileList().GetSize(), 1);
  EXPECT_EQ(GetRecentFileList()[0], good);
  doc.PushUndo("Before", -1);
  EXPECT_TRUE(doc.OpenRecentFile(0));
  EXPECT_EQ(doc.GetSurface()->GetWidth(), 3);
  EXPECT_EQ(doc.GetUndoList().GetCount(), 0) << "the old file's heights cannot come back under the new name";
}

TEST_F(DocTest, OpeningByNameFindsTheHandlerByExtension) {
  FerrowDoc doc;
  doc.OnNewDocument();
  // The handler is registered for "*.stub", so this also shows that case does not count in the
  // extension.
  EXPECT_TRUE(doc.OnOpenDocument(Write("UPPER.STUB", "2 5 1")));
  EXPECT_EQ(doc.GetSurface()->GetHeight(), 5);
  const std::string unknown = Write("none.xyz", "2 5 1"), bare = Write("none", "2 5 1");
  EXPECT_FALSE(doc.OnOpenDocument(unknown));
  EXPECT_FALSE(doc.OnOpenDocument(bare));
  EXPECT_FALSE(doc.OnOpenDocument((dir_ / "gone.stub").string()));
  EXPECT_EQ(host().MessageTexts(),
            (std::vector<std::string>{"Unrecognized extension in \"" + unknown + "\".",
                                      "\"" + bare + "\" does not have an extension",
                                      "Unable to open file\n" + (dir_ / "gone.stub").string() + "\nThe file does not exist"}));
  EXPECT_EQ(doc.GetSurface()->GetHeight(), 5);
}

// SaveAs() returns 1 when the user cancels, a negative number when the write fails and 0 when the
// file is written; only then is the modified flag cleared. DoSave() gives false for a cancel, so
// its callers cannot take it for a save.
TEST_F(DocTest, SaveAsTellsCancelFromSuccessAndLeavesNoPartialFile) {
  FerrowDoc doc;
  doc.OnNewDocument();
  doc.PushUndo("Change", -1);
  ASSERT_TRUE(doc.IsModified());
  host().QueueFileCancel();
  EXPECT_EQ(doc.SaveAs(), 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.DoSave(""));  // a cancelled Save As is no save

  std::string failing = (dir_ / "fail.stub").string();
  host().QueueFile(failing, 1);
  EXPECT_LT(doc.SaveAs(), 0);
  EXPECT_FALSE(fs::exists(failing));
  EXPECT_EQ(host().MessageTexts().back(), "Error Writing File\n" + failing);
  EXPECT_TRUE(doc.IsModified());
  // A default-made directory_iterator is the end, so equality means the folder is empty: neither
  // the partial file nor any other is left.
  EXPECT_EQ(fs::directory_iterator(dir_) == fs::directory_iterator(), true) << "no temporary left behind";

  std::string ok = (dir_ / "ok.stub").string();
  host().QueueFile(ok, 1);
  EXPECT_EQ(doc.SaveAs(), 0);
  EXPECT_TRUE(fs::exists(ok));
  EXPECT_FALSE(doc.IsModified());
}

// A plain TEST without the fixture, so it makes its own host and profile; both have to exist
// before the first New, which reads its 16 x 16 size from that profile.
TEST(DocCommandTable, UpdateRules) {
  platform::ScopedScriptedHost host;
  FerrowDoc::ResetFirstDocument();
  platform::ScopedProfile profile;
  profile.Own().WriteInt("Map", "XSize", 16);
  profile.Own().WriteInt("Map", "YSize", 16);
  FerrowDoc doc;
  doc.OnNewDocument();
  DocContext& context = doc.GetContext();
  Selection& sel = *doc.GetSurface()->GetSelection();

  // The program's rows and rules, with a stand-in operation wherever the Select menu's operation
  // is not built yet, so that every rule below really runs.
  CommandTable table;
  RegisterDocCommands(table);
  const std::vector<unsigned> needsSelection = {
      cmd::kCmdSelectDeselect, cmd::kCmdSelectInverse,   cmd::kCmdSelectFeather,  cmd::kCmdSaveSelection,
      cmd::kCmdSelectExpand,   cmd::kCmdSelectBorder,    cmd::kCmdSelectContract, cmd::kCmdSelectDistance,
      cmd::kCmdSelectBinarize, cmd::kCmdCropToSelection, cmd::kCmdFlipSelectionVertically,
      cmd::kCmdFlipSelectionHorizontally, cmd::kCmdSelectionToTexture};
  const std::vector<unsigned> always = {cmd::kCmdSelectAll, cmd::kCmdSelectHeightRange, cmd::kCmdLoadSelection};
  for (const auto* ids : {&needsSelection, &always})
    for (unsigned id : *ids)
      if (!table.HasOperation(id)) table.SetOperation(id, [](DocContext&) {});
  table.SetOperation(cmd::kCmdSelectReselect, [](DocContext&) {});
  // Starts from a new CmdUI for each id and expects Update() to answer, so an id without a row is
  // not mistaken for a disabled one.
  auto enabled = [&](unsigned id) {
    CmdUI ui;
    EXPECT_TRUE(table.Update(id, context, ui)) << id;
    return ui.enabled;
  };

  // The states in the order a user reaches them.
  struct Case {
    const char* name;
    std::function<void(Selection&)> reach;
    bool active, wasActive;
  };
  // Each row changes the selection the row before left, so the order matters: Deselect needs a
  // selection to drop, and only then does WasActive() turn true and Reselect become available.
  const Case cases[] = {
      {"nothing selected yet", [](Selection&) {}, false, false},
      {"a selection", [](Selection& s) { s.SetByte(3, 3, 255); }, true, false},
      {"after Deselect", [](Selection& s) { s.Deactivate(); }, false, true},
  };
  for (const Case& c : cases) {
    c.reach(sel);
    ASSERT_EQ(sel.IsActive(), c.active) << c.name;
    ASSERT_EQ(sel.WasActive(), c.wasActive) << c.name;
    for (unsigned id : needsSelection) EXPECT_EQ(enabled(id), c.active) << c.name << " " << id;
    for (unsigned id : always) EXPECT_TRUE(enabled(id)) << c.name << " " << id;
    EXPECT_EQ(enabled(cmd::kCmdSelectReselect), c.wasActive) << c.name;
  }

  // In the program's own table a row whose operation does not exist yet is disabled; an id that
  // is no command is not answered.
  auto& program = DocCommandTable::Instance();
  for (const auto& row : DocumentCommandRows()) {
    // Update() tells two cases apart: a row without an operation is answered and disabled, while
    // 12345, which has no row, returns false.
    if (program.HasOperation(row.id)) continue;
    CmdUI ui;
    EXPECT_TRUE(program.Update(row.id, context, ui)) << row.id;
    EXPECT_FALSE(ui.enabled) << row.id;
  }
  CmdUI ui;
  EXPECT_FALSE(program.Update(12345, context, ui));
  EXPECT_EQ(DocumentCommandRows().size(), 135u);
}

}  // namespace

namespace {

TEST_F(DocTest, UnsavedChangesAreOfferedBeforeTheyAreLost) {
  struct Case {
    int answer;
    bool proceeds;
    bool saved;
  };
  for (Case c : {Case{platform::IDNO, true, false}, Case{platform::IDCANCEL, false, false},
                 Case{platform::IDYES, true, true}}) {
    FerrowDoc doc;
    doc.OnNewDocument();
    EXPECT_TRUE(doc.SaveModified()) << "nothing to save: no question";
    std::string path = (dir_ / "saved.stub").string();
    std::filesystem::remove(path);
    // With a path set, Yes can write at once; the document without one at the end has to ask for a
    // name through the file dialog.
    doc.SetPathName(path);
    doc.PushUndo("Change", -1);
    size_t asked = host().Messages().size();
    host().QueueMessageAnswer(c.answer);
    EXPECT_EQ(doc.SaveModified(), c.proceeds) << c.answer;
    ASSERT_EQ(host().Messages().size(), asked + 1);
    EXPECT_EQ(host().Messages().back().text, "Save changes to " + path + "?");
    EXPECT_EQ(fs::exists(path), c.saved);
  }
  // Yes on a document without a path asks for one; cancelling that keeps the program where it was.
  FerrowDoc doc;
  doc.OnNewDocument();
  doc.PushUndo("Change", -1);
  host().QueueMessageAnswer(platform::IDYES);
  host().QueueFileCancel();
  EXPECT_FALSE(doc.SaveModified());
}

}  // namespace
