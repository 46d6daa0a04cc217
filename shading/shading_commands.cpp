/*
 * Binds five texture operations to their command ids, each running one SurfMap method through
 * RunTextureChange. That helper hands the label and the method to RunSurfaceChange with the
 * options from TextureOnlyChange. Those options file the undo step as texture-only and switch off
 * the range and texture recomputation.
 */
#include "shading/shading_commands.h"

#include "core/command_ids.h"
#include "core/doc_host.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/undo.h"

SurfaceChangeOptions TextureOnlyChange() {
  SurfaceChangeOptions options;
  options.undoKind = Undo::kTextureOnly;
  options.recomputeRange = false;
  options.recomputeTexture = false;
  return options;
}

int RunTextureChange(DocContext& c, const std::string& label, const std::function<int(SurfMap&)>& change) {
  return RunSurfaceChange(c, label, change, TextureOnlyChange());
}

void RegisterShadingCommands(CommandTable& t) {
  t.SetOperation(cmd::kCmdEightWayNeighbors, [](DocContext& c) {
    // The comma operator drops whatever DrawFlowDirectionMap yields and gives 0, so the lambda
    // still returns the int that RunTextureChange needs.
    RunTextureChange(c, "8-way Neighbors", [](SurfMap& s) { return s.DrawFlowDirectionMap(), 0; });
  });
  t.SetOperation(cmd::kCmdDrainageAreas, [](DocContext& c) {
    RunTextureChange(c, "Drainage Areas", [](SurfMap& s) { return s.DrawDrainageAreas(false); });
  });
  t.SetOperation(cmd::kCmdReverseDrainageAreas, [](DocContext& c) {
    RunTextureChange(c, "Reverse Drainage Areas", [](SurfMap& s) { return s.DrawDrainageAreas(true); });
  });
  t.SetOperation(cmd::kCmdClearEdges,
                 [](DocContext& c) { RunTextureChange(c, "Clear Edges", [](SurfMap& s) { return s.ClearTextureEdges(); }); });
  t.SetOperation(cmd::kCmdFluffEdges,
                 [](DocContext& c) { RunTextureChange(c, "Fluff Edges", [](SurfMap& s) { return s.FluffTextureEdges(); }); });
}
