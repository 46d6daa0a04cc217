// The commands of terrain generation and erosion: the generators (plasma, calculated and
// expression surfaces, planar and spherical fractal noise, the noise commands, layered noise,
// mound), the erosion (incise flow, erosion cycle, precipiton erosion) and the rendering of a
// tesselation into the heights. Each registers its rows here as it is built.
#pragma once

#include "core/command_table.h"

void RegisterTerrainCommands(CommandTable& table);
