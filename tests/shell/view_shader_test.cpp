// Switching the texture shader from the Texture menu's entries.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "batch/batch_runner.h"
#include "core/command_ids.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "core/surf_map.h"
#include "fileio/file_io.h"
#include "shading/texture_shader.h"
#include "support/document_fixture.h"

namespace {

class ViewShaderTest : public DocumentViewTest {
 protected:
  // Gives the surface waves in both directions so that slopes and heights vary across the picture,
  // then relights it, since the heights were written straight into the rows. Each test therefore
  // starts with a lit texture.
  void SetUp() override {
    OpenDocument(48, 40);
    SurfMap& s = *doc_->GetSurface();
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 48; ++x) s.GetRows()[y][x] = 100.0f * std::sin(x * 0.3f) * std::cos(y * 0.2f);
    view_->OnRecomputeLighting();
  }
  // Returns a copy, because the tests compare it with the texture after later redraws. At four
  // bytes a pixel, the 48 by 40 texture gives 7680 bytes.
  std::vector<uint8_t> Texture() {
    VideoBuffer* t = doc_->GetSurface()->GetTexture();
    return std::vector<uint8_t>(t->GetBits(), t->GetBits() + t->GetPixelCount() * 4);
  }
};

TEST_F(ViewShaderTest, EveryShaderColoursTheTextureAndTheMenuFollows) {
  const std::vector<uint8_t> lit = Texture();
  const int count = TextureShaderRegistry::Instance().Count();
  // Entry 0 is the plain lighting, for which GetShader returns null. With no further entry the
  // loop below would pass without testing anything.
  ASSERT_GT(count, 1);
  for (int i = 1; i < count; ++i) {
    view_->OnSelectShader(cmd::kCmdShaderFirst + i);
    EXPECT_EQ(view_->GetShaderIndex(), i);
    ASSERT_NE(view_->GetShader(), nullptr);
    EXPECT_NE(Texture(), lit) << "shader " << i;
    auto entries = view_->ShaderMenuEntries();
    ASSERT_EQ(int(entries.size()), count);
    // Just the current entry may carry the check mark, so each one is compared, including entry 0.
    for (int k = 0; k < count; ++k) EXPECT_EQ(entries[k].checked, k == i);
  }
  view_->OnSelectShader(cmd::kCmdShaderFirst);
  EXPECT_EQ(view_->GetShader(), nullptr);
  EXPECT_EQ(Texture(), lit) << "back to the lighting gives the lit texture again";
}

// The lighting relights a region with its far column and row (a dab's own edge, and the neighbours
// whose light the dab changed); nothing before the region is touched.
TEST_F(ViewShaderTest, TheLightingRelightsTheRegionWithItsFarEdge) {
  VideoBuffer& t = *doc_->GetSurface()->GetTexture();
  const std::vector<uint8_t> lit = Texture();
  // Paints over the lit texture with one flat colour, so that any pixel ShadeRegion writes can be
  // told from those it leaves alone.
  t.Fill(0x123456);
  const uint32_t* now = reinterpret_cast<const uint32_t*>(t.GetBits());
  const uint32_t* want = reinterpret_cast<const uint32_t*>(lit.data());
  // Read back from the texture instead of using the constant, so the test does not depend on how
  // Fill stores a colour.
  const uint32_t untouched = now[0];
  // Both far edges count as inside: columns 10 to 20 and rows 8 to 16 make 11 by 9, or 99 relit
  // pixels.
  ASSERT_EQ(view_->ShadeRegion(10, 8, 20, 16, false), 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x) {
      const bool inside = x >= 10 && x <= 20 && y >= 8 && y <= 16;
      EXPECT_EQ(now[y * 48 + x], inside ? want[y * 48 + x] : untouched) << x << "," << y;
    }
}

TEST_F(ViewShaderTest, ReselectingTheCurrentShaderRecomputesNothing) {
  view_->OnSelectShader(25001);
  // Taken after the first selection, which may refresh; the second one must leave the count as it
  // is.
  int refreshes = view_->RefreshCount();
  view_->OnSelectShader(25001);
  EXPECT_EQ(view_->RefreshCount(), refreshes);
  EXPECT_TRUE(host().Messages().empty());
}

TEST_F(ViewShaderTest, AnUnknownEntryIsRefused) {
  view_->OnSelectShader(cmd::kCmdShaderFirst + 70);
  ASSERT_EQ(host().MessageTexts().size(), 1u);
  // The message gives the offset from the first shader command, not the command id, and the view
  // stays on entry 0.
  EXPECT_EQ(host().MessageTexts()[0], "Error creating shader index 70");
  EXPECT_EQ(view_->GetShaderIndex(), 0);
}

TEST(BatchShaders, WritesTheTextureThroughAShader) {
  std::ostringstream out, err;
  std::string path = ::testing::TempDir() + "ferrow_contour_shader.png";
  // The script's run line picks the shader by its menu text, and the texture line writes the
  // picture as it stands at that point.
  int rc = ferrow::RunBatchScript("new 32 32\nrun \"Contour Shader\"\ntexture " + path + "\n", out, err);
  EXPECT_EQ(rc, 0) << err.str();
}

}  // namespace

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "generate/frac_noise.h"
#include "generate/frac_parms.h"
#include "generate/random_generator.h"
#include "support/scripted_host.h"

namespace {

// A fractal-noise surface saved as a 16-bit PNG, shaded by the lighting and by every shader
// through ferrow-batch: each texture differs from the others.
TEST(BatchShaders, NoiseSurfaceThroughTheLightingAndEveryShader) {
  namespace fs = std::filesystem;
  // Its own folder: other runs of the suite may share the temporary folder.
  fs::path dir = fs::path(::testing::TempDir()) / ("ferrow_noise_shaders_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string heights = (dir / "noise.png").string();
  {
    FracParms parms;
    RandomGeneratorFerrow rng;
    // noise is handed pointers to parms and rng, which are declared before it and so outlive it.
    FracNoise noise(&parms, &rng);
    SurfMap s;
    s.SetSize(64, 64);
    // Steps of 1/16 take the 64 samples from 0 to 3.9375 in noise space, and the factor of 1000
    // spreads the values into usable heights.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) s.GetRows()[y][x] = float(1000.0 * noise.Evaluate(x / 16.0, y / 16.0, 0.5));
    s.UpdateMinMax(false);
    platform::ScopedScriptedHost host;
    FileOperations::FileTypeManager::Destroy();
    const FileOperations::FileIO* png = FileOperations::FileTypeManager::Instance().FindByExtension(heights, SaveMask);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(png->Write(s, heights, ""), 0);
  }
  // The lighting is saved first. Each shader then adds a run line and a texture line, so every
  // saved file shows the shader run just before it.
  std::string script = "open " + heights + "\nrun \"Recompute Lighting\"\ntexture " + (dir / "lit.png").string() + "\n";
  const int count = TextureShaderRegistry::Instance().Count();
  for (int i = 1; i < count; ++i) {
    TextureShaderInfo info;
    TextureShaderRegistry::Instance().At(i)->GetInfo(&info);
    script += "run \"" + info.menuText + "\"\ntexture " + (dir / ("shader" + std::to_string(i) + ".png")).string() + "\n";
  }
  std::ostringstream out, err;
  ASSERT_EQ(ferrow::RunBatchScript(script, out, err), 0) << err.str();
  // Index 0 is the lighting and index i is shader i, so a failure reading "0 vs 3" means shader 3
  // gave the same picture as the lighting.
  std::vector<std::string> contents;
  for (const auto& name : {std::string("lit")}) {
    std::ifstream f(dir / (name + ".png"), std::ios::binary);
    contents.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  for (int i = 1; i < count; ++i) {
    std::ifstream f(dir / ("shader" + std::to_string(i) + ".png"), std::ios::binary);
    contents.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  for (size_t a = 0; a < contents.size(); ++a) {
    // A file that could not be opened reads as empty, which this catches.
    EXPECT_GT(contents[a].size(), 100u);
    for (size_t b = a + 1; b < contents.size(); ++b) EXPECT_NE(contents[a], contents[b]) << a << " vs " << b;
  }
  fs::remove_all(dir);
}

}  // namespace
