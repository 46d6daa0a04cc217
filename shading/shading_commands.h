// The Texture menu commands the shading serves.
#pragma once

#include <functional>
#include <string>

#include "core/command_table.h"
#include "core/surface_command.h"

class SurfMap;

// The flow maps of the Texture menu, and Clear Edges and Fluff Edges: texture-only changes on the
// surface-command road.
void RegisterShadingCommands(CommandTable& table);

// The options of a change of the texture alone: undone as a texture step, with no range or
// lighting to redo.
SurfaceChangeOptions TextureOnlyChange();
// Such a change on the surface-command road; the change's result.
int RunTextureChange(DocContext& context, const std::string& label, const std::function<int(SurfMap&)>& change);
