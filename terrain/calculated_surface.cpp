/*
 * Runs three modal commands that generate heights and combine them into the current surface. Each
 * starts from a remembered record, lets a dialog edit a copy, stores the result on OK and then
 * commits a generator through a SurfacePreview, which also serves the dialog's preview button. The
 * math and spherical commands produce rows that CombineInto merges as they arrive, while the
 * general one hands its record to the surface's CalculateFromFracParms. Both expression dialogs
 * read the shared history when constructed and rewrite it on OK.
 */
#include "terrain/calculated_surface.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "core/combine.h"
#include "core/combo_fillers.h"
#include "core/doc_host.h"
#include "core/kept_dialog.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "generate/expression.h"
#include "generate/frac_noise.h"
#include "generate/random_generator.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/profile.h"
#include "terrain/procedural.h"

namespace {

constexpr char kHistorySection[] = "Expressions";
constexpr int kHistoryKept = 16;  // earlier expressions kept besides the one in use

std::string HistoryKey(int n) { return platform::FormatC("expr%03d", n); }

// The position in this list is the type number that the combo stores in the record and ApplyType
// tests, so the order must not change: 0 is plasma, 1 the expression, 2 to 6 the noise sums.
const std::vector<std::string>& TypeItems() {
  static const std::vector<std::string> items = {"Recursive Subdivision (plasma)", "Math Function",
                                                 "Fractional Brownian Motion (fBm)", "Multifractal", "Hetero Terrain",
                                                 "Hybrid Multifractal", "Ridged Multifractal"};
  return items;
}

// Fifteen significant digits without trailing zeros: 7.0 becomes "7" and 7.2288 stays "7.2288",
// free of the digits binary rounding would add.
std::string NumberText(double v) { return platform::FormatC("%.*g", DBL_DIG, v); }

// Stores each generated row into the heights by the record's operation, through the selection:
// what generating into a copy and combining the copy into the surface gives.
GeneratedRowStore CombineInto(SurfMap& surface, int operation) {
  // The surface is held by reference, so the returned function must not outlive it. Each run
  // starts at column 0, which lets x index the generated values directly.
  return [&surface, operation](int row, const double* values) {
    surface.SetRowSamples(row, 0, surface.GetWidth(), [values, operation](int x, float old) {
      return CombineValues(old, static_cast<float>(values[x]), static_cast<unsigned>(operation));
    });
  };
}

// "BL" of a dialog: the octaves that suit the surface's size.
void SetOctavesForSurface(platform::DialogState& state, int octavesId, const SurfacePreview* preview) {
  // Without a surface there is no size to go by, and the octaves field keeps its text.
  const SurfMap* s = preview ? preview->Surface() : nullptr;
  if (s) state.SetText(octavesId, NumberText(OctavesForSize(s->GetWidth(), s->GetHeight())));
}

bool HasSurface(const SurfacePreview* preview) { return preview && preview->Surface(); }

// The rows both noise dialogs show: the fractal constants, the box or sphere, the area and axis.
void ProceduralRows(platform::FieldList& f, FracParms& v) {
  using D = CalculateSurfaceDlg;
  f.Group(D::kProcedural, "Procedural")
      .Edit(D::kH, "H:", v.H)
      .Edit(D::kLacunarity, "Lacunarity:", v.lacunarity)
      .Edit(D::kOctaves, "Octaves:", v.octaves)
      .Button(D::kBL, "BL")
      .Edit(D::kOffset, "Offset:", v.offset)
      .Edit(D::kGain, "fgain:", v.gain);
}

// The labels are parameters because the spherical dialog names a center and radii throughout,
// while the general dialog switches its labels in ApplyType.
void PointRows(platform::FieldList& f, FracParms& v, const char* position, const char* size) {
  using D = CalculateSurfaceDlg;
  // The box or sphere and what follows it stand in a second column.
  f.ColumnGroup(D::kPosition, position)
      .Edit(D::kPositionX, "X:", v.positionX)
      .Edit(D::kPositionY, "Y:", v.positionY)
      .Edit(D::kPositionZ, "Z:", v.positionZ)
      .Group(D::kSize, size)
      .Edit(D::kSizeX, "X:", v.sizeX)
      .Edit(D::kSizeY, "Y:", v.sizeY)
      .Edit(D::kSizeZ, "Z:", v.sizeZ);
}

void AreaRows(platform::FieldList& f, FracParms& v) {
  using D = CalculateSurfaceDlg;
  f.Group(D::kArea, "Spherical &Area (degrees)")
      .Edit(D::kTop, "Top:", v.top)
      .Edit(D::kLeft, "Left:", v.left)
      .Edit(D::kRight, "Right:", v.right)
      .Edit(D::kBottom, "Bottom:", v.bottom)
      .Group(D::kAxis, "Sphere Axis")
      .Edit(D::kAxisAz, "Az:", v.axisAz)
      .Edit(D::kAxisEl, "El:", v.axisEl);
}

}  // namespace

std::vector<std::string> LoadExpressionHistory() {
  const platform::Profile& profile = platform::GetProfile();
  std::vector<std::string> history;
  // The bound is inclusive: key 0 holds the expression in use and keys 1 to 16 the earlier ones.
  for (int n = 0; n <= kHistoryKept; ++n) {
    std::string text = profile.GetString(kHistorySection, HistoryKey(n));
    if (text.empty()) break;
    history.push_back(std::move(text));
  }
  // Keeps the result from being empty, which the dialogs rely on when they call history_.front().
  if (history.empty()) history.push_back("sinc(r)");
  return history;
}

void RememberExpression(const std::string& expression, const std::vector<std::string>& shown) {
  // The cut to 16 comes before the duplicate is removed. With 17 expressions shown and the third
  // one chosen again, 16 are taken and 15 remain for keys 1 to 15; key 16 is not written and keeps
  // the oldest expression.
  std::vector<std::string> earlier(shown.begin(), shown.begin() + std::min<size_t>(shown.size(), kHistoryKept));
  for (auto it = earlier.begin(); it != earlier.end(); ++it)
    if (*it == expression) {
      earlier.erase(it);
      break;
    }
  platform::Profile& profile = platform::GetProfile();
  profile.WriteString(kHistorySection, HistoryKey(0), expression);
  for (size_t n = 0; n < earlier.size(); ++n) profile.WriteString(kHistorySection, HistoryKey(int(n) + 1), earlier[n]);
}

// A 600 x 400 surface gives log2(600) - 2 = 7.22881..., cut to 7.2288; one of 512 x 512 gives
// exactly 7. A longer side of 4 gives 0 and is raised to 0.5, and so is a size of zero, whose
// logarithm is minus infinity.
double OctavesForSize(int width, int height) {
  const double octaves = std::trunc((std::log2(double(std::max(width, height))) - 2.0) * 10000.0) / 10000.0;
  return octaves < 0.5 ? 0.5 : octaves;
}

// ---- Height Field Computation -----------------------------------------------------------------

CalculateSurfaceDlg::CalculateSurfaceDlg(SurfacePreview* preview)
    : preview_(preview), history_(LoadExpressionHistory()) {}

platform::DialogTemplate CalculateSurfaceDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Height Field Computation");
}

void CalculateSurfaceDlg::Fields(platform::FieldList& f) {
  f.Combo(kType, "&Type:", TypeItems(), values.type)
      .Combo(kOperation, "Operation:", OperationComboItems(), values.combine)
      .EditCombo(kExpression, "E&xpression:", history_, values.expression);
  ProceduralRows(f, values);
  f.Group(kPlasma, "Plasma")
      .Edit(kRf, "rf:", values.rf)
      .Edit(kIrf, "irf:", values.irf)
      .Group(kSeedGroup, "Random")
      .Edit(kSeed, "&RandSeed:", values.seed);
  PointRows(f, values, "&Position", "&Size");
  f.Group(kChecks, "Sphere").Check(kSpherical, "Spherical E&valuation", values.spherical);
  AreaRows(f, values);
  f.Group(kEnd, "").Button(kScaling, "Scaling...");
}

void CalculateSurfaceDlg::OnInitDialog(platform::DialogState& state) {
  // The expression shown first is the one used last, whatever the record holds.
  state.SetState(kExpression, 0);
  state.SetText(kExpression, history_.front());
  // Both buttons need a surface to work on, so they are hidden when the dialog was opened without
  // one.
  state.Show(kBL, HasSurface(preview_));
  state.Show(platform::kPreviewButtonId, HasSurface(preview_));
  // Brings the enabled controls and labels in line with the starting values. Later only a change
  // of the type or of the sphere check box repeats this.
  ApplyType(state);
}

void CalculateSurfaceDlg::ApplyType(platform::DialogState& state) const {
  const int type = state.State(kType);
  // Bit 1 plasma, 2 expression, 4 the noise sums.
  const int bit = type <= 0 ? 1 : type == 1 ? 2 : 4;
  for (int id : {kGain, kH, kLacunarity, kOctaves, kOffset, kPositionX, kPositionY, kPositionZ, kSizeX, kSizeY, kSizeZ,
                 kSpherical})
    state.Enable(id, (6 & bit) != 0);
  state.Enable(kBL, (6 & bit) != 0);
  state.Enable(kSeed, (5 & bit) != 0);
  state.Enable(kRf, (1 & bit) != 0);
  state.Enable(kIrf, (1 & bit) != 0);
  state.Enable(kExpression, (2 & bit) != 0);
  const bool sphere = state.State(kSpherical) != 0;
  // The area edges need both the sphere box checked and a noise type; an expression leaves them
  // disabled even on a sphere.
  for (int id : {kTop, kLeft, kRight, kBottom}) state.Enable(id, sphere && type >= kFracFBm);
  state.SetText(kPosition, sphere ? "S&phere Center" : "&Position");
  state.SetText(kSize, sphere ? "&Sphere Radii" : "&Size");
}

void CalculateSurfaceDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kType || id == kSpherical) ApplyType(state);
  if (id == kBL) SetOctavesForSurface(state, kOctaves, preview_);
  // Edits the scaling inside this dialog's own values, so FracParms::Edit drops it with everything
  // else when the dialog is cancelled.
  if (id == kScaling) values.scale.Edit();
}

bool CalculateSurfaceDlg::OnOK(platform::DialogState& state, std::string& message) {
  // The base class goes first, so a refused entry keeps the dialog open without touching the
  // stored history.
  if (!FieldDialog::OnOK(state, message)) return false;
  RememberExpression(values.expression, history_);
  return true;
}

void CalculateSurfaceDlg::OnPreview(platform::DialogState&) {
  if (!preview_) return;
  // The preview shows the generated field unscaled.
  FracParms record(values);
  record.scale = SurfaceScaleParms();
  // The record is captured by value, so the job does not depend on the dialog's values, which can
  // change while the dialog stays open. The bool result is turned into the status codes of the
  // other generators: 0 for done, -2 for refused.
  preview_->Preview([record](SurfMap& s) { return s.CalculateFromFracParms(record, false) ? 0 : -2; });
}

// The dialog works on its own copy, so any result but IDOK leaves this record unchanged. A null
// preview is allowed and only hides the two buttons that need a surface.
int FracParms::Edit(SurfacePreview* preview) {
  CalculateSurfaceDlg dlg(preview);
  dlg.values.Assign(*this);
  const int result = dlg.DoModal();
  if (result == platform::IDOK) Assign(dlg.values);
  return result;
}

// Stands in for the document's record when the context has no document. It lives in memory until
// the program ends and starts with the defaults of FracParms.
FracParms& KeptHeightFieldRecord() {
  static FracParms kept;
  return kept;
}

void RunCalculateHeightField(DocContext& context) {
  if (!context.surface) return;
  FracParms record;
  if (context.doc)
    context.doc->GetFracParms(record);
  else
    record.Assign(KeptHeightFieldRecord());
  // Must outlive the dialog, which keeps a plain pointer to it, and is used again for the commit
  // after OK.
  SurfacePreview preview(context, "Calculate");
  if (record.Edit(&preview) != platform::IDOK) return;
  // Stored before the generation starts, so the settings come back in the next dialog even if the
  // generation is refused or cancelled.
  if (context.doc)
    context.doc->SetFracParms(record);
  else
    KeptHeightFieldRecord().Assign(record);
  platform::WaitCursor wait;
  // A refusal has shown its message; either way, a refused or cancelled generation leaves the
  // surface as it was.
  preview.Commit([&record](SurfMap& s) { return s.CalculateFromFracParms(record, true) ? 0 : -2; });
}

// ---- Compute Math Function --------------------------------------------------------------------

MathSurfaceValues MathSurfaceValues::From(const FracParms& r) {
  MathSurfaceValues v;
  v.combine = r.combine;
  v.expression = r.expression;
  v.left = r.positionX;
  v.bottom = r.positionY;
  v.right = r.positionX + r.sizeX;
  v.top = r.positionY + r.sizeY;
  v.seed = r.seed;
  return v;
}

// Overwrites only the fields an expression over a rectangle needs; the others, such as the octaves
// and the scaling, keep what r held. The sizes are signed: left 10 and right -10 give a sizeX of
// -20.
void MathSurfaceValues::To(FracParms& r) const {
  r.expression = expression;
  r.positionX = left;
  r.positionY = bottom;
  r.positionZ = 0;
  r.sizeX = right - left;
  r.sizeY = top - bottom;
  r.sizeZ = 1;
  r.type = kFracExpression;
  r.spherical = 0;
  r.seed = seed;
  r.combine = combine;
}

// A square of 20 x 20 centered on the origin, so x and y run from -10 to 10. It is both the first
// content of the kept record and the base on which each preview is built.
FracParms FirstMathFunctionRecord() {
  FracParms r;
  r.expression = "sinc(r)";
  r.positionX = -10;
  r.positionY = -10;
  r.sizeX = 20;
  r.sizeY = 20;
  r.sizeZ = 1;
  r.type = kFracExpression;
  r.seed = 12345;
  r.spherical = 0;
  r.combine = 0;
  return r;
}

FracParms& KeptMathFunctionRecord() {
  // Initialized on the first call only; later calls return the record as the last accepted dialog
  // left it.
  static FracParms kept = FirstMathFunctionRecord();
  return kept;
}

FracParms& KeptSphericalNoiseRecord() {
  static FracParms kept;
  return kept;
}

CalculateMathSurfaceDlg::CalculateMathSurfaceDlg(SurfacePreview* preview)
    : preview_(preview), history_(LoadExpressionHistory()) {}

platform::DialogTemplate CalculateMathSurfaceDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Compute Math Function");
}

void CalculateMathSurfaceDlg::Fields(platform::FieldList& f) {
  f.Combo(kOperation, "Operation:", OperationComboItems(), values.combine)
      .EditCombo(kExpression, "E&xpression:", history_, values.expression)
      .Edit(kTop, "Top:", values.top)
      .Edit(kLeft, "Left:", values.left)
      .Edit(kRight, "Right:", values.right)
      .Edit(kBottom, "Bottom:", values.bottom)
      .Edit(kSeed, "Random Seed:", values.seed);
}

void CalculateMathSurfaceDlg::OnInitDialog(platform::DialogState& state) {
  // The expression shown first is the one used last, whatever the record holds.
  state.SetState(kExpression, 0);
  state.SetText(kExpression, history_.front());
  state.Show(platform::kPreviewButtonId, HasSurface(preview_));
}

bool CalculateMathSurfaceDlg::OnOK(platform::DialogState& state, std::string& message) {
  if (!FieldDialog::OnOK(state, message)) return false;
  RememberExpression(values.expression, history_);
  return true;
}

void CalculateMathSurfaceDlg::OnPreview(platform::DialogState&) {
  if (!preview_) return;
  // The preview must not change the kept record, because the dialog may still be cancelled, so it
  // fills a fresh one. To() then sets the fields that the dialog edits.
  FracParms record = FirstMathFunctionRecord();
  values.To(record);
  preview_->Preview([record](SurfMap& s) { return Compute(s, record, false); });
}

int CalculateMathSurfaceDlg::Compute(SurfMap& surface, const FracParms& record, bool showProgress) {
  // Compiled before any height is written, so an expression that does not parse leaves the surface
  // as it was.
  std::unique_ptr<Parser::Expression> expression = Parser::CompileExpression(record.expression);
  if (!expression) {
    platform::AfxMessageBox(UnparsedExpressionMessage(record.expression));
    return -2;
  }
  // A surface without rows is refused with the same code but without a message.
  if (!surface.GetRows()) return -2;
  // The rows are written as they are made: normals, which read the rows around a point, come from
  // the heights as they were.
  std::unique_ptr<SurfMap> before;
  // The copy takes as much memory as the surface, so it is made only for expressions that read
  // normals.
  if (expression->ReadsNormals()) before = std::make_unique<SurfMap>(surface);
  const std::string text = "Generating \"" + record.expression + "\" procedural surface";
  // Only the reading side switches to the copy; CombineInto writes to the real surface in either
  // case. The copy is a local and lasts until the last row is stored.
  return EvaluateExpressionRows(*expression, record, before ? *before : surface, showProgress, text,
                                CombineInto(surface, record.combine));
}

void RunCalculateFunction(DocContext& context) {
  if (!context.surface) return;
  SurfacePreview preview(context, "Calculate Function");
  CalculateMathSurfaceDlg dlg(&preview);
  FracParms& kept = KeptMathFunctionRecord();
  dlg.values = MathSurfaceValues::From(kept);
  if (dlg.DoModal() != platform::IDOK) return;
  // The kept record changes only after OK. The job then gets its own copy of it rather than a
  // reference to the shared record.
  dlg.values.To(kept);
  const FracParms record = kept;
  platform::WaitCursor wait;
  preview.Commit([record](SurfMap& s) { return CalculateMathSurfaceDlg::Compute(s, record, true); });
}

// ---- Spherical Height Field Computation -------------------------------------------------------

CalculateSphericalSurfaceDlg::CalculateSphericalSurfaceDlg(SurfacePreview* preview) : preview_(preview) {}

platform::DialogTemplate CalculateSphericalSurfaceDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Spherical Height Field Computation");
}

// There is no check box for the sphere, because OnOK and OnPreview set that flag themselves. The
// type list is the full one, so plasma and the expression can be chosen here and are turned down
// in Compute.
void CalculateSphericalSurfaceDlg::Fields(platform::FieldList& f) {
  f.Combo(kType, "&Type:", TypeItems(), values.type).Combo(kOperation, "Operation:", OperationComboItems(), values.combine);
  ProceduralRows(f, values);
  f.Edit(kSeed, "&RandSeed:", values.seed);
  PointRows(f, values, "S&phere Center", "&Sphere Radii");
  AreaRows(f, values);
}

void CalculateSphericalSurfaceDlg::OnInitDialog(platform::DialogState& state) {
  state.Show(kBL, HasSurface(preview_));
  state.Show(platform::kPreviewButtonId, HasSurface(preview_));
}

void CalculateSphericalSurfaceDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id == kBL) SetOctavesForSurface(state, kOctaves, preview_);
}

bool CalculateSphericalSurfaceDlg::OnOK(platform::DialogState& state, std::string& message) {
  if (!FieldDialog::OnOK(state, message)) return false;
  // No control is bound to this flag, so it is set here for the record that the caller keeps.
  values.spherical = 1;
  return true;
}

void CalculateSphericalSurfaceDlg::OnPreview(platform::DialogState&) {
  if (!preview_) return;
  FracParms record = values;
  // Preview can run before OK has set the flag, so the copy sets it too.
  record.spherical = 1;
  preview_->Preview([record](SurfMap& s) { return Compute(s, record, false); });
}

int CalculateSphericalSurfaceDlg::Compute(SurfMap& surface, const FracParms& record, bool showProgress) {
  // Accepts the noise types only, from kFracFBm to kFracRidgedMultifractal; type 1, the
  // expression, ends here with -2 and an unchanged surface.
  if (record.type < kFracFBm || record.type > kFracRidgedMultifractal) {
    // Plasma and expressions have no spherical form: said, rather than an OK that does nothing.
    platform::AfxMessageBox(platform::FormatC("Type %d surface not supported in spherical mode", record.type));
    return -2;
  }
  if (!surface.GetRows()) return -2;
  // FracNoise takes a pointer to a record that is not const, hence the copy. The copy and the
  // generator are declared before the noise object, so they are destroyed after it.
  FracParms bound(record);
  RandomGeneratorFerrow generator;
  FracNoise noise(&bound, &generator);
  const std::string text = "Generating spherical " + FracTypeName(record.type) + " procedural surface";
  // The noise needs the surface's width and height but not its heights, so rows can be written as
  // they come without the copy that the math version may need.
  return EvaluateSphericalNoiseRows(noise, bound, surface.GetWidth(), surface.GetHeight(), showProgress, text,
                                    CombineInto(surface, record.combine));
}

void RunSphericalFractalNoise(DocContext& context) {
  if (!context.surface) return;
  SurfacePreview preview(context, "Calculate Spherical Fractal");
  CalculateSphericalSurfaceDlg dlg(&preview);
  FracParms& kept = KeptSphericalNoiseRecord();
  // A false result ends the command before anything is generated.
  if (!core::AskKeptRecord(dlg, &CalculateSphericalSurfaceDlg::values, kept)) return;
  const FracParms record = kept;
  platform::WaitCursor wait;
  preview.Commit([record](SurfMap& s) { return CalculateSphericalSurfaceDlg::Compute(s, record, true); });
}
