#include "terrain/terrain_commands.h"

void RegisterTerrainCommands(CommandTable&) {}
