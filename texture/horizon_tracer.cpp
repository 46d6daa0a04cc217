#include "texture/horizon_tracer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/parallel_rows.h"

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr double kTwoPi = 6.28318530717958647692;
// Rises are told apart by their tangent only when their angle stays this far (radians) from the
// angle to beat; atan2f and every rounding of a step are orders of magnitude closer.
constexpr double kAngleMargin = 1e-6;
// Rays this long and longer pass over blocks of the height maxima.
constexpr int kMinStepsForBlocks = 24;

}  // namespace

HorizonTracer::HorizonTracer(const float* const* rows, int width, int height, int rayCount, int maxSteps,
                             double worldWidth, double worldHeight, bool bilinear)
    : rows_(rows), width_(width), height_(height), rayCount_(std::clamp(rayCount, 2, 256)),
      maxSteps_(maxSteps < 1 ? std::max(width, height) : maxSteps), bilinear_(bilinear) {
  spacingX_ = width > 0 ? float(worldWidth / width) : 0.0f;
  spacingY_ = height > 0 ? float(worldHeight / height) : 0.0f;
  cos_.resize(size_t(rayCount_));
  sin_.resize(size_t(rayCount_));
  for (int k = 0; k < rayCount_; ++k) {
    const double a = kTwoPi * k / rayCount_;
    cos_[size_t(k)] = float(std::cos(a));
    sin_[size_t(k)] = float(std::sin(a));
  }
  if (!rows_ || !bilinear_ || maxSteps_ <= 2 || width_ <= 2 || height_ <= 2) return;
  // The extremes, row by row in parallel and combined in row order.
  const size_t rowCount = static_cast<size_t>(height_);
  std::vector<float> rowHigh(rowCount), rowLow(rowCount), rowLargest(rowCount);
  core::ParallelRows(0, height_, width_, [&](int y) {
    float hi = -std::numeric_limits<float>::infinity(), lo = std::numeric_limits<float>::infinity(), big = 0.0f;
    for (int x = 0; x < width_; ++x) {
      const float h = rows_[y][x];
      if (h > hi) hi = h;
      if (h < lo) lo = h;
      if (std::fabs(h) > big) big = std::fabs(h);
    }
    rowHigh[size_t(y)] = hi;
    rowLow[size_t(y)] = lo;
    rowLargest[size_t(y)] = big;
  });
  float hi = -std::numeric_limits<float>::infinity(), lo = std::numeric_limits<float>::infinity(), big = 0.0f;
  for (int y = 0; y < height_; ++y) {
    hi = std::max(hi, rowHigh[size_t(y)]);
    lo = std::min(lo, rowLow[size_t(y)]);
    big = std::max(big, rowLargest[size_t(y)]);
  }
  // A bilinear value, its difference from the start height and the step's run are each a few
  // roundings away from exact; heights of at most `big` keep those errors far below this.
  const float slack = 1e-5f * big + 1e-30f;
  if (std::isfinite(hi) && std::isfinite(lo) && std::isfinite(slack)) {
    highest_ = hi;
    lowest_ = lo;
    slack_ = slack;
    bounded_ = true;
  }
}

HorizonTracer::Step HorizonTracer::StepAt(int k, float dx, float dy) {
  const float tx = float(k) * dx, ty = float(k) * dy;
  const float wx = std::floor(tx), wy = std::floor(ty);
  return {int(wx), int(wy), tx - wx, ty - wy};
}

bool HorizonTracer::Inside(int x, int y, const Step& s) const {
  if (bilinear_) {
    const int cx = x + s.cx, cy = y + s.cy;
    return cx >= 0 && cx <= width_ - 2 && cy >= 0 && cy <= height_ - 2;
  }
  // 0.5 <= p < width - 0.5 holds exactly when the nearest sample is 1 .. width - 1.
  const int nx = x + s.cx + (s.fx >= 0.5f), ny = y + s.cy + (s.fy >= 0.5f);
  return nx >= 1 && nx <= width_ - 1 && ny >= 1 && ny <= height_ - 1;
}

float HorizonTracer::Sample(int x, int y, const Step& s) const {
  const int cx = x + s.cx, cy = y + s.cy;
  if (!bilinear_) return rows_[cy + (s.fy >= 0.5f)][cx + (s.fx >= 0.5f)];
  const float* r0 = rows_[cy];
  const float* r1 = rows_[cy + 1];
  const float south = r0[cx] + (r0[cx + 1] - r0[cx]) * s.fx;
  const float north = r1[cx] + (r1[cx + 1] - r1[cx]) * s.fx;
  return south + (north - south) * s.fy;
}

void HorizonTracer::BuildBlockMaxima() {
  if (!bounded_ || !levels_.empty()) return;
  const int cellsW = width_ - 1, cellsH = height_ - 1;
  try {
    Level first;
    first.width = (cellsW + 1) / 2;
    first.height = (cellsH + 1) / 2;
    first.maxima.assign(size_t(first.width) * size_t(first.height), 0.0f);
    // Rows of blocks in parallel, each writing its own. Cells 2 bx, 2 bx + 1 read samples 2 bx ..
    // 2 bx + 2; NaN samples are passed over, as the angles they give never count.
    core::ParallelRows(0, first.height, int64_t(first.width) * 9, [&](int by) {
      const int y1 = std::min(2 * by + 2, height_ - 1);
      std::vector<float> column(static_cast<size_t>(width_));
      for (int x = 0; x < width_; ++x) {
        float m = -std::numeric_limits<float>::infinity();
        for (int y = 2 * by; y <= y1; ++y) m = rows_[y][x] > m ? rows_[y][x] : m;
        column[size_t(x)] = m;
      }
      for (int bx = 0; bx < first.width; ++bx) {
        const int x1 = std::min(2 * bx + 2, width_ - 1);
        float m = column[size_t(2 * bx)];
        for (int x = 2 * bx + 1; x <= x1; ++x) m = std::max(m, column[size_t(x)]);
        first.maxima[size_t(by) * size_t(first.width) + size_t(bx)] = m;
      }
    });
    levels_.push_back(std::move(first));
    while (levels_.back().width > 1 || levels_.back().height > 1) {
      const Level& below = levels_.back();
      Level up;
      up.width = (below.width + 1) / 2;
      up.height = (below.height + 1) / 2;
      up.maxima.assign(size_t(up.width) * size_t(up.height), 0.0f);
      core::ParallelRows(0, up.height, int64_t(up.width) * 4, [&](int by) {
        for (int bx = 0; bx < up.width; ++bx) {
          float m = -std::numeric_limits<float>::infinity();
          for (int y = 2 * by; y <= std::min(2 * by + 1, below.height - 1); ++y)
            for (int x = 2 * bx; x <= std::min(2 * bx + 1, below.width - 1); ++x) m = std::max(m, below.At(x, y));
          up.maxima[size_t(by) * size_t(up.width) + size_t(bx)] = m;
        }
      });
      levels_.push_back(std::move(up));
    }
  } catch (const std::bad_alloc&) {
    levels_.clear();  // the plain march serves without them
  }
}

void HorizonTracer::PrepareLongRays() {
  if (maxSteps_ - 1 >= kMinStepsForBlocks) BuildBlockMaxima();
}

HorizonTracer::Beat HorizonTracer::MakeBeat(float angle) {
  Beat b;
  b.angle = angle;
  // atan2f never returns more than the float nearest pi/2.
  b.hopeless = !(angle < kHalfPi);
  const double lo = double(angle) - kAngleMargin, hi = double(angle) + kAngleMargin;
  const double limit = double(kHalfPi) - 4 * kAngleMargin;
  b.canPassOver = lo > -limit && lo < limit;
  if (b.canPassOver) b.below = std::tan(lo);
  b.canTell = hi > -limit && hi < limit;
  if (b.canTell) b.above = std::tan(hi);
  return b;
}

int HorizonTracer::Cap(float h0, float stepLength, const Beat& beat, int last) const {
  if (!bounded_ || !beat.canPassOver || !(beat.below > 0) || !std::isfinite(h0)) return last;
  const double steps = (double(highest_) + slack_ - h0) / (double(stepLength) * (1.0 - 1e-6) * beat.below);
  // One step more than the bound, whatever the rounding of the quotient.
  return steps < double(last) - 1 ? (steps < 0 ? 0 : int(steps) + 1) : last;
}

int HorizonTracer::BlockExit(int level, int bx, int by, int x, int y, float dx, float dy, int k, int last) const {
  const double x0 = double(bx) * double(1 << level), x1 = x0 + double(1 << level);
  const double y0 = double(by) * double(1 << level), y1 = y0 + double(1 << level);
  double limit = last;
  // Each estimate may be a step off either way; the check below brings it inside.
  if (dx > 0) limit = std::min(limit, std::floor((x1 - x) / dx));
  else if (dx < 0) limit = std::min(limit, std::floor((x - x0) / -double(dx)));
  if (dy > 0) limit = std::min(limit, std::floor((y1 - y) / dy));
  else if (dy < 0) limit = std::min(limit, std::floor((y - y0) / -double(dy)));
  int exit = limit < k ? k : int(limit);
  // The cells are monotone along each axis, so the block holds every step from k to the last one
  // it holds.
  auto inBlock = [&](int j) {
    const Step s = StepAt(j, dx, dy);
    const int cx = x + s.cx, cy = y + s.cy;
    return cx >= 0 && cy >= 0 && (cx >> level) == bx && (cy >> level) == by;
  };
  while (exit > k && !inBlock(exit)) --exit;
  return exit;
}

float HorizonTracer::Trace(int x, int y, float dx, float dy, float stepLength, const Beat& floor,
                           float stopAbove) const {
  float best = -kHalfPi;
  if (maxSteps_ < 2 || !rows_ || floor.hopeless) return best;
  const float h0 = rows_[y][x];
  Beat beat = floor;
  int last = Cap(h0, stepLength, beat, maxSteps_ - 1);
  const bool blocks = !levels_.empty() && std::isfinite(h0) && last >= kMinStepsForBlocks;
  // (Blocks exist only for a bounded grid, so slack_ is finite wherever they are used.)
  const int topLevel = int(levels_.size());
  int level = blocks ? 1 : 0;
  for (int k = 1; k <= last;) {
    const Step s = StepAt(k, dx, dy);
    if (!Inside(x, y, s)) break;
    if (level > 0) {
      if (!beat.canPassOver) {
        level = 0;
        continue;
      }
      const int bx = (x + s.cx) >> level, by = (y + s.cy) >> level;
      const int exit = BlockExit(level, bx, by, x, y, dx, dy, k, last);
      const double rise = double(levels_[size_t(level - 1)].At(bx, by)) + slack_ - h0;
      // A rise is steepest seen from the block's nearest step, a drop from its farthest.
      const double run =
          rise >= 0 ? double(k) * stepLength * (1.0 - 1e-6) : double(exit) * stepLength * (1.0 + 1e-6);
      if (rise < run * beat.below) {
        k = exit + 1;
        level = std::min(level + 1, topLevel);
      } else {
        --level;
      }
      continue;
    }
    const float rise = Sample(x, y, s) - h0, run = float(k) * stepLength;
    // Far enough below the angle to beat, atan2f cannot come out above it.
    if (!(beat.canPassOver && double(rise) < double(run) * beat.below)) {
      const float angle = std::atan2(rise, run);
      if (angle > best) {
        best = angle;
        if (best > stopAbove) return best;
        if (best > beat.angle) {
          beat = MakeBeat(best);
          if (beat.hopeless) break;
          last = Cap(h0, stepLength, beat, last);
        }
      }
    }
    ++k;
    if (blocks) level = 1;
  }
  return best;
}

float HorizonTracer::HorizonAngle(int x, int y, float dx, float dy, float spacingX, float spacingY) const {
  if (maxSteps_ < 2 || !rows_) return -kHalfPi;
  const float sx = dx * spacingX, sy = dy * spacingY;
  if (maxSteps_ - 1 < kMinStepsForBlocks) {
    const float stepLength = std::sqrt(sx * sx + sy * sy), h0 = rows_[y][x];
    float best = -kHalfPi;
    for (int k = 1; k < maxSteps_; ++k) {
      const Step s = StepAt(k, dx, dy);
      if (!Inside(x, y, s)) break;
      const float angle = std::atan2(Sample(x, y, s) - h0, float(k) * stepLength);
      if (angle > best) best = angle;
    }
    return best;
  }
  return Trace(x, y, dx, dy, std::sqrt(sx * sx + sy * sy), MakeBeat(-kHalfPi), std::numeric_limits<float>::infinity());
}

HorizonTracer::RayTable HorizonTracer::MakeRayTable() const {
  RayTable table;
  // Short rays: the tangents that let long rays pass over ground would cost more than the few
  // atan2f they save, so these are marched plainly.
  if (maxSteps_ < 2 || maxSteps_ - 1 >= kMinStepsForBlocks) return table;
  table.steps = maxSteps_ - 1;
  for (int r = 0; r < rayCount_; ++r) {
    const float dx = cos_[size_t(r)], dy = sin_[size_t(r)];
    const float sx = dx * spacingX_, sy = dy * spacingY_;
    const float stepLength = std::sqrt(sx * sx + sy * sy);
    for (int k = 1; k <= table.steps; ++k) {
      table.at.push_back(StepAt(k, dx, dy));
      table.runs.push_back(float(k) * stepLength);
    }
  }
  return table;
}

float HorizonTracer::HorizonAngle(int x, int y, const RayTable& table, int r) const {
  if (table.steps == 0 || !rows_) return HorizonAngle(x, y, cos_[size_t(r)], sin_[size_t(r)], spacingX_, spacingY_);
  const float h0 = rows_[y][x];
  const size_t first = size_t(r) * size_t(table.steps);
  float best = -kHalfPi;
  for (int k = 0; k < table.steps; ++k) {
    const Step& s = table.at[first + size_t(k)];
    if (!Inside(x, y, s)) break;
    const float angle = std::atan2(Sample(x, y, s) - h0, table.runs[first + size_t(k)]);
    if (angle > best) best = angle;
  }
  return best;
}

HorizonTracer::Light HorizonTracer::MakeLight(float dx, float dy, float elevation) {
  Light light;
  const float sx = dx * spacingX_, sy = dy * spacingY_;
  light.dx = dx;
  light.dy = dy;
  light.stepLength = std::sqrt(sx * sx + sy * sy);
  light.elevation = elevation;
  light.beat = MakeBeat(elevation);
  const int first = std::min(maxSteps_ - 1, kMinStepsForBlocks);
  for (int k = 1; k <= first; ++k) {
    light.steps.push_back(StepAt(k, dx, dy));
    const float run = float(k) * light.stepLength;
    light.runs.push_back(run);
    light.below.push_back(double(run) * light.beat.below);
    light.above.push_back(double(run) * light.beat.above);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float below = -kInf, above = kInf;
    if (light.beat.canPassOver) {
      below = float(light.below.back());
      if (double(below) > light.below.back()) below = std::nextafter(below, -kInf);
    }
    if (light.beat.canTell) {
      above = float(light.above.back());
      if (double(above) < light.above.back()) above = std::nextafter(above, kInf);
    }
    light.belowFloat.push_back(below);
    light.aboveFloat.push_back(above);
  }
  if (bounded_ && light.beat.canPassOver && light.beat.below > 0) {
    light.capHeight = double(highest_) + slack_;
    light.capScale = 1.0 / (double(light.stepLength) * (1.0 - 1e-6) * light.beat.below);
  }
  // The lowest sample's ray is the longest a bound allows.
  if (LightCap(light, lowest_, maxSteps_ - 1) > first) BuildBlockMaxima();
  return light;
}

int HorizonTracer::LightCap(const Light& light, float h0, int last) {
  if (!(light.capScale > 0) || !std::isfinite(h0)) return last;
  const double steps = (light.capHeight - h0) * light.capScale;
  // One step more than the bound, whatever the rounding of the product.
  return steps < double(last) - 1 ? (steps < 0 ? 0 : int(steps) + 1) : last;
}

bool HorizonTracer::RisesAbove(int x, int y, const Light& light) const {
  if (maxSteps_ < 2 || !rows_) return -kHalfPi > light.elevation;
  const Beat& beat = light.beat;
  if (beat.hopeless) return false;
  const float h0 = rows_[y][x];
  const int last = LightCap(light, h0, maxSteps_ - 1);
  if (last > int(light.steps.size()) || !bilinear_)
    return Trace(x, y, light.dx, light.dy, light.stepLength, beat, light.elevation) > light.elevation;
  // Short rays: the plain march over the light's own steps, with atan2f asked only where the
  // tangents cannot tell.
  for (int k = 0; k < last; ++k) {
    const Step& s = light.steps[size_t(k)];
    const int cx = x + s.cx, cy = y + s.cy;
    if (cx < 0 || cx > width_ - 2 || cy < 0 || cy > height_ - 2) break;
    const float* r0 = rows_[cy];
    const float* r1 = rows_[cy + 1];
    const float south = r0[cx] + (r0[cx + 1] - r0[cx]) * s.fx;
    const float north = r1[cx] + (r1[cx + 1] - r1[cx]) * s.fx;
    const float rise = south + (north - south) * s.fy - h0;
    if (beat.canPassOver && double(rise) < light.below[size_t(k)]) continue;
    if (beat.canTell && double(rise) > light.above[size_t(k)]) return true;
    if (std::atan2(rise, light.runs[size_t(k)]) > light.elevation) return true;
  }
  return false;
}

void HorizonTracer::RowRisesAbove(int y, const Light& light, uint8_t* rises) const {
  const Beat& beat = light.beat;
  if (maxSteps_ < 2 || !rows_ || beat.hopeless || !bilinear_) {
    for (int x = 0; x < width_; ++x) rises[x] = RisesAbove(x, y, light);
    return;
  }
  // The row in runs of columns; within a run every undecided sample takes step k before any takes
  // step k + 1, each exactly as its own march would.
  constexpr int kRun = 256;
  const int table = int(light.steps.size());
  const float* row = rows_[y];
  for (int x0 = 0; x0 < width_; x0 += kRun) {
    const int n = std::min(kRun, width_ - x0);
    int last[kRun];
    int open[kRun];  // the columns of the run whose rays go on, in order
    int opened = 0, steps = 0;
    for (int i = 0; i < n; ++i) {
      const int x = x0 + i;
      last[i] = LightCap(light, row[x], maxSteps_ - 1);
      rises[x] = 0;
      if (last[i] > table) {
        rises[x] = RisesAbove(x, y, light);  // a long ray of its own
      } else if (last[i] > 0) {
        open[opened++] = i;
        steps = std::max(steps, last[i]);
      }
    }
    for (int k = 0; k < steps && opened > 0; ++k) {
      const Step& s = light.steps[size_t(k)];
      const int cy = y + s.cy;
      if (cy < 0 || cy > height_ - 2) break;  // every ray still open ends here
      const float* r0 = rows_[cy];
      const float* r1 = rows_[cy + 1];
      // The columns whose step stays inside: 0 <= x + cx <= width - 2.
      const int first = std::max(0, -x0 - s.cx), end = std::min(n, width_ - 1 - x0 - s.cx);
      const float below = light.belowFloat[size_t(k)], above = light.aboveFloat[size_t(k)];
      int still = 0;
      for (int j = 0; j < opened; ++j) {
        const int i = open[j];
        // A ray past its last step or out of the grid has seen no ground above the light.
        if (k >= last[i] || i < first || i >= end) continue;
        const int cx = x0 + i + s.cx;
        const float south = r0[cx] + (r0[cx + 1] - r0[cx]) * s.fx;
        const float north = r1[cx] + (r1[cx + 1] - r1[cx]) * s.fx;
        const float rise = south + (north - south) * s.fy - row[x0 + i];
        // The float thresholds lie no nearer the light's angle than the exact ones, so between
        // them atan2f decides as the plain march does.
        if (!(rise < below) &&
            (rise > above || std::atan2(rise, light.runs[size_t(k)]) > light.elevation)) {
          rises[x0 + i] = 1;
          continue;
        }
        open[still++] = i;
      }
      opened = still;
    }
  }
}
