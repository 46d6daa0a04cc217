/*
 * Implements four menu commands that share one shape: return -1 without a surface, ask for files
 * through the platform host (1 when the user cancels), then work inside RunSurfaceChange. The HKT
 * command parses its definition text into tiles, then takes each from import through shading and
 * colour shift to a saved picture; the TARPEX command runs ConvertCellToTexture over a list of
 * paths. The world map command unfolds pictures in a VideoBuffer before it touches the surface.
 * The subsection command leaves decoding to BinFileIO and uses the stored read problem to tell a
 * refusal from a cancelled dialog.
 */
#include "fileio/batch_tiles.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/kept_dialog.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "core/tokenizer.h"
#include "fileio/binary_import.h"
#include "fileio/file_io.h"
#include "fileio/height_grid.h"
#include "fileio/geo_import.h"
#include "generate/expression.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "texture/color_shift.h"

namespace FileOperations {

namespace {

constexpr int kTileKeyword = Parser::kFirstUserName;

// An unset or empty HOME gives "/", so the paths built on it are absolute either way.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) : std::string("/");
}

// What the HKT command remembers while the program runs: the definition file and the values
// of its dialog, with their first values.
std::string& RememberedHKTPath() {
  static std::string path = platform::JoinPath(HomeFolder(), "HKT/MapFile.txt");
  return path;
}

// The lambda runs once, on the first call, so these values are only the starting ones. The offsets
// and the minimum stay 0: by the formula the dialog shows, a channel value of 200 becomes (200 +
// 0) * 0.5 + 0 = 100, bounded to 0..255.
core::KeptDialog<ExportHKTMapFileDlg>& RememberedHKT() {
  static core::KeptDialog<ExportHKTMapFileDlg> kept([] {
    ExportHKTMapFileDlg d;
    d.root = HomeFolder();
    d.imageHeight = 1200;
    d.imageWidth = 1200;
    d.outputPath = std::filesystem::temp_directory_path().string();
    d.colorMax = 255.0f;
    d.colorScale = 0.5f;
    return d;
  }());
  return kept;
}

// Parses the record after "tile"; false (the lexer left where the record broke off) when a token
// does not fit.
bool ParseTileRecord(Parser::Tokenizer& tz, HKTTile& tile) {
  if (tz.NextToken() != Parser::kString) return false;
  tile.name = tz.GetText();
  if (tz.NextToken() != Parser::kComma) return false;
  if (tz.NextToken() != Parser::kString) return false;
  tile.outputName = tz.GetText();
  if (tz.NextToken() != Parser::kComma) return false;
  // The order here is the order of the numbers in the record: 45, -122, 1, 1 is a tile from 45 to
  // 46 north and from 122 to 121 west. The last two are sizes, not the opposite edges.
  double* fields[4] = {&tile.south, &tile.west, &tile.latitudeExtent, &tile.longitudeExtent};
  tz.NextToken();
  for (int k = 0; k < 4; ++k) {
    if (!Parser::TryReadNumber(tz, *fields[k])) return false;
    if (k < 3) {
      // TryReadNumber leaves the lexer on the token after the number. That must be a comma after
      // the first three; after the fourth it is left alone, since it already belongs to whatever
      // follows the record.
      if (tz.GetKind() != Parser::kComma) return false;
      tz.NextToken();
    }
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  // A bare file name has no parent; "." keeps the folder part non-empty for the join that follows.
  const std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

}  // namespace

// ---- HKT ----------------------------------------------------------------------------------------

platform::DialogTemplate ExportHKTMapFileDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "HKT Tile Export");
}

// Ties each control to a member, so one list serves to show the values and to read them back. The
// image sides are limited to 4096; the other numbers have no limits here.
void ExportHKTMapFileDlg::Fields(platform::FieldList& f) {
  f.Edit(kRoot, "CD Root:", root)
      .Edit(kOutputPath, "Output Path:", outputPath)
      .Edit(kImageWidth, "Image Width:", imageWidth, 0, 4096)
      .Edit(kImageHeight, "Image Height:", imageHeight, 0, 4096)
      .Edit(kNoData, "No Data:", noData)
      .Static(-1, "cout=bound((cin+ofs1)*scale+ofs2, min, max)")
      .Edit(kColorOffset1, "Color Ofs1:", colorOffset1)
      .Edit(kColorScale, "Color Scale:", colorScale)
      .Edit(kColorOffset2, "Color Ofs2:", colorOffset2)
      .Edit(kColorMin, "Color Min:", colorMin)
      .Edit(kColorMax, "Color Max:", colorMax);
}

// Tokens outside a record are passed over until the next keyword. A record is added only when all
// its fields were read, so a broken one leaves no half-filled tile. The loop cannot stand still:
// ParseTileRecord takes at least one token, even when the keyword is followed directly by another
// keyword.
std::vector<HKTTile> ParseHKTDefinition(const std::string& text) {
  std::vector<HKTTile> tiles;
  Parser::Tokenizer tz;
  tz.DefineName(kTileKeyword);  // before the first token is scanned
  tz.OpenText(text);
  while (tz.GetKind() != Parser::kEndOfInput) {
    if (tz.GetKind() != kTileKeyword) {
      tz.NextToken();
      continue;
    }
    HKTTile tile;
    if (ParseTileRecord(tz, tile)) {
      tiles.push_back(tile);
      continue;  // the lexer stands on the token after the record
    }
    // Abandoned: go on from the token where the record broke off (it may be the next "tile").
    if (tz.GetKind() != kTileKeyword) tz.NextToken();
  }
  return tiles;
}

int ProcessHKTTileFile(DocContext& context) {
  if (!context.surface) return -1;
  platform::FileDialogRequest request;
  request.title = "Select HKT Tile File";
  request.initialPath = RememberedHKTPath();
  request.defaultExtension = "txt";
  request.filters = {{"HKT Map Definition Files (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}};
  const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  if (!chosen.ok) return 1;
  // Kept before the second dialog is shown, so cancelling that one does not lose the chosen file.
  RememberedHKTPath() = chosen.path;

  const auto asked = RememberedHKT().Ask();
  if (!asked) return 1;
  const ExportHKTMapFileDlg& dlg = *asked;

  FileBytes bytes;
  if (!bytes.Open(chosen.path)) {
    platform::AfxMessageBox("Error reading file\n" + chosen.path);
    return -1;
  }
  // The bytes are not zero-terminated text, so the length is passed along; without data it is 0
  // and the list comes out empty.
  const std::vector<HKTTile> tiles = ParseHKTDefinition(
      std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Data() ? static_cast<size_t>(bytes.Size()) : 0));

  // The surface keeps the last tile's heights, edges and texture; one undo entry gives back what
  // the document held before.
  SurfaceChangeOptions options;
  // Each tile is shaded and colour-shifted below; shading again after the run would replace the
  // shifted colours.
  options.recomputeTexture = false;
  options.imports = true;
  return RunSurfaceChange(
      context, "Process HKT Tile File",
      [&](SurfMap& surface) {
        for (const HKTTile& tile : tiles) {
          // Asked before each tile, so pictures already written stay on disk when the user
          // cancels. This is the one way the step returns -1.
          if (GetTherm().IsCancelled()) return -1;
          // The output name comes from the file: it must name a file inside the output folder.
          if (!platform::IsPlainFileName(tile.outputName)) {
            platform::AfxMessageBox("The output file name \"" + tile.outputName +
                                    "\" is not a plain file name; the tile is skipped.");
            // Only this tile is passed over; the failures further down end the whole run instead.
            continue;
          }
          // The edges go in as west, east, north, south, so the extents are added to the tile's
          // south-west corner here.
          const int rc = GeoImport::ImportElevationArea(
              surface, dlg.root, tile.west, tile.west + tile.longitudeExtent, tile.south + tile.latitudeExtent,
              tile.south, dlg.imageWidth, dlg.imageHeight, GetPersistentSettings().museDataType, dlg.noData, true);
          // A result of 0 stops the run. The breaks in this loop all lead to the return of 0
          // below, so they end the change the way a full run does.
          if (rc == 0) break;
          if (surface.RecomputeTexture(true) < 0) break;
          if (VideoBuffer* texture = surface.GetTexture())
            AdjustTextureColorShift(*texture, dlg.colorOffset1, dlg.colorScale, dlg.colorOffset2, dlg.colorMin,
                                    dlg.colorMax);
          if (surface.GetTexture()->SaveImage(platform::JoinPath(dlg.outputPath, tile.outputName)) < 0) break;
        }
        return 0;
      },
      options);
}

// ---- TARPEX -------------------------------------------------------------------------------------

std::string TARPEXTextureName(double left, double bottom) {
  // The degrees are cut towards zero, not rounded: a left edge of -121.5 gives w121, and 0 counts
  // as east or north. Two letters, two ints of up to ten digits and ".bmp" stay well within the 64
  // bytes.
  char name[64];
  std::snprintf(name, sizeof name, "%c%d%c%d.bmp", left >= 0 ? 'e' : 'w', static_cast<int>(std::fabs(left)),
                bottom >= 0 ? 'n' : 's', static_cast<int>(std::fabs(bottom)));
  return name;
}

// The caller must have checked context.surface. A file type without a handler returns kNoHandler
// with no message; a failed read shows its message, if it has one, and passes on its code.
int ConvertCellToTexture(DocContext& context, const std::string& path) {
  const FileIO* handler = FileTypeManager::Instance().FindByExtension(path);
  if (!handler) return kNoHandler;
  ReadResult read = ReadFile(*context.surface, path, handler);
  if (read.code != 0) {
    if (!read.message.empty()) platform::AfxMessageBox(read.message);
    return read.code;
  }
  SurfMap& surface = *context.surface;
  // This must come before the DTED copy and the texture name: both are taken from the surface, so
  // they would otherwise describe the previous heights.
  AdoptRead(surface, read);
  // A USGS DEM is also kept as Muse DTED beside it: the same name with the extension ".dte".
  std::filesystem::path p(path);
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".dem") {
    std::filesystem::path dte = p;
    dte.replace_extension(".dte");
    // Failing to write the copy is reported but does not stop the texture from being saved.
    const WriteResult written = WriteFile(surface, dte.string());
    if (!written.Succeeded()) platform::AfxMessageBox(written.message);
  }
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  // Beside the source file, never in whatever folder the process happens to be in.
  const std::string out = platform::JoinPath(FolderOf(path), TARPEXTextureName(left, bottom));
  return surface.GetTexture() ? surface.GetTexture()->SaveImage(out) : -1;
}

int ExportTARPEXTextures(DocContext& context) {
  if (!context.surface) return -1;
  platform::FileDialogRequest request;
  request.title = "Export TARPEX Textures";
  request.defaultExtension = "DTE";
  request.multiple = true;
  request.filters = {{"Muse DTED (*.dte)", "*.DTE;*.dte"}, {"All Files", "*.*"}};
  const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  if (!chosen.ok) return 1;
  std::vector<std::string> paths = chosen.paths;
  // A host that fills in only the single path still gives a list of one.
  if (paths.empty()) paths.push_back(chosen.path);
  // The surface keeps the last file's heights.
  SurfaceChangeOptions options;
  options.recomputeTexture = false;
  options.recomputeRange = false;
  options.imports = true;
  // Kept outside the step because the step returns only 0 or -1, while the caller gets the exact
  // code of the file that ended the loop.
  int result = 0;
  RunSurfaceChange(
      context, "TARPEX Textures",
      [&](SurfMap&) {
        for (const std::string& path : paths) {
          result = ConvertCellToTexture(context, path);
          if (result != 0) break;
        }
        // Only a cancelled read makes the step return -1. After any other failure it returns 0,
        // with the surface as the files so far left it.
        return result == kCancelledRead ? -1 : 0;
      },
      options);
  return result;
}

// ---- World Builder ------------------------------------------------------------------------------

int ImportWorldBuilderMap(DocContext& context) {
  if (!context.surface) return -1;
  auto ask = [](const std::string& title) {
    platform::FileDialogRequest request;
    request.title = title;
    request.defaultExtension = "BMP";
    request.filters = {{"Bitmap Files (*.bmp)", "*.bmp"}};
    return platform::GetHost().ChooseFile(request);
  };
  const platform::FileDialogResult surfaceMap = ask("Open World Builder Surface Map");
  if (!surfaceMap.ok) return 1;
  VideoBuffer folded;
  if (folded.LoadImage(surfaceMap.path) != 0) {
    platform::AfxMessageBox("Error reading BMP file");
    return -1;
  }
  const int h = folded.GetHeight();
  if (h <= 3) {
    platform::AfxMessageBox("Sorry, there appears to be no information in this file");
    return -1;
  }
  VideoBuffer unfolded;
  // Twice as wide as high, because 360 degrees of longitude and 180 of latitude then have the same
  // step: h = 900 gives 1800 x 900 cells of 0.2 degrees. Loading and unfolding come before
  // RunSurfaceChange, so a failure up to here leaves the surface untouched.
  if (unfolded.Create(2 * h, h) != 0) {
    platform::AfxMessageBox("Insufficient memory for data");
    return -1;
  }
  unfolded.Fill(0);
  if (folded.UnfoldOctahedralMap(unfolded) != 0) {
    platform::AfxMessageBox("Error reprojecting surface");
    return -1;
  }
  SurfaceChangeOptions options;
  options.recomputeTexture = false;
  options.imports = true;
  return RunSurfaceChange(
      context, "World Builder Map",
      [&](SurfMap& surface) {
        if (surface.SetSize(2 * h, h) != 0) return -2;
        surface.SetEdges(-180, 180, 90, -90);
        // The unfolded map runs from latitude +90 in its row 0; the surface's row 0 is the south.
        for (int i = 0; i < h; ++i)
          for (int j = 0; j < 2 * h; ++j) {
            // The image is read upside down: surface row 0, the south edge, takes image row h - 1.
            const uint32_t c = unfolded.GetPixel(j, h - 1 - i);
            // Height is the brightness of the pixel. Red is the low byte and gets 0.3, green 0.59,
            // blue 0.11; the weights add up to 1, so heights run from 0 for black to 255 for
            // white. A pure green of 100 becomes 59.
            surface.SetSample(j, i, 0.3f * (c & 0xFF) + 0.59f * ((c >> 8) & 0xFF) + 0.11f * ((c >> 16) & 0xFF));
          }
        const platform::FileDialogResult climate = ask("Open World Builder Climate Map");
        if (!climate.ok) return 0;  // the new heights stay, with the texture as it is
        VideoBuffer climateMap;
        // From here on each failure returns 0 after its message, so the heights just stored are
        // kept. The climate picture may differ in size from the surface map, since it is unfolded
        // into the same 2h x h buffer.
        if (climateMap.LoadImage(climate.path) != 0) {
          platform::AfxMessageBox("Error reading BMP file");
          return 0;
        }
        if (climateMap.GetHeight() <= 3) {
          platform::AfxMessageBox("Sorry, there appears to be no information in this file");
          return 0;
        }
        // The buffer still holds the surface map; clearing it keeps those pixels out of the
        // texture.
        unfolded.Fill(0);
        if (climateMap.UnfoldOctahedralMap(unfolded) != 0) {
          platform::AfxMessageBox("Error reprojecting image");
          return 0;
        }
        VideoBuffer* texture = surface.GetTexture();
        // The copy is pixel for pixel, so a texture of another size is left as it is.
        if (texture && texture->GetWidth() == 2 * h && texture->GetHeight() == h)
          for (int i = 0; i < h; ++i)
            for (int j = 0; j < 2 * h; ++j) texture->SetPixel(j, i, unfolded.GetPixel(j, h - 1 - i));
        return 0;
      },
      options);
}

int ImportImageSubsection(DocContext& context) {
  if (!context.surface) return -1;
  static std::string remembered;
  platform::FileDialogRequest request;
  request.title = "Select surface file";
  request.initialPath = remembered;
  request.defaultExtension = "BIN";
  request.filters = {{"Binary Files (*.bin)", "*.bin"}, {"All Files", "*.*"}};
  const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  if (!chosen.ok) return 1;
  remembered = chosen.path;
  int result = 0;
  SurfaceChangeOptions options;
  options.imports = true;
  RunSurfaceChange(
      context, "Image Subsection",
      [&](SurfMap& surface) {
        // A cancelled dialog returns before ImportBinary clears the stored reason. Without this
        // line an old reason would make the cancel look like a failed read.
        SetReadProblem({});
        result = BinFileIO::ImportSubsection(surface, chosen.path);
        return result;
      },
      options);
  // A cancelled dialog changes nothing; a block the file does not hold is refused whole.
  const std::string why = TakeReadProblem();
  if (result < 0 && !why.empty()) platform::AfxMessageBox("Error importing binary file \"" + chosen.path + "\":\n" + why);
  // A negative result without a reason counts as cancelled and becomes 1; with a reason the
  // negative code is passed on.
  return result < 0 && why.empty() ? 1 : result;
}

// The result codes are dropped here, so all the user learns of a failure is what the functions
// show themselves.
void RegisterBatchTileCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdProcessHKTTileFile, [](DocContext& c) { ProcessHKTTileFile(c); });
  table.SetOperation(cmd::kCmdTARPEXTextures, [](DocContext& c) { ExportTARPEXTextures(c); });
  table.SetOperation(cmd::kCmdWorldBuilderMap, [](DocContext& c) { ImportWorldBuilderMap(c); });
  table.SetOperation(cmd::kCmdImageSubsection, [](DocContext& c) { ImportImageSubsection(c); });
}

}  // namespace FileOperations
