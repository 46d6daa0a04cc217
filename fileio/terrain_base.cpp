/*
 * Replaces chosen heights of a surface by samples of a global elevation grid. A run starts from
 * values remembered while the program lives, lets the user edit them in the dialog, then passes
 * Backfill to RunSurfaceChange as the work to do. Backfill checks and maps the grid file, walks
 * the surface row by row, derives each sample's latitude and longitude from the surface's edges,
 * and calls SampleTerrainBase where the old height passes the mode's test. SetSurface must come
 * before Backfill, which returns -1 without a surface.
 */
#include "fileio/terrain_base.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/kept_dialog.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "platform/host.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"

namespace FileOperations {

namespace {

// Joins two bytes, low byte first, so neither the host's byte order nor alignment matters: FE FF
// gives 0xFFFE, which is -2 as int16. The indices are not checked here; the caller keeps row
// within 0..2159 and column within 0..4319.
float GridAt(const uint8_t* grid, int row, int column) {
  const uint8_t* p = grid + (static_cast<int64_t>(row) * kTerrainBaseColumns + column) * 2;
  return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))));
}

// The dialog's values while the program runs, with their first values.
core::KeptDialog<TerrainbaseBackfillDlg>& RememberedBackfill() {
  // Built at the first call; later calls return the same object, which is how one run's values
  // reach the next.
  static core::KeptDialog<TerrainbaseBackfillDlg> kept([] {
    TerrainbaseBackfillDlg v(nullptr);
    const char* home = std::getenv("HOME");
    v.path = platform::JoinPath(home && *home ? home : "/", "tbase.bin");
    v.mode = TerrainbaseBackfillDlg::kBelow;
    v.limit = -9998.0f;
    v.clipLow = -10000.0f;
    v.clipHigh = -0.01f;
    return v;
  }());
  return kept;
}

}  // namespace

float SampleTerrainBase(double latitude, double longitude, const uint8_t* grid) {
  // Twelve grid steps make a degree: latitude 89.875 gives r = 1.5, halfway between rows 1 and 2.
  // Coordinates beyond the range are held at its edge.
  const double r = std::clamp((90.0 - latitude) * 12.0, 0.0, static_cast<double>(kTerrainBaseRows));
  const double c = std::clamp((longitude + 180.0) * 12.0, 0.0, static_cast<double>(kTerrainBaseColumns));
  const int r0 = std::min(static_cast<int>(r), kTerrainBaseRows - 1);
  const int r1 = std::min(r0 + 1, kTerrainBaseRows - 1);
  const int ct = static_cast<int>(c);
  // Longitude 180 gives c = 4320, which the remainder turns into column 0. For c = 4319.5 the
  // blend is between columns 4319 and 0, half each.
  const int c0 = ct % kTerrainBaseColumns;
  const int c1 = (c0 + 1) % kTerrainBaseColumns;
  // Below the last row r0 stays at 2159 while r can reach 2160. Both rows are then the same one,
  // so the fraction no longer affects the result.
  const double fr = std::clamp(r - r0, 0.0, 1.0);
  const double fc = c - ct;
  const double top = GridAt(grid, r0, c0) + (GridAt(grid, r0, c1) - GridAt(grid, r0, c0)) * fc;
  const double bottom = GridAt(grid, r1, c0) + (GridAt(grid, r1, c1) - GridAt(grid, r1, c0)) * fc;
  return static_cast<float>(top + (bottom - top) * fr);
}

platform::DialogTemplate TerrainbaseBackfillDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "TerrainBase Backfill");
}

void TerrainbaseBackfillDlg::Fields(platform::FieldList& f) {
  // A mode outside the list opens as Below.
  if (mode < kBelow || mode > kBetween) mode = kBelow;
  // The combo's entries stand in the order of the Mode values, so the chosen index is the mode;
  // keep the two in step.
  f.Edit(kPath, "TerrainBase Path:", path)
      .Button(kBrowse, "...")
      .Combo(kMode, "Replace value if", {"Below", "Above", "Between"}, mode)
      .Edit(kLimit, "", limit)
      .Static(kAnd, "")
      .Edit(kUpperLimit, "", upperLimit)
      .Edit(kClipLow, "Clip result between", clipLow)
      .Edit(kClipHigh, "and", clipHigh);
}

// Runs at opening and after each mode change, so the second limit and its "and" are active just
// for Between.
void TerrainbaseBackfillDlg::UpdateControls(platform::DialogState& state) {
  const bool between = state.State(kMode) == kBetween;
  state.Enable(kLimit, true);
  state.Enable(kUpperLimit, between);
  state.SetText(kAnd, between ? "and" : "");
}

void TerrainbaseBackfillDlg::OnInitDialog(platform::DialogState& state) { UpdateControls(state); }

void TerrainbaseBackfillDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kMode) UpdateControls(state);
  if (id == kBrowse) {
    platform::FileDialogRequest request;
    request.title = "TerrainBase Path";
    request.initialPath = state.Text(kPath);
    request.filters = {{"TerrainBase Grid (*.bin)", "*.bin"}, {"All Files (*.*)", "*.*"}};
    const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
    if (chosen.ok) state.SetText(kPath, chosen.path);
  }
}

int TerrainbaseBackfillDlg::Backfill() {
  if (!surface_ || !surface_->HasStorage()) return -1;
  platform::MappedFile file;
  if (!file.Open(path)) {
    platform::AfxMessageBox("Can't open Terrainbase file " + path);
    return -1;
  }
  // The grid has no header: a file of any other size is something else.
  if (file.Size() != kTerrainBaseBytes) {
    platform::AfxMessageBox("Can't open Terrainbase file " + path + "\nIt is not a TerrainBase grid of 4320 x 2160 samples.");
    return -1;
  }
  // The samples are read straight from the mapping, so `file` has to stay in scope until the loop
  // has finished.
  const uint8_t* grid = file.MapAll();
  if (!grid) {
    platform::AfxMessageBox("Can't create file mapping");
    return -1;
  }
  core::RowLoop loop("Filling in with TerrainBase data", 3);
  GetTherm().ClearCancel();
  SurfMap& s = *surface_;
  const int w = s.GetWidth(), h = s.GetHeight();
  double left, right, top, bottom;
  s.GetEdges(left, right, top, bottom);
  float** rows = s.GetRows();
  loop.Serial(0, h, 32, [&](int i) {
    // Surface row 0 lies on the bottom edge: with bottom 10, top 20 and h = 4 the rows fall at 10,
    // 12.5, 15 and 17.5.
    const double latitude = bottom + static_cast<double>(static_cast<float>(i) / static_cast<float>(h)) * (top - bottom);
    for (int j = 0; j < w; ++j) {
      const double longitude =
          left + static_cast<double>(static_cast<float>(j) / static_cast<float>(w)) * (right - left);
      const float v = rows[i][j];
      bool replace = false;
      // The limits themselves count as a match: Between with 0 and 10 replaces both 0 and 10. A
      // NaN height fails each comparison and is kept.
      switch (mode) {
        case kAbove: replace = v >= limit; break;
        case kBetween: replace = limit <= v && v <= upperLimit; break;
        default: replace = v <= limit; break;
      }
      // The clip applies to the grid's value before SetSample gets it, not to the old height; with
      // the first values a grid height of 250 goes in as -0.01.
      if (replace) s.SetSample(j, i, std::clamp(SampleTerrainBase(latitude, longitude, grid), clipLow, clipHigh));
    }
  });
  loop.End();
  return loop.Cancelled() ? -1 : 0;
}

int RunTerrainBaseBackfill(DocContext& context) {
  if (!context.surface) return -1;
  // The dialog works on this run's surface; the kept values hold none.
  TerrainbaseBackfillDlg dlg = RememberedBackfill().Fill();
  dlg.SetSurface(context.surface);
  if (!RememberedBackfill().Run(dlg)) return 1;
  // The kept values outlive this run, so they must not hold on to its surface; `dlg` has its own
  // pointer for the work below.
  RememberedBackfill().Values().SetSurface(nullptr);
  SurfaceChangeOptions options;
  options.imports = true;
  return RunSurfaceChange(context, "TerrainBase Backfill", [&](SurfMap&) { return dlg.Backfill(); }, options);
}

void RegisterTerrainBaseCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdTerrainBaseBackfill, [](DocContext& c) { RunTerrainBaseBackfill(c); });
}

}  // namespace FileOperations
