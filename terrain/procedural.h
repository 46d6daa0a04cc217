// The row evaluators of the generators: an expression or a fractal sum over every sample of a
// grid, each row handed to a store as it is made. SurfMap's generators (core/surf_map.h) store the
// values as heights; the calculated-surface commands store them straight into the document's
// heights through a combine operation, which gives what generating into a copy and combining the
// copy would, without the copy.
//
// Rows run on all cores; a row's values depend on the record, the grid and the row alone (rand()
// draws from a generator made from the seed and the row), so the terrain is the same at any thread
// count. A store is called once per row, on the thread that made it, and must touch that row only.
#pragma once

#include <functional>
#include <string>

class FracParms;
class FracNoise;
class SurfMap;

namespace Parser {
class Expression;
}

// store(row, values): values[column] for the row's columns.
using GeneratedRowStore = std::function<void(int row, const double* values)>;

// The generation box of the planar generators: the edges they give the surface.
struct GenerationBox {
  double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
  double dx = 0.0, dy = 0.0;  // sizeX / width, sizeY / height
};
GenerationBox PlanarBox(const FracParms& parms, int width, int height);

// The expression at every sample of a width x height grid: x = positionX + column dx, y = positionY
// + row dy, z = 0, ix and iy the column and row; curval, slope and facing read `read` (which must not
// change while the rows run), and the names of the surface's edges read the box. 0, or -1 after a
// cancel (progress shown with `text` when `showProgress`; the cancel cleared).
int EvaluateExpressionRows(const Parser::Expression& expression, const FracParms& parms, const SurfMap& read,
                           bool showProgress, const std::string& text, const GeneratedRowStore& store);

// The record's fractal sum at (positionX + column dx, positionY + row dy, positionZ). 0, or -1 after
// a cancel.
int EvaluatePlanarNoiseRows(const FracNoise& noise, const FracParms& parms, int width, int height, bool showProgress,
                            const std::string& text, const GeneratedRowStore& store);

// The record's fractal sum over its ellipsoid between its latitudes and longitudes, the first and
// last columns and rows on the edges (one column or row on the left or bottom edge). 0, or -1 after
// a cancel.
int EvaluateSphericalNoiseRows(const FracNoise& noise, const FracParms& parms, int width, int height,
                               bool showProgress, const std::string& text, const GeneratedRowStore& store);

// "fBm", "multifractal", "hetero terrain", "hybrid multifractal", "ridged multifractal" for types 2
// to 6; empty for the others.
std::string FracTypeName(int type);

// The messages of the generators that refuse a record.
std::string UnparsedExpressionMessage(const std::string& expression);

// The heights combined with a field of their size by a CombineOp, through the selection.
void CombineField(SurfMap& surface, const SurfMap& field, int operation);

// The pure fractal field of a record over a grid of the surface's size, unweighted, for the
// operations that modulate by it (Mound, the tesselation render): plasma for type 0, else
// SurfMap::GenerateProcedural reading `surface`, with progress. A record the generators refuse
// (their message shown) gives the surface's own heights. `minimum` and `range` are the field's
// (a range under 1e-6 taken as 1). 0; -1 cancelled; -2 no memory.
int GenerateModulationField(const FracParms& parms, const SurfMap& surface, SurfMap& field, float& minimum,
                            float& range);
