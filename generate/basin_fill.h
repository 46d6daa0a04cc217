// Basin filling: raises the closed depressions of a height grid so that every sample drains, by
// steps that fall at least a small slope, to the edge of the grid or to a sample below the sea.
//
// The result is the lowest such surface: W(c) = max(Z(c), min over the eight neighbours n of
// W(n) + e_n), e_n the slope e for the four edge neighbours and e sqrt(2) (worked out in double,
// stored as float) for the diagonal ones, every sum and comparison in float; the edge rows and
// columns keep their heights, and samples below the wall grid Q (the sea level) start at Q and end
// at their own heights. It is found by a priority flood from the edge and the sea inwards, run in
// tiles on every core; the iterated sweeps of the classic method reach the same surface bit for
// bit, and so does the flood with any tile size.
#pragma once

class DocCommandTable;
class SurfMap;
struct DocContext;

// Fills W (width x height rows) from the heights Z and the sea level. The rows of each grid follow
// each other in one block (an Array2D's, a surface's), and W is not Z: beside Z the flood keeps
// nothing per sample but the levels it grows in W. With progress: "Filling Basins" in the progress
// window, the cancel flag polled as it goes. 0, -1 after a cancel (W then incomplete; the flag is
// left set for the caller), -2 without memory or for rows not in one block. A negative slope is
// taken as 0.
int FillDepressions(const float* const* z, float sea, float** w, int width, int height, float slope, bool progress);

// The same with tiles of 2^tileShift a side (1..15); FillDepressions takes BasinFillTileShift's.
int FillDepressionsInTiles(const float* const* z, float sea, float** w, int width, int height, float slope,
                           int tileShift, bool progress);
int BasinFillTileShift(int width, int height);

// The diagonal step's epsilon: e sqrt(2) in double, stored as float.
float BasinFillDiagonalEpsilon(float slope);

// SurfMap::FillBasins with the heights to fill taken from `heights` (the surface's size, rows in one
// block, such as the rows of a copy of the surface made before): the levels grow in the surface's
// own rows, and the result is written there through the selection weighting. After a cancel or
// without memory the surface's heights are not the heights any more (false): the caller puts its
// copy back.
bool FillBasinsFrom(SurfMap& surface, const float* const* heights, int mode, float slope);

// Filter > Fill: "Fill Basins..." (the filled surface) and "Compute Basin Deltas..." (the depth of
// the filling), each asking the slope.
void RunFillBasins(DocContext& context);
void RunFindBasinDeltas(DocContext& context);
void RegisterHydrologyCommands(DocCommandTable& table);
