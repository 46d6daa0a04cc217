/*
 * Defines the built-in texture shaders, a static factory for each, and the registry that lists
 * factories. The registry fills itself from the list handed to SetBuiltinList, and
 * BuiltinShaderFactory finds a factory here by name. The grey shaders forward to a SurfMap
 * computation and turn a negative result into false. The contour shader does its own drawing: it
 * paints a base colour, derives levels from the surface's range and has a cached tracer draw each
 * one on the texture's canvas. Its rangeChanged flag carries news of a widened range from Shade to
 * a later Refresh.
 */
#include "shading/texture_shader.h"

#include <algorithm>
#include <cmath>

#include "core/lazy_instance.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/value_dialogs.h"
#include "shading/light_parms.h"
#include "shading/shade_math.h"

namespace {

// The whole surface as a rectangle.
TextureRect WholeRect(const SurfMap* s) { return TextureRect{0, 0, s->GetWidth(), s->GetHeight()}; }

void RedrawFirstView(SurfMap* s) { s->RedrawRect(0, 0, -1, -1); }

// Keeps the two text pointers without copying, so they must outlive the factory; the string
// literals passed below do.
template <typename Shader>
class SimpleFactory : public TextureShaderFactory {
 public:
  SimpleFactory(const char* name, const char* menuText, bool hasNoSetup)
      : name_(name), menu_(menuText), noSetup_(hasNoSetup) {}
  TextureShader* Create(SurfMap*) override { return new Shader(); }
  void GetInfo(TextureShaderInfo* info) const override {
    if (!info) return;
    info->version = 1;
    info->name = name_;
    info->menuText = menu_;
    info->hasNoSetup = noSetup_;
  }

 private:
  const char* name_;
  const char* menu_;
  bool noSetup_;
};

using namespace FerrowShader;

// The first string is the key BuiltinShaderFactory compares, so changing it breaks lookups by the
// old name. The flag is true for exactly those shaders that keep the base class's Setup.
SimpleFactory<Shader_default> ShaderFactory_default("Default Shader", "Ferrow Shader", false);
SimpleFactory<Shader_GrayPhase> ShaderFactory_GrayPhase("Grayscale Phase", "Grayscale Phase Shader", true);
SimpleFactory<Shader_GraySlope> ShaderFactory_GraySlope("Grayscale Slope", "Grayscale Slope Shader", true);
SimpleFactory<Shader_GrayBump> ShaderFactory_GrayBump("Grayscale Bump", "Grayscale Bump Shader", true);
SimpleFactory<Shader_GrayLight> ShaderFactory_GrayLight("Grayscale Lighted", "Grayscale Lighted", false);
SimpleFactory<Shader_GraySeaMask> ShaderFactory_GraySeaMask("Grayscale Sea Mask", "Grayscale Sea Mask", false);
SimpleFactory<Shader_Contour> ShaderFactory_Contour("Contour Shader", "Contour Shader", false);
SimpleFactory<Shader_GrayRelativeElevation> ShaderFactory_GrayRelativeElevation(
    "Grayscale Relative Elevation", "Grayscale Relative Elevation Shader", true);

constinit core::LazyInstance<TextureShaderRegistry> gRegistry;

// A null constant initialises the local static, so the slot can be set or read even while other
// static objects are being constructed.
TextureShaderRegistry::BuiltinList& BuiltinListSlot() {
  static TextureShaderRegistry::BuiltinList list = nullptr;
  return list;
}

}  // namespace

// ---- the registry -----------------------------------------------------------------------------

void TextureShaderRegistry::SetBuiltinList(BuiltinList list) { BuiltinListSlot() = list; }

// SetBuiltinList has to run before the first call here; otherwise the registry starts empty and
// stays so until RegisterDefaults or Add is called. The result of RegisterDefaults is ignored, so
// a reference comes back even if the list fails.
TextureShaderRegistry& TextureShaderRegistry::Instance() {
  return gRegistry.Get([](TextureShaderRegistry& r) { r.RegisterDefaults(); });
}

void TextureShaderRegistry::Destroy() { gRegistry.Reset(); }

bool TextureShaderRegistry::RegisterDefaults() {
  if (!factories_.empty()) return true;
  return BuiltinListSlot() && BuiltinListSlot()(*this);
}

// The match is exact and against name, not menuText: "Default Shader" finds a factory, "Ferrow
// Shader" gives null.
TextureShaderFactory* BuiltinShaderFactory(const std::string& name) {
  for (TextureShaderFactory* f : std::initializer_list<TextureShaderFactory*>{
           &ShaderFactory_default, &ShaderFactory_GrayPhase, &ShaderFactory_GraySlope, &ShaderFactory_GrayBump,
           &ShaderFactory_GrayLight, &ShaderFactory_GraySeaMask, &ShaderFactory_Contour,
           &ShaderFactory_GrayRelativeElevation}) {
    TextureShaderInfo info;
    f->GetInfo(&info);
    if (info.name == name) return f;
  }
  return nullptr;
}

// Duplicates are detected by pointer, not by name. The registry doesn't own the factory, which
// must stay alive while it is listed.
bool TextureShaderRegistry::Add(TextureShaderFactory* factory) {
  if (!factory) return false;
  if (std::find(factories_.begin(), factories_.end(), factory) == factories_.end()) factories_.push_back(factory);
  return true;
}

// Erasing moves later factories down one index, and with them their menu command ids: after
// removing index 2, the former index 3 answers to 2.
bool TextureShaderRegistry::Remove(TextureShaderFactory* factory) {
  auto it = std::find(factories_.begin(), factories_.end(), factory);
  if (it == factories_.end()) return false;
  factories_.erase(it);
  return true;
}

TextureShaderFactory* TextureShaderRegistry::At(int index) const {
  return index >= 0 && index < Count() ? factories_[index] : nullptr;
}

// Existing entries in names are kept, so the result can be smaller than names.size(): 2 old names
// plus 3 factories leave 5 strings and return 3.
int TextureShaderRegistry::GetNames(std::vector<std::string>& names) const {
  for (TextureShaderFactory* f : factories_) {
    TextureShaderInfo info;
    f->GetInfo(&info);
    names.push_back(info.name);
  }
  return Count();
}

// ---- the shaders ------------------------------------------------------------------------------

namespace FerrowShader {

// A missing surface, lighting or texture counts as success with nothing drawn. LightParms reports
// success as 0, hence the comparison.
bool Shader_default::Shade(SurfMap* s, const TextureRect* rect, bool progress) {
  if (!s || !lighting) return true;
  const TextureRect r = rect ? *rect : WholeRect(s);
  if (!s->GetTexture()) return true;
  // As the view's own lighting: the far column and row as well.
  return lighting->Shade(*s, *s->GetTexture(), r.left, r.top, r.right, r.bottom, progress) == 0;
}

bool Shader_GrayPhase::Shade(SurfMap* s, const TextureRect* rect, bool progress) {
  return !s || s->ComputePhaseMap(rect, progress) >= 0;
}

bool Shader_GraySlope::Shade(SurfMap* s, const TextureRect* rect, bool progress) {
  return !s || s->ComputeSlopeMap(rect, progress, false, nullptr, nullptr) >= 0;
}

bool Shader_GrayBump::Shade(SurfMap* s, const TextureRect* rect, bool progress) {
  return !s || s->ComputeHeightMap(rect, progress) >= 0;
}

// The range is updated before the height map is computed, and the view is redrawn even when that
// computation fails.
bool Shader_GrayBump::Refresh(SurfMap* s) {
  if (!s) return true;
  s->UpdateMinMax(false);
  const bool ok = s->ComputeHeightMap(nullptr, true) >= 0;
  RedrawFirstView(s);
  return ok;
}

bool Shader_GrayLight::Shade(SurfMap* s, const TextureRect* rect, bool progress) {
  return !s || s->ComputeGrayLightMap(rect, azimuth, elevation, progress) >= 0;
}

// Cancelling returns false with both angles untouched, so the caller has no reason to recompute.
bool Shader_GrayLight::Setup(SurfMap*, int*) {
  DoubleValEntryDlg dlg("Gray Light Map", "Azimuth:", azimuth, "Elevation:", elevation, 403);
  if (dlg.DoModal() != platform::IDOK) return false;
  azimuth = static_cast<float>(dlg.value1);
  elevation = static_cast<float>(dlg.value2);
  return true;
}

platform::DialogTemplate SeaMaskDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Enter Data for Sea Mask");
}

void SeaMaskDlg::Fields(platform::FieldList& f) {
  f.Edit(kSeaLevel, "Sea Level:", seaLevel).Check(kSeaWhite, "Sea &White", seaWhite);
}

bool Shader_GraySeaMask::Shade(SurfMap* s, const TextureRect* rect, bool progress) {
  return !s || s->ComputeSeaMask(rect, seaWhite != 0, seaLevel, progress) >= 0;
}

// The dialog edits its own copies, so the shader's values change only on OK.
bool Shader_GraySeaMask::Setup(SurfMap*, int*) {
  SeaMaskDlg dlg;
  dlg.seaLevel = seaLevel;
  dlg.seaWhite = seaWhite;
  if (dlg.DoModal() != platform::IDOK) return false;
  seaLevel = static_cast<float>(dlg.seaLevel);
  seaWhite = dlg.seaWhite;
  return true;
}

bool Shader_GrayRelativeElevation::Shade(SurfMap* s, const TextureRect* rect, bool progress) {
  return !s || s->ComputeRelativeElevation(rect, progress) >= 0;
}

bool Shader_GrayRelativeElevation::Refresh(SurfMap* s) {
  if (!s) return true;
  Shade(s, nullptr, false);
  RedrawFirstView(s);
  return true;
}

// ---- the contour shader -----------------------------------------------------------------------

platform::DialogTemplate Shader_ContourDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Contour Setup"); }

// The combo entries must stay in the order of Shader_Contour::Style, because the selected index is
// stored as the style.
void Shader_ContourDlg::Fields(platform::FieldList& f) {
  // The low and high colours take their captions from the statics before them, which the style
  // retitles.
  f.Edit(kInterval, "Contour Interval:", interval)
      .Check(kFilled, "Filled Contours", filled)
      .Combo(kStyle, "Coloring Style:", {"Constant", "2-Color", "Altitude"}, style)
      .Colour(kBase, "Base Color:", base)
      .Static(kLowLabel, "Low Color:")
      .Colour(kLow, "", low)
      .Static(kHighLabel, "High Color:")
      .Colour(kHigh, "", high);
}

// Constant shows one colour under the caption "Contour Color:", 2-Color shows both, and Altitude
// hides both and blanks their captions. OnControlChanged runs this again whenever the style
// changes.
void Shader_ContourDlg::OnInitDialog(platform::DialogState& state) {
  const int s = state.State(kStyle);
  state.Show(kLow, s != Shader_Contour::kAltitude);
  state.SetText(kLowLabel, s == Shader_Contour::kConstant ? "Contour Color:" : (s == Shader_Contour::kTwoColor ? "Low Color:" : ""));
  state.Show(kHigh, s == Shader_Contour::kTwoColor);
  state.SetText(kHighLabel, s == Shader_Contour::kTwoColor ? "High Color:" : "");
}

void Shader_ContourDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kStyle) OnInitDialog(state);
}

bool Shader_Contour::Shade(SurfMap* s, const TextureRect* rect, bool) {
  if (!s || !s->GetRows() || !s->GetTexture() || s->GetTexture()->IsEmpty()) return true;
  const int w = s->GetWidth(), h = s->GetHeight();
  // The tracer holds the rows and dimensions it was built with, so another surface or size needs a
  // new one.
  if (tracer_ && (tracerSurface_ != s || tracerWidth_ != w || tracerHeight_ != h)) tracer_.reset();
  if (!tracer_) {
    tracer_ = std::make_unique<TextureContourTracer>(s->GetRows(), w, h);
    tracerSurface_ = s;
    tracerWidth_ = w;
    tracerHeight_ = h;
  }
  // The area is inclusive here; the lines reach 10 samples beyond it so that a small region's
  // contours join their neighbours.
  int x0, y0, x1, y1;
  // Left 5 and right 25 become columns 5..24, then 0..34 after the margin and clamping, on a
  // surface at least 35 wide.
  if (rect) {
    x0 = rect->left, y0 = rect->top, x1 = rect->right - 1, y1 = rect->bottom - 1;
  } else {
    x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
    rangeChanged = false;
  }
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max(x0 - 10, 0);
  y0 = std::max(y0 - 10, 0);
  x1 = std::min(x1 + 10, w - 1);
  y1 = std::min(y1 + 10, h - 1);
  // A rectangle far outside the surface ends up reversed by the clamping, and nothing is drawn.
  if (x0 > x1 || y0 > y1) return true;

  float** rows = s->GetRows();
  float lo, hi;
  s->GetMinMax(lo, hi);
  float areaLo = lo, areaHi = hi;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      areaLo = std::min(areaLo, rows[y][x]);
      areaHi = std::max(areaHi, rows[y][x]);
    }
  // Edits may have pushed samples past the stored range. Widening it changes the levels and colour
  // scale for the whole surface, so the flag asks Refresh for a full redraw.
  if (areaLo < lo || areaHi > hi) {
    s->SetMinMax(areaLo, areaHi);
    rangeChanged = true;
  }

  VideoBuffer* tex = s->GetTexture();
  core::ParallelRows(y0, y1 + 1, x1 - x0 + 1, [&](int y) {
    for (int x = x0; x <= x1; ++x) tex->SetPixel(x, y, baseColour);
  });

  // A negative interval works as its magnitude. Zero or NaN returns false, with the base colour
  // already painted.
  const float m = std::fabs(interval);
  if (!(m > 0.0f)) return false;
  float g, top;
  s->GetMinMax(g, top);
  // Levels come from the whole surface's range, not the area's, so a region gets the same colours
  // as its surroundings.
  const std::vector<float> levels = ContourMultiples(g, top, m);
  if (levels.empty()) return false;
  const float first = levels.front();
  const float span = static_cast<float>(levels.size()) * m;

  platform::Canvas* canvas = tex->GetMemDC();
  if (!canvas) return true;
  tracer_->canvas = canvas;
  tracer_->bottomRow = h - 1;
  tracer_->filled = filled;
  const ContourRect area{x0, y0, x1, y1};
  for (float level : levels) {
    uint32_t colour = contourColour;
    if (style == kTwoColor) {
      // With levels 10, 20, 30 and 40 the span is 40, so c takes the values 0, 0.25, 0.5 and 0.75.
      const float c = (level - first) / span;
      auto mix = [c](uint32_t a, uint32_t b) {
        return static_cast<uint32_t>(shading::TruncSat(float(a) + (float(b) - float(a)) * c)) & 0xFFu;
      };
      colour = shading::PackRGB(mix(shading::RedOf(contourColour), shading::RedOf(highColour)),
                                mix(shading::GreenOf(contourColour), shading::GreenOf(highColour)),
                                mix(shading::BlueOf(contourColour), shading::BlueOf(highColour)));
    } else if (style == kAltitude) {
      colour = lighting ? lighting->ColorAtHeight(level) : contourColour;
    }
    // Pen and brush must be set before Trace, since EmitPolyline draws with them. Levels ascend,
    // so higher fills cover lower ones.
    canvas->SetPen(colour, 1);
    tracer_->brushColour = colour;
    // A negative result stops the remaining levels, but the canvas is still released below.
    if (tracer_->Trace(level, area) < 0) break;
  }
  tex->ReleaseMemDC();
  // The tracer outlives this call, so its canvas pointer is cleared; EmitPolyline returns -1 while
  // it is null.
  tracer_->canvas = nullptr;
  return true;
}

bool Shader_Contour::Setup(SurfMap* s, int*) {
  Shader_ContourDlg dlg;
  dlg.interval = interval;
  dlg.filled = filled;
  dlg.style = style;
  dlg.base = baseColour;
  dlg.low = contourColour;
  dlg.high = highColour;
  if (dlg.DoModal() == platform::IDOK && s) {
    interval = dlg.interval;
    filled = dlg.filled;
    // Keeps the style within the enum; the masks below keep only the low 24 bits of each colour.
    style = std::clamp(dlg.style, 0, 2);
    baseColour = dlg.base & 0xFFFFFFu;
    contourColour = dlg.low & 0xFFFFFFu;
    highColour = dlg.high & 0xFFFFFFu;
    if (s->GetTexture()) s->GetTexture()->Fill(baseColour);
    const TextureRect whole = WholeRect(s);
    // Passing an explicit rectangle instead of null leaves a pending rangeChanged set for Refresh.
    Shade(s, &whole, false);
  }
  return true;
}

// Does nothing unless Shade has widened the range. UpdateMinMax comes first because Shade derives
// its levels from the stored range.
bool Shader_Contour::Refresh(SurfMap* s) {
  if (!rangeChanged || !s) return true;
  rangeChanged = false;
  s->UpdateMinMax(false);
  Shade(s, nullptr, false);
  RedrawFirstView(s);
  return true;
}

}  // namespace FerrowShader
