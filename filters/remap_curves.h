// Remap curves: Filter > Other > "&Remap Altitudes..." maps every selected height through a curve
// drawn in the curve editor, relative to the lowest and highest selected heights; the editor
// ("Remap Altitudes") also serves Mound and the tesselation render as the editor of their
// profiles.
//
// The editing is CurveEditor's, on a graph of kGraphWidth x kGraphHeight pixels (x to the right, y
// down from the top): the drawn Qt widget (app/) only paints its polyline and hands it the mouse,
// and the tests drive it directly. While the dialog runs, the graph control's state is the curve's
// values as text (CurveText), so the dialog's buttons, the widget and the scripted answers all
// work on the same values.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "filters/altitude_curve.h"
#include "platform/dialog.h"

class DocCommandTable;
class SurfMap;
struct DocContext;

class CurveEditor {
 public:
  static constexpr int kGraphWidth = 258;
  static constexpr int kGraphHeight = 160;

  explicit CurveEditor(AltitudeCurve& curve) : curve_(curve) {}

  // A curve of fewer than width - 2 values becomes width - 2 values sampled from it (its scale pair
  // reset to 0 and 1), so every pixel column of the graph has a value of its own.
  void ResampleToGraph();
  // The vertices of the drawn curve: vertex i at x = i + 1, y = (h - 1) - (h - 1) curve(i / (w - 2)).
  std::vector<std::pair<int, int>> Polyline() const;

  // The value under a graph point: index int(x / (w - 1) (n - 1)) becomes 1 - y / (h - 1). Points
  // outside the graph are ignored.
  void SetFromPoint(int x, int y);
  // The mouse: a press sets the point's value and starts a drag; a move while dragging sets every
  // column between the last point and this one on the straight line between them (a move within
  // one column that column); a release ends the drag.
  void Press(int x, int y);
  void Move(int x, int y);
  void Release() { dragging_ = false; }
  bool Dragging() const { return dragging_; }

  // The buttons. Apply: every value to the power `nonLinearity` (not a number 0, clamped to 0..1),
  // then normalised. Reset: the ramp i / (n - 1), normalised. Smooth: each value the mean of itself
  // and its two neighbours (a missing one counting as itself). Invert: 1 - v.
  void ApplyPower(float nonLinearity);
  void Reset();
  void Smooth();
  void Invert();

 private:
  AltitudeCurve& curve_;
  bool dragging_ = false;
  int lastX_ = 0, lastY_ = 0;
};

// The values as the graph control's text (each the shortest text that reads back as the same
// float, blank-separated) and back; false for text that is not a list of finite numbers (commas or
// semicolons also separate).
std::string CurveText(const std::vector<float>& values);
bool ParseCurveText(const std::string& text, std::vector<float>& values);

// "Remap Altitudes": the curve (assign a curve into `curve`, run the dialog, on IDOK take `curve`
// back), the graph, "&Non-Linearity:" (1 at each opening) and the buttons.
class ProcessCurvesDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1600;
  static constexpr int kGraph = 1601, kNonLinearity = 1602, kApply = 1603, kReset = 1604, kLoad = 1605,
                       kSave = 1606, kSmooth = 1607, kNormalize = 1608, kInvert = 1609;

  AltitudeCurve curve;
  float nonLinearity = 1.0f;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 private:
  std::string text_;
};

// The curve applied to the surface (nothing for fewer than two values): with m and M the range of
// the selected heights (FindMinMaxSelected, with progress) and d = M - m, every selected height h
// becomes curve((h - m) / d) d + m (a span within 1e-5 multiplies by d instead), written through
// the selection weighting; rows in parallel. 0, or -1 when the range was cancelled.
int RemapSurfaceAltitudes(SurfMap& surface, const AltitudeCurve& curve);

// The command: the editor on the command's own curve (the identity at first, kept until the
// program exits, changed only by OK); undo "Remap Altitudes".
void RunRemapAltitudes(DocContext& context);
// The command's curve and the editor's remembered file name back to their first values (tests).
void ResetRemapValues();
void RegisterRemapCommands(DocCommandTable& table);
