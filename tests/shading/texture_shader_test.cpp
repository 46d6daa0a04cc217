/*
 * Checks the shaders that turn heights into texture pixels, from the registry that creates them
 * down to single grey values. Most tests build a small ramp whose slope is the same everywhere,
 * run a shader or a texture computation on its map and read pixels back from the map's own
 * texture. Scaling depends on the map's cached height range, so the range is refreshed after the
 * heights are written, or set by hand where a test needs clamping. The last test takes the longer
 * way through a document and its view and compares the result with direct lighting.
 */
#include "shading/texture_shader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "core/surf_map.h"
#include "shading/light_parms.h"
#include "shading/texture_contour_tracer.h"
#include "support/scripted_fixture.h"

namespace {

// An 8 x 8 ramp rising one unit per column eastwards.
struct Ramp {
  SurfMap map;
  // Height depends on the column alone: base + step * x. UpdateMinMax has to follow the loop,
  // because the shaders scale by the cached range and not by the samples.
  explicit Ramp(int w = 8, int h = 8, float base = 0.0f, float step = 1.0f) {
    map.SetSize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) map.GetRows()[y][x] = base + step * x;
    map.UpdateMinMax(false);
  }
  // Returns the low byte after checking that the three colour bytes agree, so a coloured pixel
  // fails here instead of passing as grey.
  uint32_t Grey(int x, int y) const {
    const uint32_t p = map.GetTexture()->GetPixel(x, y);
    EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
    EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
    return p & 0xFF;
  }
};

// The index is the position in the registry, 0 to 7. At returns null past the end and the result
// is used unchecked, so a larger index must not be passed. The caller owns the shader.
std::unique_ptr<TextureShader> Make(int index) {
  return std::unique_ptr<TextureShader>(TextureShaderRegistry::Instance().At(index)->Create(nullptr));
}

TEST(TextureShaderRegistry, MenuOrderAndSetup) {
  const char* menu[] = {"Ferrow Shader", "Grayscale Phase Shader", "Grayscale Slope Shader", "Grayscale Bump Shader",
                        "Grayscale Lighted", "Grayscale Sea Mask", "Contour Shader",
                        "Grayscale Relative Elevation Shader"};
  const bool noSetup[] = {false, true, true, true, false, false, false, true};
  TextureShaderRegistry& reg = TextureShaderRegistry::Instance();
  ASSERT_EQ(reg.Count(), 8);
  for (int i = 0; i < 8; ++i) {
    TextureShaderInfo info;
    reg.At(i)->GetInfo(&info);
    EXPECT_EQ(info.menuText, menu[i]);
    EXPECT_EQ(info.hasNoSetup, noSetup[i]) << i;
  }
  // One past the last shader gives null, so a caller can ask for an index without checking the
  // count first.
  EXPECT_EQ(reg.At(8), nullptr);
}

// Hand-computed on the ramp: the 3 x 3 normal is (-6/7, 0, 1) / |.| everywhere (edges clamp to a
// difference of 3 over a range of 7 scaled alike in x only... and keep the same direction).
TEST(TextureShaders, GreyShadersOnARamp) {
  struct Case {
    int index;
    int x;
    uint32_t grey;
  } cases[] = {
      {1, 3, 191},  // phase: (pi + pi/2) * 255 / 2pi
      {2, 3, 139},  // slope: atan2(1, 6/7) * 2/pi * 255
      {3, 7, 254},  // bump: 7 * (255 / 7) in single precision falls just short of 255
      {3, 1, 36},   // bump: 255 / 7
      {4, 3, 219},  // light from 315/45: (0.5 * 6/7 + 0.7071) / |n| * 255
      {5, 0, 255},  // sea mask: height 0 at level 0 is sea, white
      {5, 1, 0},
      {7, 3, 0},    // relative elevation: every sample differs by 1, the span is 0
  };
  for (const Case& c : cases) {
    Ramp r;
    auto shader = Make(c.index);
    ASSERT_TRUE(shader->Shade(&r.map, nullptr, false)) << c.index;
    // The grey is cut off and not rounded: phase gives 191.25 and becomes 191, slope gives 139.96
    // and becomes 139. Row 4 is as good as another, since the rows are alike.
    EXPECT_EQ(r.Grey(c.x, 4), c.grey) << "shader " << c.index << " column " << c.x;
  }
}

TEST(TextureShaders, DefaultShaderIsTheLighting) {
  Ramp a, b;
  LightParms light;
  auto shader = Make(0);
  // The shader keeps a plain pointer, so light is declared before it and outlives it.
  shader->lighting = &light;
  ASSERT_TRUE(shader->Shade(&a.map, nullptr, false));
  // The corners are inclusive, so 7, 7 covers the full 8 x 8 texture, and the comparison below can
  // take in all its bytes.
  light.Shade(b.map, *b.map.GetTexture(), 0, 0, 7, 7);
  EXPECT_EQ(0, std::memcmp(a.map.GetTexture()->GetBits(), b.map.GetTexture()->GetBits(), 8 * 8 * 4));
}

TEST(ContourLevels, EveryMultipleInsideTheRange) {
  struct Case {
    float lo, hi, interval;
    std::vector<float> levels;
  } cases[] = {
      {20, 95, 10, {20, 30, 40, 50, 60, 70, 80, 90}},
      {-23, 5, 10, {-20, -10, 0}},
      {0.5f, 0.7f, 1, {}},
      {0, 10, 0, {}},
  };
  // A bound that is itself a multiple counts, as 20 does. From -23 the first level is -20, the
  // next multiple inside the range. An interval of 0 gives no levels.
  for (const Case& c : cases) EXPECT_EQ(ContourMultiples(c.lo, c.hi, c.interval), c.levels) << c.lo << ".." << c.hi;
}

TEST(TextureShaders, ContourShaderDrawsEveryLevelOfARamp) {
  Ramp r(16, 8, 20.0f, 5.0f);  // 20 .. 95, a level every second column
  auto shader = Make(6);
  ASSERT_TRUE(shader->Shade(&r.map, nullptr, false));
  for (int x = 0; x < 16; ++x) {
    const uint32_t p = r.map.GetTexture()->GetPixel(x, 4);
    if (x % 2 == 0) EXPECT_NE(p, 0x404000u) << "level " << 20 + 5 * x << " at column " << x;
    else EXPECT_EQ(p, 0x404000u) << x;
  }
}

TEST(TextureShaders, ContourShaderWidensTheRange) {
  Ramp r(16, 8, 20.0f, 5.0f);
  // The cached range is made narrower than the true heights of 20 to 95. Shading a small rectangle
  // must still bring back the range of the whole map and report it through rangeChanged.
  r.map.SetMinMax(30.0f, 60.0f);
  // The cast holds because index 6 is the contour shader. The released pointer passes to owner on
  // the next line, which deletes it through the base class.
  auto* contour = static_cast<FerrowShader::Shader_Contour*>(Make(6).release());
  std::unique_ptr<TextureShader> owner(contour);
  TextureRect small{5, 3, 6, 4};
  contour->Shade(&r.map, &small, false);
  float lo, hi;
  r.map.GetMinMax(lo, hi);
  EXPECT_EQ(lo, 20.0f);
  EXPECT_EQ(hi, 95.0f);
  EXPECT_TRUE(contour->rangeChanged);
}

TEST(TextureComputations, FlatAndClampedEncodings) {
  Ramp flat(4, 4, 3.0f, 0.0f);
  flat.map.ComputeNormalMap(1.0f);
  // Red is the low byte, so this is red 0x80, green 0x80, blue 0xFF: a normal pointing straight
  // up. The flat map also has a height range of zero, which the 16-bit image must turn into 0.
  EXPECT_EQ(flat.map.GetTexture()->GetPixel(1, 1), 0xFF8080u);
  flat.map.ComputeRG16Image();
  EXPECT_EQ(flat.map.GetTexture()->GetPixel(1, 1), 0u);
  Ramp r(4, 4, 0.0f, 1.0f);
  r.map.SetMinMax(0.0f, 1.0f);  // heights above the cached maximum clamp
  r.map.ComputeRG16Image();
  EXPECT_EQ(r.map.GetTexture()->GetPixel(3, 0), 65535u);
  r.map.ComputeRGB24Image();
  EXPECT_EQ(r.map.GetTexture()->GetPixel(3, 0), 0xFFFFFFu);
}

TEST(TextureComputations, RgbToGrayIsALuminance) {
  Ramp r(4, 4);
  r.map.GetTexture()->Fill(0x0000FF);  // pure red
  r.map.TransferTextureComponents(7);
  EXPECT_EQ(r.map.GetTexture()->GetPixel(0, 0), 76u * 0x010101u);  // 0.3 * 255
  // The first transfer overwrote the texture with grey, so it is filled again before component 8
  // is tried on the same red.
  r.map.GetTexture()->Fill(0x0000FF);
  r.map.TransferTextureComponents(8);
  EXPECT_EQ(r.map.GetTexture()->GetPixel(0, 0), 0xFFFFFFu);
}

TEST(TextureComputations, ContourMapCancelStops) {
  Ramp r(16, 8, 20.0f, 5.0f);
  LightParms light;
  // The progress object is shared by the program, so a cancel asked for before the call reaches
  // ComputeContourMap. The call returns -1 and leaves the flag cleared; otherwise the second run
  // would stop too.
  GetTherm().Cancel();
  EXPECT_EQ(r.map.ComputeContourMap(10.0f, light), -1);
  EXPECT_FALSE(GetTherm().IsCancelled());
  EXPECT_EQ(r.map.ComputeContourMap(10.0f, light), 0);
}

class ShadingDocTest : public ScriptedHostTest {};

TEST_F(ShadingDocTest, RecomputeTextureThroughTheViewUsesTheLighting) {
  FerrowDoc::ResetFirstDocument();
  FerrowDoc doc;
  FerrowView view(&doc);
  ASSERT_TRUE(doc.OnNewDocument());
  SurfMap* s = doc.GetSurface();
  s->GetRows()[10][10] = 50.0f;
  s->UpdateMinMax(false);
  ASSERT_EQ(s->RecomputeTexture(false), 0);
  LightParms reference;
  // A flat map of the document's size with the same single peak, so both textures come from equal
  // heights and can be compared at the peak.
  Ramp same(s->GetWidth(), s->GetHeight(), 0.0f, 0.0f);
  same.map.GetRows()[10][10] = 50.0f;
  same.map.UpdateMinMax(false);
  reference.Shade(same.map, *same.map.GetTexture(), 0, 0, s->GetWidth() - 1, s->GetHeight() - 1);
  EXPECT_EQ(s->GetTexture()->GetPixel(10, 10), same.map.GetTexture()->GetPixel(10, 10));
  EXPECT_NE(s->GetTexture()->GetPixel(10, 10), 0xCDCD9Fu);
}

}  // namespace
