// MAT, MDR, Muse DTED, STM and 16-bit POV Targa surfaces.
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <cstring>
#include <vector>

#include "core/kept_dialog.h"
#include "core/row_loop.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "fileio/byte_order.h"
#include "fileio/format_support.h"
#include "fileio/height_formats.h"
#include "platform/c_locale.h"
#include "platform/read_guard.h"

namespace FileOperations {
namespace {

using platform::ControlKind;

std::string Num(uint64_t v) { return std::to_string(v); }

// The float to integer cast is undefined outside the target's range, so both limits are tested
// before it. The cast drops the fraction towards zero: 12.9 gives 12 and -12.9 gives -12.
int16_t ClampInt16(float v) {
  if (!(v >= -32768.0f)) return -32768;  // NaN included
  if (v > 32767.0f) return 32767;
  return int16_t(v);
}

}  // namespace

// ---- MAT ------------------------------------------------------------------------------------

FileIOMAT::FileIOMAT() : FileIOWithInfo("Matlab MAT Surface", "Matlab MAT Surface (*.mat)", "*.mat", ReadSurface | WriteSurface) {}

// Claims a file by its first word alone, and only for 10, the single precision type. DecodeMAT
// also takes type 0, but a first word of 0 is too common to identify a file by, so such a file is
// not claimed here.
int FileIOMAT::Identify(const uint8_t* data, size_t size) const {
  return size >= 4 && GetLE32(data) == 10 ? int(ReadSurface) : 0;
}

// Checks the header from front to back before the grid is allocated: type at 0, rows at 4, columns
// at 8, name length at 16. The samples start right after the name, which itself is not read.
int DecodeMAT(const uint8_t* data, uint64_t size, HeightGrid& grid, const char* title) {
  if (size < 20) return Refuse("the 20-byte header is cut short (" + Num(size) + " bytes)");
  const uint32_t type = GetLE32(data);
  if (type != 10 && type != 0) return Refuse("matrix type " + Num(type) + " (10 single or 0 double precision)", -5);
  const int32_t rows = GetLE32Signed(data + 4), columns = GetLE32Signed(data + 8);
  const uint32_t nameLength = GetLE32(data + 16);
  // The counts are read as signed numbers, so a negative one is refused here, before the casts
  // below could turn it into a huge unsigned value.
  if (rows < 1 || columns < 1)
    return Refuse("a matrix of " + std::to_string(rows) + " rows and " + std::to_string(columns) + " columns");
  // The sum is made in 64 bits, so no name length can wrap it round to a small offset. The 4-byte
  // name that Write stores puts the samples at byte 24.
  const uint64_t start = 20 + uint64_t(nameLength);
  const uint64_t itemSize = type == 10 ? 4 : 8;
  // Both counts are below 2^31, so their product stays below 2^62. The item size goes in as a
  // separate argument instead of being multiplied in first.
  if (!FitsIn(start, uint64_t(rows) * uint64_t(columns), itemSize, size))
    return RefuseShortData(start, uint64_t(rows) * uint64_t(columns) * itemSize, size);
  // The grid takes its width first, while the file stores rows before columns.
  if (!grid.Allocate(columns, rows)) return -1;
  core::RowLoop progress(ReadingTitle(title, grid), 10);
  // Columns follow each other in the file, each from its south sample up.
  const uint8_t* first = data + start;
  const uint64_t columnBytes = uint64_t(rows) * itemSize;
  // The step from one column to the next is columnBytes, and within a column it is 4 or 8 bytes.
  // Double precision samples are narrowed to float, since the grid holds floats.
  const bool done = type == 10
                        ? DecodeColumns(grid, progress, first, columnBytes, 4, [](const uint8_t* p) { return GetLEFloat(p); })
                        : DecodeColumns(grid, progress, first, columnBytes, 8,
                                        [](const uint8_t* p) { return float(GetLEDouble(p)); });
  return done ? 0 : -1;
}

int FileIOMAT::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  return ReadDecoded(surface, path, [](const uint8_t* d, uint64_t n, HeightGrid& g) { return DecodeMAT(d, n, g); });
}

// Looks at the file now on disk, not at the surface. Write produces type 10 only, so a double
// precision file gives false: saving over it would cut its samples down to single precision.
bool FileIOMAT::WritesBack(const SurfMap&, const std::string& path) const {
  FileBytes bytes;
  return bytes.Open(path) && bytes.Size() >= 4 && GetLE32(bytes.Data()) == 10;
}

// Returns -1 without storage or after a cancel, and -2 when the output cannot be opened, written
// or finished.
int FileIOMAT::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  if (!surface.HasStorage()) return -1;
  const int w = surface.GetWidth(), h = surface.GetHeight();
  // Twenty bytes of fixed fields and four of name. The bytes at 12 are not set below and stay 0.
  uint8_t header[24] = {};
  PutLE32(header, 10);
  PutLE32(header + 4, uint32_t(h));
  PutLE32(header + 8, uint32_t(w));
  // The length counts the terminating zero: "AAA" takes 4 bytes, and the copy below takes that
  // zero along.
  PutLE32(header + 16, 4);
  std::memcpy(header + 20, "AAA", 4);
  AtomicOutput out;
  if (!out.Open(path)) return -2;
  out.Put(header, sizeof header);
  core::RowLoop progress("Writing MAT File " + path, 10);
  const Written written = WriteFloatColumns(out, progress, surface);
  if (written == Written::kCancelled) return -1;
  // Finish runs only after every column was written, because && stops at the first false. A
  // partial file is therefore never committed.
  return written == Written::kWhole && out.Finish() == 0 ? 0 : -2;
}

// ---- MDR ------------------------------------------------------------------------------------

MDRChoices& GetMDRChoices() {
  // Created on the first call and kept until the program ends. Callers get a reference to this one
  // record, so a change made through it is seen by the next save.
  static MDRChoices choices;
  return choices;
}

FileIOMDR::FileIOMDR() : FileIOWithInfo("MDR Surface", "MDR Surface (*.mdr)", "*.mdr", ReadSurface | WriteSurface) {}

// Validates the header, then takes one of two roads: samples that stand alone go through
// DecodeRows, and delta-coded integers are summed one after another. The refusal codes differ: -5
// for a file that is not of this kind, -6 for a layout that is not read.
int DecodeMDR(const uint8_t* data, uint64_t size, HeightGrid& grid) {
  if (size < 1024) return Refuse("the 1024-byte header is cut short (" + Num(size) + " bytes)");
  if (std::memcmp(data, "FRRW", 4) != 0) return Refuse("it does not begin with \"FRRW\"", -5);
  if (GetLE32(data + 4) != 1024) return Refuse("a header length of " + Num(GetLE32(data + 4)) + " (1024 expected)", -5);
  const uint8_t scan = data[332], type = data[333], compression = data[334], coding = data[335];
  if (scan != 0 || compression != 0 || type > 2)
    return Refuse("scan type " + Num(scan) + ", data type " + Num(type) + ", compression " + Num(compression) +
                      " (only raster, uncompressed 32-, 16- or 8-bit data are read)",
                  -6);
  const int32_t width = GetLE32Signed(data + 360), height = GetLE32Signed(data + 364);
  if (width < 1 || height < 1) return Refuse("a raster of " + std::to_string(width) + " x " + std::to_string(height));
  // Data type 0 is a 4-byte float, 1 a 16-bit and 2 an 8-bit unsigned sample. Types above 2 were
  // refused earlier, so the last case can only be 2.
  const uint64_t sampleSize = type == 0 ? 4 : type == 1 ? 2 : 1;
  if (!FitsIn(1024, uint64_t(width) * uint64_t(height), sampleSize, size))
    return RefuseShortData(1024, uint64_t(width) * uint64_t(height) * sampleSize, size);
  const double left = GetLEDouble(data + 264), right = GetLEDouble(data + 272), top = GetLEDouble(data + 280),
               bottom = GetLEDouble(data + 288), low = GetLEDouble(data + 296), high = GetLEDouble(data + 304);
  const float base = GetLEFloat(data + 368), scale = GetLEFloat(data + 372);
  if (!AllFinite({{"left edge", left}, {"right edge", right}, {"top edge", top}, {"bottom edge", bottom},
                  {"minimum height", low}, {"maximum height", high}}) ||
      !InOrder("height", low, high))
    return -1;
  // The base and the scale decode the 8- and 16-bit samples; float samples need neither.
  if (type != 0 && !AllFinite({{"base", base}, {"scale", scale}}))
    return -1;
  if (!grid.Allocate(width, height)) return -1;
  grid.SetEdges(left, right, top, bottom);
  const float minimum = float(low);
  // Brings an integer sample to 0..1 before the scale is applied. With a minimum of 100 and a
  // scale of 50, the 8-bit sample 51 becomes 51 / 255 * 50 + 100 = 110.
  const double full = type == 1 ? 1.0 / 65535.0 : 1.0 / 255.0;
  core::RowLoop progress(ReadingTitle("Reading MDR File", grid), 10);
  const uint8_t* first = data + 1024;
  const uint64_t rowBytes = uint64_t(width) * sampleSize;
  // Float samples come here whatever the coding byte says, so only 8- and 16-bit data can reach
  // the sequential loop below.
  if (type == 0 || coding == 0) {
    // Every sample stands alone: the rows are decoded on every core.
    const bool done = DecodeRows(grid, progress, first, rowBytes, height, false, sampleSize, [&](const uint8_t* p) {
      if (type == 0) return GetLEFloat(p);
      return float(double(type == 1 ? GetLE16(p) : *p) * full * scale + minimum);
    });
    return done ? 0 : -1;
  }
  // Each sample times the scale is added to the running height, without the division by 255 or
  // 65535. With a base of 10 and a scale of 0.5, the samples 2 and 4 give 11 and 13. Every height
  // depends on those before it, so this loop cannot be split by rows.
  float accumulator = base;  // delta coding runs on through the whole file
  const uint8_t* p = first;
  for (int i = 0; i < height; ++i) {
    // A false result ends the decoding with -1, and the grid is then only partly filled.
    if (!progress.Step(i, height, 16)) return -1;
    // The pointer is not reset at a new row: rows follow each other without padding, which is also
    // what the length check above assumed.
    for (int j = 0; j < width; ++j, p += sampleSize) {
      if (type == 0) {
        grid.At(j, i) = GetLEFloat(p);
        continue;
      }
      const uint32_t v = type == 1 ? GetLE16(p) : *p;
      if (coding == 0) {
        grid.At(j, i) = float(double(v) * full * scale + minimum);
      } else {
        accumulator += float(v) * scale;
        grid.At(j, i) = accumulator;
      }
    }
  }
  return 0;
}

int FileIOMDR::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  return ReadDecoded(surface, path, DecodeMDR);
}

// Writes with the given choices and asks nothing, so it can be called without the dialog. The data
// type is checked first because it selects the sample size and is stored in the header. A cancel
// gives -1, every other failure -2.
int FileIOMDR::WriteMDR(SurfMap& surface, const std::string& path, const MDRChoices& choices) {
  if (!surface.HasStorage() || choices.dataType < 0 || choices.dataType > 2) return -2;
  const int w = surface.GetWidth(), h = surface.GetHeight();
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  float lo, hi;
  surface.GetMinMax(lo, hi);
  const float* const* rows = surface.GetRows();
  std::vector<uint8_t> header(1024, 0);
  std::memcpy(header.data(), "FRRW", 4);
  PutLE32(&header[4], 1024);
  PutLEDouble(&header[264], left);
  PutLEDouble(&header[272], right);
  PutLEDouble(&header[280], top);
  PutLEDouble(&header[288], bottom);
  PutLEDouble(&header[296], lo);
  PutLEDouble(&header[304], hi);
  // The cell size is the span divided by the number of samples, not by the number of gaps.
  // DecodeMDR does not read these two fields and takes the edges instead.
  PutLEDouble(&header[312], (right - left) / w);
  PutLEDouble(&header[320], (top - bottom) / h);
  header[332] = uint8_t(choices.scanType);
  header[333] = uint8_t(choices.dataType);
  header[334] = uint8_t(choices.compression);
  header[335] = 0;  // the writer always codes normally
  PutLE32(&header[360], uint32_t(w));
  PutLE32(&header[364], uint32_t(h));
  // The small addend keeps the scale above zero on a flat surface, where the inverse below would
  // otherwise be infinite. All samples of such a surface become 0 and read back as the minimum.
  const float scale = float(double(hi) - double(lo) + 0.00001);
  // DecodeMDR starts its delta sum from this value. For the normal coding written here it only
  // checks that the value is finite, and adds the minimum height instead.
  PutLEFloat(&header[368], rows[0][0]);
  PutLEFloat(&header[372], scale);
  AtomicOutput out;
  if (!out.Open(path)) return -2;
  out.Put(header.data(), header.size());
  core::RowLoop progress("Writing MDR File " + path, 10);
  const size_t sampleSize = choices.dataType == 0 ? 4 : choices.dataType == 1 ? 2 : 1;
  const size_t rowBytes = size_t(w) * sampleSize;
  const float inverse = 1.0f / scale;
  const Written written = WriteInOrder(out, progress, h, ItemsPerPiece(rowBytes), [&](int64_t i0, int64_t i1, std::vector<uint8_t>& bytes) {
    bytes.resize(size_t(i1 - i0) * rowBytes);
    for (int64_t i = i0; i < i1; ++i) {
      // The buffer holds just the rows i0 up to but not including i1, so the row index is taken
      // relative to i0.
      uint8_t* row = &bytes[size_t(i - i0) * rowBytes];
      for (int j = 0; j < w; ++j) {
        const float v = rows[i][j];
        if (choices.dataType == 0) {
          PutLEFloat(&row[size_t(j) * 4], v);
          continue;
        }
        // The height's place between minimum and maximum. For a range of 100 to 150, a height of
        // 125 gives just under 0.5, stored as 32767 in 16 bits or 127 in 8 bits.
        float t = float(double(v) - double(lo)) * inverse;
        // The negated test also catches NaN, which fails every comparison and would otherwise
        // reach the integer cast.
        if (!(t >= 0.0f)) t = 0.0f;
        // Rounding must not carry the value past 1, or the casts below would leave their range.
        if (t > 1.0f) t = 1.0f;
        if (choices.dataType == 1) PutLE16(&row[size_t(j) * 2], uint16_t(t * 65535.0f));
        else row[size_t(j)] = uint8_t(t * 255.0f);
      }
    }
  });
  if (written == Written::kCancelled) return -1;
  return written == Written::kWhole && out.Finish() == 0 ? 0 : -2;
}

// The dialog comes before any output is opened, so dismissing it returns -1 and leaves the file
// alone.
int FileIOMDR::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  FileIOMDRFileParmsDlg dlg;
  if (!core::AskKeptRecord(dlg, &FileIOMDRFileParmsDlg::choices, GetMDRChoices())) return -1;
  return WriteMDR(surface, path, dlg.choices);
}

platform::DialogTemplate FileIOMDRFileParmsDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Enter MDR File Save Parameters");
}

void FileIOMDRFileParmsDlg::Fields(platform::FieldList& f) {
  // The order of the entries matters: their positions 0, 1 and 2 are the data type numbers that
  // WriteMDR stores and DecodeMDR reads.
  f.Combo(kDataType, "&Data Type:", {"32-bit float", "16-bit int", "8-bit int"}, choices.dataType)
      .Combo(kScanType, "&Scan Type:", {"Raster"}, choices.scanType)
      .Combo(kCompression, "&Compression:", {"None"}, choices.compression)
      .Combo(kCoding, "C&oding:", {"Normal"}, choices.coding);
}

// ---- Muse DTED ------------------------------------------------------------------------------

platform::DialogTemplate FileIOMuseReadDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Map Input Info"); }

void FileIOMuseReadDlg::Fields(platform::FieldList& f) {
  f.Group(-1, "Input Offset")
      .Edit(kXOffset, "X Offset:", skipX)
      .Edit(kYOffset, "Y Offset:", skipY)
      .Group(-2, "Image Size (0 = auto)")
      .Edit(kXSize, "X Size:", xSize)
      .Edit(kYSize, "Y Size:", ySize);
}

// Resets the window first, so with the setting off the caller gets the default window and no
// dialog appears. False means that the dialog was dismissed; the stored settings are then
// unchanged.
bool ChooseReadWindow(ReadWindow& window) {
  window = ReadWindow();
  PersistentSettings& s = GetPersistentSettings();
  if (!s.museReadInfo) return true;
  FileIOMuseReadDlg dlg;
  // The settings are signed and the dialog fields unsigned. A negative setting is shown as 0
  // instead of as a number near four billion.
  auto unsignedOf = [](int32_t v) { return v < 0 ? 0u : unsigned(v); };
  dlg.skipX = unsignedOf(s.museSkipX);
  dlg.skipY = unsignedOf(s.museSkipY);
  dlg.xSize = unsignedOf(s.museXSize);
  dlg.ySize = unsignedOf(s.museYSize);
  if (dlg.DoModal() != platform::IDOK) return false;
  // The way back is capped at the largest int32_t, so an entry of 3000000000 is stored as
  // 2147483647 and does not turn negative.
  auto store = [](unsigned v) { return int32_t(v > 0x7FFFFFFFu ? 0x7FFFFFFFu : v); };
  s.museSkipX = store(dlg.skipX);
  s.museSkipY = store(dlg.skipY);
  s.museXSize = store(dlg.xSize);
  s.museYSize = store(dlg.ySize);
  window.skipX = dlg.skipX;
  window.skipY = dlg.skipY;
  window.xSize = dlg.xSize;
  window.ySize = dlg.ySize;
  return true;
}

namespace {

// The window's columns or rows inside `total`: the size (0 takes the rest). False, with the
// problem set, when the window does not lie inside.
bool WindowSpan(int64_t skip, int64_t wanted, int64_t total, const char* what, int64_t& size) {
  // With a total of 1200 and a skip of 200, a wanted size of 0 gives 1000, and 1001 is refused.
  // The size is set even on refusal, because the message shows it.
  size = wanted > 0 ? wanted : total - skip;
  if (skip < 0 || skip >= total || size < 1 || skip + size > total) {
    SetReadProblem(std::string("the read window's ") + what + " " + std::to_string(skip) + " + " +
                   std::to_string(size) + " do not lie inside the file's " + std::to_string(total));
    return false;
  }
  return true;
}

}  // namespace

FileIOMuse::FileIOMuse() : FileIOWithInfo("Muse DTED Surface", "Muse DTED Surface (*.dte)", "*.dte", ReadSurface | WriteSurface) {}

// Reads only the window's part of the raster. The kMuse codes tell the kinds of refusal apart, and
// ReadMuseDTED turns them into its error texts.
int DecodeMuse(const uint8_t* data, uint64_t size, const ReadWindow& window, HeightGrid& grid) {
  if (size < 1024) return Refuse("the 1024-byte header is cut short (" + Num(size) + " bytes)", kMuseShortHeader);
  const int32_t width = GetLE32Signed(data + 184), height = GetLE32Signed(data + 188);
  if (width < 1 || width > 65535 || height < 1 || height > 65535)
    return Refuse("a size of " + std::to_string(width) + " x " + std::to_string(height) + " (each side 1 to 65535)",
                  kMuseSizeProblem);
  int64_t columns, rows;
  if (!WindowSpan(window.skipX, window.xSize, width, "columns", columns)) return kMuseSizeProblem;
  if (!WindowSpan(window.skipY, window.ySize, height, "rows", rows)) return kMuseSizeProblem;
  const uint64_t rowBytes = uint64_t(width) * 2;
  // The file need only reach the end of the window's last row. With 100 rows wanted from the start
  // of 1200, it may stop after row 100.
  if (!FitsIn(1024, uint64_t(window.skipY + rows), rowBytes, size)) {
    RefuseShortData(1024, uint64_t(window.skipY + rows) * rowBytes, size);
    return kMuseShortData;
  }
  const double hRes = GetLEDouble(data + 40), vRes = GetLEDouble(data + 48);
  const double fileLeft = GetLEDouble(data + 74), fileBottom = GetLEDouble(data + 90);
  const double low = GetLEDouble(data + 168), high = GetLEDouble(data + 176);
  if (!AllFinite({{"H Res", hRes}, {"V Res", vRes}, {"Left", fileLeft}, {"Bottom", fileBottom}, {"Min", low}, {"Max", high}}) ||
      !InOrder("height", low, high))
    return kMuseShortHeader;
  if (!grid.Allocate(columns, rows)) return kMuseSizeProblem;
  // The edges follow from the file's left and bottom edges and the cell sizes; the right and top
  // edges in the header are not used. A left edge of 500, cells of 30, a skip of 10 and 100
  // columns give 800 to 3800. Row 0 is the southern one, so skipped rows raise the bottom edge.
  const double left = fileLeft + double(window.skipX) * hRes;
  const double bottom = fileBottom + double(window.skipY) * vRes;
  grid.SetEdges(left, left + double(columns) * hRes, bottom + double(rows) * vRes, bottom);
  core::RowLoop progress("Reading MUSE format DTED file", 10);
  // Only the starting point moves; the stride stays the file's full row, which jumps over the
  // columns outside the window. With a width of 1200, 3 rows and 200 columns skipped, the first
  // sample is at 1024 + 7200 + 400 = 8624.
  const uint8_t* first = data + 1024 + uint64_t(window.skipY) * rowBytes + uint64_t(window.skipX) * 2;
  const bool done = DecodeRows(grid, progress, first, rowBytes, rows, false, 2,
                               [](const uint8_t* p) { return float(int16_t(GetLE16(p))); });
  return done ? 0 : -1;
}

// Gives null both when the file cannot be opened and when it holds fewer than 1024 bytes. The
// stream is closed in either of the last two outcomes, before the result is chosen.
std::unique_ptr<std::array<uint8_t, 1024>> ReadMuseHeader(const std::string& path) {
  std::FILE* f = platform::OpenStreamForReading(path);
  if (!f) return nullptr;
  auto header = std::make_unique<std::array<uint8_t, 1024>>();
  const bool whole = std::fread(header->data(), 1, header->size(), f) == header->size();
  std::fclose(f);
  return whole ? std::move(header) : nullptr;
}

namespace {

// The error text of a Muse or DTED read, with the reason behind it kept as the read problem
// ("SIZE PROBLEM: a size of 0 x 5 ...").
const char* Failed(const char* text) {
  // The reason must be taken before the new problem is set, since setting it would replace the
  // reason.
  const std::string why = TakeReadProblem();
  SetReadProblem(why.empty() ? std::string(text) : std::string(text) + ": " + why);
  return text;
}

}  // namespace

// Returns null on success and a short error text otherwise. The size is checked on the header
// alone first, so a bad one is reported before the raster is decoded.
const char* ReadMuseDTED(SurfMap& surface, const std::string& path, const ReadWindow& window) {
  // Clears what an earlier read left behind, which Failed would otherwise append to this read's
  // error.
  SetReadProblem({});
  const auto header = ReadMuseHeader(path);
  if (!header) return Failed("READ HEADER");
  const int32_t width = GetLE32Signed(header->data() + 184), height = GetLE32Signed(header->data() + 188);
  if (width < 1 || width > 65535 || height < 1 || height > 65535) {
    SetReadProblem("a size of " + std::to_string(width) + " x " + std::to_string(height) + " (each side 1 to 65535)");
    return Failed("SIZE PROBLEM");
  }
  // Keeps the decoder's own code beside the result of ReadDecoded. It stays 0 when the decoder
  // never ran.
  int code = 0;
  const int rc = ReadDecoded(surface, path, [&](const uint8_t* d, uint64_t n, HeightGrid& g) {
    return code = DecodeMuse(d, n, window, g);
  });
  if (rc >= 0) return nullptr;
  if (rc == -2) return Failed("OPEN");
  if (code == kMuseShortHeader) return Failed("READ HEADER");
  if (code == kMuseSizeProblem) return Failed("SIZE PROBLEM");
  return Failed("READ");
}

int FileIOMuse::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  ReadWindow window;
  if (!platform::IsRegularFile(path)) return -1;  // refused before the read window is asked for
  if (!ChooseReadWindow(window)) {
    GetTherm().Cancel();  // a cancelled dialog reads nothing and says nothing
    return -106;
  }
  // A non-null pointer is an error text, so it maps to -1 and null to 0.
  return ReadMuseDTED(surface, path, window) ? -1 : 0;
}

// True only when the file's full size equals the surface's. A 100 x 100 window read from a 1200 x
// 1200 file gives false, because saving it would replace the whole raster with that part.
bool FileIOMuse::WritesBack(const SurfMap& read, const std::string& path) const {
  FileBytes bytes;
  if (!bytes.Open(path) || bytes.Size() < 1024) return false;
  return GetLE32Signed(bytes.Data() + 184) == read.GetWidth() && GetLE32Signed(bytes.Data() + 188) == read.GetHeight();
}

// Null covers both a finished and a cancelled write; any other result names the step that failed.
const char* WriteMuseDTED(SurfMap& surface, const std::string& path) {
  const int w = surface.GetWidth(), h = surface.GetHeight();
  // The header holds sides of 16 bits.
  if (!surface.HasStorage() || w > 65535 || h > 65535) return "OPEN";
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  float lo, hi;
  surface.GetMinMax(lo, hi);
  // Fields are placed by byte offset, several of them unaligned, such as the doubles at 58 and 74.
  // Bytes that are not set below stay 0.
  std::vector<uint8_t> hd(1024, 0);
  PutLE32(&hd[2], 80000000u);
  std::memcpy(&hd[6], "FERROW", 7);
  PutLEDouble(&hd[40], (right - left) / w);
  PutLEDouble(&hd[48], (top - bottom) / h);
  PutLE16(&hd[56], 7);
  PutLEDouble(&hd[58], (left + right) / 2);
  PutLEDouble(&hd[66], (top + bottom) / 2);
  PutLEDouble(&hd[74], left);
  PutLEDouble(&hd[82], right);
  PutLEDouble(&hd[90], bottom);
  PutLEDouble(&hd[98], top);
  PutLE16(&hd[106], 1);
  PutLE16(&hd[108], 2);
  PutLEDouble(&hd[160], 1.0);
  PutLEDouble(&hd[168], lo);
  PutLEDouble(&hd[176], hi);
  PutLE32(&hd[184], uint32_t(w));
  PutLE32(&hd[188], uint32_t(h));
  PutLE32(&hd[192], 16);
  PutLE32(&hd[196], uint32_t(w) * 2);
  PutLE32(&hd[200], uint32_t(w) * 2);
  PutLE16(&hd[204], 4);
  PutLE16(&hd[206], 2);
  // The text has 15 characters, so the sixteenth byte copied is its terminating zero.
  std::memcpy(&hd[512], "CMapCompressedX", 16);
  const char* tags[4] = {"ELEV", "IMAG", "MASK", "WMAP"};
  const uint32_t bits[4] = {16, 8, 1, 1};
  for (int k = 0; k < 4; ++k) {
    // Four records of 16 bytes start at 528: the tag fills the first 4 bytes and the number the
    // last 4, with zeros between. The last record ends at 592.
    std::memcpy(&hd[528 + 16 * k], tags[k], 4);
    PutLE32(&hd[528 + 16 * k + 12], bits[k]);
  }
  AtomicOutput out;
  if (!out.Open(path)) return "OPEN";
  if (!out.Put(hd.data(), hd.size())) return "WRITE HEADER";
  core::RowLoop progress("Writing MUSE format DTED file", 10);
  const float* const* rows = surface.GetRows();
  const size_t rowBytes = size_t(w) * 2;
  const Written written = WriteInOrder(out, progress, h, ItemsPerPiece(rowBytes), [&](int64_t i0, int64_t i1, std::vector<uint8_t>& bytes) {
    bytes.resize(size_t(i1 - i0) * rowBytes);
    // Heights become whole numbers here: 12.9 is stored as 12, and one above 32767 as 32767.
    for (int64_t i = i0; i < i1; ++i)
      for (int j = 0; j < w; ++j) PutLE16(&bytes[size_t(i - i0) * rowBytes + size_t(j) * 2], uint16_t(ClampInt16(rows[i][j])));
  });
  // A cancelled write keeps the old file (nothing is committed); the file road says nothing.
  if (written == Written::kCancelled) return nullptr;
  return written == Written::kWhole && out.Finish() == 0 ? nullptr : "WRITE LINE";
}

int FileIOMuse::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  return WriteMuseDTED(surface, path) ? -1 : 0;
}

// ---- STM ------------------------------------------------------------------------------------

FileIOSTM::FileIOSTM() : FileIOWithInfo("STM Surface", "STM Surface (*.stm)", "*.stm", ReadSurface | WriteSurface) {}

// Three letters are enough to claim the file; DecodeSTM also wants the space after them.
int FileIOSTM::Identify(const uint8_t* data, size_t size) const {
  return size >= 3 && std::memcmp(data, "STM", 3) == 0 ? int(ReadSurface) : 0;
}

// Reads a text line with the two sides, then 16-bit signed samples from the byte after the line
// feed. Each kind of failure has its own negative code.
int DecodeSTM(const uint8_t* data, uint64_t size, HeightGrid& grid) {
  // The header line lies within the first 127 bytes; a small file holds fewer.
  const size_t scanned = size < 127 ? size_t(size) : 127;
  if (scanned < 4 || std::memcmp(data, "STM ", 4) != 0) return Refuse("it does not begin with \"STM \"", -3);
  // The copy gives sscanf a terminated string; the file's bytes have no terminator, and the scan
  // could otherwise run past them.
  const std::string head(reinterpret_cast<const char*>(data) + 4, scanned - 4);
  long long width = 0, height = 0;
  int used = 0;
  if (std::sscanf(head.c_str(), "%lld %lld%n", &width, &height, &used) != 2)
    return Refuse("the header line holds no width and height", -4);
  if (width < 1 || width > 100000 || height < 1 || height > 100000)
    return Refuse("a size of " + std::to_string(width) + " x " + std::to_string(height) + " (each side 1 to 100000)", -5);
  const void* lf = std::memchr(data, '\n', scanned);
  const void* zero = std::memchr(data, 0, scanned);
  // A zero byte before the line feed means that this is no text line. The four marker bytes that
  // Write puts there are neither zero nor a line feed, so they pass.
  if (!lf || (zero && zero < lf)) return Refuse("the header line does not end within its first 127 bytes", -6);
  // For "STM 512 256 " the text takes 12 bytes, the marker 4 and the line feed 1, so the samples
  // start at byte 17.
  const uint64_t start = uint64_t(static_cast<const uint8_t*>(lf) - data) + 1;
  if (!FitsIn(start, uint64_t(width) * uint64_t(height), 2, size))
    return RefuseShortData(start, uint64_t(width) * uint64_t(height) * 2, size);
  if (!grid.Allocate(width, height)) return -7;
  core::RowLoop progress(ReadingTitle("Reading STM Surface", grid), 7);
  const bool done = DecodeRows(grid, progress, data + start, uint64_t(grid.width) * 2, grid.height, false, 2,
                               [](const uint8_t* p) { return float(int16_t(GetLE16(p))); });
  return done ? 0 : -9;
}

int FileIOSTM::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  return ReadDecoded(surface, path, DecodeSTM);
}

// Stretches the heights over 0..32767 and stores neither the minimum nor the factor. Reading the
// file back therefore gives the stretched numbers, not the original heights.
int FileIOSTM::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  if (!surface.HasStorage()) return -1;
  const int w = surface.GetWidth(), h = surface.GetHeight();
  float lo, hi;
  surface.GetMinMax(lo, hi);
  std::string header = platform::FormatC("STM %d %d ", w, h);
  // DecodeSTM steps over these four bytes on its way to the line feed and does not look at their
  // values.
  header += "\x04\x03\x02\x01\n";
  AtomicOutput out;
  if (!out.Open(path)) return -1;
  if (!out.Put(header)) return -2;
  const float range = hi - lo;
  // From 100 to 300 the factor is 163.835, so a height of 200 is stored as 16383. A nearly flat
  // surface takes 1 instead, which avoids dividing by zero.
  const float f = std::fabs(range) >= 0.00001f ? 32767.0f / range : 1.0f;
  core::RowLoop progress("Writing STM surface " + path, 7);
  const float* const* rows = surface.GetRows();
  const size_t rowBytes = size_t(w) * 2;
  const Written written = WriteInOrder(out, progress, h, ItemsPerPiece(rowBytes), [&](int64_t i0, int64_t i1, std::vector<uint8_t>& bytes) {
    bytes.resize(size_t(i1 - i0) * rowBytes);
    for (int64_t i = i0; i < i1; ++i)
      for (int j = 0; j < w; ++j)
        PutLE16(&bytes[size_t(i - i0) * rowBytes + size_t(j) * 2], uint16_t(ClampInt16((rows[i][j] - lo) * f)));
  });
  // Codes tell the stages apart: -4 cancelled, -3 samples or finish, -2 header, -1 no storage or
  // no output.
  if (written == Written::kCancelled) return -4;
  return written == Written::kWhole && out.Finish() == 0 ? 0 : -3;
}

// ---- 16-bit POV Targa -------------------------------------------------------------------------

FileIOTGASurf::FileIOTGASurf()
    : FileIOWithInfo("16-bit POV TGA Surface", "16-bit POV TGA Surface (*.tga)", "*.tga", ReadSurface | WriteSurface) {}

int DecodeTGASurface(const uint8_t* data, uint64_t size, HeightGrid& grid) {
  if (size < 18) return Refuse("the 18-byte header is cut short (" + Num(size) + " bytes)");
  if (data[2] != 2 || data[3] != 0 || data[16] != 24)
    return Refuse("image type " + Num(data[2]) + " of " + Num(data[16]) +
                  " bits (only uncompressed 24-bit true colour holds heights)");
  const uint32_t width = GetLE16(data + 12), height = GetLE16(data + 14);
  if (width == 0 || height == 0) return Refuse("a size of " + Num(width) + " x " + Num(height));
  // The pixels follow the image identification and any colour map.
  uint64_t start = 18 + uint64_t(data[0]);
  // The bits of a colour map entry are rounded up to whole bytes: 256 entries of 24 bits add 768
  // bytes, and a 15-bit entry takes 2.
  if (data[1] != 0) start += uint64_t(GetLE16(data + 5)) * ((uint64_t(data[7]) + 7) / 8);
  if (!FitsIn(start, uint64_t(width) * height, 3, size)) return RefuseShortData(start, uint64_t(width) * height * 3, size);
  if (!grid.Allocate(width, height)) return -1;
  // Descriptor bit 5 set: the first row is the top (north) one; clear: the bottom one.
  const bool topFirst = (data[17] & 0x20) != 0;
  core::RowLoop progress(platform::FormatC("Reading %d x %d Fractint TARGA surface", int(width), int(height)), 7);
  // Pixels are stored blue, green, red. Green is the low byte and red the high one: green 16 and
  // red 2 give 16 + 256 * 2 = 528. Blue is ignored here, but WritesBack checks it.
  const bool done = DecodeRows(grid, progress, data + start, uint64_t(width) * 3, height, topFirst, 3,
                               [](const uint8_t* p) { return float(p[1] + 256 * p[2]); });
  return done ? 0 : -1;
}

int FileIOTGASurf::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  return ReadDecoded(surface, path, DecodeTGASurface);
}

// Tells whether Write could replace this file without losing picture content: same size, 24-bit
// uncompressed, no colour map and no blue. It may have to go through every pixel.
bool FileIOTGASurf::WritesBack(const SurfMap& read, const std::string& path) const {
  FileBytes bytes;
  if (!bytes.Open(path) || bytes.Size() < 18) return false;
  const uint8_t* d = bytes.Data();
  if (d[1] != 0 || d[2] != 2 || d[16] != 24 || GetLE16(d + 12) != read.GetWidth() || GetLE16(d + 14) != read.GetHeight())
    return false;
  const uint64_t start = 18 + uint64_t(d[0]), pixels = uint64_t(read.GetWidth()) * uint64_t(read.GetHeight());
  // Must come before the loop below, which indexes the file's bytes without further checks.
  if (!FitsIn(start, pixels, 3, bytes.Size())) return false;
  // A height Targa keeps its blue bytes 0; any other blue is a colour the heights do not hold.
  for (uint64_t i = 0; i < pixels; ++i)
    if (d[start + 3 * i] != 0) return false;
  return true;
}

int FileIOTGASurf::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  if (!surface.HasStorage()) return -1;
  const int w = surface.GetWidth(), h = surface.GetHeight();
  // The header has 16 bits for each side, and a larger one would be cut off by the casts below.
  if (w > 65535 || h > 65535) return -1;
  uint8_t header[18] = {};
  header[2] = 2;
  PutLE16(header + 12, uint16_t(w));
  PutLE16(header + 14, uint16_t(h));
  header[16] = 24;
  header[17] = 0x20;  // top left origin: the north row comes first
  AtomicOutput out;
  if (!out.Open(path)) return -1;
  out.Put(header, sizeof header);
  core::RowLoop progress("Writing surface as Fractint TARGA file", 7);
  const float* const* rows = surface.GetRows();
  const size_t rowBytes = size_t(w) * 3;
  const Written written = WriteInOrder(out, progress, h, ItemsPerPiece(rowBytes), [&](int64_t i0, int64_t i1, std::vector<uint8_t>& bytes) {
    bytes.resize(size_t(i1 - i0) * rowBytes);
    for (int64_t i = i0; i < i1; ++i) {
      uint8_t* row = &bytes[size_t(i - i0) * rowBytes];
      // Surface rows run from south to north, so they are taken from the last one down to match
      // the top-left origin in the header.
      const float* src = rows[h - 1 - i];
      for (int j = 0; j < w; ++j) {
        // Heights outside 0..65535 are clamped, not wrapped.
        const float v = src[j];
        // The negated test sends NaN to 0 as well. The fraction is dropped: 528.7 becomes 528,
        // stored as green 16 and red 2.
        const uint32_t u = !(v > 0.0f) ? 0u : v >= 65535.0f ? 65535u : uint32_t(v);
        row[3 * size_t(j)] = 0;
        row[3 * size_t(j) + 1] = uint8_t(u & 0xFF);
        row[3 * size_t(j) + 2] = uint8_t(u >> 8);
      }
    }
  });
  // A cancel and a failed write both give -1, and neither reaches Finish.
  if (written != Written::kWhole) return -1;
  return out.Finish();
}

}  // namespace FileOperations
