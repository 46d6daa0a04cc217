// Incise flow and the erosion cycle: the erosion index, the incision, their dialogs and commands.
#include "terrain/erosion_incise.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/doc_host.h"
#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "filters/gaussian_blur.h"
#include "generate/flow_directions.h"
#include "platform/read_guard.h"

namespace {

// Path limit of the drainage walks of both commands.
constexpr int kInciseWalkLimit = 32768;
constexpr double kCycleExponent = 0.6666666666666666;
constexpr double kTwoOverPi = 0.6366197723675814;

// A working grid of the surface's size; std::bad_alloc, before anything changes, when it cannot
// be had (or would not fit in the machine's memory).
template <typename T>
Array2D<T> WorkingGrid(int width, int height) {
  if (!platform::CheckMemoryFor(uint64_t(width) * uint64_t(height) * sizeof(T))) {
    platform::ClearReadRefusal();  // not a file's refusal
    throw std::bad_alloc();
  }
  Array2D<T> grid(width, height);
  if (!grid) throw std::bad_alloc();
  return grid;
}

// count ^ exponent, the power taken in double and kept as a float; the counts most samples have
// come from a table of the same values.
class CountPower {
 public:
  explicit CountPower(double exponent) : exponent_(exponent), table_(kTable) {
    for (int c = 0; c < kTable; ++c) table_[size_t(c)] = Exact(c);
  }
  float operator()(int32_t c) const { return uint32_t(c) < uint32_t(kTable) ? table_[size_t(c)] : Exact(c); }

 private:
  static constexpr int kTable = 4096;
  float Exact(int32_t c) const { return static_cast<float>(std::pow(double(c), exponent_)); }
  double exponent_;
  std::vector<float> table_;
};

// The flatness of a sample: the elevation angle of its normal, from the differences of its
// clamped 3 x 3 neighbourhood scaled by `scale`, as 1 for level ground down to 0 for a wall.
inline float Flatness(const float* const* rows, int width, int height, int x, int y, float scale) {
  const int cl = std::max(x - 1, 0), cr = std::min(x + 1, width - 1);
  const float* s = rows[std::max(y - 1, 0)];
  const float* m = rows[y];
  const float* n = rows[std::min(y + 1, height - 1)];
  const float gx = ((s[cl] + m[cl] + n[cl]) - (s[cr] + m[cr] + n[cr])) * scale;
  const float gy = ((n[cl] + n[x] + n[cr]) - (s[cl] + s[x] + s[cr])) * scale;
  const float unit = 1.0f / std::sqrt(gx * gx + gy * gy + 1.0f);
  const float across = std::sqrt((gx * unit) * (gx * unit) + (gy * unit) * (gy * unit));
  return static_cast<float>(std::atan2(double(unit), double(across)) * kTwoOverPi);
}

float SeaLevelOf(const SurfMap& surface) {
  SurfaceOwner* owner = surface.GetOwner();
  return owner ? static_cast<float>(owner->GetSeaLevel()) : 0.0f;
}

// Sets the index to 0 on the samples at or below the sea and finds its range (from 1e20 and -1e20,
// the row ranges combined in row order, so that it is the serial scan's).
void ZeroSeaAndRange(const SurfMap& surface, float** index, float sea, float& lo, float& hi) {
  const int w = surface.GetWidth(), height = surface.GetHeight();
  const float* const* z = surface.GetRows();
  std::vector<float> rowLo(static_cast<size_t>(height)), rowHi(static_cast<size_t>(height));
  core::ParallelRows(0, height, w, [&](int y) {
    float* e = index[y];
    float a = 1e20f, b = -1e20f;
    for (int x = 0; x < w; ++x) {
      if (z[y][x] <= sea) e[x] = 0.0f;
      if (e[x] < a) a = e[x];
      if (e[x] > b) b = e[x];
    }
    rowLo[size_t(y)] = a;
    rowHi[size_t(y)] = b;
  });
  lo = 1e20f;
  hi = -1e20f;
  for (int y = 0; y < height; ++y) {
    if (rowLo[size_t(y)] < lo) lo = rowLo[size_t(y)];
    if (rowHi[size_t(y)] > hi) hi = rowHi[size_t(y)];
  }
}

// The share of its own height a sample loses: the index spread over 0..1 (not a number: 0).
struct Spread {
  float lo, scale;
  float operator()(float e) const {
    const float f = (e - lo) * scale;
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
  }
};

// False when the index has too small a range, or the amount is 0, for anything to change.
bool SpreadOf(float lo, float hi, float amount, Spread& spread) {
  if (!(std::fabs(double((hi - lo) * amount)) > 1e-10)) return false;
  spread = {lo, amount / ((hi - lo) * amount) * amount};
  return true;
}

}  // namespace

// ---- the incision -----------------------------------------------------------------------------

int SurfMap::InciseFlow(float blur, float amount, bool uphill) {
  if (!rows_ || width_ < 1 || height_ < 1) return -2;
  Array2D<int32_t> counts = WorkingGrid<int32_t>(width_, height_);
  Array2D<float> index = WorkingGrid<float>(width_, height_);
  if (SurfFindDrainageArea(*this, counts.rows(), kInciseWalkLimit, uphill) < 0) return -1;

  const float sea = SeaLevelOf(*this);
  const float scale =
      std::fabs(double(maximum_ - minimum_)) > 1e-4 ? 1.0f / std::max(std::fabs(maximum_), std::fabs(minimum_)) : 1.0f;
  const CountPower power(kCycleExponent);
  core::ParallelRows(0, height_, width_, [&](int y) {
    const float* z = rows_[y];
    const int32_t* c = counts[y];
    float* e = index[y];
    for (int x = 0; x < width_; ++x)
      e[x] = z[x] <= sea ? 0.0f : power(c[x]) * Flatness(rows_, width_, height_, x, y, scale);
  });
  if (blur > 0.0f) BlurGaussian(index.data(), width_, height_, blur);

  float lo, hi;
  ZeroSeaAndRange(*this, index.rows(), sea, lo, hi);
  Spread spread;
  if (!SpreadOf(lo, hi, amount, spread)) return 0;
  // The cycle's incision is not weighted by the selection (its fill is).
  core::ParallelRows(0, height_, width_, [&](int y) {
    float* z = rows_[y];
    const float* e = index[y];
    for (int x = 0; x < width_; ++x) z[x] = z[x] - z[x] * spread(e[x]);
  });
  return 0;
}

int InciseFlowProcess(SurfMap& surface, const int32_t* const* counts, const InciseFlowValues& v) {
  const int w = surface.GetWidth(), height = surface.GetHeight();
  float** z = surface.GetRows();
  if (!z || w < 1 || height < 1) return 0;
  Array2D<float> index = WorkingGrid<float>(w, height);
  Array2D<float> sigmas;
  if (v.variableBlur > 0.0f) sigmas = WorkingGrid<float>(w, height);

  const float sea = SeaLevelOf(surface);
  const CountPower power(v.flowExponent);
  core::ParallelRows(0, height, w, [&](int y) {
    float* e = index[y];
    for (int x = 0; x < w; ++x) e[x] = z[y][x] <= sea || !counts ? 0.0f : power(counts[y][x]);
  });
  auto twice = [&](float sigma) {
    if (!(sigma > 0.0f)) return;
    BlurGaussian(index.data(), w, height, sigma);
    BlurGaussian(index.data(), w, height, sigma);
  };
  twice(v.preBlur);
  if (v.variableBlur > 0.0f) {
    core::ParallelRows(0, height, w, [&](int y) {
      const float* e = index[y];
      float* s = sigmas[y];
      for (int x = 0; x < w; ++x) s[x] = std::log10(std::max(e[x], 1.0f)) * v.variableBlur + 0.5f;
    });
    BlurGaussianVariable(index.data(), w, height, sigmas.data());
    BlurGaussianVariable(index.data(), w, height, sigmas.data());
  }
  twice(v.postBlur);

  float lo, hi;
  ZeroSeaAndRange(surface, index.rows(), sea, lo, hi);
  Spread spread;
  if (!SpreadOf(lo, hi, v.amount, spread)) return 0;
  const float blend = v.effectBlend;
  core::ParallelRows(0, height, w, [&](int y) {
    const float* e = index[y];
    surface.SetRowSamples(y, 0, w, [&](int x, float b) { return b - b * spread(e[x]) * blend; });
  });
  return 0;
}

// ---- the erosion cycle ------------------------------------------------------------------------

int ErosionCycle(SurfMap& surface, const ErosionCycleValues& v) {
  const int w = surface.GetWidth(), height = surface.GetHeight();
  float** z = surface.GetRows();
  if (!z) return -1;
  // The heights before the cycle, put back when its incision is stopped after the fill.
  Array2D<float> before = WorkingGrid<float>(w, height);
  core::ParallelRows(0, height, w, [&](int y) { std::memcpy(before[y], z[y], sizeof(float) * size_t(w)); });
  ThermInterface& therm = GetTherm();
  // A cancelled fill (it clears the cancel and leaves the heights) ends the cycle: no incision.
  if (!surface.FillBasins(0, v.slope)) return -1;
  if (surface.InciseFlow(v.blur, v.amount, v.uphill != 0) != 0 || therm.IsCancelled()) {
    therm.ClearCancel();
    core::ParallelRows(0, height, w, [&](int y) { std::memcpy(z[y], before[y], sizeof(float) * size_t(w)); });
    return -1;
  }
  return 0;
}

platform::DialogTemplate ErosionCycleDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Erosion Cycle"); }

void ErosionCycleDlg::Fields(platform::FieldList& f) {
  f.Edit(kSlope, "Basin Fill Slope:", values.slope)
      .Edit(kBlur, "Erosion Blur:", values.blur)
      .Edit(kAmount, "Apply Amount:", values.amount)
      .Check(kUphill, "Force Uphill Flow", values.uphill)
      .Button(platform::IDOK, "&Run Cycle")
      .Button(platform::IDCANCEL, "&Close")
      .Button(platform::kHelpButtonId, "&Help");
}

bool ErosionCycleDlg::OnOK(platform::DialogState& state, std::string& message) {
  if (!FieldDialog::OnOK(state, message)) return false;
  if (runCycle) runCycle(values);
  return false;
}

// ---- the incise dialog ------------------------------------------------------------------------

platform::DialogTemplate InciseFlowProcessDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Incise Flow Process");
}

void InciseFlowProcessDlg::Fields(platform::FieldList& f) {
  f.Edit(kPreBlur, "Pre Blur:", values.preBlur)
      .Static(kPreBlurNote, "sigma")
      .Edit(kAmount, "Amount:", values.amount)
      .Edit(kFlowExponent, "Flow Exponent:", values.flowExponent)
      .Edit(kEffectBlend, "Effect Blend:", values.effectBlend)
      .Static(kEffectBlendNote, "0-1")
      .Edit(kVariableBlur, "Variable Blur:", values.variableBlur)
      .Static(kVariableBlurNote, "<0 = uniform blur")
      .Edit(kPostBlur, "Post Blur:", values.postBlur)
      .Static(kPostBlurNote, "sigma");
}

int InciseFlowProcessDlg::Process(SurfMap& surface) const {
  return InciseFlowProcess(surface, counts_ ? counts_.rows() : nullptr, values);
}

void InciseFlowProcessDlg::OnInitDialog(platform::DialogState& state) {
  if (!surface_ || !surface_->GetRows()) return;
  // Counted once, downstream, from the heights as the dialog finds them; when they cannot be
  // counted they stay 0 and no preview changes anything.
  counts_ = WorkingGrid<int32_t>(surface_->GetWidth(), surface_->GetHeight());
  if (SurfFindDrainageArea(*surface_, counts_.rows(), kInciseWalkLimit, false) != 0) {
    std::memset(counts_.data(), 0, sizeof(int32_t) * size_t(surface_->GetWidth()) * size_t(surface_->GetHeight()));
    return;
  }
  std::string message;
  Preview(state, message);
}

void InciseFlowProcessDlg::OnControlChanged(int id, platform::DialogState& state) {
  switch (id) {
    case kPreBlur:
    case kAmount:
    case kFlowExponent:
    case kEffectBlend:
    case kVariableBlur:
    case kPostBlur: {
      // Every change shows at once; a value half typed that does not read yet shows nothing new.
      std::string message;
      Preview(state, message);
      break;
    }
    default: break;
  }
}

void InciseFlowProcessDlg::OnPreview(platform::DialogState&) {
  preview_.Preview([this](SurfMap& s) { return Process(s); });
}

// ---- the commands -----------------------------------------------------------------------------

namespace {

ErosionCycleValues& KeptCycleValues() {
  static ErosionCycleValues kept;
  return kept;
}

InciseFlowValues& KeptInciseValues() {
  static InciseFlowValues kept;
  return kept;
}

}  // namespace

void RunErosionCycle(DocContext& context) {
  if (!context.surface) return;
  // One undo step for the whole dialog, back to the surface before its first cycle; a dialog
  // closed without a completed cycle leaves none.
  RunSurfaceChange(context, "Erosion Cycles", [&context](SurfMap& s) {
    ErosionCycleDlg dlg;
    dlg.values = KeptCycleValues();
    int cycles = 0;
    dlg.runCycle = [&](const ErosionCycleValues& v) {
      KeptCycleValues() = v;
      if (ErosionCycle(s, v) != 0) return;
      ++cycles;
      s.UpdateMinMax(false);
      if (context.doc) context.doc->RecomputeTextureAndRefresh();
      else s.RecomputeTexture(true);
    };
    dlg.DoModal();
    return cycles > 0 ? 0 : -1;
  });
}

void RunInciseFlow(DocContext& context) {
  if (!context.surface) return;
  SurfacePreview preview(context, "Incise Flow");
  InciseFlowProcessDlg dlg(context.surface, preview);
  if (!core::AskKeptRecord(dlg, &InciseFlowProcessDlg::values, KeptInciseValues())) return;
  preview.Commit([&dlg](SurfMap& s) { return dlg.Process(s); });
}

void RegisterInciseCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdInciseFlow, RunInciseFlow);
  table.SetOperation(cmd::kCmdErosionCycle, RunErosionCycle);
}
