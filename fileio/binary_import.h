// Raw binary grids: a header of any length, then rows of 8-, 16- or 32-bit integers or 32-bit
// floats (the BIL layout of many GIS tools). BinFileParms describes the file and the block to
// take from it; the import dialog edits it and can fill it from a BIL ".hdr" file; ImportBinary
// copies the file block, straight from a memory map, onto a block of the surface with
// nearest-sample resampling.
//
// Byte offsets are 64-bit and every sample's position is checked against the file before the
// surface is touched: a block that reaches past the file is refused whole.
#pragma once

#include <string>
#include <vector>

#include "fileio/file_io.h"
#include "fileio/height_grid.h"
#include "platform/dialog.h"

namespace BinFileIO {

struct BinFileParms {
  std::string fileName;
  int headerLength = 0;
  int lineWidth = 512;  // samples per file row
  int lsbFirst = 1;
  int sampleType = 1;  // 0 8-bit, 1 16-bit, 2 32-bit integers, 3 32-bit float
  int isSigned = 1;
  int fileHeight = 128, fileWidth = 128, fileX = 0, fileY = 0;
  int memX = 0, memY = 0, memWidth = 128, memHeight = 128;  // memY counts rows from the north
};

// An inclusive rectangle.
struct Block {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The map edges a header or the dialog gives.
struct Edges {
  double left = 0, right = 0, top = 0, bottom = 0;
};

// Reads a BIL ".hdr" text into the block and the edges. Keys (case-insensitive, each compared over
// its own length): BYTEORDER, NROWS, NCOLS, NBITS, PIXELTYPE, TOTALROWBYTES, SKIPBYTES, ULXMAP,
// ULYMAP, XDIM, YDIM. ULXMAP and ULYMAP are the centre of the north-west sample, so the edges lie
// half a sample outside. Integers are unsigned unless PIXELTYPE says SIGNEDINT; PIXELTYPE FLOAT
// with NBITS 32 gives floats. Lines that make no sense are listed in `warnings`.
void ParseBilHeader(const std::string& text, BinFileParms& parms, Edges& edges, std::vector<std::string>* warnings = nullptr);

// Decodes the file block F of the file's bytes onto a grid of the memory block's size. 0, or -1
// with the read problem set (an empty block, a sample outside the file, a cancel).
int DecodeBinary(const uint8_t* data, uint64_t size, const BinFileParms& parms, Block F, int memWidth, int memHeight,
                 FileOperations::HeightGrid& grid);

// Copies F of the block's file onto M of the surface (rows counted from the north), each sample
// through the selection weighting. 0; -1 empty block, cancel or a sample outside the file; -2 the
// file cannot be opened. The surface is unchanged after a failure.
int ImportBinary(const BinFileParms& parms, SurfMap& surface, const char* text, Block F, Block M);

// The import dialog on the block and the surface's edges; IDOK takes both back.
int RunImportDialog(BinFileParms& parms, SurfMap& surface);

// The Image Subsection batch command's import: the block of a raw file into the existing surface.
int ImportSubsection(SurfMap& surface, const std::string& path);

// The last values of the Binary Surface handler's dialog (process-wide).
BinFileParms& HandlerParms();

class BinFileImpDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 404;
  static constexpr int kType = 1436, kLsbFirst = 1317, kSigned = 1471, kLineWidth = 1292, kHeaderLength = 1235;
  static constexpr int kFileX = 1564, kFileY = 1581, kFileWidth = 1555, kFileHeight = 1238;
  static constexpr int kTop = 1519, kLeft = 1286, kRight = 1417, kBottom = 1091, kReadBil = 1407;
  static constexpr int kMemX = 1332, kMemY = 1333, kMemWidth = 1331, kMemHeight = 1330;

  BinFileParms parms;
  Edges edges;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  // "Read BIL Header...": a header file chosen and read into the dialog's values.
  void OnReadBILHeader(platform::DialogState& state);

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;
};

}  // namespace BinFileIO

namespace FileOperations {

class FileIOBinary : public FileIOWithInfo {
 public:
  FileIOBinary();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
};

}  // namespace FileOperations
