// The document's own commands and the update rules of the command table.
#include "core/command_table.h"
#include "shell/drawing_windows.h"
#include "shell/ferrow_doc.h"
#include "shell/grid_overlay.h"
#include "core/selection.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "fileio/batch_tiles.h"
#include "fileio/geo_import.h"
#include "fileio/lookwell.h"
#include "fileio/terrain_base.h"

namespace {

bool SelectionActive(DocContext& c) {
  const Selection* s = c.surface ? c.surface->GetSelection() : nullptr;
  return s && s->IsActive();
}

class DocPreferences : public PreferencesDocument {
 public:
  explicit DocPreferences(FerrowDoc& doc) : doc_(doc) {}
  int UndoCapacity() const override { return doc_.GetUndoCapacity(); }
  void ResetUndo(int capacity) override { doc_.SetUndoCapacity(capacity); }

 private:
  FerrowDoc& doc_;
};

}  // namespace

void RegisterDocCommands(DocCommandTable& t) {
  GeoImport::RegisterGeoImportCommands(t);
  FileOperations::RegisterBatchTileCommands(t);
  FileOperations::RegisterTerrainBaseCommands(t);
  FileOperations::RegisterLookwellCommands(t);
  t.SetOperation(57601, [](DocContext& c) { c.doc->OnFileOpen(); });
  t.SetOperation(32813, [](DocContext& c) { c.doc->OnFileSaveAs(); });
  t.SetOperation(57643, [](DocContext& c) { c.doc->OnEditUndo(); });
  t.SetOperation(57644, [](DocContext& c) { c.doc->OnEditRedo(); });
  t.SetOperation(33243, [](DocContext& c) { c.doc->OnFadeToPrior(); });
  t.SetOperation(32797, [](DocContext& c) {
    DocPreferences prefs(*c.doc);
    RunPreferences(prefs);
  });
  t.SetOperation(32945, [](DocContext& c) {
    c.surface->UpdateMinMax(true);
  });
  t.SetOperation(33015, [](DocContext& c) { RunHexGridOverlay(c); });
  t.SetOperation(33022, [](DocContext& c) { RunRectGridOverlay(c); });
  t.SetOperation(33148, [](DocContext& c) {
    c.surface->DrawFlowDirectionMap();
    c.doc->RefreshViews();
  });
  t.SetOperation(33149, [](DocContext& c) {
    c.surface->DrawDrainageAreas(false);
    c.doc->RefreshViews();
  });
  t.SetOperation(33223, [](DocContext& c) {
    c.surface->DrawDrainageAreas(true);
    c.doc->RefreshViews();
  });
  RegisterWindowCommands(t);

  t.SetUpdateRule(57643, [](DocContext& c, CmdUI& ui) { c.doc->OnUpdateEditUndo(ui); });
  t.SetUpdateRule(57644, [](DocContext& c, CmdUI& ui) { c.doc->OnUpdateEditRedo(ui); });
  t.SetUpdateRule(33243, [](DocContext& c, CmdUI& ui) { c.doc->OnUpdateFadeToPrior(ui); });
  for (unsigned id : {33064u, 33066u, 33068u, 33070u, 33173u, 33181u, 33183u, 33204u, 33265u, 33287u, 33350u,
                      33351u, 33360u})
    t.SetUpdateRule(id, [](DocContext& c, CmdUI& ui) { ui.Enable(SelectionActive(c)); });
  t.SetUpdateRule(33180, [](DocContext& c, CmdUI& ui) {
    const Selection* s = c.surface ? c.surface->GetSelection() : nullptr;
    ui.Enable(s && s->WasActive());
  });
}
