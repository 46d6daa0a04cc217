// The Texture menu's commands served by texture/: colour adjustments, transfers, grey and encoded
// maps, rivers, spreading from the selection, drawing and the line-of-sight mask.
//
// Every command asks its values (kept until the program exits, written back only on OK) and runs
// on the surface-command road: a change of the texture alone is undone as a texture step, one of
// the heights or the selection as a whole-surface step; progress with Cancel, which puts the
// surface back as it was.
#pragma once

#include "core/command_table.h"

void RegisterTextureCommands(CommandTable& table);
