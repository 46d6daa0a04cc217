// The lighting property sheet ("Lighting Settings"): seven pages over a copy of a LightParms.
//
// The pages exchange plain copies of the parameters; LightParms::Edit copies the parameters in,
// runs the sheet and, on OK, hands Values() to LightParms::ApplyEdited. The pages are dialogs as
// data, so the Qt renderer and the scripted test host show the same fields.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/dialog.h"
#include "shading/light_parms.h"

class SurfMap;

// A page of the lighting sheet: a dialog over the sheet's copy of the parameters (the pages never
// touch the document's LightParms). Its "Color List..." buttons edit the copy's colour lists.
class LightPageBase : public platform::Dialog {
 public:
  LightPageBase(LightParms& values, const SurfMap* surface) : values_(values), surface_(surface) {}
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  struct ListButton {
    int id;
    ColorList LightParms::*list;
  };
  // The page's colour-list buttons.
  virtual std::vector<ListButton> ListButtons() const { return {}; }

  LightParms& values_;
  const SurfMap* surface_;
};

// "General": the display type.
class LightGeneralPage : public LightPageBase {
 public:
  static constexpr int kTemplateId = 440;
  using LightPageBase::LightPageBase;
  platform::DialogTemplate Template() const override;
  void DoDataExchange(platform::DataExchange& dx) override;
};

// "Intensity": unit lighting, exaggeration, ambient and the light's direction, with its sliders
// and picture kept in step with the azimuth and elevation typed.
class LightIntensityPage : public LightPageBase {
 public:
  static constexpr int kTemplateId = 441;
  static constexpr int kAzimuthSlider = 1075, kElevationSlider = 1191, kAzimuth = 1289, kElevation = 1290;
  static constexpr int kPicture = 1291;
  using LightPageBase::LightPageBase;
  platform::DialogTemplate Template() const override;
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  void DrawControl(int id, platform::Canvas& canvas, const platform::DialogState& state) const override;
};

// "Altitude": the land and sea colouring.
class LightAltitudePage : public LightPageBase {
 public:
  static constexpr int kTemplateId = 437;
  using LightPageBase::LightPageBase;
  platform::DialogTemplate Template() const override;
  void DoDataExchange(platform::DataExchange& dx) override;

 protected:
  std::vector<ListButton> ListButtons() const override;
};

// "Latitude": the latitude colours, the fBm texture and its set-up, the ice caps and their colour.
class LightLatitudePage : public LightPageBase {
 public:
  static constexpr int kTemplateId = 442;
  static constexpr int kSetup = 1203, kIceColour = 1249;
  // `spherical`: the set-up's "Spherical Evaluation", kept by the sheet while it is open.
  LightLatitudePage(LightParms& values, const SurfMap* surface, bool& spherical)
      : LightPageBase(values, surface), spherical_(spherical) {}
  platform::DialogTemplate Template() const override;
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  std::vector<ListButton> ListButtons() const override;

 private:
  bool& spherical_;
};

// "Slope": the slope colours and their angles.
class LightSlopePage : public LightPageBase {
 public:
  static constexpr int kTemplateId = 443;
  using LightPageBase::LightPageBase;
  platform::DialogTemplate Template() const override;
  void DoDataExchange(platform::DataExchange& dx) override;

 protected:
  std::vector<ListButton> ListButtons() const override;
};

// "Facing": the north and south facing colours.
class LightFacingPage : public LightPageBase {
 public:
  static constexpr int kTemplateId = 439;
  using LightPageBase::LightPageBase;
  platform::DialogTemplate Template() const override;
  void DoDataExchange(platform::DataExchange& dx) override;

 protected:
  std::vector<ListButton> ListButtons() const override;
};

// "Blending": each component's weight and the blend texture image.
class LightBlendingPage : public LightPageBase {
 public:
  static constexpr int kTemplateId = 438;
  static constexpr int kTexture = 1515, kSelectTexture = 1461;
  using LightPageBase::LightPageBase;
  platform::DialogTemplate Template() const override;
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
};

class LightPropertySheet {
 public:
  LightPropertySheet(const SurfMap* surface, const LightParms& parms);
  ~LightPropertySheet();

  // The tabs in order: General, Intensity, Altitude, Latitude, Slope, Facing, Blending.
  enum Tab { kGeneral, kIntensity, kAltitude, kLatitude, kSlope, kFacing, kBlending, kPageCount };

  // IDOK or IDCANCEL. The sheet opens on the page remembered from the last OK.
  int DoModal();
  const LightParms& Values() const { return values_; }
  LightParms& Values() { return values_; }
  // The page that was active when the sheet closed.
  int ActivePage() const { return activePage_; }
  // The latitude texture's "Spherical Evaluation", kept by its page only while the sheet is open.
  bool Spherical() const { return spherical_; }
  platform::Dialog& PageDialog(int page) { return *pages_[size_t(page)]; }
  // The pages' templates, in tab order.
  std::vector<platform::DialogTemplate> Templates() const;

 private:
  const SurfMap* surface_;
  LightParms values_;
  int activePage_;
  bool spherical_ = false;
  std::vector<std::unique_ptr<platform::Dialog>> pages_;
};

// The Intensity page's values as its edits take them while the user types: an azimuth below 0
// becomes 0 and one of 360 or more 359.99; the elevation is clamped to -90..90.
double ClampLightAzimuth(double az);
double ClampLightElevation(double el);

struct DirectionPoint {
  int x = 0, y = 0;
};
// The Intensity page's direction picture in a client area of width x height at (left, top):
// a trapezoid from the centre towards the sun's azimuth (north up, east right), shorter and wider
// at its far end for a high sun; the last point repeats the first.
std::array<DirectionPoint, 5> LightDirectionPolygon(double az, double el, int left, int top, int width, int height);

// The latitude noise's set-up ("fBm Latitude Texture").
class LatitudeTexturePropertiesDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 418;
  static constexpr int kH = 1229, kLacunarity = 1266, kOctaves = 1354, kSeed = 1406, kSpherical = 1492;
  static constexpr int kPositionGroup = 1376, kPositionX = 1562, kPositionY = 1579, kPositionZ = 1593;
  static constexpr int kRangeGroup = 1473, kRangeX = 1563, kRangeY = 1580, kRangeZ = 1594;
  static constexpr int kTop = 1519, kLeft = 1286, kRight = 1417, kBottom = 1091;

  double H = 1.0, lacunarity = 1.9, octaves = 7.0;
  int seed = 12345;
  bool spherical = false;
  double position[3] = {-10, -10, -10};
  double range[3] = {2, 2, 2};
  double top = 90, left = -180, right = 180, bottom = -90;

  void FromFracParms(const FracParms& p);
  void ToFracParms(FracParms& p) const;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// The blend texture's set-up ("Texture Image Setup").
class TextureLightingDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 489;
  static constexpr int kFileName = 1186;
  static constexpr int kHeader = 1235, kHeaderLabel = 1236, kHeaderUnit = 1237;
  static constexpr int kWidth = 1292, kWidthLabel = 1293, kWidthUnit = 1294;
  static constexpr int kTop = 1519;
  static constexpr int kLeft = 1286;
  static constexpr int kRight = 1417;
  static constexpr int kBottom = 1091;
  static constexpr int kBrowse = 1096;

  std::string fileName;
  int header = 0;
  int width = 21600;
  double top = 90, left = -180, right = 0, bottom = -90;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  // A picture file by its name: header and width do not apply.
  static bool IsPictureName(const std::string& name);
  // Fills the dialog from a raster (the surface's edges when it names no file yet) and back.
  void FromRaster(const CISurf& raster, const SurfMap* surface);
  void ToRaster(CISurf& raster) const;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};
