#include "shading/shading_commands.h"

#include "core/command_ids.h"
#include "core/doc_host.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/undo.h"

namespace {

// A change of the texture alone: undone as a texture step, with no range or lighting to redo.
void RunTextureChange(DocContext& c, const char* label, int (SurfMap::*change)()) {
  SurfaceChangeOptions options;
  options.undoKind = Undo::kTextureOnly;
  options.recomputeRange = false;
  options.recomputeTexture = false;
  RunSurfaceChange(c, label, [change](SurfMap& s) { return (s.*change)(); }, options);
}

}  // namespace

void RegisterShadingCommands(CommandTable& t) {
  t.SetOperation(cmd::kCmdEightWayNeighbors, [](DocContext& c) {
    c.surface->DrawFlowDirectionMap();
    c.doc->RefreshViews();
  });
  t.SetOperation(cmd::kCmdDrainageAreas, [](DocContext& c) {
    c.surface->DrawDrainageAreas(false);
    c.doc->RefreshViews();
  });
  t.SetOperation(cmd::kCmdReverseDrainageAreas, [](DocContext& c) {
    c.surface->DrawDrainageAreas(true);
    c.doc->RefreshViews();
  });
  t.SetOperation(cmd::kCmdClearEdges,
                 [](DocContext& c) { RunTextureChange(c, "Clear Edges", &SurfMap::ClearTextureEdges); });
  t.SetOperation(cmd::kCmdFluffEdges,
                 [](DocContext& c) { RunTextureChange(c, "Fluff Edges", &SurfMap::FluffTextureEdges); });
}
