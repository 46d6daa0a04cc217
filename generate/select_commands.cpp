/*
 * Implements four selection commands as changes to the mask of the document's surface. Expand and
 * Contract pass a kept amount to a shared routine, while Basins and Distance compute new mask
 * bytes inside a ChangeSelectionMask callback. Basins does its slow work on a copy beforehand, so
 * a failure there ends the command before the mask is touched.
 */
#include "generate/select_commands.h"

#include <cstdint>
#include <memory>

#include "core/array2d.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/doc_context.h"
#include "core/parallel_rows.h"
#include "core/select_ops.h"
#include "core/selection.h"
#include "core/surf_map.h"
#include "core/undo.h"

namespace {

struct KeptValues {
  KeptSelectValue expand{"Expand Selection", "Amount (pixels):", 1.0, 473};
  KeptSelectValue contract{"Contract Selection", "Amount (pixels):", 1.0, 472};
};

// One instance for the whole run, built on first use, so the amounts outlast a single command.
KeptValues& Values() {
  static KeptValues v;
  return v;
}

}  // namespace

void RunSelectBasins(DocContext& c) {
  if (!c.surface || !c.surface->GetSelection() || c.surface->GetSelection()->IsEmpty()) return;
  // The basins are found on a copy without the selection's weighting: every sample gets its own
  // basin depth, so unselected low ground is not mistaken for a basin.
  auto copy = std::make_unique<SurfMap>();
  if (copy->Assign(*c.surface) != 0) return;
  copy->GetSelection()->Deactivate();
  if (!copy->FillBasins(1, 0.0f)) return;
  ChangeSelectionMask(c, "Select Basins", Undo::kWholeSurface, [&](Selection& m) {
    // Read before the bytes change, because it decides both the combine mode and the flags set
    // afterwards. An inactive selection is always replaced, whatever keys are held.
    const bool wasActive = m.IsActive();
    const int mode = wasActive ? GetCombineModeFromKeys() : kSelectReplace;
    const int w = m.GetWidth(), h = m.GetHeight();
    uint8_t** rows = m.GetRows();
    const float* const* depth = copy->GetRows();
    // Each row writes only its own bytes, so the rows need no lock. A filled value of 0 or less
    // counts as basin (255), and 0.5 does not (0).
    core::ParallelRows(0, h, w, [&](int y) {
      for (int x = 0; x < w; ++x) rows[y][x] = CombineTerrainByte(rows[y][x], depth[y][x] <= 0.0f ? 255 : 0, mode);
    });
    SetTerrainSelectionFlags(m, wasActive);
    return 0;
  });
}

void RunExpandSelection(DocContext& c) {
  RunSizedSelectionChange(c, "Expand Selection", Values().expand, [](Selection& m, int n) { return m.Expand(n); });
}

void RunContractSelection(DocContext& c) {
  RunSizedSelectionChange(c, "Contract Selection", Values().contract,
                          [](Selection& m, int n) { return m.Contract(n); });
}

void RunDistanceSelection(DocContext& c) {
  ChangeSelectionMask(c, "Distance Selection", Undo::kSelectionOnly, [](Selection& m) {
    if (m.IsEmpty()) return 0;
    const int w = m.GetWidth(), h = m.GetHeight();
    Array2D<float> grid(w, h);
    if (!grid) return -2;
    float maximum = 0.0f;
    const int rc = m.DistanceField(grid.rows(), &maximum);
    if (rc == -2) return -2;
    // Any other failure leaves the mask as it was and still returns 0.
    if (rc != 0) return 0;
    uint8_t** rows = m.GetRows();
    // No sample lies away from an unselected one (largest distance 0): every byte becomes 0.
    const bool none = !(maximum > 0.0f);
    core::ParallelRows(0, h, w, [&](int y) {
      for (int x = 0; x < w; ++x) {
        // Distances are scaled so that the largest becomes 255: with a maximum of 8, a distance of
        // 2 gives 63.75, stored as 63.
        float v = none ? 0.0f : grid[y][x] / maximum * 255.0f;
        // Without this, a small distance would be cut to 0 and drop out of the selection: 1 of 600
        // gives 0.425, which is raised to 1.
        if (v > 0.0f && v < 1.0f) v = 1.0f;
        if (v > 255.0f) v = 255.0f;
        rows[y][x] = static_cast<uint8_t>(int(v));
      }
    });
    m.UpdateActive();
    return 0;
  });
}

// Assigning a fresh KeptValues takes every start value from the initialisers above, so a newly
// added amount is reset as well.
void ResetBasinAndDistanceSelectValues() { Values() = KeptValues(); }

void RegisterBasinAndDistanceSelectCommands(DocCommandTable& t) {
  t.SetOperation(cmd::kCmdSelectBasins, RunSelectBasins);
  t.SetOperation(cmd::kCmdSelectExpand, RunExpandSelection);
  t.SetOperation(cmd::kCmdSelectContract, RunContractSelection);
  t.SetOperation(cmd::kCmdSelectDistance, RunDistanceSelection);
}
