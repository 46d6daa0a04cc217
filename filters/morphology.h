// Grey-scale morphology of the heights: Dilate (the maximum) and Erode (the minimum) of the 3 x 3
// square around each sample, repeated a number of times.
//
// One step reads a copy of the heights: rows y - 1 and y + 1 are clamped to the grid (the south and
// north rows repeat), columns x - 1 and x + 1 wrap around (column -1 is the east column). A height
// that is not a number never wins a comparison; a neighbourhood of nothing but such heights gives
// one. Heights are written through the selection weighting.
//
// Without an active selection n steps equal one pass of the (2n + 1)-sample window in each
// direction, which MorphologyWindow computes with the van Herk / Gil-Werman running extremes:
// three comparisons a sample whatever n, the same heights as the steps one by one.
#pragma once

#include "core/value_dialogs.h"

class DocCommandTable;
struct DocContext;

namespace core {
class RowLoop;
}

// The window pass in place over a width x height grid: every height becomes the extreme over rows
// y - rowRadius .. y + rowRadius (clamped) and columns x - columnRadius .. x + columnRadius
// (wrapped), columns first. Rows in parallel; with a loop, its progress moves and a cancel is
// polled between blocks. False after a cancel (the grid then half done, the cancel left set for
// the loop's Finish) or without memory for its scratch rows (the grid unchanged).
bool MorphologyWindow(float* const* rows, int width, int height, int columnRadius, int rowRadius, bool erode,
                      core::RowLoop* loop = nullptr);

// Filter > Morphological > "Dilate" and "Erode": "Morphological Dilate" / "Morphological Erode"
// ask the count ("Samples:", kept between runs, 1 at first); undo of the same label.
void RunDilate(DocContext& context);
void RunErode(DocContext& context);
// The dialog the command shows, filled from the kept count.
SingleValEntryDlg MorphologyDialog(bool erode);
// The kept counts back to 1 (tests).
void ResetMorphologyValues();
void RegisterMorphologyCommands(DocCommandTable& table);
