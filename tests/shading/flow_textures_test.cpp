/*
 * Checks the textures that show water flow over a height map: the direction map, with one grey per
 * code, and the drainage areas, whose pixels are raw counts. Fill sets up a small surface from a
 * formula, a draw call writes the surface's own texture, and the pixels are compared with tables
 * worked out by hand. Further tests cancel the computation midway and run the same displays by
 * name from a batch script.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "batch/batch_runner.h"
#include "core/doc_context.h"
#include "core/png_image.h"
#include "core/surf_map.h"
#include "core/video_buffer.h"
#include "shading/shading_commands.h"
#include "support/surface_test_doubles.h"

namespace {

template <typename F>
void Fill(SurfMap& map, int w, int h, F f) {
  // A failed assertion here leaves only Fill; the calling test goes on.
  ASSERT_EQ(0, map.SetSize(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) map.GetRows()[y][x] = f(x, y);
  // Heights are written straight into the rows, so the range is brought up to date afterwards.
  map.UpdateMinMax(false);
}

// Code c has the grey 255 * c / 9, cut to a whole number: code 4 gives 113, or 0x71, and the pit's
// 9 gives white. Codes run from 0 for south through 2 for east, 4 for north and 6 for west, so the
// cell south of the pit, draining north, has code 4.
TEST(FlowDirectionMap, EachCodeHasItsGrey) {
  // A pit in the middle of 3 x 3: the eight around it take the eight codes, the pit code 9.
  SurfMap map;
  Fill(map, 3, 3, [](int x, int y) { return x == 1 && y == 1 ? 0.0f : 10.0f; });
  EXPECT_FALSE(map.DrawFlowDirectionMap());
  const uint32_t expected[3][3] = {
      // south row first
      {0x555555, 0x717171, 0x8D8D8D},  // codes 3 4 5
      {0x383838, 0xFFFFFF, 0xAAAAAA},  // codes 2 9 6
      {0x1C1C1C, 0x000000, 0xC6C6C6},  // codes 1 0 7
  };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(map.GetTexture()->GetPixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(DrainageAreasDisplay, PixelsHoldTheCounts) {
  // A valley along column 2 falling south (height |x - 2| + y).
  SurfMap map;
  Fill(map, 5, 4, [](int x, int y) { return float(std::abs(x - 2) + y); });
  // Each cell counts itself and all that drains into it. At (2, 1) that is 1 + 4 from the north +
  // 2 + 2 from the diagonals = 9, and the outlet at (2, 0) gathers all 20 cells.
  const uint32_t down[4][5] = {{1, 3, 20, 3, 1}, {1, 2, 9, 2, 1}, {1, 2, 4, 2, 1}, {1, 1, 1, 1, 1}};
  const uint32_t up[4][5] = {{2, 1, 1, 1, 2}, {1, 1, 1, 1, 1}, {2, 1, 2, 1, 2}, {2, 1, 3, 1, 2}};
  for (bool reverse : {false, true}) {
    test::RecordingTherm therm;
    test::ScopedTherm scope(therm);
    // A colour that is no possible count, so a pixel left undrawn would show.
    map.GetTexture()->Fill(0xABCDEF);
    map.DrawDrainageAreas(reverse);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(map.GetTexture()->GetPixel(x, y), (reverse ? up : down)[y][x]) << reverse << " " << x << "," << y;
    EXPECT_EQ(therm.begins, (std::vector<std::string>{"Computing drainage areas", "Computing display"}));
    EXPECT_EQ(therm.ends, 2);
  }
}

// The drainage displays count in the texture's own pixels: a cancel returns -1 and the command's
// road puts the texture back.
TEST(FlowDisplays, ACancelledFlowComputationLeavesTheTexture) {
  SurfMap map;
  Fill(map, 6, 5, [](int x, int y) { return float(x * y); });
  DocContext context;
  context.surface = &map;
  // 0 is the direction map, 1 the drainage areas and 2 their reverse; the query number says at
  // which check the cancel arrives.
  for (int display = 0; display < 3; ++display) {
    for (int query : {1, 2}) {
      if (display == 0 && query == 2) continue;  // the direction map asks only once
      test::QueryCancelTherm therm;
      therm.cancelAtQuery = query;
      test::ScopedTherm scope(therm);
      map.GetTexture()->Fill(0x123456);
      if (display == 0) {
        map.DrawFlowDirectionMap();
      } else {
        // The drainage displays need this wrapper to restore the texture, while the direction map
        // above is called directly and must leave it untouched by itself.
        EXPECT_EQ(RunTextureChange(context, "Drainage Areas", [&](SurfMap& s) { return s.DrawDrainageAreas(display == 2); }), -1);
      }
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(map.GetTexture()->GetPixel(x, y), 0x123456u) << display << " " << query;
      EXPECT_FALSE(therm.cancelled);
    }
  }
}

TEST(FlowDisplays, DocumentCommandsRunFromABatch) {
  auto dir = std::filesystem::temp_directory_path() / "ferrow_flow_textures_test";
  std::filesystem::create_directories(dir);
  const std::string neighbours = (dir / "neighbours.png").string(), drainage = (dir / "drainage.png").string();
  std::ostringstream out, err;
  // The forward display runs after the reverse one and before the second save, so drainage.png
  // holds the forward counts. The reverse run is checked only through the status.
  const int status = ferrow::RunBatchScript("new 32 32\n"
                                            "run \"8-way Neighbors\"\n"
                                            "texture " + neighbours + "\n"
                                            "run \"Reverse Drainage Areas\"\n"
                                            "run \"Drainage Areas\"\n"
                                            "texture " + drainage + "\n",
                                            out, err);
  EXPECT_EQ(status, 0) << err.str();
  for (const std::string& path : {neighbours, drainage}) {
    VideoBuffer image;
    ASSERT_EQ(0, ReadPngImage(path, image, false)) << path;
    ASSERT_EQ(image.GetWidth(), 32);
    ASSERT_EQ(image.GetHeight(), 32);
  }
  // Every walk counts its own start, so no drainage pixel is black.
  VideoBuffer image;
  ASSERT_EQ(0, ReadPngImage(drainage, image, false));
  // The mask keeps all three colour bytes, since a count such as 256 has a low byte of zero.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_NE(image.GetPixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
  std::filesystem::remove_all(dir);
}

}  // namespace
