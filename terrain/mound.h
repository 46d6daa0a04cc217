// Filter > Fill > "&Mound...": a hill (or pit) shaped by the selection. Every selected sample gets
// a height between a minimum at the selection's edge and a maximum at its most interior sample,
// following a profile of the distance from the edge, optionally modulated by a fractal surface and
// roughened by noise that grows towards the interior, combined with the heights through the
// selection.
#pragma once

#include <functional>

#include "core/doc_context.h"
#include "filters/altitude_curve.h"
#include "generate/frac_parms.h"
#include "platform/dialog.h"

class SurfacePreview;

struct MoundValues {
  float minHeight = 0.0f;
  float maxHeight = 10.0f;
  float noisePercent = 0.0f;
  int combine = 0;  // CombineOp
  bool useFractal = false;
  FracParms fractal;
  AltitudeCurve profile;  // edited by "Edit Profile..."; a new curve at first
};

// The profile: the height fraction (0 .. 1) at a relative distance from the edge (0 .. 1).
using MoundProfile = std::function<float(float)>;
// The straight profile: the fraction is the distance.
float LinearMoundProfile(float l);
// The profile read from a curve (AltitudeCurve::Evaluate); the curve must outlive it.
MoundProfile CurveMoundProfile(const AltitudeCurve& curve);

// The mound over the selected samples (nothing without an active selection). With `fractal` its
// pure field, over the whole surface, scales the profile by where it lies between its extremes.
// The noise comes from the run-time generator seeded with 3 at every call, drawn in row order
// over the selected samples, so the same inputs give the same mound; rows run on all cores.
// 0, or -1 when the fractal generation was cancelled.
int Mound(SurfMap& surface, const MoundValues& values, const MoundProfile& profile);

class MoundEditDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 451;
  static constexpr int kMinimum = 1801, kMaximum = 1802, kNoise = 1803, kNoiseUnit = 1804, kEditProfile = 1805,
                       kOperation = 1806, kUseFractal = 1807, kFractalParameters = 1808;

  explicit MoundEditDlg(SurfacePreview* preview = nullptr) : preview_(preview) {}

  MoundValues values;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  void OnPreview(platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasPreviewButton() const override { return true; }

 private:
  SurfacePreview* preview_;
};

MoundValues& KeptMoundValues();
void RunMound(DocContext& context);
