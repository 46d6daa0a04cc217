#include "shading/light_sheet.h"

#include <algorithm>
#include <cctype>

#include "core/surf_map.h"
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

  DialogTemplate Template() const override { return template_; }
  void DoDataExchange(DataExchange& dx) override { exchange_(dx, values_); }
  void OnControlChanged(int id, DialogState& state) override {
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
            E(1289, "Azimuth"), E(1290, "Elevation")}),
      [](DataExchange& dx, LightParms& p) {
        dx.Check(1523, p.Unit);
        dx.Text(1546, p.VertExag);
        dx.Text(1066, p.Ambient);
        dx.Text(1289, p.az);
        dx.Text(1290, p.el);
        if (dx.Saving()) {
          p.az = p.az < 0 ? 0 : (p.az >= 360 ? 359.99 : p.az);
          p.el = std::clamp(p.el, -90.0, 90.0);
        }
      }));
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
            G("Ice Caps"), E(1250, "North:"), E(1252, "South:"), E(1251, "Opacity:"), B(1249, "Color...")}),
      [](DataExchange& dx, LightParms& p) {
        dx.Text(1204, p.FbmStrength);
        dx.Text(1250, p.IceNorth);
        dx.Text(1252, p.IceSouth);
        dx.Text(1251, p.IceOpacity);
      },
      std::vector<LB>{{1282, &LightParms::LatColor}}));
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
  return sheet.DoModal();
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
