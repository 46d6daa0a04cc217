// The Texture menu commands the shading serves.
#pragma once

#include "core/command_table.h"

// The flow maps of the Texture menu, and Clear Edges and Fluff Edges: texture-only changes on the
// surface-command road.
void RegisterShadingCommands(CommandTable& table);
