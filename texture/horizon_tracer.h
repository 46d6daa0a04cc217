// HorizonTracer: the highest angle above the level at which the ground is seen from a sample,
// looking along one direction over the height grid (ambient occlusion, the shadow mask).
//
// Positions are in samples (x east from column 0, y north from row 0). A ray from sample (x, y)
// along (dx, dy) visits for k = 1 .. maxSteps - 1 the positions x + k dx, y + k dy, where each
// offset k dx is formed in single precision and split into its whole cells and their fraction, so
// every sample of the grid sees the same fractions at the same step. The ray ends at the first
// position outside the bounds: 0 <= p < width - 1 (height - 1) when sampling bilinearly, else
// 0.5 <= p < width - 0.5. At each position the ground's angle seen from the start sample's height
// is atan2f(h - h0, k L), L the step's ground length from the world spacings; the result is the
// largest of them, or -pi/2 when no position is visited.
//
// Results are those of that plain march. Rises that cannot beat the angle to beat are told apart
// from the others by their tangent (with a margin far above the rounding of atan2f), no ray goes
// on beyond the step at which it would have to climb above the highest ground, and long rays pass
// over blocks of a pyramid of height maxima that cannot hold a higher angle. The grid is read,
// never owned; the tracer is read-only once made and may serve many threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class HorizonTracer {
 public:
  // The world spans (right - left, bottom - top, in the ground units the heights are measured
  // in) divided by the grid's width and height give the spacing per column and per row. The ray
  // count is held to 2..256; a maximum of steps below 1 means the larger of width and height.
  HorizonTracer(const float* const* rows, int width, int height, int rayCount, int maxSteps, double worldWidth,
                double worldHeight, bool bilinear);

  int RayCount() const { return rayCount_; }
  int MaxSteps() const { return maxSteps_; }
  float RayCos(int k) const { return cos_[size_t(k)]; }
  float RaySin(int k) const { return sin_[size_t(k)]; }
  float SpacingX() const { return spacingX_; }
  float SpacingY() const { return spacingY_; }

  // The horizon angle in radians from sample (x, y) along (dx, dy) grid steps.
  float HorizonAngle(int x, int y, float dx, float dy, float spacingX, float spacingY) const;

  // An angle to beat and the tangent of it less (and more) the margin: a rise over a run below
  // the first can only give a smaller angle, one above the second only a larger one.
  struct Beat {
    float angle = 0;
    double below = 0, above = 0;
    bool canPassOver = false;  // `below` holds
    bool canTell = false;      // `above` holds
    bool hopeless = false;     // no angle can beat it
  };
  static Beat MakeBeat(float angle);

  // Step k from a sample: its whole cells and their fractions.
  struct Step {
    int cx, cy;
    float fx, fy;
  };

  // The steps and runs of every ray (ray r's step k at r * steps + k - 1), made once for marching
  // every sample along short rays; steps 0 when the rays are long enough to pass over ground.
  struct RayTable {
    int steps = 0;
    std::vector<Step> at;
    std::vector<float> runs;
  };
  RayTable MakeRayTable() const;
  // HorizonAngle along ray r of the tracer's own directions and spacings, from the table.
  float HorizonAngle(int x, int y, const RayTable& table, int r) const;

  // A light along (dx, dy) grid steps at `elevation` radians, made once for many samples, with
  // its first steps worked out.
  struct Light {
    float dx = 0, dy = 0, stepLength = 0, elevation = 0;
    Beat beat;
    std::vector<Step> steps;       // steps 1, 2, ...
    std::vector<float> runs;       // their runs
    std::vector<double> below, above;  // the runs times the beat's tangents
    // The same as floats no nearer the beat (-inf and +inf where the tangent does not hold).
    std::vector<float> belowFloat, aboveFloat;
    // A ray from height h0 needs no step beyond (capHeight - h0) * capScale + 1 (capScale 0: no
    // such bound).
    double capHeight = 0, capScale = 0;
  };
  // Builds the block maxima too when some ray toward this light may be long.
  Light MakeLight(float dx, float dy, float elevation);
  // Makes the block maxima, for rays of many steps in every direction (ambient occlusion with
  // long rays). Without memory for them the rays are marched plainly.
  void PrepareLongRays();
  // Whether the ground toward the light rises above its elevation seen from sample (x, y): the
  // horizon angle exceeds it.
  bool RisesAbove(int x, int y, const Light& light) const;
  // RisesAbove for every sample of row y at once (1 or 0 into `rises`, one per column): the row's
  // samples share each step's fractions, so a step is taken for all of them together.
  void RowRisesAbove(int y, const Light& light, uint8_t* rises) const;

 private:
  static Step StepAt(int k, float dx, float dy);
  // The sample a position is read from for the bounds (the cell, or the nearest sample) and the
  // bounds themselves.
  bool Inside(int x, int y, const Step& s) const;
  float Sample(int x, int y, const Step& s) const;
  // The largest angle along the ray; stops early once an angle above `stopAbove` is found, and
  // passes over positions that cannot exceed max(found, floor.angle).
  float Trace(int x, int y, float dx, float dy, float stepLength, const Beat& floor, float stopAbove) const;
  // The last step a ray may take before it would climb above the highest ground at `beat`.
  int Cap(float h0, float stepLength, const Beat& beat, int last) const;
  static int LightCap(const Light& light, float h0, int last);
  void BuildBlockMaxima();
  // The last step of the ray from (x, y) that stays in block (bx, by) of `level`, from step k.
  int BlockExit(int level, int bx, int by, int x, int y, float dx, float dy, int k, int last) const;

  const float* const* rows_;
  int width_, height_;
  int rayCount_, maxSteps_;
  bool bilinear_;
  float spacingX_, spacingY_;
  std::vector<float> cos_, sin_;

  // Level l (1..) holds the maxima over blocks of 2^l x 2^l bilinear cells (cell i spans samples
  // i and i + 1); empty when the rays are short or there is no memory for it.
  struct Level {
    int width = 0, height = 0;
    std::vector<float> maxima;
    float At(int bx, int by) const { return maxima[size_t(by) * size_t(width) + size_t(bx)]; }
  };
  std::vector<Level> levels_;
  // The extremes of the heights (NaN passed over) and the margin of a bound on a bilinear height;
  // without finite extremes no ray is bounded.
  float highest_ = std::numeric_limits<float>::infinity();
  float lowest_ = -std::numeric_limits<float>::infinity();
  float slack_ = std::numeric_limits<float>::infinity();
  bool bounded_ = false;
};
