// The Filter menu's arithmetic on heights: Offset, Scale, Span, Inverse, Exponent, Set Value,
// Replace, Flatten Block, Height Clip and Threshold; and the registration of every filter command.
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

// "Surface Scaling" (the record kept: a single factor of 1 at first); undo "Scale". Both the
// Scale and the Ferrow Scale (Multiply) entries run it.
void RunScale(DocContext& context);
// "Span Height Range", low and high kept as floats (-1 and 1 at first); undo "Span Height Range".
void RunSpan(DocContext& context);
// Every height times -1; undo "Inverse".
void RunInverse(DocContext& context);
// "Exponent Entry"; the absolute low and high in the Absolute mode, the cached range otherwise;
// undo "Exponent".
void RunExponent(DocContext& context);
// "Set Value"; undo "Set Value".
void RunSetValue(DocContext& context);
// "Replace Sample Range", with the wait cursor; undo "Replace".
void RunReplace(DocContext& context);
// "Flatten Rectangular Block": the inclusive block set to the level through the selection
// weighting; undo "Flatten Block". Shrinking takes one sample off each side; a block that the
// shrink leaves empty, or that lies wholly outside the grid, changes nothing.
void RunFlattenBlock(DocContext& context);
// "Clip Surface"; undo "Height Clip".
void RunHeightClip(DocContext& context);
// "Threshold (Posterization)": the value as the interval, or as a number of levels over the
// cached range (one level or fewer changes nothing); undo "Threshold".
void RunThreshold(DocContext& context);
// The dialog RunSpan shows, filled from the kept values.
DoubleValEntryDlg SpanDialog();

// Every command of the surface filters (these and those of convolution_filters.h).
void RegisterFilterCommands(DocCommandTable& table);
