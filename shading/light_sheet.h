// The lighting property sheet ("Lighting Settings"): seven pages over a copy of a LightParms.
//
// The pages exchange plain copies of the parameters; LightParms::Edit copies the parameters in,
// runs the sheet and, on OK, hands Values() to LightParms::ApplyEdited. The pages are dialogs as
// data, so the Qt renderer and the scripted test host show the same fields.
#pragma once

#include <memory>
#include <vector>

#include "platform/dialog.h"
#include "shading/light_parms.h"

class SurfMap;

class LightPropertySheet {
 public:
  LightPropertySheet(const SurfMap* surface, const LightParms& parms);
  ~LightPropertySheet();

  // IDOK or IDCANCEL.
  int DoModal();
  const LightParms& Values() const { return values_; }
  LightParms& Values() { return values_; }
  int ActivePage() const { return activePage_; }
  // The pages' templates, in tab order.
  std::vector<platform::DialogTemplate> Templates() const;

 private:
  const SurfMap* surface_;
  LightParms values_;
  int activePage_;
  std::vector<std::unique_ptr<platform::Dialog>> pages_;
};

// The blend texture's set-up ("Texture Image Setup").
class TextureLightingDlg : public platform::Dialog {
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

  platform::DialogTemplate Template() const override;
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  // A picture file by its name: header and width do not apply.
  static bool IsPictureName(const std::string& name);
  // Fills the dialog from a raster (the surface's edges when it names no file yet) and back.
  void FromRaster(const CISurf& raster, const SurfMap* surface);
  void ToRaster(CISurf& raster) const;
};
