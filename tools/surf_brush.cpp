#include "tools/surf_brush.h"

#include <cmath>

namespace {

std::unique_ptr<SurfBrush>& Holder() {
  static std::unique_ptr<SurfBrush> brush;
  return brush;
}

}  // namespace

int SurfBrush::Rebuild() {
  width = width < 1 ? 1 : (width | 1);
  height = height < 1 ? 1 : (height | 1);
  if (std::fabs(Bias) < 1e-4f) Bias = 0.0001f;
  if (Bias >= 0.9999f) Bias = 0.9999f;
  return 0;
}

SurfBrush& GetCurrentBrush() {
  auto& b = Holder();
  if (!b) {
    b = std::make_unique<SurfBrush>();
    b->Rebuild();
  }
  return *b;
}

void SetCurrentBrush(std::unique_ptr<SurfBrush> brush) { Holder() = std::move(brush); }

void DeleteCurrentBrush() { Holder().reset(); }
