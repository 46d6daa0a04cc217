// The one list of Register...Commands calls, and the document's own commands.
#include "shell/doc_commands.h"

#include "core/command_ids.h"
#include "core/select_ops.h"
#include "core/selection.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "fileio/batch_tiles.h"
#include "fileio/geo_import.h"
#include "fileio/lookwell.h"
#include "fileio/terrain_base.h"
#include "filters/apply_image.h"
#include "filters/deterrace.h"
#include "filters/geometry.h"
#include "filters/height_arithmetic.h"
#include "filters/map_info.h"
#include "filters/morphology.h"
#include "filters/remap_curves.h"
#include "filters/resample.h"
#include "generate/basin_fill.h"
#include "generate/select_commands.h"
#include "shading/shading_commands.h"
#include "terrain/terrain_commands.h"
#include "terrain/tesselation_render.h"
#include "texture/texture_commands.h"
#include "shell/ferrow_app.h"
#include "shell/drawing_windows.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "shell/grid_overlay.h"
#include "shell/main_frame.h"
#include "shell/preferences_dlg.h"
#include "texture/frame_sequences.h"
#include "texture/geoid_dialogs.h"
#include "texture/icosahedral.h"
#include "texture/map_projection_dlg.h"
#include "tools/place_brushes.h"
#include "tools/tesselate_window.h"

namespace {

// The rows are filled in by ordinary start-up initialization of this source file. Code that runs
// earlier, such as the initializer of a global in another source file, could find the list still
// empty, so the command table should first be asked for after main has begun.
const std::vector<DocCommandRow> kRows = {
#include "shell/doc_command_rows.inc"
};

// False when there is no surface, when the surface has no selection, and when the selection is
// there but not active, so update rules can call it on an empty document.
bool SelectionActive(DocContext& c) {
  const Selection* s = c.surface ? c.surface->GetSelection() : nullptr;
  return s && s->IsActive();
}

// Shows the preferences code nothing of the document but its undo capacity. It holds a reference,
// so it must not outlive the document.
class DocPreferences : public PreferencesDocument {
 public:
  explicit DocPreferences(FerrowDoc& doc) : doc_(doc) {}
  int UndoCapacity() const override { return doc_.GetUndoCapacity(); }
  void ResetUndo(int capacity) override { doc_.SetUndoCapacity(capacity); }

 private:
  FerrowDoc& doc_;
};

// The commands of the Select menu and the selection transfer that need an active selection.
constexpr unsigned kNeedSelection[] = {
    cmd::kCmdSelectDeselect, cmd::kCmdSelectInverse,  cmd::kCmdSelectFeather,  cmd::kCmdSaveSelection,
    cmd::kCmdSelectExpand,   cmd::kCmdSelectBorder,   cmd::kCmdSelectContract, cmd::kCmdSelectDistance,
    cmd::kCmdSelectBinarize, cmd::kCmdCropToSelection, cmd::kCmdFlipSelectionVertically,
    cmd::kCmdFlipSelectionHorizontally, cmd::kCmdSelectionToTexture,
};

// Declares the rows of the whole list first, including those whose operations come from other
// registration functions, then attaches the operations and update rules that belong to the
// document itself.
void RegisterDocumentCommands(CommandTable& t) {
  for (const auto& row : kRows) t.DeclareRow(row.id);

  t.SetOperation(cmd::kCmdFileOpen, [](DocContext& c) { DocOf(c).OnFileOpen(); });
  t.SetOperation(cmd::kCmdFileSaveAs, [](DocContext& c) { DocOf(c).OnFileSaveAs(); });
  t.SetOperation(cmd::kCmdEditUndo, [](DocContext& c) { DocOf(c).OnEditUndo(); });
  t.SetOperation(cmd::kCmdEditRedo, [](DocContext& c) { DocOf(c).OnEditRedo(); });
  t.SetOperation(cmd::kCmdFadeToPrior, [](DocContext& c) { DocOf(c).OnFadeToPrior(); });
  t.SetOperation(cmd::kCmdPreferences, [](DocContext& c) {
    // A local is enough here, because RunPreferences uses it only during the call.
    DocPreferences prefs(DocOf(c));
    RunPreferences(prefs);
  });
  t.SetOperation(cmd::kCmdHexGridOverlay, [](DocContext& c) { RunHexGridOverlay(c); });
  t.SetOperation(cmd::kCmdRectGridOverlay, [](DocContext& c) { RunRectGridOverlay(c); });

  t.SetUpdateRule(cmd::kCmdEditUndo, [](DocContext& c, CmdUI& ui) { DocOf(c).OnUpdateEditUndo(ui); });
  t.SetUpdateRule(cmd::kCmdEditRedo, [](DocContext& c, CmdUI& ui) { DocOf(c).OnUpdateEditRedo(ui); });
  t.SetUpdateRule(cmd::kCmdFadeToPrior, [](DocContext& c, CmdUI& ui) { DocOf(c).OnUpdateFadeToPrior(ui); });
  // One rule serves the thirteen ids. It captures nothing and looks the selection up again at each
  // update, so it follows changes of surface and selection.
  for (unsigned id : kNeedSelection)
    t.SetUpdateRule(id, [](DocContext& c, CmdUI& ui) { ui.Enable(SelectionActive(c)); });
  // Tests WasActive instead of IsActive, since this command brings back a selection that is no
  // longer active and must be available just when the others are not.
  t.SetUpdateRule(cmd::kCmdSelectReselect, [](DocContext& c, CmdUI& ui) {
    const Selection* s = c.surface ? c.surface->GetSelection() : nullptr;
    ui.Enable(s && s->WasActive());
  });
}

}  // namespace

const std::vector<DocCommandRow>& DocumentCommandRows() { return kRows; }

DocCommandTable& DocCommandTable::Instance() {
  // Built on first use and never deleted, so code running during static destruction can still use
  // the table. Registration happens inside the initializer, so a registration function must work
  // on the table it is given: calling Instance from there would re-enter an unfinished static,
  // which is undefined.
  static DocCommandTable* table = [] {
    auto* t = new DocCommandTable;
    RegisterDocCommands(*t);
    return t;
  }();
  return *table;
}

// The document's rows are declared before the other groups add to the table. A new group of
// commands needs its own call here to reach the program.
void RegisterDocCommands(CommandTable& t) {
  RegisterDocumentCommands(t);
  GeoImport::RegisterGeoImportCommands(t);
  FileOperations::RegisterBatchTileCommands(t);
  FileOperations::RegisterTerrainBaseCommands(t);
  FileOperations::RegisterLookwellCommands(t);
  RegisterViewCommands(t);
  RegisterFrameCommands(t);
  RegisterAppCommands(t);
  RegisterShadingCommands(t);
  RegisterTextureCommands(t);
  RegisterSelectCommands(t);
  RegisterBasinAndDistanceSelectCommands(t);
  RegisterFilterCommands(t);
  RegisterHydrologyCommands(t);
  RegisterMorphologyCommands(t);
  RegisterDeterraceCommands(t);
  RegisterResampleCommands(t);
  RegisterMapInfoCommands(t);
  RegisterGeometryCommands(t);
  RegisterApplyImageCommands(t);
  RegisterRemapCommands(t);
  RegisterTerrainCommands(t);
  // The tesselation window (tools/) renders through terrain/, which it may not name itself.
  Tesselation::SetTesselationRenderer([](DocContext& c, Tesselation::TesselationData& tesselation, bool skipFlat) {
    // Unpacks the tesselation into its points and triangles, which is what the renderer takes, and
    // passes skipFlat on unchanged.
    return Tesselation::GenerateSurfaceFromTesselation(c, tesselation.Points(), tesselation.Triangles(), skipFlat);
  });
  RegisterIcosahedralCommands(t);
  RegisterFrameSequenceCommands(t);
  RegisterGeoidCommands(t);
  RegisterMapProjectionCommands(t);
  RegisterBrushCommands(t);
  RegisterWindowCommands(t);
}
