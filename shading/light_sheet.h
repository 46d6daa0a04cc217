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
  // The latitude texture's "Spherical Evaluation", kept by the page only while the sheet is open.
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
  static constexpr int kHeader = 1235;
  static constexpr int kWidth = 1292;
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
