/*
 * Marches rays outward from an observer over the surface, compares the slope to each point with
 * the steepest ground slope met before it, and paints the points that pass into the texture. The
 * dialog fills a LineOfSightParms; the command settles the observer's height from it and computes
 * one frame, or one for each altitude slice, inside a single texture change. A ray owns its
 * horizon, while all rays share a byte map of marks that becomes pixels only after they have
 * ended. The earth model's origin has to be moved to the observer before the rays start, since
 * each of them reads it.
 */
#include "texture/line_of_sight.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/doc_host.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "shading/color_hsv.h"
#include "shading/shading_commands.h"
#include "texture/geoid.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180.0;

// The leading decimal integer of a text, 0 when it has none.
int LeadingInteger(const std::string& text) {
  // strtoll saturates and the clamp narrows without wrapping, so "99999999999" gives 2147483647
  // and the sign that Enable tests stays right.
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  return int(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// ---- the dialog -------------------------------------------------------------------------------

platform::DialogTemplate LOSMaskDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Line Of Sight Mask Calculation");
}

void LOSMaskDlg::Fields(platform::FieldList& f) {
  LineOfSightParms& v = values;
  f.Group(-1, "Base Position")
      .Edit(kLatitude, "Latitude:", v.latitude)
      .Edit(kLongitude, "Longitude:", v.longitude)
      .Edit(kAltitude, "Altitude:", v.altitude)
      .Check(kAboveGround, "Alt AGL", v.aboveGround);
  f.Group(-2, "Altitude Clipping").Edit(kClipLow, "Lo:", v.clipLow).Edit(kClipHigh, "Hi:", v.clipHigh);
  f.Group(-3, "Az Sector")
      .Edit(kAzimuthStart, "Start:", v.azimuthStart)
      .Edit(kAzimuthEnd, "End:", v.azimuthEnd)
      .Edit(kAzimuthSteps, "Steps:", v.azimuthSteps, 0u, kMaxAzimuthSteps);
  f.ColumnGroup(-4, "El Sector")
      .Edit(kElevationStart, "Start:", v.elevationStart)
      .Edit(kElevationEnd, "End:", v.elevationEnd);
  f.Group(-6, "").Check(kClearImage, "Clear Image", v.clearImage)
      .Edit(kSupersample, "Ray Supersample:", v.supersample);
  f.Group(-5, "Altitude Slice")
      .Check(kSlices, "Enable", v.slices)
      .Edit(kInitialAltitude, "Initial Alt:", v.initialAltitude)
      .Edit(kFinalAltitude, "Final Alt:", v.finalAltitude)
      .Edit(kFrames, "Frames:", v.frames)
      .Edit(kSequence, "Sequence:", v.sequence)
      .Combo(kSequenceType, "Seq Type:", {"BMP", "PNG"}, v.sequenceType)
      .Button(kDirectory, "&Output Directory...")
      .BoundStatic(kDirectoryText, v.directory);
}

// Reads the live controls, not `values`, so the greying follows the typing before anything is
// accepted.
void LOSMaskDlg::Enable(platform::DialogState& state) const {
  const bool slices = state.State(kSlices) != 0;
  for (int id : {kInitialAltitude, kFinalAltitude, kFrames, kSequence}) state.Enable(id, slices);
  // Text without a number reads as 0 and so counts as saving; with slices on, only a negative
  // number such as -1 greys the image type and the folder button.
  const bool saving = slices && LeadingInteger(state.Text(kSequence)) >= 0;
  for (int id : {kSequenceType, kDirectory}) state.Enable(id, saving);
}

void LOSMaskDlg::OnInitDialog(platform::DialogState& state) { Enable(state); }

void LOSMaskDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kSlices || id == kSequence) Enable(state);
  if (id == kDirectory) {
    const std::string current = state.Text(kDirectoryText);
    if (auto folder = platform::GetHost().ChooseFolder("Select Output Directory", current))
      state.SetText(kDirectoryText, *folder);
  }
}

bool LOSMaskDlg::OnOK(platform::DialogState& state, std::string& message) {
  // The base class goes first: the checks below look at `values`, not at the controls.
  if (!Dialog::OnOK(state, message)) return false;
  if (values.supersample > kMaxSupersample) {
    message = platform::FormatC("The ray supersample can be at most %g.", kMaxSupersample);
    return false;
  }
  // Frames saved with no folder chosen would land wherever the program happens to run.
  if (values.slices && values.sequence >= 0 && values.directory.empty()) {
    message = "Choose an output directory for the saved frames.";
    return false;
  }
  return true;
}

// ---- one frame --------------------------------------------------------------------------------

int ComputeLineOfSightMask(SurfMap& surface, double observerHeight, double sliceAltitude, CGeoid& geoid,
                           const LineOfSightParms& p) {
  VideoBuffer* texture = surface.GetTexture();
  const int w = surface.GetWidth(), h = surface.GetHeight();
  if (!texture || texture->IsEmpty() || !surface.HasStorage() || w < 2 || h < 2) return 0;
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  // Size of one cell in degrees. With edges -118 and -116 and 200 columns, dlon is 0.01 and
  // longitude -117 falls on column 100. Rows count up from the bottom edge.
  const double dlon = (right - left) / w, dlat = (top - bottom) / h;

  // Packed colours carry red in the low byte: white on the cleared texture, otherwise the red
  // whose hue and saturation the tint borrows.
  const uint32_t mark = p.clearImage ? 0xFFFFFFu : 0x0000FFu;
  if (p.clearImage) texture->Fill(0);
  const double observerColumn = (p.longitude - left) / dlon, observerRow = (p.latitude - bottom) / dlat;
  const bool observerInside = observerColumn >= 0 && observerColumn < w && observerRow >= 0 && observerRow < h;
  if (observerInside) texture->SetPixel(int(observerColumn), int(observerRow), mark);

  // Must come before the rays: tangentAt measures east, north and up from this origin. The model
  // wants radians.
  geoid.SetOrigin(p.latitude * kRadians, p.longitude * kRadians, observerHeight);
  const double a = geoid.SemiMajorAxis(), e2 = geoid.FirstEccentricitySquared();

  // The rays: azimuths start + i step while they stay within the end.
  const double azStart = p.azimuthStart * kRadians, azEnd = p.azimuthEnd * kRadians;
  // Zero steps means a single ray along the start azimuth, and the test avoids the division by
  // zero.
  const double azStep = p.azimuthSteps > 0 ? (azEnd - azStart) / p.azimuthSteps : 0.0;
  int rays = 0;
  if (azStart <= azEnd) {
    rays = p.azimuthSteps > 0 ? int(p.azimuthSteps) + 1 : 1;
    // Steps count the gaps, so 1500 steps make 1501 rays; rounding can carry the last one just
    // past the end, and then it is dropped.
    if (rays > 1 && azStart + (rays - 1) * azStep > azEnd) --rays;
  }
  // Elevation bands as tangents; the vertical ends are the infinities.
  const double el0 = std::clamp(std::min(p.elevationStart, p.elevationEnd), -90.0, 90.0);
  const double el1 = std::clamp(std::max(p.elevationStart, p.elevationEnd), -90.0, 90.0);
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The tangent grows steadily between -90 and 90 degrees, so comparing tangents orders the angles
  // without an atan per point: a band of 0 to 45 degrees becomes 0 to about 1. In floating point
  // tan of 90 degrees is merely a large finite number, hence the infinities.
  const double bandLow = el0 <= -90.0 ? -kInf : std::tan(el0 * kRadians);
  const double bandHigh = el1 >= 90.0 ? kInf : std::tan(el1 * kRadians);
  const double supersample = p.supersample;

  // Marks are gathered apart from the texture so that a pixel crossed by many rays is tinted once.
  std::vector<uint8_t> marks(size_t(w) * size_t(h), 0);
  auto ray = [&](int index) {
    // Turns a clockwise azimuth from north into a counterclockwise angle from east: 0 becomes 90
    // degrees (pure latitude step), 90 becomes 0 (pure longitude step), 180 becomes -90 and then
    // 270.
    double m = std::fmod(kPi / 2 - (azStart + index * azStep), 2 * kPi);
    if (m < 0) m += 2 * kPi;
    // Steps are scaled by the cell's own height and width, so azimuth 45 follows the cell
    // diagonal. A supersample of 1.5 moves two thirds of a cell at a time.
    const double stepLat = std::sin(m) * dlat / supersample, stepLon = std::cos(m) * dlon / supersample;
    // The sines and cosines of latitude and longitude follow the ray by the angle-sum rule.
    const double sdLat = std::sin(stepLat * kRadians), cdLat = std::cos(stepLat * kRadians);
    const double sdLon = std::sin(stepLon * kRadians), cdLon = std::cos(stepLon * kRadians);
    double sLat = std::sin(p.latitude * kRadians), cLat = std::cos(p.latitude * kRadians);
    double sLon = std::sin(p.longitude * kRadians), cLon = std::cos(p.longitude * kRadians);
    double horizon = bandLow;  // as the tangent of the highest ground angle so far
    // A step is 1 / supersample of a sample spacing, so no ray stays inside longer than this.
    const int64_t longest = int64_t((double(w) + h) * std::max(supersample, 1.0)) + 2;
    for (int64_t k = 1; k <= longest; ++k) {
      // All four new values are formed from the old ones before any is overwritten.
      const double s1 = sLat * cdLat + cLat * sdLat, c1 = cLat * cdLat - sLat * sdLat;
      const double s2 = sLon * cdLon + cLon * sdLon, c2 = cLon * cdLon - sLon * sdLon;
      sLat = s1, cLat = c1, sLon = s2, cLon = c2;
      // Computed from k rather than summed, so no rounding error builds up in the position.
      const double lat = p.latitude + double(k) * stepLat, lon = p.longitude + double(k) * stepLon;
      const double column = (lon - left) / dlon, row = (lat - bottom) / dlat;
      // Written as a negated test so that a NaN position ends the ray too, before it can become an
      // index.
      if (!(column >= 0 && column < w && row >= 0 && row < h)) break;
      const double ground = surface.Interpolate(column, row);
      // Radius of curvature in the prime vertical at this latitude, which places a point of given
      // height on the ellipsoid in earth-centred coordinates.
      const double n = a / std::sqrt(1.0 - e2 * sLat * sLat);
      auto tangentAt = [&](double height) {
        double east, north, up;
        geoid.ECEFToLocal((n + height) * cLat * cLon, (n + height) * cLat * sLon, ((1.0 - e2) * n + height) * sLat,
                          east, north, up);
        return up / std::sqrt(east * east + north * north);
      };
      const double u = tangentAt(ground);
      // With slices the point tested lies at the slice altitude, but the horizon it must clear is
      // still made by the ground.
      const double seen = p.slices ? tangentAt(sliceAltitude) : u;
      // Neighbouring rays hit the same cells near the observer; they all store 1, so the store has
      // to be atomic but needs no ordering.
      if (seen >= horizon && seen >= bandLow && seen <= bandHigh && ground > p.clipLow && ground <= p.clipHigh)
        std::atomic_ref<uint8_t>(marks[size_t(row) * size_t(w) + size_t(column)]).store(1, std::memory_order_relaxed);
      // Raised after the test, so a point never hides itself: tangents 0.10, 0.05, 0.12 give seen,
      // hidden, seen. With this argument order a NaN `u` leaves the horizon as it was.
      horizon = std::max(horizon, u);
    }
  };

  core::RowLoop loop("Calculating Line of Sight", 5);
  // Marks only ever turn on, so the rays may run in any order.
  const bool completed = loop.Parallel(0, rays, int64_t(w + h) * int64_t(std::max(1.0, supersample)), ray);

  // Runs after a cancel as well, painting the marks made so far. A row touches only its own
  // pixels.
  core::ParallelRows(0, h, w, [&](int y) {
    uint8_t* out = texture->GetRow(y);
    const uint8_t* in = marks.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      if (!in[x]) continue;
      uint8_t* px = out + int64_t(x) * 4;
      if (p.clearImage) {
        px[0] = px[1] = px[2] = 255, px[3] = 0;
        continue;
      }
      // The mark's hue and saturation over the pixel's own value, a little brighter.
      ColorHSV c = ColorHSV::FromPacked(uint32_t(px[2]) | (uint32_t(px[1]) << 8) | (uint32_t(px[0]) << 16));
      RGBToHSV(c);
      ColorHSV red = ColorHSV::FromPacked(mark);
      RGBToHSV(red);
      c.hue = red.hue;
      c.saturation = red.saturation;
      // A mid grey of 128 has value 0.50, which becomes 0.70: a pure red of about 179.
      c.value = std::min(c.value + 0.2f, 1.0f);
      HSVToRGB(c);
      const uint32_t packed = c.Packed();
      px[0] = uint8_t(packed >> 16), px[1] = uint8_t(packed >> 8), px[2] = uint8_t(packed), px[3] = 0;
    }
  });

  if (observerInside) {
    const int cx = int(observerColumn), cy = int(observerRow);
    texture->SetPixel(cx, cy, 0x00FFFF);
    // Distance 1 stays unpainted, so the samples right beside the observer remain visible. Drawn
    // last, the cross lies on top of the marks.
    for (int d : {2, 3}) {
      texture->SetPixel(cx + d, cy, 0x00FFFF);
      texture->SetPixel(cx - d, cy, 0x00FFFF);
      texture->SetPixel(cx, cy + d, 0x00FFFF);
      texture->SetPixel(cx, cy - d, 0x00FFFF);
    }
  }
  return loop.Finish(completed) == 0 ? 0 : 27;
}

// ---- the command ------------------------------------------------------------------------------

void RunLineOfSightMask(DocContext& context) {
  // Holds the last accepted settings until the program exits; a cancelled dialog leaves them
  // alone.
  static LineOfSightParms kept;
  SurfMap* surface = context.surface;
  if (!surface || !surface->GetTexture() || surface->GetTexture()->IsEmpty()) return;
  LOSMaskDlg dlg;
  dlg.values = kept;
  if (dlg.DoModal() != platform::IDOK) return;
  LineOfSightParms& p = dlg.values;
  // Zero would divide the ray step by zero, and tiny or negative values are replaced as well,
  // before the settings are kept.
  if (p.supersample < 0.01) p.supersample = 1.0;
  if (p.frames < 1) p.frames = 1;
  kept = p;

  CGeoid* documentGeoid = context.doc ? context.doc->GetGeoid() : nullptr;
  CGeoid ownGeoid;
  // Taken by reference, so the document's model is the one whose origin moves; the local one
  // serves only when there is none.
  CGeoid& geoid = documentGeoid ? *documentGeoid : ownGeoid;
  double observerHeight = p.altitude;
  if (p.aboveGround) {
    double left, right, top, bottom;
    surface->GetEdges(left, right, top, bottom);
    observerHeight += surface->Interpolate((p.longitude - left) / ((right - left) / surface->GetWidth()),
                                           (p.latitude - bottom) / ((top - bottom) / surface->GetHeight()));
  }

  std::string failedSave;
  RunTextureChange(context, "Line Of Sight Mask", [&](SurfMap& s) {
    for (int i = 0; i < p.frames; ++i) {
      if (i > 0) RefreshSurfaceViews(context);  // the frame before this one
      // Runs from 0 to 1 inclusive: 11 frames from 0 to 10000 are 1000 apart. A single frame takes
      // the initial altitude and avoids 0 / 0.
      const float fraction = p.frames < 2 ? 0.0f : float(i) / float(p.frames - 1);
      const double slice = p.initialAltitude + (p.finalAltitude - p.initialAltitude) * fraction;
      if (ComputeLineOfSightMask(s, observerHeight, slice, geoid, p) != 0) return -1;
      // Without slices one frame is computed and nothing is saved, whatever the frame count and
      // sequence say.
      if (!p.slices) break;
      if (p.sequence >= 0) {
        // Added as long long, since a sequence near the int limit would overflow. Sequence 5 names
        // the first frame SLC00005.
        const std::string name = platform::FormatC("SLC%05lld.", static_cast<long long>(i) + p.sequence) +
                                 (p.sequenceType == 1 ? "PNG" : "BMP");
        const std::string path = platform::JoinPath(p.directory, name);
        // Cleared first so that the text reported below belongs to this save.
        platform::AtomicFile::ClearLastError();
        if (s.GetTexture()->SaveImage(path) != 0) {
          // The frames so far stay written; the texture shows the one that could not be.
          failedSave = path + "\n" + platform::AtomicFile::LastError();
          break;
        }
      }
    }
    return 0;
  });
  if (!failedSave.empty())
    platform::AfxMessageBox("Unable to write to file " + failedSave, platform::MessageButtons::Ok,
                            platform::MessageIcon::Error);
}
