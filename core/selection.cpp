/*
 * Stores and edits a mask of one byte per sample, with a row table pointing into a single block.
 * Create and Assign build new storage through Adopt, which keeps block, row table and size in
 * step; the editing methods then write through the rows. Two flags travel with the bytes:
 * single-sample writes only raise the active flag, while bulk edits set it outright or rescan the
 * mask. Undo records hold a full copy, which comes back through Assign.
 */
#include "core/selection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/array2d.h"
#include "core/mask_blur.h"
#include "core/parallel_rows.h"
#include "platform/canvas.h"
#include "platform/host.h"

namespace {

// Merges one value into one byte. Add and Subtract saturate: 200 + 100 gives 255 and 50 - 100
// gives 0. Intersect and Exclusive treat 128 and above as selected and return only 0 or 255, so
// partial weights are lost.
uint8_t Combine(uint8_t b, uint8_t v, int mode) {
  switch (mode & 0x0F) {
    case kSelectAdd: return static_cast<uint8_t>(std::min(255, int(b) + int(v)));
    case kSelectSubtract: return static_cast<uint8_t>(std::max(0, int(b) - int(v)));
    case kSelectIntersect: return (b >= 128 && v >= 128) ? 255 : 0;
    case kSelectExclusive: return ((b >= 128) != (v >= 128)) ? 255 : 0;
    default: return v;
  }
}

// weight * 255 truncated, clamped to a byte (a weight above 1 gives 255, not a wrapped byte).
uint8_t WeightToByte(float weight) {
  const float scaled = weight * 255.0f;
  // Written as a negated comparison so that NaN also gives 0. A weight of 0.5 scales to 127.5 and
  // is stored as 127.
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<uint8_t>(static_cast<int>(scaled));
}

}  // namespace

// A constructor cannot return Create's code, so a refused size or failed allocation shows up as an
// empty mask.
Selection::Selection(int width, int height) { Create(width, height); }

// The row table holds pointers into the mask's own block, so copying the members one by one would
// leave it pointing at the other mask. Assign builds a table for this one.
Selection::Selection(const Selection& other) : Undo::Undoable() { Assign(other); }

Selection& Selection::operator=(const Selection& other) {
  Assign(other);
  return *this;
}

Selection::~Selection() = default;

// Builds the row table for new bytes first (it may throw), then takes both over without throwing.
void Selection::Adopt(Bytes&& bytes, int width, int height) {
  std::vector<uint8_t*> rows(static_cast<size_t>(height));
  for (int r = 0; r < height; ++r) rows[r] = bytes.data() + int64_t(r) * width;
  // Swapping vectors keeps their buffers where they are, so the row pointers computed above still
  // point at the right bytes.
  bytes_.swap(bytes);
  rows_.swap(rows);
  width_ = width;
  height_ = height;
}

int Selection::Create(int width, int height) {
  if (width < 0 || height < 0) return -1;
  if (width > kMaxSide || height > kMaxSide) return -2;
  try {
    // A width or height of 0 is accepted and is not an empty mask: IsEmpty tests for a negative
    // width.
    Adopt(Bytes(size_t(int64_t(width) * height)), width, height);
  } catch (const std::bad_alloc&) {
    return -3;
  }
  previousActive_ = active_;
  active_ = false;
  return 0;
}

void Selection::Free() {
  // Swapping with a temporary gives the memory back; clearing the vector would keep its capacity.
  // Row pointers handed out earlier are invalid from here on.
  Bytes().swap(bytes_);
  std::vector<uint8_t*>().swap(rows_);
  width_ = height_ = -1;
}

namespace {

bool AllZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

}  // namespace

// A page of zeros over a page of zeros is not written: a mask never drawn on (the pages of a new
// mask untouched) copies to a mask whose pages stay untouched too.
void Selection::CopyBytes(uint8_t* to, const uint8_t* from, size_t n) {
  constexpr size_t kPage = 4096;
  if (n == 0) return;
  const int pages = int(std::min<size_t>((n + kPage - 1) / kPage, size_t(INT32_MAX)));
  // Divides the bytes evenly, rounding up: 10000 bytes make 3 pieces of at most 3334, the last
  // holding 3332. Pieces are at most one page long, though they need not start on a page boundary.
  const size_t per = (n + size_t(pages) - 1) / std::max<size_t>(size_t(pages), 1);
  core::ParallelRows(0, pages, int64_t(per), [&](int k) {
    // The inner min keeps the unsigned subtraction from wrapping if a piece began past the end.
    const size_t at = size_t(k) * per, length = std::min(per, n - std::min(n, at));
    if (length == 0) return;
    // The destination must be checked too: zeros over old non-zero bytes still have to be written.
    if (AllZero(from + at, length) && AllZero(to + at, length)) return;
    std::memcpy(to + at, from + at, length);
  });
}

int Selection::Assign(const Selection& other) {
  if (&other == this) return 0;
  if (other.IsEmpty()) {
    // An empty source has no size to match, so the storage is released; the flags are still copied
    // below.
    Free();
  } else if (width_ == other.width_ && height_ == other.height_) {
    // With equal sizes the block is reused, so nothing is allocated and existing row pointers stay
    // valid.
    CopyBytes(bytes_.data(), other.bytes_.data(), bytes_.size());
  } else {
    try {
      // The copy is completed before Adopt replaces anything, so running out of memory leaves
      // bytes, size and flags as they were.
      Bytes copy(other.bytes_.size());
      CopyBytes(copy.data(), other.bytes_.data(), copy.size());
      Adopt(std::move(copy), other.width_, other.height_);
    } catch (const std::bad_alloc&) {
      return -3;
    }
  }
  active_ = previousActive_ = other.active_;
  return 0;
}

uint8_t Selection::GetByteChecked(int x, int y) const {
  if (!IsActive() || !Inside(x, y)) return 0;
  return rows_[y][x];
}

float Selection::GetWeightChecked(int x, int y) const {
  // An inactive mask restricts nothing, hence full weight here although the checked byte read
  // answers 0.
  if (!IsActive() || !Inside(x, y)) return 1.0f;
  return float(rows_[y][x]) * kWeightScale;
}

void Selection::SetByte(int x, int y, uint8_t value) {
  if (!Inside(x, y)) return;
  rows_[y][x] = value;
  previousActive_ = false;
  // The flag can only be raised here. Writing 0 over the last non-zero byte leaves it set, since
  // noticing that would need a scan of the whole mask; UpdateActive does that scan.
  active_ = active_ || value != 0;
}

void Selection::SetWeight(int x, int y, float weight) { SetByte(x, y, WeightToByte(weight)); }

void Selection::CombineAt(int x, int y, uint8_t value, int mode) {
  if (!Inside(x, y)) return;
  rows_[y][x] = Combine(rows_[y][x], value, mode);
  previousActive_ = false;
  active_ = active_ || value != 0;
}

void Selection::CombineWeightAt(int x, int y, float weight, int mode) {
  CombineAt(x, y, WeightToByte(weight), mode);
}

bool Selection::SetActive(bool flag) {
  previousActive_ = active_;
  active_ = flag;
  return flag;
}

void Selection::Deactivate() {
  previousActive_ = active_;
  active_ = false;
}

bool Selection::AnyNonZero() const {
  return std::any_of(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b != 0; });
}

void Selection::UpdateActive() {
  active_ = AnyNonZero();
  previousActive_ = false;
}

void Selection::Clear() {
  std::fill(bytes_.begin(), bytes_.end(), uint8_t(0));
  active_ = false;
}

void Selection::SelectAll() {
  std::fill(bytes_.begin(), bytes_.end(), uint8_t(255));
  active_ = true;
}

void Selection::Invert() {
  bool any128 = false;
  for (uint8_t& b : bytes_) {
    b = uint8_t(255 - b);
    // The flag follows the 128 threshold, not any non-zero byte: a mask filled with 200 becomes 55
    // throughout and ends up inactive.
    any128 = any128 || b >= 128;
  }
  active_ = any128;
  previousActive_ = false;
}

void Selection::SelectColumn(int x, int mode) {
  if (x < 0 || x >= width_) return;
  for (int y = height_ - 1; y >= 0; --y) rows_[y][x] = Combine(rows_[y][x], 255, mode);
  // Subtract and Intersect can clear the last selected samples, so the flag is found by
  // rescanning. Samples outside the column are not combined, whatever the mode.
  active_ = AnyNonZero();
  previousActive_ = false;
}

void Selection::SelectRow(int y, int mode) {
  if (y < 0 || y >= height_) return;
  for (int x = width_ - 1; x >= 0; --x) rows_[y][x] = Combine(rows_[y][x], 255, mode);
  active_ = AnyNonZero();
  previousActive_ = false;
}

void Selection::FillPolygon(const std::vector<SelectionPoint>& points, float value, int mode, float feather) {
  if (points.size() < 3) return;
  value = std::clamp(value, 0.0f, 1.0f);
  if (!(value >= 0.0f)) value = 0.0f;  // NaN
  if (IsEmpty() || width_ < 2 || height_ < 2) return;

  const bool subtract = (mode & 0x0F) == kSelectSubtract;
  // Subtract is drawn as a ceiling: the grid starts at 255 and the polygon holds what may remain.
  // A value of 0.75 leaves 0.25, stored as 63, and the minimum below cuts the inside to 63 and
  // keeps the outside.
  if (subtract) value = 1.0f - value;
  Array2D<uint8_t> grid(width_, height_);
  if (!grid) return;
  // Drawn on a top-down byte grid, so canvas y is the mask row and the polygon's coverage rule
  // treats low rows as its top edge.
  platform::CanvasTarget target;
  target.bits = grid.data();
  target.width = width_;
  target.height = height_;
  target.bytesPerPixel = 1;
  target.bottomUp = false;
  platform::Canvas canvas(target);
  if (subtract) canvas.FillRect(0, 0, width_, height_, 255);
  std::vector<platform::CanvasPoint> polygon;
  polygon.reserve(points.size());
  for (const SelectionPoint& p : points) polygon.push_back({p.x, p.y});
  const int grey = static_cast<int>(value * 255.0f);
  // The multiplication repeats the grey in the three colour bytes: 63 becomes 0x3F3F3F.
  canvas.FillPolygon(polygon, uint32_t(grey) * 0x010101u);

  if (feather > 0.0f) {
    // The feather width selects the blur: 0.8 runs one pass at 0.8, 1.2 one pass at 0.6, and 3.0
    // three passes at 1.0.
    int passes = 1;
    float sigma = feather;
    if (feather > 1.5f) {
      passes = 3;
      sigma = feather / 3.0f;
    } else if (feather > 1.0f) {
      sigma = feather * 0.5f;
    }
    for (int i = 0; i < passes; ++i) BlurMaskGaussian(grid.data(), width_, height_, sigma);
  }

  const int m = mode & 0x0F;
  core::ParallelRows(0, height_, width_, [&](int y) {
    uint8_t* b = rows_[y];
    const uint8_t* g = grid[y];
    for (int x = 0; x < width_; ++x) {
      switch (m) {
        // Takes the larger value where Combine would add, so overlapping soft edges do not build
        // up: 100 and 100 stay 100 instead of becoming 200.
        case kSelectAdd: b[x] = std::max(b[x], g[x]); break;
        case kSelectSubtract: b[x] = std::min(b[x], g[x]); break;
        case kSelectIntersect: b[x] = (b[x] >= 128 && g[x] >= 128) ? 255 : 0; break;
        case kSelectExclusive: b[x] = ((b[x] >= 128) != (g[x] >= 128)) ? 255 : 0; break;
        default: b[x] = g[x]; break;
      }
    }
  });
  active_ = true;
  previousActive_ = false;
}

bool Selection::CreateUndoData(std::unique_ptr<Undo::UndoData>& out) {
  // The record keeps a plain pointer to this mask beside the copy, so the mask has to outlive the
  // record if it is to be restored.
  out = std::make_unique<SelectionUndoData>(*this, this);
  return true;
}

bool Selection::RestoreUndoData(const Undo::UndoData& data) {
  const auto* record = dynamic_cast<const SelectionUndoData*>(&data);
  if (!record) return false;
  const Selection& copy = record->GetCopy();
  // A record of another size is refused, so a restore never resizes the mask; Assign then copies
  // into the existing block.
  if (copy.GetWidth() != width_ || copy.GetHeight() != height_) return false;
  Assign(copy);
  return true;
}

int GetCombineModeFromKeys() {
  const platform::Host& host = platform::GetHost();
  const bool shift = host.IsShiftDown(), ctrl = host.IsCtrlDown();
  // Both keys are tested first; otherwise the Shift test would catch the combination and Intersect
  // could not be reached.
  if (shift && ctrl) return kSelectIntersect;
  if (shift) return kSelectAdd;
  if (ctrl) return kSelectSubtract;
  return kSelectReplace;
}
