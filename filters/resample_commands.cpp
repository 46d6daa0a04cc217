// The Surface menu's resample and size commands and their dialogs.
#include <cmath>
#include <string>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/kept_dialog.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/value_dialogs.h"
#include "filters/map_info.h"
#include "filters/resample.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/read_guard.h"

namespace {

constexpr const char* kCornerNames[4] = {"Upper Left", "Upper Right", "Lower Left", "Lower Right"};

}  // namespace

// ---- ResampleParmsDlg ------------------------------------------------------------------------

ResampleParmsDlg::ResampleParmsDlg(const SurfMap& surface)
    : xSize(surface.GetWidth()), ySize(surface.GetHeight()) {
  surface.GetEdges(left, right, top, bottom);
  surface.GetInterpolation(mode, bias, tension);
}

platform::DialogTemplate ResampleParmsDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Simple Resample"); }

void ResampleParmsDlg::Fields(platform::FieldList& f) {
  f.Group(kSizeGroup, "New Image Size")
      .Edit(kXSize, "X Size:", xSize, 1, kMaxResampleSide)
      .Edit(kYSize, "Y Size:", ySize, 1, kMaxResampleSide)
      .Static(kPixels, "pixels")
      .Group(kEdgesGroup, "Edges")
      .Edit(kTop, "Top:", top)
      .Edit(kLeft, "Left:", left)
      .Edit(kRight, "Right:", right)
      .Edit(kBottom, "Bottom:", bottom)
      .Button(kInterpolation, "&Interpolation Type...");
}

void ResampleParmsDlg::DoDataExchange(platform::DataExchange& dx) {
  // The base class goes first because it moves the typed values into the members; only then can
  // the edges be compared. After a failed exchange the edge check is skipped.
  FieldDialog::DoDataExchange(dx);
  if (dx.Saving() && !dx.Failed()) RefuseEdges(dx, kRight, kBottom, left, right, top, bottom);
}

void ResampleParmsDlg::OnControlChanged(int id, platform::DialogState&) {
  if (id != kInterpolation) return;
  // The choice stays with this dialog: the surface takes it with the resample, inside its undo
  // step, and a cancelled resample leaves the surface's own.
  InterpolationSetupDlg dlg;
  // The nested dialog works on copies, which come back only on OK; a cancel there leaves the three
  // values as they were.
  dlg.type = mode;
  dlg.bias = bias;
  dlg.tension = tension;
  if (dlg.DoModal() != platform::IDOK) return;
  mode = dlg.type;
  bias = dlg.bias;
  tension = dlg.tension;
}

// ---- ArbQuadResampleDlg ----------------------------------------------------------------------

platform::DialogTemplate ArbQuadResampleDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Arbitrary Quadrilateral Resample");
}

void ArbQuadResampleDlg::Fields(platform::FieldList& f) {
  f.Group(kSourceGroup, "Source Quadrilateral").Combo(kUnits, "Units:", {"Pixel", "Plane Units"}, units);
  // Each corner owns five consecutive ids from kCornerGroup + 5 * c: the group, label and edit for
  // X, then label and edit for Y. Lower Left (c = 2) has its X label at offset 11 and its Y edit
  // at offset 14. Relabel counts on the same layout. In storage the row value comes first, so X is
  // corner[c][1] and Y is corner[c][0].
  for (int c = 0; c < 4; ++c) {
    const int id = kCornerGroup + 5 * c;
    f.Group(id, kCornerNames[c])
        .Static(id + 1, "X:")
        .Edit(id + 2, "", corner[c][1])
        .Static(id + 3, "Y:")
        .Edit(id + 4, "", corner[c][0]);
  }
  f.Group(kDestGroup, "Dest Size")
      .Edit(kWidth, "Width:", width, 1, kMaxResampleSide)
      .Edit(kHeight, "Height", height, 1, kMaxResampleSide);
}

// Fields writes the pixel labels whatever the units are, but a kept dialog can open with plane
// units chosen, so the labels are matched at the start too.
void ArbQuadResampleDlg::OnInitDialog(platform::DialogState& state) { Relabel(state); }

void ArbQuadResampleDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id != kUnits) return;
  // Changing the units renames the labels and leaves the typed numbers alone; they are then read
  // in the new units.
  units = state.State(kUnits);
  Relabel(state);
}

void ArbQuadResampleDlg::Relabel(platform::DialogState& state) const {
  const bool plane = state.State(kUnits) == kPlaneUnits;
  for (int c = 0; c < 4; ++c) {
    state.SetText(kCornerGroup + 5 * c + 1, plane ? "Lon:" : "X:");
    state.SetText(kCornerGroup + 5 * c + 3, plane ? "Lat:" : "Y:");
  }
}

QuadCorners QuadCornersInSamples(const ArbQuadResampleDlg& dlg, const SurfMap& surface) {
  float rc[4][2];
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  const int w = surface.GetWidth(), h = surface.GetHeight();
  for (int c = 0; c < 4; ++c) {
    const double first = dlg.corner[c][0], second = dlg.corner[c][1];
    // Rows count up from the bottom edge and columns from the left edge, in steps of one sample.
    // With bottom 0, top 100 and 200 rows, a step is 0.5, so latitude 25 becomes row 50. Pixel
    // entries pass through unconverted, and neither kind is clamped here, so a corner may lie
    // outside the surface.
    if (dlg.units == ArbQuadResampleDlg::kPlaneUnits) {
      rc[c][0] = float((first - bottom) / ((top - bottom) / h));
      rc[c][1] = float((second - left) / ((right - left) / w));
    } else {
      rc[c][0] = float(first);
      rc[c][1] = float(second);
    }
  }
  // The record: upper left, lower left, upper right, lower right.
  return {rc[0][0], rc[0][1], rc[2][0], rc[2][1], rc[1][0], rc[1][1], rc[3][0], rc[3][1]};
}

// ---- the commands ----------------------------------------------------------------------------

namespace {

// Built at the first call and kept for the life of the program, so RunQuadResample and
// ResetResampleValues work on the same remembered values.
core::KeptDialog<ArbQuadResampleDlg>& KeptQuad() {
  static core::KeptDialog<ArbQuadResampleDlg> kept;
  return kept;
}

// False, after telling the user, when the new grid would not fit in memory.
bool Room(const SurfMap& surface, int width, int height, const char* what) {
  std::string reason;
  if (RoomForResample(surface, width, height, reason)) return true;
  // The reason is appended after formatting, so a percent sign in it cannot be taken for a format
  // directive.
  platform::AfxMessageBox(platform::FormatC("%s\n%d x %d samples: ", what, width, height) + reason);
  return false;
}

}  // namespace

void RunResample(DocContext& context) {
  if (!context.surface) return;
  ResampleParmsDlg dlg(*context.surface);
  if (dlg.DoModal() != platform::IDOK) return;
  // Memory is checked before RunSurfaceChange, so a refusal leaves the surface untouched.
  if (!Room(*context.surface, dlg.xSize, dlg.ySize, "Unable to allocate surface for resample")) return;
  RunSurfaceChange(context, "Resample", [&dlg](SurfMap& s) {
    s.SetInterpolation(dlg.mode, dlg.bias, dlg.tension);
    return s.Resample(dlg.left, dlg.right, dlg.top, dlg.bottom, dlg.xSize, dlg.ySize);
  });
}

void RunQuadResample(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptQuad().Ask();
  if (!dlg) return;
  const int w = dlg->width, h = dlg->height;
  if (!Room(*context.surface, w, h, "Unable to allocate surface for resample")) return;
  // Kept plane-unit corners are converted anew at each run, against the edges and size the surface
  // has now.
  const QuadCorners corners = QuadCornersInSamples(*dlg, *context.surface);
  RunSurfaceChange(context, "Quad Resample", [&](SurfMap& s) { return ResampleQuadrilateral(s, corners, w, h); });
}

void RunResize(DocContext& context) {
  if (!context.surface) return;
  SurfMap& surface = *context.surface;
  SizeDlg dlg;
  dlg.width = unsigned(surface.GetWidth());
  dlg.height = unsigned(surface.GetHeight());
  if (dlg.DoModal() != platform::IDOK) return;
  const unsigned limit = SurfMap::kMaxSide;
  // The values are still unsigned here, so the upper limit also stops numbers too big for int
  // before the casts below could turn them negative.
  if (dlg.width < 1 || dlg.height < 1 || dlg.width > limit || dlg.height > limit) {
    platform::AfxMessageBox(platform::FormatC("A surface has 1 to %u samples a side.", limit));
    return;
  }
  const int w = int(dlg.width), h = int(dlg.height);
  // The same size changes nothing and needs nothing new.
  if ((w != surface.GetWidth() || h != surface.GetHeight()) &&
      !Room(surface, w, h, "Not enough memory for the new surface size"))
    return;
  // Any SetSize failure is turned into -2, the one result that brings up this memory message;
  // other outcomes end quietly here.
  if (RunSurfaceChange(context, "Resize", [w, h](SurfMap& s) { return s.SetSize(w, h) == 0 ? 0 : -2; }) == -2)
    platform::AfxMessageBox(platform::FormatC("Not enough memory for a surface of %d x %d samples.", w, h));
}

void ResetResampleValues() { KeptQuad().Values() = ArbQuadResampleDlg(); }

void RegisterResampleCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdResampleSimple, RunResample);
  table.SetOperation(cmd::kCmdResampleQuadrilateral, RunQuadResample);
  table.SetOperation(cmd::kCmdSurfaceSize, RunResize);
}
