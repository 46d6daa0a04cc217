// ColorList: a colour ramp mapping a parameter t in 0..1 to a colour.
//
// An ordered list of colours 0x00BBGGRR (red in the low byte, top byte 0) with an interpolation
// mode (0 nearest entry, 1 linear, 2 and 3 Catmull-Rom) and an exponent applied to t before the
// lookup. What the user sees as "gamma" is 1 / Exponent; setting it through SetGamma, Assign or the
// editor clamps the gamma to 1e-5..1e5, only the keyword block sets the Exponent unclamped.
// Copies are deep. Stored as a "ColorList" keyword block:
//   ColorList / Gamma 1.00000 / Mode 1 / Data / " 255,   0,   0," per entry / ColorListEnd
// (the "Gamma" line holds the Exponent, not its reciprocal). Numbers are written in the C locale.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/kept_dialog.h"
#include "platform/dialog.h"

namespace Parser {
class Tokenizer;
}

class ColorList {
 public:
  static constexpr double kMinGamma = 1e-5;
  static constexpr double kMaxGamma = 1e5;

  ColorList() = default;

  void Reset();
  // Removes every entry; the count before.
  int Empty();
  // Black to white, linear, exponent 1.
  void SetDefault();
  // Entries and mode of the other; the Exponent through the clamped gamma; not ScratchColor.
  void Assign(const ColorList& other);

  int Append(uint32_t colour);
  int InsertAt(int index, uint32_t colour);
  // -1 (nothing changes) outside 0..count-1.
  int SetAt(int index, uint32_t colour);
  // Clamped index; 0 for an empty list.
  uint32_t At(int index) const;
  // Throws std::out_of_range outside the list.
  uint32_t GetAt(int index) const;
  int GetSize() const { return static_cast<int>(entries_.size()); }
  const std::vector<uint32_t>& Entries() const { return entries_; }
  void RemoveAt(int index);

  int SetMode(int mode);
  int GetMode() const { return Mode; }
  // Clamps g to 1e-5..1e5, Exponent = 1 / g; the previous Exponent.
  double SetGamma(double g);
  double GetGamma() const { return 1.0 / Exponent; }

  uint32_t Lookup(float t) const {
    const int n = GetSize();
    if (n == 0) return 0;
    if (!(t > 0.0f)) return entries_.front();
    if (t >= 1.0f) return entries_.back();
    if (Exponent != 1.0) return LookupSlow(t);
    return LookupInterior(t);
  }
  void LookupRGB(float t, double& r, double& g, double& b) const;
  // Whether each channel of Lookup(t) is sure to be monotone for t0 <= t <= t1 (t0 <= t1), so that
  // equal colours at both ends mean one colour all the way between. Only claimed where the
  // arithmetic shows it: within one entry (nearest), or within one stretch between two entries
  // (linear) away from its joints; never with an exponent other than 1, the cubic modes or a range
  // that reaches an end of the ramp from inside.
  bool MonotoneBetween(float t0, float t1) const;
  // Entry i of n is the spectrum colour of a + i / (n - 1) (b - a); n <= 1 gives the one colour of a.
  void SetSpectrumRamp(double a, double b, int n);

  // Starts at the current token (a leading "ColorList" is passed over); 0 after "ColorListEnd",
  // -1 at the end of input (what was read stays).
  int ReadBlock(Parser::Tokenizer& tokenizer);
  std::string BlockText() const;
  // 0, or -1 when the file refuses the text.
  int WriteBlock(std::FILE* file) const;

  // Runs the colour-list editor on a copy; on OK the copy is assigned back. The dialog result.
  int Edit();
  int AddPicked();
  int InsertPicked(int index);

  uint32_t ScratchColor = 0;
  int Mode = 1;
  double Exponent = 1.0;

  bool operator==(const ColorList& other) const = default;

 private:
  uint32_t LookupSlow(float t) const;
  // t strictly inside 0..1 after the exponent.
  uint32_t LookupInterior(float t) const {
    const int n = GetSize();
    if (Mode == 0) return At(TruncIndex(static_cast<float>(n - 1) * t + 0.5f)) & 0xFFFFFFu;
    if (n == 1) return entries_.front() & 0xFFFFFFu;
    const float d = 1.0f / static_cast<float>(n - 1);
    const float e = 1.0f / d;
    const int i = TruncIndex(e * t);
    const float f = FmodExact(t, d, e) * e;
    if (Mode == 1 || n < 3) {
      const uint32_t a = At(i), b = At(i + 1);
      uint32_t out = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const float va = static_cast<float>((a >> shift) & 0xFF), vb = static_cast<float>((b >> shift) & 0xFF);
        out |= (static_cast<uint32_t>(TruncIndex(va + (vb - va) * f)) & 0xFFu) << shift;
      }
      return out;
    }
    return CubicAt(i, f);
  }
  uint32_t CubicAt(int i, float f) const;
  static int TruncIndex(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483647;
    if (v <= -2147483520.0f) return -2147483647;
    return static_cast<int>(v);
  }
  // fmodf(t, d) for 0 <= t <= 1 and d > 0 (e close to 1 / d) without the library call: q * d and
  // t - q * d are exact in double for the sizes a list can have, and the estimated quotient is
  // corrected by one when it fell across a multiple.
  static float FmodExact(float t, float d, float e) {
    const double dd = d;
    double q = static_cast<double>(static_cast<int64_t>(static_cast<double>(t) * static_cast<double>(e)));
    double r = static_cast<double>(t) - q * dd;
    if (r < 0.0) r += dd;
    else if (r >= dd) r -= dd;
    return static_cast<float>(r);
  }

  std::vector<uint32_t> entries_;
};

// The rainbow colour of x (clamped to 0..1), channels 0..1, and packed 0x00BBGGRR.
void SpectrumColorRGB(double x, double& r, double& g, double& b);
uint32_t SpectrumColor(double x);
// The system colour dialog on `colour`; on OK writes the choice back. The dialog result.
int PickColorDialog(uint32_t& colour);

// The parameters of a spectrum ramp ("Enter Terrain Color List Parameters").
class TerrainColorListDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 410;
  static constexpr int kEntries = 1195;
  static constexpr int kStart = 1493;
  static constexpr int kEnd = 1192;
  // A ramp of more entries than this would only exhaust memory; the editor refuses it.
  static constexpr int kMaxEntries = 65536;

  int entries = 32;
  float start = 0.0f;
  float end = 1.0f;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// The colour-list editor ("Edit Color List"). The list operations are plain methods, so the Qt
// dialog and the tests drive the same logic; the dialog template lists the controls.
class ColorListEditDlg : public platform::Dialog {
 public:
  static constexpr int kTemplateId = 408;
  static constexpr int kList = 1295;
  static constexpr int kPreview = 1129;
  static constexpr int kReadout = 1340;
  static constexpr int kBlending = 1087;
  static constexpr int kGamma = 1226;
  static constexpr int kLoad = 1306;
  static constexpr int kSave = 1437;
  static constexpr int kRemove = 1150;
  static constexpr int kEditEntry = 1184;
  static constexpr int kInsert = 1255;
  static constexpr int kAdd = 1061;
  static constexpr int kMoveUp = 1525;
  static constexpr int kMoveDown = 1162;
  static constexpr int kTerrain = 1512;

  ColorList list;
  int blending = 1;
  std::string gammaText;
  int selected = -1;

  platform::DialogTemplate Template() const override;
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  // The preview strip (DrawPreview).
  void DrawControl(int id, platform::Canvas& canvas, const platform::DialogState& state) const override;
  // The strip on a canvas of its size: Lookup((y - 1) / h) on row y inside a one-pixel frame, t
  // growing downwards.
  void DrawPreview(platform::Canvas& canvas) const;
  // Over the strip the read-out shows the position "%0.2f" there; elsewhere it is emptied.
  void OnControlMouse(int id, int x, int y, int width, int height, platform::DialogState& state) override;
  // Delete in the list removes the selected entry, Insert inserts before it.
  bool OnControlKey(int id, int key, platform::DialogState& state) override;

  // The mode from the combo and the gamma text (when it scans as one number) into the list.
  void Apply();
  // The list view's rows: red, green, blue ("%d") and value ("%0.4f" of i / (n - 1)).
  std::vector<std::string> Rows() const;
  void Add();
  // With `all` (Shift, Ctrl or Alt held) asks "Remove all entries?" first.
  void Remove(bool all);
  void Insert();
  void EditEntry();
  void MoveUp();
  void MoveDown();
  // 0; -1 when the file cannot be opened or read (a message is shown).
  int Load(const std::string& path);
  int Save(const std::string& path);
  void Terrain();

  // Kept until the program exits.
  static core::KeptDialog<TerrainColorListDlg>& TerrainValues();

  // Fills the list view with Rows() and selects row `index`; -1 keeps the row selected before.
  void RefreshList(platform::DialogState& state, int index) const;
};
