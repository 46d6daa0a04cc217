#include "shading/light_sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "core/surf_map.h"
#include "platform/c_locale.h"
#include "platform/canvas.h"
#include "platform/host.h"

using platform::Control;
using platform::ControlKind;
using platform::DataExchange;
using platform::DialogState;
using platform::DialogTemplate;

namespace {

void AddButtons(DialogTemplate& t) {
  t.controls.push_back(Control(platform::IDOK, ControlKind::Button, "OK"));
  t.controls.push_back(Control(platform::IDCANCEL, ControlKind::Button, "Cancel"));
  t.controls.push_back(Control(platform::kHelpButtonId, ControlKind::Button, "&Help"));
}

// A page of the sheet: its controls, its exchange and the colour-list buttons it carries.
class LightPage : public platform::Dialog {
 public:
  using Exchange = void (*)(DataExchange&, LightParms&);
  struct ListButton {
    int id;
    ColorList LightParms::*list;
  };

  LightPage(LightParms& values, const SurfMap* surface, DialogTemplate t, Exchange exchange,
            std::vector<ListButton> buttons = {})
      : values_(values), surface_(surface), template_(std::move(t)), exchange_(exchange), buttons_(std::move(buttons)) {}

  // What a page does beyond its exchange: on opening, on a change, and for its picture.
  std::function<void(DialogState&, LightParms&)> onInit;
  std::function<void(int, DialogState&, LightParms&)> onChange;
  std::function<void(int, platform::Canvas&, const LightParms&)> onDraw;

  DialogTemplate Template() const override { return template_; }
  void DoDataExchange(DataExchange& dx) override { exchange_(dx, values_); }
  void OnInitDialog(DialogState& state) override {
    if (onInit) onInit(state, values_);
  }
  void DrawControl(int id, platform::Canvas& canvas, const DialogState&) const override {
    if (onDraw) onDraw(id, canvas, values_);
  }
  void OnControlChanged(int id, DialogState& state) override {
    if (onChange) onChange(id, state, values_);
    for (const ListButton& b : buttons_)
      if (b.id == id) (values_.*b.list).Edit();
    if (id == 1249) {  // the ice colour
      uint32_t c = static_cast<uint32_t>(values_.IceColor);
      if (PickColorDialog(c) == platform::IDOK) values_.IceColor = static_cast<int>(c);
    }
    if (id == 1461) {  // the blend texture image
      TextureLightingDlg dlg;
      dlg.FromRaster(values_.texture, surface_);
      if (dlg.DoModal() == platform::IDOK) {
        dlg.ToRaster(values_.texture);
        values_.BlendTextureVal = 1.0;
        state.SetText(1515, "1.000000");
      }
    }
  }

 private:
  LightParms& values_;
  const SurfMap* surface_;
  DialogTemplate template_;
  Exchange exchange_;
  std::vector<ListButton> buttons_;
};

DialogTemplate Page(int id, const char* caption, std::vector<platform::ControlSpec> controls) {
  DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.controls = std::move(controls);
  return t;
}

platform::ControlSpec E(int id, const char* label) { return Control(id, ControlKind::Edit, label); }
platform::ControlSpec C(int id, const char* label) { return Control(id, ControlKind::Check, label); }
platform::ControlSpec B(int id, const char* label) { return Control(id, ControlKind::Button, label); }
// A track bar; an upright one is given a size taller than wide.
platform::ControlSpec Slider(int id, const char* label, int lo, int hi, bool upright = false) {
  platform::ControlSpec c = Control(id, ControlKind::Slider, label);
  c.min = lo;
  c.max = hi;
  if (upright) {
    c.w = 12;
    c.h = 60;
  }
  return c;
}
platform::ControlSpec Picture(int id) {
  platform::ControlSpec c = Control(id, ControlKind::Custom, "");
  c.w = 80;
  c.h = 80;
  return c;
}
// A group box holding the controls after it, up to the next group; a heading inside a group.
platform::ControlSpec G(const char* caption) { return Control(-1, ControlKind::Group, caption); }
platform::ControlSpec S(const char* text) { return Control(-1, ControlKind::Static, text); }

}  // namespace

LightPropertySheet::LightPropertySheet(const SurfMap* surface, const LightParms& parms)
    : surface_(surface), values_(parms), activePage_(LightParms::LastPage()) {
  using LB = LightPage::ListButton;
  pages_.push_back(std::make_unique<LightPage>(
      values_, surface_, Page(440, "General", {Control(1521, ControlKind::Combo, "Display Type:", {"Lighted", "Height Code"})}),
      [](DataExchange& dx, LightParms& p) { dx.ComboIndex(1521, p.Type); }));
  pages_.push_back(std::make_unique<LightPage>(
      values_, surface_,
      Page(441, "Intensity",
           {C(1523, "Unit Lighting"), E(1546, "Vertical Exaggeration:"), E(1066, "Ambient:"), G("Light Direction"),
            Slider(1075, "", 0, 359), Slider(1191, "", -90, 90, true), E(1289, "Azimuth"), E(1290, "Elevation"),
            Picture(1291)}),
      [](DataExchange& dx, LightParms& p) {
        dx.Check(1523, p.Unit);
        dx.Text(1546, p.VertExag);
        dx.Text(1066, p.Ambient);
        dx.Text(1289, p.az);
        dx.Text(1290, p.el);
        if (dx.Saving()) {
          p.az = ClampLightAzimuth(p.az);
          p.el = ClampLightElevation(p.el);
        }
      }));
  {
    auto* intensity = static_cast<LightPage*>(pages_.back().get());
    intensity->onInit = [](DialogState& state, LightParms& p) {
      p.el = ClampLightElevation(p.el);
      state.SetState(1075, static_cast<int>(std::trunc(p.az)));
      state.SetState(1191, static_cast<int>(std::trunc(-p.el)));
    };
    intensity->onChange = [](int id, DialogState& state, LightParms& p) {
      double v;
      switch (id) {
        case 1075: {  // the azimuth slider
          p.az = state.State(1075);
          DataExchange show(state, false);
          show.Text(1289, p.az);
          break;
        }
        case 1191: {  // the elevation slider: up is positive
          p.el = -state.State(1191);
          DataExchange show(state, false);
          show.Text(1290, p.el);
          break;
        }
        case 1289:  // typing: a text that is no number changes nothing
          if (platform::ParseDoubleC(state.Text(1289), v)) {
            p.az = ClampLightAzimuth(v);
            state.SetState(1075, static_cast<int>(std::trunc(p.az)));
          }
          break;
        case 1290:
          if (platform::ParseDoubleC(state.Text(1290), v)) {
            p.el = ClampLightElevation(v);
            state.SetState(1191, static_cast<int>(std::trunc(-p.el)));
          }
          break;
        default: break;
      }
    };
    intensity->onDraw = [](int id, platform::Canvas& canvas, const LightParms& p) {
      if (id != 1291) return;
      const int w = canvas.Target().width, h = canvas.Target().height;
      canvas.FillRect(0, 0, w, h, 0x000000);
      canvas.FillRect(1, 1, w - 1, h - 1, 0xFFFFFF);
      const auto corners = LightDirectionPolygon(p.az, p.el, 0, 0, w, h);
      std::vector<platform::CanvasPoint> points;
      for (const DirectionPoint& c : corners) points.push_back({c.x, c.y});
      canvas.FillPolygon(points, 0x60FFFF);
      canvas.SetPen(0x000000);
      canvas.Polyline(points);
    };
  }
  pages_.push_back(std::make_unique<LightPage>(
      values_, surface_,
      Page(437, "Altitude",
           {G("Land"), C(1054, "Absolute Coloring"), E(1271, "Opacity:"), S("Altitude"), E(1269, "Max:"),
            E(1270, "Min:"), B(1267, "Color List..."), G("Sea"), E(1451, "Sea Level:"), C(1448, "Equal"),
            C(1450, "Floating"), E(1454, "Opacity:"), E(1445, "Abs Min:"), S("Lightness"), E(1452, "Max:"),
            E(1453, "Min:"), B(1446, "Color List..."), C(1099, "California")}),
      [](DataExchange& dx, LightParms& p) {
        dx.Check(1054, p.AbsColor);
        dx.Text(1271, p.LandOpacity);
        dx.Text(1269, p.AbsMax);
        dx.Text(1270, p.AbsMin);
        dx.Text(1451, p.SeaLevel);
        dx.Check(1448, p.SeaEqual);
        dx.Check(1450, p.SeaFloat);
        dx.Text(1454, p.SeaOpacity);
        dx.Text(1445, p.SeaLowest);
        dx.Text(1452, p.SeaSatMax);
        dx.Text(1453, p.SeaSatMin);
        dx.Check(1099, p.California);
      },
      std::vector<LB>{{1267, &LightParms::AltColor}, {1446, &LightParms::SeaColor}}));
  pages_.push_back(std::make_unique<LightPage>(
      values_, surface_,
      Page(442, "Latitude",
           {G("Latitude Adjustment"), B(1282, "Color List..."), G("fBm Texture"), E(1204, "Strength:"),
            B(1203, "Setup..."), G("Ice Caps"), E(1250, "North:"), E(1252, "South:"), E(1251, "Opacity:"),
            B(1249, "Color...")}),
      [](DataExchange& dx, LightParms& p) {
        dx.Text(1204, p.FbmStrength);
        dx.Text(1250, p.IceNorth);
        dx.Text(1252, p.IceSouth);
        dx.Text(1251, p.IceOpacity);
      },
      std::vector<LB>{{1282, &LightParms::LatColor}}));
  static_cast<LightPage*>(pages_.back().get())->onChange = [this](int id, DialogState&, LightParms& p) {
    if (id != 1203) return;
    LatitudeTexturePropertiesDlg dlg;
    dlg.FromFracParms(p.fracParms);
    dlg.spherical = spherical_;
    if (dlg.DoModal() != platform::IDOK) return;
    dlg.ToFracParms(p.fracParms);
    spherical_ = dlg.spherical;
  };
  pages_.push_back(std::make_unique<LightPage>(
      values_, surface_, Page(443, "Slope", {B(1128, "Color List..."), E(1908, "List Low Angle:"), E(1909, "Light High Angle:")}),
      [](DataExchange& dx, LightParms& p) {
        dx.Text(1908, p.SlopeAngleLow);
        dx.Text(1909, p.SlopeAngleHigh);
      },
      std::vector<LB>{{1128, &LightParms::SlopeColor}}));
  pages_.push_back(std::make_unique<LightPage>(
      values_, surface_,
      Page(439, "Facing",
           {G("Northern Hemisphere"), B(1350, "Color List..."), G("Southern Hemisphere"),
            Control(1491, ControlKind::Combo, "", {"Same As North", "Opposite North", "Independent"}),
            B(1490, "Color List...")}),
      [](DataExchange& dx, LightParms& p) { dx.ComboIndex(1491, p.FacingRelate); },
      std::vector<LB>{{1350, &LightParms::NorthColor}, {1490, &LightParms::SouthColor}}));
  pages_.push_back(std::make_unique<LightPage>(
      values_, surface_,
      Page(438, "Blending",
           {Control(-1, ControlKind::Static,
                    "Each color component listed below contributes to the final image by the amount indicated. A "
                    "contribution value of 0 means that the color component will not show in the final image. "
                    "Shading is found on the Intensity page, not below."),
            E(1200, "Facing:"), E(1283, "Latitude:"), E(1065, "Altitude:"), E(1482, "Slope:"), E(1515, "Texture:"),
            B(1461, "Select Texture Image")}),
      [](DataExchange& dx, LightParms& p) {
        dx.Text(1200, p.BlendFacingVal);
        dx.Text(1283, p.BlendLatVal);
        dx.Text(1065, p.BlendAltVal);
        dx.Text(1482, p.BlendSlopeVal);
        dx.Text(1515, p.BlendTextureVal);
      }));
}

LightPropertySheet::~LightPropertySheet() = default;

std::vector<DialogTemplate> LightPropertySheet::Templates() const {
  std::vector<DialogTemplate> out;
  for (const auto& p : pages_) out.push_back(p->Template());
  return out;
}

int LightPropertySheet::DoModal() {
  platform::PropertySheet sheet("Lighting Settings", false);
  for (auto& p : pages_) sheet.AddPage(p.get());
  sheet.SetActivePage(std::clamp(activePage_, 0, kPageCount - 1));
  const int r = sheet.DoModal();
  activePage_ = sheet.ActivePage();
  return r;
}

double ClampLightAzimuth(double az) {
  if (!(az >= 0)) return 0;
  return az >= 360 ? 359.99 : az;
}

double ClampLightElevation(double el) {
  if (std::isnan(el)) return 0;
  return std::clamp(el, -90.0, 90.0);
}

std::array<DirectionPoint, 5> LightDirectionPolygon(double az, double el, int left, int top, int width, int height) {
  // The constants in single precision, as the picture has always been drawn.
  const float a = 1.57079635f - static_cast<float>(az) * 3.1415927f / 180.0f;
  const float e = static_cast<float>(el) * 3.1415927f / 180.0f;
  const float c = std::cos(a), s = std::sin(a), k = std::cos(e);
  const float side = static_cast<float>(std::min(width, height));
  const float m = side * 0.1f;
  const float l = (side - 8) * k * 0.5f;
  const float v = (static_cast<float>(std::clamp(el, -90.0, 90.0)) / 90.0f + 1.0f) * m;
  const float cx = static_cast<float>(width / 2 + left), cy = static_cast<float>(height / 2 + top);
  auto P = [](float x, float y) { return DirectionPoint{static_cast<int>(x), static_cast<int>(y)}; };
  const DirectionPoint p0 = P(cx + m * s, cy + m * c);
  return {p0, P(cx + l * c + v * s, cy - l * s + v * c), P(cx + l * c - v * s, cy - l * s - v * c),
          P(cx - m * s, cy - m * c), p0};
}

// ---- LatitudeTexturePropertiesDlg -------------------------------------------------------------

void LatitudeTexturePropertiesDlg::FromFracParms(const FracParms& p) {
  H = p.H;
  lacunarity = p.lacunarity;
  octaves = p.octaves;
  seed = p.seed;
  position[0] = p.positionX;
  position[1] = p.positionY;
  position[2] = p.positionZ;
  range[0] = p.sizeX;
  range[1] = p.sizeY;
  range[2] = p.sizeZ;
  top = p.top;
  left = p.left;
  right = p.right;
  bottom = p.bottom;
}

void LatitudeTexturePropertiesDlg::ToFracParms(FracParms& p) const {
  p.H = H;
  p.lacunarity = lacunarity;
  p.octaves = octaves;
  p.seed = seed;
  p.positionX = position[0];
  p.positionY = position[1];
  p.positionZ = position[2];
  p.sizeX = range[0];
  p.sizeY = range[1];
  p.sizeZ = range[2];
  p.top = top;
  p.left = left;
  p.right = right;
  p.bottom = bottom;
}

DialogTemplate LatitudeTexturePropertiesDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "fBm Latitude Texture");
}

void LatitudeTexturePropertiesDlg::Fields(platform::FieldList& f) {
  f.Edit(kH, "&H:", H).Edit(kLacunarity, "&Lacunarity:", lacunarity).Edit(kOctaves, "&Octaves:", octaves);
  f.Edit(kSeed, "R&andSeed:", seed).Check(kSpherical, "Spherical E&valuation", spherical);
  f.Group(kPositionGroup, "&Position")
      .Edit(kPositionX, "X:", position[0])
      .Edit(kPositionY, "Y:", position[1])
      .Edit(kPositionZ, "Z:", position[2]);
  f.Group(kRangeGroup, "&Size").Edit(kRangeX, "X:", range[0]).Edit(kRangeY, "Y:", range[1]).Edit(kRangeZ, "Z:", range[2]);
  f.Group(-1, "Spherical &Area (degrees)")
      .Edit(kTop, "Top", top)
      .Edit(kLeft, "Left", left)
      .Edit(kRight, "Right", right)
      .Edit(kBottom, "Bottom", bottom);
}

void LatitudeTexturePropertiesDlg::OnInitDialog(DialogState& state) {
  const bool on = state.State(kSpherical) != 0;
  for (int id : {kTop, kLeft, kRight, kBottom}) state.Enable(id, on);
  state.SetText(kPositionGroup, on ? "S&phere Center" : "&Position");
  state.SetText(kRangeGroup, on ? "&Sphere Radii" : "&Size");
}

void LatitudeTexturePropertiesDlg::OnControlChanged(int id, DialogState& state) {
  if (id == kSpherical) OnInitDialog(state);
}

// ---- TextureLightingDlg -----------------------------------------------------------------------

DialogTemplate TextureLightingDlg::Template() const {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Texture Image Setup";
  t.controls = {E(kFileName, "File Name:"), B(kBrowse, "&..."), E(kHeader, "Header Length:"),
                E(kWidth, "Image Width:"), E(kTop, "Top:"), E(kLeft, "Left:"), E(kRight, "Right:"),
                E(kBottom, "Bottom:")};
  AddButtons(t);
  return t;
}

void TextureLightingDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kFileName, fileName);
  dx.Text(kHeader, header);
  dx.Text(kWidth, width);
  dx.Text(kTop, top);
  dx.Text(kLeft, left);
  dx.Text(kRight, right);
  dx.Text(kBottom, bottom);
}

bool TextureLightingDlg::IsPictureName(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* ext : {".bmp", ".jpg", ".png", ".gif", ".wmf", ".ico"}) {
    const size_t at = lower.find(ext, 1);
    if (at != std::string::npos) return true;
  }
  return false;
}

void TextureLightingDlg::OnInitDialog(DialogState& state) {
  const bool raw = !IsPictureName(state.Text(kFileName));
  state.Enable(kHeader, raw);
  state.Enable(kWidth, raw);
}

void TextureLightingDlg::OnControlChanged(int id, DialogState& state) {
  if (id != kBrowse) return;
  platform::FileDialogRequest req;
  req.title = "Select texture file";
  req.filters = {{"All Files (*.*)", "*.*"}};
  req.defaultExtension = "raw";
  req.initialPath = state.Text(kFileName);
  auto res = platform::GetHost().ChooseFile(req);
  if (!res.ok) return;
  state.SetText(kFileName, res.path);
  OnInitDialog(state);
}

void TextureLightingDlg::FromRaster(const CISurf& raster, const SurfMap* surface) {
  fileName = raster.fileName;
  header = raster.headerBytes;
  width = raster.rowBytes / 3;
  if (!fileName.empty() || !surface) {
    top = raster.north;
    left = raster.west;
    right = raster.east;
    bottom = raster.south;
  } else {
    surface->GetEdges(left, right, top, bottom);
  }
}

void TextureLightingDlg::ToRaster(CISurf& raster) const {
  raster.Close();
  raster.fileName = fileName;
  raster.headerBytes = header;
  raster.rowBytes = 3 * width;
  raster.west = std::min(left, right);
  raster.east = std::max(left, right);
  raster.north = top;
  raster.south = bottom;
  raster.UpdateGeoMapping();
  raster.columnOffset = 0;
  raster.rowOffset = 0;
  raster.columns = width;
  raster.rows = 0;
  raster.UpdateGeoMapping();
  raster.sampleType = CISurf::kImage;
}
