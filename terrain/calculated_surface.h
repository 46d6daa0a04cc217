// The calculated-surface commands of the Filter menu and their dialogs: "Height Field
// Computation" (any generator, also FracParms::Edit), "Compute Math Function" (an expression over
// a rectangle) and "Spherical Height Field Computation" (fractal noise over a latitude and
// longitude area). Each previews on the document through the preview road, combines its result
// into the heights by a CombineOp through the selection, and is one undo step.
//
// The two expression dialogs share a history in the profile section "Expressions": "expr000" the
// expression last used, "expr001" .. "expr016" the earlier ones, most recent first.
#pragma once

#include <string>
#include <vector>

#include "core/doc_context.h"
#include "generate/frac_parms.h"
#include "platform/dialog.h"

class SurfMap;
class SurfacePreview;

// The history as the dialogs show it: the stored expressions from "expr000" to the first missing
// or empty key (at most 17), or "sinc(r)" alone when there is none.
std::vector<std::string> LoadExpressionHistory();
// OK of an expression dialog: `expression` becomes "expr000", followed by the first 16 of
// `shown` (the history the dialog showed) without it.
void RememberExpression(const std::string& expression, const std::vector<std::string>& shown);

// Octaves for a surface: log2 of its longer side less 2, at least 0.5, truncated to four decimals.
double OctavesForSize(int width, int height);

// "Height Field Computation": every generator of a FracParms. With a preview road it offers
// "&Preview" and "BL"; without one (the mound's fractal parameters) neither.
class CalculateSurfaceDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 406;
  static constexpr int kType = 1101, kOperation = 1102, kExpression = 1103;
  static constexpr int kProcedural = 1104, kH = 1105, kLacunarity = 1106, kOctaves = 1107, kBL = 1108, kOffset = 1109,
                       kGain = 1110;
  static constexpr int kPlasma = 1111, kRf = 1112, kIrf = 1113, kSeedGroup = 1114, kSeed = 1115;
  static constexpr int kPosition = 1116, kPositionX = 1117, kPositionY = 1118, kPositionZ = 1119;
  static constexpr int kSize = 1120, kSizeX = 1121, kSizeY = 1122, kSizeZ = 1123;
  static constexpr int kSpherical = 1124, kArea = 1125, kTop = 1126, kLeft = 1127, kRight = 1128, kBottom = 1129;
  static constexpr int kAxis = 1130, kAxisAz = 1131, kAxisEl = 1132, kEnd = 1133, kScaling = 1134, kChecks = 1135;

  // `preview` may be null: no preview, no "BL".
  explicit CalculateSurfaceDlg(SurfacePreview* preview = nullptr);

  FracParms values;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  bool OnOK(platform::DialogState& state, std::string& message) override;
  void OnPreview(platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasPreviewButton() const override { return true; }

 private:
  void ApplyType(platform::DialogState& state) const;
  SurfacePreview* preview_;
  std::vector<std::string> history_;
};

// What "Compute Math Function" edits; a FracParms of type 1 over the rectangle.
struct MathSurfaceValues {
  int combine = 0;
  std::string expression;
  double top = 0, left = 0, right = 0, bottom = 0;
  int seed = 0;

  static MathSurfaceValues From(const FracParms& record);
  // The record with these values: positionX = left, positionY = bottom, positionZ 0, sizeX = right -
  // left, sizeY = top - bottom, sizeZ 1, type 1, not spherical.
  void To(FracParms& record) const;
};

class CalculateMathSurfaceDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1615;
  static constexpr int kOperation = 1201, kExpression = 1202, kTop = 1203, kLeft = 1204, kRight = 1205, kBottom = 1206,
                       kSeed = 1207;

  explicit CalculateMathSurfaceDlg(SurfacePreview* preview = nullptr);

  MathSurfaceValues values;

  // The expression over the record's box at every sample, combined into the heights by the
  // record's operation through the selection. 0; -2 when the expression does not parse (its
  // message shown, nothing changed); -1 after a cancel (the cancel cleared).
  static int Compute(SurfMap& surface, const FracParms& record, bool showProgress = false);

  void OnInitDialog(platform::DialogState& state) override;
  bool OnOK(platform::DialogState& state, std::string& message) override;
  void OnPreview(platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasPreviewButton() const override { return true; }

 private:
  SurfacePreview* preview_;
  std::vector<std::string> history_;
};

class CalculateSphericalSurfaceDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1616;
  // The controls it shares with "Height Field Computation" keep their ids there.
  using Ids = CalculateSurfaceDlg;
  static constexpr int kType = Ids::kType, kOperation = Ids::kOperation, kOctaves = Ids::kOctaves, kBL = Ids::kBL,
                       kSeed = Ids::kSeed, kCenter = Ids::kPosition, kRadii = Ids::kSize, kTop = Ids::kTop;

  explicit CalculateSphericalSurfaceDlg(SurfacePreview* preview = nullptr);

  FracParms values;  // spherical always

  // The record's noise over its sphere and area at every sample, combined into the heights by the
  // record's operation through the selection. 0; -2 for a type that is not a noise (its message
  // shown, nothing changed); -1 after a cancel.
  static int Compute(SurfMap& surface, const FracParms& record, bool showProgress = false);

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  bool OnOK(platform::DialogState& state, std::string& message) override;
  void OnPreview(platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasPreviewButton() const override { return true; }

 private:
  SurfacePreview* preview_;
};

// The first-use records of the two commands that keep their own.
FracParms FirstMathFunctionRecord();
FracParms& KeptMathFunctionRecord();
FracParms& KeptSphericalNoiseRecord();

void RunCalculateHeightField(DocContext& context);
void RunCalculateFunction(DocContext& context);
void RunSphericalFractalNoise(DocContext& context);
