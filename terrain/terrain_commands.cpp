#include "terrain/terrain_commands.h"

#include "terrain/erosion_incise.h"
#include "terrain/erosion_precipiton.h"

void RegisterTerrainCommands(CommandTable& table) {
  RegisterPrecipitonCommands(table);
  RegisterInciseCommands(table);
}
