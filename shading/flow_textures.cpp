// The flow displays of the texture: each sample's flow code as a grey, and the drainage counts as
// colour words.
#include <algorithm>

#include "core/array2d.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "generate/flow_directions.h"

namespace {

// Code 0 black up to code 9 (no lower neighbour) white, in even steps.
constexpr uint32_t kFlowGreys[10] = {0x000000, 0x1C1C1C, 0x383838, 0x555555, 0x717171,
                                     0x8D8D8D, 0xAAAAAA, 0xC6C6C6, 0xE2E2E2, 0xFFFFFF};

uint32_t FlowGrey(uint8_t code) {
  if (code >= 128) return kFlowGreys[0];
  return kFlowGreys[std::min<int>(code, 9)];
}

}  // namespace

bool SurfMap::DrawFlowDirectionMap() {
  VideoBuffer* tex = GetTexture();
  if (!tex || tex->IsEmpty() || !rows_) return false;
  Array2D<uint8_t> codes(width_, height_);
  if (!codes) return false;
  ProgressScope progress("Finding flow directions", 1);
  const int rc = SurfFindFlowDirections(*this, codes.rows());
  progress.End();
  if (rc != 0) return false;
  core::ParallelRows(0, height_, width_, [&](int y) {
    for (int x = 0; x < width_; ++x) tex->SetPixel(x, y, FlowGrey(codes[y][x]));
  });
  return false;
}

int SurfMap::DrawDrainageAreas(bool reverse) {
  VideoBuffer* tex = GetTexture();
  if (!tex || tex->IsEmpty() || !rows_) return 0;
  // The counts are made in the pixels themselves, a 32-bit word each in the rows' order, and then
  // put in the pixels' byte order: no grid of counts beside the texture (a gigabyte at 16384 a
  // side). Only a texture of another size needs a grid of its own, and takes the counts of the
  // samples it has.
  Array2D<uint32_t> own;
  uint32_t* words = reinterpret_cast<uint32_t*>(tex->GetBits());
  if (tex->GetWidth() != width_ || tex->GetHeight() != height_) {
    own = Array2D<uint32_t>(width_, height_);
    if (!own) return -1;
    words = own.data();
  }
  // The counts report progress as they go; Cancel in the progress window ends them.
  ProgressScope progress("Computing drainage areas", 1);
  const int rc = SurfFindDrainageArea(*this, words, DrainageDisplayPathLimit(width_, height_), reverse);
  progress.End();
  if (rc != 0) return -1;
  core::RowLoop display("Computing display", 3);
  display.Parallel(0, height_, width_, [&](int y) {
    const uint32_t* row = words + int64_t(y) * width_;
    for (int x = 0; x < width_; ++x) tex->SetPixel(x, y, row[x]);
  });
  return 0;
}
