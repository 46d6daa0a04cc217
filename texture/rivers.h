// Painting the texture from structures of the surface: the colours of the unselected pixels spread
// over the selection, and rivers drawn from the drainage areas with a live preview.
#pragma once

#include <cstdint>
#include <string>

#include "core/array2d.h"
#include "platform/dialog.h"

class SurfMap;
class SurfacePreview;
class VideoBuffer;

// When the grid (cost 0 at the seeds, 1e20 elsewhere) has the texture's size: every cell becomes
// its squared distance in samples to the nearest seed and every pixel the whole 32-bit value of
// that seed's pixel (seeds keep theirs). False, with nothing changed, for another size or without
// memory.
bool SpreadColorsToNearest(float** grid, VideoBuffer& texture);
// Every selected pixel takes the colour of the nearest unselected one. 0; -2 without memory.
int SpreadFromSelection(SurfMap& surface);

// What River Flow keeps from one run to the next.
struct RiverValues {
  unsigned source = 0x808060;  // colour where a river starts
  unsigned mouth = 0x804000;   // colour where it has gathered the most
  float threshold = 0.02f;     // share of the flow range a sample needs to be drawn as river
  bool solidBackground = false;
  unsigned background = 0x000000;
};

// "River Setup Dialog": the drainage area of every sample is computed when it opens (and again when
// "Flow Uphill" changes); the slider and the colours only redraw the rivers from it, live on the
// document through the preview road. Without a preview road (the catalogue's sample) nothing is
// drawn.
class RiverCalcDialog : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1613;
  static constexpr int kLength = 1440;
  static constexpr int kLengthText = 1441;
  static constexpr int kLongRivers = 1442;
  static constexpr int kShortRivers = 1443;
  static constexpr int kMouth = 1444;
  static constexpr int kMouthText = 1445;
  static constexpr int kSource = 1446;
  static constexpr int kSourceText = 1447;
  static constexpr int kSolid = 1448;
  static constexpr int kBackground = 1449;
  static constexpr int kBackgroundText = 1450;
  static constexpr int kUphill = 1451;

  RiverCalcDialog(SurfMap* surface = nullptr, SurfacePreview* preview = nullptr);

  RiverValues values;
  bool uphill = false;  // lasts one dialog

  // The drainage areas of the surface, as count^(2/3), with their range; an empty grid when they
  // cannot be computed.
  void ComputeDrainage();
  // Draws the rivers over the texture as it is (the state kept before the dialog) by the values.
  int PaintRivers(SurfMap& surface) const;
  bool HasFlow() const { return bool(flow_); }

  void DoDataExchange(platform::DataExchange& dx) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  void OnPreview(platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  void UpdateColourTexts(platform::DialogState& state) const;
  void UpdateLengthText(platform::DialogState& state) const;
  void Redraw(platform::DialogState& state);

  SurfMap* surface_;
  SurfacePreview* preview_;
  int position_ = 20;  // the slider: threshold x 1000
  Array2D<float> flow_;
  float flowMin_ = 0, flowMax_ = 0;
  bool busy_ = false;
};
