// SurfMap: the surface every operation reads and changes.
//
// A rectangular grid of 32-bit float heights with geographic edges in degrees, the colour texture
// computed from it (VideoBuffer) and the 8-bit selection mask that weights in-place changes
// (Selection); all three have the surface's width and height and are owned by the surface.
//
// Orientation: rows[y][x] is sample x of row y; row 0 is the south edge, x = 0 the west edge.
// The edges are the OUTER edges of the grid: sample (x, y) sits at longitude
// left + x (right - left) / width and latitude bottom + y (top - bottom) / height.
//
// Sizes: 1..149999 samples per side once sized; 0 x 0 before. A side below 2 leaves the texture
// empty; a side above 24999 leaves the mask empty (never active).
//
// The surface talks to its document only through SurfaceOwner (not owned; copies carry it too).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/cubic.h"
#include "core/selection.h"
#include "core/surface_owner.h"
#include "core/video_buffer.h"

struct TextureRect;
struct GeoidFitArea;
struct PrecipitonValues;
class CGeoid;
class LightParms;
class ConvolutionKernel;
class FracParms;
class RandomGeneratorInterface;
struct AddNoiseParms;
struct GradientParms;

class SurfMap {
 public:
  static constexpr int kMaxSide = 149999;
  // Bytes of storage per sample at most: a float height, a 4-byte texture pixel, a mask byte.
  static constexpr uint64_t kStorageBytesPerSample = 9;
  // The bytes SetSize allocates for a width x height surface.
  static uint64_t StorageBytes(int width, int height);

  // Interpolation modes; any other value behaves as nearest.
  enum InterpolationMode : int {
    kNearest = 0,
    kBilinear = 1,
    kCatmullRom = 2,
    kBSpline = 3,
    kBetaSpline = 4,
  };

  // Edges -180..180 by -90..90, range 0..1, no storage, bilinear.
  explicit SurfMap(SurfaceOwner* owner = nullptr);
  // Starts empty (edges -1..1) and assigns the other.
  SurfMap(const SurfMap& other);
  SurfMap& operator=(const SurfMap& other);
  virtual ~SurfMap();

  // Releases rows, texture and selection; width and height keep their values.
  void Free();
  // -1 for a side outside 1..149999 (nothing changes). 0 at once when the size is the current one
  // and the storage exists (everything stays). Otherwise new zero heights, an all-zero texture and
  // an empty inactive selection (carrying the old active flag as its previous one), then the
  // owner's SurfaceStorageChanged; 0. -2 when the storage cannot be allocated, or would not fit
  // in the machine's memory (platform::CheckMemoryFor): the surface is then exactly as it was.
  int SetSize(int width, int height);
  // As SetSize: nothing (0) for the current size, -1 out of range, -2 no memory; any other size
  // discards the contents.
  int Resize(int width, int height);
  // A copy of everything (size, range, heights, texture, selection, owner, edges, interpolation).
  // 0; -2 when storage cannot be allocated (the surface is then unchanged). Self: nothing.
  int Assign(const SurfMap& other);
  // Becomes a copy of `other`'s texture alone - its size, range and edges with a copy of its
  // texture, no heights and no selection - for the undo of a change that touches only the texture.
  // Assign from such a copy gives a surface of the same size its texture back and leaves the rest
  // (a surface of another size is left as it is, -1). 0; -2 when the copy cannot be allocated.
  int AssignTextureOnly(const SurfMap& other);
  bool IsTextureOnly() const { return textureOnly_; }
  // Exchanges everything but the owner with the other surface: heights, texture, selection,
  // size, cached range, edges and interpolation settings. No copy is made.
  void Swap(SurfMap& other) noexcept;

  float** GetRows() { return rows_; }
  const float* const* GetRows() const { return rows_; }
  VideoBuffer* GetTexture() { return texture_.get(); }
  const VideoBuffer* GetTexture() const { return texture_.get(); }
  Selection* GetSelection() { return selection_.get(); }
  const Selection* GetSelection() const { return selection_.get(); }
  bool HasStorage() const { return rows_ != nullptr; }

  void GetSize(int& width, int& height) const {
    width = width_;
    height = height_;
  }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void GetMinMax(float& minimum, float& maximum) const {
    minimum = minimum_;
    maximum = maximum_;
  }
  void SetMinMax(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  void GetEdges(double& left, double& right, double& top, double& bottom) const;
  void SetEdges(double left, double right, double top, double bottom);
  void GetInterpolation(int& mode, double& bias, double& tension) const;
  // Stores the three and rebuilds the program-wide Beta-spline basis from bias and tension.
  void SetInterpolation(int mode, double bias, double tension);
  // Owner, edges and interpolation settings of the other; no samples.
  void CopyGeoreference(const SurfMap& other);
  SurfaceOwner* GetOwner() const { return owner_; }
  void SetOwner(SurfaceOwner* owner) { owner_ = owner; }

  // Fractional grid position of a geographic point, unclamped.
  void GeoToGrid(double latitude, double longitude, double& x, double& y) const;
  void GridToGeo(double x, double y, double& latitude, double& longitude) const;

  // The height at a fractional sample position by the interpolation mode: 0 outside the grid; the
  // stored sample on the last column or row; nearest takes the floor.
  float Interpolate(double x, double y) const;
  float InterpolateGeo(double latitude, double longitude) const;
  // The two-stage cubic over the clamped 4 x 4 neighbourhood of (ix, iy): each row (south first)
  // at t = x - ix, then those four values at t = y - iy.
  float InterpolateCubic(const CubicBasis& basis, double x, double y, int ix, int iy) const;
  void GetCubicNeighbours(int column, int row, int columns[4], int rows[4]) const;
  // The unit normal at a sample from its clamped 3 x 3 neighbourhood, shared by the lighting, the
  // shading maps, the selection commands and the expressions: x grows east, y north, z is the
  // given vertical factor; the xy differences are scaled by 1 / max(|min|, |max|) of the cached
  // range when the range exceeds 1e-4. Reads only the heights and the cached range; 0.
  int GetNormal(int column, int row, float normal[3], float z) const;

  // Writes through the selection weighting (Selection::Weighted) while the selection is active,
  // else stores the value as it is. The caller keeps column and row inside. True.
  bool SetSample(int column, int row, float value) {
    float& h = rows_[row][column];
    h = selection_ && selection_->IsActive() ? Selection::Weighted(h, value, selection_->GetByte(column, row)) : value;
    return true;
  }
  // The same store for columns x0 .. x1 - 1 of one row, each sample's new value being
  // value(column, old): every value is computed, selected or not, and stored exactly as
  // SetSample stores it. For the row loops of filters, where a call per sample would cost. The
  // samples are taken several at a time (each still on its own, in float), so `value` may read
  // anything but the other samples of this row.
  template <typename Value>
  void SetRowSamples(int row, int x0, int x1, Value&& value) {
    float* h = rows_[row];
    if (selection_ && selection_->IsActive()) {
      const uint8_t* w = selection_->GetRows()[row];
#pragma omp simd
      for (int x = x0; x < x1; ++x) h[x] = Selection::Weighted(h[x], value(x, h[x]), w[x]);
    } else {
#pragma omp simd
      for (int x = x0; x < x1; ++x) h[x] = value(x, h[x]);
    }
  }

  // The range of all heights (1e25 and -1e25 without rows). With progress: Begin "Finding surface
  // minimum and maximum" (step 7), Update every 128 rows, cancel polled there; a cancel clears the
  // flag and returns -1 with the outputs untouched. Rows run in parallel; the answer is the
  // serial scan's, bit for bit.
  int FindMinMax(float& minimum, float& maximum, bool progress) const;
  int UpdateMinMax(bool progress = false);
  // As FindMinMax over the samples whose mask byte is non-zero; with no active selection it is
  // FindMinMax with progress.
  int FindMinMaxSelected(float& minimum, float& maximum) const;

  // The whole texture through the first view's ShadeRegion; 0 without an owner or view.
  int RecomputeTexture(bool progress);
  void RedrawRect(int left, int top, int right, int bottom);
  void PushUndo(const std::string& label, int kind);
  SurfaceView* GetFirstView() const;

  // Random noise through the selection weighting (percent of each height, or an absolute
  // magnitude), then UpdateMinMax. Defined with the random generator.
  void AddPercentageNoise(float percent, int seed);
  void AddAbsoluteNoise(float magnitude, int seed);

  // Crops the surface to the bounding box of the non-zero mask bytes: the box's heights and mask
  // bytes are kept (the heights written through the new mask's weighting), the edges move to the
  // box's, the mask stays active when any byte is non-zero; then the range, the texture and the
  // first view. False (nothing changes) without an active mask, with an all-zero one, or when the
  // storage cannot be allocated.
  bool CropToSelection();

  // ---- resampling (filters/resample.cpp) ----
  // The heights at new edges and size (filters/resample.h): progress "Resampling to W x H
  // samples" with Cancel; a new size gives new storage, the same size writes through the
  // selection weighting; then the edges and the cached range. 0; -1 after a cancel (the flag
  // cleared; nothing changed at a new size) or when the new grid cannot be allocated (after the
  // message "Unable to allocate surface for resample"); -3 for a side outside 1..149999.
  int Resample(double left, double right, double top, double bottom, int width, int height);

  // ---- blending (filters/blend.cpp) ----
  // This surface = a op b sample by sample, op a CombineOp index (Replace, Add, Subtract, Multiply,
  // Divide (a kept where |b| <= 1e-10), Min, Max; any other Replace), written through this
  // surface's selection weighting; rows in parallel, no progress. Nothing unless all three have
  // the same width and height. `a` may be this surface.
  void Combine(const SurfMap& a, int operation, const SurfMap& b);

  // ---- geometry (filters/geometry.cpp) ----
  // Moves of the samples (filters/geometry.h). Each returns 0, -1 after a cancel (the flag
  // cleared; the heights half moved), -2 without memory (nothing changed). The flips and the
  // shift leave the weights in place and make the selection active exactly when a weight is not 0.
  // Rows y and height - 1 - y exchanged, with progress "Flipping surface vertically".
  int FlipVertical();
  // Every row reversed; no progress.
  int FlipHorizontal();
  // A quarter turn, clockwise or not: width and height exchanged (a new shape brings a new texture
  // and an empty selection), the edges exchanged between the axes (left and right take bottom and
  // top, top and bottom take right and left).
  int Rotate90(bool counterClockwise);
  // Every row shifted so that new x = old (x + xShift) mod width, then the rows so that new y = old
  // (y + yShift) mod height; any counts.
  int RotateToroidal(int xShift, int yShift);
  // Each row's central band of |cos latitude| x width stretched over the row (the latitudes spread
  // the clamped edges' span about the equator), and the inverse, which presses the row into that
  // band and continues its end samples beyond it; through the selection weighting, with progress
  // "Distorting surface for sphere map".
  int CosineDistort();
  int InverseCosineDistort();

  // ---- morphology (filters/morphology.cpp) ----
  // `count` steps of the 3 x 3 maximum (Dilate) or minimum (Erode), rows clamped and columns
  // wrapped, through the selection weighting; with progress and Cancel. Nothing for a count
  // below 1. 0, -1 after a cancel (the flag cleared; the heights half changed), -2 without memory
  // (the heights unchanged). The cached range is not recomputed.
  int Dilate(int count);
  int Erode(int count);

  // Fills the closed depressions so that every sample drains to the edge or below the sea level
  // (generate/basin_fill.cpp): mode 0 writes the filled surface, mode 1 the basin deltas
  // (Z - W + 1e-10), through the selection weighting. A slope below 0 takes (max - min) /
  // (10 (width + height)) from the cached range. The sea level is the owner's. True when the fill
  // ran to its end; false after a cancel or without memory (heights unchanged). The cached range
  // is not recomputed.
  bool FillBasins(int mode, float slope);

  // ---- erosion (terrain/erosion_incise.cpp, terrain/erosion_precipiton.cpp) ----
  // Carves the drainage into the heights: each sample is lowered by the fraction f of its own
  // height, f the erosion index (drainage count to the power 2/3 times the flatness, blurred with
  // sigma `blur`) spread by `amount` over 0..1. Samples at or below the owner's sea level keep
  // their heights; the selection is not read. 0; -1 after a cancel or when the drainage cannot be
  // counted (heights unchanged); -2 without memory (heights unchanged). The cached range is not
  // recomputed.
  int InciseFlow(float blur, float amount, bool uphill);
  // The passes of precipiton erosion with the values, each blended and noised through the
  // selection, the range recomputed and the surface reshaded after every pass but the last
  // (whoever runs it shows the last). 0; -1 after a cancel (the cancel left set, heights as the
  // drops left them); -2 without memory (heights unchanged).
  int ErodePrecipiton(const PrecipitonValues& values);

  // Fills every SRTM void (within 1e-4 of -32768) from its neighbours, in up to 200 passes, with
  // its own progress; no undo entry, range or texture update. Defined with the filters.
  void HealSRTMHoles();

  // ---- height arithmetic (filters/height_arithmetic.cpp) ----
  // Adds `offset` (as a float) to every height through the selection weighting, rows in parallel
  // with progress and Cancel. An offset under 1e-6 in size does nothing at all (0, the cached
  // range untouched). 0, the cached range recomputed; -1 after a cancel (the flag cleared, rows
  // finished before it changed).
  int Offset(double offset);
  // The others compute every sample's new value in float (Exponent in double) and store it
  // through the selection weighting, rows in parallel with progress and Cancel, then recompute
  // the cached range; 0, or -1 after a cancel (the cancel cleared, the rows done before it
  // changed).
  // factor x h.
  int Multiply(double factor);
  // h x high at or above the break, h x low below it. A low under 1e-7 in size is taken as high;
  // high and low both within 1e-6 of 1 change nothing (0).
  int ScaleBroken(double high, double low, double breakValue);
  // The cached range (not recomputed first) onto low .. high; -2, nothing changed, when that range
  // is under 1e-5.
  int ScaleToRange(double low, double high);
  // factor x h, row by row: no progress, no cancel, no range update.
  void ScaleValues(float factor);
  // The range of the selected samples (every sample's without an active selection) onto
  // low .. high; a flat range (under 1e-20) moves its heights to low.
  int Span(float low, float high);
  // CombineValues(h, value, operation).
  int SetValue(float value, int operation);
  // Heights within base -+ |variance| (as floats) become the new value.
  int ReplaceRange(double base, double newValue, double variance);
  // Heights not at least the minimum are raised to it, then those above the maximum lowered to
  // it (so every height becomes the maximum when it is below the minimum).
  int HeightClip(double minimum, double maximum);
  // The nearest multiple of the interval, halves going away from zero; progress "Thresholding
  // surface into %0.2f high bins". An interval of 0 or one that is not finite changes nothing (0).
  int Threshold(float interval);
  // Powers of the heights in double: above the sea level (or 0, mode 0) the land exponent, below
  // it the sea exponent of the size, values within 1e-4 of 0 unchanged. Mode 1 scales by the
  // cached range's distances from the sea level before and after, mode 2 by those of low and
  // high; a side whose distance is 0 keeps its heights.
  int Exponent(double land, double sea, double seaLevel, int mode, double low, double high);

  // ---- terrain generation (terrain/procedural.cpp, terrain/plasma.cpp) ----
  // The generators fill the heights from a FracParms, writing through the selection weighting;
  // every one runs its rows on all cores and makes the same terrain from the same record at any
  // thread count. Each recomputes the cached range; none recomputes the texture.
  //
  // Generates into a copy of this surface with its selection inactive, scales the copy by the
  // record's scale, then combines it into these heights by the record's CombineOp through this
  // selection, and recomputes the range. The texture and views are the caller's road. False, this
  // surface unchanged, when the generation is refused (its message shown) or cancelled.
  bool CalculateFromFracParms(const FracParms& parms, bool showProgress);
  // Types 1 to 6 with a private generator seeded with the record's seed: the spherical noise when
  // the record says so and the type is a noise type, the expression surface for type 1, else the
  // planar noise. 0 done, -1 refused (message shown), -3 cancelled. `source`, when given, is the
  // surface the expression reads (curval, slope, facing); these heights otherwise.
  int GenerateProcedural(const FracParms& parms, bool showProgress, const SurfMap* source = nullptr);
  // Recursive midpoint displacement within -1..1 from the shared generator seeded with `seed`
  // (which then continues after the fill's draws); rf and irf are taken as floats. True when done,
  // false after a cancel.
  bool GeneratePlasma(int seed, double rf, double irf, bool showProgress);
  // The expression at every sample of the record's box (positionX, Y; sizeX, Y), which also becomes
  // the surface's edges. Its rand() draws from generators of the seed and the row.
  int GenerateExpressionSurface(const FracParms& parms, RandomGeneratorInterface& generator, bool showProgress,
                                const SurfMap* source = nullptr);
  // The record's fractal sum over its box at positionZ; the box becomes the edges.
  int GeneratePlanarNoise(const FracParms& parms, RandomGeneratorInterface& generator, bool showProgress = false);
  // The record's fractal sum over the ellipsoid of radii sizeX, Y, Z about the position, between the
  // record's latitudes and longitudes (which become the edges), first and last columns and rows on
  // the edges; a single column or row lies on the left or bottom edge.
  int GenerateSphericalNoise(const FracParms& parms, RandomGeneratorInterface& generator, bool showProgress);

  // ---- noise commands (terrain/noise_commands.cpp) ----
  // Add Noise (AddNoiseParms): the noise added to every height outside the except band, through
  // the selection weighting; a nonzero seed also seeds the shared generator, whose sequence seed 0
  // continues. 0, or -1 when a cancel was pending at the end. Then the cached range.
  int AddNoise(const AddNoiseParms& parms);
  // One fractal field of the record's type over its box (never spherical: the flag is cleared),
  // post-scaled by the record's scale, combined into the heights by its operation through the
  // selection once; the edges stay; then the cached range.
  void AddFractalNoise(FracParms& parms);

  // ---- the fill, gradient and line tools (tools/fill_tools.cpp) ----
  // Every sample joined to (x, y) by edges through heights within low..high (core/flood_fill.h)
  // becomes `value` through the selection weighting; nothing when (x, y) is out of the range or
  // outside. The number of samples filled.
  int64_t FloodFill(int x, int y, float low, float high, float value);
  // A gradient over the whole surface from (x1, y1) to (x2, y2) (samples, rows from the bottom),
  // combined into the heights by the parameters' operation through the selection weighting, rows
  // in parallel with progress and Cancel. 0, or -1 after a cancel (the rows done are changed).
  int GradientLinear(float x1, float y1, float x2, float y2, const GradientParms& parms);
  int GradientRadial(float x1, float y1, float x2, float y2, const GradientParms& parms);
  int GradientDouble(float x1, float y1, float x2, float y2, const GradientParms& parms);
  int GradientPyramid(float x1, float y1, float x2, float y2, const GradientParms& parms);
  int GradientRamp(float x1, float y1, float x2, float y2, const GradientParms& parms);

  // Bends the surface by the earth's curvature (texture/geoid_dialogs.cpp): the edges become the
  // area's, the earth model's origin its reference point at height 0, and every sample moves by
  // the up component, in the origin's local frame, of its point on the ellipsoid (added or
  // subtracted as the area says) through the selection weighting. Progress "Adjusting for
  // geoid"; 0, or -1 after a cancel (the cancel left set) or without rows.
  int FitGeoid(CGeoid& geoid, const GeoidFitArea& area);

  // ---- texture computations (shading/surface_textures.cpp) ----
  // The rectangle methods take a half-open TextureRect (null: the whole surface) and a progress
  // flag; each returns 0, or -1 after a cancel (the cancel flag then cleared). Greys are g * 0x010101.
  int ComputeSeaMask(const TextureRect* rect, bool seaWhite, float level, bool progress);
  int ComputeHeightMap(const TextureRect* rect, bool progress);
  // Counts the heights into `bins` bins over low..high: height h goes to bin
  // floor((h - low) bins / (high - low)); an index below 0 counts in *below, one of bins or more
  // in *above (each stored when given); heights that are not numbers are not counted. Shows
  // "Calculating histogram with N bins", reports and polls the cancel every 128 rows (the rows of
  // a block are counted in parallel). 0, or -1 after a cancel (the flag cleared, the counts of
  // the blocks made so far kept). Defined with the surface filters.
  int ComputeHistogram(int* counts, int bins, float low, float high, int* below, int* above) const;
  int ComputeSlopeMap(const TextureRect* rect, bool progress, bool stretch, float* minimum, float* maximum);
  int ComputePhaseMap(const TextureRect* rect, bool progress);
  int ComputeGrayLightMap(const TextureRect* rect, float azimuth, float elevation, bool progress);
  int ComputeRelativeElevation(const TextureRect* rect, bool progress);
  float RelativeElevationAt(int column, int row) const;
  // Whole-surface computations; the values the Texture menu keeps come in as arguments.
  int ComputeQuiltMap(float scale = 2.0f, float offset = 0.5f);
  int ComputeNormalMap(float z);
  int ComputePFAngleMap(float z);
  int TransferTextureComponents(int mode);
  int ComputeRG16Image();
  int ComputeRGB24Image();
  // Outlines of every multiple of the interval inside the range, each in the lighting's unlit
  // colour of its height. 0, or -1 after a cancel.
  int ComputeContourMap(float interval, const LightParms& light);
  int ClearTextureEdges();
  int FluffTextureEdges();
  // ---- the Texture menu's own maps (texture/grey_maps.cpp, texture/texture_drawing.cpp) ----
  // Each replaces the texture's pixels (alpha 0) under a progress window; 0, or -1 after a cancel
  // (the surface-command road restores the texture then). Horizons are measured with the
  // lighting's metres per degree on both axes.
  // Grey ambient occlusion: the open sky above each sample over `rays` directions (2..256), each
  // looked along for maxSteps - 1 steps (below 1: the larger side), 0.5 for level ground.
  int ComputeAmbientOcclusion(int rays, int maxSteps);
  // Blackens every sample whose ground toward the light (azimuth in degrees anticlockwise from
  // east, elevation in degrees) rises above the light's elevation; the rest keep their colour.
  int ComputeShadowMask(float azimuth, float elevation);
  // Per interior sample: the weighted sum of the differences to its eight neighbours, the Sobel
  // gradient (|Sx| + |Sy|) / 8, and the Laplacian-like (8 h - sum of the neighbours) / 3; each
  // stretched onto grey 0..255 with the border's zeros counted.
  int ComputeDifferentialMap();
  int ComputeC0DiscontinuityMap();
  int ComputeC1DiscontinuityMap();
  // Draws the lines of a vector drawing file ("C", "W", "M", "L" lines in latitude and longitude)
  // onto the texture with progress and Cancel. 0; -1 after a cancel; -2 when the file cannot be
  // read, -3 when a line holds a number that cannot be drawn (nothing is drawn then). `problem`
  // (when given) says why.
  int DrawVectorFile(const std::string& path, std::string* problem = nullptr);
  // Flow displays (shading/flow_textures.cpp). The flow code of every sample as a grey, code 0
  // black up to code 9 (no lower neighbour) white; the texture is unchanged when the codes cannot
  // be computed or the computation is cancelled. False always.
  bool DrawFlowDirectionMap();
  // Each pixel's colour word becomes its sample's drainage count (red the low byte), walks going
  // uphill when reverse is set; progress "Computing display" while the pixels are written. The
  // counts are made in the texture's own pixels: 0; -1 after a failed or cancelled drainage
  // computation, when the texture holds part of the counts and the caller puts it back (the
  // command's road does).
  int DrawDrainageAreas(bool reverse);

  // ---- convolution and the unsharp mask (filters/convolution.cpp, convolution_filters.cpp) ----
  // Convolves every height with the kernel (ConvolutionKernel, edges repeated) into a scratch
  // grid, with progress "Convolving surface" and Cancel, then writes it back through the
  // selection weighting and recomputes the cached range. 0; -1 after a cancel and -2 without
  // memory for the scratch grid, the heights unchanged in both cases.
  int Convolve(const ConvolutionKernel& kernel);
  // The heights moved away from their Gaussian blur of `sigma`: h + a (h - blurred), a the
  // percentage / 100, through the selection weighting, with progress "Unsharp Mask" and Cancel;
  // then the cached range. 0; -1 after a cancel; -2, nothing changed, without memory for the blur.
  int UnsharpMask(float sigma, float percent);

 private:
  SurfaceOwner* owner_ = nullptr;
  double top_ = 90.0, left_ = -180.0, right_ = 180.0, bottom_ = -90.0;
  float minimum_ = 0.0f, maximum_ = 1.0f;
  int width_ = 0, height_ = 0;
  std::unique_ptr<VideoBuffer> texture_;
  float** rows_ = nullptr;
  std::unique_ptr<Selection> selection_;
  int mode_ = kBilinear;
  double bias_ = 0.0, tension_ = 0.0;
  bool textureOnly_ = false;  // made by AssignTextureOnly
};
