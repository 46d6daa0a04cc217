// Contour lines of a height grid by marching squares.
//
// A ContourTracer walks every contour line of one level through the cells of a rectangle of the
// grid and hands each finished line, as a ContourPolyline, to its EmitPolyline; the contour
// exports and the texture's contour drawing derive from it and say what a line becomes.
//
// Positions are in samples: x is the column, y the row, row 0 the south edge of the surface. A
// cell (i, j) is the square between samples (i, j) and (i + 1, j + 1). The tracer reads the
// surface's height rows (not owned; they must outlive every Trace) and owns its map of used cell
// edges. Tracing is serial and leaves the heights untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ContourPoint {
  float x = 0.0f;  // column
  float y = 0.0f;  // row
};

struct ContourPolyline {
  std::vector<ContourPoint> points;
  // The line returns to its first point: the last point then repeats the first one exactly.
  bool closed = false;

  void Clear() {
    points.clear();
    closed = false;
  }
  std::size_t Size() const { return points.size(); }
};

// A rectangle of samples, edges inclusive. Corners may come in either order.
struct ContourRect {
  int left = 0;
  int top = 0;  // the lower row number (row 0 is south; "top" is the rectangle's first row)
  int right = 0;
  int bottom = 0;
};

class ContourTracer {
 public:
  // Trace results.
  static constexpr int kOk = 0;
  static constexpr int kTooSmall = -1;     // fewer than 5 samples across after clipping
  static constexpr int kEmitFailed = -3;   // EmitPolyline returned a negative value

  // rows[r][c] is the height of column c in row r; rows has `height` rows of `width` floats.
  ContourTracer(const float* const* rows, int width, int height);
  virtual ~ContourTracer();

  ContourTracer(const ContourTracer&) = delete;
  ContourTracer& operator=(const ContourTracer&) = delete;

  // Traces every contour line of `level` inside `rect` (ordered, then clipped to the grid) and
  // calls EmitPolyline once per line, in scan order: cells by row from the rectangle's first row,
  // each row by column. A sample is above the level when its height is greater than the level.
  // Each piece of contour is emitted exactly once; a line that leaves the rectangle is open and
  // runs from one edge of the rectangle to the other, a line that does not is closed.
  // Returns kOk, kTooSmall, or kEmitFailed as soon as an emitter refuses a line.
  int Trace(float level, const ContourRect& rect);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const float* const* Rows() const { return rows_; }

 protected:
  // Receives one finished line; the tracer reuses the polyline afterwards, so an emitter may
  // change its points in place. A negative result stops the trace.
  virtual int EmitPolyline(ContourPolyline& polyline) = 0;

 private:
  // Edges of a cell: 0 on row j, 1 on column i + 1, 2 on row j + 1, 3 on column i; edge k joins
  // corner k to corner k + 1, corners counted anticlockwise from (i, j).
  std::uint8_t CrossedEdges(int i, int j, float level) const;
  int ExitEdge(int i, int j, int entry, float level) const;
  void AddCrossing(float level, int i, int j, int edge, std::vector<ContourPoint>& points) const;
  // Follows the line from cell (i, j), entered through `entry`, marking the edges it uses and
  // appending each exit crossing, until it leaves the traced cells or meets a used edge; returns
  // the cell and edge it stopped at.
  struct WalkEnd {
    bool usedEdge;  // false: the line left the traced cells
    int i, j, entry;
  };
  WalkEnd Walk(float level, int i, int j, int entry, std::vector<ContourPoint>& points);
  bool InCells(int i, int j) const;
  std::uint8_t& Used(int i, int j) { return used_[static_cast<std::size_t>(j) * width_ + i]; }

  const float* const* rows_;
  int width_;
  int height_;
  std::vector<std::uint8_t> used_;  // per cell, one bit per edge that a traced line has used

  // The cells of the current trace.
  int cellLeft_ = 0, cellRight_ = -1, cellTop_ = 0, cellBottom_ = -1;
  ContourPolyline polyline_;
  std::vector<ContourPoint> back_;
  std::vector<std::uint8_t> below_, above_;  // of the scanned cells' rows: 1 where above the level
};

// The levels of a contour drawing from `minimum` to `maximum` by `interval`: minimum,
// minimum + interval, ... while not above the maximum (both ends included when they fall on a
// level; 20..95 by 10 gives 20, 30, ..., 90). Each level is computed from its index, so steps do
// not drift. A non-positive or non-finite interval, or a maximum below the minimum, gives none;
// at most kMaxContourLevels levels are returned.
inline constexpr std::size_t kMaxContourLevels = 100000;
std::vector<float> ContourLevels(float minimum, float maximum, float interval);
