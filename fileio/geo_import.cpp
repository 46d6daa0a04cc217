/*
 * Reads elevation tiles from a folder or mounted disc (DTED cells with their ONC.DIR index, or
 * SRTM .hgt files) and resamples them onto a grid of the wanted size and edges. An import derives
 * the step per sample, loops over the one-degree tiles that the area touches and fills a
 * MosaicGrid, which is then written into a SurfMap. The dialog command stores its fields in the
 * persistent settings first, because the centre-and-radius path reads them back from there. It
 * imports into a scratch surface before the document's heights change. A backfill replaces just
 * the samples that hold the fill value.
 */
#include "fileio/geo_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/combine.h"
#include "core/combo_fillers.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/doc_host.h"
#include "core/row_loop.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "shading/geo_raster.h"

namespace GeoImport {

namespace {

constexpr uint64_t kDTEDFirstRecord = 3428;  // UHL 80 + DSI 648 + ACC 2700
constexpr uint64_t kDTEDRecordHead = 8;
constexpr const char* kOncDirMessage = "Error opening dted onc.dir text file";

// The text of a fixed-width field, without surrounding blanks.
std::string Field(const uint8_t* p, int length) {
  std::string s(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
  const size_t a = s.find_first_not_of(" \t\r\n");
  // A blank field becomes an empty string, which ParseDMSAngle and ParseLong both refuse.
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Whole degrees of the index ("45", "122"): digits only, blanks around them allowed.
bool ParseDegrees(const std::string& text, double& out) {
  const size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(" \t\r\n");
  // At most four characters may remain between the blanks. A text of blanks alone gives npos and
  // fails here as well.
  if (a == std::string::npos || b - a > 3) return false;
  double v = 0;
  for (size_t i = a; i <= b; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    v = v * 10 + (text[i] - '0');
  }
  out = v;
  return true;
}

// The whole text has to be a number: "30" gives 30, while "30A" and an empty field fail and leave
// out untouched.
bool ParseLong(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0') return false;
  out = v;
  return true;
}

// Brings a longitude into [center - 180, center + 180).
double NearLongitude(double longitude, double center) {
  while (longitude < center - 180.0) longitude += 360.0;
  while (longitude >= center + 180.0) longitude -= 360.0;
  // With a center of 179, a longitude of -179 comes back as 181, so cells on both sides of the
  // 180th meridian get continuous coordinates.
  return longitude;
}

// Tile names need longitudes in [-180, 180): 181 becomes -179, and 180 becomes -180.
void NormalisePoint(double& latitude, double& longitude) {
  while (latitude > 90.0) latitude -= 180.0;
  while (latitude < -90.0) latitude += 180.0;
  while (longitude >= 180.0) longitude -= 360.0;
  while (longitude < -180.0) longitude += 360.0;
}

// Counts the one-degree cells between two edges. A high edge on a whole degree belongs to the cell
// below it: 45.5 to 47 gives 47 - 45 + 1 = 3, less one, so the cells 45 and 46. Equal whole-degree
// edges give 0.
int CellCount(double low, double high) {
  int n = static_cast<int>(std::floor(high) - std::floor(low)) + 1;
  if (high == std::floor(high)) --n;
  return n;
}

// Which corners of the wanted area the discs mounted so far have reached. ImportDTEDMosaic asks
// for further discs while one of the four is still unset.
struct Corners {
  bool northWest = false, northEast = false, southWest = false, southEast = false;
  bool All() const { return northWest && northEast && southWest && southEast; }
};

// Reads one cell's part into the grid: samples that still hold the fill value take the bilinear
// value of the four posts around them. 1, or 0 when cancelled.
int ReadDTEDCellIntoArea(MosaicGrid& grid, const DTEDCell& cell, double partSouth, double partNorth,
                         double partWest, double partEast, const DTEDImportArea& area, uint64_t& written,
                         double total, float fill, core::RowLoop& progress) {
  DTEDCellLabel label;
  if (!cell.ReadLabel(label)) return 1;  // a cell without a readable label contributes nothing
  const double DL = static_cast<double>(label.longitudeInterval);
  const double DP = static_cast<double>(label.latitudeInterval);
  const long NL = label.longitudeLines, NP = label.latitudePoints;
  // The cell's origin in the area's longitude frame.
  const double L0 = NearLongitude(label.originLongitude, partWest);
  const double P0 = label.originLatitude;
  // Slack for the sample ranges below, so that rounding does not drop a sample lying on the edge
  // of a part. The clamps on u and v then hold samples let in just outside it to the nearest
  // posts.
  const double e = (area.latitudeStep + area.longitudeStep) * 0.005;

  // The ranges are rounded outward, floor for the first and ceil for the last, so that posts
  // enclose the part on both sides. They are then cut to the lines and points that the label
  // declares.
  const long i0 = std::max(0L, static_cast<long>(std::floor((partWest - L0) * 36000.0 / DL)));
  const long i1 = std::min(NL - 1, static_cast<long>(std::ceil((partEast - L0) * 36000.0 / DL)));
  const long j0 = std::max(0L, static_cast<long>(std::floor((partSouth - P0) * 36000.0 / DP)));
  const long j1 = std::min(NP - 1, static_cast<long>(std::ceil((partNorth - P0) * 36000.0 / DP)));
  // A cell that does not meet the part is no error: 1 lets the mosaic go on with the next cell.
  if (i1 < i0 || j1 < j0) return 1;
  const long P = j1 - j0 + 1;
  // Two neighbouring lines are all that the interpolation needs, so memory stays at two columns of
  // posts however wide the cell is.
  std::vector<float> lines[2];
  try {
    lines[0].assign(static_cast<size_t>(P), fill);
    lines[1].assign(static_cast<size_t>(P), fill);
  } catch (const std::bad_alloc&) {
    platform::AfxMessageBox("Insufficient memory for data");
    return 0;
  }
  const int yFirst = std::max(0, static_cast<int>(std::ceil((partSouth - area.south) / area.latitudeStep - e)));
  const int yLast =
      std::min(area.rows - 1, static_cast<int>(std::floor((partNorth - area.south) / area.latitudeStep + e)));
  for (long i = i0; i <= i1; ++i) {
    if (progress.Cancelled()) return 0;
    // The buffers take turns: line i goes into one while the other still holds line i - 1. The
    // first line is only loaded, since there is no pair yet.
    std::vector<float>& current = lines[(i - i0) % 2];
    cell.ReadPosts(i, j0, P, NP, fill, current.data());
    if (i == i0) continue;
    const std::vector<float>& previous = lines[(i - i0 + 1) % 2];
    const double lonPrev = (i - 1) * DL / 36000.0 + L0;
    const double lonCur = i * DL / 36000.0 + L0;
    const int xFirst = std::max(0, static_cast<int>(std::ceil((lonPrev - area.west) / area.longitudeStep - e)));
    const int xLast =
        std::min(area.columns - 1, static_cast<int>(std::floor((lonCur - area.west) / area.longitudeStep + e)));
    for (int x = xFirst; x <= xLast; ++x) {
      // Fractional line position within this pair of lines.
      const double a = (x * area.longitudeStep + area.west - L0) * 36000.0 / DL;
      const double v = std::clamp(a - static_cast<double>(i - 1), 0.0, 1.0);
      for (int y = yFirst; y <= yLast; ++y) {
        float& sample = grid.At(x, y);
        // An exact comparison, so a sample on an edge shared by two line pairs or two cells keeps
        // the value of whichever came first, and heights already present survive a backfill.
        if (sample != fill) continue;
        const double b = (y * area.latitudeStep + area.south - P0) * 36000.0 / DP;
        // q counts from j0, the first post in the buffer. With j0 = 600 and b = 600.25, q is 0 and
        // u is 0.25. At the last post q1 repeats q, which keeps the read inside the buffer.
        const long q = std::clamp(static_cast<long>(std::floor(b)) - j0, 0L, P - 1);
        const long q1 = q == P - 1 ? q : q + 1;
        const double u = std::clamp(b - static_cast<double>(q + j0), 0.0, 1.0);
        const double p00 = previous[q], p01 = previous[q1], p10 = current[q], p11 = current[q1];
        // u runs north along a line and v runs east between the lines. Posts p00 = 100, p01 = 110,
        // p10 = 120 and p11 = 130 with u = v = 0.5 give 100 + 5 + 10 + 0 = 115.
        sample = static_cast<float>(p00 + (p01 - p00) * u + (p10 - p00) * v + (p11 + p00 - p01 - p10) * u * v);
        ++written;
      }
      progress.Step(static_cast<double>(written), total);
    }
  }
  return 1;
}

// Tells whether the mounted disc is still the one read last. Exact equality is enough, because
// both sides come from parsing an index of whole degrees and from the same shift into the area's
// frame.
bool SameBounds(const GeoBounds& a, const GeoBounds& b) {
  return a.west == b.west && a.east == b.east && a.north == b.north && a.south == b.south;
}

// Copies the overlap of grid and surface, anchored at sample (0, 0). Samples of a larger surface
// beyond the grid keep their values. The grid is stored row by row, columns values to a row.
void WriteGridThroughSelection(SurfMap& surface, const MosaicGrid& grid) {
  const int w = std::min(grid.columns, surface.GetWidth());
  const int h = std::min(grid.rows, surface.GetHeight());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      surface.SetSample(x, y, grid.values[static_cast<size_t>(y) * static_cast<size_t>(grid.columns) + x]);
}

// Refuses, with its message, a loop over more one-degree tiles or cells than the earth holds
// (with a shared edge row and column): such an area is no area in degrees.
bool TilesWithinBound(double tileRows, double tileColumns) {
  const double tiles = tileRows * tileColumns;
  // The count stays a double up to this test, since huge edges would overflow an int. Infinity and
  // NaN fail isfinite and are refused too.
  if (std::isfinite(tiles) && tiles <= kMostTiles) return true;
  // A NaN fails the comparison as well and is shown as "countless" instead of a number.
  const std::string count = tiles < 1e15 ? platform::FormatC("%.0f", tiles) : std::string("countless");
  platform::AfxMessageBox("The area covers " + count + " one-degree tiles; one import reads at most " +
                          std::to_string(kMostTiles) + " (the whole earth).");
  return false;
}

// Sets the dimensions and gives every sample the start value. After a failure the dimensions
// remain but the values are empty, so a caller has to stop when this returns false.
bool AllocateGrid(MosaicGrid& grid, int columns, int rows, float value) {
  grid.columns = columns;
  grid.rows = rows;
  try {
    grid.values.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), value);
  } catch (const std::bad_alloc&) {
    grid.values.clear();
    platform::AfxMessageBox("Insufficient memory for data");
    return false;
  }
  return true;
}

}  // namespace

// ---- the area ---------------------------------------------------------------------------------

std::string GeographicAreaProblem(double west, double east, double north, double south) {
  // An area may cross the 180th meridian by running past it: 170 to 190 passes. From -360 to 360
  // fails, being 720 degrees wide. The order of the edges is not tested here; ImportElevationArea
  // does that itself before calling.
  const bool degrees = std::isfinite(west) && std::isfinite(east) && std::isfinite(north) && std::isfinite(south) &&
                       south >= -90.0 && north <= 90.0 && west >= -360.0 && east <= 360.0 && east - west <= 360.0;
  if (degrees) return {};
  return platform::FormatC("The area's edges (top %g, left %g, right %g, bottom %g) are not degrees of latitude and "
                           "longitude:\nlatitudes lie within -90..90 and longitudes within -360..360, at most 360 "
                           "apart.",
                           north, west, east, south);
}

// The variant with a message, for callers that simply stop on a bad area.
bool CheckGeographicArea(double west, double east, double north, double south) {
  const std::string problem = GeographicAreaProblem(west, east, north, south);
  if (problem.empty()) return true;
  platform::AfxMessageBox(problem);
  return false;
}

// ---- angles, cells and the disc index -----------------------------------------------------------

double ParseDMSAngle(const std::string& text) {
  // Reads DDDMMSSH or DDMMSSH, with H one of N, S, E, W in either case. "0453000N" gives 45 +
  // 30/60 = 45.5 and "1220000W" gives -122. Every other text gives NaN, which callers have to test
  // for.
  const std::string& t = text;
  int degreeDigits = 3;
  if (t.size() >= 7) {
    // The seventh character tells the forms apart: it is the hemisphere letter in the short form
    // and still a digit of the seconds in the long one.
    const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(t[6])));
    if (h == 'N' || h == 'S' || h == 'E' || h == 'W') degreeDigits = 2;
  }
  const size_t hemisphereAt = static_cast<size_t>(degreeDigits) + 4;
  // The exact length is demanded before a digit is read, so the indexing below stays within the
  // text.
  if (t.size() != hemisphereAt + 1) return std::nan("");
  // Every digit is read as a digit: a letter in place of one is no angle (not a zero).
  auto number = [&](size_t from, size_t count) {
    double v = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nan("");
      v = v * 10 + (t[i] - '0');
    }
    return v;
  };
  const double degrees = number(0, size_t(degreeDigits));
  const double minutes = number(size_t(degreeDigits), 2);
  const double seconds = number(size_t(degreeDigits) + 2, 2);
  const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(t[hemisphereAt])));
  // The negated comparisons are true for NaN too, so a letter among the minutes or seconds is
  // refused here along with values of 60 and more.
  if (!(minutes < 60) || !(seconds < 60) || std::isnan(degrees) || (h != 'N' && h != 'S' && h != 'E' && h != 'W'))
    return std::nan("");
  double value = degrees + minutes * 0.016666666666666666 + seconds * 0.0002777777777777778;
  if (h == 'S' || h == 'W') value = -value;
  return value;
}

bool DTEDCell::ReadLabel(DTEDCellLabel& label) const { return ParseDTEDLabel(file_.Data(), file_.Size(), label); }

// Decodes the UHL record at the start of a cell. The label is assigned only once every field has
// passed, so a refused file leaves the caller's label as it was. The reason goes to problem when
// the caller supplies one; ReadLabel does not.
bool ParseDTEDLabel(const uint8_t* p, uint64_t size, DTEDCellLabel& label, std::string* problem) {
  auto refuse = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  if (!p || size < 80) return refuse("the 80-byte UHL record is cut short");
  if (std::string(reinterpret_cast<const char*>(p), 3) != "UHL") return refuse("it does not begin with \"UHL\"");
  DTEDCellLabel l;
  const std::string lon = Field(p + 4, 8), lat = Field(p + 12, 8);
  l.originLongitude = ParseDMSAngle(lon);
  l.originLatitude = ParseDMSAngle(lat);
  auto shown = [](const std::string& f) {
    std::string out;
    for (char c : f) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return "\"" + out + "\"";
  };
  // Written as a negated <= so that the NaN of ParseDMSAngle is refused together with angles out
  // of range.
  if (!(std::fabs(l.originLongitude) <= 180.0))
    return refuse("the UHL record's origin longitude " + shown(lon) + " is not an angle DDDMMSSH");
  if (!(std::fabs(l.originLatitude) <= 90.0))
    return refuse("the UHL record's origin latitude " + shown(lat) + " is not an angle DDDMMSSH");
  // Intervals of 0 would divide by zero; counts of 0 describe no posts.
  const struct {
    int at;
    const char* name;
    long* value;
  } numbers[] = {{20, "longitude interval", &l.longitudeInterval},
                 {24, "latitude interval", &l.latitudeInterval},
                 {47, "count of longitude lines", &l.longitudeLines},
                 {51, "count of latitude points", &l.latitudePoints}};
  // Each entry is a four-character field at a fixed offset, all of them within the 80 bytes
  // checked above. The pointers lead into the local label l, not into the caller's.
  for (const auto& n : numbers) {
    const std::string f = Field(p + n.at, 4);
    if (!ParseLong(f, *n.value) || *n.value <= 0)
      return refuse(std::string("the UHL record's ") + n.name + " " + shown(f) + " is not a positive number");
  }
  label = l;
  return true;
}

// Copies count posts of one longitude line, from south to north, into out, which must have room
// for them. A post beyond the end of the file becomes missing, so a file cut short still yields
// its leading lines.
void DTEDCell::ReadPosts(long line, long firstPoint, long count, long latitudePoints, float missing,
                         float* out) const {
  const uint64_t recordSize = 12 + 2 * static_cast<uint64_t>(latitudePoints);
  const uint64_t start = kDTEDFirstRecord + kDTEDRecordHead + static_cast<uint64_t>(line) * recordSize +
                         2 * static_cast<uint64_t>(firstPoint);
  const uint8_t* p = file_.Data();
  const uint64_t size = file_.Size();
  for (long k = 0; k < count; ++k) {
    const uint64_t at = start + 2 * static_cast<uint64_t>(k);
    if (!p || at + 2 > size) {
      out[k] = missing;
      continue;
    }
    const unsigned post = (static_cast<unsigned>(p[at]) << 8) | p[at + 1];
    // Posts are big-endian sign and magnitude, not two's complement: 0x8005 is -5, where a plain
    // int16_t conversion would give -32763.
    out[k] = (post & 0x8000u) ? -static_cast<float>(post & 0x7FFFu) : static_cast<float>(post);
  }
}

namespace {

// Names the cell by its south-west corner, so floor has to come before fabs: latitude 45.5 and
// longitude -122.3 give DTED/W123/N45.DT1. Taking fabs first would choose W122, the eastern
// neighbour.
std::optional<std::string> DTEDCellPath(const std::string& root, double latitude, double longitude) {
  NormalisePoint(latitude, longitude);
  char name[64];
  std::snprintf(name, sizeof name, "DTED/%c%03d/%c%02d.DT1", longitude >= 0 ? 'E' : 'W',
                static_cast<int>(std::fabs(std::floor(longitude))), latitude >= 0 ? 'N' : 'S',
                static_cast<int>(std::fabs(std::floor(latitude))));
  return platform::ResolvePathNoCase(root, name);
}

std::optional<std::string> ONCDirPath(const std::string& root) {
  return platform::ResolvePathNoCase(root, "TEXT/ONC.DIR");
}

}  // namespace

// Accepts any point within the cell, not just its corner. The caller owns the result; null means
// that the file was not found or could not be opened, which the mosaic treats as a gap.
std::unique_ptr<DTEDCell> OpenDTEDCellFile(const std::string& root, double latitude, double longitude) {
  const auto path = DTEDCellPath(root, latitude, longitude);
  auto cell = std::make_unique<DTEDCell>();
  if (!path || !cell->Open(*path)) return nullptr;
  return cell;
}

// Null when the index is missing or cannot be opened. An empty index does open, with null data,
// which is why the readers test Data() before they build a string from it.
std::unique_ptr<FileOperations::FileBytes> OpenONCDirFile(const std::string& root) {
  const auto path = ONCDirPath(root);
  auto file = std::make_unique<FileOperations::FileBytes>();
  if (!path || !file->Open(*path)) return nullptr;
  return file;
}

// Returns 0 for success and -1 for an unreadable label, unlike ReadDTEDCellBounds, which returns 1
// for success and 0 for failure.
int ReadDTEDCellOrigin(const DTEDCell& cell, double& latitude, double& longitude) {
  DTEDCellLabel label;
  if (!cell.ReadLabel(label)) return -1;
  latitude = label.originLatitude;
  longitude = label.originLongitude;
  return 0;
}

int ReadDTEDCellBounds(const DTEDCell& cell, GeoBounds& bounds) {
  DTEDCellLabel label;
  if (!cell.ReadLabel(label)) return 0;
  bounds.west = label.originLongitude;
  bounds.south = label.originLatitude;
  // The posts include both edges, so the extent is one interval less than the count: 1201 lines at
  // 30 tenths of a second give 1200 * 30 / 36000 = 1 degree.
  bounds.east = bounds.west + (label.longitudeLines - 1) * static_cast<double>(label.longitudeInterval) / 36000.0;
  bounds.north = bounds.south + (label.latitudePoints - 1) * static_cast<double>(label.latitudeInterval) / 36000.0;
  return 1;
}

// Turns the index into one bounding box. Longitude lines have four blanks and then the letter and
// degrees; latitude lines have nine blanks before theirs. Only the extremes are kept, so cells
// absent within the box show up later as files that do not open. A malformed line sets problem and
// gives the empty box.
GeoBounds ParseONCDir(const std::string& text, std::string* problem) {
  // The start value is an inverted box, west above east and south above north, which stands for no
  // coverage.
  GeoBounds c{180.0, -180.0, -90.0, 90.0};
  bool anyLatitude = false, anyLongitude = false;
  double leastLat = 0, greatestLat = 0, leastLon = 0, greatestLon = 0;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.size() > 98) line.resize(98);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // Latitude is tested first, because nine blanks also begin with four. The size tests make sure
    // that the hemisphere letter exists before it is indexed.
    const bool latitude = line.compare(0, 9, std::string(9, ' ')) == 0 && line.size() > 9;
    const bool longitude = !latitude && line.compare(0, 4, std::string(4, ' ')) == 0 && line.size() > 4;
    if (!latitude && !longitude) continue;
    double v = 0;
    if (!ParseDegrees(latitude ? line.substr(10, 2) : line.substr(5), v)) {
      if (problem) *problem = "line " + std::to_string(number) + " gives no whole degrees: \"" + line + "\"";
      return GeoBounds{180.0, -180.0, -90.0, 90.0};
    }
    if (latitude) {
      v *= line[9] == 'N' ? 1.0 : -1.0;
      leastLat = anyLatitude ? std::min(leastLat, v) : v;
      greatestLat = anyLatitude ? std::max(greatestLat, v) : v;
      anyLatitude = true;
    } else {
      v *= line[4] == 'E' ? 1.0 : -1.0;
      leastLon = anyLongitude ? std::min(leastLon, v) : v;
      greatestLon = anyLongitude ? std::max(greatestLon, v) : v;
      anyLongitude = true;
    }
  }
  if (anyLongitude) {
    c.west = leastLon;
    // An entry names the south-west corner of its cell, so the box reaches one degree further:
    // cells W122 and W120 cover -122 to -119.
    c.east = greatestLon + 1.0;
  }
  if (anyLatitude) {
    c.south = leastLat;
    c.north = greatestLat + 1.0;
  }
  return c;
}

// Returns 1 with coverage set, or 0 after a message with coverage unchanged. An index without
// entries succeeds and gives the empty box.
int ReadONCDirCoverage(const std::string& root, GeoBounds& coverage) {
  const auto index = OpenONCDirFile(root);
  if (!index) {
    platform::AfxMessageBox(kOncDirMessage);
    return 0;
  }
  const FileOperations::FileBytes& bytes = *index;
  // The index is a small text; a file of many megabytes is not one.
  const size_t size = static_cast<size_t>(std::min<uint64_t>(bytes.Size(), 16u << 20));
  std::string problem;
  const GeoBounds read = ParseONCDir(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Data() ? size : 0), &problem);
  if (!problem.empty()) {
    platform::AfxMessageBox("Error reading dted onc.dir text file\n" + problem);
    return 0;
  }
  coverage = read;
  return 1;
}

// Gives the latitude interval, in tenths of an arc second, of a cell that the index lists. It
// returns 0 after a message when the index or the cell cannot be read.
long GetDTEDCDInterval(const std::string& root) {
  const auto index = OpenONCDirFile(root);
  if (!index) {
    platform::AfxMessageBox(kOncDirMessage);
    return 0;
  }
  const FileOperations::FileBytes& bytes = *index;
  // The first cell the index lists: its first latitude line under its first longitude line.
  std::istringstream in(std::string(reinterpret_cast<const char*>(bytes.Data()),
                                    bytes.Data() ? static_cast<size_t>(std::min<uint64_t>(bytes.Size(), 16u << 20))
                                                 : 0));
  std::string line;
  bool haveLongitude = false;
  double longitude = 0;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // A latitude line counts only once a longitude is known, since the two together name the cell.
    if (line.compare(0, 9, std::string(9, ' ')) == 0 && line.size() > 9 && haveLongitude) {
      double latitude = 0;
      if (!ParseDegrees(line.substr(10, 2), latitude)) break;
      if (line[9] != 'N') latitude = -latitude;
      // Half a degree inward puts the point in the middle of the cell: the corner -122 becomes
      // -121.5, whose floor is -122 again.
      const auto cell = OpenDTEDCellFile(root, latitude + 0.5, longitude + 0.5);
      DTEDCellLabel label;
      if (!cell || !cell->ReadLabel(label)) break;
      return label.latitudeInterval;
    }
    if (line.compare(0, 4, std::string(4, ' ')) == 0 && line.compare(0, 9, std::string(9, ' ')) != 0 &&
        line.size() > 4) {
      if (!ParseDegrees(line.substr(5), longitude)) break;
      if (line[4] != 'E') longitude = -longitude;
      haveLongitude = true;
    }
  }
  platform::AfxMessageBox("Error opening DTED file");
  return 0;
}

// The DTED zones: longitude posts lie further apart towards the poles. A boundary belongs to the
// zone nearer the pole and the sign is ignored, so 49.9 gives 1, 50 gives 2 and -72 gives 3.
int DTEDLongitudeIntervalFactor(double latitude) {
  const double a = std::fabs(latitude);
  if (a < 50) return 1;
  if (a < 70) return 2;
  if (a < 75) return 3;
  if (a < 80) return 4;
  return 6;
}

bool LongitudeRangeNeedsWrap(double west, double east) { return !(west <= east && east >= 0 && east < 180); }

// Uses another range than NormalisePoint: longitudes end up in 0 to 360, so -122 becomes 238, and
// latitudes in 0 to 180. The results therefore do not suit tile names.
void WrapLatLon(double& latitude, double& longitude) {
  while (latitude < 0) latitude += 180.0;
  while (latitude > 180.0) latitude -= 180.0;
  while (longitude < 0) longitude += 360.0;
  while (longitude > 360.0) longitude -= 360.0;
}

// Grid samples are compared with this value exactly, so it is made a whole number in the 16-bit
// range, which a float holds without rounding. -9999.7 gives -9999, 40000 gives 32767 and NaN
// gives -32768.
float FillValueOf(double noData) {
  if (!std::isfinite(noData)) return -32768.0f;
  const double t = std::trunc(noData);
  return static_cast<float>(std::clamp(t, -32768.0, 32767.0));
}

// ---- mosaics ----------------------------------------------------------------------------------

int ImportDTEDMosaic(MosaicGrid& grid, const std::string& root, DTEDImportArea& area, float fill, bool report,
                     bool fillFirst) {
  // Each pass reads the cells of the mounted disc that meet the area and then, while corners are
  // missing, asks for the next disc at the same root. Returns 1 when done or when the user
  // declines another disc, and 0 for a cancel, an unreadable first index or another refusal. The
  // grid must already have the area's size.
  GeoBounds coverage;
  if (!ReadONCDirCoverage(root, coverage)) return 0;
  // Coverage longitudes in the area's frame, so an area across the 180th meridian meets them.
  auto intoAreaFrame = [&](GeoBounds& c) {
    // The inverted box of an index without entries stays as it is. For an area from -185 to -175,
    // a coverage of 170 to 180 becomes -190 to -180.
    if (c.west > c.east) return;  // empty
    if (area.west < -180.0) {
      if (c.west > 0) c.west -= 360.0;
      if (c.east > 0) c.east -= 360.0;
    } else if (area.east > 180.0) {
      if (c.west < 0) c.west += 360.0;
      if (c.east < 0) c.east += 360.0;
    }
  };
  intoAreaFrame(coverage);
  // The comparisons are strict, so a coverage that merely touches the area is not outside;
  // CellCount then gives 0 for a shared whole-degree edge.
  auto outside = [&](const GeoBounds& c) {
    return c.north < area.south || c.south > area.north || area.west > c.east || c.west > area.east;
  };
  if (outside(coverage)) {
    if (report) platform::AfxMessageBox("Defined area not on this CD-ROM");
    return 0;
  }

  double total = 0;
  if (fillFirst) {
    std::fill(grid.values.begin(), grid.values.end(), fill);
    total = static_cast<double>(area.rows) * area.columns;
  } else {
    // This total serves the progress display only. Filling itself compares with the fill value
    // exactly.
    for (float v : grid.values)
      if (std::fabs(v - fill) <= 0.001f) total += 1;
  }
  core::RowLoop loop("Importing DTED Image", 10);
  Corners corners;
  uint64_t written = 0;
  GeoBounds lastRead = coverage;
  for (int pass = 0; pass < 100; ++pass) {
    const double south = std::max(area.south, coverage.south), north = std::min(area.north, coverage.north);
    const double west = std::max(area.west, coverage.west), east = std::min(area.east, coverage.east);
    const bool none = outside(coverage);
    // Tested on doubles before CellCount converts to int, and again for every disc, since each
    // brings its own coverage.
    if (!none && !TilesWithinBound(std::floor(north) - std::floor(south) + 1, std::floor(east) - std::floor(west) + 1))
      return 0;
    // A later disc that misses the area yields no cells, but the pass still reaches the prompt for
    // another one.
    const int cellRows = none ? 0 : CellCount(south, north);
    const int cellColumns = none ? 0 : CellCount(west, east);
    for (int k = 0; k < cellRows && !loop.Cancelled(); ++k) {
      for (int l = 0; l < cellColumns && !loop.Cancelled(); ++l) {
        // Missing cells read nothing: the window is still served and Cancel still heard.
        loop.Step(static_cast<double>(written), total);
        // Inner edges fall on whole degrees and the outer ones keep the area's own limits. South
        // 45.5 and north 47.25 give three parts: 45.5 to 46, 46 to 47 and 47 to 47.25.
        double ps = k == 0 ? south : std::floor(south) + k;
        double pn = k == cellRows - 1 ? north : std::floor(south) + k + 1;
        double pw = l == 0 ? west : std::floor(west) + l;
        double pe = l == cellColumns - 1 ? east : std::floor(west) + l + 1;
        // Equality is reliable because west and the other limits are copies of the area's edges
        // wherever the coverage reaches them. The marks are set before the cell is opened and
        // before the clipping below, so a corner with no cell file counts as reached.
        if (pw == area.west) {
          if (ps == area.south) corners.southWest = true;
          if (pn == area.north) corners.northWest = true;
        }
        if (pe == area.east) {
          if (pn == area.north) corners.northEast = true;
          if (ps == area.south) corners.southEast = true;
        }
        const auto opened = OpenDTEDCellFile(root, ps, pw);
        if (!opened) continue;
        const DTEDCell& cell = *opened;
        GeoBounds b;
        if (!ReadDTEDCellBounds(cell, b)) continue;
        // Moves the cell's bounds into the area's frame: a cell at 179 read for a part at -181
        // gets a shift of -360.
        const double shift = NearLongitude(b.west, pw) - b.west;
        ps = std::max(ps, b.south);
        pn = std::min(pn, b.north);
        pw = std::max(pw, b.west + shift);
        pe = std::min(pe, b.east + shift);
        const int rc = ReadDTEDCellIntoArea(grid, cell, ps, pn, pw, pe, area, written, total, fill, loop);
        // A result other than 1 without a cancel means that memory ran out, so the mosaic stops. A
        // cancel ends both loops and is dealt with after them.
        if (rc != 1 && !loop.Cancelled()) return rc;
      }
    }
    if (corners.All() || loop.Cancelled()) break;
    char prompt[160];
    std::snprintf(prompt, sizeof prompt,
                  "Not all corners have been found\n%1s %1s  X = data, O = no data\n%1s %1s\n\nPlease mount next CD-ROM",
                  corners.northWest ? "X" : "O", corners.northEast ? "X" : "O", corners.southWest ? "X" : "O",
                  corners.southEast ? "X" : "O");
    // The prompt waits for the next disc; the same disc again adds nothing and is asked again.
    bool newDisc = false;
    // Every fruitless answer uses up a pass, so a disc that never changes cannot keep the prompt
    // coming for ever.
    while (!newDisc && pass < 100) {
      // Declining further discs is a normal end: what has been read stays in the grid, and 1 is
      // returned.
      if (platform::AfxMessageBox(prompt, platform::MessageButtons::OkCancel) != platform::IDOK)
        return loop.Cancelled() ? 0 : 1;
      GeoBounds next;
      if (ReadONCDirCoverage(root, next)) {
        intoAreaFrame(next);
        newDisc = !SameBounds(next, lastRead);
        // lastRead keeps the shifted bounds, as next is shifted before it is compared.
        if (newDisc) coverage = lastRead = next;
      }
      if (!newDisc) ++pass;
    }
    if (!newDisc) break;
  }
  return loop.Cancelled() ? 0 : 1;
}

// Runs the mosaic on a grid and copies the result to the surface. Without fillFirst the grid
// starts from the surface's heights, so that only samples holding the fill value are replaced.
int ImportDTEDMosaic(SurfMap& surface, const std::string& root, DTEDImportArea& area, float fill, bool report,
                     bool fillFirst) {
  MosaicGrid grid;
  if (!AllocateGrid(grid, area.columns, area.rows, fill)) return 0;
  if (!fillFirst) {
    const int w = std::min(area.columns, surface.GetWidth()), h = std::min(area.rows, surface.GetHeight());
    const float* const* rows = surface.GetRows();
    for (int y = 0; y < h && rows; ++y)
      for (int x = 0; x < w; ++x) grid.At(x, y) = rows[y][x];
  }
  const int rc = ImportDTEDMosaic(grid, root, area, fill, report, fillFirst);
  // Written back whatever the result, so the part read before a cancel reaches the surface too.
  WriteGridThroughSelection(surface, grid);
  return rc;
}

// Samples one-degree .hgt tiles straight into the grid. A missing tile, or one of unexpected size,
// leaves its samples at the fill value. Returns 0 when cancelled or when the area spans too many
// tiles, otherwise 1.
int ImportSRTMMosaic(MosaicGrid& grid, const std::string& root, const DTEDImportArea& area, float fill) {
  std::fill(grid.values.begin(), grid.values.end(), fill);
  // Unlike CellCount, this includes the tile that begins at a whole-degree north or east edge: 45
  // to 46 gives two rows of tiles. The second supplies the shared edge row when the tile below it
  // is missing.
  const double rowsOfTiles = std::floor(area.north) - std::floor(area.south) + 1;
  const double columnsOfTiles = std::floor(area.east) - std::floor(area.west) + 1;
  if (!TilesWithinBound(rowsOfTiles, columnsOfTiles)) return 0;
  core::RowLoop loop("Importing SRTM Image", 10);
  const int tileRows = static_cast<int>(rowsOfTiles);
  const int tileColumns = static_cast<int>(columnsOfTiles);
  // Progress counts tiles, and the rows sampled within the tile being read: an area of missing
  // tiles moves on and can be cancelled as well as one of full tiles.
  const double tileTotal = std::max(1.0, rowsOfTiles * columnsOfTiles);
  double tilesDone = 0;
  auto report = [&](double withinTile) { loop.Step(tilesDone + withinTile, tileTotal); };
  // Which tiles were read: a shared edge row or column comes from the southern or western tile,
  // or from this one when that tile is missing.
  std::vector<char> opened(static_cast<size_t>(std::max(0, tileRows)) * static_cast<size_t>(std::max(0, tileColumns)), 0);
  uint64_t count = 0;
  for (int i = 0; i < tileRows && !loop.Cancelled(); ++i) {
    // tilesDone advances in the loop header, so tiles skipped by continue still move the progress
    // on.
    for (int j = 0; j < tileColumns && !loop.Cancelled(); ++j, ++tilesDone) {
      report(0.0);
      if (loop.Cancelled()) break;
      // D and F are the south and west limits of this part. Their floors H and W give the tile's
      // corner, in the area's own frame.
      const double D = i == 0 ? area.south : std::floor(area.south) + i;
      const double partNorth = i == tileRows - 1 ? area.north : std::floor(area.south) + i + 1;
      const double F = j == 0 ? area.west : std::floor(area.west) + j;
      const double partEast = j == tileColumns - 1 ? area.east : std::floor(area.west) + j + 1;
      const double H = std::floor(D), W = std::floor(F);
      // Only the file name uses the normalised corner: W = -185 opens an E175 tile, while the
      // raster keeps -185 so that the area's coordinates find it.
      double lat = H, lon = W;
      NormalisePoint(lat, lon);
      char name[32];
      std::snprintf(name, sizeof name, "%c%02d%c%03d.hgt", lat >= 0 ? 'N' : 'S', static_cast<int>(std::fabs(lat)),
                    lon >= 0 ? 'E' : 'W', static_cast<int>(std::fabs(lon)));
      const auto path = platform::ResolvePathNoCase(root, name);
      if (!path) continue;
      CISurf raster;
      raster.fileName = *path;
      // The .hgt layout: signed 16-bit samples, big-endian, with no header.
      raster.sampleType = CISurf::kSigned;
      raster.headerBytes = 0;
      raster.bytesPerSample = 2;
      raster.wrap = 0;
      raster.bigEndian = 1;
      raster.bilinear = 1;
      raster.flipRows = 1;
      raster.pointSampling = 0;
      raster.voidTest = 1;
      // 1" tiles hold 3601 x 3601 samples, 3" tiles 1201 x 1201: the side follows from the size.
      {
        // The probe has a scope of its own, so its view of the file ends before the raster opens
        // the same path.
        FileOperations::FileBytes probe;
        if (!probe.Open(*path)) continue;
        const uint64_t samples = probe.Size() / 2;
        const uint64_t side = static_cast<uint64_t>(std::llround(std::sqrt(static_cast<double>(samples))));
        // Only an exact square of two-byte samples is taken: 1201 * 1201 * 2 = 2884802 bytes
        // passes and one byte more does not. The upper limit keeps the row size within an int.
        if (side < 2 || side > 100000 || side * side * 2 != probe.Size()) continue;
        raster.rowBytes = static_cast<int>(side * 2);
        raster.SetSize(static_cast<int>(side), static_cast<int>(side));
      }
      raster.SetBounds(W, H + 1, W + 1, H);
      if (raster.Open() != 0) continue;
      opened[static_cast<size_t>(i) * tileColumns + j] = 1;
      const bool skipRow = i > 0 && opened[static_cast<size_t>(i - 1) * tileColumns + j];
      const bool skipColumn = j > 0 && opened[static_cast<size_t>(i) * tileColumns + j - 1];
      // The shared edge belongs to the tile read first. With south at 45, a step of 0.25 and D =
      // 46, the quotient is 4, already written by the southern tile, so this one starts at row 5.
      const int yFirst = std::max(0, static_cast<int>((std::max(D, H) - area.south) / area.latitudeStep) + (skipRow ? 1 : 0));
      const int yLast =
          std::min(area.rows - 1, static_cast<int>((std::min(partNorth, H + 1) - area.south) / area.latitudeStep));
      const int xFirst =
          std::max(0, static_cast<int>((std::max(F, W) - area.west) / area.longitudeStep) + (skipColumn ? 1 : 0));
      const int xLast =
          std::min(area.columns - 1, static_cast<int>((std::min(partEast, W + 1) - area.west) / area.longitudeStep));
      for (int y = yFirst; y <= yLast && !loop.Cancelled(); ++y) {
        if (xLast < xFirst) break;
        const double latitude = area.south + y * area.latitudeStep;
        for (int x = xFirst; x <= xLast; ++x)
          grid.At(x, y) = raster.SampleValue(latitude, area.west + x * area.longitudeStep);
        const uint64_t before = count;
        count += static_cast<uint64_t>(xLast - xFirst + 1);
        // Reports only when the running count crosses a multiple of 4096, which keeps narrow tiles
        // from updating the display at every row.
        if (before / 4096 != count / 4096) report(double(y - yFirst + 1) / double(yLast - yFirst + 1));
      }
      raster.Close();
    }
  }
  return loop.Cancelled() ? 0 : 1;
}

// ---- area imports -----------------------------------------------------------------------------

int ImportElevationArea(SurfMap& surface, const std::string& root, double west, double east, double north,
                        double south, int columns, int rows, int dataType, double noData, bool report) {
  // At least two samples a side are needed, because the steps divide by the count less one. The
  // negated comparisons also refuse NaN edges. The surface is not touched until the grid has been
  // read.
  if (columns < 2 || rows < 2 || columns > SurfMap::kMaxSide || rows > SurfMap::kMaxSide || !(east > west) ||
      !(north > south)) {
    platform::AfxMessageBox("Unable to import 0-sized image");
    return 0;
  }
  if (!CheckGeographicArea(west, east, north, south)) return 0;
  // The first and last samples lie on the edges themselves: 1201 columns over one degree give a
  // step of 1/1200 degree.
  DTEDImportArea area{west, east, south, north, columns, rows, (east - west) / (columns - 1),
                      (north - south) / (rows - 1)};
  PersistentSettings& settings = GetPersistentSettings();
  // The centre is remembered before any tile is read, so it moves even when the import then fails
  // or is cancelled.
  settings.importCenLon = (west + east) / 2;
  settings.importCenLat = (north + south) / 2;
  const float fill = FillValueOf(noData);

  MosaicGrid grid;
  if (!AllocateGrid(grid, columns, rows, fill)) return 0;
  // Type 1 is SRTM, matching the dialog's list, and every other value reads DTED. The grid is
  // wholly refilled in both cases.
  const int rc = dataType == 1 ? ImportSRTMMosaic(grid, root, area, fill)
                               : ImportDTEDMosaic(grid, root, area, fill, report, true);
  if (surface.SetSize(columns, rows) != 0) {
    platform::AfxMessageBox("Insufficient memory for data");
    return 0;
  }
  // The edges are set after SetSize and before the samples; the minimum and maximum follow last,
  // as they depend on the new heights.
  surface.SetEdges(west, east, north, south);
  WriteGridThroughSelection(surface, grid);
  surface.UpdateMinMax(false);
  return rc;
}

GeoBounds AreaAroundImportCentre(double radius, bool latitudeCorrection) {
  // The centre comes from the settings, not from arguments, so a caller has to store it there
  // first.
  const PersistentSettings& s = GetPersistentSettings();
  // r is the half-height in degrees: a radius of 100000 gives about 0.9013.
  const double r = radius * 9.013372974228555e-6;
  const double lat = s.importCenLat, lon = s.importCenLon;
  // The half-width in longitude: the latitude's cosine when asked for, else the DTED zone factor
  // (which approximates it); never both.
  double halfWidth = r * DTEDLongitudeIntervalFactor(lat);
  if (latitudeCorrection) {
    // At latitude 60 the cosine is 0.5, so the half-width is 2 * r, the same as the zone factor
    // gives there. Next to a pole the cosine nears zero, and r itself is used in place of the
    // division.
    const double c = std::fabs(std::cos(lat * 3.141592653589793 / 180.0));
    halfWidth = c < 0.00001 ? r : r / c;
  }
  return GeoBounds{lon - halfWidth, lon + halfWidth, lat + r, lat - r};
}

// Takes the size and data type from the settings along with the centre, so these have to be up to
// date before the call. It passes false for report, so a DTED disc that does not meet the area
// gives no message.
int ImportElevationAroundPoint(SurfMap& surface, const std::string& root, double radius, bool latitudeCorrection,
                               double noData) {
  const PersistentSettings& s = GetPersistentSettings();
  const GeoBounds a = AreaAroundImportCentre(radius, latitudeCorrection);
  return ImportElevationArea(surface, root, a.west, a.east, a.north, a.south, s.museXSize, s.museYSize, s.museDataType,
                             noData, false);
}

std::string DTEDBackfillRoot() {
  const char* home = std::getenv("HOME");
  // getenv returns null when HOME is unset; the path is then built from "/".
  return GetSettingsString("DTEDBackfillRoot", platform::JoinPath(home ? home : "/", "DTED128/"));
}

// Fills the holes of a surface, the samples equal to -32768, from the DTED folder and leaves the
// other heights alone. It returns 0 without a change when the surface is empty or its edges are
// not degrees.
int DTEDBackfill(SurfMap& surface) {
  const int w = surface.GetWidth(), h = surface.GetHeight();
  if (w < 1 || h < 1 || !surface.HasStorage()) return 0;
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  if (!CheckGeographicArea(left, right, top, bottom)) return 0;
  // The small addition keeps the divisor above zero for a surface one sample wide or high.
  DTEDImportArea area{left, right, bottom, top, w, h, (right - left) / (w - 1 + 0.00001),
                      (top - bottom) / (h - 1 + 0.00001)};
  const int rc = ImportDTEDMosaic(surface, DTEDBackfillRoot(), area, -32768.0f, false, false);
  surface.UpdateMinMax(false);
  return rc;
}

// ---- the Multi-File Image command ---------------------------------------------------------------

platform::DialogTemplate MultiFileImportDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Multi-File Image Import");
}

// Ties each control to the member that holds its value. The order of the choices matters
// elsewhere: SRTM is entry 1, which ImportElevationArea tests, and Center + Radius is radio index
// 1, which the command tests.
void MultiFileImportDlg::Fields(platform::FieldList& f) {
  f.Edit(kRoot, "Directory:", root)
      .Button(kBrowse, "&...")
      .Combo(kDataType, "Data Type:", {"DTED Level 1", "SRTM"}, dataType)
      .Edit(kNoData, "No Data:", noData)
      .Combo(kOperation, "Operation:", OperationComboItems(), operation)
      .Check(kHealer, "&Apply SRTM Healer", healer)
      .Edit(kWidth, "Width:", width)
      .Edit(kHeight, "Height:", height)
      .Group(-1, "Area")
      .Radio({{kEdges, "Edges"}, {kCenterRadius, "Center + Radius"}}, type)
      .Edit(kTop, "Top:", top)
      .Edit(kLeft, "Left:", left)
      .Edit(kRight, "Right:", right)
      .Edit(kBottom, "Bottom:", bottom)
      .Edit(kLatitude, "Lat (Y):", latitude)
      .Edit(kLongitude, "Lon (X):", longitude)
      .Edit(kRadius, "Radius:", radius)
      .Check(kLatitudeCorrection, "&Latitude Correction", latitudeCorrection);
}

// Enables only the fields that the present choice uses. Width and height count for a replacement
// alone, because any other operation works at the size of the existing surface.
void MultiFileImportDlg::UpdateControls(platform::DialogState& state) {
  const bool byEdges = state.RadioIndex(kEdges) != 1;
  for (int id : {kTop, kLeft, kRight, kBottom}) state.Enable(id, byEdges);
  for (int id : {kLatitude, kLongitude, kRadius, kLatitudeCorrection}) state.Enable(id, !byEdges);
  const bool replace = state.State(kOperation) <= 0;
  state.Enable(kWidth, replace);
  state.Enable(kHeight, replace);
}

void MultiFileImportDlg::OnInitDialog(platform::DialogState& state) {
  // The combo is filled before UpdateControls, which reads its state.
  FillOperationCombo(state, kOperation, operation);
  UpdateControls(state);
}

void MultiFileImportDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kBrowse) {
    // Only the folder changes; the other fields keep what was typed.
    const auto chosen = platform::GetHost().ChooseFolder("Select Output Directory", state.Text(kRoot));
    // A dismissed folder dialog gives no value, and the typed path stays.
    if (chosen) state.SetText(kRoot, *chosen);
    return;
  }
  if (id == kEdges || id == kCenterRadius || id == kOperation) UpdateControls(state);
}

// Asks for the area and source, then imports within a surface change. Returns -1 without a surface
// or for refused input, 1 when the dialog is dismissed, and otherwise the result of
// RunSurfaceChange.
int ImportMultiFileElevation(DocContext& context) {
  if (!context.surface) return -1;
  SurfMap& surface = *context.surface;
  PersistentSettings& s = GetPersistentSettings();
  MultiFileImportDlg dlg;
  // The edges start from the document and most other fields from the last import. Operation and
  // latitude correction start at 0 each time.
  surface.GetEdges(dlg.left, dlg.right, dlg.top, dlg.bottom);
  dlg.latitude = s.importCenLat;
  dlg.longitude = s.importCenLon;
  dlg.radius = s.importRadius;
  dlg.type = s.importType;
  dlg.root = s.importRootPath;
  dlg.noData = s.importNoData;
  dlg.dataType = s.museDataType;
  dlg.width = s.museXSize;
  dlg.height = s.museYSize;
  dlg.healer = s.importSrtmHealer;
  dlg.latitudeCorrection = 0;
  dlg.operation = 0;
  if (dlg.DoModal() != platform::IDOK) return 1;

  // Stored before the area is worked out, since AreaAroundImportCentre reads the centre from the
  // settings. Input refused further down is remembered as well.
  s.importCenLat = dlg.latitude;
  s.importCenLon = dlg.longitude;
  s.importRadius = dlg.radius;
  s.importType = dlg.type;
  s.importRootPath = dlg.root;
  s.importNoData = dlg.noData;
  s.museDataType = dlg.dataType;
  // Clamped as a double first, because converting an out-of-range value to int32_t is undefined. A
  // width of 0.5 truncates to 0 and is refused below.
  s.museXSize = static_cast<int32_t>(std::clamp(dlg.width, -1.0, 1e9));
  s.museYSize = static_cast<int32_t>(std::clamp(dlg.height, -1.0, 1e9));
  s.importSrtmHealer = dlg.healer;
  if (s.museXSize < 1 || s.museYSize < 1) {
    platform::AfxMessageBox("Unable to import 0-sized image");
    return -1;
  }
  // Edges in metres or feet (those of a projected file) are no area in degrees: refused before
  // anything changes, never taken as thousands of tiles.
  const GeoBounds area = dlg.type == 1 ? AreaAroundImportCentre(dlg.radius, dlg.latitudeCorrection != 0)
                                       : GeoBounds{dlg.left, dlg.right, dlg.top, dlg.bottom};
  if (!CheckGeographicArea(area.west, area.east, area.north, area.south)) return -1;

  const bool replace = dlg.operation <= 0;
  const std::string label = replace ? "Multi-File Image" : "Multi-File Import Operation";
  // The heights come from the disc, not from the document's file; a replaced surface is named
  // after the disc.
  SurfaceChangeOptions options;
  options.imports = true;
  if (replace) options.title = platform::JoinPath(dlg.root, "CDIMPORT.DTE");
  return RunSurfaceChange(context, label, [&](SurfMap& target) {
    target.SetEdges(dlg.left, dlg.right, dlg.top, dlg.bottom);
    // The import goes into a scratch surface and is written into the document once, through
    // the selection weighting (combined with the old heights for any operation but Replace).
    SurfMap imported;
    // An operation pairs old and new heights sample by sample, so the import takes the target's
    // size. This overwrites the typed width and height in the settings.
    if (!replace) {
      s.museXSize = target.GetWidth();
      s.museYSize = target.GetHeight();
    }
    if (dlg.type == 1)
      ImportElevationAroundPoint(imported, dlg.root, dlg.radius, dlg.latitudeCorrection != 0, dlg.noData);
    else
      ImportElevationArea(imported, dlg.root, dlg.left, dlg.right, dlg.top, dlg.bottom, s.museXSize, s.museYSize,
                          dlg.dataType, dlg.noData, true);
    // Tested before the scratch surface is used and again after the healer, so a cancelled import
    // never alters the document's heights.
    if (GetTherm().IsCancelled()) return -1;
    if (!imported.HasStorage()) return 0;  // nothing could be imported; the message has been shown
    // The holes are healed in the scratch surface, before its values are combined with the old
    // heights.
    if (dlg.healer) imported.HealSRTMHoles();
    if (GetTherm().IsCancelled()) return -1;
    double l, r, t, b;
    // The edges are taken from the import, not from the dialog: with Center + Radius they follow
    // from the radius and differ from the fields of the edge mode.
    imported.GetEdges(l, r, t, b);
    const float* const* in = imported.GetRows();
    if (replace) {
      if (target.SetSize(imported.GetWidth(), imported.GetHeight()) != 0) return -2;
      for (int y = 0; y < target.GetHeight(); ++y)
        for (int x = 0; x < target.GetWidth(); ++x) target.SetSample(x, y, in[y][x]);
    } else {
      float** rows = target.GetRows();
      // Only the overlap of the two surfaces is combined, which keeps both row reads within
      // bounds.
      const int w = std::min(target.GetWidth(), imported.GetWidth());
      const int h = std::min(target.GetHeight(), imported.GetHeight());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          target.SetSample(x, y, CombineValues(rows[y][x], in[y][x], static_cast<unsigned>(dlg.operation)));
    }
    target.SetEdges(l, r, t, b);
    return 0;
  }, options);
}

// Connects both commands to the table. The menu's backfill works on the surface's present edges
// and asks nothing.
void RegisterGeoImportCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdMultiFileImport, [](DocContext& c) { ImportMultiFileElevation(c); });
  table.SetOperation(cmd::kCmdDTEDBackfill, [](DocContext& c) {
    if (!c.surface) return;
    double left, right, top, bottom;
    c.surface->GetEdges(left, right, top, bottom);
    // Checked before the surface change begins, so a refused area starts none. DTEDBackfill
    // repeats the test for its other callers.
    if (!CheckGeographicArea(left, right, top, bottom)) return;
    SurfaceChangeOptions options;
    options.imports = true;
    RunSurfaceChange(
        c, "DTED Backfill",
        [](SurfMap& surface) {
          DTEDBackfill(surface);
          return GetTherm().IsCancelled() ? -1 : 0;
        },
        options);
  });
}

}  // namespace GeoImport
