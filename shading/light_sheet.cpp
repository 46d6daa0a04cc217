/*
 * Builds a tabbed lighting settings sheet and the two dialogs its pages open, one for fractal
 * latitude texture and one for a texture image. The sheet copies the incoming settings into
 * values_ and hands that to its pages, where Template lays out controls and DoDataExchange moves
 * values between them and the settings. While the sheet is open, OnControlChanged opens colour
 * lists, keeps sliders and text in step, or runs one of the two dialogs. Those dialogs edit their
 * own fields, which are loaded before DoModal and written back after OK.
 */
#include "shading/light_sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>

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

// Takes the control list by value and moves it on, so the braced list in a Template call is not
// copied a second time.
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
// The page paints this control itself, in DrawControl.
platform::ControlSpec Picture(int id) {
  platform::ControlSpec c = Control(id, ControlKind::Custom, "");
  c.w = 80;
  c.h = 80;
  return c;
}
// A group box holding the controls after it, up to the next group; a heading inside a group.
platform::ControlSpec G(const char* caption) { return Control(-1, ControlKind::Group, caption); }
// The id is -1, as for G, because no page reads or changes these texts.
platform::ControlSpec S(const char* text) { return Control(-1, ControlKind::Static, text); }

}  // namespace

// ---- the pages -------------------------------------------------------------------------------

void LightPageBase::OnControlChanged(int id, DialogState&) {
  // ListButtons pairs a button id with a pointer to a member of LightParms, so one loop serves the
  // colour lists of different pages. An id that matches no pair does nothing. A page that
  // overrides this method and has list buttons must call this version too, or those buttons go
  // dead.
  for (const ListButton& b : ListButtons())
    if (b.id == id) (values_.*b.list).Edit();
}

DialogTemplate LightGeneralPage::Template() const {
  // The exchange stores the index of the chosen entry in Type, so reordering these strings changes
  // the meaning of stored settings.
  return Page(kTemplateId, "General", {Control(1521, ControlKind::Combo, "Display Type:", {"Lighted", "Height Code"})});
}

void LightGeneralPage::DoDataExchange(DataExchange& dx) { dx.ComboIndex(1521, values_.Type); }

DialogTemplate LightIntensityPage::Template() const {
  // The elevation slider runs from -90 at its top to 90 at its bottom, the reverse of elevation
  // itself, so code that reads or sets it flips the sign.
  return Page(kTemplateId, "Intensity",
              {C(1523, "Unit Lighting"), E(1546, "Vertical Exaggeration:"), E(1066, "Ambient:"), G("Light Direction"),
               Slider(kAzimuthSlider, "", 0, 359), Slider(kElevationSlider, "", -90, 90, true), E(kAzimuth, "Azimuth"),
               E(kElevation, "Elevation"), Picture(kPicture)});
}

void LightIntensityPage::DoDataExchange(DataExchange& dx) {
  LightParms& p = values_;
  dx.Check(1523, p.Unit);
  dx.Text(1546, p.VertExag);
  dx.Text(1066, p.Ambient);
  dx.Text(kAzimuth, p.az);
  dx.Text(kElevation, p.el);
  // Clamping waits until the typed numbers have been stored. It is needed even though
  // OnControlChanged clamps as well, because the text box can still hold the number as typed, such
  // as 400, and saving reads that text again.
  if (dx.Saving()) {
    p.az = ClampLightAzimuth(p.az);
    p.el = ClampLightElevation(p.el);
  }
}

// Sets the sliders from the stored angles, since DoDataExchange covers the text boxes but not the
// sliders. Fractions are cut off towards zero: an elevation of 30.7 puts the slider at -30.
void LightIntensityPage::OnInitDialog(DialogState& state) {
  values_.el = ClampLightElevation(values_.el);
  state.SetState(kAzimuthSlider, static_cast<int>(std::trunc(values_.az)));
  state.SetState(kElevationSlider, static_cast<int>(std::trunc(-values_.el)));
}

// Slider and text box show the same angle, and a change in one updates values_ and then the other.
// Moving a slider gives whole degrees, while typing can keep a fraction in values_ that the slider
// can't show.
void LightIntensityPage::OnControlChanged(int id, DialogState& state) {
  LightParms& p = values_;
  double v;
  switch (id) {
    case kAzimuthSlider: {
      p.az = state.State(kAzimuthSlider);
      // Exchanges just this one field in the showing direction. Running the whole DoDataExchange
      // here would also rewrite other boxes the user may have half filled in.
      DataExchange show(state, false);
      show.Text(kAzimuth, p.az);
      break;
    }
    case kElevationSlider: {  // up is positive
      p.el = -state.State(kElevationSlider);
      DataExchange show(state, false);
      show.Text(kElevation, p.el);
      break;
    }
    case kAzimuth:  // typing: a text that is no number changes nothing
      if (platform::ParseDoubleC(state.Text(kAzimuth), v)) {
        // The clamped value goes to values_ and the slider, but the text is left as typed. Typing
        // 400 stores 359.99 and puts the slider at 359, its upper end.
        p.az = ClampLightAzimuth(v);
        state.SetState(kAzimuthSlider, static_cast<int>(std::trunc(p.az)));
      }
      break;
    case kElevation:
      if (platform::ParseDoubleC(state.Text(kElevation), v)) {
        // Typing -45.5 stores -45.5 and puts the slider at 45, below its middle. Typing 100 stores
        // 90 and puts it at -90, the top.
        p.el = ClampLightElevation(v);
        state.SetState(kElevationSlider, static_cast<int>(std::trunc(-p.el)));
      }
      break;
    default: break;
  }
}

// Draws from values_ rather than from the controls, so the arrow shows the angles last stored,
// including clamped ones.
void LightIntensityPage::DrawControl(int id, platform::Canvas& canvas, const DialogState&) const {
  if (id != kPicture) return;
  const int w = canvas.Target().width, h = canvas.Target().height;
  canvas.FillRect(0, 0, w, h, 0x000000);
  // The white fill starts one pixel in, which leaves a black edge showing.
  canvas.FillRect(1, 1, w - 1, h - 1, 0xFFFFFF);
  const auto corners = LightDirectionPolygon(values_.az, values_.el, 0, 0, w, h);
  std::vector<platform::CanvasPoint> points;
  for (const DirectionPoint& c : corners) points.push_back({c.x, c.y});
  canvas.FillPolygon(points, 0x60FFFF);
  canvas.SetPen(0x000000);
  // The outline closes because LightDirectionPolygon repeats its first corner at the end.
  canvas.Polyline(points);
}

DialogTemplate LightAltitudePage::Template() const {
  // Order matters: a control belongs to the group before it. "Altitude" and "Lightness" are plain
  // texts rather than groups, so the fields after them stay inside Land and Sea. The paired "Max:"
  // and "Min:" labels differ only by id.
  return Page(kTemplateId, "Altitude",
              {G("Land"), C(1054, "Absolute Coloring"), E(1271, "Opacity:"), S("Altitude"), E(1269, "Max:"),
               E(1270, "Min:"), B(1267, "Color List..."), G("Sea"), E(1451, "Sea Level:"), C(1448, "Equal"),
               C(1450, "Floating"), E(1454, "Opacity:"), E(1445, "Abs Min:"), S("Lightness"), E(1452, "Max:"),
               E(1453, "Min:"), B(1446, "Color List..."), C(1099, "California")});
}

void LightAltitudePage::DoDataExchange(DataExchange& dx) {
  LightParms& p = values_;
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
}

// These ids must match the button ids in Template, or the base class finds no list to edit.
std::vector<LightPageBase::ListButton> LightAltitudePage::ListButtons() const {
  return {{1267, &LightParms::AltColor}, {1446, &LightParms::SeaColor}};
}

DialogTemplate LightLatitudePage::Template() const {
  return Page(kTemplateId, "Latitude",
              {G("Latitude Adjustment"), B(1282, "Color List..."), G("fBm Texture"), E(1204, "Strength:"),
               B(kSetup, "Setup..."), G("Ice Caps"), E(1250, "North:"), E(1252, "South:"), E(1251, "Opacity:"),
               B(kIceColour, "Color...")});
}

void LightLatitudePage::DoDataExchange(DataExchange& dx) {
  dx.Text(1204, values_.FbmStrength);
  dx.Text(1250, values_.IceNorth);
  dx.Text(1252, values_.IceSouth);
  dx.Text(1251, values_.IceOpacity);
}

std::vector<LightPageBase::ListButton> LightLatitudePage::ListButtons() const {
  return {{1282, &LightParms::LatColor}};
}

void LightLatitudePage::OnControlChanged(int id, DialogState& state) {
  // The base call handles the colour list button; the two buttons below are not lists and are
  // handled here.
  LightPageBase::OnControlChanged(id, state);
  if (id == kSetup) {
    LatitudeTexturePropertiesDlg dlg;
    // The dialog edits its own copy, so leaving it without OK changes neither the fractal settings
    // nor the spherical flag. The flag is passed separately because FromFracParms and ToFracParms
    // don't carry it.
    dlg.FromFracParms(values_.fracParms);
    dlg.spherical = spherical_;
    if (dlg.DoModal() != platform::IDOK) return;
    dlg.ToFracParms(values_.fracParms);
    spherical_ = dlg.spherical;
  } else if (id == kIceColour) {
    // The picker works on an unsigned copy, and IceColor is written only after OK.
    uint32_t c = static_cast<uint32_t>(values_.IceColor);
    if (PickColorDialog(c) == platform::IDOK) values_.IceColor = static_cast<int>(c);
  }
}

DialogTemplate LightSlopePage::Template() const {
  return Page(kTemplateId, "Slope", {B(1128, "Color List..."), E(1908, "List Low Angle:"), E(1909, "Light High Angle:")});
}

void LightSlopePage::DoDataExchange(DataExchange& dx) {
  dx.Text(1908, values_.SlopeAngleLow);
  dx.Text(1909, values_.SlopeAngleHigh);
}

std::vector<LightPageBase::ListButton> LightSlopePage::ListButtons() const {
  return {{1128, &LightParms::SlopeColor}};
}

DialogTemplate LightFacingPage::Template() const {
  // FacingRelate holds the index of the chosen entry, so the order of the three strings is part of
  // the stored format.
  return Page(kTemplateId, "Facing",
              {G("Northern Hemisphere"), B(1350, "Color List..."), G("Southern Hemisphere"),
               Control(1491, ControlKind::Combo, "", {"Same As North", "Opposite North", "Independent"}),
               B(1490, "Color List...")});
}

void LightFacingPage::DoDataExchange(DataExchange& dx) { dx.ComboIndex(1491, values_.FacingRelate); }

std::vector<LightPageBase::ListButton> LightFacingPage::ListButtons() const {
  return {{1350, &LightParms::NorthColor}, {1490, &LightParms::SouthColor}};
}

DialogTemplate LightBlendingPage::Template() const {
  return Page(kTemplateId, "Blending",
              {Control(-1, ControlKind::Static,
                       "Each color component listed below contributes to the final image by the amount indicated. A "
                       "contribution value of 0 means that the color component will not show in the final image. "
                       "Shading is found on the Intensity page, not below."),
               E(1200, "Facing:"), E(1283, "Latitude:"), E(1065, "Altitude:"), E(1482, "Slope:"),
               E(kTexture, "Texture:"), B(kSelectTexture, "Select Texture Image")});
}

void LightBlendingPage::DoDataExchange(DataExchange& dx) {
  dx.Text(1200, values_.BlendFacingVal);
  dx.Text(1283, values_.BlendLatVal);
  dx.Text(1065, values_.BlendAltVal);
  dx.Text(1482, values_.BlendSlopeVal);
  dx.Text(kTexture, values_.BlendTextureVal);
}

// Accepting a texture image also sets its blend to full strength; cancelling leaves both the image
// and the blend as they were.
void LightBlendingPage::OnControlChanged(int id, DialogState& state) {
  if (id != kSelectTexture) return;
  TextureLightingDlg dlg;
  dlg.FromRaster(values_.texture, surface_);
  if (dlg.DoModal() != platform::IDOK) return;
  dlg.ToRaster(values_.texture);
  values_.BlendTextureVal = 1.0;
  // The text box must change along with the value. Otherwise the next save would read the old text
  // back through DoDataExchange and undo the 1.0.
  state.SetText(kTexture, "1.000000");
}

// ---- the sheet -------------------------------------------------------------------------------

LightPropertySheet::LightPropertySheet(const SurfMap* surface, const LightParms& parms)
    : surface_(surface), values_(parms), activePage_(LightParms::LastPage()) {
  // The order here is the tab order, and activePage_ is an index into it, so moving a page changes
  // which one a remembered index opens. The number of pages must agree with kPageCount, which
  // limits that index in DoModal. The latitude page alone also receives spherical_.
  pages_.push_back(std::make_unique<LightGeneralPage>(values_, surface_));
  pages_.push_back(std::make_unique<LightIntensityPage>(values_, surface_));
  pages_.push_back(std::make_unique<LightAltitudePage>(values_, surface_));
  pages_.push_back(std::make_unique<LightLatitudePage>(values_, surface_, spherical_));
  pages_.push_back(std::make_unique<LightSlopePage>(values_, surface_));
  pages_.push_back(std::make_unique<LightFacingPage>(values_, surface_));
  pages_.push_back(std::make_unique<LightBlendingPage>(values_, surface_));
}

LightPropertySheet::~LightPropertySheet() = default;

std::vector<DialogTemplate> LightPropertySheet::Templates() const {
  std::vector<DialogTemplate> out;
  for (const auto& p : pages_) out.push_back(p->Template());
  return out;
}

// Shows the pages that pages_ owns; the local sheet gets plain pointers and is gone before they
// are. The starting index is clamped, so a remembered value outside the range still opens a real
// page. The page last viewed is recorded whatever the result, cancel included.
int LightPropertySheet::DoModal() {
  platform::PropertySheet sheet("Lighting Settings", false);
  for (auto& p : pages_) sheet.AddPage(p.get());
  sheet.SetActivePage(std::clamp(activePage_, 0, kPageCount - 1));
  const int r = sheet.DoModal();
  activePage_ = sheet.ActivePage();
  return r;
}

double ClampLightAzimuth(double az) {
  // Written as a negated test so that NaN, which fails every comparison, becomes 0 together with
  // negative angles. Values are cut off, not wrapped: -10 gives 0, not 350.
  if (!(az >= 0)) return 0;
  // Stays just under 360, so truncating for the slider gives 359, its maximum.
  return az >= 360 ? 359.99 : az;
}

double ClampLightElevation(double el) {
  // NaN needs its own test because std::clamp would hand it back unchanged.
  if (std::isnan(el)) return 0;
  return std::clamp(el, -90.0, 90.0);
}

// Returns an arrow-like four-sided shape, with the first corner repeated to close it. Its tail
// sits at the centre of the area and it points along the azimuth, with 0 up and 90 to the right.
// With azimuth 90 and elevation 0 in an 80 by 80 area at the origin, m is 8, l is 36 and v is 8,
// so the corners lie at about (40,48), (76,48), (76,32) and (40,32).
std::array<DirectionPoint, 5> LightDirectionPolygon(double az, double el, int left, int top, int width, int height) {
  // The constants in single precision, as the picture has always been drawn.
  const float a = 1.57079635f - static_cast<float>(az) * 3.1415927f / 180.0f;
  const float e = static_cast<float>(el) * 3.1415927f / 180.0f;
  // Azimuth runs clockwise from up, so a is 90 degrees minus it, the usual angle measured from the
  // x axis. Screen y grows downwards, hence the minus before l * s below; (s, c) is then the
  // direction across the shape.
  const float c = std::cos(a), s = std::sin(a), k = std::cos(e);
  const float side = static_cast<float>(std::min(width, height));
  const float m = side * 0.1f;
  // The length shrinks with the cosine of elevation: longest for a level light, close to zero when
  // it is straight overhead or straight below.
  const float l = (side - 8) * k * 0.5f;
  // Half the width of the far end: 0 at elevation -90, m at 0 and 2m at 90. The shape therefore
  // narrows away from the centre for a light below the horizon and widens for one above.
  const float v = (static_cast<float>(std::clamp(el, -90.0, 90.0)) / 90.0f + 1.0f) * m;
  const float cx = static_cast<float>(width / 2 + left), cy = static_cast<float>(height / 2 + top);
  auto P = [](float x, float y) { return DirectionPoint{static_cast<int>(x), static_cast<int>(y)}; };
  const DirectionPoint p0 = P(cx + m * s, cy + m * c);
  return {p0, P(cx + l * c + v * s, cy - l * s + v * c), P(cx + l * c - v * s, cy - l * s - v * c),
          P(cx - m * s, cy - m * c), p0};
}

// ---- LatitudeTexturePropertiesDlg -------------------------------------------------------------

void LatitudeTexturePropertiesDlg::FromFracParms(const FracParms& p) {
  // Must list the same fields as ToFracParms; one missing from either side would be lost or reset
  // on OK.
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

// Binds each control to the member it edits. The position and size groups have real ids because
// OnInitDialog changes their captions.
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

// The same six position and size numbers serve two meanings: an origin and extent, or the centre
// and radii of a sphere. The check box decides which captions show and whether the area in degrees
// can be edited.
void LatitudeTexturePropertiesDlg::OnInitDialog(DialogState& state) {
  const bool on = state.State(kSpherical) != 0;
  for (int id : {kTop, kLeft, kRight, kBottom}) state.Enable(id, on);
  state.SetText(kPositionGroup, on ? "S&phere Center" : "&Position");
  state.SetText(kRangeGroup, on ? "&Sphere Radii" : "&Size");
}

void LatitudeTexturePropertiesDlg::OnControlChanged(int id, DialogState& state) {
  // Runs the set-up again so captions and enabled fields follow the check box.
  if (id == kSpherical) OnInitDialog(state);
}

// ---- TextureLightingDlg -----------------------------------------------------------------------

DialogTemplate TextureLightingDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Texture Image Setup"); }

void TextureLightingDlg::Fields(platform::FieldList& f) {
  f.Edit(kFileName, "File Name:", fileName)
      .Button(kBrowse, "&...")
      .Static(kHeaderLabel, "Header Length:")
      .Edit(kHeader, "", header)
      .Static(kHeaderUnit, "bytes")
      .Static(kWidthLabel, "Image Width:")
      .Edit(kWidth, "", width)
      .Static(kWidthUnit, "samples")
      .Edit(kTop, "Top:", top)
      .Static(-1, "deg")
      .Edit(kLeft, "Left:", left)
      .Static(-2, "deg")
      .Edit(kRight, "Right:", right)
      .Static(-3, "deg")
      .Edit(kBottom, "Bottom:", bottom)
      .Static(-4, "deg");
}

bool TextureLightingDlg::IsPictureName(const std::string& name) {
  std::string lower = name;
  // Extensions are compared in lower case, so "MAP.PNG" counts as a picture. The unsigned char
  // parameter matters, since passing a negative char to std::tolower is undefined.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* ext : {".bmp", ".jpg", ".png", ".gif", ".wmf", ".ico"}) {
    // Searching from position 1 requires at least one character before the extension, so a bare
    // ".png" does not count.
    const size_t at = lower.find(ext, 1);
    if (at != std::string::npos) return true;
  }
  return false;
}

void TextureLightingDlg::OnInitDialog(DialogState& state) {
  // A picture brings its own size: the header and width, their labels and units are off for it.
  const bool raw = !IsPictureName(state.Text(kFileName));
  for (int id : {kHeader, kHeaderLabel, kHeaderUnit, kWidth, kWidthLabel, kWidthUnit}) state.Enable(id, raw);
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
  // The new path must be in the box first, because OnInitDialog reads the name from there to
  // decide which fields are enabled.
  state.SetText(kFileName, res.path);
  OnInitDialog(state);
}

void TextureLightingDlg::FromRaster(const CISurf& raster, const SurfMap* surface) {
  fileName = raster.fileName;
  header = raster.headerBytes;
  // A sample takes three bytes, so a row of 3072 bytes shows as a width of 1024. ToRaster
  // multiplies by three again.
  width = raster.rowBytes / 3;
  // With no file chosen yet, the surface's own edges are offered as the starting area. An image
  // already set up keeps its own edges, and so does the raster when there is no surface.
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
  // Closes the raster before its file name and layout are replaced, so nothing stays open under
  // the old description.
  raster.Close();
  raster.fileName = fileName;
  raster.headerBytes = header;
  raster.rowBytes = 3 * width;
  // Left and right may be entered in either order: 20 and -10 give west -10 and east 20. Top and
  // bottom are stored as entered.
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
