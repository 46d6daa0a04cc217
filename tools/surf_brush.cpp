/*
 * Builds a brush's mask from its parameters and blends the brush into a surface dab by dab. The
 * mask and scratch tables share one row-by-row cell layout of width * height, so a change of size
 * is only valid together with a rebuild. A plain dab runs SampleSource, which fills the scratch
 * table, and then BlendScratch, which writes it through the mask; a turned dab of constant value
 * goes straight from the mask to the surface. Smudging keeps its paint in the scratch table from
 * one dab to the next, so BeginStroke has to run before the first dab of a stroke. Reading a block
 * leaves the brush without tables, and dabs do nothing until EnsureTables has run.
 */
#include "tools/surf_brush.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <cstdio>

#include <png.h>

#include "core/lazy_instance.h"
#include "core/parallel_rows.h"
#include "core/png_image.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/tokenizer.h"
#include "generate/expression.h"
#include "generate/random_generator.h"
#include "platform/c_locale.h"
#include "platform/picture_loader.h"
#include "core/array2d.h"
#include "filters/blend.h"

namespace {

// constinit demands constant initialisation, so the holder is ready even for code that runs in
// static constructors elsewhere.
constinit core::LazyInstance<SurfBrush> gCurrentBrush;

// Cuts a side to 1..kMaxSide and makes it odd, so that cell side / 2 has equally many cells on
// both sides: 10 becomes 11, 0 becomes 1. The limit is itself odd, so setting the low bit cannot
// pass it (1024 becomes 1025).
int NormalSide(int side) {
  if (side < 1) return 1;
  if (side > BrushParms::kMaxSide) return BrushParms::kMaxSide;
  return side | 1;
}

}  // namespace

int SurfaceSource::Width() const { return surface_.GetWidth(); }
int SurfaceSource::Height() const { return surface_.GetHeight(); }
// Nothing is checked here: callers clip or clamp the row and the columns first, as SampleSource
// and BeginStroke do.
void SurfaceSource::ReadRow(int y, int x0, int x1, float* out) const {
  const float* row = surface_.GetRows()[y];
  std::copy(row + x0, row + x1, out);
}

// A virtual call in a constructor runs this class's Rebuild, even while a derived brush is being
// constructed.
SurfBrush::SurfBrush() { Rebuild(); }

SurfBrush::SurfBrush(const BrushParms& parms) : BrushParms(parms) { Rebuild(); }

// Emptying the mask is what makes HasTables false. clear() keeps the vectors' capacity, so a
// rebuild at the same size can reuse the memory.
int SurfBrush::FreeArrays() {
  data_.clear();
  mask_.clear();
  scratch_.clear();
  imageName_.clear();
  return 0;
}

// Settings without a parameter here, such as Flow, FileName and the kernel, keep their values. The
// new settings stay stored even when the returned build result is an error.
int SurfBrush::Set(int newWidth, int newHeight, int type, float value, float bias, const std::string& dataExpr,
                   const std::string& maskExpr) {
  width = newWidth;
  height = newHeight;
  Type = type;
  Value = value;
  Bias = bias;
  DataExpr = dataExpr;
  MaskExpr = maskExpr;
  return Rebuild();
}

int SurfBrush::SetParms(const BrushParms& parms) {
  // The assignment goes through the base class, so only the parameters are copied; the tables
  // still fit the old size until the Rebuild that follows.
  Parms() = parms;
  return Rebuild();
}

void SurfBrush::Normalise() {
  width = NormalSide(width);
  height = NormalSide(height);
  // The test is negated so that a NaN, which fails every ordered comparison, is replaced as well.
  if (!(std::fabs(Bias) >= 1e-4f)) Bias = 0.0001f;
  if (Bias >= 0.9999f) Bias = 0.9999f;
}

// Rebuild clears the stale mark before it builds, so a failed or cancelled build is not tried
// again here: the zeroed tables count as present and later calls return 0.
int SurfBrush::EnsureTables() { return stale_ || !HasTables() ? Rebuild() : 0; }

// Compiles both expressions before touching a cell, then evaluates them a whole row at a time into
// the tables that Rebuild has already sized and zeroed.
int SurfBrush::BuildExpressionShape() {
  std::string error;
  auto maskExpr = Parser::CompileExpression(MaskExpr, &error);
  auto dataExpr = Parser::CompileExpression(DataExpr, &error);
  if (!maskExpr || !dataExpr) return -5;
  const float W = float(width) * 0.5f, H = float(height) * 0.5f;
  // The cost of a cell grows with the expressions' text (a noise sum per term): enough of it and
  // the build is shown with its Cancel; the rows go out a team at a time, so Cancel is heard
  // within a few rows however slow a row is.
  const int64_t weight = int64_t(width) * int64_t(MaskExpr.size() + DataExpr.size() + 1);
  // With 15 characters of expression text a 1025 x 1025 brush weighs 1025 * 16 * 1025 =
  // 16,810,000, just above the limit of 16,777,216; the default 11 x 11 brush weighs 847 and is
  // built without the window.
  const bool shown = weight * height > (int64_t(1) << 24);
  core::RowLoop loop("Building brush mask", 10, shown);
  const unsigned seed = SharedRandomGenerator().GetSeed();
  std::vector<double> xs(static_cast<size_t>(width));
  std::vector<float> ixs(static_cast<size_t>(width));
  for (int c = 0; c < width; ++c) {
    // Positions run from -1 to just below 1: with 11 columns W is 5.5, so column 0 gives -1,
    // column 5 gives -0.09 and column 10 gives 0.82.
    xs[size_t(c)] = double((float(c) - W) / W);
    ixs[size_t(c)] = float(c);
  }
  // Runs on several threads at once. Each call writes only its own row of the tables and keeps its
  // buffers local; xs, ixs and the compiled expressions are shared.
  auto row = [&](int r) {
    // The generator is made from the seed and the row number, so a row's random values do not
    // depend on which thread computes it or in what order.
    RandomGeneratorFerrow rng = RandomGeneratorFerrow::ForRow(seed, r);
    Parser::EvalBlock block;
    block.common.y = double((float(r) - H) / H);
    block.common.iy = float(r);
    block.common.random = &rng;
    block.x = xs.data();
    block.ix = ixs.data();
    std::vector<double> mask(static_cast<size_t>(width)), data(static_cast<size_t>(width));
    maskExpr->EvaluateMany(block, width, mask.data());
    dataExpr->EvaluateMany(block, width, data.data());
    float* m = mask_.data() + size_t(r) * size_t(width);
    float* d = data_.data() + size_t(r) * size_t(width);
    for (int c = 0; c < width; ++c) {
      const double v = mask[size_t(c)];
      // A NaN fails v > 0 and becomes 0, so an undefined expression value paints nothing; 1.7 is
      // cut to 1. The data value is stored without a cut.
      m[c] = !(v > 0) ? 0.0f : v > 1 ? 1.0f : float(v);
      d[c] = float(data[size_t(c)]);
    }
  };
  // At least one row, or the loop below would never advance.
  const int team = std::max(1, core::RowTeamSize(height, weight));
  bool cancelled = false;
  for (int start = 0; start < height && !cancelled; start += team) {
    core::ParallelRows(start, std::min(height, start + team), weight, row);
    if (shown) cancelled = !loop.Step(std::min(height, start + team), height);
  }
  if (loop.Finish(!cancelled) == 0) return 0;
  // A half-built mask would paint a shape nobody asked for.
  std::fill(mask_.begin(), mask_.end(), 0.0f);
  std::fill(data_.begin(), data_.end(), 0.0f);
  return kBuildCancelled;
}

// Normalise comes first because the table sizes and the shape code use the corrected sides. The
// tables start as zeros, so a build that fails early leaves a mask that paints nothing. The
// revision rises even when the build fails, since the old tables are gone by then.
int SurfBrush::Rebuild() {
  Normalise();
  stale_ = false;
  ++revision_;
  FreeArrays();
  const size_t cells = size_t(width) * size_t(height);
  data_.assign(cells, 0.0f);
  mask_.assign(cells, 0.0f);
  scratch_.assign(cells, 0.0f);
  auto at = [&](int c, int r) { return size_t(r) * size_t(width) + size_t(c); };
  // Each form needs its own bit alone; with both bits set neither test matches and the procedural
  // shape is built.
  const int form = Type & (kExpressionForm | kImageForm);
  if (form == kExpressionForm) return BuildExpressionShape();
  if (form == kImageForm) return BuildImageShape();
  const float W = float(width) * 0.5f, H = float(height) * 0.5f;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const float nx = (float(c) - W) / W, ny = (float(r) - H) / H;
      float rad;
      // A side of one cell would give -1 as its position, (0 - 0.5) / 0.5, and so count as the
      // rim. Leaving that axis out keeps a one-cell round brush at full strength and lets a
      // one-row brush fade only along its length.
      if (width == 1 && height == 1) rad = 0.0f;
      else if (height == 1) rad = std::fabs(nx);
      else if (width == 1) rad = std::fabs(ny);
      else rad = std::sqrt(nx * nx + ny * ny);
      const float clamped = rad < 0 ? 0.0f : rad > 1 ? 1.0f : rad;
      // In an 11 x 11 round brush the centre cell (5, 5) has radius 0.129 and mask 0.871, cell
      // (10, 5) has radius 0.823 and mask 0.177, and cell (0, 5) lies just beyond 1 and gets 0.
      mask_[at(c, r)] = (Type & kRound) ? 1.0f - clamped : 1.0f;
      data_[at(c, r)] = 1.0f;
    }
  return 0;
}

// ---- the picture shapes ----

namespace {

// A brush cell's position along a picture side: cell i of n cells spans the picture's first to
// last pixel; a side of one cell takes the first.
double Along(int i, int cells, int pixels) { return cells > 1 ? double(i) * double(pixels - 1) / double(cells - 1) : 0.0; }

// The weights add up to 1, so white gives full strength and the result stays within 0..1 for
// channels in that range.
float Luminance(float r, float g, float b) { return 0.3f * r + 0.59f * g + 0.11f * b; }

}  // namespace

// Fills the mask with raw brightness through one of two readers, then inverts and clamps it in one
// place for both. An empty file name is no error: the mask stays zero and the result is 0.
int SurfBrush::BuildImageShape() {
  if (FileName.empty()) return 0;
  std::string lower = FileName;
  // The cast is needed because tolower is undefined for negative values, which a plain char beyond
  // ASCII may have.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const bool png = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".png") == 0;
  const int rc = png ? BuildPngShape() : BuildPictureShape();
  if (rc != 0) {
    std::fill(mask_.begin(), mask_.end(), 0.0f);
    return rc;
  }
  for (float& m : mask_) {
    if (InvertImage) m = 1.0f - m;
    m = !(m > 0) ? 0.0f : m > 1 ? 1.0f : m;
  }
  std::fill(data_.begin(), data_.end(), 1.0f);
  // Set only on success; FreeArrays emptied it before the build, so a failed picture leaves no
  // name behind.
  imageName_ = FileName;
  return 0;
}

// PNG pictures keep their full depth: 16-bit samples are read as such, and samples of 1, 2 and 4
// bits are stretched to the full range (a white pixel of a 1-bit picture paints at full
// strength). The nearest pixel of each cell is taken.
int SurfBrush::BuildPngShape() {
  std::FILE* file = std::fopen(FileName.c_str(), "rb");
  if (!file) return -1;
  PngReadOptions options;
  options.packing = true;
  // Palette samples are indices into a colour table, not brightness, so such a picture is turned
  // down by its header.
  options.checkHeader = [](const PngLayout& l) { return l.colourType == PNG_COLOR_TYPE_PALETTE ? -1 : 0; };
  PngPixels image;
  const int rc = ReadPngPixels(file, options, image);
  std::fclose(file);
  if (rc != 0) return -1;
  const PngLayout& l = image.layout;
  const int pw = int(l.width), ph = int(l.height), channels = l.channels;
  if (pw < 1 || ph < 1 || channels < 1) return -1;
  const bool wide = l.depth == 16;
  // Samples are divided by the largest value of the file's own depth: a 2-bit sample of 2 becomes
  // 2 / 3, and a 4-bit sample of 15 becomes 1.
  const double top = wide ? 65535.0 : image.fileDepth < 8 ? double((1 << image.fileDepth) - 1) : 255.0;
  auto sample = [&](int px, int py, int channel) {
    const uint8_t* p = image.pixels.data() + size_t(py) * l.rowBytes + size_t(px) * size_t(channels) * (wide ? 2 : 1);
    // PNG stores 16-bit samples with the high byte first, so they are put together by hand,
    // whatever the machine's byte order.
    const int v = wide ? (p[channel * 2] << 8) | p[channel * 2 + 1] : p[channel];
    return float(double(v) / top);
  };
  for (int i = 0; i < height; ++i) {
    // Brush rows count northwards, picture rows downwards from the top.
    const int py = ph - 1 - int(Along(i, height, ph));
    for (int j = 0; j < width; ++j) {
      // The position is truncated: cell 3 of 11 over 64 pixels lies at 18.9 and takes pixel 18.
      const int px = int(Along(j, width, pw));
      float m;
      switch (l.colourType) {
        case PNG_COLOR_TYPE_GRAY: m = sample(px, py, 0); break;
        // Alpha scales the strength, so fully transparent pixels leave the mask at 0 unless the
        // picture is inverted.
        case PNG_COLOR_TYPE_GRAY_ALPHA: m = sample(px, py, 0) * sample(px, py, 1); break;
        case PNG_COLOR_TYPE_RGB: m = Luminance(sample(px, py, 0), sample(px, py, 1), sample(px, py, 2)); break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
          m = Luminance(sample(px, py, 0), sample(px, py, 1), sample(px, py, 2)) * sample(px, py, 3);
          break;
        default: return -1;
      }
      mask_[Cell(j, i)] = m;
    }
  }
  return 0;
}

// Other pictures through the picture loader: each cell takes the brightness between the four
// pixels around its position, pixels beyond the picture counting as black.
int SurfBrush::BuildPictureShape() {
  platform::Picture picture;
  if (platform::LoadPictureFile(FileName, picture) != platform::kPictureOk) return -6;
  const int pw = picture.width, ph = picture.height;
  if (pw < 2 || ph < 2) return -7;
  // Rows counted from the picture's bottom row, as the brush's.
  auto brightness = [&](int px, int py) {
    // The last cell lies exactly on the last pixel, so its neighbour beyond the edge is asked for
    // but has weight 0; the black returned here does not darken the rim.
    if (px < 0 || py < 0 || px >= pw || py >= ph) return 0.0f;
    // The pixels are stored from the top row down, hence the flipped row. The lowest byte is
    // weighted as red, the next as green and the third as blue.
    const uint32_t c = picture.pixels[size_t(ph - 1 - py) * size_t(pw) + size_t(px)];
    return Luminance(float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f);
  };
  for (int i = 0; i < height; ++i) {
    const double fy = Along(i, height, ph);
    const int y0 = int(fy);
    const float ty = float(fy - y0);
    for (int j = 0; j < width; ++j) {
      const double fx = Along(j, width, pw);
      const int x0 = int(fx);
      const float tx = float(fx - x0);
      const float south = brightness(x0, y0) * (1 - tx) + brightness(x0 + 1, y0) * tx;
      const float north = brightness(x0, y0 + 1) * (1 - tx) + brightness(x0 + 1, y0 + 1) * tx;
      mask_[Cell(j, i)] = south * (1 - ty) + north * ty;
    }
  }
  return 0;
}

// ---- painting ----

void SurfBrush::ClearScratch() { std::fill(scratch_.begin(), scratch_.end(), 0.0f); }

// Loads the scratch table with the first paint that smudging drags along; without this the first
// dabs would mix in whatever the table held before.
int SurfBrush::BeginStroke(const BrushSource* source, double x, double y) {
  if (SourceKind() != kSmudge || !source || !HasTables() || source->Width() < 1 || source->Height() < 1) return 0;
  const int left = int(x) - width / 2, bottom = int(y) - height / 2;
  std::vector<float> row(1);
  for (int r = 0; r < height; ++r) {
    // Clamping repeats the edge samples for cells that hang over the source, so the whole scratch
    // table is filled with real heights.
    const int sy = std::clamp(bottom + r, 0, source->Height() - 1);
    for (int c = 0; c < width; ++c) {
      const int sx = std::clamp(left + c, 0, source->Width() - 1);
      // Samples are read singly because clamped columns can repeat and need not form a run.
      source->ReadRow(sy, sx, sx + 1, &scratch_[Cell(c, r)]);
    }
  }
  return 0;
}

int SurfBrush::Stamp(SurfMap* dest, double x, double y, const BrushSource* source, double sx, double sy,
                     double angle) {
  if (!dest || !dest->HasStorage() || !HasTables()) return 0;
  if (std::fabs(angle) > 0.0001 && SourceKind() == kConstant)
    return StampRotated(dest, float(x), float(y), source, float(sx), float(sy), float(angle));
  // The whole source is read into the scratch table before anything is written, so a dab that
  // reads the surface it paints does not pick up its own output.
  SampleSource(int(sx), int(sy), source);
  return BlendScratch(int(x), int(y), dest);
}

// The surface is read as it stands now, so overlapping dabs build on the results of earlier ones.
int SurfBrush::Stamp(SurfMap* dest, double x, double y, double angle) {
  if (!dest) return 0;
  SurfaceSource self(*dest);
  return Stamp(dest, x, y, &self, x, y, angle);
}

// Fills the scratch table according to the source kind. Constant and noise sources need no
// surface; the others write only the cells whose sample lies inside the source, and the rest keep
// their present scratch value.
bool SurfBrush::SampleSource(int sx, int sy, const BrushSource* source) {
  if (!HasTables()) return true;
  const int kind = SourceKind();
  if (kind == kConstant) {
    std::fill(scratch_.begin(), scratch_.end(), Value);
    return true;
  }
  if (kind == kUniformNoise || kind == kGaussianNoise) {
    RandomGeneratorFerrow& rng = SharedRandomGenerator();
    // One number is drawn for each cell, masked or not, so a dab advances the shared generator by
    // the brush's full cell count.
    for (float& v : scratch_) v = (kind == kUniformNoise ? rng.Uniform() : rng.Gaussian()) * Value;
    return true;
  }
  if (!source) return true;
  const int W = source->Width(), H = source->Height();
  const int left = sx - width / 2, bottom = sy - height / 2;
  // The cells whose source sample lies inside.
  const int c0 = std::clamp(-left, 0, width), c1 = std::clamp(W - left, c0, width);
  // With 11 rows and sy = 2, bottom is -3 and the first usable row is 3. At sy = -20 both limits
  // become 11, and the empty range ends the work below. Using r0 as the lower limit of r1 keeps
  // the range from turning negative.
  const int r0 = std::clamp(-bottom, 0, height), r1 = std::clamp(H - bottom, r0, height);
  if (c0 >= c1 || r0 >= r1) return true;
  if (kind == kConvolve) {
    // The kernel over a window of the source holding the cells and the samples their taps reach
    // (clipped to the source, whose edges the kernel clamps to).
    const int m = GetSize() / 2;
    // For a 5-wide kernel m is 2: a dab at column 20 with 11 columns covers 15..25 and the window
    // spans 13..27. The window is cut only where the source itself ends, so clamping at its edges
    // acts like clamping at the source's.
    const int wx0 = std::max(left + c0 - m, 0), wx1 = std::min(left + c1 + m, W);
    const int wy0 = std::max(bottom + r0 - m, 0), wy1 = std::min(bottom + r1 + m, H);
    SurfMap window;
    if (window.SetSize(wx1 - wx0, wy1 - wy0) != 0) return true;
    for (int y = wy0; y < wy1; ++y) source->ReadRow(y, wx0, wx1, window.GetRows()[y - wy0]);
    std::vector<float*> out(static_cast<size_t>(height));
    for (int r = 0; r < height; ++r) out[size_t(r)] = scratch_.data() + Cell(0, r);
    Apply(window, left + c0 - wx0, bottom + r0 - wy0, c1 - c0, r1 - r0, out.data(), c0, r0);
    return true;
  }
  std::vector<float> row(size_t(c1 - c0));
  for (int r = r0; r < r1; ++r) {
    source->ReadRow(bottom + r, left + c0, left + c1, row.data());
    float* cells = scratch_.data() + Cell(c0, r);
    if (kind == kSmudge) {
      // Flow is the share of carried paint that remains: with Flow 0.75, paint 10 over a height of
      // 2 becomes 0.25 * 2 + 0.75 * 10 = 8, which the next dab carries on. Flow 1 keeps the first
      // paint unchanged; Flow 0 copies the source.
      for (int c = 0; c < c1 - c0; ++c) cells[c] = (1.0f - Flow) * row[size_t(c)] + Flow * cells[c];
    } else {
      std::copy(row.begin(), row.end(), cells);
    }
  }
  return true;
}

int SurfBrush::BlendScratch(int x, int y, SurfMap* dest) {
  if (!dest || !dest->HasStorage() || !HasTables()) return 0;
  const int W = dest->GetWidth(), H = dest->GetHeight();
  const int left = x - width / 2, bottom = y - height / 2;
  // Clips the brush to the surface once, so the inner loop can index the rows without tests.
  const int c0 = std::clamp(-left, 0, width), c1 = std::clamp(W - left, c0, width);
  const int r0 = std::clamp(-bottom, 0, height), r1 = std::clamp(H - bottom, r0, height);
  float** rows = dest->GetRows();
  const unsigned mode = unsigned(Type);
  for (int r = r0; r < r1; ++r) {
    const float* m = mask_.data() + Cell(0, r);
    const float* v = scratch_.data() + Cell(0, r);
    const int row = bottom + r;
    for (int c = c0; c < c1; ++c) {
      if (std::fabs(m[c]) <= 1e-20f) continue;
      const int column = left + c;
      // The old height is read straight from the row, but the result must go through SetSample,
      // which applies the selection weighting.
      dest->SetSample(column, row, ApplyBlendOperation(rows[row][column], m[c], v[c], mode));
    }
  }
  return 0;
}

// Walks the brush's cells and sends each to the sample it lands on. For a quarter turn a cell 2 to
// the east (u = 2, v = 0) lands 2 to the north. Several cells may reach one sample, and each then
// blends over the result of the one before.
int SurfBrush::StampRotated(SurfMap* dest, float x, float y, const BrushSource*, float, float, float angle) {
  if (!dest || !dest->HasStorage() || !HasTables()) return 0;
  const float co = std::cos(angle), si = std::sin(angle);
  const int W = dest->GetWidth(), H = dest->GetHeight();
  const float hw = float(width) * 0.5f, hh = float(height) * 0.5f;
  float** rows = dest->GetRows();
  const unsigned mode = unsigned(Type);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const float m = mask_[Cell(c, r)];
      if (std::fabs(m) <= 1e-20f) continue;
      const float u = float(c) - hw, v = float(r) - hh;
      const float du = u * co - v * si, dv = u * si + v * co;
      const int column = int(du + x), row = int(dv + y);
      // Tested after truncation, so a position of -0.4 has already become column 0 and is painted.
      if (column < 0 || row < 0 || column >= W || row >= H) continue;
      const float next = SanitizeFloat(ApplyBlendOperation(rows[row][column], m, Value, mode));
      dest->SetSample(column, row, next);
    }
  return 0;
}

void SurfBrush::DabBounds(double x, double y, double angle, int& x0, int& y0, int& x1, int& y1) const {
  // This must stay the same choice as in Stamp, or the rectangle would describe another kind of
  // dab than the one painted.
  if (!(std::fabs(angle) > 0.0001 && SourceKind() == kConstant)) {
    x0 = int(x) - width / 2;
    y0 = int(y) - height / 2;
    x1 = x0 + width;
    y1 = y0 + height;
    return;
  }
  // The turned cells' extremes lie at the corners; truncation toward zero moves a cell by less
  // than one sample either way.
  const float co = std::cos(float(angle)), si = std::sin(float(angle));
  const float hw = float(width) * 0.5f, hh = float(height) * 0.5f;
  float minU = 1e30f, maxU = -1e30f, minV = 1e30f, maxV = -1e30f;
  for (float u : {-hw, float(width - 1) - hw})
    for (float v : {-hh, float(height - 1) - hh}) {
      const float du = u * co - v * si, dv = u * si + v * co;
      minU = std::min(minU, du);
      maxU = std::max(maxU, du);
      minV = std::min(minV, dv);
      maxV = std::max(maxV, dv);
    }
  x0 = int(std::floor(double(minU) + x)) - 1;
  // The end is exclusive and has one sample to spare: a largest position of 24.6 gives 26, so
  // columns up to 25 are covered.
  x1 = int(std::floor(double(maxU) + x)) + 2;
  y0 = int(std::floor(double(minV) + y)) - 1;
  y1 = int(std::floor(double(maxV) + y)) + 2;
}

// Five decimals are kept, so a Value of 0.123456 comes back as 0.12346, while the smallest
// positive Bias, 0.0001, survives. The order of the lines is free for ReadBlock, apart from the
// opening and closing keywords.
std::string SurfBrush::BlockText() const {
  using Parser::KeywordOf;
  namespace Kw = Parser::Kw;
  using platform::FormatC;
  std::string s = std::string(KeywordOf(Kw::Brush)) + "\n";
  s += FormatC("%s %0.5f\n", KeywordOf(Kw::Value), double(Value));
  s += FormatC("%s %d\n", KeywordOf(Kw::Xsize), width);
  s += FormatC("%s %d\n", KeywordOf(Kw::Ysize), height);
  s += FormatC("%s %0.5f\n", KeywordOf(Kw::Bias), double(Bias));
  s += FormatC("%s %d\n", KeywordOf(Kw::Type), Type);
  s += FormatC("%s %d\n", KeywordOf(Kw::AutoRotate), AutoRotate ? 1 : 0);
  s += FormatC("%s %d\n", KeywordOf(Kw::AllPoints), AllPoints ? 1 : 0);
  s += std::string(KeywordOf(Kw::MaskExpr)) + " " + Parser::QuotedString(MaskExpr) + "\n";
  s += std::string(KeywordOf(Kw::DataExpr)) + " " + Parser::QuotedString(DataExpr) + "\n";
  s += std::string(KeywordOf(Kw::FileName)) + " " + Parser::QuotedString(FileName) + "\n";
  s += FormatC("%s %0.5f\n", KeywordOf(Kw::Flow), double(Flow));
  s += FormatC("%s %d\n", KeywordOf(Kw::FadeSteps), FadeSteps);
  s += FormatC("%s %d\n", KeywordOf(Kw::InvertImage), InvertImage ? 1 : 0);
  s += ConvolutionKernel::BlockText();
  s += std::string(KeywordOf(Kw::BrushEnd)) + "\n";
  return s;
}

int SurfBrush::WriteBlock(std::FILE* file) const {
  return Parser::WriteBlockText(file, BlockText());
}

int SurfBrush::ReadBlock(Parser::Tokenizer& t) {
  using namespace Parser;
  if (t.GetKind() == Kw::Brush) t.NextToken();
  // The tables go before the sizes change, since cell positions computed with a new width would
  // not fit the old tables.
  FreeArrays();
  // A value no float can hold (2.8e57, inf) keeps the field's old value: it could not be
  // written back as read.
  auto number = [&](float& field) {
    double v = 0;
    if (TryReadNumber(t, v) && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
      field = static_cast<float>(v);
  };
  auto integer = [&](int& field) {
    int v = 0;
    if (TryReadInteger(t, v)) field = v;
  };
  auto flag = [&](bool& field) {
    int v = 0;
    // Any nonzero number counts as true.
    if (TryReadInteger(t, v)) field = v != 0;
  };
  auto text = [&](std::string& field) {
    // A token that is no string is left in place, so a keyword following a missing text is still
    // handled by the loop.
    if (t.GetKind() != kString) return;
    field = t.GetText();
    t.NextToken();
  };
  int rc = -1;
  for (bool done = false; !done;) {
    const int kind = t.GetKind();
    if (kind == kEndOfInput) break;
    if (kind == Kw::Kernel) {
      // Called with "Kernel" still the current token, unlike the fields below, whose keyword is
      // passed first.
      ConvolutionKernel::ReadBlock(t);
      continue;
    }
    if (kind == Kw::BrushEnd) {
      t.NextToken();
      rc = 0;
      break;
    }
    // Moving on before the switch means an unknown token is simply skipped and the loop makes
    // progress.
    t.NextToken();
    switch (kind) {
      case Kw::Bias: number(Bias); break;
      case Kw::Value: number(Value); break;
      case Kw::Flow: number(Flow); break;
      case Kw::Xsize: integer(width); break;
      case Kw::Ysize: integer(height); break;
      case Kw::Type: integer(Type); break;
      case Kw::FadeSteps: integer(FadeSteps); break;
      case Kw::AutoRotate: flag(AutoRotate); break;
      case Kw::AllPoints: flag(AllPoints); break;
      case Kw::InvertImage: flag(InvertImage); break;
      case Kw::MaskExpr: text(MaskExpr); break;
      case Kw::DataExpr: text(DataExpr); break;
      case Kw::FileName: text(FileName); break;
      default: break;
    }
  }
  // The shape is built when the brush is used: an expression shape may take far longer than its
  // text does to read.
  Normalise();
  FreeArrays();
  stale_ = true;
  ++revision_;
  // Fields read before an early end of the input keep their new values, and the brush is marked
  // for rebuilding in that case too.
  return rc;
}

SurfBrush& GetCurrentBrush() { return gCurrentBrush.Get(); }

// Takes ownership of the brush. A reference fetched earlier from GetCurrentBrush belongs to the
// former brush, so callers should fetch it again.
void SetCurrentBrush(std::unique_ptr<SurfBrush> brush) { gCurrentBrush.Set(std::move(brush)); }

void DeleteCurrentBrush() { gCurrentBrush.Reset(); }
