// Incise flow and the erosion cycle: channels carved where water gathers.
//
// Both compute for every sample an erosion index that grows with the number of samples draining
// through it (generate/flow_directions.h), smooth it with Gaussian blurs, spread it over 0..1 by
// its range over the surface and an amount, and lower each sample by that fraction of its own
// height (heights move towards 0). Samples at or below the document's sea level keep their
// heights and count as index 0.
#pragma once

#include <cstdint>
#include <functional>

#include "core/array2d.h"
#include "platform/dialog.h"

class DocCommandTable;
class SurfaceOwner;
class SurfacePreview;
class SurfMap;
struct DocContext;

// ---- the erosion cycle ------------------------------------------------------------------------

struct ErosionCycleValues {
  float slope = -1.0f;  // basin fill slope; below 0 the fill's default
  float blur = 1.0f;    // sigma of the index's blur, in samples
  float amount = 1.0f;
  int uphill = 0;       // walks against the flow
};

// "Erosion Cycle": "Run Cycle" (the OK button's place) runs one cycle with the values and keeps
// the dialog open; "Close" ends it.
class ErosionCycleDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 414;
  static constexpr int kSlope = 1201, kBlur = 1202, kAmount = 1203, kUphill = 1204;

  ErosionCycleValues values;
  // Runs one cycle with the values just read; null runs nothing.
  std::function<void(const ErosionCycleValues&)> runCycle;

  // Reads the fields and runs a cycle; never closes the dialog.
  bool OnOK(platform::DialogState& state, std::string& message) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasStandardButtons() const override { return false; }  // "Run Cycle", "Close", "Help"
};

// One cycle: the basins filled (through the selection) with the slope, then the incision with
// the blur, amount and walk direction (not weighted). 0; -1 after a cancel, with the heights as
// they were before the cycle. std::bad_alloc without memory, before anything changes.
int ErosionCycle(SurfMap& surface, const ErosionCycleValues& values);

// ---- incise flow ------------------------------------------------------------------------------

struct InciseFlowValues {
  float preBlur = 0.0f;        // sigma, applied twice
  float amount = 1.0f;
  float flowExponent = 0.6666667f;
  float effectBlend = 1.0f;    // 0..1 of the incision kept
  float variableBlur = 0.0f;   // > 0: a blur twice whose sigma grows with log10 of the index
  float postBlur = 0.0f;       // sigma, applied twice
};

// The incision of the incise dialog over the surface's heights, from drainage counts of the
// surface's size made beforehand: index = count ^ flow exponent (0 at or below the sea level),
// the blurs, then each height h becomes h - h f effect blend through the selection weighting,
// f the index spread over 0..1 by its range and the amount. The cached range is not recomputed.
// 0; std::bad_alloc without memory for its working grids, before anything changes.
int InciseFlowProcess(SurfMap& surface, const int32_t* const* counts, const InciseFlowValues& values);

// "Incise Flow Process": counts the drainage of the surface once, when it opens, then shows the
// incision on the document through the preview road at once and after every change of a value or
// "Preview"; OK keeps the last values' incision as one undo step, Cancel puts the heights back.
class InciseFlowProcessDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 434;
  static constexpr int kPreBlur = 1301, kAmount = 1302, kFlowExponent = 1303, kEffectBlend = 1304,
                       kVariableBlur = 1305, kPostBlur = 1306;
  static constexpr int kPreBlurNote = 1311, kEffectBlendNote = 1314, kVariableBlurNote = 1315, kPostBlurNote = 1316;

  // The surface worked on and the preview that shows on it.
  InciseFlowProcessDlg(SurfMap* surface, SurfacePreview& preview) : surface_(surface), preview_(preview) {}

  InciseFlowValues values;

  // The incision with the current values, from the counts made when the dialog opened.
  int Process(SurfMap& surface) const;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  void OnPreview(platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasPreviewButton() const override { return true; }

 private:
  SurfMap* surface_;
  SurfacePreview& preview_;
  Array2D<int32_t> counts_;  // all 0 when they could not be counted: every preview then changes nothing
};

// Filter > Erosion > "Erosion Cycle..." and "Incise Flow...".
void RunErosionCycle(DocContext& context);
void RunInciseFlow(DocContext& context);
void RegisterInciseCommands(DocCommandTable& table);
