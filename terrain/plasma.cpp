// Plasma: recursive midpoint displacement, on all cores with the serial fill's exact output.
//
// The serial fill draws its uniforms in one fixed order: the four corners, the four edges, then a
// depth-first subdivision (the split line of a rectangle, then its lower or left half, then the
// other). Every sample inside a rectangle is written exactly once, with two draws, so a rectangle
// spends 2 (c1 - c0 - 1)(r1 - r0 - 1) draws however it is cut. The fill therefore runs its upper
// levels on the calling thread, drawing the split lines in their turn and, for each rectangle small
// enough to be a task, keeping the generator as it stands there and skipping it past the
// rectangle's draws (RandomGeneratorFerrow::Skip). The tasks then run on all cores, each from its
// own kept generator: a task reads only the lines around it, written before, and writes only its
// inside, so every sample gets the value and the draws the serial fill gives it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/row_loop.h"
#include "core/surf_map.h"
#include "generate/random_generator.h"
#include "platform/c_locale.h"

namespace {

class PlasmaFill {
 public:
  PlasmaFill(SurfMap& surface, float rf, float irf) : surface_(surface), rows_(surface.GetRows()), rf_(rf), irf_(irf) {}

  // The draws a rectangle's subdivision takes.
  static int64_t Draws(int c0, int r0, int c1, int r1) {
    if (c1 - c0 <= 1 || r1 - r0 <= 1) return 0;
    return 2 * int64_t(c1 - c0 - 1) * int64_t(r1 - r0 - 1);
  }

  void Corner(int column, int row, RandomGeneratorFerrow& g) {
    const float u = g.Uniform();
    surface_.SetSample(column, row, static_cast<float>((u - 0.5) * 2));
  }

  // Midpoints of a row between columns c0 and c1: the right half of each segment first.
  void SubdivideRow(int c0, int c1, int row, RandomGeneratorFerrow& g) {
    while (c1 - c0 > 1) {
      const int m = (c0 + c1 + 1) / 2;
      const float u1 = g.Uniform();
      const float u2 = g.Uniform();
      surface_.SetSample(m, row, Displaced(rows_[row][c0], rows_[row][c1], u1, u2, c1 - c0));
      SubdivideRow(m, c1, row, g);
      c1 = m;
    }
  }

  void SubdivideColumn(int r0, int r1, int column, RandomGeneratorFerrow& g) {
    while (r1 - r0 > 1) {
      const int m = (r0 + r1 + 1) / 2;
      const float u1 = g.Uniform();
      const float u2 = g.Uniform();
      surface_.SetSample(column, m, Displaced(rows_[r0][column], rows_[r1][column], u1, u2, r1 - r0));
      SubdivideColumn(m, r1, column, g);
      r1 = m;
    }
  }

  // The serial subdivision of a rectangle whose edges are written.
  void Subdivide(int c0, int r0, int c1, int r1, RandomGeneratorFerrow& g) {
    if (c1 - c0 <= 1 || r1 - r0 <= 1) return;
    if (r1 - r0 < c1 - c0) {
      const int m = (c0 + c1 + 1) / 2;
      SubdivideColumn(r0, r1, m, g);
      Subdivide(c0, r0, m, r1, g);
      Subdivide(m, r0, c1, r1, g);
    } else {
      const int m = (r0 + r1 + 1) / 2;
      SubdivideRow(c0, c1, m, g);
      Subdivide(c0, r0, c1, m, g);
      Subdivide(c0, m, c1, r1, g);
    }
  }

  struct Task {
    int c0, r0, c1, r1;
    RandomGeneratorFerrow start;
  };

  // The subdivision down to rectangles of at most `grain` inside samples, which become tasks.
  void Plan(int c0, int r0, int c1, int r1, RandomGeneratorFerrow& g, int64_t grain, std::vector<Task>& tasks) {
    const int64_t draws = Draws(c0, r0, c1, r1);
    if (draws == 0) return;
    if (draws / 2 <= grain) {
      tasks.push_back({c0, r0, c1, r1, g});
      g.Skip(uint64_t(draws));
      return;
    }
    if (r1 - r0 < c1 - c0) {
      const int m = (c0 + c1 + 1) / 2;
      SubdivideColumn(r0, r1, m, g);
      Plan(c0, r0, m, r1, g, grain, tasks);
      Plan(m, r0, c1, r1, g, grain, tasks);
    } else {
      const int m = (r0 + r1 + 1) / 2;
      SubdivideRow(c0, c1, m, g);
      Plan(c0, r0, c1, m, g, grain, tasks);
      Plan(c0, m, c1, r1, g, grain, tasks);
    }
  }

 private:
  // The mean of the two ends plus a displacement of a length-independent part (irf) and a part
  // that grows with the segment, over rf; within -1..1.
  float Displaced(float a, float b, float u1, float u2, int length) const {
    const double value = (a + b) * 0.5 + ((u2 - 0.5) * 2 * irf_ + (u1 - 0.5) * 2 * length) / rf_;
    return static_cast<float>(value > 1.0 ? 1.0 : value < -1.0 ? -1.0 : value);
  }

  SurfMap& surface_;
  float** rows_;
  float rf_, irf_;
};

}  // namespace

bool SurfMap::GeneratePlasma(int seed, double rf, double irf, bool showProgress) {
  if (!rows_ || width_ < 1 || height_ < 1) return false;
  RandomGeneratorFerrow& shared = SharedRandomGenerator();
  shared.SetSeed(static_cast<unsigned>(seed));
  // The fill draws from a private copy of the shared sequence, which takes up where the fill ends.
  RandomGeneratorFerrow g(shared);
  core::RowLoop loop(platform::FormatC("Generating plasma surface %d", seed), 10, showProgress);
  PlasmaFill fill(*this, static_cast<float>(rf), static_cast<float>(irf));
  const int w = width_, h = height_;
  fill.Corner(0, 0, g);
  fill.Corner(w - 1, 0, g);
  fill.Corner(0, h - 1, g);
  fill.Corner(w - 1, h - 1, g);
  fill.SubdivideRow(0, w - 1, 0, g);
  fill.SubdivideColumn(0, h - 1, w - 1, g);
  fill.SubdivideRow(0, w - 1, h - 1, g);
  fill.SubdivideColumn(0, h - 1, 0, g);
  // Tasks of a few hundred thousand samples: a few hundred of them on the largest surfaces.
  const int64_t samples = int64_t(w) * h;
  const int64_t grain = std::max<int64_t>(int64_t(1) << 16, samples / 256);
  std::vector<PlasmaFill::Task> tasks;
  fill.Plan(0, 0, w - 1, h - 1, g, grain, tasks);
  shared.Assign(g);
  const bool done = loop.Parallel(0, int(tasks.size()), grain, [&](int t) {
    PlasmaFill::Task& task = tasks[size_t(t)];
    fill.Subdivide(task.c0, task.r0, task.c1, task.r1, task.start);
  });
  UpdateMinMax(false);
  return loop.Finish(done) == 0;
}
