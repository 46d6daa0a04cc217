/*
 * Turns parameter or sea-level steps into shown and optionally saved texture frames. Both commands
 * take the same path: a modal dialog opens on the kept values, its answer is kept again, the frame
 * count and any output folder are checked, and only then does the frame loop start. Each loop
 * holds a StatusScope, shades the surface, refreshes the views, saves, and lastly pumps events to
 * learn whether to stop. The journey regenerates the heights and runs inside a surface change,
 * while the flood moves only the lighting's sea level and puts it back afterwards.
 */
#include "texture/frame_sequences.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/doc_host.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/therm.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "shading/light_parms.h"

namespace {

constexpr const char* kFolderTitle = "Select Output Directory";
// The numbering of the file names has five digits; a flood of more frames is refused.
constexpr int kMostFrames = 100000;

// Overwrites folder only on a non-empty choice, so after a cancelled dialog the caller's value
// still stands.
bool AskFolder(std::string& folder) {
  std::optional<std::string> chosen = platform::GetHost().ChooseFolder(kFolderTitle, folder);
  if (!chosen || chosen->empty()) return false;
  folder = *chosen;
  return true;
}

void Warn(const std::string& text) {
  platform::GetHost().MessageBox(text, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

// A status window for the life of a frame loop, placed where the last one of its kind closed.
// The main window takes no input meanwhile.
class StatusScope {
 public:
  // The dialog's fields and its OnInitDialog fill the state before the window is created from it.
  // A window that could not be created is tolerated: the later uses test window_, and the loop
  // runs on without a display.
  StatusScope(platform::Dialog& dialog, platform::WindowPlacement& remembered)
      : dialog_(dialog), state_(dialog.Template()), remembered_(remembered) {
    platform::DataExchange load(state_, false);
    dialog.DoDataExchange(load);
    dialog.OnInitDialog(state_);
    platform::ModelessDialogs::Register(dialog, state_);
    platform::GetHost().SetBusy(true);
    window_ = platform::GetHost().CreateStatusWindow(dialog, state_);
    if (window_ && remembered_.valid) window_->SetPlacement(remembered_);
  }
  ~StatusScope() {
    // The placement must be read while the window still exists, hence before the reset. It lands
    // in the caller's static, where the next scope of the same kind finds it.
    if (window_) remembered_ = window_->Placement();
    window_.reset();
    platform::GetHost().SetBusy(false);
    platform::ModelessDialogs::Unregister(dialog_);
  }
  StatusScope(const StatusScope&) = delete;
  StatusScope& operator=(const StatusScope&) = delete;

  platform::DialogState& State() { return state_; }
  void Refresh() {
    if (window_) window_->Refresh();
  }

 private:
  platform::Dialog& dialog_;
  platform::DialogState state_;
  platform::WindowPlacement& remembered_;
  std::unique_ptr<platform::StatusWindow> window_;
};

// The waiting events, once a frame: false when Escape or a quit asked to stop.
bool PumpBetweenFrames() { return GetTherm().Pump() == 0; }

}  // namespace

// ---- frames on the disc -------------------------------------------------------------------------

std::string FrameFileName(const std::string& folder, int number, bool png) {
  // Number 7 as PNG gives PIC00007.png. The width only pads, so a number above 99999 comes out
  // with more digits.
  return platform::JoinPath(folder, platform::FormatC("PIC%05d.", number) + (png ? "png" : "bmp"));
}

std::string FrameFolderProblem(const std::string& folder) {
  if (folder.empty()) return "Choose an output folder for the frames first.";
  std::error_code error;
  // The error_code overload reports failure instead of throwing, so a path that cannot be examined
  // counts as a folder that does not exist.
  if (!std::filesystem::is_directory(folder, error)) return "The output folder " + folder + " does not exist.";
  return {};
}

std::string SaveFrame(const VideoBuffer& texture, const std::string& folder, int number, bool png) {
  const std::string path = FrameFileName(folder, number, png);
  // An empty texture is reported like a failed write, without trying to save it.
  if (texture.IsEmpty() || texture.SaveImage(path) != 0) return "Unable to write the frame " + path;
  return {};
}

namespace {

// A frame saved, or its failure told; false then (the sequence stops).
bool SaveFrameOrTell(const VideoBuffer& texture, const std::string& folder, int number, bool png) {
  const std::string failed = SaveFrame(texture, folder, number, png);
  if (failed.empty()) return true;
  platform::GetHost().MessageBox(failed, platform::MessageButtons::Ok, platform::MessageIcon::Error);
  return false;
}

}  // namespace

// ---- the journey --------------------------------------------------------------------------------

JourneyValues::JourneyValues() {
  // The parameters before the edges run from 0 to 1 by default. The edges are then set alike in
  // both columns, so the default journey keeps the whole globe, 180 by 360 degrees, in each frame.
  start.fill(0.0);
  end.fill(1.0);
  start[kJourneyTop] = end[kJourneyTop] = 90.0;
  start[kJourneyLeft] = end[kJourneyLeft] = -180.0;
  start[kJourneyRight] = end[kJourneyRight] = 180.0;
  start[kJourneyBottom] = end[kJourneyBottom] = -90.0;
}

// Ten frames have nine gaps: k = 0 gives 0, k = 3 gives 3 / 9 = 0.333 and k = 9 gives exactly 1.
// The test for a single frame avoids 0 / 0.
double JourneyValues::FrameT(int k, int frames) { return frames > 1 ? double(k) / double(frames - 1) : 0.0; }

FracParms JourneyValues::FrameParms(const FracParms& document, double t) const {
  // Starting from a copy lets the fields not set below keep the document's values.
  FracParms r = document;
  // The combo counts from 0 and the record's types for it from 2, so the default entry 4 becomes
  // type 6.
  r.type = typeEntry + 2;
  r.spherical = spherical;
  r.seed = seed;
  r.H = At(kJourneyH, t);
  r.lacunarity = At(kJourneyLacunarity, t);
  r.octaves = At(kJourneyOctaves, t);
  r.offset = At(kJourneyOffset, t);
  r.gain = At(kJourneyGain, t);
  r.positionX = At(kJourneyPositionX, t);
  r.positionY = At(kJourneyPositionY, t);
  r.positionZ = At(kJourneyPositionZ, t);
  r.sizeX = At(kJourneySizeX, t);
  r.sizeY = At(kJourneySizeY, t);
  r.sizeZ = At(kJourneySizeZ, t);
  r.top = At(kJourneyTop, t);
  r.left = At(kJourneyLeft, t);
  r.right = At(kJourneyRight, t);
  r.bottom = At(kJourneyBottom, t);
  return r;
}

void JourneyValues::TakeFrom(const FracParms& r) {
  // The order must match JourneyParm, because the loop below copies by index. A parameter added to
  // the enum needs its place here, in the dialog's id arrays and in the status labels too.
  const double v[kJourneyParmCount] = {r.H,        r.lacunarity, r.octaves, r.offset, r.gain,
                                       r.positionX, r.positionY, r.positionZ, r.sizeX, r.sizeY,
                                       r.sizeZ,    r.top,        r.left,    r.right,  r.bottom};
  // Equal columns make a journey that stands still until the user changes an end or start value.
  for (int i = 0; i < kJourneyParmCount; ++i) start[i] = end[i] = v[i];
  seed = r.seed;
  spherical = r.spherical;
  // A type outside the five listed has no combo entry, so the present choice stays.
  if (r.type >= kFracFBm && r.type <= kFracRidgedMultifractal) typeEntry = r.type - 2;
}

TextureJourneyParmsDlg::TextureJourneyParmsDlg(const FracParms& document, LightParms* lighting)
    : document_(document), lighting_(lighting) {}

platform::DialogTemplate TextureJourneyParmsDlg::Frame() const {
  platform::DialogTemplate t = platform::DialogFrame(kTemplateId, "Enter Texture Journey Parameters");
  return t;
}

void TextureJourneyParmsDlg::Fields(platform::FieldList& f) {
  JourneyValues& v = values;
  // Binds both edits of a row to the two columns by the same index, so a row cannot mix
  // parameters.
  auto pair = [&](int parm, const std::string& label) {
    f.Edit(kStartIds[parm], label + ":", v.start[parm]).Edit(kEndIds[parm], label + " end:", v.end[parm]);
  };
  f.Group(-1, "");
  f.Combo(kType, "Type:",
          {"Fractional Brownian Motion (fBm)", "Multifractal", "Hetero Terrain", "Hybrid Multifractal",
           "Ridged Multifractal"},
          v.typeEntry);
  f.Edit(kSeed, "&RandSeed:", v.seed).Check(kSpherical, "Spherical E&valuation", v.spherical);
  f.Edit(kFrames, "# &Frames:", v.frames);
  pair(kJourneyH, "H");
  pair(kJourneyLacunarity, "Lacunarity");
  pair(kJourneyOctaves, "Octaves");
  pair(kJourneyOffset, "Offset");
  pair(kJourneyGain, "fgain");
  f.Button(kRGS, "RGS");
  f.ColumnGroup(kPositionGroup, "&Position");
  pair(kJourneyPositionX, "X");
  pair(kJourneyPositionY, "Y");
  pair(kJourneyPositionZ, "Z");
  f.Group(kSizeGroup, "&Size");
  pair(kJourneySizeX, "X");
  pair(kJourneySizeY, "Y");
  pair(kJourneySizeZ, "Z");
  f.ColumnGroup(kEdgesGroup, "&Map Edges");
  pair(kJourneyTop, "Top");
  pair(kJourneyLeft, "Left");
  pair(kJourneyRight, "Right");
  pair(kJourneyBottom, "Bottom");
  f.Group(-1, "Disk Output");
  f.Combo(kOutput, "Type:", {"None", "BMP Sequence", "PNG Sequence"}, v.output);
  f.Edit(kSequence, "Sequence:", v.sequence);
  f.Button(kDir, "&Dir...").BoundStatic(kFolderText, v.folder);
  f.Check(kShowCalcStatus, "Show Calc Status", v.showCalcStatus);
  f.Group(-1, "");
  f.Static(kFirstFrameText, "Frame 1");
  // Bound to position_, so a reading exchange brings the slider's frame number into the dialog. It
  // counts from 1, whereas FrameT counts from 0.
  f.Slider(kSlider, "", 1, std::max(1, v.frames), position_, true);
  f.Static(kLastFrameText, platform::FormatC("Frame %d", std::max(1, v.frames)));
  f.Static(kPosition, "1");
  f.Custom(kPreview, "", 80, 80);
}

void TextureJourneyParmsDlg::ApplyEnabling(platform::DialogState& state) const {
  // Reads the controls' state rather than values, so a click takes effect here before an exchange
  // has copied it into values.
  const bool sphere = state.State(kSpherical) != 0;
  // Relies on the four edges standing next to each other in JourneyParm, from top to bottom.
  for (int parm = kJourneyTop; parm <= kJourneyBottom; ++parm) {
    state.Enable(kStartIds[parm], sphere);
    state.Enable(kEndIds[parm], sphere);
  }
  state.SetText(kPositionGroup, sphere ? "S&phere Center" : "&Position");
  state.SetText(kSizeGroup, sphere ? "&Sphere Radii" : "&Size");
  const int output = state.State(kOutput);
  state.Enable(kSequence, output == 1 || output == 2);
}

void TextureJourneyParmsDlg::ResetSlider(platform::DialogState& state) {
  // A count below 1 still needs a valid slider range, so it is treated as one frame.
  const int frames = std::max(1, values.frames);
  position_ = 1;
  state.SetRange(kSlider, 1, frames);
  // The control is set along with position_; otherwise the next reading exchange would bring the
  // old slider position back.
  state.SetState(kSlider, 1);
  state.SetText(kLastFrameText, platform::FormatC("Frame %d", frames));
}

void TextureJourneyParmsDlg::OnInitDialog(platform::DialogState& state) {
  // The slider needs its range and position first, since RenderPreview reads the controls to find
  // its frame.
  ResetSlider(state);
  ApplyEnabling(state);
  RenderPreview(state);
}

void TextureJourneyParmsDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kSpherical || id == kOutput) ApplyEnabling(state);
  if (id == kDir) {
    std::string folder = values.folder;
    if (AskFolder(folder)) {
      values.folder = folder;
      state.SetText(kFolderText, folder);
    }
  } else if (id == kRGS) {
    // Reading first keeps what the user typed in fields that TakeFrom leaves alone, such as the
    // frame count and output choice. The second exchange then writes all fields back to the
    // controls.
    platform::DataExchange read(state, true);
    DoDataExchange(read);
    values.TakeFrom(document_);
    platform::DataExchange show(state, false);
    DoDataExchange(show);
    ApplyEnabling(state);
  } else if (id == kFrames) {
    platform::DataExchange read(state, true);
    DoDataExchange(read);
    // When a field cannot be read, the slider and the preview stay as they were.
    if (read.Failed()) return;
    ResetSlider(state);
    RenderPreview(state);
  } else if (id == kSlider) {
    RenderPreview(state);
  }
}

// Reads all controls, computes the parameters of the slider's frame and generates a small surface
// from them. Each early return leaves the previous picture in preview_, so DrawControl still has
// something to paint.
void TextureJourneyParmsDlg::RenderPreview(platform::DialogState& state) {
  platform::DataExchange read(state, true);
  DoDataExchange(read);
  if (read.Failed()) return;
  const int frames = std::max(1, values.frames);
  // Keeps the frame within the count just read: position 10 with 5 frames becomes 5, so t cannot
  // pass 1.
  position_ = std::clamp(position_, 1, frames);
  state.SetText(kPosition, std::to_string(position_));
  state.SetText(kLastFrameText, platform::FormatC("Frame %d", frames));
  const FracParms frame = values.FrameParms(document_, JourneyValues::FrameT(position_ - 1, frames));
  // The preview has its own surface and shades it itself: the document's heights, record and
  // texture stay as they are while the dialog is open.
  SurfMap surface;
  if (surface.SetSize(kPreviewSide, kPreviewSide) != 0) return;
  surface.SetEdges(frame.left, frame.right, frame.top, frame.bottom);
  if (!surface.CalculateFromFracParms(frame, false)) return;
  if (lighting_) lighting_->Shade(surface, *surface.GetTexture(), 0, 0, kPreviewSide - 1, kPreviewSide - 1);
  if (preview_.IsEmpty()) preview_.Create(kPreviewSide, kPreviewSide);
  // The picture has to be taken over here, as the temporary surface ends with this method and
  // painting happens later.
  preview_.Assign(*surface.GetTexture());
}

void TextureJourneyParmsDlg::DrawControl(int id, platform::Canvas& canvas, const platform::DialogState&) const {
  if (id != kPreview || preview_.IsEmpty()) return;
  const platform::CanvasTarget& t = canvas.Target();
  // Scaled to the frame, nearest pixels, north at the top.
  for (int y = 0; y < t.height; ++y) {
    // Texture rows count from the south and canvas rows from the top, hence the reversal. With 128
    // rows on a target 80 high, y = 0 reads row 127 and y = 79 reads 127 - 126 = 1. The product is
    // formed in 64 bits so that it cannot overflow.
    const int row = preview_.GetHeight() - 1 - int(int64_t(y) * preview_.GetHeight() / t.height);
    for (int x = 0; x < t.width; ++x)
      canvas.SetPixel(x, y, preview_.GetPixel(int(int64_t(x) * preview_.GetWidth() / t.width), row) & 0xFFFFFF);
  }
}

platform::DialogTemplate TextureJourneyStatusDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Texture Journey Status");
}

void TextureJourneyStatusDlg::Fields(platform::FieldList& f) {
  // Labels and kValueIds share the JourneyParm index, so their order must stay the same;
  // JourneyFrames fills the values by that index.
  static const char* const kLabels[kJourneyParmCount] = {"H:",         "Lacunarity:", "Octaves:",   "Offset:",
                                                         "fgain:",     "Position X:", "Position Y:", "Position Z:",
                                                         "Size X:",    "Size Y:",     "Size Z:",    "Top:",
                                                         "Left:",      "Right:",      "Bottom:"};
  f.Static(kFrame, "Frame");
  for (int i = 0; i < kJourneyParmCount; ++i) {
    if (i == kJourneyTop) f.Group(-1, "Sphere Edges");
    f.Static(-1, kLabels[i]).Static(kValueIds[i], "0.0000");
  }
  f.Group(-1, "");
  f.Button(platform::IDCANCEL, "Cancel");
}

void FrameStatusDlg::OnControlChanged(int id, platform::DialogState&) {
  // Only sets the flag and closes nothing: the window belongs to the StatusScope, and the loop
  // looks at the flag after its pump.
  if (id == platform::IDCANCEL) cancelled = 1;
}

JourneyValues& KeptJourneyValues() {
  static JourneyValues kept;
  return kept;
}

namespace {

// The platform's placement memory of each status window, until the program exits.
platform::WindowPlacement& JourneyStatusPlacement() {
  static platform::WindowPlacement p;
  return p;
}
platform::WindowPlacement& FloodStatusPlacement() {
  static platform::WindowPlacement p;
  return p;
}

// The frames of one journey, on the surface the surface-change road handed over. 0 when at least
// one frame was made (a cancel, a failed generation or a failed save end it early; the frames
// made stay), -2 when the first frame could not be generated.
int JourneyFrames(DocContext& context, SurfMap& surface, const JourneyValues& v, const FracParms& document) {
  // Must be declared before the scope, whose destructor still uses the dialog to unregister it.
  TextureJourneyStatusDlg status;
  StatusScope window(status, JourneyStatusPlacement());
  platform::DialogState& texts = window.State();
  const bool save = v.output == 1 || v.output == 2;
  const bool png = v.output == 2;
  int made = 0;
  for (int k = 0; k < v.frames; ++k) {
    const double t = JourneyValues::FrameT(k, v.frames);
    // Each frame is built from the record as it was before the journey, not from the frame before,
    // so rounding does not build up from frame to frame.
    const FracParms frame = v.FrameParms(document, t);
    surface.SetEdges(frame.left, frame.right, frame.top, frame.bottom);
    texts.SetText(TextureJourneyStatusDlg::kFrame, platform::FormatC("Frame %d of %d", k + 1, v.frames));
    for (int i = 0; i < kJourneyParmCount; ++i)
      texts.SetText(TextureJourneyStatusDlg::kValueIds[i], platform::FormatC("%0.4f", v.At(i, t)));
    window.Refresh();
    if (context.doc) context.doc->SetFracParms(frame);
    if (!surface.CalculateFromFracParms(frame, false)) break;
    // Counted as soon as the heights exist. A cancel while the first frame is shaded therefore
    // returns 0, whereas a failed first generation returns -2.
    ++made;
    const int shaded = surface.RecomputeTexture(v.showCalcStatus != 0);
    // The outcome is already in shaded, so the shared cancel request can be dropped before the
    // loop acts on it.
    GetTherm().ClearCancel();
    if (shaded != 0) break;
    RefreshSurfaceViews(context);
    // With sequence 5 the third frame (k = 2) is saved as number 7. The kept sequence number is
    // not advanced, so a repeated journey uses the same numbers again.
    if (save && !SaveFrameOrTell(*surface.GetTexture(), v.folder, v.sequence + k, png)) break;
    // The pump has to run before the flag is tested: a click on Cancel delivered during this pump
    // then stops the loop at once rather than a frame later.
    if (!PumpBetweenFrames() || status.cancelled) break;
  }
  // Leaving the loop through the pump skips the clearing inside it, so it is done once more for
  // whatever runs next.
  GetTherm().ClearCancel();
  return made > 0 ? 0 : -2;
}

}  // namespace

void RunJourneyThroughTextureSpace(DocContext& context) {
  if (!context.surface || !context.surface->HasStorage()) return;
  FracParms document;
  // Without a document the default record serves as the base, and the preview gets no lighting.
  if (context.doc) context.doc->GetFracParms(document);
  TextureJourneyParmsDlg dlg(document, context.doc ? context.doc->GetLightParms() : nullptr);
  dlg.values = KeptJourneyValues();
  if (dlg.DoModal() != platform::IDOK) return;
  JourneyValues v = dlg.values;
  if (v.frames < 1) {
    // The corrected count is kept, so the dialog opens with 1 next time; this run still ends
    // without a frame.
    v.frames = 1;
    KeptJourneyValues() = v;
    platform::AfxMessageBox("Number of frames must be >= 1 to do anything");
    return;
  }
  // Kept before the folder is checked, so a refused folder does not cost the user the other
  // entries.
  KeptJourneyValues() = v;
  if (v.output == 1 || v.output == 2) {
    const std::string problem = FrameFolderProblem(v.folder);
    if (!problem.empty()) {
      Warn(problem);
      return;
    }
  }
  SurfaceChangeOptions options;
  options.recomputeRange = false;    // each frame's generation did
  options.recomputeTexture = false;  // each frame was shaded as it was shown
  RunSurfaceChange(context, "Texture Journey",
                   [&](SurfMap& s) { return JourneyFrames(context, s, v, document); }, options);
}

// ---- World Flood --------------------------------------------------------------------------------

FloodPlan PlanWorldFlood(const WorldFloodValues& v) {
  // The count stays 0 until every check has passed, and the caller takes a count below 1 as a
  // refusal with its reason in problem.
  FloodPlan plan;
  const double span = v.ending - v.starting;
  // Must come before the counting: a NaN would slip through the comparisons below and reach the
  // conversion to int.
  if (!std::isfinite(v.starting) || !std::isfinite(v.ending) || !std::isfinite(v.value)) {
    plan.problem = "The levels and the frame count or step must be numbers.";
    return plan;
  }
  double count;
  if (v.mode == 1) {
    if (v.value == 0.0) {
      plan.problem = "The sea delta must not be 0.";
      return plan;
    }
    // Counts the steps that fit, plus the starting level: 0 to 100 by 30 gives 3 + 1 = 4 levels,
    // the last at 90. The small addition makes up for rounding: 0.3 / 0.1 is slightly below 3 in
    // doubles and would otherwise lose the level at 0.3.
    count = std::floor(span / v.value + 1e-9) + 1.0;
    // A step in the wrong direction gives a negative quotient: 0 to 100 by -200 is -0.5, floored
    // to -1, so the count is 0. Truncation would give 0 + 1 and let it pass.
    if (count < 1.0) {
      plan.problem = "A sea delta of " + platform::FormatC("%g", v.value) + " does not lead from the starting to the ending level.";
      return plan;
    }
    plan.step = v.value;
  } else {
    // A value of 3.9 gives 3 frames; zero or a negative value gives one.
    count = std::max(1.0, std::trunc(v.value));
  }
  // Compared while still a double, because converting a number too large for int is undefined.
  // Exactly 100000 frames are accepted.
  if (count > kMostFrames) {
    plan.problem = platform::FormatC("These values give more than %d frames.", kMostFrames);
    return plan;
  }
  plan.count = int(count);
  // The frames enclose count - 1 gaps: -1000 to 1000 in 25 frames gives 2000 / 24, about 83.33. A
  // single frame has no gap, and the test avoids dividing by zero.
  if (v.mode != 1) plan.step = plan.count > 1 ? span / (plan.count - 1) : 0.0;
  return plan;
}

platform::DialogTemplate TextureOperationsWorldFloodSequenceDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "World Flood");
}

void TextureOperationsWorldFloodSequenceDlg::Fields(platform::FieldList& f) {
  WorldFloodValues& v = values;
  f.Edit(kStarting, "Starting:", v.starting).Edit(kEnding, "Ending:", v.ending);
  // One edit serves both modes, so a number typed as a frame count is read as a step once the mode
  // changes.
  f.Combo(kMode, "", {"# Frames", "Sea Delta"}, v.mode).Edit(kValue, "Value:", v.value);
  f.Group(-1, "");
  f.Check(kSave, "Save Sequence", v.save).Edit(kInitialFrame, "Initial Frame:", v.initialFrame);
  f.Combo(kFileType, "File Type:", {"BMP", "PNG"}, v.fileType);
  f.Button(kOutputDir, "Output Dir...").BoundStatic(kFolderText, v.folder);
}

void TextureOperationsWorldFloodSequenceDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id != kOutputDir) return;
  std::string folder = values.folder;
  if (AskFolder(folder)) {
    values.folder = folder;
    state.SetText(kFolderText, folder);
  }
}

platform::DialogTemplate TextureOperationsWorldFloodSequenceModelessDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "World Flooding");
}

void TextureOperationsWorldFloodSequenceModelessDlg::Fields(platform::FieldList& f) {
  f.Static(kAltitude, "Cur Alt:").Static(kFrame, "Frame");
  f.Button(platform::IDCANCEL, "Cancel");
}

WorldFloodValues& KeptWorldFloodValues() {
  static WorldFloodValues kept;
  return kept;
}

void RunWorldFlood(DocContext& context) {
  if (!context.surface || !context.surface->GetTexture() || !context.doc || !context.doc->GetLightParms()) return;
  // A reference, not a copy: the loop advances initialFrame in the kept values themselves.
  WorldFloodValues& kept = KeptWorldFloodValues();
  TextureOperationsWorldFloodSequenceDlg dlg;
  dlg.values = kept;
  if (dlg.DoModal() != platform::IDOK) return;
  // Stored before planning, so refused entries are there to correct when the dialog opens again.
  kept = dlg.values;
  const FloodPlan plan = PlanWorldFlood(kept);
  if (plan.count < 1) {
    Warn(plan.problem);
    return;
  }
  if (kept.save) {
    const std::string problem = FrameFolderProblem(kept.folder);
    if (!problem.empty()) {
      Warn(problem);
      return;
    }
  }
  LightParms& lighting = *context.doc->GetLightParms();
  // Taken before the first change. Inside the loop there are only breaks and no returns, so each
  // of those ends reaches the line that restores it.
  const double seaLevel = lighting.GetSeaLevel();
  {
    // The block ends the status window, and with it the busy state, before the sea level is
    // restored.
    TextureOperationsWorldFloodSequenceModelessDlg status;
    StatusScope window(status, FloodStatusPlacement());
    for (int i = 1; i <= plan.count; ++i) {
      // Computed from the start each time instead of adding up steps, so rounding does not
      // accumulate. With the default values, frame 25 stands at -1000 + 24 * 83.33, which is 1000.
      const double level = kept.starting + (i - 1) * plan.step;
      lighting.SetSeaLevel(level);
      const int shaded = context.surface->RecomputeTexture(false);
      GetTherm().ClearCancel();
      if (shaded != 0) break;
      RefreshSurfaceViews(context);
      window.State().SetText(TextureOperationsWorldFloodSequenceModelessDlg::kAltitude,
                             platform::FormatC("Cur Alt: %0.0f", level));
      window.State().SetText(TextureOperationsWorldFloodSequenceModelessDlg::kFrame,
                             platform::FormatC("Frame %d of %d", i, plan.count));
      window.Refresh();
      if (kept.save) {
        // A failed save leaves before the number advances. Starting at 5, two saved frames and a
        // failure on the third leave 7 as the next number.
        if (!SaveFrameOrTell(*context.surface->GetTexture(), kept.folder, kept.initialFrame, kept.fileType == 1)) break;
        ++kept.initialFrame;  // the next run goes on with the numbering
      }
      if (!PumpBetweenFrames() || status.cancelled) break;
    }
  }
  GetTherm().ClearCancel();
  // The texture keeps the last frame's flood; the lighting its sea level as before.
  lighting.SetSeaLevel(seaLevel);
}

void RegisterFrameSequenceCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdJourneyThroughTextureSpace, RunJourneyThroughTextureSpace);
  table.SetOperation(cmd::kCmdWorldFlood, RunWorldFlood);
}
