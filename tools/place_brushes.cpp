#include "tools/place_brushes.h"

#include <cmath>
#include <map>
#include <utility>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "platform/crt_random.h"
#include "tools/brush_setup_dlg.h"

namespace {

// What the command keeps from one run to the next.
struct KeptPattern {
  bool used = false;
  BrushParms base;
  BrushPattern pattern;
};

KeptPattern& Kept() {
  static KeptPattern kept;
  return kept;
}

// One value of the generator as an adjustment of `amount`: evenly spread over -amount..amount.
float Adjustment(platform::CrtRandom& random, float amount) {
  const float t = float(random.Next()) / float(platform::CrtRandom::kMax);
  return (t * 2.0f - 1.0f) * amount;
}

int StampSide(int base, float adjustment) {
  const float side = float(base) + adjustment;
  return side < 1.0f ? 1 : side >= float(BrushParms::kMaxSide) ? BrushParms::kMaxSide : int(side);
}

// The brushes of the sizes the pattern has used: a brush's mask depends on its size alone here
// (its value does not shape it), so each size is built once, however often it comes up; its
// scratch starts again at every stamp, as a rebuilt brush's does.
class BrushesBySize {
 public:
  explicit BrushesBySize(const BrushParms& base) : base_(base) {}
  SurfBrush& For(int width, int height) {
    auto key = std::make_pair(width | 1, height | 1);
    auto it = brushes_.find(key);
    if (it != brushes_.end()) return it->second;
    // A pattern of wildly varying sizes keeps a bounded number of masks.
    if (brushes_.size() >= kKept) brushes_.clear();
    BrushParms parms = base_;
    parms.width = width;
    parms.height = height;
    return brushes_.try_emplace(key, parms).first->second;
  }

 private:
  static constexpr size_t kKept = 256;
  BrushParms base_;
  std::map<std::pair<int, int>, SurfBrush> brushes_;
};

}  // namespace

void BrushPattern::Normalise() {
  if (!(spacingX >= kMinSpacing)) spacingX = kMinSpacing;
  if (!(spacingY >= kMinSpacing)) spacingY = kMinSpacing;
}

int64_t BrushPattern::StampCount(int width, int height) const {
  const int64_t rows = int64_t(std::ceil(double(height) / double(spacingY)));
  const int64_t columns = int64_t(std::ceil(double(width) / double(spacingX)));
  return std::max<int64_t>(rows, 0) * std::max<int64_t>(columns, 1);
}

platform::DialogTemplate PlaceBrushesInPatternDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Place Brushes in Pattern");
}

void PlaceBrushesInPatternDlg::Fields(platform::FieldList& f) {
  f.Button(kBaseBrush, "&Base Brush Settings...")
      .Group(-1, "Spacing")
      .Edit(kSpacingX, "Horizontal:", pattern.spacingX)
      .Edit(kSpacingY, "Vertical:", pattern.spacingY)
      .Group(-2, "Odd Row Offset")
      .Edit(kOffsetX, "Horizontal:", pattern.oddOffsetX)
      .Edit(kOffsetY, "Vertical:", pattern.oddOffsetY)
      .Group(-3, "Random Adjustment")
      .Edit(kRandomX, "Horizontal Spacing:", pattern.randomX)
      .Edit(kRandomY, "Vertical Spacing:", pattern.randomY)
      .Edit(kRandomValue, "Value:", pattern.randomValue)
      .Edit(kRandomWidth, "Width:", pattern.randomWidth)
      .Edit(kRandomHeight, "Height:", pattern.randomHeight)
      .Group(-4, "")
      .Edit(kSeed, "Random Seed:", pattern.seed);
}

void PlaceBrushesInPatternDlg::OnControlChanged(int id, platform::DialogState&) {
  if (id != kBaseBrush) return;
  BrushParms edited = base;
  if (EditBrushParms(edited) == platform::IDOK) base = edited;
}

int PlaceBrushesInPattern(SurfMap& surface, const BrushParms& base, const BrushPattern& given) {
  if (!surface.HasStorage()) return 0;
  BrushPattern pattern = given;
  pattern.Normalise();
  const int W = surface.GetWidth(), H = surface.GetHeight();
  platform::CrtRandom random(pattern.seed);
  BrushesBySize brushes(base);
  const double total = double(pattern.StampCount(W, H));
  core::RowLoop loop("Placing Brushes", 10);
  int64_t stamps = 0;
  bool completed = true;
  // Positions are multiples of the spacing, so a long row does not drift.
  for (int64_t row = 0; completed && double(row) * pattern.spacingY < double(H); ++row) {
    if (loop.Cancelled()) {
      completed = false;
      break;
    }
    const double y0 = double(row) * pattern.spacingY;
    const bool odd = (row & 1) != 0;
    for (int64_t column = 0; double(column) * pattern.spacingX < double(W); ++column) {
      const double x0 = double(column) * pattern.spacingX;
      const double x = x0 + (odd ? pattern.oddOffsetX : 0.0f) + Adjustment(random, pattern.randomX);
      const double y = y0 + (odd ? pattern.oddOffsetY : 0.0f) + Adjustment(random, pattern.randomY);
      const float value = base.Value + Adjustment(random, pattern.randomValue);
      const int width = StampSide(base.width, Adjustment(random, pattern.randomWidth));
      const int height = StampSide(base.height, Adjustment(random, pattern.randomHeight));
      SurfBrush& brush = brushes.For(width, height);
      brush.Value = value;
      // Each stamp is a brush of its own: nothing a copy or smudge source kept of the last one.
      brush.ClearScratch();
      brush.Stamp(&surface, x, y, 0.0);
      if (++stamps % 4 == 0 && !loop.Step(double(stamps), total)) {
        completed = false;
        break;
      }
    }
  }
  return loop.Finish(completed);
}

void RunPlaceBrushesInPattern(DocContext& context) {
  if (!context.surface) return;
  KeptPattern& kept = Kept();
  if (!kept.used) {
    const SurfBrush& current = GetCurrentBrush();
    kept.base = current.Parms();
    kept.pattern.spacingX = float(current.width);
    kept.pattern.spacingY = float(current.height);
    kept.used = true;
  }
  PlaceBrushesInPatternDlg dlg;
  dlg.base = kept.base;
  dlg.pattern = kept.pattern;
  if (dlg.DoModal() != platform::IDOK) return;
  kept.base = dlg.base;
  kept.pattern = dlg.pattern;
  kept.pattern.Normalise();
  const BrushParms base = kept.base;
  const BrushPattern pattern = kept.pattern;
  RunSurfaceChange(context, "Place Brushes In Pattern",
                   [&](SurfMap& surface) { return PlaceBrushesInPattern(surface, base, pattern); });
}

void ForgetBrushPattern() { Kept() = KeptPattern(); }

void RegisterBrushCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdPlaceBrushesInPattern, RunPlaceBrushesInPattern);
}
