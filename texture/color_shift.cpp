/*
 * Changes a texture's colours in place through a table built once per call, which the rows only
 * read and can therefore share when they run in parallel. With progress the same row step runs
 * under a cancellable loop.
 */
#include "texture/color_shift.h"

#include <cstdint>

#include "core/parallel_rows.h"
#include "core/video_buffer.h"
#include "shading/shade_math.h"
#include "core/row_loop.h"

int AdjustTextureColorShift(VideoBuffer& texture, float offset1, float scale, float offset2, float minimum,
                            float maximum, bool progress) {
  const int w = texture.GetWidth(), h = texture.GetHeight();
  if (texture.IsEmpty()) return 0;
  // The 256 results of one channel, so every pixel is a table look-up.
  uint8_t table[256];
  for (int c = 0; c < 256; ++c) {
    float v = (static_cast<float>(c) + offset1) * scale + offset2;
    if (!(v >= minimum)) v = minimum;  // NaN takes the minimum
    // Tested last, so the maximum wins where the minimum is the larger of the two.
    if (v > maximum) v = maximum;
    // With a maximum of 300, a bounded result of 300 is stored as 300 - 256 = 44.
    table[c] = static_cast<uint8_t>(shading::TruncSat(v) & 0xFF);
  }
  auto shiftRow = [&](int y) {
    uint8_t* row = texture.GetRow(y);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = row + 4 * static_cast<int64_t>(x);
      p[0] = table[p[0]];
      p[1] = table[p[1]];
      p[2] = table[p[2]];
      p[3] = 0;
    }
  };
  if (!progress) {
    core::ParallelRows(0, h, w, shiftRow);
    return 0;
  }
  core::RowLoop loop("Shifting texture colors", 7);
  return loop.Finish(loop.Parallel(0, h, w, shiftRow));
}
