// Frame sequences: the texture journey (Window > "Journey Through Texture Space...") regenerates the
// surface frame by frame along a straight line through the fractal parameters, and World Flood
// (Texture > Other Maps) raises the lighting's sea level step by step; both show every frame and
// may save each texture as "PIC%05d." + "png" or "bmp" in a folder the user chose.
//
// Both loops run on the user-interface thread beside a modeless status window with Cancel
// (platform::StatusWindow). Between frames the progress pump runs once, so the windows repaint
// and Cancel or Escape is seen; a cancel stops the loop after the frame it came in. The main
// window takes no input meanwhile.
//
// A journey of n frames runs exactly n frames: frame k (from 0) stands at t = k / (n - 1), so the
// first frame shows the start values and the last one the end values (a single frame the start
// values). Every frame is shaded on all cores and written through the one atomic write; a frame
// that cannot be written stops the sequence with a message naming it. The frames before stay,
// on the disc and, for the journey, in the surface (one undo step back to before the journey).
#pragma once

#include <array>
#include <string>

#include "core/video_buffer.h"
#include "generate/frac_parms.h"
#include "platform/dialog.h"

class DocCommandTable;
class LightParms;
class SurfMap;
struct DocContext;

// ---- frames on the disc -------------------------------------------------------------------------

// folder/"PIC%05d." + "png" or "bmp".
std::string FrameFileName(const std::string& folder, int number, bool png);
// Why frames cannot go into the folder (empty: they can): none chosen, or not an existing folder.
std::string FrameFolderProblem(const std::string& folder);
// Saves the texture as frame `number`: empty, or the message naming the frame that failed.
std::string SaveFrame(const VideoBuffer& texture, const std::string& folder, int number, bool png);

// ---- the journey --------------------------------------------------------------------------------

// The interpolated parameters, in the order of the dialog's rows.
enum JourneyParm : int {
  kJourneyH,
  kJourneyLacunarity,
  kJourneyOctaves,
  kJourneyOffset,
  kJourneyGain,
  kJourneyPositionX,
  kJourneyPositionY,
  kJourneyPositionZ,
  kJourneySizeX,
  kJourneySizeY,
  kJourneySizeZ,
  kJourneyTop,
  kJourneyLeft,
  kJourneyRight,
  kJourneyBottom,
  kJourneyParmCount
};

struct JourneyValues {
  JourneyValues();

  std::array<double, kJourneyParmCount> start{}, end{};
  int typeEntry = 4;  // fractal type - 2 (ridged multifractal)
  int seed = 1;
  int spherical = 1;
  int frames = 10;
  int output = 0;     // 0 none, 1 BMP sequence, 2 PNG sequence
  int sequence = 0;   // the number of the first saved file
  int showCalcStatus = 0;
  std::string folder;

  // Frame k (from 0) of `frames`: 0 at the first, 1 at the last; 0 for a single frame.
  static double FrameT(int k, int frames);
  double At(int parm, double t) const { return start[parm] + (end[parm] - start[parm]) * t; }
  // The document's record with the dialog's type, seed and spherical flag and every parameter at
  // t (the edges as the record's bounds too, which the spherical noise is evaluated between).
  FracParms FrameParms(const FracParms& document, double t) const;
  // Both columns from a record, as the "RGS" button fills them.
  void TakeFrom(const FracParms& record);
};

class TextureJourneyParmsDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 487;
  // Start and end edits of each row, in JourneyParm order.
  static constexpr std::array<int, kJourneyParmCount> kStartIds = {1422, 1423, 1425, 1426, 1421, 1429, 1431, 1433,
                                                                   1430, 1432, 1434, 1428, 1424, 1427, 1420};
  static constexpr std::array<int, kJourneyParmCount> kEndIds = {1169, 1170, 1172, 1173, 1168, 1176, 1178, 1180,
                                                                 1177, 1179, 1181, 1175, 1171, 1174, 1167};
  static constexpr int kType = 1521, kSeed = 1406, kSpherical = 1492, kFrames = 1225, kOutput = 1361,
                       kSequence = 1089, kDir = 1366, kFolderText = 1367, kShowCalcStatus = 1495, kSlider = 1480,
                       kFirstFrameText = 1481, kLastFrameText = 1482, kPosition = 1224, kPreview = 1386, kRGS = 1416,
                       kPositionGroup = 1483, kSizeGroup = 1484, kEdgesGroup = 1485;
  // The side of the temporary surface the preview is generated on.
  static constexpr int kPreviewSide = 128;

  // `document`: the document's record, which "RGS" reads and every frame starts from; `lighting`
  // shades the preview (none: the preview stays black).
  explicit TextureJourneyParmsDlg(const FracParms& document = {}, LightParms* lighting = nullptr);

  JourneyValues values;

  // Generates and shades the slider's frame on a surface of the preview's size.
  void RenderPreview(platform::DialogState& state);
  const VideoBuffer& PreviewImage() const { return preview_; }

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  void DrawControl(int id, platform::Canvas& canvas, const platform::DialogState& state) const override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  void ApplyEnabling(platform::DialogState& state) const;
  void ResetSlider(platform::DialogState& state);

  FracParms document_;
  LightParms* lighting_;
  VideoBuffer preview_;
  int position_ = 1;
};

// A frame loop's modeless status window: texts the loop fills and Cancel, which the loop reads
// once a frame.
class FrameStatusDlg : public platform::FieldDialog {
 public:
  int cancelled = 0;

  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  bool HasStandardButtons() const override { return false; }
};

class TextureJourneyStatusDlg : public FrameStatusDlg {
 public:
  static constexpr int kTemplateId = 485;
  static constexpr int kFrame = 1223;
  static constexpr std::array<int, kJourneyParmCount> kValueIds = {1229, 1266, 1354, 1355, 1207, 1572, 1590, 1598,
                                                                   1574, 1592, 1599, 1519, 1286, 1417, 1091};

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// ---- World Flood --------------------------------------------------------------------------------

struct WorldFloodValues {
  double starting = -1000.0;
  double ending = 1000.0;
  int mode = 0;          // 0 "# Frames", 1 "Sea Delta"
  double value = 25.0;   // the frame count or the step
  int save = 0;
  int initialFrame = 0;  // the number of the next saved file
  int fileType = 1;      // 0 BMP, 1 PNG
  std::string folder;
};

// The frames of a flood: `count` levels from the starting one by `step`; a count of 0 with the
// reason in `problem` when the values give none.
struct FloodPlan {
  int count = 0;
  double step = 0.0;
  std::string problem;
};
// "# Frames": the value's whole frames from the starting to the ending level, both shown (one
// frame shows the starting level). "Sea Delta": every level from the starting one by the step
// that does not pass the ending one; the step must be finite, not 0 and lead toward the end.
FloodPlan PlanWorldFlood(const WorldFloodValues& values);

class TextureOperationsWorldFloodSequenceDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 467;
  static constexpr int kStarting = 1455, kEnding = 1447, kMode = 1247, kValue = 1456, kSave = 1438,
                       kInitialFrame = 1462, kFileType = 1213, kOutputDir = 1358, kFolderText = 1359;

  WorldFloodValues values;

  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// World Flood's modeless status window.
class TextureOperationsWorldFloodSequenceModelessDlg : public FrameStatusDlg {
 public:
  static constexpr int kTemplateId = 468;
  static constexpr int kAltitude = 1063, kFrame = 1223;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// ---- the commands -------------------------------------------------------------------------------

void RunJourneyThroughTextureSpace(DocContext& context);
void RunWorldFlood(DocContext& context);
// The values the two commands keep until the program exits.
JourneyValues& KeptJourneyValues();
WorldFloodValues& KeptWorldFloodValues();
void RegisterFrameSequenceCommands(DocCommandTable& table);
