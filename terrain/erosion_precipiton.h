// Precipiton erosion: drops released at random samples run downhill, each step taking material
// from the sample they leave and putting it on the sample they reach, and leave a small deposit
// where they come to rest. One pass releases (width - 1) x (height - 1) drops, one after another:
// every drop sees what the drops before it did, so the order of the drops and of their random
// starts (the C runtime's generator, platform/crt_random.h, never reseeded here) shapes the
// result. Several passes can run, each blended with the heights before it and followed by noise,
// both through the selection.
#pragma once

#include "platform/dialog.h"

class DocCommandTable;
class SurfMap;
struct DocContext;

// The values of Filter > Erosion > "Precipiton-Based...", kept until the program exits.
struct PrecipitonValues {
  float delta = 0.25f;      // material a drop moves per unit of drop; at most a thousandth of the range
  int connectivity = 1;     // 0 "4 way", 1 "8 way"
  int wrap = 0;             // 0 "None", 1 "X Only", 2 "Y Only", 3 "Both X and Y"
  int maxLength = -1;       // moves of a drop, at most this minus 1; below 1 means width + height
  int sea = 0;              // 0 "Ignore", 1 "Stop", 2 "Harder": carried, read by nothing yet
  float hardness = 0.5f;    // carried, read by nothing yet
  int passes = 1;
  int blend = 0;            // 0 "None", 1 "Blend"
  float blendAmount = 50.0f;  // percent of a pass's change kept with "Blend"
  float noiseAmount = 1.0f;   // percent
  int noise = 0;            // 0 "None", 1 "Overall", 2 "Per Sample"
};

class ErosionPrecipitonDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1601;
  static constexpr int kBasics = 1100, kDelta = 1101, kMaxLength = 1102, kConnectivity = 1103, kWrap = 1104,
                       kSea = 1105, kHardness = 1106;
  static constexpr int kMultiPass = 1110, kPasses = 1111, kBlend = 1112, kBlendAmount = 1113, kNoise = 1114,
                       kNoiseAmount = 1115;

  PrecipitonValues values;

  void OnInitDialog(platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// One pass over the heights in place (the cached range as it stands gives the limit of delta).
// Nothing (0) on a surface under 3 samples a side or with a range under 1e-10. Progress "Eroding
// surface"; 0, or -1 after a cancel, which stops the release of drops and is left set for the
// caller. The selection is not read: the caller weights the pass.
int PrecipitonErode(SurfMap& surface, float delta, int maxLength, bool fourWay, int wrap);

// Filter > Erosion > "Precipiton-Based...": the dialog, then the passes as one undo step
// "Erosion Precipiton".
void RunPrecipitonErosion(DocContext& context);
void RegisterPrecipitonCommands(DocCommandTable& table);
