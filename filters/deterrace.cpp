/*
 * Smooths terraces, the flat steps in a height grid. From each sample, rays run out in pairs until
 * the height differs by more than epsilon, and the sample becomes the average over the pairs of a
 * linear interpolation between the two end heights. A Path holds one ray's looks for a whole row
 * of starts, and March8 and MarchOne follow it, eight starts or one at a time. DeterraceSurface
 * spreads the rows over workers with a scratch each, and RunDeterrace copies the finished grid
 * back into the surface.
 */
#include "filters/deterrace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/cpu_features.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "filters/row_turns.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/profile.h"

#if FERROW_X86
#include <immintrin.h>
#endif

namespace {

constexpr int kShift = 12;  // 4096 fixed-point steps to a sample

// One step of a ray in fixed-point units. Its length stays just under one sample, so a step
// crosses at most one column and one row border.
struct Ray {
  int dx, dy;
};

// For an even count, ray k + rays / 2 points opposite to ray k, which is how Row pairs them. Of 64
// rays, number 16 is {0, 4095}.
std::vector<Ray> RayTable(int rays) {
  std::vector<Ray> table(static_cast<size_t>(rays));
  for (int k = 0; k < rays; ++k) {
    const double a = 2.0 * M_PI * k / rays;
    table[size_t(k)] = {int(std::cos(a) * 4095.0), int(std::sin(a) * 4095.0)};
  }
  return table;
}

// Where a ray from row y looks: look l is at row Row(l) and column (x + Col(l)) mod width for the
// start column x, for l = 0 .. height. The looks are worked out as far as some start needs them.
class Path {
 public:
  // The two vectors are borrowed, must outlive the path and need room for height + 1 looks.
  Path(std::vector<int>& col, std::vector<int>& row) : col_(col), row_(row) {}

  void Start(const Ray& ray, int y, int width, int height) {
    // Fixed-point positions are ints, so width and height must each stay below 2^19 samples.
    across_ = width << kShift;
    top_ = (height << kShift) - 1;
    height_ = height;
    dx_ = ray.dx;
    dy_ = ray.dy;
    px_ = 0;
    py_ = y << kShift;
    col_[0] = 0;
    row_[0] = y;
    known_ = 1;
  }
  // Makes looks 0 .. l known (l <= height).
  void Reach(int l) {
    if (l < known_) return;
    // Grows to at least twice the known looks, so a long march extends the path only a few times
    // and a short one pays for little. The cap is the last look a march can ask for, number
    // height.
    const int end = std::min(std::max(l + 1, known_ * 2), height_ + 1);
    for (int k = known_; k < end; ++k) {
      // Columns wrap around. A step is shorter than one sample, so a single correction is enough:
      // with width 100, a step of -4095 from 0 gives 405505, which is column 99.
      px_ += dx_;
      if (px_ < 0) px_ += across_;
      else if (px_ >= across_) px_ -= across_;
      const int ny = py_ + dy_;
      // Rows bounce: a step that would leave the grid only reverses the direction, and this look
      // stays in the row it was in while the column still moves.
      if (ny < 0 || ny > top_) dy_ = -dy_;
      else py_ = ny;
      col_[size_t(k)] = px_ >> kShift;
      row_[size_t(k)] = py_ >> kShift;
    }
    known_ = end;
  }
  int Known() const { return known_; }
  const int* Col() const { return col_.data(); }
  const int* Row() const { return row_.data(); }

 private:
  std::vector<int>& col_;
  std::vector<int>& row_;
  int across_ = 0, top_ = 0, height_ = 0, dx_ = 0, dy_ = 0, px_ = 0, py_ = 0, known_ = 0;
};

// The march of one start: the height where the ray leaves the terrace and its step count.
inline void MarchOne(const float* const* z, int width, int height, Path& path, int x, float t, float e, float& h,
                     int& d) {
  // Look 0 is the start itself, with a difference of 0, so for an epsilon of 0 or more a march
  // takes at least one step.
  for (int l = 0;; ++l) {
    if (l >= path.Known()) path.Reach(l);
    int c = x + path.Col()[l];
    if (c >= width) c -= width;
    const float b = z[path.Row()[l]][c];
    const float diff = b - t;
    if (diff > e || diff < -e || l + 1 > height) {
      // A ray that drops off the terrace reports the start's own height, one that climbs reports
      // the higher ground. A ray still on the terrace at look number height gives up there and
      // counts height + 1 steps.
      h = b < t ? t : b;
      d = diff > e || diff < -e ? l : l + 1;
      return;
    }
  }
}

#if FERROW_X86
// MarchOne for starts x0 .. x0 + 7 together, the lanes that have stopped masked out, until all
// have. `padded` rows hold 8 samples past the east edge (the first 8 again), so a row's 8 lanes
// load at once wherever the pattern puts them.
__attribute__((target("avx2"))) void March8(const float* const* padded, const float* start, int width, int height,
                                            Path& path, int x0, float e, float* hOut, int* dOut) {
  const __m256 t = _mm256_loadu_ps(start + x0);
  const __m256 above = _mm256_set1_ps(e), below = _mm256_set1_ps(-e);
  __m256 h = _mm256_setzero_ps(), done = _mm256_setzero_ps();
  __m256i d = _mm256_setzero_si256();
  for (int l = 0;; ++l) {
    if (l >= path.Known()) path.Reach(l);
    // The start and the path's column are both below the width, so one subtraction wraps the sum.
    // The eight lanes then reach at most column width + 6, inside the padding.
    int c = x0 + path.Col()[l];
    if (c >= width) c -= width;
    const __m256 b = _mm256_loadu_ps(padded[path.Row()[l]] + c);
    const __m256 diff = _mm256_sub_ps(b, t);
    const __m256 stop = _mm256_or_ps(_mm256_cmp_ps(diff, above, _CMP_GT_OQ), _mm256_cmp_ps(diff, below, _CMP_LT_OQ));
    const __m256 height8 = _mm256_blendv_ps(b, t, _mm256_cmp_ps(b, t, _CMP_LT_OQ));
    // Lanes that stopped earlier go on being compared, so only those stopping for the first time
    // may store a height and a step count.
    const __m256 now = _mm256_andnot_ps(done, stop);
    h = _mm256_blendv_ps(h, height8, now);
    d = _mm256_blendv_epi8(d, _mm256_set1_epi32(l), _mm256_castps_si256(now));
    done = _mm256_or_ps(done, stop);
    if (_mm256_movemask_ps(done) == 0xFF) break;
    if (l + 1 > height) {
      // At the step limit the lanes still marching take the present height and l + 1, as MarchOne
      // does.
      const __m256 rest = _mm256_andnot_ps(done, _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
      h = _mm256_blendv_ps(h, height8, rest);
      d = _mm256_blendv_epi8(d, _mm256_set1_epi32(l + 1), _mm256_castps_si256(rest));
      break;
    }
  }
  _mm256_storeu_ps(hOut + x0, h);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dOut + x0), d);
}
#endif

// The buffers of one worker: A and B belong to the two rays of a pair, and sum gathers the pairs.
// The path vectors are sized by the height, the others by the width.
struct RowScratch {
  std::vector<int> colA, rowA, colB, rowB;
  std::vector<float> hA, hB, sum;
  std::vector<int> dA, dB;
};

// Shared by the workers and never changed, with all working memory passed in as RowScratch. The
// ray table is held by reference and must outlive it.
struct Deterracer {
  const float* const* z;
  const float* const* padded;  // null: every lane on its own
  int width, height;
  float e;
  const std::vector<Ray>& rays;

  // The looks depend on the ray and the row but not on the start column, so one path serves the
  // whole row. With vectors and a width of 20, March8 covers 16 starts and MarchOne the last 4.
  void March(const Ray& ray, int y, std::vector<int>& col, std::vector<int>& row, float* h, int* d) const {
    Path path(col, row);
    path.Start(ray, y, width, height);
    int x = 0;
#if FERROW_X86
    if (padded)
      for (; x + 8 <= width; x += 8) March8(padded, z[y], width, height, path, x, e, h, d);
#endif
    for (; x < width; ++x) MarchOne(z, width, height, path, x, z[y][x], e, h[x], d[x]);
  }

  void Row(int y, float* out, RowScratch& s) const {
    // With an odd count the last ray of the table is not marched.
    const int pairs = int(rays.size()) / 2;
    std::fill(s.sum.begin(), s.sum.end(), 0.0f);
    for (int k = 0; k < pairs; ++k) {
      March(rays[size_t(k)], y, s.colA, s.rowA, s.hA.data(), s.dA.data());
      March(rays[size_t(k + pairs)], y, s.colB, s.rowB, s.hB.data(), s.dB.data());
      for (int x = 0; x < width; ++x) {
        const float ha = s.hA[size_t(x)], hb = s.hB[size_t(x)];
        const int da = s.dA[size_t(x)], db = s.dB[size_t(x)];
        // The nearer end weighs more: with height 10 after 3 steps and height 14 after 1, the
        // result is 10 + 3/4 * 4 = 13. Each count is at least 1, so the divisor is never 0.
        s.sum[size_t(x)] += ha + float(da) / float(da + db) * (hb - ha);
      }
    }
    const float scale = 1.0f / float(pairs);
    for (int x = 0; x < width; ++x) out[x] = scale * s.sum[size_t(x)];
  }
};

}  // namespace

// Rows are computed while others are still being read, so o must not share storage with z. Epsilon
// must not be negative, or a march could stop at its own start.
int DeterraceSurface(const float* const* z, float** o, int width, int height, int rays, float epsilon) {
  if (rays < 2) return -2;
  if (!z || !o || width < 1 || height < 1) return 0;
  const std::vector<Ray> table = RayTable(rays);
  // Eight columns are needed because the padding repeats the first eight samples of the row.
  const bool vectors = core::HaveAvx2() && width >= 8;
  Array2D<float> padded;
  std::vector<RowScratch> scratch;
  try {
    if (vectors) {
      padded = Array2D<float>(int64_t(width) + 8, height);
      if (!padded) return -2;
      core::ParallelRows(0, height, width, [&](int y) {
        std::copy(z[y], z[y] + width, padded[y]);
        std::copy(z[y], z[y] + 8, padded[y] + width);
      });
    }
    // All buffers are sized before the workers start, so computing a row allocates nothing.
    scratch.resize(size_t(core::RowWorkers()));
    for (RowScratch& s : scratch) {
      for (auto* v : {&s.colA, &s.rowA, &s.colB, &s.rowB}) v->resize(size_t(height) + 1);
      for (auto* v : {&s.hA, &s.hB, &s.sum}) v->resize(size_t(width));
      for (auto* v : {&s.dA, &s.dB}) v->resize(size_t(width));
    }
  } catch (const std::bad_alloc&) {
    return -2;
  }
  const Deterracer run{z, vectors ? padded.rows() : nullptr, width, height, epsilon, table};
  core::RowLoop loop("Deterracing Surface", 1);
  // Blocks of rows small enough for the progress to move often: about a row per worker and a
  // few million marches.
  const int64_t marches = int64_t(width) * (rays / 2 * 2);
  // A width of 1024 with 64 rays makes 65536 marches a row, so 2^22 gives blocks of 64 rows before
  // the limits apply.
  const int block = int(std::clamp<int64_t>((int64_t(1) << 22) / std::max<int64_t>(marches, 1),
                                            int64_t(core::RowWorkers()), int64_t(core::kRowBlock)));
  bool completed = true;
  for (int start = 0; start < height && completed; start += block) {
    if (loop.Cancelled()) {
      completed = false;
      break;
    }
    const int n = std::min(block, height - start);
    filters::RowsInTurns(start, start + n, 1, marches * 16,
                         [&](int y) { run.Row(y, o[y], scratch[size_t(core::RowWorker())]); });
    completed = loop.Step(start + n, height);
  }
  return loop.Finish(completed);
}

DeterraceSettings ReadDeterraceSettings() {
  const platform::Profile& profile = platform::GetProfile();
  DeterraceSettings s;
  double v = 0;
  // Text that is not a number, or is NaN, leaves the default in the settings struct. A negative
  // epsilon becomes 0, which ends a march at the first change of height.
  if (platform::ParseDoubleC(profile.GetString("Deterrace", "Epsilon", "0.00001"), v) && !std::isnan(v))
    s.epsilon = v < 0 ? 0.0f : float(std::min(v, 3.4e38));
  if (platform::ParseDoubleC(profile.GetString("Deterrace", "Rays", "64"), v) && !std::isnan(v))
    s.rays = int(std::clamp(v, 2.0, 1024.0));
  return s;
}

void RunDeterrace(DocContext& context) {
  if (!context.surface) return;
  const DeterraceSettings settings = ReadDeterraceSettings();
  const int rc = RunSurfaceChange(context, "Deterrace", [settings](SurfMap& surface) {
    const int w = surface.GetWidth(), h = surface.GetHeight();
    Array2D<float> out(w, h);
    if (!out) return -2;
    // The result goes to a separate grid, so a cancelled or failed run returns before any height
    // of the surface is written.
    const int rc = DeterraceSurface(surface.GetRows(), out.rows(), w, h, settings.rays, settings.epsilon);
    if (rc != 0) return rc;
    core::ParallelRows(0, h, w, [&](int y) { surface.SetRowSamples(y, 0, w, [&](int x, float) { return out[y][x]; }); });
    return 0;
  });
  // The settings hold at least 2 rays, so the -2 for too few rays cannot occur here and the code
  // stands for memory.
  if (rc == -2) platform::AfxMessageBox("Not enough memory to deterrace the surface.");
}

void RegisterDeterraceCommands(DocCommandTable& table) { table.SetOperation(cmd::kCmdDeterrace, RunDeterrace); }
