// TerrainBase backfill: heights of the surface replaced by values sampled from the TerrainBase
// global grid (5' spacing: 4320 columns x 2160 rows of little-endian int16, row 0 at latitude +90,
// column 0 at longitude -180, no header), mapped read-only while the backfill runs.
#pragma once

#include <cstdint>
#include <string>

#include "core/doc_context.h"
#include "platform/dialog.h"

class SurfMap;
class DocCommandTable;

namespace FileOperations {

inline constexpr int kTerrainBaseColumns = 4320;
inline constexpr int kTerrainBaseRows = 2160;
inline constexpr uint64_t kTerrainBaseBytes = uint64_t(kTerrainBaseColumns) * kTerrainBaseRows * 2;

// Bilinear sample of the grid. Columns wrap around the globe; rows do not (the poles are rows 0
// and 2159 and are never interpolated with each other).
float SampleTerrainBase(double latitude, double longitude, const uint8_t* grid);

class TerrainbaseBackfillDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 483;
  enum Control : int {
    kUpperLimit = 1242,
    kLimit = 1314,
    kPath = 1510,
    kBrowse = 1509,
    kMode = 1554,
    kClipLow = 1109,
    kClipHigh = 1108,
    kAnd = 1132,
  };
  enum Mode : int { kBelow = 0, kAbove = 1, kBetween = 2 };

  explicit TerrainbaseBackfillDlg(SurfMap* surface) : surface_(surface) {}
  void SetSurface(SurfMap* surface) { surface_ = surface; }

  float upperLimit = 0;
  float limit = 0;
  std::string path;
  int mode = -1;
  float clipLow = 0, clipHigh = 0;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

  // Replaces the heights the mode selects by clipped TerrainBase samples, through the selection
  // weighting. 0; -1 when the grid cannot be opened, is not a TerrainBase grid, or the user
  // cancelled (a message says which, except for a cancel).
  int Backfill();

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;

 private:
  void UpdateControls(platform::DialogState& state);
  SurfMap* surface_;
};

// Surface > TerrainBase Backfill: 0 done, 1 cancelled dialog, -1 failed.
int RunTerrainBaseBackfill(DocContext& context);

void RegisterTerrainBaseCommands(DocCommandTable& table);

}  // namespace FileOperations
