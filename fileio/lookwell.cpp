/*
 * Exports an area of the globe as a grid of blocks, each with a geometry file and, when asked for,
 * a texture and a normal map. The dialog supplies the area, steps, paths and sizes;
 * ExportLookwellTerrain checks them, then imports elevation anew for each output, since each has
 * its own size. The document's own surface serves as the work space: it is copied first and
 * swapped back when the blocks end. WriteLookwellTile and WriteRawTextureRGB then write whatever
 * that surface holds at the moment, so import, texture or normal computation and write must stay
 * in that order.
 */
#include "fileio/lookwell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/doc_host.h"
#include "core/kept_dialog.h"
#include "core/row_loop.h"
#include "core/settings.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "fileio/byte_order.h"
#include "fileio/geo_import.h"
#include "platform/atomic_file.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "shading/light_parms.h"

namespace FileOperations {

namespace {

constexpr double kSemiMajor = 6378137.0;
constexpr double kEccentricitySquared = 0.0066943800668;
// Equals 1 - kEccentricitySquared, so the two constants must change together.
constexpr double kOneLessE2 = 0.9933056199332;
// Taken off a height before it becomes a position; the colour lookup uses the height without this
// shift.
constexpr double kHeightOffset = 28.89504;
constexpr double kRadiansPerDegree = 3.141592653589793 * 0.005555555555555556;

// The index in this list is the combo position that SizeToPosition and PositionToSize translate,
// so a new size has to be added in all three places.
const std::vector<std::string>& SizeItems() {
  static const std::vector<std::string> items = {"None", "64", "128", "256", "512", "1024"};
  return items;
}

// Writes the float's bits lowest byte first whatever the host's byte order. The memcpy gives the
// bits without breaking the aliasing rules.
void PutFloat(uint8_t* p, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
  p[2] = static_cast<uint8_t>(u >> 16);
  p[3] = static_cast<uint8_t>(u >> 24);
}

// Uses the lights of the owning document, or default ones when the owner is no DocHost or has
// none. The defaults are static because a reference to them is returned.
const LightParms& LightingOf(const SurfMap& surface) {
  if (auto* doc = dynamic_cast<DocHost*>(surface.GetOwner()))
    if (const LightParms* light = doc->GetLightParms()) return *light;
  static const LightParms defaults;
  return defaults;
}

// The dialog's values while the program runs, with their first values.
core::KeptDialog<LookwellOptionsDlg>& RememberedLookwell() {
  // Built on the first call only, so the HOME lookup happens once; an unset or empty HOME gives
  // "/" as the input path.
  static core::KeptDialog<LookwellOptionsDlg> kept([] {
    LookwellOptionsDlg v;
    v.top = 38.0;
    v.textureSize = 512;
    v.bottom = 33.0;
    v.left = -120.0;
    v.right = -114.0;
    const char* home = std::getenv("HOME");
    v.inputPath = home && *home ? home : "/";
    v.outputPath = std::filesystem::temp_directory_path().string();
    v.geometrySize = 60;
    v.normalScale = 8.0f;
    v.latitudeStep = 1.0;
    v.longitudeStep = 1.0;
    return v;
  }());
  return kept;
}

}  // namespace

int WriteLookwellTile(const SurfMap& surface, const std::string& path) {
  // At least two samples a side are needed, because the row and column fractions below divide by n
  // - 1.
  const int n = surface.GetWidth();
  if (n != surface.GetHeight() || n < 2 || !surface.HasStorage()) return -2;
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  const LightParms& light = LightingOf(surface);
  platform::AtomicFile file;
  if (!file.Open(path)) return -1;
  // A sample takes 16 bytes: three floats for x, y and z, three colour bytes and a zero. With n =
  // 60 a row is 960 bytes and the file 57600.
  std::vector<uint8_t> row(static_cast<size_t>(n) * 16);
  const float* const* heights = surface.GetRows();
  for (int i = 0; i < n; ++i) {
    // Rows go out north first, while surface row 0 is the south edge, hence the index n - 1 - i
    // below. With n = 3, top 38 and bottom 33, the latitudes are 38, 35.5 and 33, taken from
    // surface rows 2, 1 and 0.
    const double latitude = (top + static_cast<double>(i) / (n - 1) * (bottom - top)) * kRadiansPerDegree;
    const double sinLat = std::sin(latitude), cosLat = std::cos(latitude);
    // The ellipsoid's radius of curvature at this latitude, measured along the normal to the polar
    // axis. It depends on latitude alone, so one value serves the row.
    const double N = kSemiMajor / std::sqrt(1.0 - kEccentricitySquared * sinLat * sinLat);
    for (int u = 0; u < n; ++u) {
      const double longitude = (left + static_cast<double>(u) / (n - 1) * (right - left)) * kRadiansPerDegree;
      const float height = heights[n - 1 - i][u];
      const double h = height - kHeightOffset;
      uint8_t* p = row.data() + static_cast<size_t>(u) * 16;
      // Earth-centred coordinates: x points to longitude 0 on the equator, y to 90 east, z to the
      // north pole. The flattening enters z through kOneLessE2.
      PutFloat(p, static_cast<float>((N + h) * cosLat * std::cos(longitude)));
      PutFloat(p + 4, static_cast<float>((N + h) * cosLat * std::sin(longitude)));
      PutFloat(p + 8, static_cast<float>((N * kOneLessE2 + h) * sinLat));
      const uint32_t colour = light.ColorAtHeight(height) & 0x00FFFFFFu;
      p[12] = static_cast<uint8_t>(colour);
      p[13] = static_cast<uint8_t>(colour >> 8);
      p[14] = static_cast<uint8_t>(colour >> 16);
      p[15] = 0;
    }
    if (std::fwrite(row.data(), 1, row.size(), file.Stream()) != row.size()) return -1;
  }
  // Commit comes only after every row was written in full; a short write returns before it.
  return file.Commit() ? 0 : -1;
}

// Writes the square texture as headerless R, G, B bytes. The export uses it for ".tex" textures
// and for normal maps alike, as both are read from the surface's texture.
int WriteRawTextureRGB(const SurfMap& surface, const std::string& path) {
  const VideoBuffer* texture = surface.GetTexture();
  if (!texture || texture->IsEmpty() || texture->GetWidth() != texture->GetHeight()) return -2;
  const int n = texture->GetWidth();
  platform::AtomicFile file;
  if (!file.Open(path)) return -1;
  std::vector<uint8_t> record(static_cast<size_t>(n) * 3);
  for (int x = 0; x < n; ++x) {
    for (int k = 0; k < n; ++k) {
      // A record is one texture column, not a row: the file runs through x from 0 up, and within a
      // column from row n - 1 down to row 0. With n = 512 a record is 1536 bytes.
      const uint32_t c = texture->GetPixel(x, n - 1 - k);
      record[3 * k] = static_cast<uint8_t>(c);
      record[3 * k + 1] = static_cast<uint8_t>(c >> 8);
      record[3 * k + 2] = static_cast<uint8_t>(c >> 16);
    }
    if (std::fwrite(record.data(), 1, record.size(), file.Stream()) != record.size()) return -1;
  }
  return file.Commit() ? 0 : -1;
}

// Names a block by its south-west corner: 33 and -120 give "LW033N120W", and with minutes 33.5 and
// -119.25 give "LW03330N11915W". The letters carry the sign, so split works on magnitudes.
std::string LookwellBlockName(double south, double west, bool minutes) {
  auto split = [](double v, int& degrees, int& mins) {
    const double a = std::fabs(v);
    degrees = static_cast<int>(std::floor(a));
    mins = static_cast<int>(std::lround((a - degrees) * 60.0));
    // Rounding can reach a full 60 minutes: 33.9999 gives 59.994, rounded to 60, which becomes 34
    // degrees and 0 minutes.
    if (mins >= 60) {
      mins -= 60;
      ++degrees;
    }
  };
  int sd, sm, wd, wm;
  split(south, sd, sm);
  split(west, wd, wm);
  char name[64];
  if (minutes)
    std::snprintf(name, sizeof name, "LW%03d%02d%c%03d%02d%c", sd, sm, south >= 0 ? 'N' : 'S', wd, wm,
                  west >= 0 ? 'E' : 'W');
  else
    std::snprintf(name, sizeof name, "LW%03d%c%03d%c", sd, south >= 0 ? 'N' : 'S', wd, west >= 0 ? 'E' : 'W');
  return name;
}

// ---- the dialog ---------------------------------------------------------------------------------

int LookwellOptionsDlg::SizeToPosition(int pixels) {
  // A size that is not in the list falls to position 0, "None".
  switch (pixels) {
    case 64: return 1;
    case 128: return 2;
    case 256: return 3;
    case 512: return 4;
    case 1024: return 5;
    default: return 0;
  }
}

// Position 4 gives 1 << 9 = 512; position 0 and those out of range give 0, which the export takes
// as no map.
int LookwellOptionsDlg::PositionToSize(int position) { return position > 0 && position <= 5 ? 1 << (position + 5) : 0; }

platform::DialogTemplate LookwellOptionsDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Lookwell Map Generation");
}

void LookwellOptionsDlg::Fields(platform::FieldList& f) {
  // The sizes are pixel counts; the combos show their positions.
  int texturePosition = SizeToPosition(textureSize), normalPosition = SizeToPosition(normalSize);
  f.Group(-1, "Area")
      .Edit(kTop, "Top", top)
      .Edit(kBottom, "Bottom", bottom)
      .Edit(kLeft, "Left", left)
      .Edit(kRight, "Right", right)
      .Edit(kLatitudeStep, "Latitude Step:", latitudeStep)
      .Edit(kLongitudeStep, "Longitude Step:", longitudeStep)
      .Group(-2, "Files")
      .Edit(kInputPath, "Input Path:", inputPath)
      .Edit(kOutputPath, "Output Path:", outputPath)
      .Edit(kOutputPrefix, "Output Prefix:", outputPrefix)
      .Group(-3, "Geometry")
      .Edit(kGeometrySize, "Size:", geometrySize, 16, 1024)
      .Static(-4, "samples")
      .Group(-5, "Texture")
      .Combo(kTextureSize, "Size:", SizeItems(), texturePosition)
      .Combo(kImageType, "Image Type:", {"LW tex", "BMP"}, imageType)
      .Group(-6, "Normal")
      .Combo(kNormalSize, "Size:", SizeItems(), normalPosition)
      .Static(kNormalScaleLabel, "Scale:")
      .Edit(kNormalScale, "", normalScale);
  // Turned back after the fields have had the positions. A size outside the list therefore comes
  // back as 0, even if the user left the combo alone.
  textureSize = PositionToSize(texturePosition);
  normalSize = PositionToSize(normalPosition);
}

void LookwellOptionsDlg::UpdateControls(platform::DialogState& state) {
  // Position 0 is "None", and without a normal map the scale has no use.
  const bool normals = state.State(kNormalSize) > 0;
  state.Enable(kNormalScaleLabel, normals);
  state.Enable(kNormalScale, normals);
}

void LookwellOptionsDlg::OnInitDialog(platform::DialogState& state) { UpdateControls(state); }

void LookwellOptionsDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kNormalSize) UpdateControls(state);
}

// ---- the export ---------------------------------------------------------------------------------

int ExportLookwellTerrain(DocContext& context) {
  if (!context.surface) return -1;
  SurfMap& surface = *context.surface;
  const auto asked = RememberedLookwell().Ask();
  if (!asked) return 1;
  const LookwellOptionsDlg& dlg = *asked;

  // Written as a negated comparison so that a NaN step is refused along with zero and negative
  // ones.
  if (!(dlg.latitudeStep > 0) || !(dlg.longitudeStep > 0)) {
    platform::AfxMessageBox(
        "Zero was specified for either the lat step or the lon step.\nZero is an invalid value for these items.");
    return -1;
  }
  // The blocks' area, the last block's far edges included, must be degrees: edges in metres would
  // ask for blocks nobody has, one import each.
  const double rowsOfBlocks = std::max(0.0, std::ceil((dlg.top - dlg.bottom) / dlg.latitudeStep));
  // A part of a step at the edge counts as a whole block: 33 to 38 in steps of 2 gives 3 rows,
  // reaching 39. The first values give 5 rows of 6 blocks. A reversed area gives 0.
  const double blocksPerRow = std::max(0.0, std::ceil((dlg.right - dlg.left) / dlg.longitudeStep));
  if (rowsOfBlocks > 0 && blocksPerRow > 0 &&
      !GeoImport::CheckGeographicArea(dlg.left, dlg.left + blocksPerRow * dlg.longitudeStep,
                                      dlg.bottom + rowsOfBlocks * dlg.latitudeStep, dlg.bottom))
    return -1;
  if (!(rowsOfBlocks * blocksPerRow <= 1e6)) {
    platform::AfxMessageBox("The area holds more than a million blocks; choose larger steps.");
    return -1;
  }
  core::RowLoop loop("Exporting Lookwell Maps", 3);
  ThermInterface& therm = loop.Therm();
  // A cancel left from an earlier operation would end the block loops before their first pass.
  therm.ClearCancel();
  // The total counts whole degrees of the area (one block a degree), whatever the steps.
  const double total = std::max(1.0, std::trunc((dlg.top - dlg.bottom + 1) * (dlg.right - dlg.left + 1)));
  // With steps other than one degree, several blocks can share the same whole degrees, so their
  // names need minutes to stay apart.
  const bool minutes = std::fabs(dlg.latitudeStep - 1) > 0.001 || std::fabs(dlg.longitudeStep - 1) > 0.001;
  const std::string textureExtension = dlg.imageType == 0 ? ".tex" : ".bmp";

  PersistentSettings& settings = GetPersistentSettings();
  const int savedHealer = settings.importSrtmHealer;
  // The healer follows the data type for the length of the export; the user's own setting is put
  // back at the end.
  settings.importSrtmHealer = settings.museDataType == 1 ? 1 : 0;
  // Declared outside the block below so that it outlives the Restore object, which swaps it back.
  // Until that object exists, a failure has to put the healer setting back by hand.
  SurfMap snapshot;
  if (snapshot.Assign(surface) != 0) {
    settings.importSrtmHealer = savedHealer;
    loop.End();
    platform::AfxMessageBox("Insufficient memory for data");
    return -1;
  }

  // The first two count imports, not blocks: a block with texture and normal map takes three. The
  // last counts blocks whose geometry was written.
  int tried = 0, missing = 0, done = 0;
  {
    // Whatever ends the blocks (a failed write, a cancel, an exception), the document gets its
    // surface and the healer setting back: swapped in, so the restore needs no memory.
    struct Restore {
      SurfMap& surface;
      SurfMap& snapshot;
      PersistentSettings& settings;
      int healer;
      ~Restore() {
        settings.importSrtmHealer = healer;
        // The swap comes before the owner is told, so the owner finds the restored storage.
        surface.Swap(snapshot);
        if (surface.GetOwner()) surface.GetOwner()->SurfaceStorageChanged(surface);
      }
    } restore{surface, snapshot, settings, savedHealer};
    // One import of a block at the given size, healed when asked; false when no data was found.
    auto import = [&](double s, double w, int size) {
      ++tried;
      const int rc =
          GeoImport::ImportElevationArea(surface, dlg.inputPath, w, w + dlg.longitudeStep, s + dlg.latitudeStep, s,
                                         size, size, settings.museDataType, 0, false);
      if (rc == 0) {
        ++missing;
        return false;
      }
      if (settings.importSrtmHealer) surface.HealSRTMHoles();
      return true;
    };
    // Blocks are counted, not stepped to: a step too small to change a large edge cannot stall.
    const int64_t blockRows = int64_t(rowsOfBlocks), blockColumns = int64_t(blocksPerRow);
    for (int64_t k = 0; k < blockRows && !therm.IsCancelled(); ++k) {
      // Blocks run from south to north and, within a row, from west to east; s and w are the
      // block's south and west edges.
      const double s = dlg.bottom + double(k) * dlg.latitudeStep;
      for (int64_t l = 0; l < blockColumns && !therm.IsCancelled(); ++l) {
        const double w = dlg.left + double(l) * dlg.longitudeStep;
        loop.Step(done, total);
        surface.SetEdges(w, w + dlg.longitudeStep, s + dlg.latitudeStep, s);
        const std::string base =
            platform::JoinPath(dlg.outputPath, dlg.outputPrefix + LookwellBlockName(s, w, minutes));
        if (dlg.textureSize >= 1 && import(s, w, dlg.textureSize)) {
          surface.RecomputeTexture(false);
          loop.Step(done, total);
          platform::AtomicFile::ClearLastError();
          const int rc = dlg.imageType == 0 ? WriteRawTextureRGB(surface, base + textureExtension)
                                            : surface.GetTexture()->SaveImage(base + textureExtension);
          if (rc < 0) {
            platform::AfxMessageBox(platform::WithWriteReason("Unable to write texture map " + base));
            // Cancelling makes both loop conditions fail, so the continue leaves the block loops
            // and the rest of this block is skipped.
            therm.Cancel();
            continue;
          }
        }
        // Heights are imported again, as this map has its own size; the computed normals are then
        // written out from the texture.
        if (dlg.normalSize > 0 && import(s, w, dlg.normalSize)) {
          surface.ComputeNormalMap(dlg.normalScale);
          loop.Step(done, total);
          platform::AtomicFile::ClearLastError();
          if (WriteRawTextureRGB(surface, base + ".nrm") < 0) {
            platform::AfxMessageBox(platform::WithWriteReason("Unable to write normal map " + base));
            therm.Cancel();
            continue;
          }
        }
        // Geometry is made for each block whatever the other sizes are, and only its success moves
        // the progress count on.
        if (import(s, w, dlg.geometrySize)) {
          surface.RecomputeTexture(false);
          platform::AtomicFile::ClearLastError();
          if (WriteLookwellTile(surface, base + ".map") < 0) {
            platform::AfxMessageBox(platform::WithWriteReason("Unable to write height map " + base));
            therm.Cancel();
            continue;
          }
          loop.Step(++done, total);
        }
      }
    }
  }
  // The export ends whole or cancelled; either way nothing is left to cancel.
  loop.End();
  therm.ClearCancel();
  if (missing > 0) {
    char text[128];
    std::snprintf(text, sizeof text, "%d of %d blocks not found on disk (wrong CD-ROM?)", missing, tried);
    platform::AfxMessageBox(text);
  }
  // A cancelled run and a failed write, which has already had its message, also end here with 0.
  return 0;
}

void RegisterLookwellCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdLookwellTerrainExport, [](DocContext& c) { ExportLookwellTerrain(c); });
}

}  // namespace FileOperations
