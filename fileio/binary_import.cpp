/*
 * Reads a rectangle of samples from a raw file of known layout and resamples it to a wanted size.
 * The layout comes from the dialog, which can fill itself from a BIL header through
 * ParseBilHeader. DecodeBinary checks the whole request against the file size once, then decodes
 * rows in parallel into a HeightGrid. ImportBinary copies that grid into a block of the existing
 * surface, while FileIOBinary::Read hands it to StoreHeightGrid. In both, the heights of the
 * surface change only after the decoding has succeeded.
 */
#include "fileio/binary_import.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <limits>
#include <sstream>

#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "fileio/byte_order.h"
#include "fileio/format_support.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/read_guard.h"

namespace BinFileIO {
namespace {

using FileOperations::Refuse;

// Puts the corners in rising order. Blocks include both ends: left 100 and right 149 are 50
// columns.
void Order(Block& b) {
  if (b.left > b.right) std::swap(b.left, b.right);
  if (b.top > b.bottom) std::swap(b.top, b.bottom);
}

// Bytes per sample for the type codes 0 to 3; the 32-bit integers (2) and the floats (3) both take
// four.
int SampleSize(int type) { return type == 0 ? 1 : type == 1 ? 2 : 4; }

// Decode over the n samples of a row at the byte offsets `columns`, the sample type chosen once.
template <typename Get>
void DecodeSamples(const uint8_t* row, const uint64_t* columns, int n, float* out, Get get) {
  for (int j = 0; j < n; ++j) out[j] = get(row + columns[j]);
}

// The helpers read unsigned values, and the cast to a signed type of the same width brings back
// the sign: 0xFFFF is 65535 unsigned and -1 signed. Byte order matters from two bytes up: 01 02 is
// 258 with the high byte first and 513 with the low byte first. The signed flag has no effect on
// float samples.
void DecodeRow(const uint8_t* row, const uint64_t* columns, int n, float* out, const BinFileParms& parms) {
  using FileOperations::GetBE16, FileOperations::GetBE32, FileOperations::GetLE16, FileOperations::GetLE32;
  const bool le = parms.lsbFirst != 0, sign = parms.isSigned != 0;
  switch (parms.sampleType) {
    case 0:
      if (sign) DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return float(int8_t(*p)); });
      else DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return float(*p); });
      return;
    case 1:
      if (le && sign) DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return float(int16_t(GetLE16(p))); });
      else if (le) DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return float(GetLE16(p)); });
      else if (sign) DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return float(int16_t(GetBE16(p))); });
      else DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return float(GetBE16(p)); });
      return;
    case 2:
      // A float holds integers exactly only up to 2^24, so larger 32-bit samples are rounded:
      // 16777217 becomes 16777216.
      if (le && sign) DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return float(int32_t(GetLE32(p))); });
      else if (le) DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return float(GetLE32(p)); });
      else if (sign) DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return float(int32_t(GetBE32(p))); });
      else DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return float(GetBE32(p)); });
      return;
    default:
      if (le) DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return std::bit_cast<float>(GetLE32(p)); });
      else DecodeSamples(row, columns, n, out, [](const uint8_t* p) { return std::bit_cast<float>(GetBE32(p)); });
      return;
  }
}

// Also drops the carriage return that getline leaves on lines ending in CR LF. The casts to
// unsigned char are needed because isspace is undefined for negative values.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Only the line is turned to upper case, so the key must be given in capitals. It is a prefix
// test: what follows the key is not looked at.
bool StartsNoCase(const std::string& line, const char* key) {
  const size_t n = std::strlen(key);
  if (line.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != key[i]) return false;
  return true;
}

}  // namespace

// Sign, block start and header length are reset first; size, byte order and map edges keep the
// caller's values unless the header gives others. Keys may come in any order, so whatever depends
// on several of them is worked out after the loop. An unusable value adds a warning, if a list was
// given, and leaves the earlier value in place.
void ParseBilHeader(const std::string& text, BinFileParms& parms, Edges& edges, std::vector<std::string>* warnings) {
  parms.isSigned = 0;  // ESRI's default: unsigned integers
  parms.fileX = parms.fileY = 0;
  parms.headerLength = 0;
  int64_t lineBytes = -1;
  int bytesPerSample = 1;
  bool isFloat = false;
  // The steps start from the edges and size already present, for headers without XDIM or YDIM. A
  // size of 0 gives a step of 0 instead of a division by zero.
  double dx = parms.fileWidth ? (edges.right - edges.left) / parms.fileWidth : 0.0;
  double dy = parms.fileHeight ? (edges.top - edges.bottom) / parms.fileHeight : 0.0;
  bool haveUlx = false, haveUly = false;
  double ulx = 0, uly = 0;
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    if (raw.size() > 254) raw.resize(254);
    const std::string line = Trim(raw);
    static const char* const kKeys[] = {"BYTEORDER", "NROWS", "NCOLS", "NBITS", "PIXELTYPE", "TOTALROWBYTES",
                                        "SKIPBYTES", "ULXMAP", "ULYMAP", "XDIM", "YDIM"};
    const char* key = nullptr;
    // No key in the list is the beginning of another, so the order of the list does not matter.
    for (const char* k : kKeys)
      if (StartsNoCase(line, k)) {
        key = k;
        break;
      }
    if (!key) continue;
    const std::string value = Trim(line.substr(std::strlen(key)));
    if (value.empty()) continue;
    const std::string word = value.substr(0, value.find_first_of(" \t"));
    long long integer = 0;
    double real = 0;
    // The upper bound keeps the later casts to int in range.
    const bool isInteger = platform::ParseInt64C(word, integer) && integer >= 0 && integer <= 2000000000;
    const bool isReal = platform::ParseDoubleC(word, real) && std::isfinite(real);
    const std::string k = key;
    auto warn = [&] {
      if (warnings) warnings->push_back((k == "NBITS" ? "Unknown size parameter in " : "Unusable value in ") + raw);
    };
    if (k == "BYTEORDER") parms.lsbFirst = std::toupper(static_cast<unsigned char>(value[0])) == 'M' ? 0 : 1;
    else if (k == "PIXELTYPE") {
      std::string upper = word;
      for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      // Any other word, or no PIXELTYPE line at all, means unsigned integers.
      parms.isSigned = upper == "SIGNEDINT" ? 1 : 0;
      isFloat = upper == "FLOAT";
    } else if (k == "NBITS") {
      if (isInteger && (integer == 8 || integer == 16 || integer == 32)) bytesPerSample = int(integer / 8);
      else warn();
    } else if (k == "NROWS" || k == "NCOLS" || k == "TOTALROWBYTES" || k == "SKIPBYTES") {
      if (!isInteger) {
        warn();
        continue;
      }
      if (k == "NROWS") parms.fileHeight = int(integer);
      else if (k == "NCOLS") parms.fileWidth = int(integer);
      else if (k == "TOTALROWBYTES") lineBytes = integer;
      else parms.headerLength = int(integer);
    } else if (!isReal) {
      warn();
    } else if (k == "ULXMAP") haveUlx = true, ulx = real;
    else if (k == "ULYMAP") haveUly = true, uly = real;
    else if (k == "XDIM") dx = real;
    else dy = real;
  }
  // The map values are the centre of the north-west sample.
  if (haveUlx) edges.left = ulx - dx / 2;
  if (haveUly) edges.top = uly + dy / 2;
  // Half a step leads from the sample's centre to its outer edge. With ULXMAP -122, XDIM 0.5 and
  // four columns, left is -122.25 and right is -122.25 + 4 * 0.5 = -120.25.
  edges.right = edges.left + parms.fileWidth * dx;
  edges.bottom = edges.top - parms.fileHeight * dy;
  // In 64 bits: a width of two billion samples of four bytes passes any int.
  if (lineBytes < 0) lineBytes = int64_t(parms.fileWidth) * bytesPerSample;
  // Line width is counted in samples and includes any padding: 2560 bytes per row at 16 bits give
  // 1280, even if NCOLS is only 1200. DecodeBinary takes its row stride from this, not from the
  // file width.
  parms.lineWidth = int(std::min<int64_t>(lineBytes / bytesPerSample, std::numeric_limits<int>::max()));
  // FLOAT counts only together with 32 bits; at 8 or 16 bits the samples are read as integers.
  parms.sampleType = bytesPerSample == 1 ? 0 : bytesPerSample == 2 ? 1 : (isFloat ? 3 : 2);
}

// Fits the file block F, ends included, to memWidth x memHeight samples by picking samples without
// blending them. F is put in order and cut at 0 on its low side; its far side is covered by the
// size check. Returns 0, or a negative code when the request is refused, the grid cannot be
// allocated or the decoding does not finish.
int DecodeBinary(const uint8_t* data, uint64_t size, const BinFileParms& parms, Block F, int memWidth, int memHeight,
                 FileOperations::HeightGrid& grid) {
  Order(F);
  F.left = std::max(F.left, 0);
  F.top = std::max(F.top, 0);
  if (F.right <= F.left || F.bottom <= F.top || memWidth < 2 || memHeight < 2)
    return Refuse("the file block or the surface block is less than two samples wide or high");
  if (parms.sampleType < 0 || parms.sampleType > 3 || parms.lineWidth < 1 || parms.headerLength < 0)
    return Refuse("a sample type of " + std::to_string(parms.sampleType) + " with lines of " + std::to_string(parms.lineWidth) + " samples");
  const uint64_t s = uint64_t(SampleSize(parms.sampleType));
  const uint64_t stride = s * uint64_t(parms.lineWidth);
  // The steps divide by one less than the count, so the first and last samples fall on the block's
  // two ends. This is why a size below 2 is refused above.
  const float ky = float(F.bottom - F.top) / float(memHeight - 1), kx = float(F.right - F.left) / float(memWidth - 1);
  std::vector<uint64_t> columns(static_cast<size_t>(memWidth));
  uint64_t lastColumn = 0;
  for (int j = 0; j < memWidth; ++j) {
    // The position is cut to a whole column and stored as a byte offset, worked out once for all
    // rows. Columns 0 to 9 fitted to five samples have a step of 2.25 and give 0, 2, 4, 6, 9; at
    // two bytes each the offsets are 0, 4, 8, 12, 18.
    columns[size_t(j)] = uint64_t(int64_t(float(j) * kx + float(F.left))) * s;
    lastColumn = std::max(lastColumn, columns[size_t(j)]);
  }
  // Rows grow with i: the last row and the widest column bound every sample.
  const uint64_t lastRow = uint64_t(int64_t(float(memHeight - 1) * ky + float(F.top)));
  // One past the last byte needed. With a header of 128 bytes, rows of 2560, last row 9 and last
  // offset 18 at two bytes, it is 128 + 23040 + 18 + 2 = 23188. DecodeRow has no bounds test of
  // its own and relies on this check.
  const uint64_t end = uint64_t(parms.headerLength) + lastRow * stride + lastColumn + s;
  if (end > size)
    return Refuse("Error importing binary file: the block reaches byte " + std::to_string(end) + " but the file holds " +
                  std::to_string(size) + " bytes");
  if (!grid.Allocate(memWidth, memHeight)) return -1;
  core::RowLoop progress("Importing Binary File " + parms.fileName, 10);
  // Must stay the same expression as lastRow above, or the size check would cover other rows than
  // those read.
  auto fileRow = [&](int64_t i) { return uint64_t(int64_t(float(i) * ky + float(F.top))); };
  const uint8_t* first = data + uint64_t(parms.headerLength);
  const bool done = FileOperations::DecodeInParallel(
      grid, progress, memHeight, memWidth,
      [&](int64_t i0, int64_t i1) {
        // Each i writes a grid row of its own and only reads the column offsets, so the workers
        // need no lock. With four rows, i = 0 goes to grid row 3.
        for (int64_t i = i0; i < i1; ++i) {
          const uint8_t* row = first + fileRow(i) * stride;
          float* target = grid.Row(int(memHeight - 1 - i));  // the file's first row is the north one
          DecodeRow(row, columns.data(), memWidth, target, parms);
        }
      },
      // The file rows the block read: from its first to its last (rows grow with i).
      [&](int64_t a, int64_t b) {
        // b is one past the last row, hence b - 1. If the block's file rows run from 3 to 5 at
        // 2560 bytes each, this gives offset 7680 and a length of 7680.
        const uint64_t from = fileRow(a) * stride, to = (fileRow(b - 1) + 1) * stride;
        return std::pair<const uint8_t*, uint64_t>{first + from, to - from};
      });
  return done ? 0 : -1;
}

// F and M include both ends and count rows from the top. M is cut to the surface before decoding,
// and the whole of F is then fitted into what remains of it; the cut does not trim F. Returns 0,
// -2 when the file cannot be opened, or another negative code.
int ImportBinary(const BinFileParms& parms, SurfMap& surface, const char* text, Block F, Block M) {
  FileOperations::SetReadProblem({});
  Order(M);
  M.left = std::max(M.left, 0);
  M.top = std::max(M.top, 0);
  M.right = std::min(M.right, surface.GetWidth() - 1);
  M.bottom = std::min(M.bottom, surface.GetHeight() - 1);
  if (M.right <= M.left || M.bottom <= M.top || !surface.HasStorage())
    return Refuse("the surface block is less than two samples wide or high");
  FileOperations::FileBytes bytes;
  if (!bytes.Open(parms.fileName)) return Refuse("the file cannot be opened", -2);
  FileOperations::HeightGrid grid;
  BinFileParms named = parms;
  // The prefix goes into the copy used for the progress title; the file itself is opened under its
  // own name.
  if (text) named.fileName = std::string(text) + parms.fileName;
  const int rc = DecodeBinary(bytes.Data(), bytes.Size(), named, F, M.right - M.left + 1, M.bottom - M.top + 1, grid);
  if (rc < 0) return rc;
  // The last point where stopping leaves the heights untouched, since the copy starts right below.
  if (GetTherm().IsCancelled()) return -1;
  const int h = surface.GetHeight();
  for (int y = 0; y < grid.height; ++y) {
    // M.top counts from the north edge while surface rows count from the south. With a height of
    // 100 and M from 10 to 19, grid row 9 goes to surface row 89 and grid row 0 to row 80.
    const int row = h - 1 - M.top - (grid.height - 1 - y);
    for (int x = 0; x < grid.width; ++x) surface.SetSample(M.left + x, row, grid.At(x, y));
  }
  // SetSample has changed heights in the block, so the range is brought up to date once, after the
  // last of them.
  surface.UpdateMinMax(false);
  return 0;
}

// The dialog works on copies, so cancelling leaves parms and surface as they were. On OK the edges
// go to the surface at once, before the file is read.
int RunImportDialog(BinFileParms& parms, SurfMap& surface) {
  BinFileImpDlg dlg;
  dlg.parms = parms;
  surface.GetEdges(dlg.edges.left, dlg.edges.right, dlg.edges.top, dlg.edges.bottom);
  const int rc = dlg.DoModal();
  if (rc == platform::IDOK) {
    parms = dlg.parms;
    surface.SetEdges(dlg.edges.left, dlg.edges.right, dlg.edges.top, dlg.edges.bottom);
  }
  return rc;
}

// One set of values for the whole run of the program, so the next binary file starts from the last
// accepted settings.
BinFileParms& HandlerParms() {
  static BinFileParms parms;
  return parms;
}

// Has its own remembered values, separate from HandlerParms, so the two commands do not overwrite
// each other's settings. Starts and sizes become blocks with both ends included: start 100 and
// width 50 give 100 to 149.
int ImportSubsection(SurfMap& surface, const std::string& path) {
  static BinFileParms parms;
  parms.fileName = path;
  if (RunImportDialog(parms, surface) != platform::IDOK) return -1;
  return ImportBinary(parms, surface, nullptr,
                      {parms.fileX, parms.fileY, parms.fileX + parms.fileWidth - 1, parms.fileY + parms.fileHeight - 1},
                      {parms.memX, parms.memY, parms.memX + parms.memWidth - 1, parms.memY + parms.memHeight - 1});
}

// ---- the dialog -------------------------------------------------------------------------------

platform::DialogTemplate BinFileImpDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Import file \"" + parms.fileName + "\" as Binary");
}

void BinFileImpDlg::Fields(platform::FieldList& f) {
  // With typed values up to this limit, start plus size is at most 80 million, which fits an int.
  constexpr int kMost = 40000000;
  // The position in the type list is stored directly as sampleType, so the four entries must stay
  // in the order that SampleSize and DecodeRow expect.
  f.Group(-1, "Sample")
      .Combo(kType, "Type:", {"1 byte", "2 byte", "4 byte", "4 byte, float"}, parms.sampleType)
      .Check(kLsbFirst, "LSB First (Intel)", parms.lsbFirst)
      .Check(kSigned, "Signed", parms.isSigned)
      .Edit(kLineWidth, "Line Width:", parms.lineWidth, 0, kMost)
      .Static(-2, "samples")
      .Edit(kHeaderLength, "Header Length:", parms.headerLength, 0, kMost)
      .Static(-3, "bytes")
      .Group(-4, "File Block")
      .Edit(kFileX, "X Start:", parms.fileX, 0, kMost)
      .Edit(kFileY, "Y Start:", parms.fileY, 0, kMost)
      .Edit(kFileWidth, "Width:", parms.fileWidth, 0, kMost)
      .Edit(kFileHeight, "Height:", parms.fileHeight, 0, kMost)
      .Group(-5, "Map Edges")
      .Edit(kTop, "Top:", edges.top)
      .Static(-7, "deg")
      .Edit(kLeft, "Left:", edges.left)
      .Static(-8, "deg")
      .Edit(kRight, "Right:", edges.right)
      .Static(-9, "deg")
      .Edit(kBottom, "Bottom:", edges.bottom)
      .Static(-10, "deg")
      .Button(kReadBil, "Read BIL Header...")
      .Group(-6, "Memory Block")
      .Edit(kMemX, "X Start:", parms.memX)
      .Edit(kMemY, "Y Start:", parms.memY)
      .Edit(kMemWidth, "Width:", parms.memWidth)
      .Edit(kMemHeight, "Height:", parms.memHeight);
}

// The start boxes of the memory block are hidden, not removed: they stay bound to memX and memY.
// FileIOBinary::Read sets both to 0 after the dialog.
void BinFileImpDlg::OnInitDialog(platform::DialogState& state) {
  state.Show(kMemX, false);
  state.Show(kMemY, false);
}

void BinFileImpDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kReadBil) OnReadBILHeader(state);
}

void BinFileImpDlg::OnReadBILHeader(platform::DialogState& state) {
  static std::string lastHeader;
  platform::FileDialogRequest request;
  request.title = "Locate BIL File";
  request.initialPath = lastHeader;
  request.defaultExtension = "HDR";
  request.overwritePrompt = false;
  request.filters = {{"BIL Header(*.hdr)", "*.HDR"}, {"All Files (*.*)", "*.*"}};
  const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  if (!chosen.ok) return;
  // Opened as every reader opens (a FIFO or a folder is refused at once, never waited on).
  std::FILE* in = platform::OpenStreamForReading(chosen.path, "rb");
  if (!in) return;
  lastHeader = chosen.path;
  std::string text;
  // A header is a few hundred bytes; more than 64 KB is not a header.
  text.resize(65536);
  // Cuts the text to the bytes really read, so no padding zeros reach the parser.
  text.resize(std::fread(text.data(), 1, text.size(), in));
  std::fclose(in);
  // What the user has typed is fetched into the members first. Otherwise the parser would start
  // from old values, and writing the members back below would wipe out the typing in the fields
  // the header does not mention.
  platform::DataExchange take(state, true);
  DoDataExchange(take);
  std::vector<std::string> warnings;
  ParseBilHeader(text, parms, edges, &warnings);
  for (const std::string& w : warnings) platform::AfxMessageBox(w);
  platform::DataExchange show(state, false);
  DoDataExchange(show);
}

}  // namespace BinFileIO

namespace FileOperations {

FileIOBinary::FileIOBinary() : FileIOWithInfo("Binary Surface", "Binary Surface (*.bin)", "*.bin", ReadSurface) {}

// Reads the file as a surface of memWidth x memHeight samples. The edges from the dialog go into
// the grid rather than straight to the surface, so a refused read does not move them.
int FileIOBinary::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  SetReadProblem({});
  // A folder, FIFO or device is refused before the dialog asks how to read it.
  if (!platform::IsRegularFile(path)) return -1;
  BinFileIO::BinFileParms& parms = BinFileIO::HandlerParms();
  // Set before the values are copied into the dialog, whose title shows this name.
  parms.fileName = path;
  BinFileIO::Edges edges;
  surface.GetEdges(edges.left, edges.right, edges.top, edges.bottom);
  BinFileIO::BinFileImpDlg dlg;
  dlg.parms = parms;
  dlg.edges = edges;
  if (dlg.DoModal() != platform::IDOK) {
    GetTherm().Cancel();  // nothing read, nothing to report
    return -1;
  }
  // Saved before the size check, so entries that are refused come up again for correction next
  // time.
  parms = dlg.parms;
  parms.memX = parms.memY = 0;
  // Checked before anything is allocated, since DecodeBinary tests only the lower limit of the
  // size.
  if (parms.memWidth < 2 || parms.memHeight < 2 || parms.memWidth > SurfMap::kMaxSide || parms.memHeight > SurfMap::kMaxSide)
    return Refuse("a surface block of " + std::to_string(parms.memWidth) + " x " + std::to_string(parms.memHeight) +
                  " (each side 2 to " + std::to_string(SurfMap::kMaxSide) + ")");
  FileBytes bytes;
  if (!bytes.Open(path)) return Refuse("the file cannot be opened", -2);
  HeightGrid grid;
  grid.surface = &surface;
  grid.bytes = &bytes;
  const int rc = BinFileIO::DecodeBinary(bytes.Data(), bytes.Size(), parms,
                                         {parms.fileX, parms.fileY, parms.fileX + parms.fileWidth - 1, parms.fileY + parms.fileHeight - 1},
                                         parms.memWidth, parms.memHeight, grid);
  if (rc < 0) return rc;
  grid.SetEdges(dlg.edges.left, dlg.edges.right, dlg.edges.top, dlg.edges.bottom);
  return StoreHeightGrid(surface, grid);
}

}  // namespace FileOperations
