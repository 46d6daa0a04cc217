/*
 * Ties the command ids of terrain generation and erosion to the functions that run them; nothing
 * is executed here, only entered in the caller's table.
 */
#include "terrain/terrain_commands.h"

#include "core/command_ids.h"
#include "terrain/calculated_surface.h"
#include "terrain/erosion_incise.h"
#include "terrain/erosion_precipiton.h"
#include "terrain/layered_noise.h"
#include "terrain/mound.h"
#include "terrain/noise_commands.h"

// Precipiton and incise enter their own commands through the two calls at the end, so those ids
// are set in their modules and not in this list.
void RegisterTerrainCommands(CommandTable& table) {
  table.SetOperation(cmd::kCmdCalculateHeightField, RunCalculateHeightField);
  table.SetOperation(cmd::kCmdCalculateFunction, RunCalculateFunction);
  table.SetOperation(cmd::kCmdSphericalFractalNoise, RunSphericalFractalNoise);
  table.SetOperation(cmd::kCmdAddNoise, RunAddNoise);
  table.SetOperation(cmd::kCmdAbsoluteMagnitudeNoise, RunAbsoluteMagnitudeNoise);
  table.SetOperation(cmd::kCmdPercentageNoise, RunPercentageNoise);
  table.SetOperation(cmd::kCmdFractalNoise, RunFractalNoise);
  table.SetOperation(cmd::kCmdLayeredFractalNoise, RunLayeredFractalNoise);
  table.SetOperation(cmd::kCmdMound, RunMound);
  RegisterPrecipitonCommands(table);
  RegisterInciseCommands(table);
}
