// The texture computations of SurfMap: grey maps, colour encodings, edge clean-up and the contour
// map. Rows run in parallel in blocks (core/parallel_rows.h); between blocks the progress is updated
// and the cancel flag polled, so every pixel written is the serial loop's pixel.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "shading/color_hsv.h"
#include "shading/light_parms.h"
#include "shading/shade_math.h"
#include "shading/texture_contour_tracer.h"
#include "shading/texture_rect.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Computations that run both on their own and inside a larger one (a texture recompute) pump
// either way, or only while they show their own progress.
constexpr bool kPumpAlways = true;
constexpr bool kPumpWithProgress = false;

// Half-open, so a loop runs from x0 up to but not including x1 and x1 - x0 is the row width.
// Clipping can leave reversed edges, which Empty also reports.
struct Area {
  int x0, y0, x1, y1;  // half-open
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// A null rectangle means the whole surface. Otherwise each edge is cut to the surface: on a width
// of 100, left -5 and right 10 become 0..10, while left 120 and right 130 become 120..100, which
// counts as empty.
Area Clip(const TextureRect* rect, int width, int height) {
  Area a{0, 0, width, height};
  if (rect) {
    a.x0 = std::max(rect->left, 0);
    a.y0 = std::max(rect->top, 0);
    a.x1 = std::min(rect->right, width);
    a.y1 = std::min(rect->bottom, height);
  }
  return a;
}

// The colour has red in its low byte, as PackRGB builds it, while the row stores blue, green, red,
// 0. So 0x0000FF, pure red, is written as 0, 0, 255, 0. The 64-bit cast keeps the byte offset from
// being computed in int.
inline void PutWord(uint8_t* row, int x, uint32_t colour) {
  uint8_t* p = row + int64_t(x) * 4;
  p[0] = uint8_t(colour >> 16);
  p[1] = uint8_t(colour >> 8);
  p[2] = uint8_t(colour);
  p[3] = 0;
}

// Multiplying by 0x010101 copies the byte into all three channels: 0x80 becomes 0x808080. The mask
// keeps higher bits from spilling into the neighbouring channels.
inline void PutGrey(uint8_t* row, int x, uint32_t grey) { PutWord(row, x, (grey & 0xFF) * 0x010101u); }

inline uint32_t LowByte(double v) { return static_cast<uint32_t>(shading::TruncSat(v)) & 0xFFu; }

}  // namespace

// A sample exactly at the level counts as sea. A NaN sample fails the comparison and is painted as
// land. With no texture, no samples or an empty area the method returns 0 and draws nothing.
int SurfMap::ComputeSeaMask(const TextureRect* rect, bool seaWhite, float level, bool progress) {
  VideoBuffer* tex = GetTexture();
  const Area a = Clip(rect, width_, height_);
  if (!tex || tex->IsEmpty() || !rows_ || a.Empty()) return 0;
  const uint32_t sea = seaWhite ? 255 : 0, land = seaWhite ? 0 : 255;
  core::RowLoop loop("Calculating Sea Mask", 9, progress, kPumpAlways);
  return loop.Finish(loop.Parallel(a.y0, a.y1, a.x1 - a.x0, [&](int y) {
    uint8_t* out = tex->GetRow(y);
    for (int x = a.x0; x < a.x1; ++x) PutGrey(out, x, rows_[y][x] <= level ? sea : land);
  }));
}

// FindMinMax is called without the rectangle, so the grey scale does not depend on which part is
// redrawn. It must succeed before any pixel is written; otherwise the result is -1 and the texture
// is unchanged.
int SurfMap::ComputeHeightMap(const TextureRect* rect, bool progress) {
  VideoBuffer* tex = GetTexture();
  const Area a = Clip(rect, width_, height_);
  if (!tex || tex->IsEmpty() || !rows_ || a.Empty()) return 0;
  float mn = 0, mx = 0;
  if (FindMinMax(mn, mx, progress) != 0) return -1;
  // A flat surface gets factor 0, which avoids a division by zero and paints it black. For heights
  // 100 to 300 the factor is 1.275, so a height of 200 gives 127.5, stored as 127.
  const float k = mx == mn ? 0.0f : 255.0f / (mx - mn);
  core::RowLoop loop("Calculating height map", 7, progress, kPumpAlways);
  return loop.Finish(loop.Parallel(a.y0, a.y1, a.x1 - a.x0, [&](int y) {
    uint8_t* out = tex->GetRow(y);
    for (int x = a.x0; x < a.x1; ++x) PutGrey(out, x, LowByte((rows_[y][x] - mn) * k));
  }));
}

// Works in one pass, or two with stretch. The first pass draws the plain map and gathers each
// row's extremes; the second redraws it with the smallest to largest value spread over 0..255.
int SurfMap::ComputeSlopeMap(const TextureRect* rect, bool progress, bool stretch, float* minimum, float* maximum) {
  VideoBuffer* tex = GetTexture();
  const Area a = Clip(rect, width_, height_);
  if (!tex || tex->IsEmpty() || !rows_ || a.Empty()) return 0;
  // The value is the normal's angle above the horizontal, divided by a right angle: 1 for level
  // ground, 0 for a vertical face. Level ground is therefore white, and a 45 degree slope gives
  // 0.5, grey 127.
  auto slopeOf = [this](int x, int y, bool absolute) {
    float n[3];
    GetNormal(x, y, n, 1.0f);
    const float nz = absolute ? std::fabs(n[2]) : n[2];
    const float s = std::atan2(nz, std::sqrt(n[0] * n[0] + n[1] * n[1])) * 0.63661975f;
    return s > 0.0f ? s : 0.0f;  // NaN and negative slopes count as 0
  };
  const int rowsInArea = a.y1 - a.y0;
  // One element per row lets parallel rows record their extremes without a lock. The starting
  // values 1 and 0 are neutral, so rows skipped by a cancel do not affect the merged result.
  std::vector<float> rowMin(rowsInArea, 1.0f), rowMax(rowsInArea, 0.0f);
  core::RowLoop gather(stretch ? "Gathering slope information" : "Calculating slope map", 7, progress,
                      kPumpWithProgress);
  bool completed = gather.Parallel(a.y0, a.y1, a.x1 - a.x0, [&](int y) {
    uint8_t* out = tex->GetRow(y);
    float lo = 1.0f, hi = 0.0f;
    for (int x = a.x0; x < a.x1; ++x) {
      const float s = slopeOf(x, y, false);
      lo = std::min(lo, s);
      hi = std::max(hi, s);
      PutGrey(out, x, LowByte(s * 255.0f));
    }
    rowMin[y - a.y0] = lo;
    rowMax[y - a.y0] = hi;
  });
  gather.End();
  float smallest = 1.0f, largest = 0.0f;
  for (int i = 0; i < rowsInArea; ++i) {
    smallest = std::min(smallest, rowMin[i]);
    largest = std::max(largest, rowMax[i]);
  }
  // Scaling by 90 turns the fraction back into degrees, with 90 for level ground. Both outputs are
  // optional, and they are filled even when the pass was cancelled, then from the finished rows
  // alone.
  if (minimum) *minimum = smallest * 90.0f;
  if (maximum) *maximum = largest * 90.0f;
  if (!stretch || !completed) return gather.Finish(completed);
  // The fallback factor avoids dividing by zero when all slopes are equal. With extremes 0.5 and
  // 1.0 the factor is 510, so a slope of 0.75 becomes 127.
  const float k = smallest < largest ? 255.0f / (largest - smallest) : 255.0f;
  core::RowLoop loop("Calculating slope map", 7, progress, kPumpWithProgress);
  return loop.Finish(loop.Parallel(a.y0, a.y1, a.x1 - a.x0, [&](int y) {
    uint8_t* out = tex->GetRow(y);
    for (int x = a.x0; x < a.x1; ++x) PutGrey(out, x, LowByte((slopeOf(x, y, true) - smallest) * k));
  }));
}

int SurfMap::ComputePhaseMap(const TextureRect* rect, bool progress) {
  VideoBuffer* tex = GetTexture();
  const Area a = Clip(rect, width_, height_);
  if (!tex || tex->IsEmpty() || !rows_ || a.Empty()) return 0;
  core::RowLoop loop("Calculating phase map", 7, progress, kPumpWithProgress);
  return loop.Finish(loop.Parallel(a.y0, a.y1, a.x1 - a.x0, [&](int y) {
    uint8_t* out = tex->GetRow(y);
    for (int x = a.x0; x < a.x1; ++x) {
      float n[3];
      GetNormal(x, y, n, 1.0f);
      // Subtracting the angle from pi moves it from -pi..pi to 0..2 pi, and 40.58451 is 255 / (2
      // pi), so a full turn fills one byte. A normal with n[0] = 1 and n[1] = 0 gives pi / 2, grey
      // 63.
      PutGrey(out, x, LowByte((3.1415927f - std::atan2(n[0], n[1])) * 40.58451f));
    }
  }));
}

int SurfMap::ComputeGrayLightMap(const TextureRect* rect, float azimuth, float elevation, bool progress) {
  VideoBuffer* tex = GetTexture();
  const Area a = Clip(rect, width_, height_);
  if (!tex || tex->IsEmpty() || !rows_ || a.Empty()) return 0;
  // Azimuth runs clockwise from north, while rows grow downwards. Taking off 90 degrees makes
  // azimuth 0 point to (0, -1), up the image, and azimuth 90 to (1, 0), right.
  const double az = (azimuth - 90.0) * kPi / 180.0, el = elevation * kPi / 180.0;
  const float sun[3] = {static_cast<float>(std::cos(az) * std::cos(el)),
                        static_cast<float>(std::sin(az) * std::cos(el)), static_cast<float>(std::sin(el))};
  core::RowLoop loop("Calculating gray light map", 7, progress, kPumpAlways);
  return loop.Finish(loop.Parallel(a.y0, a.y1, a.x1 - a.x0, [&](int y) {
    uint8_t* out = tex->GetRow(y);
    for (int x = a.x0; x < a.x1; ++x) {
      float n[3];
      GetNormal(x, y, n, 1.0f);
      // The dot product of normal and sun direction is the brightness. It is negative on faces
      // turned away from the sun, so it is clamped to black here; LowByte would wrap it to a
      // bright grey.
      const int v = std::clamp(shading::TruncSat((n[1] * sun[1] + n[0] * sun[0] + n[2] * sun[2]) * 255.0f), 0, 255);
      PutGrey(out, x, static_cast<uint32_t>(v));
    }
  }));
}

// Returns the largest absolute height difference between a sample and its eight neighbours: 10
// beside 7 and 14 gives 4. At the border the clamped indices reread samples inside the surface. A
// NaN difference is ignored, because std::max then keeps its first argument. The column and row
// must lie on the surface.
float SurfMap::RelativeElevationAt(int column, int row) const {
  const float h = rows_[row][column];
  float best = 0.0f;
  for (int dy = -1; dy <= 1; ++dy) {
    const int r = std::clamp(row + dy, 0, height_ - 1);
    for (int dx = -1; dx <= 1; ++dx) {
      const int c = std::clamp(column + dx, 0, width_ - 1);
      best = std::max(best, std::fabs(h - rows_[r][c]));
    }
  }
  return best;
}

// The first pass only measures the extremes and the second draws. No values are kept between them,
// so RelativeElevationAt runs twice for each pixel.
int SurfMap::ComputeRelativeElevation(const TextureRect* rect, bool progress) {
  VideoBuffer* tex = GetTexture();
  const Area a = Clip(rect, width_, height_);
  if (!tex || tex->IsEmpty() || !rows_ || a.Empty()) return 0;
  const int n = a.y1 - a.y0;
  std::vector<float> rowMin(n, 1e10f), rowMax(n, -1e10f);
  core::ParallelRows(a.y0, a.y1, a.x1 - a.x0, [&](int y) {
    float lo = 1e10f, hi = -1e10f;
    for (int x = a.x0; x < a.x1; ++x) {
      const float v = RelativeElevationAt(x, y);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    rowMin[y - a.y0] = lo;
    rowMax[y - a.y0] = hi;
  });
  float smallest = 1e10f, largest = -1e10f;
  for (int i = 0; i < n; ++i) {
    smallest = std::min(smallest, rowMin[i]);
    largest = std::max(largest, rowMax[i]);
  }
  // The small term keeps the factor finite when all values are equal; the difference it multiplies
  // is then 0, so the area turns black.
  const float k = 255.0f / (largest - smallest + 1e-6f);
  core::RowLoop loop("Calculating Relative Elevation Image", 7, progress, kPumpWithProgress);
  return loop.Finish(loop.Parallel(a.y0, a.y1, a.x1 - a.x0, [&](int y) {
    uint8_t* out = tex->GetRow(y);
    for (int x = a.x0; x < a.x1; ++x)
      PutGrey(out, x, static_cast<uint32_t>(std::clamp(shading::TruncSat((RelativeElevationAt(x, y) - smallest) * k), 0, 255)));
  }));
}

namespace {

// The whole-surface computations: every texture pixel from its sample.
template <typename PixelOf>
int WholeSurface(SurfMap& map, const char* text, PixelOf&& pixelOf) {
  VideoBuffer* tex = map.GetTexture();
  if (!tex || tex->IsEmpty() || !map.GetRows()) return 0;
  // The surface and the texture may differ in size, so only the part they share is drawn. The rows
  // run in parallel, so pixelOf must not write to shared state without protection.
  const int w = std::min(map.GetWidth(), tex->GetWidth());
  const int h = std::min(map.GetHeight(), tex->GetHeight());
  core::RowLoop loop(text, 7, true, kPumpAlways);
  return loop.Finish(loop.Parallel(0, h, w, [&](int y) {
    uint8_t* out = tex->GetRow(y);
    for (int x = 0; x < w; ++x) PutWord(out, x, pixelOf(x, y));
  }));
}

}  // namespace

int SurfMap::ComputeQuiltMap(float scale, float offset) {
  return WholeSurface(*this, "Calculating quilt map", [&](int x, int y) {
    float n[3];
    GetNormal(x, y, n, 1.0f);
    // The factor is 2 / pi, so at scale 1 a quarter turn spans 255 steps, and LowByte wraps the
    // rest into repeating bands. With offset 0, a 45 degree direction gives 127, while half a turn
    // gives 510, which wraps to 254.
    const double v = (std::atan2(n[1], n[0]) * 0.6366197723675814 * scale + offset) * 255.0;
    return LowByte(v) * 0x010101u;
  });
}

int SurfMap::ComputeNormalMap(float z) {
  return WholeSurface(*this, "Calculating normal map", [&](int x, int y) {
    float n[3];
    GetNormal(x, y, n, z);
    // Maps a component from -1..1 to a byte: -1 becomes 1, 0 becomes 128 and 1 becomes 255. The x,
    // y and z parts go to red, green and blue.
    return shading::PackRGB(LowByte(n[0] * 127.0f + 128.0f), LowByte(n[1] * 127.0f + 128.0f),
                            LowByte(n[2] * 127.0f + 128.0f));
  });
}

int SurfMap::ComputePFAngleMap(float z) {
  return WholeSurface(*this, "Calculating PF Angle Map", [&](int x, int y) {
    float n[3];
    GetNormal(x, y, n, z);
    // Dividing by the length gives acos a proper cosine even if the normal is not of unit length.
    // A zero-length normal yields NaN, which ChannelByte stores as 0.
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Red is the direction in the plane, reversed and folded into one turn by fmod, then scaled so
    // a full turn is 255. A normal along +y gives three quarters of a turn, 191; one along -y
    // gives a quarter, 63.
    const float red = std::fmod(6.2831855f - std::atan2(n[1], n[0]), 6.2831855f) * 0.15915494f * 255.0f;
    // Blue is the normal's elevation, doubled and shifted by pi so that -90..90 degrees covers the
    // full turn. A horizontal normal gives pi, stored as 127.
    const float blue = ((1.5707964f - std::acos(n[2] / len)) * 2.0f + 3.1415927f) * 0.15915494f * 255.0f;
    return shading::PackRGB(shading::ChannelByte(red), 0, shading::ChannelByte(blue));
  });
}

int SurfMap::ComputeRG16Image() {
  // The scale relies on the stored minimum_ and maximum_, which must match the samples. The small
  // term prevents a division by zero on a flat surface.
  const float k = static_cast<float>(65535.0 / (double(maximum_) - double(minimum_) + 1e-6));
  return WholeSurface(*this, "Calculating RG16 Image", [&](int x, int y) {
    // The 16-bit value goes out as a packed colour: low byte in red, high byte in green, blue 0.
    // For heights 0 to 200, a height of 100 gives 32767, or red 255 and green 127. A reader
    // rebuilds it as red + 256 * green.
    return static_cast<uint32_t>(std::clamp(shading::TruncSat((rows_[y][x] - minimum_) * k), 0, 65535));
  });
}

int SurfMap::ComputeRGB24Image() {
  const float k = static_cast<float>(16777215.0 / (double(maximum_) - double(minimum_) + 1e-6));
  return WholeSurface(*this, "Calculating RGB24 Image", [&](int x, int y) {
    // Same packing as the RG16 image, with the top eight bits in blue. The clamp keeps rounding at
    // the maximum from running past 24 bits.
    return static_cast<uint32_t>(std::clamp(shading::TruncSat((rows_[y][x] - minimum_) * k), 0, 16777215));
  });
}

int SurfMap::TransferTextureComponents(int mode) {
  VideoBuffer* tex = GetTexture();
  if (!tex || tex->IsEmpty()) return 0;
  const Selection* sel = GetSelection();
  const bool weighted = sel && sel->IsActive();
  const int w = tex->GetWidth(), h = tex->GetHeight();
  core::RowLoop loop("Calculating Texture Component", 7, true, kPumpAlways);
  return loop.Finish(loop.Parallel(0, h, w, [&](int y) {
    uint8_t* out = tex->GetRow(y);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = out + int64_t(x) * 4;
      // The old channels are saved before the pixel is overwritten in place. Bytes are stored blue
      // first, hence the reversed indices here and in the write below.
      const float old[3] = {float(p[2]), float(p[1]), float(p[0])};
      ColorHSV c = ColorHSV::FromPacked(shading::PackRGB(p[2], p[1], p[0]));
      RGBToHSV(c);
      const float r = c.red, g = c.green, b = c.blue;
      // Hue runs 0..6 and is negative for a grey, so this brings it to 0..1 with grey treated as
      // 0.
      const float hue = std::max(c.hue, 0.0f) / 6.0f;
      float nv[3];
      switch (mode) {
        case 0: nv[0] = r, nv[1] = b, nv[2] = g; break;
        case 1: nv[0] = g, nv[1] = r, nv[2] = b; break;
        case 2: nv[0] = g, nv[1] = b, nv[2] = r; break;
        case 3: nv[0] = b, nv[1] = r, nv[2] = g; break;
        case 4: nv[0] = b, nv[1] = g, nv[2] = r; break;
        case 5: nv[0] = hue, nv[1] = c.saturation, nv[2] = c.value; break;
        // Reverses mode 5, reading red, green and blue as hue, saturation and value. A pixel whose
        // channels agree within 1e-5 is kept as that grey, using the negative hue as the marker
        // for no colour.
        case 6: {
          ColorHSV in;
          const bool grey = std::fabs(r - g) <= 1e-5f && std::fabs(g - b) <= 1e-5f && std::fabs(r - b) <= 1e-5f;
          in.hue = grey ? -1.0f : 6.0f * r;
          in.saturation = g;
          in.value = grey ? r : b;
          HSVToRGB(in);
          nv[0] = in.red, nv[1] = in.green, nv[2] = in.blue;
          break;
        }
        // The weights add up to 1, so white stays white. Pure green gives 0.59, stored as 150.
        case 7: nv[0] = nv[1] = nv[2] = 0.3f * r + 0.59f * g + 0.11f * b; break;
        case 8: nv[0] = nv[1] = nv[2] = r; break;
        case 9: nv[0] = nv[1] = nv[2] = g; break;
        case 10: nv[0] = nv[1] = nv[2] = b; break;
        case 11: nv[0] = nv[1] = nv[2] = hue; break;
        case 12: nv[0] = nv[1] = nv[2] = c.saturation; break;
        case 13: nv[0] = nv[1] = nv[2] = c.value; break;
        default: nv[0] = r, nv[1] = g, nv[2] = b; break;
      }
      float wgt = 1.0f;
      // The selection byte sets the blend: 0 keeps the old channel and 255 takes the new one. At
      // 128, old 100 and new 200 give 150. Pixels outside the selection's own size get full
      // weight.
      if (weighted && x < sel->GetWidth() && y < sel->GetHeight()) wgt = float(sel->GetByte(x, y)) / 255.0f;
      for (int k = 0; k < 3; ++k) {
        const float v = shading::Clamp01f(nv[k]) * 255.0f;
        p[2 - k] = static_cast<uint8_t>(shading::TruncSat(old[k] + wgt * (v - old[k])));
      }
    }
  }));
}

// Draws the lines level by level on the texture's canvas, without clearing it first, so they lie
// on top of the pixels already there.
int SurfMap::ComputeContourMap(float interval, const LightParms& light) {
  // One contour map at a time; the progress pump may re-enter on the same thread.
  static std::recursive_mutex lock;
  std::lock_guard<std::recursive_mutex> guard(lock);
  VideoBuffer* tex = GetTexture();
  if (!tex || tex->IsEmpty() || !rows_) return 0;
  // Only the size of the interval matters, so a negative one acts like its positive counterpart.
  // No levels means nothing to draw, and the method returns before asking for the canvas.
  const std::vector<float> levels = ContourMultiples(minimum_, maximum_, std::fabs(interval));
  if (levels.empty()) return 0;
  platform::Canvas* canvas = tex->GetMemDC();
  if (!canvas) return 0;
  TextureContourTracer tracer(rows_, width_, height_);
  tracer.canvas = canvas;
  tracer.bottomRow = height_ - 1;
  tracer.filled = false;
  const ContourRect area{0, 0, width_ - 1, height_ - 1};
  core::RowLoop loop("Calculating basic contour map", 7);
  bool completed = true;
  for (size_t i = 0; i < levels.size() && completed; ++i) {
    // The pen must be set before Trace, because the tracer draws on this same canvas. Each line
    // takes the light's colour for its height.
    canvas->SetPen(light.ColorAtHeight(levels[i]), 1);
    if (tracer.Trace(levels[i], area) < 0) break;
    completed = loop.Step(int64_t(i) + 1, int64_t(levels.size()));
  }
  return loop.Finish(completed);
}

// Paints the outermost pixels with colour 0. The corners are written twice, which does no harm,
// and on a texture one pixel wide both columns are the same one.
int SurfMap::ClearTextureEdges() {
  VideoBuffer* tex = GetTexture();
  if (!tex || tex->IsEmpty()) return 0;
  const int w = tex->GetWidth(), h = tex->GetHeight();
  for (int x = 0; x < w; ++x) {
    tex->SetPixel(x, 0, 0);
    tex->SetPixel(x, h - 1, 0);
  }
  for (int y = 0; y < h; ++y) {
    tex->SetPixel(0, y, 0);
    tex->SetPixel(w - 1, y, 0);
  }
  return 0;
}

// Copies the neighbouring inner pixel onto each edge pixel. From three pixels each way upwards the
// sources are inner pixels that are never written here, so the order of the loops does not matter.
int SurfMap::FluffTextureEdges() {
  VideoBuffer* tex = GetTexture();
  if (!tex || tex->IsEmpty()) return 0;
  const int w = tex->GetWidth(), h = tex->GetHeight();
  for (int x = 1; x < w - 1; ++x) {
    tex->SetPixel(x, 0, tex->GetPixel(x, 1));
    tex->SetPixel(x, h - 1, tex->GetPixel(x, h - 2));
  }
  for (int y = 1; y < h - 1; ++y) {
    tex->SetPixel(0, y, tex->GetPixel(1, y));
    tex->SetPixel(w - 1, y, tex->GetPixel(w - 2, y));
  }
  // The loops above leave out the corners, which have no single inner neighbour straight across,
  // so each takes the pixel diagonally inside it.
  tex->SetPixel(0, 0, tex->GetPixel(1, 1));
  tex->SetPixel(w - 1, 0, tex->GetPixel(w - 2, 1));
  tex->SetPixel(0, h - 1, tex->GetPixel(1, h - 2));
  tex->SetPixel(w - 1, h - 1, tex->GetPixel(w - 2, h - 2));
  return 0;
}
