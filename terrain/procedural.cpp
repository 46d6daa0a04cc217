// Calculated surfaces: expressions and fractal noise over a planar box or a sphere, and the entries
// that fill a surface from a FracParms.
#include "terrain/procedural.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/combine.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "generate/expression.h"
#include "generate/frac_noise.h"
#include "generate/frac_parms.h"
#include "generate/random_generator.h"
#include "generate/surface_scale_parms.h"
#include "platform/c_locale.h"
#include "platform/host.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Per-worker row buffers, made before a loop and indexed by core::RowWorker() inside it.
struct RowBuffers {
  // Each worker owns one block of width x count doubles, so bodies running at once never share
  // scratch space, and a worker reuses its block from row to row without allocating.
  explicit RowBuffers(int width, int count) : rows(size_t(core::RowWorkers()), std::vector<double>(size_t(width) * size_t(count))) {}
  // Valid only inside a loop body, where RowWorker() names the running worker. `width` must be the
  // constructor's and `index` below its count; neither is checked. With width 100, index 3 starts
  // at element 300 of the worker's block.
  double* Get(int index, int width) { return rows[size_t(core::RowWorker())].data() + size_t(index) * size_t(width); }
  std::vector<std::vector<double>> rows;
};

// The callback behind slope and facing; `user` must be the SurfMap set as surface.user. Positions
// off the grid take the nearest edge sample, so column -1 reads column 0.
void NormalOfSurface(const void* user, int column, int row, float out[3]) {
  const SurfMap& s = *static_cast<const SurfMap*>(user);
  column = std::clamp(column, 0, s.GetWidth() - 1);
  row = std::clamp(row, 0, s.GetHeight() - 1);
  s.GetNormal(column, row, out, 1.0f);
}

// The rows of a grid: with progress through the row loop, in blocks of a few million samples
// (progress and Cancel between them, and few waits for the slowest worker of a block); without,
// in one team.
template <typename Body>
int RunRows(int height, int width, bool showProgress, const std::string& text, int step, Body&& body) {
  // This path has no cancel, so it reports success without asking the loop.
  if (!showProgress) {
    core::ParallelRows(0, height, width, std::forward<Body>(body));
    return 0;
  }
  core::RowLoop loop(text, step, showProgress);
  // 1 << 22 is 4,194,304 samples: a grid 4096 wide runs in blocks of 1024 rows.
  loop.BlockSamples(int64_t(1) << 22);
  return loop.Finish(loop.Parallel(0, height, width, std::forward<Body>(body)));
}

// Narrows the doubles to float and ignores the old height passed to the lambda; the combining with
// existing heights is left to CombineField.
void StoreAsHeights(SurfMap& s, int row, const double* values) {
  s.SetRowSamples(row, 0, s.GetWidth(), [values](int x, float) { return static_cast<float>(values[x]); });
}

}  // namespace

std::string FracTypeName(int type) {
  switch (type) {
    case kFracFBm: return "fBm";
    case kFracMultifractal: return "multifractal";
    case kFracHeteroTerrain: return "hetero terrain";
    case kFracHybridMultifractal: return "hybrid multifractal";
    case kFracRidgedMultifractal: return "ridged multifractal";
    default: return {};
  }
}

std::string UnparsedExpressionMessage(const std::string& expression) {
  return "Unable to parse expression\n\n\"" + expression + "\"";
}

// Steps divide by the sample count, not the count less one, so the last column lies one step short
// of the right edge. With positionX 0, sizeX 4 and width 4, dx is 1, the columns lie at 0, 1, 2, 3
// and right is 4. The spherical evaluator differs: its last column is on the edge.
GenerationBox PlanarBox(const FracParms& r, int width, int height) {
  GenerationBox box;
  box.dx = r.sizeX / width;
  box.dy = r.sizeY / height;
  box.left = r.positionX;
  box.right = r.positionX + width * box.dx;
  box.bottom = r.positionY;
  box.top = r.positionY + height * box.dy;
  return box;
}

// The grid size comes from `read`, so `read` must match the surface the store writes to. An empty
// grid returns 0 without calling the store.
int EvaluateExpressionRows(const Parser::Expression& expression, const FracParms& r, const SurfMap& read,
                           bool showProgress, const std::string& text, const GeneratedRowStore& store) {
  const int w = read.GetWidth(), h = read.GetHeight();
  if (!read.GetRows() || w < 1 || h < 1) return 0;
  const GenerationBox box = PlanarBox(r, w, h);
  Parser::ExpressionSurface surface;
  surface.left = box.left;
  surface.right = box.right;
  surface.top = box.top;
  surface.bottom = box.bottom;
  surface.width = w;
  surface.height = h;
  // Taken once before any row runs, so the expression sees the range of the heights as they were,
  // even when the rows are stored into `read` itself.
  read.GetMinMax(surface.zmin, surface.zmax);
  surface.normal = NormalOfSurface;
  surface.user = &read;

  // x and the column index are the same in each row, so they are worked out once and shared
  // read-only by the workers.
  std::vector<double> xs(static_cast<size_t>(w));
  std::vector<float> columns(static_cast<size_t>(w));
  for (int j = 0; j < w; ++j) {
    xs[size_t(j)] = r.positionX + j * box.dx;
    columns[size_t(j)] = static_cast<float>(j);
  }
  const unsigned seed = static_cast<unsigned>(r.seed);
  const bool draws = expression.UsesRandom();
  RowBuffers buffers(w, 1);
  return RunRows(h, w, showProgress, text, 1, [&](int i) {
    RandomGeneratorFerrow rng;
    // Seeding a generator for each row is skipped when the expression draws nothing; the block
    // still gets a valid pointer.
    if (draws) rng = RandomGeneratorFerrow::ForRow(seed, i);
    Parser::EvalBlock block;
    block.common.surface = &surface;
    block.common.y = r.positionY + i * box.dy;
    block.common.z = 0.0;
    block.common.iy = static_cast<float>(i);
    block.common.random = &rng;
    block.x = xs.data();
    block.ix = columns.data();
    // Points straight at the row's heights, without a copy. That holds even when the store writes
    // to the same surface, because the whole row is evaluated into `values` before the store runs
    // and a store touches its own row only.
    block.curval = read.GetRows()[i];
    double* values = buffers.Get(0, w);
    expression.EvaluateMany(block, w, values);
    store(i, values);
  });
}

int EvaluatePlanarNoiseRows(const FracNoise& noise, const FracParms& r, int w, int h, bool showProgress,
                            const std::string& text, const GeneratedRowStore& store) {
  if (w < 1 || h < 1) return 0;
  const GenerationBox box = PlanarBox(r, w, h);
  // Only y changes from row to row, so x and z are shared arrays and each worker needs just two
  // buffers, y and the results.
  std::vector<double> xs(static_cast<size_t>(w)), zs(static_cast<size_t>(w), r.positionZ);
  for (int j = 0; j < w; ++j) xs[size_t(j)] = r.positionX + j * box.dx;
  RowBuffers buffers(w, 2);
  return RunRows(h, w, showProgress, text, 1, [&](int i) {
    double* ys = buffers.Get(0, w);
    double* values = buffers.Get(1, w);
    std::fill(ys, ys + w, r.positionY + i * box.dy);
    noise.EvaluateMany(xs.data(), ys, zs.data(), values, w);
    store(i, values);
  });
}

// Spreads the samples from edge to edge in degrees: 5 columns from -180 to 180 step by 90 and land
// on -180, -90, 0, 90 and 180. Each longitude and latitude then becomes a point on the ellipsoid,
// where the noise is summed.
int EvaluateSphericalNoiseRows(const FracNoise& noise, const FracParms& r, int w, int h, bool showProgress,
                               const std::string& text, const GeneratedRowStore& store) {
  if (w < 1 || h < 1) return 0;
  // A single column or row has no span to step over: it lies on the left or bottom edge.
  const double lonStep = w > 1 ? (r.right - r.left) / (w - 1) : 0.0;
  const double latStep = h > 1 ? (r.top - r.bottom) / (h - 1) : 0.0;
  // Longitude depends on the column alone, so its sines and cosines are tabled here instead of
  // being computed again for each sample.
  std::vector<double> cosLon(static_cast<size_t>(w)), sinLon(static_cast<size_t>(w));
  for (int j = 0; j < w; ++j) {
    const double lon = (r.left + j * lonStep) * kPi / 180.0;
    cosLon[size_t(j)] = std::cos(lon);
    sinLon[size_t(j)] = std::sin(lon);
  }
  RowBuffers buffers(w, 4);
  return RunRows(h, w, showProgress, text, 1, [&](int i) {
    const double lat = (r.bottom + i * latStep) * kPi / 180.0;
    const double cosLat = std::cos(lat), sinLat = std::sin(lat);
    double* xs = buffers.Get(0, w);
    double* ys = buffers.Get(1, w);
    double* zs = buffers.Get(2, w);
    double* values = buffers.Get(3, w);
    const double z = sinLat * r.sizeZ + r.positionZ;
    for (int j = 0; j < w; ++j) {
      // At latitude 0 and longitude 90 this gives, up to rounding, positionX, positionY + sizeY
      // and positionZ. The sizes act as the radii and the position as the centre.
      xs[j] = cosLat * cosLon[size_t(j)] * r.sizeX + r.positionX;
      ys[j] = cosLat * sinLon[size_t(j)] * r.sizeY + r.positionY;
      zs[j] = z;
    }
    noise.EvaluateMany(xs, ys, zs, values, w);
    // The sums are kept as floats.
    for (int j = 0; j < w; ++j) values[j] = static_cast<float>(values[j]);
    store(i, values);
  });
}

// The spherical flag counts only from fBm upwards, so an expression record with it set still runs
// over the planar box. Plasma is not handled here: type 0 reaches GeneratePlanarNoise, which
// refuses it with a message, so callers send it to GeneratePlasma first.
int SurfMap::GenerateProcedural(const FracParms& parms, bool showProgress, const SurfMap* source) {
  RandomGeneratorFerrow generator;
  generator.SetSeed(static_cast<unsigned>(parms.seed));
  if (parms.spherical && parms.type >= kFracFBm) return GenerateSphericalNoise(parms, generator, showProgress);
  if (parms.type == kFracExpression) return GenerateExpressionSurface(parms, generator, showProgress, source);
  return GeneratePlanarNoise(parms, generator, showProgress);
}

// Returns 0 when done, -1 when the record is refused or there are no heights, and -3 after a
// cancel. `source`, when given, supplies the heights the expression reads and sets the grid size,
// so it must be the size of this surface.
int SurfMap::GenerateExpressionSurface(const FracParms& parms, RandomGeneratorInterface& generator, bool showProgress,
                                       const SurfMap* source) {
  if (parms.type != kFracExpression) {
    platform::AfxMessageBox(
        platform::FormatC("Type %d surface not supported by the expression parser generator", parms.type));
    return -1;
  }
  std::unique_ptr<Parser::Expression> expression = Parser::CompileExpression(parms.expression);
  if (!expression) {
    platform::AfxMessageBox(UnparsedExpressionMessage(parms.expression));
    return -1;
  }
  if (!rows_) return -1;
  const GenerationBox box = PlanarBox(parms, width_, height_);
  // Set before the rows run, so a cancelled run keeps the new edges along with whatever rows were
  // stored.
  SetEdges(box.left, box.right, box.top, box.bottom);
  generator.SetSeed(static_cast<unsigned>(parms.seed));
  // Normals read the samples around a point: rows written meanwhile must not be among them.
  std::unique_ptr<SurfMap> snapshot;
  const SurfMap* read = source ? source : this;
  // Only normals need the copy, since they reach into neighbouring rows; curval stays within its
  // own row. A separate source is not written to by this store and needs none.
  if (read == this && expression->ReadsNormals()) {
    snapshot = std::make_unique<SurfMap>(*this);
    read = snapshot.get();
  }
  const std::string text = "Generating \"" + parms.expression + "\" procedural surface";
  const int result = EvaluateExpressionRows(*expression, parms, *read, showProgress, text,
                                            [this](int row, const double* values) { StoreAsHeights(*this, row, values); });
  // Runs after a cancel too, because some rows may already hold new heights.
  UpdateMinMax(false);
  // The evaluator's -1 for a cancel becomes -3 here, as -1 already means a refused record;
  // GenerateModulationField depends on the difference.
  return result == 0 ? 0 : -3;
}

int SurfMap::GeneratePlanarNoise(const FracParms& parms, RandomGeneratorInterface& generator, bool showProgress) {
  if (parms.type < kFracFBm || parms.type > kFracRidgedMultifractal) {
    platform::AfxMessageBox(platform::FormatC("Type %d surface not supported in Musgrave noise mode", parms.type));
    return -1;
  }
  if (!rows_) return -1;
  const GenerationBox box = PlanarBox(parms, width_, height_);
  SetEdges(box.left, box.right, box.top, box.bottom);
  FracParms record(parms);
  // The noise is given pointers to the record and the generator, so both must stay alive until the
  // rows are done. All workers share this one object through a const reference.
  FracNoise noise(&record, &generator);
  const std::string text = "Generating " + FracTypeName(parms.type) + " procedural surface";
  const int result = EvaluatePlanarNoiseRows(noise, record, width_, height_, showProgress, text,
                                             [this](int row, const double* values) { StoreAsHeights(*this, row, values); });
  UpdateMinMax(false);
  return result == 0 ? 0 : -3;
}

int SurfMap::GenerateSphericalNoise(const FracParms& parms, RandomGeneratorInterface& generator, bool showProgress) {
  if (parms.type < kFracFBm || parms.type > kFracRidgedMultifractal) {
    platform::AfxMessageBox(platform::FormatC("Type %d surface not supported in spherical mode", parms.type));
    return -1;
  }
  if (!rows_) return -1;
  FracParms record(parms);
  FracNoise noise(&record, &generator);
  // The edges are the record's own longitudes and latitudes, not a box derived from its position
  // and size.
  SetEdges(parms.left, parms.right, parms.top, parms.bottom);
  const std::string text = "Generating spherical " + FracTypeName(parms.type) + " procedural surface";
  const int result = EvaluateSphericalNoiseRows(noise, record, width_, height_, showProgress, text,
                                                [this](int row, const double* values) { StoreAsHeights(*this, row, values); });
  UpdateMinMax(false);
  return result == 0 ? 0 : -3;
}

// Works in a separate field: generate, scale, then combine. The scale must come before the
// combine, so that it acts on the generated values and not on the existing heights.
bool SurfMap::CalculateFromFracParms(const FracParms& parms, bool showProgress) {
  if (!rows_) return false;
  // The generated field: every generator writes every sample, so only the expression needs the
  // heights as they are (curval, slope and facing read them from this surface).
  SurfMap field;
  if (field.SetSize(width_, height_) != 0) return false;
  bool generated;
  if (parms.type == kFracPlasma)
    generated = field.GeneratePlasma(parms.seed, parms.rf, parms.irf, showProgress);
  else
    generated = field.GenerateProcedural(parms, showProgress, this) >= 0;
  // A refusal or a cancel ends here with this surface's heights unchanged; the partial field is
  // dropped.
  if (!generated) return false;
  parms.scale.Apply(field);
  CombineField(*this, field, parms.combine);
  UpdateMinMax(false);
  return true;
}

// `field` must have at least the surface's rows and columns, as its rows are indexed without a
// check.
void CombineField(SurfMap& surface, const SurfMap& field, int operation) {
  const unsigned op = static_cast<unsigned>(operation);
  const float* const* source = field.GetRows();
  const int w = surface.GetWidth();
  core::ParallelRows(0, surface.GetHeight(), w, [&](int y) {
    const float* row = source[y];
    surface.SetRowSamples(y, 0, w, [row, op](int x, float old) { return CombineValues(old, row[x], op); });
  });
}

int GenerateModulationField(const FracParms& parms, const SurfMap& surface, SurfMap& field, float& minimum,
                            float& range) {
  const int w = surface.GetWidth(), h = surface.GetHeight();
  if (field.SetSize(w, h) != 0) return -2;
  // Plasma reports only true or false, so each of its failures is taken as a cancel.
  const int rc = parms.type == kFracPlasma ? (field.GeneratePlasma(parms.seed, parms.rf, parms.irf, true) ? 0 : -3)
                                           : field.GenerateProcedural(parms, true, &surface);
  if (rc == -3) return -1;
  // Only a refused record gets here, -3 having returned above. The field then holds the surface's
  // own heights, so the caller can carry on.
  if (rc < 0) core::ParallelRows(0, h, w, [&](int y) { std::copy_n(surface.GetRows()[y], w, field.GetRows()[y]); });
  float maximum;
  field.FindMinMax(minimum, maximum, false);
  // Callers divide by the range. Heights from 0.2 to 0.7 give 0.5; a field flat at 3 gives minimum
  // 3 and range 1, so (height - minimum) / range is 0 instead of a division by zero.
  range = std::fabs(maximum - minimum) < 1e-6f ? 1.0f : maximum - minimum;
  return 0;
}
