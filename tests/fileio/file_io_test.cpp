/*
 * Pins down the registry of file formats: which handlers it lists and in what order, how a path, a
 * filter index or leading bytes lead to one of them, and what a cancelled write leaves behind.
 * Handlers are compared by the description they report, so a failed lookup shows up as a readable
 * name. The order is behaviour in itself, because name lookups return the first match and filter
 * indices count along the list. The last test goes through WriteFile with its own writer instead
 * of a registered one.
 */
#include "fileio/file_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/surf_map.h"
#include "core/therm.h"
#include "fileio/file_types_dlg.h"
#include "support/scripted_fixture.h"

namespace {

using namespace FileOperations;

// The manager is a process-wide singleton, so it is destroyed both before and after each test: no
// test starts from a list another one built, and none is left for later fixtures.
class FileTypeRegistry : public ScriptedHostTest {
 protected:
  void SetUp() override { FileTypeManager::Destroy(); }
  void TearDown() override {
    ScriptedHostTest::TearDown();
    FileTypeManager::Destroy();
  }
  // A null handler becomes "(none)", which lets the tables below state a failed lookup as an
  // ordinary expected string.
  static std::string DescriptionOf(const FileIO* h) {
    if (!h) return "(none)";
    FileTypeInfo info;
    h->GetInfo(info);
    return info.Description;
  }
};

TEST_F(FileTypeRegistry, BuiltInHandlersInListOrder) {
  std::vector<std::string> names;
  for (const FileIO* h : FileTypeManager::Instance().Handlers()) names.push_back(DescriptionOf(h));
  const std::vector<std::string> expected = {
      "Grayscale Image Surface", "Color Image Texture",  "PNG Surface",         "MDR Surface",
      "Muse DTED Surface",       "USGS DEM Surface",     "Matlab MAT Surface",  "DMA DTED Cell Surface",
      "Terragen Surface",        "Vistapro Surface",     "STM Surface",         "8-bit BMP Surface (8-bit)",
      "16-bit POV TGA Surface",  "Lighting Definition",  "Brush Definition",    "Surface Definition",
      "Lookwell Tile",           "DXF Contour File",     "MS2 Contour File",    "SVG Contour File",
      "POV Triangle Mesh Include", "3D DXF Quads",       "3D DXF Triangles",    "3D RAW triangles",
      "3D Triangle Irregular Network", "3D Wavefront OBJ", "Lon/Lat Text Mesh",  "BMP Texture",
      "PCX Texture",             "Targa Texture",        "PNG Texture",         "Binary Terrain Surface",
      "Binary Surface",          "HF2 Surface",          "HFZ Surface",         "CSV Data"};
  // Moving an entry can change what a file name resolves to. "x.tga" with SaveMask gives the
  // 16-bit POV surface only because it stands ahead of the Targa texture.
  EXPECT_EQ(names, expected);
  // Force Reset rebuilds the same list.
  FileTypeManager::Destroy();
  // The second list is compared by description, so the check holds whether or not the rebuilt
  // handlers have the same addresses.
  std::vector<std::string> again;
  for (const FileIO* h : FileTypeManager::Instance().Handlers()) again.push_back(DescriptionOf(h));
  EXPECT_EQ(again, expected);
}

// The mask filters before the order decides: "x.tga" finds the POV surface under SaveMask, but
// WriteTexture alone passes over it and reaches the Targa texture.
TEST_F(FileTypeRegistry, FindByExtensionMatchesWholePatternsAndCapabilities) {
  struct Case {
    const char* path;
    uint32_t mask;
    const char* handler;
  };
  const Case cases[] = {
      {"/a/b/x.png", 0xFFFFFFFFu, "Grayscale Image Surface"},
      {"/a/b/x.PNG", 0xFFFFFFFFu, "Grayscale Image Surface"},
      {"x.bmp", 0xFFFFFFFFu, "Grayscale Image Surface"},
      {"x.jpg", OpenMask, "Grayscale Image Surface"},
      {"x.hf2", OpenMask, "HF2 Surface"},
      {"x.HFZ", OpenMask, "HFZ Surface"},
      {"x.pcx", OpenMask, "PCX Texture"},
      // Saving by name looks only at handlers that write.
      {"x.png", SaveMask, "PNG Surface"},
      {"x.bmp", SaveMask, "8-bit BMP Surface (8-bit)"},
      // The 16-bit POV surface comes before the Targa texture in the list.
      {"x.tga", SaveMask, "16-bit POV TGA Surface"},
      {"x.tga", WriteTexture, "Targa Texture"},
      // Vistapro DEMs share ".dem": the name finds the USGS reader, which passes them on.
      {"x.dem", OpenMask, "USGS DEM Surface"},
      {"x.dem", SaveMask, "(none)"},
      {"x.bin", OpenMask, "Binary Surface"},
      {"x.bil", OpenMask, "(none)"},  // a BIL file is read through the import dialog's header button
      {"x.csv", OpenMask, "(none)"},
      {"x.csv", SaveMask, "CSV Data"},
      {"x.brs", SaveMask, "Brush Definition"},
      // The mesh writers name their extension without "*.": only the Save As list reaches them.
      {"x.dxf", SaveMask, "DXF Contour File"},
      {"x.obj", SaveMask, "(none)"},
      {"x.inc", 0xFFFFFFFFu, "(none)"},
      {"x.svg", SaveMask, "SVG Contour File"},
      {"x.fcw", SaveMask, "MS2 Contour File"},
      {"x.jpg", SaveMask, "(none)"},
      // Whole patterns: no substring of "*.bmp" or "*.hf2" matches.
      {"x.b", 0xFFFFFFFFu, "(none)"},
      {"x.hf", 0xFFFFFFFFu, "(none)"},
      {"x.", 0xFFFFFFFFu, "(none)"},
      {"noextension", 0xFFFFFFFFu, "(none)"},
      {"dir.png/noextension", 0xFFFFFFFFu, "(none)"},
  };
  auto& m = FileTypeManager::Instance();
  for (const Case& c : cases) EXPECT_EQ(DescriptionOf(m.FindByExtension(c.path, c.mask)), c.handler) << c.path;
}

TEST_F(FileTypeRegistry, FilterListsAndIndices) {
  auto& m = FileTypeManager::Instance();
  std::string open, save;
  // The returned count leaves out the closing "All Files" entry: with 23 handlers to open, index
  // 23 is still HFZ and index 24 yields null.
  EXPECT_EQ(m.BuildFilterString(open, OpenMask), 23);
  EXPECT_EQ(m.BuildFilterString(save, SaveMask), 30);
  EXPECT_EQ(open.rfind("Grayscale Image Surface (*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png;*.gif|", 0), 0u);
  EXPECT_NE(open.find("|HFZ Surface (*.hfz)|*.hfz|All Files (*.*)|*.*||"), std::string::npos);
  EXPECT_NE(save.find("|CSV Data (*.csv)|*.csv|All Files (*.*)|*.*||"), std::string::npos);
  EXPECT_EQ(save.rfind("PNG Surface (*.png)|*.png|", 0), 0u);
  // Filter indices start at 1 and count only the handlers the mask admits, so the same index means
  // different handlers for opening and saving: 1 is PNG Surface here, while the open list begins
  // with the grayscale image.
  EXPECT_EQ(DescriptionOf(m.FindByFilterIndex(1, SaveMask)), "PNG Surface");
  EXPECT_EQ(DescriptionOf(m.FindByFilterIndex(23, OpenMask)), "HFZ Surface");
  EXPECT_EQ(m.FindByFilterIndex(24, OpenMask), nullptr) << "All Files";
  // The pattern part is a bare "obj", which is why FindByExtension finds no handler for "x.obj"
  // although the Save As list offers it.
  EXPECT_NE(save.find("|3D Wavefront OBJ (*.obj)|obj|"), std::string::npos);
  EXPECT_EQ(DescriptionOf(m.FindByFilterIndex(30, SaveMask)), "CSV Data");
  EXPECT_EQ(m.FindByFilterIndex(31, SaveMask), nullptr) << "All Files";
}

TEST_F(FileTypeRegistry, FileTypesWindowListsEveryHandler) {
  // The answer has to be queued before the window is shown, since the scripted host replies from
  // its queue; the final state is then read from the recorded dialog.
  host().QueueDialog(platform::DialogAnswer(FileTypeManagerDlg::kTemplateId));
  ShowFileTypeManager();
  ASSERT_EQ(host().Dialogs().size(), 1u);
  const auto& state = host().Dialogs()[0].finalState;
  const auto& rows = state.Items(FileTypeManagerDlg::kList);
  ASSERT_EQ(rows.size(), FileTypeManager::Instance().Handlers().size());
  EXPECT_EQ(rows[0], "0\t776\tGrayscale Image Surface\tGrayscale Image Surface (*.bmp;*.jpg;*.png)\t"
                     "*.bmp;*.jpg;*.png;*.gif\t00010000");
  EXPECT_EQ(rows[2], "2\t776\tPNG Surface\tPNG Surface (*.png)\t*.png\t00030000");
  std::string save;
  FileTypeManager::Instance().BuildFilterString(save, SaveMask);
  // The expected text comes from BuildFilterString itself, so this checks which of the two filters
  // is shown, not its wording.
  EXPECT_EQ(state.Text(FileTypeManagerDlg::kFilterText), save) << "the Save filter until the box is set";
}

TEST_F(FileTypeRegistry, IdentifyTellsTheFormatsApart) {
  const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const uint8_t hf2[4] = {'H', 'F', '2', 0};
  // A minimal BMP header, 7 wide and 5 high at 8 bits a pixel. The unset bytes are zero, so
  // setting the low byte of each little-endian field is enough.
  uint8_t bmp[54] = {'B', 'M'};
  bmp[18] = 7;
  bmp[22] = 5;
  bmp[28] = 8;
  uint8_t pcx[128] = {10, 5, 1, 8};
  pcx[65] = 1;
  struct Case {
    const uint8_t* data;
    size_t size;
    const char* handler;
    int expected;
  };
  // A nonzero result means recognised, but its value depends on the handler: the same PNG bytes
  // give 0x10000 from the surface and 0x40000 from the texture. Three bytes of that signature are
  // too few and give 0.
  const Case cases[] = {
      {png, 8, "PNG Surface", 0x10000}, {png, 8, "PNG Texture", 0x40000}, {png, 3, "PNG Surface", 0},
      {hf2, 4, "HF2 Surface", 1},       {hf2, 4, "HFZ Surface", 0},       {bmp, 54, "8-bit BMP Surface (8-bit)", 0x10000},
      {bmp, 54, "BMP Texture", 0x10000}, {pcx, 128, "PCX Texture", 0x40000}, {png, 8, "PCX Texture", 0},
      {hf2, 4, "PNG Surface", 0},
  };
  for (const Case& c : cases) {
    const FileIO* found = nullptr;
    for (const FileIO* h : FileTypeManager::Instance().Handlers())
      if (DescriptionOf(h) == c.handler) found = h;
    // Stops here if a description was renamed, before the null pointer is used.
    ASSERT_NE(found, nullptr) << c.handler;
    EXPECT_EQ(found->Identify(c.data, c.size), c.expected) << c.handler;
  }
  bmp[22] = 4;  // too low
  // Index 11 is the 8-bit BMP surface, the twelfth name in the list test above; a handler inserted
  // before it shifts this index. Height 5 was accepted in the table, so the limit lies between 4
  // and 5.
  EXPECT_EQ(FileTypeManager::Instance().Handlers()[11]->Identify(bmp, 54), 0);
}

}  // namespace

namespace {

// A writer that is cancelled half-way: the old file stays and the user, who asked for the
// cancel, is not told of an error.
class CancelledWriter : public FileOperations::FileIOWithInfo {
 public:
  CancelledWriter() : FileIOWithInfo("Cancelled", "Cancelled (*.cnc)", "*.cnc", WriteSurface) {}
  int Read(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  // Leaves a partial file at the path it was given and still returns 0, so the cancel can be
  // noticed only through the progress object, not from the handler's result.
  int Write(SurfMap&, const std::string& path, const std::string&) const override {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      std::fputs("half", f);
      std::fclose(f);
    }
    GetTherm().Cancel();
    return 0;
  }
};

TEST_F(FileTypeRegistry, ACancelledWriteKeepsTheOldFileWithoutAMessage) {
  const std::string path = ::testing::TempDir() + "ferrow_cancelled_write.cnc";
  { std::ofstream(path) << "old"; }
  SurfMap surface;
  ASSERT_EQ(surface.SetSize(4, 4), 0);
  CancelledWriter writer;
  // The writer is passed in directly because it is not in the registry.
  const WriteResult result = WriteFile(surface, path, &writer);
  // A negative code with an empty message is how a cancel differs from success and from an error
  // worth showing.
  EXPECT_LT(result.code, 0);
  EXPECT_TRUE(result.message.empty()) << result.message;
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  // Had the partial output reached the user's file, this line would read "half".
  EXPECT_EQ(text, "old");
  std::remove(path.c_str());
}

}  // namespace
