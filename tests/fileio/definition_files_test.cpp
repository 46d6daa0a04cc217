// Lighting, brush and surface definition files through the file road of a document.
#include "fileio/definition_files.h"

#include <fstream>

#include "fileio/height_grid.h"
#include "format_test_support.h"
#include "generate/frac_parms.h"
#include "shading/light_parms.h"
#include "shell/ferrow_doc.h"
#include "tools/surf_brush.h"

namespace {

using namespace FileOperations;

class DefinitionFiles : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    FerrowDoc::ResetFirstDocument();
    profile().WriteInt("Map", "XSize", 8);
    profile().WriteInt("Map", "YSize", 6);
    doc_ = std::make_unique<FerrowDoc>();
    ASSERT_TRUE(doc_->OnNewDocument());
    SetCurrentBrush(std::make_unique<SurfBrush>());
  }
  void TearDown() override {
    doc_.reset();
    DeleteCurrentBrush();
    FormatTest::TearDown();
  }
  SurfMap& Surface() { return *doc_->GetSurface(); }
  std::unique_ptr<FerrowDoc> doc_;
};

TEST_F(DefinitionFiles, ReadsTakeEveryBlockAndWritesOne) {
  // Two FracParms blocks: the second wins, and keywords it leaves out take the defaults.
  FracParms f;
  f.H = 0.25;
  doc_->SetFracParms(f);
  ASSERT_EQ(Handler("Surface Definition").Read(Surface(), Data("handmade/two-blocks.srf"), ""), 0);
  doc_->GetFracParms(f);
  EXPECT_EQ(f.seed, 99);
  EXPECT_EQ(f.type, 2);
  EXPECT_EQ(f.H, FracParms().H);
  ASSERT_EQ(Handler("Surface Definition").Write(Surface(), Temp("s.srf"), ""), 0);
  doc_->SetFracParms(FracParms());
  ASSERT_EQ(Handler("Surface Definition").Read(Surface(), Temp("s.srf"), ""), 0);
  doc_->GetFracParms(f);
  EXPECT_EQ(f.seed, 99);

  ASSERT_EQ(Handler("Lighting Definition").Read(Surface(), Data("handmade/ambient.lgt"), ""), 0);
  EXPECT_DOUBLE_EQ(doc_->GetLightParms()->Ambient, 0.3);
  EXPECT_DOUBLE_EQ(doc_->GetLightParms()->SeaLevel, 12.5);
  ASSERT_EQ(Handler("Lighting Definition").Write(Surface(), Temp("l.lgt"), ""), 0);
  doc_->GetLightParms()->Ambient = 0.9;
  ASSERT_EQ(Handler("Lighting Definition").Read(Surface(), Temp("l.lgt"), ""), 0);
  EXPECT_DOUBLE_EQ(doc_->GetLightParms()->Ambient, 0.3);

  ASSERT_EQ(Handler("Brush Definition").Read(Surface(), Data("handmade/soft.brs"), ""), 0);
  SurfBrush& brush = GetCurrentBrush();
  EXPECT_EQ(brush.width, 7);
  EXPECT_EQ(brush.height, 9);
  EXPECT_EQ(brush.Value, 2.5f);
  EXPECT_TRUE(brush.AutoRotate);
  EXPECT_TRUE(brush.InvertImage);
  EXPECT_EQ(brush.FileName, "a \"quoted\" name.png");
  ASSERT_EQ(Handler("Brush Definition").Write(Surface(), Temp("b.brs"), ""), 0);
  const BrushParms saved = brush.Parms();
  SetCurrentBrush(std::make_unique<SurfBrush>());
  ASSERT_EQ(Handler("Brush Definition").Read(Surface(), Temp("b.brs"), ""), 0);
  EXPECT_TRUE(GetCurrentBrush().Parms() == saved);
}

// A file that holds no block of the handler's kind is refused with a message, and nothing changes.
TEST_F(DefinitionFiles, FilesWithoutTheirBlockAreRefused) {
  std::string noise;
  uint32_t state = 7;
  for (int i = 0; i < 4000; ++i) noise += char((state = state * 1664525u + 1013904223u) >> 24);
  std::ofstream(Temp("random.def"), std::ios::binary) << noise;
  std::ofstream(Temp("other.def")) << "ColorList\nGamma 1\nColorListEnd\n";
  const BrushParms brush = GetCurrentBrush().Parms();
  const double ambient = doc_->GetLightParms()->Ambient;
  const std::pair<const char*, const char*> handlers[] = {
      {"Lighting Definition", "LightParms"}, {"Brush Definition", "Brush"}, {"Surface Definition", "FracParms"}};
  for (const auto& [handler, keyword] : handlers)
    for (const char* file : {"random.def", "other.def"}) {
      EXPECT_LT(Handler(handler).Read(Surface(), Temp(file), ""), 0) << handler << " " << file;
      EXPECT_EQ(TakeReadProblem(), std::string("the file holds no \"") + keyword + "\" block") << handler;
    }
  EXPECT_TRUE(GetCurrentBrush().Parms() == brush);
  EXPECT_EQ(doc_->GetLightParms()->Ambient, ambient);
}

// Files whose reading once cost far more than their bytes (tests/data/hostile): thousands of
// blocks, and expressions that are costly to evaluate, read at the cost of their text.
TEST_F(DefinitionFiles, CostlyFilesReadAtTheCostOfTheirText) {
  ASSERT_EQ(Handler("Brush Definition").Read(Surface(), Data("hostile/expensive-expressions.brs"), ""), 0);
  EXPECT_EQ(GetCurrentBrush().width, 1025);
  EXPECT_FALSE(GetCurrentBrush().HasTables()) << "the mask waits until the brush is used";
  ASSERT_EQ(Handler("Brush Definition").Read(Surface(), Data("hostile/brushes-3000.brs"), ""), 0);
  EXPECT_EQ(GetCurrentBrush().Type, 0x3001) << "the last of the 3000 brushes";
  ASSERT_EQ(Handler("Lighting Definition").Read(Surface(), Data("hostile/lighting-20000-blocks.lgt"), ""), 0);
  EXPECT_EQ(doc_->GetLightParms()->fracParms.seed, 1000 + 19999) << "the last of the 20,000 blocks";
}

TEST_F(DefinitionFiles, MissingOrUnwritableFilesFail) {
  // Both used to report success: a lost save, or a missing file opened as if read.
  for (const char* handler : {"Lighting Definition", "Brush Definition", "Surface Definition"}) {
    EXPECT_LT(Handler(handler).Read(Surface(), Temp("missing.def"), ""), 0) << handler;
    EXPECT_NE(TakeReadProblem(), "") << handler;
    EXPECT_LT(Handler(handler).Write(Surface(), Temp("no-such-folder/x.def"), ""), 0) << handler;
  }
  // A surface without a document has no lighting to take.
  SurfMap loose;
  EXPECT_LT(Handler("Lighting Definition").Read(loose, Data("handmade/ambient.lgt"), ""), 0);
}

}  // namespace
