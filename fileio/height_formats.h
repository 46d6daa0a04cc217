// Height formats of other programs and of our own: Matlab Level-4 MAT, MDR rasters, Muse DTED,
// STM, 16-bit POV Targa surfaces (heights in the green and red bytes), USGS ASCII DEM, DTED
// cells, Terragen terrains, Vistapro DEMs, Binary Terrain (BT) and comma-separated text.
//
// Each reader decodes the file's bytes into a HeightGrid (checking every size against the bytes
// present) and only then stores it into the surface; a refused file leaves the surface alone and
// says what is wrong through SetReadProblem. Writers go through the one atomic write. Layouts
// that other programs read (BT, Terragen, USGS DEM, DTED) follow what GDAL reads and writes:
//   - BT: columns west to east, each from its south sample up; horizontal units 0 (degrees).
//   - Terragen: rows from the south; heights (BaseHeight + sample x HeightScale / 65536) x the
//     z scale, the coding chosen from the real range so a surface of any range keeps its shape.
//   - USGS DEM and DTED: elevations are posts, so the surface's edges lie half a post spacing
//     outside the outermost posts, as GDAL reports them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "fileio/file_io.h"
#include "fileio/height_grid.h"
#include "platform/dialog.h"

namespace FileOperations {

// ---- decoders: the file's bytes to a grid. 0 or a negative code (the problem set). ----------
// `title` heads the progress window (with the grid's path after it).
int DecodeMAT(const uint8_t* data, uint64_t size, HeightGrid& grid, const char* title = "Reading MAT File");
int DecodeMDR(const uint8_t* data, uint64_t size, HeightGrid& grid);
// The read window of a Muse or DTED read: offsets from the west and south, sizes (0: the rest).
struct ReadWindow {
  int64_t skipX = 0, skipY = 0, xSize = 0, ySize = 0;
};
// The Muse decoder's failures beside the read problem: the header short or its numbers no numbers,
// a size (or window) outside the file, the rows short.
enum : int { kMuseShortHeader = -11, kMuseSizeProblem = -12, kMuseShortData = -13 };
int DecodeMuse(const uint8_t* data, uint64_t size, const ReadWindow& window, HeightGrid& grid);
// The first 1024 bytes of a Muse file, or null when it cannot be opened or holds fewer.
std::unique_ptr<std::array<uint8_t, 1024>> ReadMuseHeader(const std::string& path);
// Reads a Muse DTED file through the read window: null, or "READ HEADER", "SIZE PROBLEM", "OPEN",
// "READ" (the read problem gives the reason after the text). The surface changes only on success.
const char* ReadMuseDTED(SurfMap& surface, const std::string& path, const ReadWindow& window = {});
// Writes the surface as a Muse DTED file: null, or "OPEN", "WRITE HEADER", "WRITE LINE".
const char* WriteMuseDTED(SurfMap& surface, const std::string& path);
int DecodeSTM(const uint8_t* data, uint64_t size, HeightGrid& grid);
int DecodeTGASurface(const uint8_t* data, uint64_t size, HeightGrid& grid);
int DecodeUSGSDEM(const uint8_t* data, uint64_t size, HeightGrid& grid);
// The DTED decoder's failures beside the read problem: the label, the size or window, memory, the
// records short.
enum : int { kDTEDBadLabel = -21, kDTEDSizeProblem = -22, kDTEDNoMemory = -23, kDTEDShortData = -24 };
int DecodeDTEDCell(const uint8_t* data, uint64_t size, const ReadWindow& window, HeightGrid& grid);
// Reads a DTED cell through the read window: null, or "OPEN FILE" (the file or its label cannot be
// read), "SIZE PROBLEM", "LINE ALLOC", "OPEN", "READ" (the read problem gives the reason).
const char* ReadDTEDCell(SurfMap& surface, const std::string& path, const ReadWindow& window = {});
// The chunk values of a Terragen file (also what its export dialog starts from).
struct TerragenSettings {
  int xpts = 513, ypts = 513;
  float xScale = 30, yScale = 30, zScale = 30;
  float radius = 6370;
  int curveMode = 0;
  int customWidth = 120, customHeight = 120;
};
// The settings the last Terragen read or export left (process-wide).
TerragenSettings& GetTerragenSettings();
int DecodeTerragen(const uint8_t* data, uint64_t size, HeightGrid& grid, TerragenSettings* chunks = nullptr);
int DecodeVistapro(const uint8_t* data, uint64_t size, HeightGrid& grid);
int DecodeBT(const uint8_t* data, uint64_t size, HeightGrid& grid);

// ---- handlers ------------------------------------------------------------------------------
class FileIOMAT : public FileIOWithInfo {
 public:
  FileIOMAT();
  int Identify(const uint8_t* data, size_t size) const override;
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
  // Write stores single precision: a double-precision matrix is not written back.
  bool WritesBack(const SurfMap& read, const std::string& path) const override;
};

// The MDR save choices (process-wide, all 0 at start): data type 0 float32, 1 uint16, 2 uint8.
struct MDRChoices {
  int dataType = 0, scanType = 0, compression = 0, coding = 0;
};
MDRChoices& GetMDRChoices();

class FileIOMDR : public FileIOWithInfo {
 public:
  FileIOMDR();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
  // The file without the dialog, with the given choices.
  static int WriteMDR(SurfMap& surface, const std::string& path, const MDRChoices& choices);
};

class FileIOMDRFileParmsDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 447;
  static constexpr int kDataType = 1146, kScanType = 1444, kCompression = 1131, kCoding = 1115;
  MDRChoices choices;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;
};

// "Map Input Info": the read window of Muse DTED and DTED cell reads.
class FileIOMuseReadDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 453;
  static constexpr int kXOffset = 1561, kYOffset = 1578, kXSize = 1574, kYSize = 1592;
  unsigned skipX = 0, skipY = 0, xSize = 0, ySize = 0;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;
};

// The read window of a Muse or DTED read: with the "Prompt for trim" preference, the dialog
// filled from and stored to the persistent settings (false after Cancel); without it the whole
// file, the settings left as they are.
bool ChooseReadWindow(ReadWindow& window);

class FileIOMuse : public FileIOWithInfo {
 public:
  FileIOMuse();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
  // A read window smaller than the file is not written back over the whole file.
  bool WritesBack(const SurfMap& read, const std::string& path) const override;
};

class FileIOSTM : public FileIOWithInfo {
 public:
  FileIOSTM();
  int Identify(const uint8_t* data, size_t size) const override;
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

class FileIOTGASurf : public FileIOWithInfo {
 public:
  FileIOTGASurf();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
  // Only a height Targa of the kind Write makes (24-bit, no colour map, every blue byte 0): a
  // colour picture read as red and green is not written back.
  bool WritesBack(const SurfMap& read, const std::string& path) const override;
};

class FileIODEM : public FileIOWithInfo {
 public:
  FileIODEM();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
};

class FileIODT1 : public FileIOWithInfo {
 public:
  FileIODT1();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
};

class TerragenExportDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 484;
  static constexpr int kFirstSize = 1390;  // 129 .. 2049 are 1390..1394, Custom 1395, 4097 1396
  static constexpr int kCustom = 1395, k4097 = 1396;
  static constexpr int kWidth = 1574, kHeight = 1592;
  static constexpr int kFlat = 1219, kCurved = 1145, kRadius = 1397, kRadiusLabel = 1398, kKm = 1399;
  TerragenSettings settings;
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  bool OnOK(platform::DialogState& state, std::string& message) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  void ShowControls(platform::DialogState& state) const;
  int choice_ = 2;  // index into the size buttons, 6 Custom
};

class FileIOTer : public FileIOWithInfo {
 public:
  FileIOTer();
  int Identify(const uint8_t* data, size_t size) const override;
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
  // The file without the dialog, at the settings' size and scales.
  static int WriteTerragen(SurfMap& surface, const std::string& path, const TerragenSettings& settings);
};

class FileIOVistapro : public FileIOWithInfo {
 public:
  FileIOVistapro();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
};

class FileIOBT : public FileIOWithInfo {
 public:
  FileIOBT();
  int Identify(const uint8_t* data, size_t size) const override;
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

// The CSV choices (process-wide): data format 0 "x,y,z" lines, 1 a matrix of heights, 2
// "(x,y,z)" tuples; source 2 (surface values); XY units 0 indexes, 1 world units.
struct CSVChoices {
  int format = 0, source = 2, units = 0;
};
CSVChoices& GetCSVChoices();

// OK and Cancel only (no Help).
class FileIOCSVDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1614;
  static constexpr int kFormat = 1934, kSource = 1932, kSourceLabel = 1933, kUnits = 1524;
  CSVChoices choices;
  void OnInitDialog(platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;
  bool HasStandardButtons() const override { return false; }
};

class FileIOCSV : public FileIOWithInfo {
 public:
  FileIOCSV();
  int Read(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
  static int WriteCSV(SurfMap& surface, const std::string& path, const CSVChoices& choices);
};

}  // namespace FileOperations
