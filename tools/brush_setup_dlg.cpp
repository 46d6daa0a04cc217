/*
 * Turns a BrushParms record into plain dialog values and back. Unpack splits the packed Type word
 * into combo indices and check values; Pack builds the word again on top of a base record. Opening
 * the dialog and loading a preset both run Unpack and then Show, while handlers that need what the
 * user has typed call ReadLeniently first. `parameters` is written at OK, so a cancelled dialog
 * leaves it alone. The preview packs a copy of the dialog, and EditBrushParms and SurfBrush::Edit
 * wrap the modal run for callers.
 */
#include "tools/brush_setup_dlg.h"

#include <algorithm>
#include <cmath>

#include "platform/c_locale.h"
#include "platform/canvas.h"
#include "platform/host.h"
#include "tools/filter_standins.h"

namespace {

// The preview builds at most this many cells a side (a larger brush is shown at this size).
constexpr int kPreviewCells = 96;

// Gives 1 or 0 rather than the masked bit, since the check fields hold just that: word 0x500 with
// bit 0x400 gives 1, not 1024.
int Bits(int word, int bit) { return (word & bit) ? 1 : 0; }

}  // namespace

// An entry's index is the number stored in the low four bits of the Type word, so inserting or
// moving an entry changes what existing presets mean.
const std::vector<std::string>& BrushSetupDlg::TypeNames() {
  static const std::vector<std::string> names = {"Brush", "Convolve", "Uniform Noise", "Gaussian Noise", "Clone",
                                                 "Smudge"};
  return names;
}

// The index is the number in bits 4-7. Nine entries leave 9 to 15 without a name; Unpack shows
// those as -1.
const std::vector<std::string>& BrushSetupDlg::OperationNames() {
  static const std::vector<std::string> names = {"Lerp", "Add", "Subtract", "Multiply", "Divide",
                                                 "Minimum", "Maximum", "Exponent", "Replace"};
  return names;
}

// ShowFormPane relies on this order: 0, 1 and 2 each enable their own group of controls.
const std::vector<std::string>& BrushSetupDlg::FormNames() {
  static const std::vector<std::string> names = {"Simple", "Expression", "Image"};
  return names;
}

BrushSetupDlg::BrushSetupDlg() { kernel.SetSize(7, 1.0f, 0, 0); }

// For example, a Type word of 0x10013 gives source 3 (Gaussian Noise), operation 1 (Add) and form
// 1 (Expression). A number beyond the end of its list becomes -1, no selection, which Pack later
// takes as "keep the base's number".
void BrushSetupDlg::Unpack(const BrushParms& p) {
  const int source = p.Type & BrushParms::kSourceMask, op = (p.Type & BrushParms::kOperationMask) >> 4;
  type = source < int(TypeNames().size()) ? source : -1;
  operation = op < int(OperationNames().size()) ? op : -1;
  // Two bits can hold 3, one more than the list has entries.
  const int shape = (p.Type >> 16) & 3;
  form = shape < int(FormNames().size()) ? shape : -1;
  continuous = Bits(p.Type, BrushParms::kContinuous);
  feedback = Bits(p.Type, BrushParms::kFeedback);
  fade = Bits(p.Type, 0x400);
  softEdge = Bits(p.Type, BrushParms::kSoftEdge);
  round = Bits(p.Type, BrushParms::kRound);
  value = p.Value;
  width = p.width;
  height = p.height;
  bias = p.Bias;
  data = p.DataExpr;
  mask = p.MaskExpr;
  file = p.FileName;
  autoRotate = p.AutoRotate ? 1 : 0;
  invertColors = p.InvertImage ? 1 : 0;
  // Assigning the record to its base class copies the kernel part alone.
  kernel = p;
}

// Starting from `base` carries along the fields that have no control. The Type word is the
// exception: it starts from zero, so a flag reaches the result only through one of the tests
// below.
BrushParms BrushSetupDlg::Pack(const BrushParms& base) const {
  BrushParms p = base;
  // A source, operation or form without an entry of its own was shown unselected: it stays.
  const int source = type >= 0 ? type & 0xF : base.Type & BrushParms::kSourceMask;
  const int op = operation >= 0 ? operation & 0xF : (base.Type & BrushParms::kOperationMask) >> 4;
  const int shape = form >= 0 ? form & 3 : (base.Type >> 16) & 3;
  // Form 1, operation 1 and source 3 give 0x10000 | 0x10 | 3 = 0x10013, the reverse of Unpack.
  int word = (shape << 16) | (op << 4) | source;
  if (round) word |= BrushParms::kRound;
  if (softEdge) word |= BrushParms::kSoftEdge;
  if (fade) word |= 0x400;
  if (feedback) word |= BrushParms::kFeedback;
  if (continuous) word |= BrushParms::kContinuous;
  p.Type = word;
  p.Value = value;
  p.width = width;
  p.height = height;
  p.Bias = bias;
  p.DataExpr = data;
  p.MaskExpr = mask;
  p.FileName = file;
  // The cast picks the base class's assignment, which replaces the kernel and leaves the brush
  // fields set above untouched.
  static_cast<ConvolutionKernel&>(p) = kernel;
  p.AutoRotate = autoRotate != 0;
  p.InvertImage = invertColors != 0;
  return p;
}

platform::DialogTemplate BrushSetupDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Edit Paintbrush Settings");
}

// The presets combo gets an empty list because PresetCombo fills it at run time. The three form
// groups have ids of their own so that ShowFormPane can enable and disable them.
void BrushSetupDlg::Fields(platform::FieldList& f) {
  f.Group(-1, "Brush Presets")
      .Combo(kPresets, "Presets:", {}, presetIndex_)
      .Button(kSavePreset, "&Save Preset...")
      .Button(kPresetFolder, "&...")
      .Group(-2, "Current Brush")
      .Edit(kWidth, "&Width:", width)
      .Edit(kHeight, "&Height:", height)
      .Edit(kValue, "&Value:", value)
      .Combo(kType, "&Type:", TypeNames(), type)
      .Button(kEditKernel, "Edit &Kernel...")
      .Combo(kOperation, "&Operation:", OperationNames(), operation)
      .Check(kFeedback, "&Feedback", feedback)
      .Check(kAutoRotate, "&Auto-Rotate", autoRotate)
      .Combo(kForm, "&Form:", FormNames(), form)
      .ColumnGroup(kSimpleGroup, "&Simple Brush")
      .Check(kSoftEdge, "Soft Edge", softEdge)
      .Edit(kBias, "Bias:", bias)
      .Check(kRound, "Round", round)
      .Group(kExpressionGroup, "&Expression Brush")
      .Edit(kData, "Data:", data)
      .Edit(kMask, "Mask:", mask)
      .Group(kImageGroup, "&Image Brush")
      .Edit(kFile, "File:", file)
      .Button(kBrowseImage, "&...")
      .Check(kInvert, "Invert Colors", invertColors)
      .Group(-3, "Preview")
      .Custom(kPreview, "", 64, 56);
}

// Unlike the exchange at OK, this has no failure result, so it can run while a number is half
// typed. Combo and check states are taken as they stand.
void BrushSetupDlg::ReadLeniently(const platform::DialogState& state) {
  auto integer = [&](int id, int& v) {
    int n = 0;
    if (platform::ParseIntC(state.Text(id), n)) v = n;
  };
  auto real = [&](int id, float& v) {
    double d = 0;
    // The bound keeps the value within float's range: 1e300 is a valid double but has no float to
    // convert to.
    if (platform::ParseDoubleC(state.Text(id), d) && std::isfinite(d) && std::fabs(d) <= 3.4e38) v = float(d);
  };
  integer(kWidth, width);
  integer(kHeight, height);
  real(kValue, value);
  real(kBias, bias);
  type = state.State(kType);
  operation = state.State(kOperation);
  form = state.State(kForm);
  feedback = state.State(kFeedback);
  autoRotate = state.State(kAutoRotate);
  softEdge = state.State(kSoftEdge);
  round = state.State(kRound);
  invertColors = state.State(kInvert);
  data = state.Text(kData);
  mask = state.Text(kMask);
  file = state.Text(kFile);
}

// Writes the members to the controls, so whatever was typed since the last ReadLeniently is
// replaced.
void BrushSetupDlg::Show(platform::DialogState& state) {
  platform::DataExchange load(state, false);
  // The exchange below loads the presets combo too. Taking its current choice first keeps an
  // outdated index from moving it.
  presetIndex_ = state.State(kPresets);
  DoDataExchange(load);
  state.Enable(kEditKernel, type == BrushParms::kConvolve);
  ShowFormPane(state);
}

// Goes by the combo's state, not by `form`, so the combo must already be loaded. With nothing
// selected (-1) all three groups are disabled.
void BrushSetupDlg::ShowFormPane(platform::DialogState& state) const {
  const int shown = state.State(kForm);
  for (int id : {kSimpleGroup, kSoftEdge, kBias, kRound}) state.Enable(id, shown == 0);
  for (int id : {kExpressionGroup, kData, kMask}) state.Enable(id, shown == 1);
  for (int id : {kImageGroup, kFile, kBrowseImage, kInvert}) state.Enable(id, shown == 2);
}

void BrushSetupDlg::OnInitDialog(platform::DialogState& state) {
  // The parameters the caller filled are shown once, when the dialog opens.
  Unpack(parameters);
  // The remembered preset is then chosen in the combo but not loaded, so the controls keep showing
  // the caller's record.
  Show(state);
  presets.Open(state);
}

// Reads into a local record, so a placeholder or an unreadable file leaves the controls as they
// are. A successful load replaces all edits made so far, the hidden continuous and fade bits
// included.
void BrushSetupDlg::LoadPreset(platform::DialogState& state) {
  BrushParms preset;
  if (!presets.LoadChosen(state, preset)) return;
  Unpack(preset);
  Show(state);
}

// Reads the controls first so that the file gets the text as typed; a number that does not parse
// is saved with its last good value.
void BrushSetupDlg::SavePreset(platform::DialogState& state) {
  ReadLeniently(state);
  // A preset holds what the dialog shows; the fields it does not show take their defaults.
  presets.Save(state, Pack(BrushParms()));
}

void BrushSetupDlg::OnControlChanged(int id, platform::DialogState& state) {
  switch (id) {
    case kType:
      // `type` must be refreshed before it decides whether the kernel button is enabled.
      ReadLeniently(state);
      state.Enable(kEditKernel, type == BrushParms::kConvolve);
      break;
    case kEditKernel:
      standin::EditKernel(kernel);
      break;
    case kForm:
      ReadLeniently(state);
      ShowFormPane(state);
      break;
    case kBrowseImage: {
      // Show at the end of this case rewrites all bound controls. Without this read it would undo
      // what was typed before Browse was pressed.
      ReadLeniently(state);
      platform::FileDialogRequest request;
      request.title = "Select image to use as a brush";
      request.initialPath = file;
      request.filters = {{"Image Files (*.bmp;*.jpg;*.png)", "*.bmp;*.jpg;*.gif;*.png"}, {"All Files (*.*)", "*.*"}};
      request.defaultExtension = "png";
      const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
      if (chosen.ok && !chosen.path.empty()) file = chosen.path;
      Show(state);
      break;
    }
    case kPresetFolder:
      presets.ChooseFolder(state);
      break;
    case kPresets:
      LoadPreset(state);
      break;
    case kSavePreset:
      SavePreset(state);
      break;
    default:
      break;
  }
}

// A refusal by the base class returns before the record or the profile is touched. The old
// `parameters` serve as the base, which is how undisplayed fields survive.
bool BrushSetupDlg::OnOK(platform::DialogState& state, std::string& message) {
  if (!Dialog::OnOK(state, message)) return false;
  parameters = Pack(parameters);
  brushpreset::Remember(presets.folder, presets.name);
  return true;
}

// The mask of the brush the controls describe, grey on the window's white, the brush's north at
// the top; a brush larger than the picture is shown at a reduced size.
void BrushSetupDlg::DrawControl(int id, platform::Canvas& canvas, const platform::DialogState& state) const {
  if (id != kPreview || !canvas.IsValid()) return;
  // Drawing is const and may happen in the middle of an edit, so the controls are read into a
  // copy.
  BrushSetupDlg controls(*this);
  controls.ReadLeniently(state);
  BrushParms shape = controls.Pack(parameters);
  const int side = std::max(shape.width, shape.height);
  if (side > kPreviewCells) {
    // A 200 x 50 brush becomes 96 x 24. The 64-bit product cannot overflow, and the lower bound of
    // 1 keeps a very thin brush from losing a dimension.
    shape.width = std::max(1, int(int64_t(shape.width) * kPreviewCells / side));
    shape.height = std::max(1, int(int64_t(shape.height) * kPreviewCells / side));
  }
  // Redraws with unchanged settings reuse the built brush. The flag forces the first build, when
  // previewShape_ holds mere defaults that the wanted shape might equal.
  if (!previewBuilt_ || !(shape == previewShape_)) {
    previewBrush_.SetParms(shape);
    previewShape_ = shape;
    previewBuilt_ = true;
  }
  const SurfBrush& b = previewBrush_;
  const int cw = canvas.Target().width, ch = canvas.Target().height;
  canvas.FillRect(0, 0, cw, ch, 0xFFFFFF);
  if (!b.HasTables()) return;
  // Cells keep their shape: the picture's scale is the smaller of the two.
  const double scale = std::min(double(cw) / b.width, double(ch) / b.height);
  const int ox = int((cw - b.width * scale) / 2), oy = int((ch - b.height * scale) / 2);
  for (int py = 0; py < int(b.height * scale); ++py) {
    // Canvas rows run downwards and brush rows upwards, hence the flip: with 24 rows at scale 4,
    // py 0 reads row 23 and py 95 reads row 0.
    const int row = b.height - 1 - std::min(b.height - 1, int(py / scale));
    for (int px = 0; px < int(b.width * scale); ++px) {
      const int column = std::min(b.width - 1, int(px / scale));
      // Full mask gives black and none gives white; 0.5 rounds to 128 and leaves 127. The
      // multiplication below copies the grey into all three channels, 0x7F7F7F here.
      const uint32_t grey = 255u - uint32_t(std::lround(b.Mask(column, row) * 255.0f));
      canvas.SetPixel(ox + px, oy + py, grey * 0x010101u);
    }
  }
}

int EditBrushParms(BrushParms& parms) {
  BrushSetupDlg dlg;
  dlg.parameters = parms;
  if (dlg.DoModal() != platform::IDOK) return platform::IDCANCEL;
  parms = dlg.parameters;
  return platform::IDOK;
}

// Edits a copy of the parameters, so Cancel leaves the brush unchanged. -1 means the user agreed
// but SetParms reported an error.
int SurfBrush::Edit() {
  BrushParms edited = Parms();
  if (EditBrushParms(edited) != platform::IDOK) return platform::IDCANCEL;
  return SetParms(edited) == 0 ? platform::IDOK : -1;
}
