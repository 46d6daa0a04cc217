// Geographic import: surfaces built from many elevation files at once.
//
// Two sources: DTED Level 1 cells on a DTED disc (or a folder laid out like one: DTED/E120/N45.DT1
// beside the index TEXT/ONC.DIR) and one-degree SRTM tiles (N45W122.hgt), 1" (3601 x 3601) or 3"
// (1201 x 1201) — the size is taken from the file. Names on the disc may be in either case.
//
// An import covers an area in degrees with an output size in samples. The samples are
// grid-registered: sample (x, y) lies at longitude west + x * lonStep and latitude
// south + y * latStep, row 0 the south edge. Every mosaic is built in a scratch grid first and
// written into the surface once, through the selection weighting, so a partial selection blends
// the imported heights exactly once.
//
// Samples no file covers keep the fill value (the no-data value as a 16-bit integer) for the
// SRTM hole healing or a later backfill.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/doc_context.h"
#include "fileio/format_support.h"
#include "platform/dialog.h"

class SurfMap;
class DocCommandTable;

namespace GeoImport {

// DDDMMSSH (8 characters) or DDMMSSH (7, recognised by a hemisphere letter at index 6); S or W
// (either case) make the value negative. NaN when the text is not such an angle: degrees,
// minutes and seconds of anything but digits, minutes or seconds of 60 or more, no hemisphere
// letter where it belongs.
double ParseDMSAngle(const std::string& text);

// The user header label of a DTED cell.
struct DTEDCellLabel {
  double originLongitude = 0;  // south-west post
  double originLatitude = 0;
  long longitudeInterval = 0;  // tenths of an arc second
  long latitudeInterval = 0;
  long longitudeLines = 0;
  long latitudePoints = 0;
};

struct GeoBounds {
  double west = 0, east = 0, north = 0, south = 0;
};

// The label at the start of a cell's bytes. False when the 80-byte label is missing or malformed
// (no "UHL", an origin that is not an angle, intervals or counts that are not positive numbers);
// `problem` (may be null) then names the field.
bool ParseDTEDLabel(const uint8_t* data, uint64_t size, DTEDCellLabel& label, std::string* problem = nullptr);

// One DTED cell file read whole (mapped); every record is checked against the bytes present.
class DTEDCell {
 public:
  bool Open(const std::string& path) { return file_.Open(path); }
  // False when the 80-byte label is missing or malformed (no "UHL", intervals or counts not
  // positive).
  bool ReadLabel(DTEDCellLabel& label) const;
  // Posts [firstPoint, firstPoint + count) of a longitude line, south to north, decoded from
  // big-endian sign and magnitude; posts past the end of the file read as `missing`.
  void ReadPosts(long line, long firstPoint, long count, long latitudePoints, float missing, float* out) const;

 private:
  FileOperations::FileBytes file_;
};

// The cell file of a point, open: root/DTED/E120/N45.DT1 with latitude brought into -90..90 and
// longitude into -180..180; names compared without regard to case. Null when it is missing or
// cannot be opened.
std::unique_ptr<DTEDCell> OpenDTEDCellFile(const std::string& root, double latitude, double longitude);
// The disc's index root/TEXT/ONC.DIR, open; null when it is missing or cannot be opened.
std::unique_ptr<FileOperations::FileBytes> OpenONCDirFile(const std::string& root);

int ReadDTEDCellOrigin(const DTEDCell& cell, double& latitude, double& longitude);
// 1, or 0 when the label cannot be read.
int ReadDTEDCellBounds(const DTEDCell& cell, GeoBounds& bounds);
// The latitude interval of the first cell the index lists; 0 with a message when the index or
// that cell cannot be opened.
long GetDTEDCDInterval(const std::string& root);
// 1, or 0 with the message "Error opening dted onc.dir text file".
int ReadONCDirCoverage(const std::string& root, GeoBounds& coverage);
// The coverage that index text describes (the index file's parser). A latitude or longitude line
// whose degrees are not a number stops the parse: `problem` (may be null) then says which line.
GeoBounds ParseONCDir(const std::string& text, std::string* problem = nullptr);

// The most one-degree tiles or cells one import visits: the whole earth, with a shared edge row
// and column.
inline constexpr int kMostTiles = 181 * 361;

// Empty when the edges are an area in degrees (finite; latitudes within -90..90; longitudes
// within -360..360, east at most 360 beyond west); otherwise the message that says why.
std::string GeographicAreaProblem(double west, double east, double north, double south);
// The same, showing the message; false when refused.
bool CheckGeographicArea(double west, double east, double north, double south);

int DTEDLongitudeIntervalFactor(double latitude);
bool LongitudeRangeNeedsWrap(double west, double east);
void WrapLatLon(double& latitude, double& longitude);

struct DTEDImportArea {
  double west = 0, east = 0, south = 0, north = 0;
  int32_t columns = 0, rows = 0;
  double longitudeStep = 0, latitudeStep = 0;
};

// A grid of the area's size being filled: row 0 south.
struct MosaicGrid {
  int columns = 0, rows = 0;
  std::vector<float> values;
  float& At(int x, int y) { return values[static_cast<size_t>(y) * static_cast<size_t>(columns) + x]; }
};

// The DTED mosaic into the grid: with fillFirst every sample starts as the fill value; without
// (backfilling) only samples equal to the fill value take data. Several discs are read in passes,
// with the prompt to mount the next while a corner of the area is missing. 1 completed, 0
// cancelled or failed.
int ImportDTEDMosaic(MosaicGrid& grid, const std::string& root, DTEDImportArea& area, float fill, bool report,
                     bool fillFirst);
// The same, written into the surface (same size as the area) through the selection weighting.
int ImportDTEDMosaic(SurfMap& surface, const std::string& root, DTEDImportArea& area, float fill, bool report,
                     bool fillFirst);
// Both mosaics refuse, with a message, an area of more than kMostTiles tiles or cells, and serve
// the progress window (Cancel included) at every tile or cell, read or missing.
int ImportSRTMMosaic(MosaicGrid& grid, const std::string& root, const DTEDImportArea& area, float fill);

// Sizes the surface to columns x rows, sets its edges, fills it from the DTED disc (data type 0)
// or the SRTM tiles (1) and updates its range. The mosaic's result; 0 also when the surface
// cannot be sized or the edges are no area in degrees (CheckGeographicArea: the surface is left
// alone).
int ImportElevationArea(SurfMap& surface, const std::string& root, double west, double east, double north,
                        double south, int columns, int rows, int dataType, double noData, bool report);
int ImportElevationAroundPoint(SurfMap& surface, const std::string& root, double radius, bool latitudeCorrection,
                               double noData);
// The area of an import around the import centre (ImportCenLat, ImportCenLon) of the radius in
// metres.
GeoBounds AreaAroundImportCentre(double radius, bool latitudeCorrection);
// Fills the samples that hold exactly -32768 from the backfill DTED folder (setting
// "DTEDBackfillRoot"). The mosaic's result; 0 when the surface's edges are no area in degrees.
int DTEDBackfill(SurfMap& surface);
std::string DTEDBackfillRoot();

// The fill value of a no-data value: truncated to an integer and clamped to 16 bits.
float FillValueOf(double noData);

// ---- Multi-File Image ----
class MultiFileImportDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 452;
  enum Control : int {
    kRoot = 1100,
    kBrowse = 1159,
    kDataType = 1149,
    kNoData = 1344,
    kOperation = 1357,
    kHealer = 1798,
    kWidth = 1555,
    kHeight = 1238,
    kEdges = 1139,
    kCenterRadius = 1103,
    kLatitudeCorrection = 1140,
    kTop = 1519,
    kLeft = 1286,
    kRight = 1417,
    kBottom = 1091,
    kLatitude = 1101,
    kLongitude = 1102,
    kRadius = 1397,
  };

  std::string root;
  int dataType = 0;
  double noData = -32767;
  int operation = 0;
  int healer = 0;
  double width = 0, height = 0;
  int type = 0;
  int latitudeCorrection = 0;
  double top = 0, left = 0, right = 0, bottom = 0;
  double latitude = 0, longitude = 0, radius = 50000;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;

 private:
  void UpdateControls(platform::DialogState& state);
};

// File > Import > Multi-File Image: 0 done, 1 cancelled, negative failed.
int ImportMultiFileElevation(DocContext& context);

void RegisterGeoImportCommands(DocCommandTable& table);

}  // namespace GeoImport
