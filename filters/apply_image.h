// Filter > Other > "&Apply Image...": the pixels of a picture turned into heights and combined
// with the surface.
//
// Each sample takes the picture's pixel (image row 0 is the picture's bottom row and meets surface
// row 0, the south edge): stretched over the surface (bilinear, channel by channel, each stage
// truncated) or tiled (the pixel as it is stored). The pixel becomes a value in 0..1 by the
// chosen type, then value x scale + offset is combined with the height by a CombineOp and written
// through the selection weighting.
#pragma once

#include <string>

#include "platform/dialog.h"

class DocCommandTable;
class SurfMap;
struct DocContext;

// The pixel value in 0..1 of a 0xAABBGGRR pixel (red the low byte): type 1 RG16 the low 16 bits x
// 1.5259022e-5 (red the low byte, green the high one); 2 RGB24 the low 24 bits x 2^-24 (blue
// highest); 3 BGR24 (R 65536 + G 256 + B) x 2^-24; any other (0 Grayscale) (0.3 R + 0.59 G +
// 0.11 B) x 0.003921569. All in float.
float ImagePixelToValue(int pixel, int type);

struct ApplyImageParms {
  static constexpr int kStretch = 0, kTile = 1;
  int type = 0;  // 0 Grayscale, 1 RG16, 2 RGB24, 3 BGR24
  float scale = 1.0f, offset = 0.0f;
  int operation = 1;  // a CombineOp: Add
  int fit = kTile;
};

// The picture in `name` applied to the surface, rows in parallel. 0; -1 when it cannot be loaded;
// -2 when it is narrower or lower than 2 pixels. The surface is unchanged on failure.
int ApplyImageToSurface(SurfMap& surface, const std::string& name, const ApplyImageParms& parms);

// "Emboss Image Onto Surface": the picture's name (shown; the "&..." button chooses it), its type,
// fit, scale and offset, and the operation.
class EmbossImageDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 413;
  static constexpr int kName = 1780, kBrowse = 1781, kType = 1782, kFit = 1783, kScale = 1784, kOffset = 1785,
                       kOperation = 1786;

  std::string name;
  ApplyImageParms parms;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
};

// The command: the kept dialog values (the last picture, Grayscale, scale 1, offset 0, Add, Tile
// at first), undo "Apply Image"; a picture that cannot be used is reported and nothing changes.
void RunApplyImage(DocContext& context);
void ResetApplyImageValues();
void RegisterApplyImageCommands(DocCommandTable& table);
