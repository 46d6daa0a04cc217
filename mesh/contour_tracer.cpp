#include "mesh/contour_tracer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Leaving a cell through edge k: the step to the next cell and the edge it is entered by.
constexpr int kStepColumn[4] = {0, 1, 0, -1};
constexpr int kStepRow[4] = {-1, 0, 1, 0};
constexpr int kEntryEdge[4] = {2, 3, 0, 1};

}  // namespace

ContourTracer::ContourTracer(const float* const* rows, int width, int height)
    : rows_(rows), width_(rows ? std::max(width, 0) : 0), height_(rows ? std::max(height, 0) : 0) {
  used_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

ContourTracer::~ContourTracer() = default;

bool ContourTracer::InCells(int i, int j) const {
  return i >= cellLeft_ && i <= cellRight_ && j >= cellTop_ && j <= cellBottom_;
}

std::uint8_t ContourTracer::CrossedEdges(int i, int j, float level) const {
  const bool a0 = rows_[j][i] > level;
  const bool a1 = rows_[j][i + 1] > level;
  const bool a2 = rows_[j + 1][i + 1] > level;
  const bool a3 = rows_[j + 1][i] > level;
  return static_cast<std::uint8_t>((a0 != a1 ? 1 : 0) | (a1 != a2 ? 2 : 0) | (a2 != a3 ? 4 : 0) |
                                   (a3 != a0 ? 8 : 0));
}

int ContourTracer::ExitEdge(int i, int j, int entry, float level) const {
  const std::uint8_t crossed = CrossedEdges(i, j, level);
  if (crossed != 0x0F) {
    const std::uint8_t others = static_cast<std::uint8_t>(crossed & ~(1u << entry));
    for (int k = 0; k < 4; ++k)
      if (others & (1u << k)) return k;
    return entry;  // not reached: a crossed cell has an even number of crossed edges
  }
  // A saddle is decided by the cell mean: corners on the mean's side of the level stay joined,
  // so the line cuts off each corner on the other side.
  const float c[4] = {rows_[j][i], rows_[j][i + 1], rows_[j + 1][i + 1], rows_[j + 1][i]};
  const float mean = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
  const bool cornerAbove = c[entry] > level;
  const bool meanAbove = mean > level;
  return cornerAbove != meanAbove ? (entry + 3) % 4 : (entry + 1) % 4;
}

void ContourTracer::AddCrossing(float level, int i, int j, int edge,
                                std::vector<ContourPoint>& points) const {
  // Every edge is interpolated from its west or south sample, so the two cells that share an
  // edge give the very same point and a closed line ends exactly on its first point.
  int col = i, row = j;
  bool horizontal = true;
  switch (edge) {
    case 0: break;
    case 1: col = i + 1; horizontal = false; break;
    case 2: row = j + 1; break;
    default: horizontal = false; break;
  }
  const float a = rows_[row][col];
  const float b = horizontal ? rows_[row][col + 1] : rows_[row + 1][col];
  const float t = (a == b) ? 1.0f : (level - a) / (b - a);
  if (horizontal)
    points.push_back({static_cast<float>(col) + t, static_cast<float>(row)});
  else
    points.push_back({static_cast<float>(col), static_cast<float>(row) + t});
}

ContourTracer::WalkEnd ContourTracer::Walk(float level, int i, int j, int entry,
                                            std::vector<ContourPoint>& points) {
  for (;;) {
    const int exit = ExitEdge(i, j, entry, level);
    Used(i, j) |= static_cast<std::uint8_t>((1u << entry) | (1u << exit));
    AddCrossing(level, i, j, exit, points);
    i += kStepColumn[exit];
    j += kStepRow[exit];
    entry = kEntryEdge[exit];
    if (!InCells(i, j)) return {false, i, j, entry};
    if (Used(i, j) & (1u << entry)) return {true, i, j, entry};
  }
}

int ContourTracer::Trace(float level, const ContourRect& rect) {
  int left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
  int top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_ - 1);
  bottom = std::min(bottom, height_ - 1);
  if (right - left < 4 || bottom - top < 4) return kTooSmall;

  // The cells cover the rectangle's samples, its last column and row included.
  cellLeft_ = left;
  cellRight_ = right - 1;
  cellTop_ = top;
  cellBottom_ = bottom - 1;
  for (int j = cellTop_; j <= cellBottom_; ++j)
    std::fill_n(&Used(cellLeft_, j), cellRight_ - cellLeft_ + 1, std::uint8_t{0});

  // Which samples of the cells' south and north rows lie above the level: a cell whose four
  // corners lie on one side holds no line, and most cells are such, so the scan looks at these
  // bytes first (a loop the compiler runs on vectors) and at the heights only where they differ.
  const int samples = right - left + 1;
  below_.resize(static_cast<std::size_t>(samples));
  above_.resize(static_cast<std::size_t>(samples));
  auto sides = [&](int row, std::uint8_t* out) {
    const float* r = rows_[row] + left;
    for (int k = 0; k < samples; ++k) out[k] = r[k] > level;
  };
  sides(cellTop_, above_.data());
  for (int j = cellTop_; j <= cellBottom_; ++j) {
    std::swap(below_, above_);
    sides(j + 1, above_.data());
    const std::uint8_t* s0 = below_.data();
    const std::uint8_t* s1 = above_.data();
    for (int i = cellLeft_; i <= cellRight_; ++i) {
      const int k = i - left;
      const int up = s0[k] + s0[k + 1] + s1[k] + s1[k + 1];
      if (up == 0 || up == 4) continue;
      // A saddle cell holds two pieces of line, so a cell may start a second line.
      for (;;) {
        const std::uint8_t fresh = static_cast<std::uint8_t>(CrossedEdges(i, j, level) & ~Used(i, j));
        if (fresh == 0) break;
        int start = 0;
        while (!(fresh & (1u << start))) ++start;

        polyline_.Clear();
        std::vector<ContourPoint>& points = polyline_.points;
        AddCrossing(level, i, j, start, points);
        const WalkEnd end = Walk(level, i, j, start, points);
        if (end.usedEdge && end.i == i && end.j == j && end.entry == start) {
          polyline_.closed = true;
        } else {
          // The line ran out of the rectangle: follow it from the start the other way and join
          // the two halves, so that it comes out as one line from edge to edge.
          back_.clear();
          const int bi = i + kStepColumn[start], bj = j + kStepRow[start];
          const int entry = kEntryEdge[start];
          if (InCells(bi, bj) && !(Used(bi, bj) & (1u << entry))) Walk(level, bi, bj, entry, back_);
          if (!back_.empty()) points.insert(points.begin(), back_.rbegin(), back_.rend());
        }
        if (EmitPolyline(polyline_) < 0) return kEmitFailed;
      }
    }
  }
  return kOk;
}

std::vector<float> ContourLevels(float minimum, float maximum, float interval) {
  std::vector<float> levels;
  if (!(interval > 0.0f) || !std::isfinite(interval) || !std::isfinite(minimum) ||
      !std::isfinite(maximum) || maximum < minimum)
    return levels;
  // The count is taken in single precision, as the levels are typed, so that 0..0.3 by 0.1 still
  // reaches 0.3.
  const float steps = (maximum - minimum) / interval;
  const std::size_t count =
      !std::isfinite(steps) || steps >= static_cast<float>(kMaxContourLevels - 1)
          ? kMaxContourLevels
          : static_cast<std::size_t>(steps) + 1;
  levels.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const float level = static_cast<float>(static_cast<double>(minimum) +
                                           static_cast<double>(k) * static_cast<double>(interval));
    if (level > maximum) break;
    levels.push_back(level);
  }
  return levels;
}
