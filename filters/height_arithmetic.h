// The Filter menu's arithmetic on heights.
//
// Offset (Add) is the shape every filter command copies: its dialog values kept from run to run
// (core/kept_dialog.h); the change through RunSurfaceChange (undo, restore after a cancel, a
// failure or an exception); the worker a SurfMap method that writes through the selection
// weighting (SurfMap::SetSample, or its row form SetRowSamples) in a row loop with progress and
// Cancel (core/row_loop.h); the command registered by this folder's RegisterFilterCommands.
#pragma once

#include "core/value_dialogs.h"

struct DocContext;
class DocCommandTable;

// Filter > Mathematical > Offset (Add): "Surface Offset" asks the offset (kept as a float, 0 at
// first); undo "Offset Surface".
void RunOffset(DocContext& context);
// The dialog RunOffset shows, filled from the kept offset.
SingleValEntryDlg OffsetDialog();

void RegisterFilterCommands(DocCommandTable& table);
