// The Texture menu commands the shading serves.
#pragma once

#include <functional>
#include <string>

#include "core/command_table.h"

class SurfMap;

// The flow maps of the Texture menu, and Clear Edges and Fluff Edges: texture-only changes on the
// surface-command road.
void RegisterShadingCommands(CommandTable& table);

// A change of the texture alone on the surface-command road: undone as a texture step, with no
// range or lighting to redo. The change's result.
int RunTextureChange(DocContext& context, const std::string& label, const std::function<int(SurfMap&)>& change);
