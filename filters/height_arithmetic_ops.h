// The Filter menu's arithmetic on heights: Scale, Span, Inverse, Exponent, Set Value, Replace,
// Flatten Block, Height Clip and Threshold.
//
// Each command asks its dialog (its values kept from run to run, until the program exits) and
// changes the surface through RunSurfaceChange: one undo step under its label, the heights given
// back after a cancel, a failure or an exception, the range and the texture recomputed.
#pragma once

struct DocContext;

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
