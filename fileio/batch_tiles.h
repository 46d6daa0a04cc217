// Batch tile commands: many files read or written in one run.
//
//   Process HKT Tile File  imports each tile an HKT map definition lists (DTED disc or SRTM),
//                          shades it, adjusts its colours and writes its texture;
//   TARPEX Textures        shades each chosen elevation file and writes its texture beside it,
//                          named after its south-west corner (w122n45.bmp);
//   World Builder Map      a whole-world surface from an octahedral surface map image, and its
//                          texture from the climate map.
//
// Names that come from a file's contents never leave the folder the user chose: a name with a
// separator or ".." is refused. Every command that replaces the surface leaves an undo entry.
#pragma once

#include <string>

#include "core/doc_context.h"
#include "platform/dialog.h"

class DocCommandTable;

namespace FileOperations {

class ExportHKTMapFileDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 416;
  enum Control : int {
    kRoot = 1100,
    kImageHeight = 1238,
    kNoData = 1343,
    kImageWidth = 1555,
    kOutputPath = 1359,
    kColorOffset1 = 1125,
    kColorMin = 1124,
    kColorMax = 1123,
    kColorScale = 1127,
    kColorOffset2 = 1126,
  };
  std::string root;
  int imageHeight = 0;
  double noData = 0.0;
  int imageWidth = 0;
  std::string outputPath;
  float colorOffset1 = 0, colorMin = 0, colorMax = 0, colorScale = 0, colorOffset2 = 0;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;
};

// One record of an HKT map definition file.
struct HKTTile {
  std::string name;
  std::string outputName;
  double south = 0, west = 0, latitudeExtent = 0, longitudeExtent = 0;
};
// The complete records of a definition text, in order; malformed records are skipped.
std::vector<HKTTile> ParseHKTDefinition(const std::string& text);

int ProcessHKTTileFile(DocContext& context);
int ExportTARPEXTextures(DocContext& context);
// Reads one elevation file into the surface, shades it and saves its texture beside it. 0, or
// the first failure (the read's result, or the save's).
int ConvertCellToTexture(DocContext& context, const std::string& path);
// The texture name of a surface: "w122n45.bmp" for a left edge of -122 and a bottom of 45.
std::string TARPEXTextureName(double left, double bottom);
int ImportWorldBuilderMap(DocContext& context);
// Image Subsection: a block of a raw binary file (chosen, then described in the raw import dialog)
// into a block of the surface, as one undoable change. 0, 1 when a dialog was cancelled, negative
// when the block could not be read (said in a message).
int ImportImageSubsection(DocContext& context);

void RegisterBatchTileCommands(DocCommandTable& table);

}  // namespace FileOperations
