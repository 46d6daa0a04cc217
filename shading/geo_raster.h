// CISurf: a geo-referenced raster file sampled in place by latitude and longitude.
//
// A grid of elevations (32-bit float, or signed or unsigned integers of 1, 2 or 4 bytes, either
// byte order) or a 24-bit colour image (a BMP, or raw R, G, B), read through a read-only memory
// mapping of whole rows that slides along the file, so rasters larger than memory can be sampled.
// Edges are grid-registered: west is the centre of the first column, east that of the last,
// likewise south and north for rows, so n columns have n - 1 steps between west and east. Rows are
// counted from the south unless flipRows says the file stores the northernmost row first.
// Longitudes in degrees; a raster that crosses the 180th meridian is described with east beyond
// 180 (west 170, east 190) and addressed through two longitude pieces.
//
// The settings are public fields, set before Open (or read from a "Texture" keyword block).
// Open checks the layout against the file: rows of at least the columns' bytes, the data inside
// the file; every sample read is checked against the mapped bytes as well.
//
// Sampling of one raster from several threads is safe: when the file is larger than the window
// limit, the window moves under the raster's own lock. Copies take every setting but are closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/mapped_file.h"

namespace Parser {
class Tokenizer;
}

class CISurf {
 public:
  enum SampleType : int { kFloat = 0, kSigned = 1, kUnsigned = 2, kImage = 3, kRawRGB = 4 };

  // Open results.
  static constexpr int kOpenFailed = -1;
  static constexpr int kMapFailed = -3;
  static constexpr int kBadBmpDepth = -7;
  // The layout does not fit the file: row bytes 0 or below, columns wider than a row, data
  // offset past the end, a malformed BMP header.
  static constexpr int kBadLayout = -8;

  static constexpr int64_t kMinWindowLimit = 8388608;
  static constexpr int64_t kMaxWindowLimit = 536870912;
  static constexpr int kBlockFields = 25;

  CISurf();
  CISurf(const CISurf& other);
  CISurf& operator=(const CISurf& other);
  ~CISurf();

  int OpenFile(const std::string& name);
  int Open();
  int Close();
  bool IsOpen() const { return file_.IsOpen(); }

  void SetBounds(double west, double north, double east, double south);
  void GetBounds(double& west, double& north, double& east, double& south) const;
  void SetSize(int columns, int rows);
  void GetWindow(int& columnOffset, int& rowOffset, int& columns, int& rows) const;
  int64_t SetWindowLimit(int64_t bytes);
  int64_t GetWindowLimit() const { return windowLimit; }
  uint64_t GetFileSize() const { return fileSize_; }

  void UpdateGeoMapping();
  // Column and row (the row relative to the current window) of a position; false above the
  // north edge (outputs untouched) or outside both longitude pieces (column 0).
  bool LatLonToPixel(double latitude, double longitude, float& column, float& row);
  // Makes `row` (a file row from the south) window-relative, moving the window so that rows
  // row - 1 .. row + 2 are mapped.
  void MapRowWindow(float& row);

  float SampleValue(double latitude, double longitude);
  uint32_t SampleColor(double latitude, double longitude);

  // From the current token ("Texture" or the one after it) up to and past "TextureEnd"; closes
  // the raster first. 0, or -1 when the input ends first (the fields not reached keep their values).
  int ReadBlock(Parser::Tokenizer& tokenizer);
  std::string BlockText() const;
  int WriteBlock(std::FILE* file) const;

  std::string fileName;
  int sampleType = kFloat;
  int headerBytes = 0;
  int rowBytes = 64800;
  int bytesPerSample = 4;
  int wrap = 0;
  float offset = 0.0f;
  float scale = 1.0f;
  int bigEndian = 0;
  int bilinear = 1;
  int flipRows = 0;
  int pointSampling = 0;
  int voidTest = 0;
  int noDataFlag = 1;
  float noDataValue = -9999.0f;
  float replacementValue = 0.0f;
  double west = -180.0;
  double north = 90.0;
  double east = 0.0;
  double south = -90.0;
  int columns = 1;
  int rows = 1;
  int columnOffset = 0;
  int rowOffset = 0;
  int rowsInFile = 1;
  int64_t windowLimit = 33554432;

  // What the last failed Open found wrong (empty after a success).
  const std::string& LastError() const { return error_; }

 private:
  struct Piece {
    double west = 0, east = 0, scale = 0;
    int firstColumn = 0;
  };

  void CopySettings(const CISurf& other);
  bool MapRows(int64_t firstRow);
  // Pointer to sample (file row, column) or null when it lies outside the mapped bytes.
  const uint8_t* SampleAt(int64_t fileRow, int64_t column, int bytes) const;
  float ReadValue(int64_t fileRow, int64_t column) const;
  void Neighbours(float column, float row, int64_t cols[4], int64_t rws[4], float& fx, float& fy) const;
  float SampleValueLocked(double latitude, double longitude);
  uint32_t SampleColorLocked(double latitude, double longitude);
  int Fail(int code, std::string why);

  platform::MappedFile file_;
  const uint8_t* window_ = nullptr;  // first byte of row windowFirstRow_
  uint64_t fileSize_ = 0;
  uint64_t dataOffset_ = 0;
  int64_t windowFirstRow_ = 0;
  uint64_t windowBytes_ = 0;
  bool windowed_ = false;
  double rowScale_ = 0;
  Piece pieces_[2];
  std::string error_;
  std::mutex mutex_;
};
