/*
 * Lets the user choose the earth model's ellipsoid and bend a surface by the earth's curvature.
 * Both dialogs hold a GeoidModelFields, which is loaded from the earth model at construction,
 * passes through the controls by Show and Read, and is written back by Apply on OK. The fit dialog
 * also derives a reference point and an area from the surface's edges. RunFitGeoid hands these to
 * SurfMap::FitGeoid together with the CGeoid the dialog has just updated, so the chosen ellipsoid
 * is in force before the first sample is computed.
 */
#include "texture/geoid_dialogs.h"

#include <cmath>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/doc_host.h"
#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "texture/geoid.h"

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180.0;

// The names come in model-number order, so an entry's position in the list is the number stored in
// model.
std::vector<std::string> ModelNames() {
  std::vector<std::string> names;
  for (int m = 0; m < CGeoid::kModels; ++m) names.push_back(CGeoid::GetModelName(m));
  return names;
}

void Show(platform::FieldDialog& dialog, platform::DialogState& state) {
  platform::DataExchange show(state, false);
  dialog.DoDataExchange(show);
}

// Reads the controls back; false (with the message shown) when one does not read.
bool Read(platform::FieldDialog& dialog, platform::DialogState& state) {
  platform::DataExchange read(state, true);
  dialog.DoDataExchange(read);
  if (!read.Failed()) return true;
  platform::GetHost().MessageBox(read.Message(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
  return false;
}

}  // namespace

// ---- the ellipsoid part -----------------------------------------------------------------------

void GeoidModelFields::Load(const CGeoid& geoid) {
  model = geoid.Model();
  // The user model must not be looked up in the table, where its axes are 0. A negative number
  // also takes the other branch and shows what the earth model holds.
  if (model >= 0 && model < CGeoid::kUserModel) {
    CGeoid::GetModelAxes(model, a, b, e12, e22);
  } else {
    // The user's own ellipsoid, as it stands: opening the dialog and pressing OK keeps it.
    a = geoid.SemiMajorAxis();
    b = geoid.SemiMinorAxis();
    e12 = geoid.FirstEccentricitySquared();
    e22 = geoid.SecondEccentricitySquared();
  }
}

void GeoidModelFields::Declare(platform::FieldList& f) {
  f.Combo(kModel, "Ellipsoid:", ModelNames(), model)
      .Edit(kA, "Semi-major axis a (m):", a)
      .Edit(kB, "Semi-minor axis b (m):", b)
      .Edit(kE12, "First eccentricity squared:", e12)
      .Edit(kE22, "Second eccentricity squared:", e22);
}

void GeoidModelFields::Update(platform::DialogState& state) {
  const bool user = model == CGeoid::kUserModel;
  for (int id : {kA, kB, kE12, kE22}) state.Enable(id, user);
  // On a switch to the user model the numbers of the previous ellipsoid stay in the fields as a
  // starting point. With a negative model they also stay, but the fields are disabled.
  if (!user && model >= 0) CGeoid::GetModelAxes(model, a, b, e12, e22);
}

void GeoidModelFields::Apply(CGeoid& geoid) const {
  // SetModel comes first because for the user model it zeroes the axes, which SetUserAxes then
  // fills. A refused number leaves the earth model as it was.
  if (geoid.SetModel(model) != 0) return;
  if (model == CGeoid::kUserModel) geoid.SetUserAxes(a, b, e12, e22);
}

// ---- Geoid Parameters -------------------------------------------------------------------------

GeoidParmsDlg::GeoidParmsDlg(CGeoid* geoid) : geoid_(geoid) {
  if (geoid_) ellipsoid.Load(*geoid_);
  else ellipsoid.Load(CGeoid());
}

platform::DialogTemplate GeoidParmsDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Geoid Parameters");
}

void GeoidParmsDlg::Fields(platform::FieldList& f) { ellipsoid.Declare(f); }

void GeoidParmsDlg::OnInitDialog(platform::DialogState& state) {
  // Update may refill the four numbers, so it has to run before Show puts them into the controls.
  ellipsoid.Update(state);
  Show(*this, state);
}

void GeoidParmsDlg::OnControlChanged(int id, platform::DialogState& state) {
  // All controls are read before the refresh, since Show writes every field back and would
  // otherwise overwrite what was typed with older values. If one does not read, the change is not
  // acted on.
  if (id != GeoidModelFields::kModel || !Read(*this, state)) return;
  ellipsoid.Update(state);
  Show(*this, state);
}

bool GeoidParmsDlg::OnOK(platform::DialogState& state, std::string& message) {
  // The base class goes first: Apply works from the member fields, so it has to wait until they
  // hold what the controls show.
  if (!Dialog::OnOK(state, message)) return false;
  if (geoid_) ellipsoid.Apply(*geoid_);
  return true;
}

// ---- Adjust to Geoid --------------------------------------------------------------------------

GeoidAdjustDlg::GeoidAdjustDlg(CGeoid* geoid, double mainTop, double mainLeft, double mainRight, double mainBottom)
    : geoid_(geoid), mainTop_(mainTop), mainLeft_(mainLeft), mainRight_(mainRight), mainBottom_(mainBottom) {
  if (geoid_) ellipsoid.Load(*geoid_);
  else ellipsoid.Load(CGeoid());
}

platform::DialogTemplate GeoidAdjustDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Adjust to Geoid"); }

void GeoidAdjustDlg::Fields(platform::FieldList& f) {
  GeoidAdjustValues& v = values;
  // The kept entry is brought back into the list's range 0..9 before the list uses it.
  if (v.relativeTo < 0 || v.relativeTo > kAbsolute) v.relativeTo = 0;
  f.Group(-1, "Geoid");
  ellipsoid.Declare(f);
  f.Group(-2, "Evaluation &Area (degrees)")
      .Edit(kTop, "Top", v.top)
      .Edit(kLeft, "Left", v.left)
      .Edit(kRight, "Right", v.right)
      .Edit(kBottom, "Bottom", v.bottom)
      .Check(kUseMain, "Use Main Area", v.useMainArea)
      .Combo(kRelative, "Relative to:",
             {"Lower Left", "Lower Center", "Lower Right", "Left Center", "Center", "Right Center", "Upper Left",
              "Top Center", "Upper Right", "Absolute"},
             v.relativeTo)
      .Edit(kLatitude, "Latitude", v.latitude)
      .Edit(kLongitude, "Longitude", v.longitude)
      .Check(kAdd, "Add to Surface", v.addToSurface);
}

void GeoidAdjustDlg::PlaceReference(platform::DialogState& state) {
  const int place = values.relativeTo;
  // "Absolute" has no row in kPlaces and leaves the typed latitude and longitude alone.
  if (place >= 0 && place < kAbsolute) {
    // The fractions run from the top edge down. With top 40, bottom 30, left 10 and right 20,
    // "Lower Center" (0.5, 1.0) gives latitude 30 and longitude 15.
    values.latitude = mainTop_ + (mainBottom_ - mainTop_) * kPlaces[place][1];
    values.longitude = mainLeft_ + (mainRight_ - mainLeft_) * kPlaces[place][0];
  }
  Show(*this, state);
}

void GeoidAdjustDlg::CopyMainArea(platform::DialogState& state) {
  // Unticking the box copies nothing: the four fields become editable and start from the numbers
  // they already hold.
  if (values.useMainArea) {
    values.top = mainTop_;
    values.left = mainLeft_;
    values.right = mainRight_;
    values.bottom = mainBottom_;
  }
  for (int id : {kTop, kLeft, kRight, kBottom}) state.Enable(id, !values.useMainArea);
  Show(*this, state);
}

// The reference point and the area are derived again at each opening, because the kept values may
// stem from a surface with other edges. Only an "Absolute" point and an area with the box unticked
// survive from last time.
void GeoidAdjustDlg::OnInitDialog(platform::DialogState& state) {
  ellipsoid.Update(state);
  PlaceReference(state);
  CopyMainArea(state);
}

void GeoidAdjustDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id != GeoidModelFields::kModel && id != kRelative && id != kUseMain) return;
  if (!Read(*this, state)) return;
  if (id == GeoidModelFields::kModel) {
    ellipsoid.Update(state);
    Show(*this, state);
  }
  if (id == kRelative) PlaceReference(state);
  if (id == kUseMain) CopyMainArea(state);
}

bool GeoidAdjustDlg::OnOK(platform::DialogState& state, std::string& message) {
  if (!Dialog::OnOK(state, message)) return false;
  if (geoid_) ellipsoid.Apply(*geoid_);
  return true;
}

// ---- Fit Geoid --------------------------------------------------------------------------------

int SurfMap::FitGeoid(CGeoid& geoid, const GeoidFitArea& area) {
  if (!rows_) return -1;
  // SetEdges takes left, right, top, bottom, whereas GeoidFitArea lists top first.
  SetEdges(area.left, area.right, area.top, area.bottom);
  // The origin sits on the ellipsoid at height 0, as do the points below, so up holds the
  // curvature alone and no terrain height. The earth model keeps this origin afterwards.
  geoid.SetOrigin(area.latitude * kRadians, area.longitude * kRadians, 0.0);
  const int w = width_, h = height_;
  core::RowLoop loop("Adjusting for geoid", 3);
  // The origin is set before the rows start; within them the earth model is only read through
  // const methods, so the rows can share it.
  const bool complete = loop.Parallel(0, h, w, [&](int r) {
    // Row 0 lies on the bottom edge and the step is one h-th of the span: with h = 4 from 10 to 20
    // degrees the rows are at 10, 12.5, 15 and 17.5.
    const double lat = (area.bottom + (double(r) / h) * (area.top - area.bottom)) * kRadians;
    float* row = rows_[r];
    for (int k = 0; k < w; ++k) {
      const double lon = (area.left + (double(k) / w) * (area.right - area.left)) * kRadians;
      double x, y, z, east, north, up;
      geoid.GeodeticToECEF(lat, lon, 0.0, x, y, z);
      // Up is negative away from the origin: one degree off, it is about -970 metres, so adding it
      // lowers the sample and subtracting it raises the sample.
      geoid.ECEFToLocal(x, y, z, east, north, up);
      // Up is 0 at the reference point and falls away from it, below the tangent plane.
      SetSample(k, r, static_cast<float>(area.add ? row[k] + up : row[k] - up));
    }
  });
  return complete ? 0 : -1;
}

void RunGeoidParameters(DocContext& context) {
  CGeoid* geoid = context.doc ? context.doc->GetGeoid() : nullptr;
  if (!geoid) return;
  GeoidParmsDlg dialog(geoid);
  dialog.DoModal();
}

int RunFitGeoid(DocContext& context) {
  if (!context.surface) return 2;
  CGeoid* geoid = context.doc ? context.doc->GetGeoid() : nullptr;
  // Without a document's earth model the dialog and the fit share this temporary one, which starts
  // as WGS-84 and is dropped on return.
  CGeoid local;
  if (!geoid) geoid = &local;
  // Static, so the dialog's area, reference point and ticks last from one call to the next.
  static GeoidAdjustValues kept;
  double left, right, top, bottom;
  context.surface->GetEdges(left, right, top, bottom);
  // The constructor takes top first, unlike GetEdges; all four are doubles, so a swapped pair
  // would still compile.
  GeoidAdjustDlg dialog(geoid, top, left, right, bottom);
  if (!core::AskKeptRecord(dialog, &GeoidAdjustDlg::values, kept)) return 2;
  const GeoidFitArea area = dialog.Area();
  RunSurfaceChange(context, "Fit Geoid", [&](SurfMap& s) { return s.FitGeoid(*geoid, area); });
  // The answer says that the dialog was accepted, whatever FitGeoid returned.
  return 1;
}

void RegisterGeoidCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdGeoidParameters, RunGeoidParameters);
  table.SetOperation(cmd::kCmdFitGeoid, [](DocContext& c) { RunFitGeoid(c); });
}
