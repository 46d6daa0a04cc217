// Basin filling: raises the closed depressions of a height grid so that every sample drains, by
// steps that fall at least a small slope, to the edge of the grid or to a sample below the sea.
//
// The result is the lowest such surface: W(c) = max(Z(c), min over the eight neighbours n of
// W(n) + e_n), e_n the slope e for the four edge neighbours and e sqrt(2) (worked out in double,
// stored as float) for the diagonal ones, every sum and comparison in float; the edge rows and
// columns keep their heights, and samples below the wall grid Q (the sea level) start at Q and end
// at their own heights. It is found by a priority flood from the edge and the sea inwards
// (O(N log N)); the iterated sweeps of the classic method reach the same surface bit for bit.
#pragma once

class DocCommandTable;
struct DocContext;

// Fills W (width x height rows) from the heights Z and walls Q. With progress: "Filling Basins"
// in the progress window, the cancel flag polled as it goes. 0, -1 after a cancel (W then
// incomplete; the flag is left set for the caller), -2 without memory.
int FillDepressions(const float* const* z, const float* const* q, float** w, int width, int height, float slope,
                    bool progress);

// The diagonal step's epsilon: e sqrt(2) in double, stored as float.
float BasinFillDiagonalEpsilon(float slope);

// Filter > Fill: "Fill Basins..." (the filled surface) and "Compute Basin Deltas..." (the depth of
// the filling), each asking the slope.
void RunFillBasins(DocContext& context);
void RunFindBasinDeltas(DocContext& context);
void RegisterHydrologyCommands(DocCommandTable& table);
