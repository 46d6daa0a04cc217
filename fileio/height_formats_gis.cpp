// USGS DEM, DTED cells, Terragen, Vistapro, Binary Terrain and CSV text.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/kept_dialog.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "fileio/byte_order.h"
#include "fileio/geo_import.h"
#include "fileio/height_formats.h"
#include "platform/c_locale.h"
#include "platform/read_guard.h"

namespace FileOperations {
namespace {

std::string Num(uint64_t v) { return std::to_string(v); }
std::string Real(double v) { return platform::FormatC("%.10g", v); }

// A real number from a fixed-width text field, with Fortran's "D" exponents; NaN when the field
// holds none.
double FieldReal(const char* text, size_t width) {
  std::string s(text, width);
  for (char& c : s)
    if (c == 'D' || c == 'd') c = 'E';
  double v = 0;
  return platform::ParseDoubleC(s, v) ? v : std::nan("");
}

// ---- text cursor of the USGS DEM B records: scanf's "%6d" and "%24c" --------------------------
class TextCursor {
 public:
  TextCursor(const uint8_t* data, uint64_t size, uint64_t pos) : data_(data), size_(size), pos_(pos) {}
  // Skips white space, then reads an optional sign and up to `width` characters of digits.
  bool Int(int width, long long& value) {
    while (pos_ < size_ && std::isspace(data_[pos_])) ++pos_;
    uint64_t end = std::min<uint64_t>(size_, pos_ + uint64_t(width));
    uint64_t p = pos_;
    bool negative = false;
    if (p < end && (data_[p] == '-' || data_[p] == '+')) negative = data_[p++] == '-';
    if (p >= end || !std::isdigit(data_[p])) return false;
    long long v = 0;
    while (p < end && std::isdigit(data_[p])) v = v * 10 + (data_[p++] - '0');
    pos_ = p;
    value = negative ? -v : v;
    return true;
  }
  // The next `width` characters as a real (no white space skipped first); `text` (may be null)
  // takes the characters.
  bool Chars(int width, double& value, std::string* text = nullptr) {
    if (size_ - pos_ < uint64_t(width)) return false;
    value = FieldReal(reinterpret_cast<const char*>(data_ + pos_), size_t(width));
    if (text) text->assign(reinterpret_cast<const char*>(data_ + pos_), size_t(width));
    pos_ += uint64_t(width);
    return true;
  }
  uint64_t Left() const { return size_ - pos_; }
  uint64_t Position() const { return pos_; }

 private:
  const uint8_t* data_;
  uint64_t size_;
  uint64_t pos_;
};

long FieldInt(const uint8_t* field, size_t width) {
  std::string s(reinterpret_cast<const char*>(field), width);
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  return end == s.c_str() ? -1 : v;
}

}  // namespace

// ---- USGS DEM -------------------------------------------------------------------------------

FileIODEM::FileIODEM() : FileIOWithInfo("USGS DEM Surface", "USGS DEM Surface (*.dem)", "*.dem", ReadSurface) {}

namespace {

// One B record: where its elevations start and how many it holds.
struct DEMProfile {
  long long column = 0;  // from 1
  long long count = 0;
  double x = 0, y = 0, datum = 0;
  uint64_t elevations = 0;  // offset of the first elevation's text
};

// The B record at the cursor, its elevations passed over (their text is read again when stored).
int ReadProfileHead(TextCursor& text, int index, DEMProfile& profile) {
  const std::string which = "profile " + std::to_string(index + 1);
  long long rowId, columnId, m, n;
  if (!text.Int(6, rowId) || !text.Int(6, columnId) || !text.Int(6, m) || !text.Int(6, n))
    return Refuse("the file ends before " + which + "'s B record");
  double reals[5];
  std::string fields[5];
  for (int k = 0; k < 5; ++k)
    if (!text.Chars(24, reals[k], &fields[k])) return Refuse(which + " is cut short");
  const long long count = std::max(m, n);
  if (count < 1 || uint64_t(count) > text.Left() / 2) return Refuse(which + " claims " + std::to_string(count) + " elevations");
  const char* names[3] = {"first x", "first y", "local datum elevation"};
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(reals[k])) {
      std::string shown;
      for (char c : fields[k]) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
      return Refuse(which + "'s " + names[k] + " \"" + shown + "\" is not a number");
    }
  profile.column = columnId;
  profile.count = count;
  profile.x = reals[0];
  profile.y = reals[1];
  profile.datum = reals[2];
  profile.elevations = text.Position();
  for (long long k = 0; k < count; ++k) {
    long long v;
    if (!text.Int(6, v)) return Refuse(which + " ends after " + std::to_string(k) + " of its " + std::to_string(count) + " elevations");
  }
  return 0;
}

}  // namespace

int DecodeUSGSDEM(const uint8_t* data, uint64_t size, HeightGrid& grid) {
  if (size < 1024) return Refuse("the 1024-byte A record is cut short (" + Num(size) + " bytes)");
  const char* a = reinterpret_cast<const char*>(data);
  const long groundSystem = FieldInt(data + 156, 6), planeUnits = FieldInt(data + 528, 6);
  if (groundSystem != 0 || planeUnits != 3)
    return Refuse("ground system " + std::to_string(groundSystem) + " in units " + std::to_string(planeUnits) +
                  " (only geographic DEMs in arc-seconds are read)");
  const double xres = FieldReal(a + 816, 12), yres = FieldReal(a + 828, 12);
  const double zres = FieldReal(a + 840, 12);
  if (!(xres > 0) || !(yres > 0) || !std::isfinite(xres) || !std::isfinite(yres))
    return Refuse("a spatial resolution of " + Real(xres) + " x " + Real(yres));
  if (!(zres > 0) || !std::isfinite(zres))
    return Refuse("the A record's z resolution \"" + std::string(a + 840, 12) + "\" is not a positive number");
  double corner[8];
  for (int k = 0; k < 8; ++k) corner[k] = FieldReal(a + 546 + 24 * k, 24);  // SW, NW, NE, SE
  for (double c : corner)
    if (!std::isfinite(c)) return Refuse("a corner coordinate of the A record is not a number");
  // The grid is what the profiles hold: the A record's count of them, each B record's own column,
  // first post and count. (The corners over a resolution the record keeps rounded to seven
  // digits can come out a post short.)
  const long profiles = FieldInt(data + 858, 6);
  if (profiles < 1 || profiles > SurfMap::kMaxSide)
    return Refuse("the A record's count of profiles \"" + std::string(a + 858, 6) + "\" is not 1 to " +
                  std::to_string(SurfMap::kMaxSide));
  if (uint64_t(profiles) > (size - 1024) / 146)  // a B record's head alone is 144 characters
    return Refuse(std::to_string(profiles) + " profiles, more than the file's " + Num(size) + " bytes hold");
  std::vector<DEMProfile> heads(static_cast<size_t>(profiles));
  TextCursor text(data, size, 1024);
  double south = 0;
  for (long p = 0; p < profiles; ++p) {
    if (ReadCancelled()) return -1;
    DEMProfile& h = heads[size_t(p)];
    if (int rc = ReadProfileHead(text, int(p), h); rc < 0) return rc;
    if (h.column < 1 || h.column > profiles)
      return Refuse("profile " + std::to_string(p + 1) + " names column " + std::to_string(h.column) + " of " +
                    std::to_string(profiles));
    south = p == 0 ? h.y : std::min(south, h.y);
  }
  int64_t rows = 0;
  std::vector<int64_t> firstRow(heads.size());
  for (size_t p = 0; p < heads.size(); ++p) {
    const double first = std::floor((heads[p].y - south) / yres + 0.5);
    if (!(first >= 0) || first + double(heads[p].count) > double(SurfMap::kMaxSide))
      return Refuse("profile " + std::to_string(p + 1) + " starts " + Real(first) + " posts north of the southernmost");
    firstRow[p] = int64_t(first);
    rows = std::max<int64_t>(rows, firstRow[p] + int64_t(heads[p].count));
  }
  // A one-degree 3-second DEM repeats its neighbours' edge posts: the last profile and row go.
  int64_t columns = profiles;
  bool rowTrimmed = false;
  if (xres == 3.0) {
    if (columns > 1) --columns;
    if (rows > 1) --rows, rowTrimmed = true;
  }
  if (!grid.Allocate(columns, rows)) return -1;
  grid.Fill(-32767.0f);
  core::RowLoop progress("Reading DEM file", 10);
  for (size_t p = 0; p < heads.size(); ++p) {
    if (!progress.Step(double(p), double(heads.size()), 1)) return -1;
    const DEMProfile& h = heads[p];
    if (h.column > columns) continue;
    TextCursor values(data, size, h.elevations);
    for (long long k = 0; k < h.count; ++k) {
      long long v = 0;
      values.Int(6, v);
      const int64_t row = firstRow[p] + k;
      if (row < rows) grid.At(int(h.column - 1), int(row)) = v == -32767 ? -32767.0f : float(double(v) * zres + h.datum);
    }
  }
  // Posts are sample centres: the surface reaches half a spacing beyond the outermost ones, from
  // the north-west corner as GDAL places it.
  const double cornerWest = std::min(corner[0], corner[2]), cornerNorth = std::max(corner[3], corner[5]);
  const double left = (cornerWest - xres / 2) / 3600.0;
  const double top = (cornerNorth + yres / 2 - (rowTrimmed ? yres : 0.0)) / 3600.0;
  grid.SetEdges(left, left + double(grid.width) * xres / 3600.0, top, top - double(grid.height) * yres / 3600.0);
  return 0;
}

int FileIODEM::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  // Vistapro DEMs share the extension; their first bytes tell them apart.
  return ReadDecoded(surface, path, [](const uint8_t* d, uint64_t n, HeightGrid& g) {
    if (n >= 14 && std::memcmp(d, "Vista DEM File", 14) == 0) return DecodeVistapro(d, n, g);
    return DecodeUSGSDEM(d, n, g);
  });
}

// ---- DTED cell ------------------------------------------------------------------------------

FileIODT1::FileIODT1() : FileIOWithInfo("DMA DTED Cell Surface", "DMA DTED Cell Surface (*.dt1)", "*.dt1", ReadSurface) {}

int DecodeDTEDCell(const uint8_t* data, uint64_t size, const ReadWindow& window, HeightGrid& grid) {
  GeoImport::DTEDCellLabel label;
  std::string problem;
  if (!GeoImport::ParseDTEDLabel(data, size, label, &problem)) return Refuse(problem, kDTEDBadLabel);
  const double lon0 = label.originLongitude, lat0 = label.originLatitude;
  const long lonInterval = label.longitudeInterval, latInterval = label.latitudeInterval;
  const long lines = label.longitudeLines, points = label.latitudePoints;
  if (lines < 2 || points < 2)
    return Refuse(std::to_string(lines) + " longitude lines of " + std::to_string(points) + " points", kDTEDSizeProblem);
  // The cell's east and north edge posts repeat its neighbours' west and south ones.
  int64_t columns, rows;
  const int64_t total[2] = {lines - 1, points - 1};
  const int64_t skip[2] = {window.skipX, window.skipY}, wanted[2] = {window.xSize, window.ySize};
  int64_t* spans[2] = {&columns, &rows};
  for (int k = 0; k < 2; ++k) {
    *spans[k] = wanted[k] > 0 ? wanted[k] : total[k] - skip[k];
    if (skip[k] < 0 || skip[k] >= total[k] || *spans[k] < 1 || skip[k] + *spans[k] > total[k])
      return Refuse("the read window " + std::to_string(skip[k]) + " + " + std::to_string(*spans[k]) +
                        " does not lie inside the cell's " + std::to_string(total[k]) + (k ? " rows" : " columns"),
                    kDTEDSizeProblem);
  }
  const uint64_t recordSize = 12 + 2 * uint64_t(points);
  // Every record the header counts must be there, also those outside the window.
  if (!FitsIn(3428, uint64_t(lines), recordSize, size)) {
    RefuseShortData(3428, uint64_t(lines) * recordSize, size);
    return kDTEDShortData;
  }
  // Every record read must begin with its sentinel, checked before any sample is decoded.
  const uint8_t* first = data + 3428 + uint64_t(window.skipX) * recordSize;
  for (int64_t i = 0; i < columns; ++i)
    if (first[uint64_t(i) * recordSize] != 0xAA)
      return Refuse("record " + std::to_string(window.skipX + i + 1) + " has no sentinel", kDTEDShortData);
  if (!grid.Allocate(columns, rows)) return kDTEDNoMemory;
  const double dlon = lonInterval / 36000.0, dlat = latInterval / 36000.0;
  core::RowLoop progress("Reading DTED Cell", 10);
  // A record is a column, its posts from the south after its 8-byte head.
  const bool done = DecodeColumns(grid, progress, first + 8 + 2 * uint64_t(window.skipY), recordSize, 2, [](const uint8_t* p) {
    const uint16_t raw = GetBE16(p);
    const float magnitude = float(raw & 0x7FFF);
    return (raw & 0x8000) ? -magnitude : magnitude;
  });
  if (!done) return -1;
  const double left = lon0 - dlon / 2 + double(window.skipX) * dlon;
  const double bottom = lat0 - dlat / 2 + double(window.skipY) * dlat;
  grid.SetEdges(left, left + double(columns) * dlon, bottom + double(rows) * dlat, bottom);
  return 0;
}

const char* ReadDTEDCell(SurfMap& surface, const std::string& path, const ReadWindow& window) {
  SetReadProblem({});
  int code = 0;
  const int rc = ReadDecoded(surface, path, [&](const uint8_t* d, uint64_t n, HeightGrid& g) {
    return code = DecodeDTEDCell(d, n, window, g);
  });
  if (rc >= 0) return nullptr;
  const char* text = rc == -2 || code == kDTEDBadLabel ? "OPEN FILE"
                     : code == kDTEDSizeProblem       ? "SIZE PROBLEM"
                     : code == kDTEDNoMemory          ? "LINE ALLOC"
                                                      : "READ";
  const std::string why = TakeReadProblem();
  SetReadProblem(why.empty() ? std::string(text) : std::string(text) + ": " + why);
  return text;
}

int FileIODT1::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  ReadWindow window;
  if (!platform::IsRegularFile(path)) return -1;  // refused before the read window is asked for
  if (!ChooseReadWindow(window)) {
    GetTherm().Cancel();
    return -107;
  }
  return ReadDTEDCell(surface, path, window) ? -1 : 0;
}

// ---- Terragen -------------------------------------------------------------------------------

TerragenSettings& GetTerragenSettings() {
  static TerragenSettings settings;
  return settings;
}

FileIOTer::FileIOTer() : FileIOWithInfo("Terragen Surface", "Terragen Surface (*.ter)", "*.ter", ReadSurface | WriteSurface) {}

int FileIOTer::Identify(const uint8_t* data, size_t size) const {
  return size >= 16 && std::memcmp(data, "TERRAGENTERRAIN ", 16) == 0 ? int(ReadSurface) : 0;
}

int DecodeTerragen(const uint8_t* data, uint64_t size, HeightGrid& grid, TerragenSettings* chunks) {
  if (size < 16 || std::memcmp(data, "TERRAGENTERRAIN ", 16) != 0)
    return Refuse("it does not begin with \"TERRAGENTERRAIN \"");
  TerragenSettings found = chunks ? *chunks : TerragenSettings();
  // A file without "SCAL" has the format's scale of 30 metres, whatever came before.
  found.xScale = found.yScale = found.zScale = 30;
  uint32_t xpts = 0, ypts = 0;
  int heightScale = 0, baseHeight = 0;
  uint64_t pos = 16, start = 0;
  while (start == 0) {
    if (size - pos < 4) return Refuse("the file ends before the \"ALTW\" chunk");
    const std::string tag(reinterpret_cast<const char*>(data + pos), 4);
    const uint64_t length = tag == "SCAL" ? 16 : 8;
    if (tag == "EOF ") return Refuse("\"EOF \" comes before the \"ALTW\" chunk");
    if (tag != "SIZE" && tag != "XPTS" && tag != "YPTS" && tag != "SCAL" && tag != "CRAD" && tag != "CRVM" &&
        tag != "ALTW") {
      std::string shown;
      for (char c : tag) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
      return Refuse("an unknown chunk \"" + shown + "\" at offset " + Num(pos));
    }
    if (size - pos < length) return Refuse("the \"" + tag + "\" chunk is cut short");
    const uint8_t* p = data + pos + 4;
    if (tag == "SIZE") xpts = ypts = uint32_t(GetLE16(p)) + 1;
    else if (tag == "XPTS") xpts = GetLE16(p);
    else if (tag == "YPTS") ypts = GetLE16(p);
    else if (tag == "SCAL") {
      found.xScale = GetLEFloat(p), found.yScale = GetLEFloat(p + 4), found.zScale = GetLEFloat(p + 8);
      if (!AllFinite({{"x scale", found.xScale}, {"y scale", found.yScale}, {"z scale", found.zScale}})) return -1;
    } else if (tag == "CRAD") {
      found.radius = GetLEFloat(p);
      if (!AllFinite({{"planet radius", found.radius}})) return -1;
    }
    else if (tag == "CRVM") found.curveMode = int(GetLE32(p));
    else {
      heightScale = int16_t(GetLE16(p));
      baseHeight = int16_t(GetLE16(p + 2));
      start = pos + 8;
    }
    pos += length;
  }
  if (xpts < 1 || ypts < 1 || xpts > 65535 || ypts > 65535)
    return Refuse("a size of " + Num(xpts) + " x " + Num(ypts) + " points", -3);
  if (!FitsIn(start, uint64_t(xpts) * ypts, 2, size)) return RefuseShortData(start, uint64_t(xpts) * ypts * 2, size);
  if (!grid.Allocate(xpts, ypts)) return -4;
  const float z = found.zScale, hs = float(heightScale), base = float(baseHeight);
  core::RowLoop progress(ReadingTitle("Reading Terragen Surface", grid), 7);
  const bool done = DecodeRows(grid, progress, data + start, uint64_t(xpts) * 2, ypts, false, 2, [&](const uint8_t* p) {
    return (float(int16_t(GetLE16(p))) * hs / 65536.0f + base) * z;
  });
  if (!done) return -1;
  found.xpts = int(xpts);
  found.ypts = int(ypts);
  if (chunks) *chunks = found;
  return 0;
}

int FileIOTer::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  TerragenSettings chunks = GetTerragenSettings();
  const int rc = ReadDecoded(surface, path, [&](const uint8_t* d, uint64_t n, HeightGrid& g) { return DecodeTerragen(d, n, g, &chunks); });
  if (rc >= 0) GetTerragenSettings() = chunks;
  return rc;
}

namespace {

// What SurfMap::Interpolate gives at the sample (x, y) itself in the nearest or bilinear mode:
// the sample, unless a bilinear neighbour's difference is not finite (0 times it is NaN).
float SampleAsInterpolated(const float* const* rows, int w, int h, int mode, int x, int y) {
  const float v = rows[y][x];
  if (mode != SurfMap::kBilinear || x == w - 1 || y == h - 1) return v;
  const float* r0 = rows[y];
  const float* r1 = rows[y + 1];
  const double a = r0[x] + (r0[x + 1] - r0[x]) * 0.0;
  const double b = r1[x] + (r1[x + 1] - r1[x]) * 0.0;
  return static_cast<float>(a + (b - a) * 0.0);
}

// The coding of heights into Terragen's 16-bit samples.
struct TerragenCoding {
  double z, base, toSample;

  // The code nearest the height, halves away from zero (as std::round, without its call), held
  // to the 16 bits; NaN gives the lowest code. Inside the range x - int(x) is exact.
  int Code(double v) const {
    const double x = (v / z - base) * toSample;
    if (!(x >= -32768.0)) return -32768;
    if (x >= 32767.0) return 32767;
    const int t = int(x);
    const double f = x - t;
    return t + int(f >= 0.5) - int(f <= -0.5);
  }
};

#if defined(__SSE2__)
// Code for two heights (in doubles) at once, the same steps in the same precision: the ends of
// the range taken first, so the truncation meets only numbers inside it and NaN the lowest. The
// two codes in the low lanes.
inline __m128i TwoCodes(__m128d v, const TerragenCoding& k) {
  const __m128d x = _mm_mul_pd(_mm_sub_pd(_mm_div_pd(v, _mm_set1_pd(k.z)), _mm_set1_pd(k.base)), _mm_set1_pd(k.toSample));
  const __m128d lowest = _mm_set1_pd(-32768.0);
  const __m128d inside = _mm_cmpge_pd(x, lowest);  // false for NaN
  const __m128d held = _mm_or_pd(_mm_and_pd(inside, _mm_min_pd(x, _mm_set1_pd(32767.0))), _mm_andnot_pd(inside, lowest));
  const __m128i t = _mm_cvttpd_epi32(held);
  const __m128d f = _mm_sub_pd(held, _mm_cvtepi32_pd(t));
  // A true comparison is -1 in every bit of its lane; the low halves of the two lanes.
  const __m128i up = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpge_pd(f, _mm_set1_pd(0.5))), _MM_SHUFFLE(2, 0, 2, 0));
  const __m128i down = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmple_pd(f, _mm_set1_pd(-0.5))), _MM_SHUFFLE(2, 0, 2, 0));
  return _mm_add_epi32(_mm_sub_epi32(t, up), down);
}
// The codes of four heights, as little-endian 16-bit numbers at p.
inline void PutFourCodes(uint8_t* p, __m128d a, __m128d b, const TerragenCoding& k) {
  const __m128i codes = _mm_unpacklo_epi64(TwoCodes(a, k), TwoCodes(b, k));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(codes, codes));
}
#endif

// The codes of row y of the surface at its own size in the nearest or bilinear mode: what
// SampleAsInterpolated gives there, four samples at a time where the processor can.
void PutOwnRow(uint8_t* out, const float* const* rows, int w, int h, int mode, int y, const TerragenCoding& k) {
  int x = 0;
#if defined(__SSE2__)
  const float* r0 = rows[y];
  const bool blend = mode == SurfMap::kBilinear && y < h - 1;
  const float* r1 = blend ? rows[y + 1] : nullptr;
  // The bilinear blend at a sample reads its east neighbour: the last column goes alone.
  const int vectorEnd = blend ? w - 1 : w;
  const __m128d zero = _mm_setzero_pd();
  for (; x + 4 <= vectorEnd; x += 4) {
    const __m128 v = _mm_loadu_ps(r0 + x);
    __m128d a = _mm_cvtps_pd(v), b = _mm_cvtps_pd(_mm_movehl_ps(v, v));
    if (blend) {
      // v + (east - v) * 0.0 in each row, then the rows blended the same way, in doubles, and
      // the result back to a float.
      const __m128 d0 = _mm_sub_ps(_mm_loadu_ps(r0 + x + 1), v);
      const __m128 s = _mm_loadu_ps(r1 + x);
      const __m128 d1 = _mm_sub_ps(_mm_loadu_ps(r1 + x + 1), s);
      const __m128d a0 = _mm_add_pd(a, _mm_mul_pd(_mm_cvtps_pd(d0), zero));
      const __m128d b0 = _mm_add_pd(b, _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(d0, d0)), zero));
      const __m128d a1 = _mm_add_pd(_mm_cvtps_pd(s), _mm_mul_pd(_mm_cvtps_pd(d1), zero));
      const __m128d b1 = _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(s, s)), _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(d1, d1)), zero));
      const __m128 blended = _mm_movelh_ps(_mm_cvtpd_ps(_mm_add_pd(a0, _mm_mul_pd(_mm_sub_pd(a1, a0), zero))),
                                           _mm_cvtpd_ps(_mm_add_pd(b0, _mm_mul_pd(_mm_sub_pd(b1, b0), zero))));
      a = _mm_cvtps_pd(blended);
      b = _mm_cvtps_pd(_mm_movehl_ps(blended, blended));
    }
    PutFourCodes(out + size_t(x) * 2, a, b, k);
  }
#endif
  for (; x < w; ++x) PutLE16(out + size_t(x) * 2, uint16_t(int16_t(k.Code(SampleAsInterpolated(rows, w, h, mode, x, y)))));
}

}  // namespace

int FileIOTer::WriteTerragen(SurfMap& surface, const std::string& path, const TerragenSettings& s) {
  if (!surface.HasStorage()) return -3;
  if (s.xpts < 1 || s.ypts < 1 || s.xpts > 65535 || s.ypts > 65535) return -2;
  const float z = s.zScale;
  if (!(z > 0) || !std::isfinite(z)) return -2;
  float lo, hi;
  surface.FindMinMax(lo, hi, false);
  surface.SetMinMax(lo, hi);
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) lo = hi = 0;
  // The coding from the real range: the base at the middle of the range in whole z units, the
  // scale just wide enough for the samples to reach both ends.
  const double lowUnits = double(lo) / z, highUnits = double(hi) / z;
  const double base = std::round((lowUnits + highUnits) / 2);
  const double half = std::max(highUnits - base, base - lowUnits);
  const double scale = std::max(1.0, std::ceil(half * 65536.0 / 32767.0));
  if (base < -32768 || base > 32767 || scale > 32767) return -2;
  uint8_t header[80] = {};
  std::memcpy(header, "TERRAGENTERRAIN ", 16);
  std::memcpy(header + 16, "SIZE", 4);
  PutLE16(header + 20, uint16_t(std::min(s.xpts, s.ypts) - 1));
  std::memcpy(header + 24, "XPTS", 4);
  PutLE16(header + 28, uint16_t(s.xpts));
  std::memcpy(header + 32, "YPTS", 4);
  PutLE16(header + 36, uint16_t(s.ypts));
  std::memcpy(header + 40, "SCAL", 4);
  PutLEFloat(header + 44, s.xScale);
  PutLEFloat(header + 48, s.yScale);
  PutLEFloat(header + 52, z);
  std::memcpy(header + 56, "CRAD", 4);
  PutLEFloat(header + 60, s.radius);
  std::memcpy(header + 64, "CRVM", 4);
  PutLE32(header + 68, uint32_t(s.curveMode));
  std::memcpy(header + 72, "ALTW", 4);
  PutLE16(header + 76, uint16_t(int16_t(scale)));
  PutLE16(header + 78, uint16_t(int16_t(base)));
  AtomicOutput out;
  if (!out.Open(path)) return -3;
  out.Put(header, sizeof header);
  core::RowLoop progress("Writing Terragen Surface " + path, 7);
  const int w = surface.GetWidth(), h = surface.GetHeight();
  const float kx = float(w) / float(s.xpts), ky = float(h) / float(s.ypts);
  const TerragenCoding coding{z, base, 65536.0 / scale};
  const size_t rowBytes = size_t(s.xpts) * 2;
  // At the surface's own size the interpolation meets every sample where it lies: the nearest
  // and bilinear modes then give the sample itself, read straight from the rows.
  int mode = 0;
  double bias = 0, tension = 0;
  surface.GetInterpolation(mode, bias, tension);
  const bool own = s.xpts == w && s.ypts == h && (mode == SurfMap::kNearest || mode == SurfMap::kBilinear);
  const float* const* rows = surface.GetRows();
  const Written written = WriteInOrder(out, progress, s.ypts, ItemsPerPiece(rowBytes), [&](int64_t i0, int64_t i1, std::vector<uint8_t>& bytes) {
    bytes.resize(size_t(i1 - i0) * rowBytes);
    for (int64_t i = i0; i < i1; ++i) {
      uint8_t* row = &bytes[size_t(i - i0) * rowBytes];
      if (own) {
        PutOwnRow(row, rows, w, h, mode, int(i), coding);
        continue;
      }
      for (int j = 0; j < s.xpts; ++j)
        PutLE16(&row[size_t(j) * 2],
                uint16_t(int16_t(coding.Code(surface.Interpolate(double(float(j) * kx), double(float(i) * ky))))));
    }
  });
  if (written == Written::kCancelled) return -4;
  if (written == Written::kFailed) return -3;
  if (s.xpts % 2) out.Put("\0\0", 2);
  out.Put("EOF ", 4);
  return out.Finish() == 0 ? 0 : -3;
}

int FileIOTer::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  TerragenExportDlg dlg;
  if (!core::AskKeptRecord(dlg, &TerragenExportDlg::settings, GetTerragenSettings())) return -1;
  return WriteTerragen(surface, path, dlg.settings);
}

namespace {
constexpr int kPresetSizes[7] = {129, 257, 513, 1025, 2049, 4097, 0};  // by button position; 0 Custom
constexpr int kCustomChoice = 6;
}

platform::DialogTemplate TerragenExportDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Terragen Export"); }

void TerragenExportDlg::Fields(platform::FieldList& f) {
  int curved = settings.curveMode ? 1 : 0;
  f.Group(-1, "Export Size")
      .Radio({{1390, "129x129"},
              {1391, "257x257"},
              {1392, "513x513"},
              {1393, "1025x1025"},
              {1394, "2049x2049"},
              {k4097, "4097x4097"},
              {kCustom, "Custom"}},
             choice_)
      .Edit(kWidth, "Width:", settings.customWidth)
      .Edit(kHeight, "Height:", settings.customHeight)
      .Group(-2, "Export Shape")
      .Radio({{kFlat, "&Flat Surface"}, {kCurved, "&Curved Surface"}}, curved);
  settings.curveMode = curved == 1 ? 1 : 0;
  f.Static(kRadiusLabel, "Radius:").Edit(kRadius, "", settings.radius).Static(kKm, "km");
}

void TerragenExportDlg::DoDataExchange(platform::DataExchange& dx) {
  // The size buttons open on the preset the settings' size matches, else on Custom.
  if (!dx.Saving()) {
    choice_ = kCustomChoice;
    for (int k = 0; k < 7; ++k)
      if (kPresetSizes[k] && kPresetSizes[k] == settings.xpts && kPresetSizes[k] == settings.ypts) choice_ = k;
  }
  FieldDialog::DoDataExchange(dx);
}

void TerragenExportDlg::ShowControls(platform::DialogState& state) const {
  const bool custom = state.RadioIndex(kFirstSize) == kCustomChoice;
  state.Enable(kWidth, custom);
  state.Enable(kHeight, custom);
  const bool curved = state.State(kCurved) != 0;
  for (int id : {kRadius, kRadiusLabel, kKm}) state.Enable(id, curved);
}

void TerragenExportDlg::OnInitDialog(platform::DialogState& state) { ShowControls(state); }

void TerragenExportDlg::OnControlChanged(int, platform::DialogState& state) { ShowControls(state); }

bool TerragenExportDlg::OnOK(platform::DialogState& state, std::string& message) {
  if (!Dialog::OnOK(state, message)) return false;
  if (choice_ < 0 || choice_ > 6) choice_ = 2;
  if (choice_ == kCustomChoice) {
    if (settings.customWidth < 1 || settings.customWidth > 65535 || settings.customHeight < 1 ||
        settings.customHeight > 65535) {
      message = "Please enter an integer between 1 and 65535.";
      return false;
    }
    settings.xpts = settings.customWidth;
    settings.ypts = settings.customHeight;
  } else {
    settings.xpts = settings.ypts = kPresetSizes[choice_];
  }
  return true;
}

// ---- Vistapro -------------------------------------------------------------------------------

FileIOVistapro::FileIOVistapro() : FileIOWithInfo("Vistapro Surface", "Vistapro Surface (*.dem)", "*.dem", ReadSurface) {}

int DecodeVistapro(const uint8_t* data, uint64_t size, HeightGrid& grid) {
  if (size < 14 || std::memcmp(data, "Vista DEM File", 14) != 0) {
    if (size >= 4 && GetLE32(data) != 10 && GetLE32(data) != 0)
      return Refuse("neither \"Vista DEM File\" nor a MAT matrix", -5);
    return DecodeMAT(data, size, grid, "Reading Vistapro File");
  }
  if (size < 2048) return Refuse("the 2048-byte header is cut short (" + Num(size) + " bytes)");
  const bool compressed = GetLE32(data + 128) != 0;
  const uint32_t version = GetBE32(data + 132);
  if (version > 1) return Refuse("Not a VistaPro 1.0 file", -6);
  int64_t width = 258, height = 258;
  if (version == 1) width = int32_t(GetBE32(data + 136)), height = int32_t(GetBE32(data + 140));
  if (width < 1 || height < 1 || width > 65536) return Refuse("a size of " + std::to_string(width) + " x " + std::to_string(height));
  if (!compressed) {
    if (!FitsIn(2048, uint64_t(width) * uint64_t(height), 2, size)) return RefuseShortData(2048, uint64_t(width) * uint64_t(height) * 2, size);
  } else {
    // A compressed row needs its count and at least two bytes for every 129 values.
    const uint64_t leastRow = 2 + 2 * ((uint64_t(width) + 128) / 129);
    if (!FitsIn(2048, uint64_t(height), leastRow, size))
      return Refuse(std::to_string(height) + " compressed rows of " + std::to_string(width) + " values cannot fit in " + Num(size) + " bytes");
  }
  if (!grid.Allocate(width, height)) return -1;
  uint64_t pos = 2048;
  std::vector<uint8_t> bytes;
  core::RowLoop progress(ReadingTitle("Reading Vistapro File", grid), 10);
  if (!compressed) {
    // Rows of a fixed size, the file's first row the north one.
    const bool done = DecodeRows(grid, progress, data + 2048, uint64_t(width) * 2, height, true, 2,
                                 [](const uint8_t* p) { return float(int16_t(GetBE16(p))); });
    return done ? 0 : -1;
  }
  for (int64_t r = 0; r < height; ++r) {
    if (!progress.Step(r, height, 16)) return -1;
    const int row = int(height - 1 - r);  // the file's first row is the north one
    if (size - pos < 2) return Refuse("compressed row " + std::to_string(r + 1) + " is cut short");
    const uint64_t count = GetBE16(data + pos);
    pos += 2;
    if (size - pos < count) return Refuse("compressed row " + std::to_string(r + 1) + " is cut short");
    // Run-length decoding, at most 64 KB per row.
    bytes.clear();
    const uint8_t* in = data + pos;
    uint64_t k = 0;
    while (k < count) {
      const uint8_t a = in[k];
      if (a >= 128) {
        if (k + 1 >= count) return Refuse("a run of compressed row " + std::to_string(r + 1) + " has no value");
        bytes.insert(bytes.end(), size_t(257 - a), in[k + 1]);
        k += 2;
      } else {
        if (count - k < uint64_t(a) + 2) return Refuse("a literal of compressed row " + std::to_string(r + 1) + " is cut short");
        bytes.insert(bytes.end(), in + k + 1, in + k + 2 + a);
        k += uint64_t(a) + 2;
      }
      if (bytes.size() > 65536) return Refuse("compressed row " + std::to_string(r + 1) + " decodes to more than 64 KB");
    }
    pos += count;
    // Delta decoding into `width` unsigned values.
    if (bytes.size() < 2) return Refuse("compressed row " + std::to_string(r + 1) + " holds no values");
    uint16_t value = GetBE16(bytes.data());
    size_t b = 2;
    grid.At(0, row) = float(value);
    for (int64_t j = 1; j < width; ++j) {
      if (b >= bytes.size()) return Refuse("compressed row " + std::to_string(r + 1) + " holds fewer than " + std::to_string(width) + " values");
      const uint8_t d = bytes[b++];
      if (d == 0x80) {
        if (bytes.size() - b < 2) return Refuse("compressed row " + std::to_string(r + 1) + " is cut short");
        value = GetBE16(&bytes[b]);
        b += 2;
      } else {
        value = uint16_t(value + int8_t(d));
      }
      grid.At(int(j), row) = float(value);
    }
  }
  return 0;
}

int FileIOVistapro::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  return ReadDecoded(surface, path, DecodeVistapro);
}

// ---- Binary Terrain -------------------------------------------------------------------------

FileIOBT::FileIOBT() : FileIOWithInfo("Binary Terrain Surface", "Binary Terrain Surface (*.bt)", "*.bt", ReadSurface | WriteSurface) {}

int FileIOBT::Identify(const uint8_t* data, size_t size) const {
  if (size < 10 || std::memcmp(data, "binterr", 7) != 0) return 0;
  double version = 0;
  if (!platform::ParseDoubleC(std::string(reinterpret_cast<const char*>(data + 7), 3), version)) return 0;
  return version >= 1.0 && version <= 1.3 + 1e-9 ? 1 : 0;
}

int DecodeBT(const uint8_t* data, uint64_t size, HeightGrid& grid) {
  if (size < 256) return Refuse("the 256-byte header is cut short (" + Num(size) + " bytes)", -2);
  if (std::memcmp(data, "binterr", 7) != 0) return Refuse("it does not begin with \"binterr\"", -2);
  const int32_t columns = GetLE32Signed(data + 10), rows = GetLE32Signed(data + 14);
  if (columns < 2 || rows < 2) return Refuse("a grid of " + std::to_string(columns) + " x " + std::to_string(rows), -3);
  const int dataSize = int16_t(GetLE16(data + 18));
  const bool isFloat = GetLE16(data + 20) != 0;
  if (dataSize != 2 && dataSize != 4) return Refuse("samples of " + std::to_string(dataSize) + " bytes", -4);
  float verticalScale = GetLEFloat(data + 62);
  // A scale of 0 or one that is not a number is the scale 1 of files that leave it unset.
  if (verticalScale == 0.0f || std::isnan(verticalScale)) verticalScale = 1.0f;
  const double left = GetLEDouble(data + 28), right = GetLEDouble(data + 36), bottom = GetLEDouble(data + 44),
               top = GetLEDouble(data + 52);
  if (!AllFinite({{"vertical scale", verticalScale}, {"left edge", left}, {"right edge", right},
                  {"bottom edge", bottom}, {"top edge", top}}))
    return -1;
  if (!FitsIn(256, uint64_t(columns) * uint64_t(rows), uint64_t(dataSize), size))
    return RefuseShortData(256, uint64_t(columns) * uint64_t(rows) * uint64_t(dataSize), size);
  if (!grid.Allocate(columns, rows)) return -1;
  grid.SetEdges(left, right, top, bottom);
  core::RowLoop progress("Reading BT Surface", 7);
  // Each column runs from its south sample up.
  const uint8_t* first = data + 256;
  const uint64_t columnBytes = uint64_t(rows) * uint64_t(dataSize);
  const float scale = verticalScale;
  bool done;
  if (dataSize == 2)
    done = DecodeColumns(grid, progress, first, columnBytes, 2, [scale](const uint8_t* p) { return float(int16_t(GetLE16(p))) * scale; });
  else if (isFloat)
    done = DecodeColumns(grid, progress, first, columnBytes, 4, [scale](const uint8_t* p) { return GetLEFloat(p) * scale; });
  else
    done = DecodeColumns(grid, progress, first, columnBytes, 4, [scale](const uint8_t* p) { return float(GetLE32Signed(p)) * scale; });
  return done ? 0 : -1;
}

int FileIOBT::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  return ReadDecoded(surface, path, DecodeBT);
}

int FileIOBT::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  if (!surface.HasStorage()) return -3;
  const int w = surface.GetWidth(), h = surface.GetHeight();
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  uint8_t header[256] = {};
  std::memcpy(header, "binterr1.3", 10);
  PutLE32(header + 10, uint32_t(w));
  PutLE32(header + 14, uint32_t(h));
  PutLE16(header + 18, 4);
  PutLE16(header + 20, 1);
  PutLE16(header + 22, 0);  // horizontal units: degrees
  PutLE16(header + 24, 0);  // no UTM zone
  PutLE16(header + 26, 6326);  // WGS 84
  PutLEDouble(header + 28, left);
  PutLEDouble(header + 36, right);
  PutLEDouble(header + 44, bottom);
  PutLEDouble(header + 52, top);
  PutLE16(header + 60, 0);
  PutLEFloat(header + 62, 1.0f);
  AtomicOutput out;
  if (!out.Open(path)) return -3;
  out.Put(header, sizeof header);
  core::RowLoop progress("Writing BT Surface " + path, 7);
  // Columns follow each other in the file, each from its south sample up.
  const Written written = WriteFloatColumns(out, progress, surface);
  if (written == Written::kCancelled) return -4;
  return written == Written::kWhole && out.Finish() == 0 ? 0 : -3;
}

// ---- CSV ------------------------------------------------------------------------------------

CSVChoices& GetCSVChoices() {
  static CSVChoices choices;
  return choices;
}

FileIOCSV::FileIOCSV() : FileIOWithInfo("CSV Data", "CSV Data (*.csv)", "*.csv", WriteSurface) {}

platform::DialogTemplate FileIOCSVDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Save CSV Data"); }

void FileIOCSVDlg::Fields(platform::FieldList& f) {
  f.Combo(kFormat, "Data Format:", {"x,y,z", "CSV Matrix", "(x,y,z)"}, choices.format)
      .Static(kSourceLabel, "Source:")
      .Combo(kSource, "", {"Image RGB", "Image Grayscale", "Surface Values"}, choices.source)
      .Combo(kUnits, "XY Units:", {"0-n Index", "World Units"}, choices.units)
      .Button(platform::IDOK, "OK")
      .Button(platform::IDCANCEL, "Cancel");
  choices.source = 2;  // only the surface's values can be written
}

void FileIOCSVDlg::OnInitDialog(platform::DialogState& state) {
  state.Show(kSource, false);
  state.Show(kSourceLabel, false);
}

int FileIOCSV::WriteCSV(SurfMap& surface, const std::string& path, const CSVChoices& c) {
  if (!surface.HasStorage()) return -2;
  const int w = surface.GetWidth(), h = surface.GetHeight();
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  AtomicOutput out;
  if (!out.Open(path)) return -2;
  core::RowLoop progress("Writing CSV x,y,z File " + path, 10);
  const float* const* rows = surface.GetRows();
  // World units: a surface one sample wide (or high) puts it at the west (or south) edge.
  auto worldX = [&](int col) {
    const float t = w > 1 ? float(col) / float(w - 1) : 0.0f;
    return double(float(double(t) * (right - left) + left));
  };
  auto worldY = [&](int row) {
    const float t = h > 1 ? float(row) / float(h - 1) : 0.0f;
    return double(float(double(t) * (top - bottom) + bottom));
  };
  // The rows' text is made on every core, a few rows a piece, and written in order.
  const Written written = WriteInOrder(out, progress, h, ItemsPerPiece(uint64_t(w) * 40), [&](int64_t y0, int64_t y1, std::vector<uint8_t>& bytes) {
    std::string line;
    for (int64_t y = y0; y < y1; ++y) {
      const double yy = c.units == 1 ? worldY(int(y)) : double(y);
      for (int x = 0; x < w; ++x) {
        const double xx = c.units == 1 ? worldX(x) : double(x);
        const double z = rows[y][x];
        if (c.format == 1) line += platform::FormatC(x + 1 < w ? "%0.4f," : "%0.4f", z);
        else if (c.format == 2) line += platform::FormatC(x + 1 < w ? "(%0.4f,%0.4f,%0.4f)," : "(%0.4f,%0.4f,%0.4f)", xx, yy, z);
        else line += platform::FormatC("%0.4f,%0.4f,%0.4f\r\n", xx, yy, z);
      }
      line += "\r\n";  // the plain form so has an empty line after each row
    }
    bytes.assign(line.begin(), line.end());
  });
  if (written == Written::kCancelled) return -1;
  return written == Written::kWhole && out.Finish() == 0 ? 0 : -2;
}

int FileIOCSV::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  FileIOCSVDlg dlg;
  // Cancel writes nothing: the old file stays (a cancel, not a failure).
  if (!core::AskKeptRecord(dlg, &FileIOCSVDlg::choices, GetCSVChoices())) {
    GetTherm().Cancel();
    return -1;
  }
  return WriteCSV(surface, path, dlg.choices);
}

}  // namespace FileOperations
