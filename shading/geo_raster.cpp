/*
 * Finds the place of a latitude and longitude in a raster file and returns the interpolated value
 * or colour there. Open checks the layout against the file size and maps either all the rows or a
 * window of them; a sample then goes through LatLonToPixel, Neighbours and SampleAt. LatLonToPixel
 * may move the window, and the row it gives counts from the window's first row, so the row is
 * valid only until the next move. The pieces and the row scale are derived from bounds, size and
 * offsets, and UpdateGeoMapping has to run after any of these change.
 */
#include "shading/geo_raster.h"
#include "shading/shade_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/cubic.h"
#include "core/tokenizer.h"
#include "generate/expression.h"
#include "platform/c_locale.h"

namespace {

// floor(row) as a row index, saturated (not a number gives 0): the rows are clamped to the file
// afterwards, so a row far outside stays defined.
int64_t FloorRow(float row) {
  if (!(row == row)) return 0;
  const double f = std::floor(double(row));
  // The limit lies below the int64_t maximum of about 9.22e18, which leaves room for the callers
  // to add a row or two without overflow.
  if (f >= 9.0e18) return int64_t(9.0e18);
  if (f <= -9.0e18) return int64_t(-9.0e18);
  return int64_t(f);
}

double NormaliseLongitude(double lon) {
  // An infinite longitude is no longitude (outside every piece); a far one is first brought within
  // a turn, so the steps below end.
  if (!std::isfinite(lon)) return std::numeric_limits<double>::quiet_NaN();
  // After fmod the steps below need one turn at most: 900 becomes 180, and 190 becomes -170. Both
  // -180 and 180 stay as they are, so an edge at 180 is not folded onto the other side.
  if (std::fabs(lon) > 540.0) lon = std::fmod(lon, 360.0);
  while (lon < -180.0) lon += 360.0;
  while (lon > 180.0) lon -= 360.0;
  return lon;
}

// Built byte by byte, so neither the alignment of p nor the byte order of the machine matters:
// bytes 0x12 0x34 give 0x1234 big-endian and 0x3412 otherwise.
uint16_t Load16(const uint8_t* p, bool big) {
  return big ? uint16_t((p[0] << 8) | p[1]) : uint16_t(p[0] | (p[1] << 8));
}

uint32_t Load32(const uint8_t* p, bool big) {
  return big ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
             : uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int32_t LoadInt32LE(const uint8_t* p) { return static_cast<int32_t>(Load32(p, false)); }

}  // namespace

CISurf::CISurf() { UpdateGeoMapping(); }

// A copy takes the settings but not the open file or its window, so it has to be opened itself
// before it can be sampled.
CISurf::CISurf(const CISurf& other) { CopySettings(other); }

CISurf& CISurf::operator=(const CISurf& other) {
  if (this != &other) {
    Close();
    CopySettings(other);
  }
  return *this;
}

CISurf::~CISurf() { Close(); }

// A new setting has to be added here as well, or copies lose it. The derived pieces and row scale
// are copied, which spares a call to UpdateGeoMapping.
void CISurf::CopySettings(const CISurf& o) {
  fileName = o.fileName;
  sampleType = o.sampleType;
  headerBytes = o.headerBytes;
  rowBytes = o.rowBytes;
  bytesPerSample = o.bytesPerSample;
  wrap = o.wrap;
  offset = o.offset;
  scale = o.scale;
  bigEndian = o.bigEndian;
  bilinear = o.bilinear;
  flipRows = o.flipRows;
  pointSampling = o.pointSampling;
  voidTest = o.voidTest;
  noDataFlag = o.noDataFlag;
  noDataValue = o.noDataValue;
  replacementValue = o.replacementValue;
  west = o.west;
  north = o.north;
  east = o.east;
  south = o.south;
  columns = o.columns;
  rows = o.rows;
  columnOffset = o.columnOffset;
  rowOffset = o.rowOffset;
  rowsInFile = o.rowsInFile;
  windowLimit = o.windowLimit;
  rowScale_ = o.rowScale_;
  pieces_[0] = o.pieces_[0];
  pieces_[1] = o.pieces_[1];
}

int CISurf::OpenFile(const std::string& name) {
  fileName = name;
  return Open();
}

// The reason is taken by value, so text from file_.Error() is already copied when Close resets the
// file.
int CISurf::Fail(int code, std::string why) {
  Close();
  error_ = std::move(why);
  return code;
}

// Opening can change the settings. A BMP header overrides size, offsets and row length, and an
// image without the BM mark becomes raw RGB with flipped rows, which a later Open then starts
// from.
int CISurf::Open() {
  Close();
  error_.clear();
  if (!file_.Open(fileName)) return Fail(kOpenFailed, file_.Error());
  fileSize_ = file_.Size();
  if (sampleType == kImage && fileSize_ >= 2) {
    const uint8_t* head = file_.MapWindow(0, std::min<uint64_t>(fileSize_, 54));
    if (!head) return Fail(kMapFailed, file_.Error());
    if (head[0] == 'B' && head[1] == 'M') {
      if (fileSize_ < 30) return Fail(kBadLayout, "the BMP header is cut short");
      if (Load16(head + 28, false) != 24) return Fail(kBadBmpDepth, "the BMP is not 24 bits per pixel");
      const int32_t width = LoadInt32LE(head + 18);
      int32_t height = LoadInt32LE(head + 22);
      const uint32_t pixels = Load32(head + 10, false);
      // The width limit keeps width * 3 + 3 within an int for the row length below, and INT32_MIN
      // is refused because it cannot be negated.
      if (width <= 0 || height == 0 || height == INT32_MIN || width > (INT32_MAX - 3) / 3)
        return Fail(kBadLayout, "the BMP has an impossible size");
      // A top-down BMP stores its northernmost row first.
      if (height < 0) {
        height = -height;
        flipRows = 1;
      }
      bytesPerSample = 3;
      columns = width;
      rows = height;
      columnOffset = 0;
      rowOffset = 0;
      // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16.
      rowBytes = (width * 3 + 3) / 4 * 4;
      dataOffset_ = pixels;
      UpdateGeoMapping();
    } else {
      dataOffset_ = static_cast<uint64_t>(std::max(headerBytes, 0));
      sampleType = kRawRGB;
      bytesPerSample = 3;
      flipRows = 1;
    }
  } else {
    if (sampleType == kImage) {
      sampleType = kRawRGB;
      bytesPerSample = 3;
      flipRows = 1;
    }
    dataOffset_ = static_cast<uint64_t>(std::max(headerBytes, 0));
  }
  if (rowBytes <= 0) return Fail(kBadLayout, "the row length is not positive");
  if (headerBytes < 0 && sampleType != kImage) return Fail(kBadLayout, "the header length is negative");
  if (dataOffset_ > fileSize_) return Fail(kBadLayout, "the data offset lies past the end of the file");
  if (columns < 1 || columnOffset < 0 || rowOffset < 0 || rows < 0)
    return Fail(kBadLayout, "the raster window has a negative or empty size");
  if ((int64_t(columnOffset) + columns) * std::max(bytesPerSample, 1) > rowBytes)
    return Fail(kBadLayout, "the columns do not fit in a row");
  // Only whole rows count: 1000 bytes of data in rows of 300 make 3 rows, and the last 100 bytes
  // are ignored.
  const uint64_t rowsPresent = (fileSize_ - dataOffset_) / static_cast<uint64_t>(rowBytes);
  if (rowsPresent == 0) return Fail(kBadLayout, "the file holds no whole row");
  if (rowsPresent > uint64_t(INT32_MAX)) return Fail(kBadLayout, "the file holds too many rows");
  rowsInFile = static_cast<int>(rowsPresent);
  // A row count of 0 stands for all the rows in the file. The row scale was derived from the 0, so
  // it is worked out again.
  if (rows == 0) {
    rows = rowsInFile;
    UpdateGeoMapping();
  }
  windowed_ = fileSize_ - dataOffset_ > static_cast<uint64_t>(windowLimit);
  if (!MapRows(0)) return Fail(kMapFailed, file_.Error());
  return 0;
}

bool CISurf::MapRows(int64_t firstRow) {
  const uint64_t dataBytes = uint64_t(rowsInFile) * uint64_t(rowBytes);
  uint64_t length = dataBytes;
  if (windowed_) {
    // Cubic sampling needs four rows at once, so a window holds at least four even when that
    // passes the limit: a limit of 1000000 with rows of 300000 bytes gives 3, raised to 4.
    const int64_t windowRows = std::max<int64_t>(4, windowLimit / rowBytes);
    // Near the end the window slides back to stay full: with 100 rows and a window of 40, a first
    // row of 80 becomes 60.
    if (firstRow + windowRows > rowsInFile) firstRow = std::max<int64_t>(0, rowsInFile - windowRows);
    length = std::min<uint64_t>(uint64_t(windowRows) * rowBytes, dataBytes - uint64_t(firstRow) * rowBytes);
  } else {
    firstRow = 0;
  }
  window_ = file_.MapWindow(dataOffset_ + uint64_t(firstRow) * rowBytes, length);
  if (!window_) {
    windowBytes_ = 0;
    return false;
  }
  windowFirstRow_ = firstRow;
  windowBytes_ = length;
  return true;
}

int CISurf::Close() {
  file_.Close();
  window_ = nullptr;
  windowFirstRow_ = 0;
  windowBytes_ = 0;
  fileSize_ = 0;
  windowed_ = false;
  return 0;
}

// West and east are sorted, so a raster across the 180 degree meridian needs an east beyond 180,
// such as 170 and 190. Given as 170 and -170 it would become the long way round, -170 to 170.
void CISurf::SetBounds(double w, double n, double e, double s) {
  west = std::min(w, e);
  east = std::max(w, e);
  north = n;
  south = s;
  UpdateGeoMapping();
}

void CISurf::GetBounds(double& w, double& n, double& e, double& s) const {
  w = west;
  n = north;
  e = east;
  s = south;
}

void CISurf::SetSize(int c, int r) {
  columns = c;
  rows = r;
  columnOffset = 0;
  rowOffset = 0;
  UpdateGeoMapping();
}

void CISurf::GetWindow(int& co, int& ro, int& c, int& r) const {
  co = columnOffset;
  ro = rowOffset;
  c = columns;
  r = rows;
}

int64_t CISurf::SetWindowLimit(int64_t bytes) {
  bytes = std::clamp(bytes, kMinWindowLimit, kMaxWindowLimit);
  // Whether the file is windowed, and how much is mapped, is decided in Open, so an open file has
  // to be reopened; the result is then that of Open instead of the limit.
  if (bytes != windowLimit && IsOpen()) {
    Close();
    windowLimit = bytes;
    return Open();
  }
  windowLimit = bytes;
  return windowLimit;
}

// Splits a raster that crosses the 180 degree meridian into two pieces, each with a linear column
// scale. With west 170, east 190, 21 columns and no offset, the ends normalise to 170 and -170,
// and steps and span are both 20: piece a covers 170..180 from column 0, piece b covers -180..-170
// from column 10, and longitude -175 lands on column 15. Otherwise both pieces are the same.
void CISurf::UpdateGeoMapping() {
  const double w = NormaliseLongitude(west), e = NormaliseLongitude(east);
  const double span = east - west;
  auto scaleOf = [](double steps, double lo, double hi) { return hi != lo ? steps / (hi - lo) : 0.0; };
  // The counts and offsets may come from a file as any int: the steps are taken in double and a
  // column beyond int saturates, so no sum overflows.
  const double steps = double(columns) - 1.0;
  Piece a{w, e, scaleOf(steps, w, e), columnOffset};
  Piece b = a;
  if (w >= 0 && w <= 180 && e >= -180 && e <= 0 && span != 0.0) {
    const int gA = shading::TruncSat((180.0 - w) * steps / span);
    const int gB = shading::TruncSat((e + 180.0) * steps / span);
    a = Piece{w, 180.0, scaleOf(gA, w, 180.0), columnOffset};
    b = Piece{-180.0, e, scaleOf(gB, -180.0, e), shading::TruncSat(double(columnOffset) + gA)};
  }
  pieces_[0] = a;
  pieces_[1] = b;
  // Rows count upwards from the south edge, with the last row on the north edge: 181 rows from -90
  // to 90 give 1 row per degree.
  rowScale_ = north != south ? (double(rows) - 1.0) / (north - south) : 0.0;
}

// Only the north edge is tested here; the sampling methods test the south edge before they call.
// Above the north edge column and row are left unset.
bool CISurf::LatLonToPixel(double latitude, double longitude, float& column, float& row) {
  // Not a number is outside as well.
  if (!(latitude <= north)) return false;
  float r = static_cast<float>((latitude - south) * rowScale_ + rowOffset);
  const double lon = NormaliseLongitude(longitude);
  bool inside = false;
  float c = 0.0f;
  for (const Piece& p : pieces_) {
    if (lon >= p.west && lon <= p.east) {
      c = static_cast<float>((lon - p.west) * p.scale + p.firstColumn);
      inside = true;
      break;
    }
  }
  // This can close the file when a new window cannot be mapped, which is why the callers test
  // IsOpen again after this method.
  MapRowWindow(r);
  column = c;
  row = r;
  return inside;
}

void CISurf::MapRowWindow(float& row) {
  if (flipRows) row = static_cast<float>(rowsInFile - 1) - row;
  if (!windowed_ || !IsOpen()) return;
  const int64_t r = FloorRow(row);
  const int64_t windowRows = static_cast<int64_t>(windowBytes_ / uint64_t(rowBytes));
  const int64_t lo = std::clamp<int64_t>(r - 1, 0, rowsInFile - 1), hi = std::clamp<int64_t>(r + 2, 0, rowsInFile - 1);
  if (!(lo >= windowFirstRow_ && hi < windowFirstRow_ + windowRows)) {
    // Starting one row early puts the row before, the row itself and the two after it in the new
    // window, which its minimum of four rows can hold.
    if (!MapRows(std::max<int64_t>(r - 1, 0))) {
      Close();
      return;
    }
  }
  // The row becomes relative to the window, and Neighbours adds the first row again: row 500.25 in
  // a window starting at 499 becomes 1.25.
  row -= static_cast<float>(windowFirstRow_);
}

// Takes a row of the file, not of the window. Null means that the sample is not wholly inside the
// mapped bytes, and the readers turn that into 0.
const uint8_t* CISurf::SampleAt(int64_t fileRow, int64_t column, int bytes) const {
  if (!window_) return nullptr;
  const int64_t rel = fileRow - windowFirstRow_;
  if (rel < 0 || column < 0) return nullptr;
  const uint64_t at = uint64_t(rel) * uint64_t(rowBytes) + uint64_t(column) * uint64_t(bytes);
  if (at + uint64_t(bytes) > windowBytes_) return nullptr;
  return window_ + at;
}

// A sample size the type does not support gives 0. Four-byte integers above 16777216 lose their
// low bits in the float.
float CISurf::ReadValue(int64_t fileRow, int64_t column) const {
  const int n = bytesPerSample;
  const uint8_t* p = SampleAt(fileRow, column, n);
  if (!p) return 0.0f;
  const bool big = bigEndian != 0;
  switch (sampleType) {
    case kFloat: {
      if (n != 4) return 0.0f;
      const uint32_t bits = Load32(p, big);
      float v;
      std::memcpy(&v, &bits, 4);
      return v;
    }
    case kSigned:
      if (n == 1) return static_cast<float>(static_cast<int8_t>(p[0]));
      if (n == 2) return static_cast<float>(static_cast<int16_t>(Load16(p, big)));
      if (n == 4) return static_cast<float>(static_cast<int32_t>(Load32(p, big)));
      return 0.0f;
    case kUnsigned:
      if (n == 1) return static_cast<float>(p[0]);
      if (n == 2) return static_cast<float>(Load16(p, big));
      if (n == 4) return static_cast<float>(Load32(p, big));
      return 0.0f;
    default:
      return 0.0f;
  }
}

void CISurf::Neighbours(float column, float row, int64_t cols[4], int64_t rws[4], float& fx, float& fy) const {
  const int64_t c0 = static_cast<int64_t>(column);
  fx = column - static_cast<float>(c0);
  // Rounding down and not towards zero keeps the fraction in 0..1 for a negative row: -0.25 gives
  // row -1 and fraction 0.75.
  const int64_t r0 = FloorRow(row);
  fy = row - static_cast<float>(r0);
  const int64_t last = columns - 1;
  // With 360 columns and c0 359, wrapping takes columns 358, 359, 0 and 1; without it the last
  // column is repeated, 358, 359, 359 and 359.
  if (wrap && columns > 0) {
    cols[0] = c0 - 1 < 0 ? last : c0 - 1;
    cols[1] = c0;
    cols[2] = (c0 + 1) % columns;
    cols[3] = (c0 + 2) % columns;
  } else {
    cols[0] = std::max<int64_t>(c0 - 1, 0);
    cols[1] = c0;
    cols[2] = std::min<int64_t>(c0 + 1, last);
    cols[3] = std::min<int64_t>(c0 + 2, last);
  }
  // Rows are clamped in the file, so no read leaves it whichever window holds them.
  const int64_t a = r0 + windowFirstRow_;
  const int64_t lastRow = rowsInFile - 1;
  rws[0] = std::clamp<int64_t>(a - 1, 0, lastRow);
  rws[1] = std::clamp<int64_t>(a, 0, lastRow);
  rws[2] = std::clamp<int64_t>(a + 1, 0, lastRow);
  rws[3] = std::clamp<int64_t>(a + 2, 0, lastRow);
}

// In a windowed file a sample can move the window, so the position and the reads that follow must
// happen under one lock. With the whole file mapped a sample changes no member, and threads need
// not wait for each other. Open, Close and the setters take no lock, so they must not run beside
// samples.
float CISurf::SampleValue(double latitude, double longitude) {
  std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
  if (windowed_) lock.lock();
  return SampleValueLocked(latitude, longitude);
}

float CISurf::SampleValueLocked(double latitude, double longitude) {
  if (!IsOpen()) return 0.0f;
  if (latitude < south) return replacementValue;
  float column, row;
  if (!LatLonToPixel(latitude, longitude, column, row) || !IsOpen()) return replacementValue;
  int64_t c[4], r[4];
  float fx, fy;
  Neighbours(column, row, c, r, fx, fy);
  if (pointSampling) return ReadValue(r[1], c[1]);
  auto near = [](float a, float b, float tol) { return std::fabs(a - b) <= tol; };
  if (bilinear) {
    float s[4] = {ReadValue(r[1], c[1]), ReadValue(r[1], c[2]), ReadValue(r[2], c[1]), ReadValue(r[2], c[2])};
    if (noDataFlag)
      for (float& v : s)
        if (near(v, noDataValue, 0.01f)) v = replacementValue;
    // A void is returned whole because blending it would make a false pit: halfway between 100 and
    // -32768 lies -16334. No-data values have been replaced by now, so they do not count unless
    // the replacement is itself -32768.
    if (voidTest)
      for (float v : s)
        if (near(v, -32768.0f, 0.0001f)) return -32768.0f;
    const float top = s[0] + (s[1] - s[0]) * fx;
    const float bottom = s[2] + (s[3] - s[2]) * fx;
    return top + (bottom - top) * fy;
  }
  // No data at the sample itself decides the result; no data only among the neighbours is
  // replaced, so that it does not pull the curve towards the marker value.
  if (noDataFlag && near(ReadValue(r[1], c[1]), noDataValue, 0.01f)) return replacementValue;
  float across[4];
  for (int j = 0; j < 4; ++j) {
    float p[4];
    for (int i = 0; i < 4; ++i) {
      p[i] = ReadValue(r[j], c[i]);
      if (noDataFlag && near(p[i], noDataValue, 0.01f)) p[i] = replacementValue;
    }
    across[j] = CatmullRom(fx, p);
  }
  return CatmullRom(fy, across) * scale + offset;
}

uint32_t CISurf::SampleColor(double latitude, double longitude) {
  std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
  if (windowed_) lock.lock();
  return SampleColorLocked(latitude, longitude);
}

uint32_t CISurf::SampleColorLocked(double latitude, double longitude) {
  if (!IsOpen() || latitude < south) return 0;
  float column, row;
  if (!LatLonToPixel(latitude, longitude, column, row) || !IsOpen()) return 0;
  int64_t c[4], r[4];
  float fx, fy;
  Neighbours(column, row, c, r, fx, fy);
  // Channel k of the packed result sits at byte order[k] of a pixel.
  const int order[3] = {sampleType == kRawRGB ? 0 : 2, 1, sampleType == kRawRGB ? 2 : 0};
  auto channel = [&](int64_t fr, int64_t col, int k) -> double {
    const uint8_t* p = SampleAt(fr, col, 3);
    return p ? p[order[k]] : 0.0;
  };
  uint32_t packed = 0;
  for (int k = 0; k < 3; ++k) {
    double v;
    if (bilinear) {
      const double s00 = channel(r[1], c[1], k), s01 = channel(r[1], c[2], k);
      const double s10 = channel(r[2], c[1], k), s11 = channel(r[2], c[2], k);
      const double top = s00 + (s01 - s00) * fx, bottom = s10 + (s11 - s10) * fx;
      v = top + (bottom - top) * fy;
    } else {
      double across[4];
      for (int j = 0; j < 4; ++j) {
        const double p[4] = {channel(r[j], c[0], k), channel(r[j], c[1], k), channel(r[j], c[2], k),
                             channel(r[j], c[3], k)};
        across[j] = EvalCubicBasis(CatmullRomBasis, fx, p);
      }
      v = EvalCubicBasis(CatmullRomBasis, fy, across);
    }
    // The cubic can overshoot the bytes it blends, so the result is limited to 0..255: -3 gives 0,
    // 262.4 gives 255 and 127.9 is cut to 127. The negated test also turns a value that is not a
    // number into 0.
    const uint32_t byte = !(v > 0.0) ? 0u : (v >= 255.0 ? 255u : static_cast<uint32_t>(v));
    packed |= byte << (8 * k);
  }
  return packed;
}

// Fields are known only by their position, and separators or unknown words between them are
// skipped. The file is closed first, since its mapping belongs to the old settings. Input without
// the end keyword gives -1 but keeps the fields read so far.
int CISurf::ReadBlock(Parser::Tokenizer& tz) {
  namespace Kw = Parser::Kw;
  Close();
  if (tz.GetKind() == Kw::Texture) {
    tz.NextToken();
    if (tz.GetKind() == Parser::kComma) tz.NextToken();
  }
  if (tz.GetKind() == Parser::kEndOfInput) return -1;
  if (tz.GetKind() != Kw::TextureEnd) {
    fileName = tz.GetText();
    tz.NextToken();
  }
  int field = 0;
  int result = -1;
  for (;;) {
    const int kind = tz.GetKind();
    if (kind == Parser::kEndOfInput) break;
    if (kind == Kw::TextureEnd) {
      tz.NextToken();
      result = 0;
      break;
    }
    if (kind != Parser::kNumber && kind != Parser::kPlus && kind != Parser::kMinus) {
      tz.NextToken();
      continue;
    }
    // A value the block could not write back (not finite, or beyond a float field's range)
    // leaves its field as it was.
    const int f = field++;
    const bool asFloat = f == 5 || f == 6 || f == 13 || f == 14;
    const double v = Parser::ReadBlockNumber(tz, std::numeric_limits<double>::quiet_NaN(), asFloat);
    if (std::isnan(v)) continue;
    const int i = v >= 2147483647.0 ? 2147483647 : (v <= -2147483647.0 ? -2147483647 : static_cast<int>(v));
    switch (f) {
      case 0: sampleType = i; break;
      case 1: headerBytes = i; break;
      case 2: rowBytes = i; break;
      case 3: bytesPerSample = i; break;
      case 4: wrap = i; break;
      case 5: offset = static_cast<float>(v); break;
      case 6: scale = static_cast<float>(v); break;
      case 7: bigEndian = i; break;
      case 8: bilinear = i; break;
      case 9: flipRows = i; break;
      case 10: pointSampling = i; break;
      case 11: voidTest = i; break;
      case 12: noDataFlag = i; break;
      case 13: noDataValue = static_cast<float>(v); break;
      case 14: replacementValue = static_cast<float>(v); break;
      case 15: west = v; break;
      case 16: north = v; break;
      case 17: east = v; break;
      case 18: south = v; break;
      case 19: columns = i; break;
      case 20: rows = i; break;
      case 21: columnOffset = i; break;
      case 22: rowOffset = i; break;
      case 23: rowsInFile = i; break;
      case 24: windowLimit = static_cast<int64_t>(std::clamp(v, -9.2e18, 9.2e18)); break;
      default: break;
    }
  }
  // Keeps west no greater than east, as SetBounds does, because the span in UpdateGeoMapping is
  // taken from the two.
  if (west > east) std::swap(west, east);
  UpdateGeoMapping();
  return result;
}

// The order of the numbers has to match the cases in ReadBlock, so a new field belongs at the end
// of both. A quote inside the file name is doubled: a"b is written as "a""b".
std::string CISurf::BlockText() const {
  using platform::FormatC;
  std::string s = FormatC("%s\n", Parser::KeywordOf(Parser::Kw::Texture));
  std::string quoted;
  for (char ch : fileName) {
    quoted += ch;
    if (ch == '"') quoted += '"';
  }
  s += "\"" + quoted + "\",\n";
  s += FormatC("%d, %d, %d, %d, %d,\n", sampleType, headerBytes, rowBytes, bytesPerSample, wrap);
  s += FormatC("%0.6f, %0.6f,\n ", double(offset), double(scale));
  s += FormatC("%d, %d, %d, %d, %d, %d,\n", bigEndian, bilinear, flipRows, pointSampling, voidTest, noDataFlag);
  s += FormatC("%0.6f, %0.6f,\n", double(noDataValue), double(replacementValue));
  s += FormatC("%0.6lf, %0.6lf, %0.6lf, %0.6lf,\n", west, north, east, south);
  s += FormatC("%d, %d, %d, %d, %d, %d\n", columns, rows, columnOffset, rowOffset, rowsInFile,
               static_cast<int>(windowLimit));
  s += FormatC("%s\n\n", Parser::KeywordOf(Parser::Kw::TextureEnd));
  return s;
}

int CISurf::WriteBlock(std::FILE* file) const {
  return Parser::WriteBlockText(file, BlockText());
}
