// Lookwell terrain: square tiles of geocentric points with colours (.map), raw RGB textures and
// normal maps (.tex, .nrm), and the export that cuts a latitude/longitude rectangle into blocks
// named after their south-west corners.
//
// A tile of n x n samples is n x n records of 16 bytes, little-endian, rows from the north edge to
// the south, each row west to east: X, Y, Z (float32, metres, WGS-84) and the colour 0x00BBGGRR of
// the sample's unlit height colour. Sample (u, i) lies at latitude top + i/(n-1) (bottom - top),
// longitude left + u/(n-1) (right - left).
#pragma once

#include <string>

#include "core/doc_context.h"
#include "fileio/file_io.h"
#include "platform/dialog.h"

class SurfMap;
class DocCommandTable;

namespace FileOperations {

// 0; -1 when the file cannot be written; -2 for a surface that is not square (nothing written).
int WriteLookwellTile(const SurfMap& surface, const std::string& path);
// n records of n pixels (R, G, B): record x is texture column x from its north pixel down. 0; -1
// when the file cannot be written; -2 when the texture is not square.
int WriteRawTextureRGB(const SurfMap& surface, const std::string& path);

class FileIOLWTile : public FileIOWithInfo {
 public:
  FileIOLWTile() : FileIOWithInfo("Lookwell Tile", "Lookwell Tile (*.map)", "*.map", WriteSurface) {}
  int Read(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  int Write(SurfMap& surface, const std::string& path, const std::string&) const override {
    return WriteLookwellTile(surface, path);
  }
};

// The block name of a south-west corner: "LW033N120W", or with minutes "LW03330N12000W".
// Degrees are the whole part of the magnitude and minutes are rounded, with the carry, so two
// blocks never share a name.
std::string LookwellBlockName(double south, double west, bool minutes);

class LookwellOptionsDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 462;
  enum Control : int {
    kTop = 1519,
    kTextureSize = 1513,
    kBottom = 1091,
    kLeft = 1286,
    kRight = 1417,
    kInputPath = 1100,
    kOutputPath = 1359,
    kGeometrySize = 1322,
    kNormalSize = 1353,
    kNormalScale = 1351,
    kNormalScaleLabel = 1352,
    kOutputPrefix = 1360,
    kLatitudeStep = 1276,
    kLongitudeStep = 1308,
    kImageType = 1514,
  };
  double top = 0;
  int textureSize = 0;  // pixels (0 None); the combos show them as positions
  double bottom = 0, left = 0, right = 0;
  std::string inputPath, outputPath;
  int geometrySize = 0;
  int normalSize = 0;
  float normalScale = 0;
  std::string outputPrefix;
  double latitudeStep = 0, longitudeStep = 0;
  int imageType = 0;  // 0 "LW tex", 1 "BMP"

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

  static int SizeToPosition(int pixels);
  static int PositionToSize(int position);

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;

 private:
  void UpdateControls(platform::DialogState& state);
};

int ExportLookwellTerrain(DocContext& context);
void RegisterLookwellCommands(DocCommandTable& table);

}  // namespace FileOperations
