#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "core/surf_map.h"
#include "texture/map_projection_dlg.h"
#include "texture/map_projections.h"

namespace {

// A world of 4096 x 4096 samples whose texture differs from pixel to pixel.
const SurfMap& World() {
  static SurfMap s;
  if (s.GetWidth() == 0) {
    s.SetSize(4096, 4096);
    s.SetEdges(-180, 180, 90, -90);
    for (int y = 0; y < 4096; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(s.GetTexture()->GetRow(y));
      for (int x = 0; x < 4096; ++x) row[x] = uint32_t(x) * 2654435761u ^ uint32_t(y);
    }
  }
  return s;
}

// The preview of a 1000 x 700 frame, every pixel sampled (the render after a drag), for the
// list entry given (11 Orthographic, 0 Albers, 14 Van der Grinten, 16 Wagner VII).
void BM_ProjectionPreview(benchmark::State& state) {
  MapProjectionDlg d(&World());
  d.ChooseListEntry(static_cast<int>(state.range(0)));
  d.latitude = 35;
  d.longitude = -100;
  d.Open(1000, 700);
  for (auto _ : state) d.RenderPreview(static_cast<float>(state.range(1)));
  state.SetLabel(d.Projection().GetName() + (state.range(1) > 1 ? ", blocks of 5" : ""));
  state.SetItemsProcessed(state.iterations() * 1000 * 700 / (state.range(1) * state.range(1)));
}
BENCHMARK(BM_ProjectionPreview)
    ->Args({11, 1})
    ->Args({11, 5})
    ->Args({0, 1})
    ->Args({14, 1})
    ->Args({16, 1})
    ->Unit(benchmark::kMillisecond);

// One inverse projection, for the cost per sampled pixel.
void BM_ProjectionInverse(benchmark::State& state) {
  auto p = MapProjections::MakeProjection(static_cast<int>(state.range(0)));
  p->Init(0.6, -1.7, 0, 0, 1, 1, 50 * MapProjections::kPi / 180, 10 * MapProjections::kPi / 180);
  double x = -0.9, lat, lon;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p->Inverse(x, 0.3, lat, lon));
    x = x > 0.9 ? -0.9 : x + 1e-3;
  }
  state.SetLabel(p->GetName());
}
BENCHMARK(BM_ProjectionInverse)->Arg(9)->Arg(19)->Arg(21)->Arg(13)->Arg(15);

}  // namespace
