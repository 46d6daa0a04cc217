// The texture journey as the command runs it: 100 frames of a ridged multifractal over the sphere
// on an N x N document, each frame generated, shaded and shown through the view, and written as a
// PNG into a folder (FERROW_JOURNEY_FRAMES when set, where the frames stay for comparison; a
// temporary folder otherwise). BM_WorldFlood/N: 100 frames of World Flood on the same terrain.
// bench/journey_vs_convert.sh times ImageMagick's convert writing the same 100 PNGs from their
// pixels beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/fractal_terrain.h"
#include "core/surf_map.h"
#include "generate/frac_parms.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "support/scripted_host.h"
#include "texture/frame_sequences.h"

namespace {

constexpr int kFrames = 100;

struct FramesFolder {
  std::filesystem::path path;
  bool own = false;
  FramesFolder() {
    if (const char* given = std::getenv("FERROW_JOURNEY_FRAMES")) {
      path = given;
    } else {
      path = std::filesystem::temp_directory_path() / ("ferrow_bench_frames_" + std::to_string(getpid()));
      own = true;
    }
    std::filesystem::create_directories(path);
  }
  ~FramesFolder() {
    if (own) std::filesystem::remove_all(path);
  }
};

struct JourneySetup {
  platform::ScopedScriptedHost host;
  std::unique_ptr<FerrowDoc> doc;
  std::unique_ptr<FerrowView> view;
  bool ok = false;

  explicit JourneySetup(int n) {
    doc = std::make_unique<FerrowDoc>();
    view = std::make_unique<FerrowView>(doc.get());
    if (!MakeFractalTerrain(*doc->GetSurface(), n)) return;
    doc->GetSurface()->UpdateMinMax();
    view->OnSize(1600, 1000);
    FracParms record;
    record.combine = 0;
    doc->SetFracParms(record);
    ok = true;
  }
};

void BM_TextureJourney(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JourneySetup s(n);
  if (!s.ok) return state.SkipWithError("cannot make the document");
  FramesFolder folder;
  JourneyValues v;
  v.start[kJourneyH] = 0.7, v.end[kJourneyH] = 1.0;
  v.start[kJourneyLacunarity] = v.end[kJourneyLacunarity] = 2.0;
  v.start[kJourneyOctaves] = 6, v.end[kJourneyOctaves] = 8;
  v.start[kJourneyOffset] = v.end[kJourneyOffset] = 1;
  v.start[kJourneyGain] = v.end[kJourneyGain] = 2;
  v.start[kJourneySizeX] = v.start[kJourneySizeY] = v.start[kJourneySizeZ] = 1;
  v.end[kJourneySizeX] = v.end[kJourneySizeY] = v.end[kJourneySizeZ] = 2;
  v.frames = kFrames;
  v.output = 2;
  v.folder = folder.path.string();
  for (auto _ : state) {
    KeptJourneyValues() = v;
    s.host.Get().QueueDialog(platform::DialogAnswer(TextureJourneyParmsDlg::kTemplateId));
    RunJourneyThroughTextureSpace(s.doc->GetContext());
    // No undo steps pile up from one iteration to the next.
    s.doc->GetUndoList().Clear();
  }
  state.counters["frames"] = benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TextureJourney)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_WorldFlood(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JourneySetup s(n);
  if (!s.ok) return state.SkipWithError("cannot make the document");
  FramesFolder folder;
  float lo, hi;
  s.doc->GetSurface()->GetMinMax(lo, hi);
  WorldFloodValues v;
  v.starting = lo;
  v.ending = hi;
  v.value = kFrames;
  v.save = 1;
  v.folder = folder.path.string();
  for (auto _ : state) {
    v.initialFrame = 1000;
    KeptWorldFloodValues() = v;
    s.host.Get().QueueDialog(platform::DialogAnswer(TextureOperationsWorldFloodSequenceDlg::kTemplateId));
    RunWorldFlood(s.doc->GetContext());
  }
  state.counters["frames"] = benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WorldFlood)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
