/*
 * Keeps an ordered list of packed colours, samples it as a ramp over 0..1 and runs the dialogs
 * that edit it. The inline Lookup settles an empty list and positions at or beyond the ends, and
 * comes here for an exponent other than 1 or for cubic blending. The editor changes a ColorList of
 * its own: OnControlChanged copies the control states into the dialog, runs the action, applies
 * blending and gamma and rebuilds the rows, and Edit assigns the result to the caller's list only
 * on OK.
 */
#include "shading/color_list.h"

#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/cubic.h"
#include "core/tokenizer.h"
#include "generate/expression.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "shading/shade_math.h"

using platform::ControlKind;
using shading::BlueOf;
using shading::GreenOf;
using shading::PackRGB;
using shading::RedOf;

namespace {

// Both limits are positive, so the reciprocal stored as the Exponent stays finite and above zero:
// gamma 0 becomes 1e-5, Exponent 1e5.
double ClampGamma(double g) { return std::clamp(g, ColorList::kMinGamma, ColorList::kMaxGamma); }

// The low 8 bits of the truncated value, as the block's channels are stored.
uint32_t ChannelLowByte(double v) { return static_cast<uint32_t>(shading::TruncSat(v)) & 0xFFu; }

}  // namespace

void ColorList::Reset() {
  entries_.clear();
  ScratchColor = 0;
  Mode = 1;
  Exponent = 1.0;
}

int ColorList::Empty() {
  const int n = GetSize();
  entries_.clear();
  return n;
}

void ColorList::SetDefault() {
  entries_ = {0x000000u, 0xFFFFFFu};
  Mode = 1;
  Exponent = 1.0;
}

void ColorList::Assign(const ColorList& other) {
  if (this == &other) return;
  entries_ = other.entries_;
  Mode = other.Mode;
  // The clamp works on the gamma, so copying brings an unclamped Exponent from a block into range:
  // 1e-9 is gamma 1e9, held at 1e5, and arrives as 1e-5. The double reciprocal can also change the
  // last bit.
  Exponent = 1.0 / ClampGamma(1.0 / other.Exponent);
}

int ColorList::Append(uint32_t colour) {
  entries_.push_back(colour);
  return GetSize() - 1;
}

int ColorList::InsertAt(int index, uint32_t colour) {
  // The size itself is a valid place: in a list of four, index 9 becomes 4 and appends.
  index = std::clamp(index, 0, GetSize());
  entries_.insert(entries_.begin() + index, colour);
  return index;
}

int ColorList::SetAt(int index, uint32_t colour) {
  if (index < 0 || index >= GetSize()) return -1;
  entries_[index] = colour;
  return index;
}

uint32_t ColorList::At(int index) const {
  if (entries_.empty()) return 0;
  // The interpolation relies on this clamp when it asks for neighbours before the first or after
  // the last entry.
  return entries_[std::clamp(index, 0, GetSize() - 1)];
}

uint32_t ColorList::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) throw std::out_of_range("ColorList index");
  return entries_[index];
}

void ColorList::RemoveAt(int index) {
  if (index >= 0 && index < GetSize()) entries_.erase(entries_.begin() + index);
}

int ColorList::SetMode(int mode) {
  const int previous = Mode;
  Mode = mode;
  return previous;
}

double ColorList::SetGamma(double g) {
  const double previous = Exponent;
  Exponent = 1.0 / ClampGamma(g);
  return previous;
}

// Lookup calls this only with a non-empty list and t strictly between 0 and 1. The exponent bends
// the position before entries are chosen: t 0.25 with Exponent 0.5 looks up 0.5.
uint32_t ColorList::LookupSlow(float t) const {
  t = std::pow(t, static_cast<float>(Exponent));
  // Not a number must stop here, because LookupInterior would convert it to an integer, which is
  // undefined.
  if (!(t == t)) return Mode == 0 || GetSize() == 1 ? entries_.front() & 0xFFFFFFu : 0u;
  return LookupInterior(t);
}

// i is the entry before the position and f the fraction towards the next. End entries are repeated
// where a neighbour is lacking: with five entries, i 0 takes 0, 0, 1, 2 and i 3 takes 2, 3, 4, 4.
uint32_t ColorList::CubicAt(int i, float f) const {
  const uint32_t c[4] = {At(i - 1), At(i), At(i + 1), At(i + 2)};
  return InterpolateColorCatmullRom(static_cast<double>(f), c) & 0xFFFFFFu;
}

// False means only that the proof failed, not that the colours turn back. The tests repeat the
// arithmetic of LookupInterior, float products included, so a change there has to be made here
// too.
bool ColorList::MonotoneBetween(float t0, float t1) const {
  const int n = GetSize();
  if (n == 0) return true;
  if (!(t0 <= t1)) return false;
  if (!(t1 > 0.0f) || t0 >= 1.0f) return true;  // one end entry throughout
  if (!(t0 > 0.0f) || t1 >= 1.0f || Exponent != 1.0) return false;
  if (Mode == 0) {
    const float scale = static_cast<float>(n - 1);
    // Nearest mode gives one colour while the rounded index stays put: with five entries 0.4 and
    // 0.6 give 2.1 and 2.9, both entry 2, while 0.63 gives 3.02 and fails.
    return TruncIndex(scale * t0 + 0.5f) == TruncIndex(scale * t1 + 0.5f);
  }
  if (n == 1) return true;
  // With two entries LookupInterior blends linearly in the cubic modes too, so they pass; with
  // more the curve may overshoot between entries.
  if (Mode != 1 && n >= 3) return false;
  // The same entries at both ends, and the remainder that gives the fraction neither wrapped nor
  // corrected at either end: then with the quotient fixed it grows with t, and so does the fraction.
  const float d = 1.0f / static_cast<float>(n - 1);
  const float e = 1.0f / d;
  const int i = TruncIndex(e * t0);
  if (TruncIndex(e * t1) != i) return false;
  const double dd = d;
  for (const float t : {t0, t1}) {
    // FmodExact takes its quotient in double while the index comes from a float product. Near a
    // joint the two can truncate to different integers, and the fraction would then belong to
    // another stretch.
    const double q = static_cast<double>(static_cast<int64_t>(static_cast<double>(t) * static_cast<double>(e)));
    if (q != static_cast<double>(i)) return false;
    const double r = static_cast<double>(t) - q * dd;
    if (r < 0.0 || r >= dd) return false;
  }
  return true;
}

void ColorList::LookupRGB(float t, double& r, double& g, double& b) const {
  const uint32_t c = Lookup(t);
  r = RedOf(c) * 0.00392156862745098;
  g = GreenOf(c) * 0.00392156862745098;
  b = BlueOf(c) * 0.00392156862745098;
}

// Three sine waves 120 degrees apart make one and a quarter turns, damped by bb, which falls from
// 1.25 to 0, while the brightness k rises from about 0.44 to 1. At x 1 the waves have vanished and
// the colour is white; at x 0 it is about 0.54, 0.17, 0.83, a violet.
void SpectrumColorRGB(double x, double& r, double& g, double& b) {
  constexpr double kPi = 3.14159265358979323846;
  x = std::clamp(x, 0.0, 1.0);
  const double s = 1.25 * x - 0.25;
  const double a = 2.0 * kPi * s + kPi / 2.0 + kPi / 4.0;
  const double bb = 1.0 - s;
  const double k = 1.0 - std::sqrt(bb) / 2.0;
  r = std::clamp(k * (1.0 + 2.0 / 3.0 * bb * std::sin(a + 2.0 * kPi / 3.0)), 0.0, 1.0);
  g = std::clamp(k * (1.0 + 0.5 * bb * std::sin(a - 2.0 * kPi / 3.0)), 0.0, 1.0);
  b = std::clamp(k * (1.0 + bb * std::sin(a)), 0.0, 1.0);
}

uint32_t SpectrumColor(double x) {
  double r, g, b;
  SpectrumColorRGB(x, r, g, b);
  return PackRGB(shading::ChannelByte(r * 255.0), shading::ChannelByte(g * 255.0), shading::ChannelByte(b * 255.0));
}

void ColorList::SetSpectrumRamp(double a, double b, int n) {
  entries_.clear();
  // A single entry has no step: n - 1 would be a division by zero.
  if (n <= 1) {
    entries_.push_back(SpectrumColor(a));
    return;
  }
  entries_.reserve(n);
  for (int i = 0; i < n; ++i) entries_.push_back(SpectrumColor(a + static_cast<double>(i) / (n - 1) * (b - a)));
}

// Reads into the present list, so a setting the block does not name keeps its value. A caller that
// needs all or nothing has to read into a copy, as Load does.
int ColorList::ReadBlock(Parser::Tokenizer& tz) {
  namespace Kw = Parser::Kw;
  if (tz.GetKind() == Kw::ColorList) tz.NextToken();
  for (;;) {
    const int kind = tz.GetKind();
    if (kind == Parser::kEndOfInput) return -1;
    if (kind == Kw::ColorListEnd) {
      tz.NextToken();
      return 0;
    }
    if (kind == Kw::Mode) {
      tz.NextToken();
      Mode = Parser::ReadInteger(tz) & 3;
    } else if (kind == Kw::Gamma) {
      tz.NextToken();
      Exponent = Parser::ReadBlockNumber(tz, Exponent);
    } else if (kind == Kw::Data) {
      entries_.clear();
      tz.NextToken();
      for (;;) {
        const int k = tz.GetKind();
        if (k == Parser::kEndOfInput || k == Kw::ColorListEnd) break;
        // A later "Data" starts the list again, so only the last section counts.
        if (k == Kw::Data) entries_.clear();
        // Mode and Gamma are not recognised inside the data: the word would be skipped and its
        // number taken as a channel. They have to come before Data, as BlockText writes them.
        if (k != Parser::kNumber) {
          tz.NextToken();
          continue;
        }
        uint32_t channel[3];
        for (uint32_t& c : channel) {
          while (tz.GetKind() == Parser::kComma || tz.GetKind() == Parser::kEndOfLine) tz.NextToken();
          auto expr = Parser::ParseExpression(tz);
          // The low byte is kept without clamping: 256 becomes 0 and 300 becomes 44.
          c = expr ? ChannelLowByte(expr->IsConstant() ? expr->GetValue() : expr->Evaluate({})) : 255u;
          if (!expr) tz.NextToken();
          while (tz.GetKind() == Parser::kComma) tz.NextToken();
        }
        entries_.push_back(PackRGB(channel[0], channel[1], channel[2]));
      }
    } else {
      tz.NextToken();
    }
  }
}

std::string ColorList::BlockText() const {
  std::string s = "ColorList\n";
  s += platform::FormatC("Gamma %0.5f\n", Exponent);
  s += platform::FormatC("Mode %d\n", Mode);
  s += "Data\n";
  for (uint32_t c : entries_) s += platform::FormatC("%4d,%4d,%4d,\n", int(RedOf(c)), int(GreenOf(c)), int(BlueOf(c)));
  s += "ColorListEnd\n";
  return s;
}

int ColorList::WriteBlock(std::FILE* file) const {
  return Parser::WriteBlockText(file, BlockText());
}

int PickColorDialog(uint32_t& colour) {
  auto chosen = platform::GetHost().ChooseColour(colour);
  if (!chosen) return platform::IDCANCEL;
  colour = *chosen & 0xFFFFFFu;
  return platform::IDOK;
}

int ColorList::AddPicked() {
  const int r = PickColorDialog(ScratchColor);
  if (r == platform::IDOK) Append(ScratchColor);
  return r;
}

int ColorList::InsertPicked(int index) {
  const int r = PickColorDialog(ScratchColor);
  if (r == platform::IDOK) InsertAt(index, ScratchColor);
  return r;
}

int ColorList::Edit() {
  ColorListEditDlg dlg;
  // Assign leaves ScratchColor out, so it is carried over separately, here and back on OK. Both
  // trips clamp the gamma.
  dlg.list.Assign(*this);
  dlg.list.ScratchColor = ScratchColor;
  const int r = dlg.DoModal();
  if (r == platform::IDOK) {
    Assign(dlg.list);
    ScratchColor = dlg.list.ScratchColor;
  }
  return r;
}

// ---- TerrainColorListDlg ----------------------------------------------------------------------

platform::DialogTemplate TerrainColorListDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Enter Terrain Color List Parameters");
}

void TerrainColorListDlg::Fields(platform::FieldList& f) {
  f.Edit(kEntries, "Entries:", entries, 1, kMaxEntries).Edit(kStart, "Start:", start).Edit(kEnd, "End:", end);
}

// ---- ColorListEditDlg -------------------------------------------------------------------------

core::KeptDialog<TerrainColorListDlg>& ColorListEditDlg::TerrainValues() {
  static core::KeptDialog<TerrainColorListDlg> kept;
  return kept;
}

namespace {
// The preview strip: a tall narrow picture.
platform::ControlSpec PreviewStrip() {
  platform::ControlSpec c = platform::Control(ColorListEditDlg::kPreview, ControlKind::Custom, "");
  c.w = 24;
  c.h = 96;
  return c;
}
}  // namespace

platform::DialogTemplate ColorListEditDlg::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Edit Color List";
  // The Blending items stand in the order of Mode 0, 1 and 2, because Apply stores the combo index
  // as the mode.
  t.controls = {
      platform::Control(kList, ControlKind::ListBox, "Red\tGreen\tBlue\tValue"),
      PreviewStrip(),
      platform::Control(kReadout, ControlKind::Static, ""),
      platform::Control(kBlending, ControlKind::Combo, "Blending", {"None", "Linear", "Cubic"}),
      platform::Control(kGamma, ControlKind::Edit, "Gamma"),
      platform::Control(kLoad, ControlKind::Button, "&Load..."),
      platform::Control(kSave, ControlKind::Button, "&Save..."),
      platform::Control(kRemove, ControlKind::Button, "&Remove"),
      platform::Control(kEditEntry, ControlKind::Button, "&Edit..."),
      platform::Control(kInsert, ControlKind::Button, "&Insert..."),
      platform::Control(kAdd, ControlKind::Button, "&Add..."),
      platform::Control(kMoveUp, ControlKind::Button, "Move &Up"),
      platform::Control(kMoveDown, ControlKind::Button, "Move &Down"),
      platform::Control(kTerrain, ControlKind::Button, "&Terrain..."),
      platform::Control(platform::IDOK, ControlKind::Button, "OK"),
      platform::Control(platform::IDCANCEL, ControlKind::Button, "Cancel"),
      platform::Control(platform::kHelpButtonId, ControlKind::Button, "&Help"),
  };
  return t;
}

void ColorListEditDlg::DoDataExchange(platform::DataExchange& dx) {
  if (!dx.Saving()) {
    blending = std::clamp(list.Mode, 0, 2);
    // The text has six decimals and Apply reads it back, so even an untouched field rounds:
    // Exponent 3 shows 0.333333 and returns as about 3.000003.
    gammaText = platform::FormatC("%f", static_cast<double>(static_cast<float>(list.GetGamma())));
  }
  dx.ComboIndex(kBlending, blending);
  dx.Text(kGamma, gammaText);
  if (dx.Saving()) Apply();
}

void ColorListEditDlg::Apply() {
  if (blending >= 0) list.Mode = blending;
  double g;
  if (platform::ParseDoubleC(gammaText, g)) list.Exponent = 1.0 / std::clamp(g, ColorList::kMinGamma, ColorList::kMaxGamma);
}

std::vector<std::string> ColorListEditDlg::Rows() const {
  std::vector<std::string> rows;
  const int n = list.GetSize();
  for (int i = 0; i < n; ++i) {
    const uint32_t c = list.At(i);
    const double v = n < 2 ? 0.0 : static_cast<double>(i) / (n - 1);
    rows.push_back(platform::FormatC("%d\t%d\t%d\t%0.4f", int(RedOf(c)), int(GreenOf(c)), int(BlueOf(c)), v));
  }
  return rows;
}

void ColorListEditDlg::RefreshList(platform::DialogState& state, int index) const {
  // The row is read before SetItems replaces the rows, so it does not depend on what that does to
  // the selection.
  const int row = index >= 0 ? index : state.State(kList);
  state.SetItems(kList, Rows());
  state.SetState(kList, row);
}

void ColorListEditDlg::OnInitDialog(platform::DialogState& state) { RefreshList(state, selected); }

void ColorListEditDlg::OnControlChanged(int id, platform::DialogState& state) {
  selected = state.State(kList);
  blending = state.State(kBlending);
  gammaText = state.Text(kGamma);
  platform::Host& host = platform::GetHost();
  switch (id) {
    case kAdd: Add(); break;
    case kRemove: Remove(host.IsShiftDown() || host.IsCtrlDown() || host.IsAltDown()); break;
    case kInsert: Insert(); break;
    case kEditEntry: EditEntry(); break;
    case kMoveUp: MoveUp(); break;
    case kMoveDown: MoveDown(); break;
    case kTerrain: Terrain(); break;
    case kLoad: {
      platform::FileDialogRequest req;
      auto res = host.ChooseFile(req);
      if (res.ok) Load(res.path);
      break;
    }
    case kSave: {
      platform::FileDialogRequest req;
      req.save = true;
      auto res = host.ChooseFile(req);
      if (res.ok) Save(res.path);
      break;
    }
    default: break;
  }
  Apply();
  RefreshList(state, selected);
}

void ColorListEditDlg::DrawControl(int id, platform::Canvas& canvas, const platform::DialogState&) const {
  if (id == kPreview) DrawPreview(canvas);
}

void ColorListEditDlg::DrawPreview(platform::Canvas& canvas) const {
  if (!canvas.IsValid()) return;
  // In a strip 96 high, rows 1 to 94 show positions 0 to 93/95, about 0.98. Lookup applies the
  // mode and the exponent, so the strip reflects both.
  const int w = canvas.Target().width, outer = canvas.Target().height, h = outer - 1;
  canvas.FillRect(0, 0, w, outer, 0x000000);
  for (int y = 1; y < outer - 1; ++y)
    canvas.FillRect(1, y, w - 1, y + 1, list.Lookup(static_cast<float>(y - 1) / static_cast<float>(h)));
}

void ColorListEditDlg::OnControlMouse(int id, int x, int y, int width, int height, platform::DialogState& state) {
  if (id != kPreview) return;
  const bool inside = x >= 1 && y >= 1 && x < width - 1 && y < height - 1 && height > 2;
  state.SetText(kReadout, inside ? platform::FormatC("%0.2f", double(y - 1) / double(height - 2)) : std::string());
}

bool ColorListEditDlg::OnControlKey(int id, int key, platform::DialogState& state) {
  if (id != kList || (key != 45 && key != 46)) return false;
  // Going through OnControlChanged gives the keys the same refresh and modifier rule as the
  // buttons, so Delete with Shift held asks to remove all entries.
  OnControlChanged(key == 46 ? kRemove : kInsert, state);
  return true;
}

void ColorListEditDlg::Add() {
  if (list.AddPicked() == platform::IDOK) selected = list.GetSize() - 1;
}

void ColorListEditDlg::Remove(bool all) {
  if (all) {
    if (platform::GetHost().MessageBox("Remove all entries?", platform::MessageButtons::YesNo) == platform::IDYES) {
      list.Empty();
      selected = 0;
    }
    return;
  }
  // selected is -1 when no row is chosen. A removal leaves its number alone, so it then names the
  // entry that followed the removed one.
  if (selected < 0 || selected >= list.GetSize()) return;
  list.RemoveAt(selected);
}

void ColorListEditDlg::Insert() {
  if (selected < 0 || selected >= list.GetSize()) return;
  // The new entry takes the selected index and the old one moves down, so the selection is then on
  // the new colour.
  list.InsertPicked(selected);
}

void ColorListEditDlg::EditEntry() {
  if (selected < 0 || selected >= list.GetSize()) return;
  uint32_t c = list.At(selected);
  if (PickColorDialog(c) == platform::IDOK) list.SetAt(selected, c);
}

void ColorListEditDlg::MoveUp() {
  if (selected <= 0 || selected >= list.GetSize()) return;
  const uint32_t a = list.At(selected), b = list.At(selected - 1);
  list.SetAt(selected - 1, a);
  list.SetAt(selected, b);
  // The selection follows the moved entry, so pressing the button again carries it further.
  --selected;
}

void ColorListEditDlg::MoveDown() {
  if (selected < 0 || selected >= list.GetSize() - 1) return;
  const uint32_t a = list.At(selected), b = list.At(selected + 1);
  list.SetAt(selected + 1, a);
  list.SetAt(selected, b);
  ++selected;
}

int ColorListEditDlg::Load(const std::string& path) {
  Parser::Tokenizer tz;
  if (tz.Open(path) != 0) {
    platform::AfxMessageBox("Unable to open the colour list file " + path);
    return -1;
  }
  // The list changes only when the file holds a whole list: random bytes, another kind of file or
  // a list cut short would otherwise be taken in silence.
  ColorList read = list;
  // The copy starts from the present list, so a file that names no Mode, Gamma or Data keeps the
  // present one.
  if (read.ReadBlock(tz) != 0) {
    platform::AfxMessageBox("The file " + path + " holds no colour list (no \"ColorListEnd\" was found)");
    return -1;
  }
  list = read;
  return 0;
}

int ColorListEditDlg::Save(const std::string& path) {
  // The one atomic write: a failed write leaves the old file, and the message says why.
  platform::AtomicFile file;
  // Cleared first, so that the reason added to the message belongs to this save.
  platform::AtomicFile::ClearLastError();
  const bool ok = file.Open(path) && list.WriteBlock(file.Stream()) == 0 && file.Commit();
  if (!ok) {
    file.Discard();
    platform::AfxMessageBox(platform::WithWriteReason("Unable to save the colour list file " + path));
    return -1;
  }
  return 0;
}

void ColorListEditDlg::Terrain() {
  const auto dlg = TerrainValues().Ask();
  if (!dlg) return;
  // Replaces the whole list without asking. The count is limited before SetSpectrumRamp reserves
  // room for it.
  list.SetSpectrumRamp(dlg->start, dlg->end, std::clamp(dlg->entries, 1, TerrainColorListDlg::kMaxEntries));
}
