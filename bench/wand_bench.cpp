// The magic wand on a fractal surface of 8192 samples a side: one click selecting about half of
// it, the range test, the region fill and the combine into the mask included.
//
// BM_MagicWand: the wand's selection of the mask (replace, no feather). BM_OpenCvFloodFill (when
// OpenCV's imgproc is found): cv::floodFill on the same heights as a 32-bit float image, 4-connected,
// with the same fixed range around the seed's height, into a cleared mask only (the image is not
// written), the mask's clearing included as the wand's own scratch is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/fractal_terrain.h"
#include "core/selection.h"
#include "core/surf_map.h"
#include "tools/wand_move_tools.h"

#ifdef FERROW_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// The terrain and a click: the seed sample and the tolerance that select about half of it.
struct WandScene {
  SurfMap surface;
  int x = 0, y = 0;
  float tolerance = 0;
  bool ok = false;

  explicit WandScene(int n) {
    if (!MakeFractalTerrain(surface, n, {8, -4.0, 8.0, 0.0, false})) return;
    float** rows = surface.GetRows();
    // The range from the lowest height to the 60th percentile (of a sparse sample) around its
    // middle: the low ground joined to the seed is about half of the map.
    std::vector<float> some;
    for (int j = 0; j < n; j += 16)
      for (int i = 0; i < n; i += 16) some.push_back(rows[j][i]);
    std::sort(some.begin(), some.end());
    const float low = some.front(), high = some[some.size() * 6 / 10];
    const float middle = (low + high) / 2;
    tolerance = (high - low) / 2;
    // The seed: the sample nearest the middle height among the lowest ground's neighbours.
    float best = 1e30f;
    for (int j = 0; j < n; j += 7)
      for (int i = 0; i < n; i += 7)
        if (std::abs(rows[j][i] - middle) < best) best = std::abs(rows[j][i] - middle), x = i, y = j;
    ok = true;
  }
};

WandScene& Scene(int n) {
  static std::unique_ptr<WandScene> scene;
  if (!scene || scene->surface.GetWidth() != n) {
    scene.reset();
    scene = std::make_unique<WandScene>(n);
  }
  return *scene;
}

void BM_MagicWand(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  WandScene& s = Scene(n);
  if (!s.ok) {
    state.SkipWithError("cannot allocate the surface");
    return;
  }
  Selection& mask = *s.surface.GetSelection();
  for (auto _ : state) uitool::SelectWandRegion(s.surface, s.x, s.y, s.tolerance, kSelectReplace, 0);
  int64_t selected = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) selected += mask.GetByte(i, j) != 0;
  state.counters["selected"] = double(selected) / (double(n) * n);
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_MagicWand)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef FERROW_HAVE_OPENCV
void BM_OpenCvFloodFill(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  WandScene& s = Scene(n);
  if (!s.ok) {
    state.SkipWithError("cannot allocate the surface");
    return;
  }
  // The rows are one block, row 0 first: the image's row j is the surface's row j.
  cv::Mat image(n, n, CV_32F, s.surface.GetRows()[0]);
  cv::Mat mask(n + 2, n + 2, CV_8U);
  const float v = s.surface.GetRows()[s.y][s.x];
  int area = 0;
  for (auto _ : state) {
    mask.setTo(0);
    area = cv::floodFill(image, mask, cv::Point(s.x, s.y), cv::Scalar(0), nullptr, cv::Scalar(s.tolerance),
                         cv::Scalar(s.tolerance), 4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
  }
  state.counters["selected"] = double(area) / (double(n) * n);
  (void)v;
  state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}
BENCHMARK(BM_OpenCvFloodFill)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
