/*
 * Lets the user shape a curve and then passes the heights of a surface through it. The dialog
 * holds the curve as text in its graph control: a button parses that text, edits a working copy
 * through the curve editor or a file, and writes new text back, and OK parses it once more into
 * the curve. The command starts from the curve kept from the last accepted run, stores the new one
 * and applies it as a single undoable change. The kept curve and the remap file name are statics
 * that outlive each dialog.
 */
#include "filters/remap_curves.h"

#include <cmath>
#include <cstdlib>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/read_guard.h"

// ---- CurveEditor -------------------------------------------------------------------------------

void CurveEditor::ResampleToGraph() {
  const int n = kGraphWidth - 2;
  // Only a curve with fewer values than n is resampled; a longer one stays as it is. The divisor
  // below is n - 1, so the first and last new values are taken at exactly 0 and 1. They are
  // gathered aside because Evaluate still needs the old ones.
  if (int(curve_.values.size()) >= n) return;
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[size_t(i)] = curve_.Evaluate(float(i) / float(kGraphWidth - 3));
  curve_.values = std::move(v);
  curve_.scaleMinimum = 0.0f;
  curve_.scaleMaximum = 1.0f;
}

std::vector<std::pair<int, int>> CurveEditor::Polyline() const {
  std::vector<std::pair<int, int>> points;
  const float bottom = float(kGraphHeight - 1);
  // Rows count downwards, so a value of 1 lands on row 0 and a value of 0 on the bottom row.
  for (int i = 0; i <= kGraphWidth - 2; ++i)
    points.emplace_back(i + 1, int(bottom - bottom * curve_.Evaluate(float(i) / float(kGraphWidth - 2))));
  return points;
}

// Points outside the graph are ignored, which lets Move walk a line that leaves it. The columns
// are stretched over the values: with 5 values, a point halfway across sets index 2 and the last
// column sets index 4.
void CurveEditor::SetFromPoint(int x, int y) {
  const int n = int(curve_.values.size());
  if (n == 0 || x < 0 || y < 0 || x >= kGraphWidth || y >= kGraphHeight) return;
  const int index = int(float(x) / float(kGraphWidth - 1) * float(n - 1));
  curve_.values[size_t(index)] = 1.0f - float(y) / float(kGraphHeight - 1);
}

void CurveEditor::Press(int x, int y) {
  dragging_ = true;
  lastX_ = x;
  lastY_ = y;
  SetFromPoint(x, y);
}

void CurveEditor::Move(int x, int y) {
  if (dragging_ && (x != lastX_ || y != lastY_)) {
    if (x == lastX_) {
      SetFromPoint(x, y);
    } else {
      // Every column passed since the last event gets a point on the straight line, so a fast drag
      // leaves no gaps. From (10, 20) to (14, 28), columns 10 to 14 get rows 20, 22, 24, 26 and
      // 28. A purely vertical move is handled above, as the slope would divide by zero.
      const int step = x > lastX_ ? 1 : -1;
      for (int c = lastX_;; c += step) {
        SetFromPoint(c, int(lastY_ + double(c - lastX_) / double(x - lastX_) * double(y - lastY_)));
        if (c == x) break;
      }
    }
  }
  lastX_ = x;
  lastY_ = y;
}

void CurveEditor::ApplyPower(float nonLinearity) {
  for (float& v : curve_.values) {
    const float p = powf(v, nonLinearity);
    // A negative value with a fractional exponent gives NaN, which clamp would let through, so it
    // is tested first. Zero to a negative power is infinite and becomes 1.
    v = std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
  }
  curve_.Normalize();
}

void CurveEditor::Reset() {
  const size_t n = curve_.values.size();
  // A straight rise over the same number of values, 0, 0.25, 0.5, 0.75, 1 for five; a single value
  // becomes 0 instead of 0 / 0.
  for (size_t i = 0; i < n; ++i) curve_.values[i] = n > 1 ? float(i) / float(n - 1) : 0.0f;
  curve_.Normalize();
}

void CurveEditor::Smooth() {
  // The averages read this copy, so a value already smoothed never feeds its neighbour. An end
  // value stands in for its missing neighbour: 0, 0, 1 becomes about 0, 0.33, 0.67.
  const std::vector<float> v = curve_.values;
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    const float left = i > 0 ? v[i - 1] : v[i], right = i + 1 < n ? v[i + 1] : v[i];
    curve_.values[i] = (left + v[i] + right) * 0.33333334f;
  }
}

void CurveEditor::Invert() {
  for (float& v : curve_.values) v = 1.0f - v;
}

std::string CurveText(const std::vector<float>& values) {
  std::string s;
  for (float v : values) {
    if (!s.empty()) s += ' ';
    // The shortest of %.6g .. %.9g that reads back as the same float.
    for (int digits = 6; digits <= 9; ++digits) {
      const std::string t = platform::FormatC("%.*g", digits, double(v));
      // Nine digits identify any float, so the loop ends there at the latest, even for a NaN,
      // which never equals itself. One third stops at eight digits, 0.33333334.
      if (platform::StrToFloatC(t.c_str()) == v || digits == 9) {
        s += t;
        break;
      }
    }
  }
  return s;
}

// `values` is replaced only when the whole text is good; empty text succeeds with no values. A
// comma separates, so it cannot serve as a decimal sign.
bool ParseCurveText(const std::string& text, std::vector<float>& values) {
  std::vector<float> read;
  size_t i = 0;
  auto separator = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ';'; };
  while (i < text.size()) {
    if (separator(text[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && !separator(text[j])) ++j;
    const std::string word = text.substr(i, j - i);
    char* end = nullptr;
    const float v = platform::StrToFloatC(word.c_str(), &end);
    // The number must use up the whole word: "0.5x" is refused, as are infinities and NaN.
    if (end != word.c_str() + word.size() || !std::isfinite(v)) return false;
    read.push_back(v);
    i = j;
  }
  values = std::move(read);
  return true;
}

// ---- ProcessCurvesDlg --------------------------------------------------------------------------

namespace {

std::string& RemapFileName() {
  static std::string name;
  return name;
}

const std::vector<platform::FileFilter>& RemapFilters() {
  static const std::vector<platform::FileFilter> filters = {{"Altitude Remap Files (*.remap)", "*.remap"},
                                                            {"All Files (*.*)", "*.*"}};
  return filters;
}

// The chosen remap file, remembered for the next Load or Save; empty when cancelled.
std::string ChooseRemapFile(bool save) {
  platform::FileDialogRequest request;
  request.save = save;
  request.title = save ? "Save Remap File" : "Open Remap File";
  request.defaultExtension = "remap";
  request.initialPath = RemapFileName();
  request.filters = RemapFilters();
  request.overwritePrompt = false;
  const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  if (!chosen.ok) return {};
  // Remembered as soon as it is chosen, even if the load or save then fails; a cancel keeps the
  // earlier name.
  RemapFileName() = chosen.path;
  return chosen.path;
}

}  // namespace

platform::DialogTemplate ProcessCurvesDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Remap Altitudes"); }

void ProcessCurvesDlg::Fields(platform::FieldList& f) {
  f.Custom(kGraph, "", text_, 172, 107)
      .Edit(kNonLinearity, "&Non-Linearity:", nonLinearity)
      .Button(kApply, "&Apply")
      .Button(kReset, "&Reset to Default")
      .Button(kLoad, "&Load...")
      .Button(kSave, "&Save...")
      .Button(kSmooth, "S&mooth")
      .Button(kNormalize, "&Normalize")
      .Button(kInvert, "&Invert");
}

void ProcessCurvesDlg::DoDataExchange(platform::DataExchange& dx) {
  // The text must be ready before the base class hands it to the control; when saving, the base
  // class fetches it first and it is parsed afterwards.
  if (!dx.Saving()) text_ = CurveText(curve.values);
  FieldDialog::DoDataExchange(dx);
  if (!dx.Saving() || dx.Failed()) return;
  std::vector<float> values;
  if (!ParseCurveText(text_, values)) dx.Fail(kGraph, "The curve's values must be numbers.");
  else curve.values = std::move(values);
}

void ProcessCurvesDlg::OnInitDialog(platform::DialogState& state) {
  CurveEditor(curve).ResampleToGraph();
  state.SetText(kGraph, CurveText(curve.values));
}

void ProcessCurvesDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kGraph || id == kNonLinearity) return;
  // Buttons work on this copy, so a failed load or a refused exponent leaves the dialog's curve
  // and the graph text as they were. Text that does not parse makes every button do nothing.
  AltitudeCurve c = curve;
  if (!ParseCurveText(state.Text(kGraph), c.values)) return;
  CurveEditor editor(c);
  switch (id) {
    case kApply: {
      platform::DataExchange dx(state, true);
      float value = nonLinearity;
      dx.Text(kNonLinearity, value);
      if (dx.Failed()) {
        platform::AfxMessageBox(dx.Message());
        return;
      }
      nonLinearity = value;
      editor.ApplyPower(value);
      break;
    }
    case kReset: editor.Reset(); break;
    case kSmooth: editor.Smooth(); break;
    case kNormalize: c.Normalize(); break;
    case kInvert: editor.Invert(); break;
    case kLoad: {
      const std::string path = ChooseRemapFile(false);
      if (path.empty()) return;
      const int rc = c.Load(path);
      if (rc == -2) {
        platform::AfxMessageBox("Unable to open file\n" + path + "\n" + platform::TakeReadRefusal());
        return;
      }
      if (rc != 0) {
        platform::AfxMessageBox("Not an altitude remap file\n" + path);
        return;
      }
      // A short curve from a file is widened here as on opening, so that drawing has enough values
      // to set.
      editor.ResampleToGraph();
      break;
    }
    case kSave: {
      const std::string path = ChooseRemapFile(true);
      if (path.empty()) return;
      if (c.Save(path) != 0)
        platform::AfxMessageBox("Unable to write file\n" + path + "\n" + platform::AtomicFile::LastError());
      return;
    }
    default: return;
  }
  // The text carries the values alone, so the scale bounds are stored directly; the values reach
  // `curve` on OK through DoDataExchange.
  curve.scaleMinimum = c.scaleMinimum;
  curve.scaleMaximum = c.scaleMaximum;
  state.SetText(kGraph, CurveText(c.values));
}

// ---- the remap ---------------------------------------------------------------------------------

int RemapSurfaceAltitudes(SurfMap& surface, const AltitudeCurve& curve) {
  if (curve.values.size() < 2 || !surface.HasStorage()) return 0;
  float lo, hi;
  if (surface.FindMinMaxSelected(lo, hi) != 0) return -1;
  const float d = hi - lo;
  // With lo 100 and hi 300 the factor is 0.005: height 150 enters the curve at 0.25, and a result
  // of 0.5 gives 200. For a flat range the division is avoided; with d at 0 the heights stay at
  // lo.
  const float factor = std::fabs(d) > 1e-5f ? 1.0f / d : d;
  const Selection* sel = surface.GetSelection();
  const bool weighted = sel && sel->IsActive();
  const int w = surface.GetWidth();
  float** rows = surface.GetRows();
  core::ParallelRows(0, surface.GetHeight(), int64_t(w) * 4, [&](int y) {
    for (int x = 0; x < w; ++x) {
      if (weighted && sel->GetByte(x, y) == 0) continue;
      const float h = rows[y][x];
      surface.SetSample(x, y, curve.Evaluate((h - lo) * factor) * d + lo);
    }
  });
  return 0;
}

namespace {

AltitudeCurve& CommandCurve() {
  static AltitudeCurve curve;
  return curve;
}

}  // namespace

void RunRemapAltitudes(DocContext& context) {
  if (!context.surface) return;
  ProcessCurvesDlg dlg;
  dlg.curve = CommandCurve();
  if (dlg.DoModal() != platform::IDOK) return;
  CommandCurve() = dlg.curve;
  // The change refers to this local copy, so it must not be run after this function returns.
  const AltitudeCurve curve = dlg.curve;
  RunSurfaceChange(context, "Remap Altitudes", [&curve](SurfMap& s) { return RemapSurfaceAltitudes(s, curve); });
}

void ResetRemapValues() {
  CommandCurve() = AltitudeCurve();
  RemapFileName().clear();
}

void RegisterRemapCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdRemapAltitudes, RunRemapAltitudes);
}
