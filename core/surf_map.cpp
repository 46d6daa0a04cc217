/*
 * Implements the storage, copying, geographic mapping, interpolation and range scan of a height
 * grid with its texture and selection mask. SetSize is the one place here that makes new rows, and
 * Assign goes through it, so both keep the rule that new storage is complete before the old is
 * freed. Positions in degrees pass through GeoToGrid into Interpolate, which picks a scheme by the
 * stored mode. The cached range is not kept in step with the heights: UpdateMinMax has to run
 * after they change, because GetNormal scales by it. Calls to the document and its view go through
 * the owner and do nothing when there is none.
 */
#include "core/surf_map.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/array2d.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/unit_normal.h"
#include "platform/read_guard.h"

SurfMap::SurfMap(SurfaceOwner* owner) : owner_(owner) {}

// A constructor has no way to return Assign's code, so a copy that failed is recognised by
// HasStorage() being false. Copying a texture-only surface also ends there: Assign wants existing
// rows of the same size, and a new surface has none.
SurfMap::SurfMap(const SurfMap& other) : top_(1.0), left_(-1.0), right_(1.0), bottom_(-1.0) { Assign(other); }

// Assign's result is dropped here; a caller that has to react to -2 calls Assign itself.
SurfMap& SurfMap::operator=(const SurfMap& other) {
  Assign(other);
  return *this;
}

SurfMap::~SurfMap() { Free(); }

// rows_ must become null here: the size stays, and SetSize tells a freed surface from a ready one
// by that pointer.
void SurfMap::Free() {
  Free2DArray(rows_);
  rows_ = nullptr;
  texture_.reset();
  selection_.reset();
}

// The sides are widened before the product, since 149999 x 149999 is 22499700001 and does not fit
// 32 bits. A 1000 x 1000 surface takes 4000000 + 4000000 + 1000000 = 9000000 bytes. The two
// conditions must follow what SetSize really creates, because the memory check relies on this sum.
uint64_t SurfMap::StorageBytes(int width, int height) {
  if (width < 1 || height < 1) return 0;
  const uint64_t samples = uint64_t(width) * uint64_t(height);
  uint64_t bytes = samples * sizeof(float);
  if (width > 1 && height > 1) bytes += samples * 4;
  if (width <= Selection::kMaxSide && height <= Selection::kMaxSide) bytes += samples;
  return bytes;
}

int SurfMap::SetSize(int width, int height) {
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return -1;
  if (width == width_ && height == height_ && rows_) return 0;
  // Asked before allocating, and for the new storage alone, although the old storage still exists
  // until Free below.
  if (!platform::CheckMemoryFor(StorageBytes(width, height))) return -2;

  // Everything new is made before anything old is given up, so a failure changes nothing.
  Array2D<float> rows(width, height);
  if (!rows) return -2;
  std::unique_ptr<VideoBuffer> texture;
  std::unique_ptr<Selection> selection;
  try {
    texture = std::make_unique<VideoBuffer>();
    if (width > 1 && height > 1 && texture->Create(width, height) != 0) return -2;
    selection = std::make_unique<Selection>();
    // A side above 24999 leaves the mask empty; only a failed allocation is an error.
    if (selection->Create(width, height) == -3) return -2;
  } catch (const std::bad_alloc&) {
    return -2;
  }
  // The new mask is a new selection: its bytes are 0, so there is nothing for Reselect to bring
  // back (reactivating it would weight every change by 0).

  Free();
  // Ownership passes from the Array2D to the raw pointer, so from here on Free is what releases
  // the rows.
  rows_ = rows.release();
  texture_ = std::move(texture);
  selection_ = std::move(selection);
  width_ = width;
  height_ = height;
  // Told last, when size, rows, texture and mask already agree, so the owner can read the surface
  // from inside the call.
  if (owner_) owner_->SurfaceStorageChanged(*this);
  return 0;
}

int SurfMap::Resize(int width, int height) {
  if (width == width_ && height == height_ && rows_) return 0;
  return SetSize(width, height);
}

int SurfMap::Assign(const SurfMap& other) {
  if (&other == this) return 0;
  // A texture-only source has no heights to give, so only pixels move; range, edges and owner stay
  // as they are.
  if (other.textureOnly_) {
    if (!rows_ || width_ != other.width_ || height_ != other.height_) return -1;
    if (texture_ && other.texture_ && texture_->Assign(*other.texture_) != 0) return -2;
    return 0;
  }
  textureOnly_ = false;
  if (SetSize(other.width_, other.height_) == -2) return -2;
  minimum_ = other.minimum_;
  maximum_ = other.maximum_;
  // The sizes are compared again because SetSize refuses a 0 x 0 source with -1 and leaves this
  // surface at its old size; copying rows then would mix two shapes.
  if (rows_ && other.rows_ && width_ == other.width_ && height_ == other.height_) Copy2DArray(rows_, other.rows_);
  int result = 0;
  if (texture_ && other.texture_ && texture_->Assign(*other.texture_) != 0) result = -2;
  if (selection_ && other.selection_ && selection_->Assign(*other.selection_) != 0) result = -2;
  // Comes after SetSize, so the storage notice went to the owner this surface had before the copy,
  // not to the one it takes over now.
  CopyGeoreference(other);
  return result;
}

int SurfMap::AssignTextureOnly(const SurfMap& other) {
  if (&other == this) return 0;
  std::unique_ptr<VideoBuffer> texture;
  if (other.texture_) {
    try {
      texture = std::make_unique<VideoBuffer>();
    } catch (const std::bad_alloc&) {
      return -2;
    }
    if (texture->Assign(*other.texture_) != 0) return -2;
  }
  // The old contents go only once the texture copy exists, so both -2 returns above leave this
  // surface unchanged.
  Free();
  texture_ = std::move(texture);
  width_ = other.width_;
  height_ = other.height_;
  minimum_ = other.minimum_;
  maximum_ = other.maximum_;
  CopyGeoreference(other);
  textureOnly_ = true;
  return 0;
}

// Each owner stays with its own surface and is not told of the exchange; a caller that needs the
// document or view to follow must see to that.
void SurfMap::Swap(SurfMap& other) noexcept {
  std::swap(textureOnly_, other.textureOnly_);
  std::swap(top_, other.top_);
  std::swap(left_, other.left_);
  std::swap(right_, other.right_);
  std::swap(bottom_, other.bottom_);
  std::swap(minimum_, other.minimum_);
  std::swap(maximum_, other.maximum_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(texture_, other.texture_);
  std::swap(rows_, other.rows_);
  std::swap(selection_, other.selection_);
  std::swap(mode_, other.mode_);
  std::swap(bias_, other.bias_);
  std::swap(tension_, other.tension_);
}

void SurfMap::GetEdges(double& left, double& right, double& top, double& bottom) const {
  left = left_;
  right = right_;
  top = top_;
  bottom = bottom_;
}

void SurfMap::SetEdges(double left, double right, double top, double bottom) {
  left_ = left;
  right_ = right;
  top_ = top;
  bottom_ = bottom;
}

void SurfMap::GetInterpolation(int& mode, double& bias, double& tension) const {
  mode = mode_;
  bias = bias_;
  tension = tension_;
}

// The basis is shared by all surfaces, so the latest call decides how each of them interpolates in
// Beta-spline mode. CopyGeoreference and Swap carry the three values without rebuilding it.
void SurfMap::SetInterpolation(int mode, double bias, double tension) {
  mode_ = mode;
  bias_ = bias;
  tension_ = tension;
  SetBetaSplineBasis(bias, tension);
}

void SurfMap::CopyGeoreference(const SurfMap& other) {
  owner_ = other.owner_;
  top_ = other.top_;
  left_ = other.left_;
  right_ = other.right_;
  bottom_ = other.bottom_;
  mode_ = other.mode_;
  bias_ = other.bias_;
  tension_ = other.tension_;
}

// Divides by the size of one cell, so the size must be set and opposite edges must differ. With
// edges -180..180 and width 360 a cell is 1 degree: longitude -179.5 gives x = 0.5, and 180 gives
// 360, which Interpolate already treats as outside.
void SurfMap::GeoToGrid(double latitude, double longitude, double& x, double& y) const {
  x = (longitude - left_) / ((right_ - left_) / width_);
  y = (latitude - bottom_) / ((top_ - bottom_) / height_);
}

void SurfMap::GridToGeo(double x, double y, double& latitude, double& longitude) const {
  latitude = (top_ - bottom_) / height_ * y + bottom_;
  longitude = (right_ - left_) / width_ * x + left_;
}

float SurfMap::Interpolate(double x, double y) const {
  if (!rows_) return 0.0f;
  const double fx = std::floor(x), fy = std::floor(y);
  // Compared as doubles first: a NaN or huge position must not reach the integer conversion.
  if (!(fx >= 0.0) || !(fy >= 0.0) || !(fx < width_) || !(fy < height_)) return 0.0f;
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  // The last column and row have no neighbour to the east or north, so the bilinear case would
  // read past the grid; the cubic modes take this exit too.
  if (ix == width_ - 1 || iy == height_ - 1) return rows_[iy][ix];
  switch (mode_) {
    case kBilinear: {
      const double tx = x - ix, ty = y - iy;
      const float* r0 = rows_[iy];
      const float* r1 = rows_[iy + 1];
      // Blends along x in the two rows, then between them along y. With 0 and 10 in the south row,
      // 20 and 30 in the north, tx = 0.5 and ty = 0.25, a is 5, b is 25 and the result is 10.
      const double a = r0[ix] + (r0[ix + 1] - r0[ix]) * tx;
      const double b = r1[ix] + (r1[ix + 1] - r1[ix]) * tx;
      return static_cast<float>(a + (b - a) * ty);
    }
    case kCatmullRom: return InterpolateCubic(CatmullRomBasis, x, y, ix, iy);
    case kBSpline: return InterpolateCubic(BSplineBasis, x, y, ix, iy);
    case kBetaSpline: return InterpolateCubic(BetaSplineBasis, x, y, ix, iy);
    default: return rows_[iy][ix];
  }
}

float SurfMap::InterpolateGeo(double latitude, double longitude) const {
  double x = 0, y = 0;
  GeoToGrid(latitude, longitude, x, y);
  return Interpolate(x, y);
}

// Neighbours beyond the grid repeat the border sample. For width 10, column 0 gives 0, 0, 1, 2 and
// column 9 gives 8, 9, 9, 9.
void SurfMap::GetCubicNeighbours(int column, int row, int columns[4], int rows[4]) const {
  column = std::clamp(column, 0, width_);
  row = std::clamp(row, 0, height_);
  for (int i = 0; i < 4; ++i) {
    columns[i] = std::clamp(column - 1 + i, 0, width_ - 1);
    rows[i] = std::clamp(row - 1 + i, 0, height_ - 1);
  }
}

float SurfMap::InterpolateCubic(const CubicBasis& basis, double x, double y, int ix, int iy) const {
  int cols[4], rws[4];
  GetCubicNeighbours(ix, iy, cols, rws);
  const double tx = x - ix, ty = y - iy;
  double across[4];
  for (int k = 0; k < 4; ++k) {
    const float* r = rows_[rws[k]];
    const double p[4] = {r[cols[0]], r[cols[1]], r[cols[2]], r[cols[3]]};
    across[k] = EvalCubicBasis(basis, tx, p);
  }
  return static_cast<float>(EvalCubicBasis(basis, ty, across));
}

// Unlike Interpolate this tests nothing: the rows must exist and the position must lie inside the
// grid.
int SurfMap::GetNormal(int column, int row, float normal[3], float z) const {
  // At a border the clamped neighbour is the sample's own column or row, so the difference there
  // spans one step instead of two.
  const int cl = std::max(column - 1, 0), cr = std::min(column + 1, width_ - 1);
  const int rs = std::max(row - 1, 0), rn = std::min(row + 1, height_ - 1);
  const float* s = rows_[rs];
  const float* m = rows_[row];
  const float* n = rows_[rn];
  float dx = (s[cl] + m[cl] + n[cl]) - (s[cr] + m[cr] + n[cr]);
  float dy = (n[cl] + n[column] + n[cr]) - (s[cl] + s[column] + s[cr]);
  float scale = 1.0f;
  // Heights of -500..2000 give 1 / 2000, so a difference of 100 becomes 0.05. A range above 1e-4
  // means at least one end is away from 0, so the divisor cannot be 0.
  if (maximum_ - minimum_ > 1e-4f) scale = 1.0f / std::max(std::fabs(minimum_), std::fabs(maximum_));
  dx *= scale;
  dy *= scale;
  core::UnitNormal(dx, dy, z, normal);
  return 0;
}

namespace {

// Starting values that lose against ordinary heights. A row without a counted sample keeps them,
// and they then change nothing when ScanRows merges the rows.
constexpr float kStartMin = 1e25f;
constexpr float kStartMax = -1e25f;

// The serial scan of one row: the first occurrence of the smallest and largest value.
void ScanRowSerial(const float* r, int n, float& mn, float& mx) {
  for (int x = 0; x < n; ++x) {
    if (r[x] < mn) mn = r[x];
    if (r[x] > mx) mx = r[x];
  }
}

// Four independent lanes. Among values that compare equal the lanes may keep a later one than the
// serial scan would; only the two zeros are told apart by that, so a zero result is re-scanned.
void ScanRow(const float* r, int n, float& rowMin, float& rowMax) {
  float mn[4] = {kStartMin, kStartMin, kStartMin, kStartMin};
  float mx[4] = {kStartMax, kStartMax, kStartMax, kStartMax};
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    for (int l = 0; l < 4; ++l) {
      const float v = r[x + l];
      // A comparison with NaN is false and keeps the lane's value, so NaN heights never enter the
      // range, just as in the serial scan.
      mn[l] = v < mn[l] ? v : mn[l];
      mx[l] = v > mx[l] ? v : mx[l];
    }
  }
  for (; x < n; ++x) {
    mn[0] = r[x] < mn[0] ? r[x] : mn[0];
    mx[0] = r[x] > mx[0] ? r[x] : mx[0];
  }
  float a = kStartMin, b = kStartMax;
  for (int l = 0; l < 4; ++l) {
    if (mn[l] < a) a = mn[l];
    if (mx[l] > b) b = mx[l];
  }
  // For a row 5, -0, 7, 7, +0 the serial scan keeps -0, the first zero, but lane 0 ends with +0
  // and wins the merge. The values compare equal while their bits differ.
  if (a == 0.0f || b == 0.0f) {
    float sa = kStartMin, sb = kStartMax;
    ScanRowSerial(r, n, sa, sb);
    a = sa;
    b = sb;
  }
  rowMin = a;
  rowMax = b;
}

// The mask byte only decides whether a sample counts; a weight of 1 counts as fully as 255.
void ScanRowSelected(const float* r, const uint8_t* m, int n, float& rowMin, float& rowMax) {
  float mn = kStartMin, mx = kStartMax;
  for (int x = 0; x < n; ++x) {
    if (!m[x]) continue;
    if (r[x] < mn) mn = r[x];
    if (r[x] > mx) mx = r[x];
  }
  rowMin = mn;
  rowMax = mx;
}

// Scans rows in blocks of 128 (parallel inside a block), reporting progress after each block as
// the serial loop does after each row whose index is a multiple of 128. Per-row results are
// combined in row order, so the answer equals the serial scan's.
template <typename RowScan>
int ScanRows(int height, int width, bool progress, RowScan scan, float& minimum, float& maximum) {
  // One slot per row lets the rows run in parallel without sharing a result; the merge below runs
  // after all of them.
  std::vector<float> rowMin(size_t(std::max(height, 0))), rowMax(size_t(std::max(height, 0)));
  auto scanRow = [&](int y) { scan(y, rowMin[y], rowMax[y]); };
  if (progress) {
    core::RowLoop loop("Finding surface minimum and maximum", 7);
    // A cancel leaves before the outputs are assigned, which is why UpdateMinMax can pass the
    // cached range itself as the target.
    if (loop.Finish(loop.Parallel(0, height, width, scanRow)) != 0) return -1;
  } else {
    core::ParallelRows(0, height, width, scanRow);
  }
  float mn = kStartMin, mx = kStartMax;
  for (int y = 0; y < height; ++y) {
    if (rowMin[y] < mn) mn = rowMin[y];
    if (rowMax[y] > mx) mx = rowMax[y];
  }
  minimum = mn;
  maximum = mx;
  return 0;
}

}  // namespace

int SurfMap::FindMinMax(float& minimum, float& maximum, bool progress) const {
  const int h = rows_ ? height_ : 0;
  const int w = width_;
  float** rows = rows_;
  return ScanRows(h, w, progress, [rows, w](int y, float& a, float& b) { ScanRow(rows[y], w, a, b); }, minimum,
                  maximum);
}

int SurfMap::UpdateMinMax(bool progress) { return FindMinMax(minimum_, maximum_, progress); }

// An active mask whose bytes are all 0 still returns 0, with 1e25 and -1e25, so callers must check
// that minimum <= maximum before using the range.
int SurfMap::FindMinMaxSelected(float& minimum, float& maximum) const {
  if (!selection_ || !selection_->IsActive()) return FindMinMax(minimum, maximum, true);
  const int h = rows_ ? height_ : 0;
  const int w = width_;
  float** rows = rows_;
  const Selection* sel = selection_.get();
  return ScanRows(
      h, w, true,
      [rows, w, sel](int y, float& a, float& b) { ScanRowSelected(rows[y], sel->GetRows()[y], w, a, b); }, minimum,
      maximum);
}

// The colours are computed by the view; without one the texture keeps its old pixels and the
// result is still 0.
int SurfMap::RecomputeTexture(bool progress) {
  SurfaceView* view = GetFirstView();
  if (!view) return 0;
  return view->ShadeRegion(0, 0, width_, height_, progress);
}

void SurfMap::RedrawRect(int left, int top, int right, int bottom) {
  if (owner_) owner_->RedrawRect(left, top, right, bottom);
}

// Without an owner no undo entry is made and nothing reports it.
void SurfMap::PushUndo(const std::string& label, int kind) {
  if (owner_) owner_->PushUndo(label, kind);
}

SurfaceView* SurfMap::GetFirstView() const { return owner_ ? owner_->GetFirstView() : nullptr; }
