// The Select menu's commands and the mask operations only they use.
#include "core/select_ops.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/kept_dialog.h"
#include "core/mask_blur.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/undo.h"
#include "core/value_dialogs.h"
#include "platform/host.h"


// ---- mask operations --------------------------------------------------------------------------

void Selection::Feather(float sigma) {
  // An inactive mask keeps its bytes unblurred; just previousActive_ is cleared.
  if (!IsActive()) {
    previousActive_ = false;
    return;
  }
  BlurMaskGaussian(GetBits(), width_, height_, sigma);
  UpdateActive();
}

void Selection::Binarize(int threshold) {
  if (IsEmpty()) return;
  core::ParallelRows(0, height_, width_, [&](int y) {
    // The test is inclusive: a threshold of 1 turns every non-zero byte into 255, 0 or less
    // selects the whole mask, and 256 or more clears it.
    for (int x = 0; x < width_; ++x) rows_[y][x] = int(rows_[y][x]) >= threshold ? 255 : 0;
  });
  UpdateActive();
}

// Finds the outline of the shape, blurs it by an amount that follows n, then cuts the blur back to
// a hard band. False means the work buffer could not be allocated, and at that point the mask is
// still untouched; an empty mask counts as done.
bool Selection::Border(int n) {
  if (IsEmpty()) return true;
  std::vector<uint8_t> solid;
  try {
    // The product is formed in 64 bits: 50000 x 50000 samples is 2.5 billion, more than an int
    // holds.
    solid.resize(size_t(int64_t(width_) * height_));
  } catch (const std::bad_alloc&) {
    return false;
  }
  const int w = width_, h = height_;
  core::ParallelRows(0, h, w, [&](int y) {
    // The neighbour counts read this 0/1 copy, not rows_, because the next loop overwrites rows_
    // while other rows are still being counted.
    for (int x = 0; x < w; ++x) solid[size_t(int64_t(y) * w + x)] = rows_[y][x] >= 128 ? 1 : 0;
  });
  // The edge samples of the 3 x 3 neighbourhood are clamped on all four sides, so a shape that
  // touches one edge does not leave a band along the opposite one.
  core::ParallelRows(0, h, w, [&](int y) {
    for (int x = 0; x < w; ++x) {
      int sum = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        const uint8_t* row = solid.data() + int64_t(std::clamp(y + dy, 0, h - 1)) * w;
        for (int dx = -1; dx <= 1; ++dx) sum += row[std::clamp(x + dx, 0, w - 1)];
      }
      // The sum counts the sample itself and its eight neighbours. Along a straight edge the
      // sample just outside sees 3 and is taken, while the one just inside sees 6 and is not. The
      // corner sample of a rectangle sees 4 and is taken; the interior sees 9.
      rows_[y][x] = (sum >= 3 && sum <= 5) ? 255 : 0;
    }
  });
  // A size of 10 blurs with a sigma of 2.
  BlurMaskGaussian(GetBits(), w, h, float(n) * 0.2f);
  core::ParallelRows(0, h, w, [&](int y) {
    // Blurred values of 16 and below are dropped, so the result is again just 0 or 255.
    for (int x = 0; x < w; ++x) rows_[y][x] = rows_[y][x] > 16 ? 255 : 0;
  });
  UpdateActive();
  return true;
}

// The code carries two values: the low four bits are the operation and the bits above them the
// choice between inside and outside. Code 18 (0x12) is Not Between with operation 2. Nothing
// changes unless the heights have exactly the size of the mask, since both are indexed by the same
// x and y.
void Selection::SelectHeightRange(const float* const* heights, int width, int height, int code, float minimum,
                                  float maximum) {
  if (IsEmpty() || !heights || width != width_ || height != height_) return;
  const bool notBetween = (code >> 4) == 1;
  const int operation = code & 0x0F;
  core::ParallelRows(0, height_, width_, [&](int y) {
    for (int x = 0; x < width_; ++x) {
      const float v = heights[y][x];
      const bool between = minimum <= v && v <= maximum;
      // Both limits belong to the range. Outside is spelled out rather than written as !between,
      // so a NaN height passes neither test.
      const bool pass = notBetween ? (v < minimum || v > maximum) : between;
      uint8_t& b = rows_[y][x];
      switch (operation) {
        case kSelectAdd: if (pass) b = 255; break;
        case kSelectSubtract: if (!pass) b = 0; break;
        default: b = pass ? 255 : 0; break;
      }
    }
  });
  UpdateActive();
}

void Selection::FlipVertical() {
  if (IsEmpty()) return;
  // Half the rows are enough, as each step swaps a pair; going on would swap them back. With
  // height 5, rows 0 and 1 trade with 4 and 3, and row 2 stays. No two steps touch the same row,
  // so they can run in parallel. The bytes just move, so the active state needs no update.
  core::ParallelRows(0, height_ / 2, width_, [&](int y) {
    std::swap_ranges(rows_[y], rows_[y] + width_, rows_[height_ - 1 - y]);
  });
}

void Selection::FlipHorizontal() {
  if (IsEmpty()) return;
  core::ParallelRows(0, height_, width_, [&](int y) {
    std::reverse(rows_[y], rows_[y] + width_);
  });
}

// ---- Crop to Selection ------------------------------------------------------------------------

bool SurfMap::CropToSelection() {
  // Works in three stages: find the box around the selected samples, copy heights and mask out of
  // it, then resize the surface and write the copies back. Failures before SetSize leave the
  // surface as it was.
  Selection* mask = selection_.get();
  if (!rows_ || !mask || !mask->IsActive()) return false;
  const int w = width_, h = height_;
  // The box starts inside out, so the first selected sample sets all four sides and x1 stays at -1
  // when there is none.
  int x0 = w, x1 = -1, y0 = h, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = mask->GetRows()[y];
    for (int x = 0; x < w; ++x) {
      // A byte of 1 counts as much as 255, so the box also takes in the faint rim of a feathered
      // selection.
      if (!row[x]) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  // An active mask whose bytes are all 0 has no box: nothing to crop to.
  if (x1 < 0) return false;
  const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
  Array2D<float> heights(cw, ch);
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(size_t(int64_t(cw) * ch));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!heights) return false;
  // These copies must be complete before SetSize, because the old rows are not available in their
  // old layout after it.
  for (int y = 0; y < ch; ++y) {
    std::copy(rows_[y0 + y] + x0, rows_[y0 + y] + x0 + cw, heights[y]);
    std::copy(mask->GetRows()[y0 + y] + x0, mask->GetRows()[y0 + y] + x0 + cw, bytes.data() + int64_t(y) * cw);
  }
  if (cw != w || ch != h) {
    if (SetSize(cw, ch) != 0) return false;
  }
  // The box's outer edges: sample x covers [left + x dx, left + (x + 1) dx).
  const double dx = (right_ - left_) / w, dy = (top_ - bottom_) / h;
  // The + 1 takes in the full width of the last sample. With 100 samples over 0 to 50, dx is 0.5,
  // and columns 10 to 19 give edges 5 and 10, which is 10 samples of 0.5 again. Row 0 lies at the
  // bottom edge, hence y0 for bottom and y1 for top.
  const double left = left_ + x0 * dx, right = left_ + (x1 + 1) * dx;
  const double bottom = bottom_ + y0 * dy, top = bottom_ + (y1 + 1) * dy;
  SetEdges(left, right, top, bottom);
  // Cropping moves samples: the heights are kept as they were, whatever their weights.
  mask = selection_.get();
  for (int y = 0; y < ch; ++y) {
    std::copy(heights[y], heights[y] + cw, rows_[y]);
    if (!mask->IsEmpty()) std::copy(bytes.data() + int64_t(y) * cw, bytes.data() + int64_t(y + 1) * cw, mask->GetRows()[y]);
  }
  // The flags and the range follow the copy, as they depend on the samples now in place.
  if (!mask->IsEmpty()) mask->UpdateActive();
  UpdateMinMax(false);
  RecomputeTexture(true);
  return true;
}

// With 0, 20, 80, 100 an angle of 10 gives 0.5, 50 gives 1 and 90 gives 0.5. Equal neighbours make
// a hard step without dividing by zero: for s1 == s2 the first range is empty, and for e1 == e2 an
// angle above e2 is also above e1.
double TrapezoidWeight(double a, double s1, double s2, double e2, double e1) {
  if (s1 <= a && a < s2) return (a - s1) / (s2 - s1);
  if (a > e2) return a > e1 ? 0.0 : 1.0 - (a - e2) / (e1 - e2);
  return a >= s2 ? 1.0 : 0.0;
}

// ---- commands ---------------------------------------------------------------------------------

namespace {

// The values the dialogs start from, kept between runs of the commands.
struct SelectValues {
  KeptSelectValue feather{"Feather Selection", "sigma:", 1.0, 474};
  core::KeptDialog<HeightRangeDlg> heightRange;
  core::KeptDialog<SelectDirectionDlg> direction;
  KeptSelectValue binarize{"Binarize Selection", "Threshold Level (0-255):", 1.0, 470};
  KeptSelectValue border{"Selection Border Size", "Size (pixels):", 1.0, 471};
};

// Built on first use, then shared by the commands until ResetSelectCommandValues assigns fresh
// values.
SelectValues& Values() {
  static SelectValues v;
  return v;
}

Selection* MaskOf(DocContext& c) { return c.surface ? c.surface->GetSelection() : nullptr; }

}  // namespace

namespace {

// A number of a selection command, kept as the float the command takes; false on Cancel, and
// when `atLeastOne` for a value below 1 (which is not kept).
bool AskSelectValue(KeptSelectValue& kept, float& value, bool atLeastOne = false) {
  const auto dlg = kept.Ask([atLeastOne](SingleValEntryDlg& d) {
    // Rounding to float comes before the test, so the kept number is the one the command uses. A
    // typed 0.99999999 becomes 1.0 and passes.
    d.value = static_cast<float>(d.value);
    return !atLeastOne || d.value >= 1.0;
  });
  if (!dlg) return false;
  value = static_cast<float>(dlg->value);
  return true;
}

// (int) of a typed size, held inside the int range (a huge or NaN value must not wrap).
int SelectCount(float value) {
  // Written as a negated comparison so that NaN also lands here.
  if (!(value > -2147483520.0f)) return INT_MIN;
  // 2147483520 is the largest float below 2^31; the next one no longer fits an int. Values in
  // between are cut toward zero, 2.9 to 2.
  if (value >= 2147483520.0f) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace

// Call it after the bytes are written, with wasActive read before. If nothing is selected any
// more, the first flag is false but the second still records that the mask was active.
void SetTerrainSelectionFlags(Selection& mask, bool wasActive) {
  const bool any = mask.AnyNonZero();
  mask.SetFlags(any, wasActive || any);
}

uint8_t CombineTerrainByte(uint8_t b, uint8_t v, int mode) {
  switch (mode) {
    // The larger or the smaller of two bytes is a byte again, so no clamping is needed.
    case kSelectAdd: return std::max(b, v);
    case kSelectSubtract: return std::min(b, v);
    default: return v;
  }
}

// Range and texture are switched off because the heights do not move. A surface without a mask
// gives -2, which takes the failure path like a negative result from the change itself.
int ChangeSelectionMask(DocContext& c, const std::string& label, int kind, const std::function<int(Selection&)>& change) {
  SurfaceChangeOptions options;
  options.undoKind = kind;
  options.recomputeRange = false;
  options.recomputeTexture = false;
  return RunSurfaceChange(
      c, label,
      [&](SurfMap& s) {
        Selection* mask = s.GetSelection();
        if (!mask) return -2;
        return change(*mask);
      },
      options);
}

void RunSizedSelectionChange(DocContext& c, const std::string& undoLabel, KeptSelectValue& kept,
                             const std::function<bool(Selection&, int)>& change) {
  float size;
  if (!AskSelectValue(kept, size, true)) return;
  // The size is at least 1 here, because AskSelectValue refused anything smaller, and it loses its
  // fraction: 12.7 runs as 12.
  const int n = SelectCount(size);
  ChangeSelectionMask(c, undoLabel, Undo::kSelectionOnly, [&](Selection& m) { return change(m, n) ? 0 : -2; });
}

namespace {

// For changes that cannot report failure: the step always counts as successful once the mask
// exists.
int ChangeMask(DocContext& c, const std::string& label, const std::function<void(Selection&)>& change) {
  return ChangeSelectionMask(c, label, Undo::kSelectionOnly, [&](Selection& m) {
    change(m);
    return 0;
  });
}

// Elevation of the surface normal in degrees (90 for level ground).
double ElevationOf(const float n[3]) {
  // The arctangent uses the ratio of height to horizontal length, so the vector need not have
  // length 1: (3, 4, 5) has a horizontal length of 5 and gives 45 degrees.
  return std::atan2(double(n[2]), std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1])) * (180.0 / M_PI);
}

}  // namespace

void RunSelectAll(DocContext& c) {
  ChangeMask(c, "Select All", [](Selection& m) { m.SelectAll(); });
}

void RunDeselect(DocContext& c) {
  ChangeMask(c, "Select None", [](Selection& m) { m.Deactivate(); });
}

void RunReselect(DocContext& c) {
  Selection* mask = MaskOf(c);
  if (!mask) return;
  // Works on the mask directly instead of through ChangeMask, so no undo entry is made and the
  // views have to be refreshed here.
  mask->UpdateActive();
  RefreshSurfaceViews(c);
}

void RunInvertSelection(DocContext& c) {
  ChangeMask(c, "Invert Selection", [](Selection& m) { m.Invert(); });
}

void RunFeatherSelection(DocContext& c) {
  float sigma;
  // No lower limit is asked for, so fractions below 1 are accepted as sigma.
  if (!AskSelectValue(Values().feather, sigma)) return;
  ChangeMask(c, "Feather Selection", [sigma](Selection& m) { m.Feather(sigma); });
}

void RunSelectHeightRange(DocContext& c) {
  const auto asked = Values().heightRange.Ask();
  if (!asked) return;
  const HeightRangeDlg& dlg = *asked;
  // Packs both choices the way Selection::SelectHeightRange unpacks them: Not Between (1) with Add
  // (1) is 17.
  const int code = dlg.how * 16 + dlg.operation;
  ChangeMask(c, "Select Height Range", [&](Selection& m) {
    SurfMap& s = *c.surface;
    m.SelectHeightRange(s.GetRows(), s.GetWidth(), s.GetHeight(), code, dlg.minimum, dlg.maximum);
  });
}

// Gives each sample a weight from the direction of its surface normal, scales it to a byte and
// combines that with the mask. A cancel leaves some rows rewritten and others not, so the step
// then returns -1 to have the change undone.
void RunSelectFacingDirection(DocContext& c) {
  const auto asked = Values().direction.Ask();
  if (!asked) return;
  const SelectDirectionDlg& dlg = *asked;
  ChangeSelectionMask(c, "Select Direction", Undo::kWholeSurface, [&](Selection& m) {
    // With both boxes clear there is no condition to test, so the command deselects instead of
    // selecting everything.
    if (!dlg.useAzimuth && !dlg.useElevation) {
      m.Deactivate();
      return 0;
    }
    const SurfMap& s = *c.surface;
    if (m.IsEmpty() || !s.GetRows()) return 0;
    const bool wasActive = m.IsActive();
    // An inactive mask may still hold bytes from before; Replace keeps them out of the result
    // whatever operation was chosen.
    const int mode = wasActive ? dlg.operation : kSelectReplace;
    core::RowLoop loop("Selection from Direction", 7);
    const int w = m.GetWidth(), h = m.GetHeight();
    // Rows run in order on the calling thread, with progress and events after every eighth row.
    const bool completed = loop.Serial(0, h, 8, [&](int y) {
      uint8_t* row = m.GetRows()[y];
      for (int x = 0; x < w; ++x) {
        float n[3];
        s.GetNormal(x, y, n, 1.0f);
        double weight = 1.0;
        if (dlg.useAzimuth) {
          // The angle runs from 0 to 360: a normal leaning toward positive x gives 90, toward
          // negative x 270, and toward positive y 180.
          const double a = (M_PI - std::atan2(double(n[0]), double(n[1]))) * (180.0 / M_PI);
          weight = TrapezoidWeight(a, dlg.azimuth[0], dlg.azimuth[1], dlg.azimuth[2], dlg.azimuth[3]);
        }
        // With both conditions on, the weights multiply: 0.5 and 0.5 give 0.25, stored as 63 after
        // the fraction of 63.75 is cut.
        if (dlg.useElevation)
          weight *= TrapezoidWeight(ElevationOf(n), dlg.elevation[0], dlg.elevation[1], dlg.elevation[2],
                                    dlg.elevation[3]);
        weight = std::clamp(weight, 0.0, 1.0);
        // std::clamp hands a NaN back unchanged, as both its comparisons are false. It becomes 0
        // here, because converting NaN to int is undefined.
        if (!(weight >= 0.0)) weight = 0.0;
        row[x] = CombineTerrainByte(row[x], static_cast<uint8_t>(int(weight * 255.0)), mode);
      }
    });
    loop.End();
    SetTerrainSelectionFlags(m, wasActive);
    return completed ? 0 : -1;
  });
}

void RunSelectFlatAreas(DocContext& c) {
  // The variance starts at 0.125 every time; it is not kept.
  SingleValEntryDlg dlg("Select Flat Areas", "Allowed Variance (deg):", 0.125f, 519);
  if (dlg.DoModal() != platform::IDOK) return;
  const float variance = static_cast<float>(dlg.value);
  ChangeSelectionMask(c, "Select Flat Areas", Undo::kWholeSurface, [&](Selection& m) {
    const SurfMap& s = *c.surface;
    if (m.IsEmpty() || !s.GetRows()) return 0;
    const bool wasActive = m.IsActive();
    // The keys are read once before the loop, so the whole grid is combined in the same mode.
    const int mode = wasActive ? GetCombineModeFromKeys() : kSelectReplace;
    const int w = m.GetWidth(), h = m.GetHeight();
    uint8_t** rows = m.GetRows();
    core::ParallelRows(0, h, w, [&](int y) {
      for (int x = 0; x < w; ++x) {
        float n[3];
        s.GetNormal(x, y, n, 1.0f);
        // The distance from 90 degrees is the tilt of the ground. With a variance of 0.125, an
        // elevation of 89.9 is selected and 89.8 is not.
        const uint8_t v = std::abs(90.0 - ElevationOf(n)) <= double(variance) ? 255 : 0;
        rows[y][x] = CombineTerrainByte(rows[y][x], v, mode);
      }
    });
    SetTerrainSelectionFlags(m, wasActive);
    return 0;
  });
}

void RunBinarizeSelection(DocContext& c) {
  float threshold;
  if (!AskSelectValue(Values().binarize, threshold)) return;
  // The typed number is not limited to 0-255; SelectCount keeps a huge one inside the int range,
  // and Binarize then selects or clears the whole mask.
  ChangeMask(c, "Binarize Selection", [threshold](Selection& m) { m.Binarize(SelectCount(threshold)); });
}

void RunBorderSelection(DocContext& c) {
  RunSizedSelectionChange(c, "Border Selection", Values().border, [](Selection& m, int n) { return m.Border(n); });
}

void RunFlipSelectionVertically(DocContext& c) {
  ChangeMask(c, "Flip Selection Vertically", [](Selection& m) { m.FlipVertical(); });
}

void RunFlipSelectionHorizontally(DocContext& c) {
  ChangeMask(c, "Flip Selection Horizontally", [](Selection& m) { m.FlipHorizontal(); });
}

void RunCropToSelection(DocContext& c) {
  Selection* mask = MaskOf(c);
  // Tested before RunSurfaceChange so that a crop with nothing to crop to makes no undo entry.
  if (!mask || !mask->IsActive() || !mask->AnyNonZero()) return;
  platform::WaitCursor wait;
  SurfaceChangeOptions options;
  options.recomputeRange = false;    // the crop recomputes both itself
  options.recomputeTexture = false;
  RunSurfaceChange(c, "Crop to Selection", [](SurfMap& s) { return s.CropToSelection() ? 0 : -2; }, options);
}

void ResetSelectCommandValues() {
  // Assigning a new SelectValues restores the starting numbers written in the struct.
  Values() = SelectValues();
  ResetSelectRenderValues();
}

// A new Select command needs a line here that ties its id to its Run function.
void RegisterSelectCommands(DocCommandTable& t) {
  t.SetOperation(cmd::kCmdSelectAll, RunSelectAll);
  t.SetOperation(cmd::kCmdSelectDeselect, RunDeselect);
  t.SetOperation(cmd::kCmdSelectReselect, RunReselect);
  t.SetOperation(cmd::kCmdSelectInverse, RunInvertSelection);
  t.SetOperation(cmd::kCmdSelectFeather, RunFeatherSelection);
  t.SetOperation(cmd::kCmdSelectHeightRange, RunSelectHeightRange);
  t.SetOperation(cmd::kCmdSelectFacingDirection, RunSelectFacingDirection);
  t.SetOperation(cmd::kCmdSelectFlatAreas, RunSelectFlatAreas);
  t.SetOperation(cmd::kCmdSelectBinarize, RunBinarizeSelection);
  t.SetOperation(cmd::kCmdSelectBorder, RunBorderSelection);
  t.SetOperation(cmd::kCmdFlipSelectionVertically, RunFlipSelectionVertically);
  t.SetOperation(cmd::kCmdFlipSelectionHorizontally, RunFlipSelectionHorizontally);
  t.SetOperation(cmd::kCmdCropToSelection, RunCropToSelection);
  t.SetOperation(cmd::kCmdSelectHexagonGrid, RunSelectHexagonGrid);
  t.SetOperation(cmd::kCmdSelectRectangularGrid, RunSelectRectangularGrid);
  t.SetOperation(cmd::kCmdRenderSelectionNoise, RunRenderSelectionNoise);
  t.SetOperation(cmd::kCmdLoadSelection, RunLoadSelection);
  t.SetOperation(cmd::kCmdSaveSelection, RunSaveSelection);
}
