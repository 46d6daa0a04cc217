/*
 * Holds the tesselation being sketched, shows its points as list rows and runs the commands that
 * edit, load, save and render it. Commands from menus and keys go through RunCommand and the
 * command table; they take the selection, change the tesselation and end in Refresh. Refresh
 * rebuilds the rows, restores the selection, updates a visible preview and notifies the window
 * host. Rows are tied to points by stroke and order pairs, because indexes shift when points
 * change. Where points are removed or replaced, the selection is cleared before Refresh, so that
 * old pairs don't match other points.
 */
#include "tools/tesselate_window.h"

#include <algorithm>
#include <set>

#include "core/command_ids.h"
#include "core/doc_context.h"
#include "core/doc_host.h"
#include "core/lazy_instance.h"
#include "core/tool_view.h"
#include "core/value_dialogs.h"
#include "platform/host.h"
#include "platform/profile.h"
#include "tools/stroke_profile.h"
#include "tools/tesselation_preview.h"

namespace Tesselation {

namespace {

// Being local to the function, the renderer is constructed on first use, so it can be set during
// another file's static initialisation.
TesselationRenderer& Renderer() {
  static TesselationRenderer renderer;
  return renderer;
}

// Borrowed, not owned; null stands for the default host in GetWindowHost.
WindowHost* g_windowHost = nullptr;

// Constant initialisation makes the holder usable before any dynamic initialiser runs.
constinit core::LazyInstance<ToolTesselateDlg> gWindow;

bool SamePair(const TesselationData::StrokeOrder& a, const TesselationData::StrokeOrder& b) {
  return a.stroke == b.stroke && a.order == b.order;
}

// The file dialog's filters from "Text (*.x)|*.x|...||".
std::vector<platform::FileFilter> Filters(const std::string& spec) {
  // For "Text (*.x)|*.x||" the first pass takes the name up to the first bar and the pattern up to
  // the second. The next pass finds a bar right at its start and stops. A name without a closed
  // pattern is dropped.
  std::vector<platform::FileFilter> filters;
  size_t at = 0;
  for (;;) {
    const size_t bar = spec.find('|', at);
    if (bar == std::string::npos || bar == at) break;
    const size_t next = spec.find('|', bar + 1);
    if (next == std::string::npos) break;
    filters.push_back({spec.substr(at, bar - at), spec.substr(bar + 1, next - bar - 1)});
    at = next + 1;
  }
  return filters;
}

// Load and Save share the filters and extension through this; callers test ok before using the
// path.
platform::FileDialogResult AskFile(bool save, const char* title) {
  platform::FileDialogRequest request;
  request.save = save;
  request.title = title;
  request.filters = Filters(kTesselationFileFilter);
  request.defaultExtension = kTesselationFileExtension;
  return platform::GetHost().ChooseFile(request);
}

void Message(const std::string& text) { platform::AfxMessageBox(text); }

}  // namespace

// An empty function is allowed: HasTesselationRenderer then returns false and the Generate command
// is disabled.
void SetTesselationRenderer(TesselationRenderer renderer) { Renderer() = std::move(renderer); }
bool HasTesselationRenderer() { return static_cast<bool>(Renderer()); }

// ---- the point list ----

void PointListModel::RemoveLastRow() {
  // Taking rows from the end leaves the other row numbers valid, so just this one has to leave the
  // selection and the focus.
  if (rows_.empty()) return;
  const int last = static_cast<int>(rows_.size()) - 1;
  rows_.pop_back();
  std::erase(selected_, last);
  if (focus_ == last) focus_ = -1;
}

// Fills column 0; the other columns follow through SetText.
void PointListModel::AppendRow(const std::string& text, int data) {
  Row row;
  row.texts.push_back(text);
  row.data = data;
  rows_.push_back(std::move(row));
}

void PointListModel::SetText(int row, int column, const std::string& text) {
  if (row < 0 || row >= RowCount() || column < 0) return;
  auto& texts = rows_[static_cast<size_t>(row)].texts;
  // Columns skipped on the way become empty: setting column 3 of a row with one text makes four,
  // with 1 and 2 blank.
  if (texts.size() <= static_cast<size_t>(column)) texts.resize(static_cast<size_t>(column) + 1);
  texts[static_cast<size_t>(column)] = text;
}

// A bad row, a bad column and a column not yet set all read as an empty text.
std::string PointListModel::Text(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0) return {};
  const auto& texts = rows_[static_cast<size_t>(row)].texts;
  return static_cast<size_t>(column) < texts.size() ? texts[static_cast<size_t>(column)] : std::string();
}

// A row out of range gives 0, which can't be told from a stored 0.
int PointListModel::RowData(int row) const {
  return row >= 0 && row < RowCount() ? rows_[static_cast<size_t>(row)].data : 0;
}

// Keeps the selection ascending, free of duplicates and within the rows. With 4 rows, {5, 2, 2,
// -1} becomes {2}. Sorting has to come before unique, which drops neighbouring duplicates only.
// The focus is left alone.
void PointListModel::SetSelectedRows(std::vector<int> rows) {
  std::erase_if(rows, [this](int r) { return r < 0 || r >= RowCount(); });
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  selected_ = std::move(rows);
}

// A row out of range leaves selection, focus and scroll request as they were.
void PointListModel::SelectOnly(int row) {
  if (row < 0 || row >= RowCount()) return;
  selected_ = {row};
  focus_ = row;
  scrollTo_ = row;
}

// Hands out each request once; -1 means there is nothing to scroll to.
int PointListModel::TakeScrollRequest() {
  const int row = scrollTo_;
  scrollTo_ = -1;
  return row;
}

// ---- the window layer ----

int WindowHost::RunProfileEditor(ToolTesselateLoftDlg& editor) { return editor.DoModal(); }

// Gives callers a host even when none is set, so they need no null check.
WindowHost& GetWindowHost() {
  static WindowHost headless;
  return g_windowHost ? *g_windowHost : headless;
}

// Returns the old host so that a caller can put it back; null brings back the default one.
WindowHost* SetWindowHost(WindowHost* host) {
  WindowHost* previous = g_windowHost;
  g_windowHost = host;
  return previous;
}

// ---- the window ----

ToolTesselateDlg::ToolTesselateDlg() : state_(Template()) {
  // Copies the members into the dialog state, so that ReadEdits finds valid numbers even before
  // the window is first shown.
  platform::DataExchange load(state_, false);
  DoDataExchange(load);
  RegisterCommands();
}

ToolTesselateDlg::~ToolTesselateDlg() {
  // The host is told while the window's members still exist.
  GetWindowHost().ToolWindowClosing(*this);
  platform::ModelessDialogs::Unregister(*this);
}

platform::DialogTemplate ToolTesselateDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Surface Tesselation"); }

void ToolTesselateDlg::Fields(platform::FieldList& f) {
  // The first edit counts in cells: the tool multiplies it by the cell size, so 3 with a cell of
  // 0.05 means a spacing of 0.15 degrees.
  f.Edit(kPointSpacing, "Drag Tolerance", pointSpacing)
      .Edit(kPointHeight, "Point Height", pointHeight)
      .Edit(kHeightJitter, "Drag Variance", heightJitter);
  f.Button(kGenerate, "&Generate").Button(kClose, "Close");
}

platform::DialogTemplate ToolTesselateDlg::Template() const {
  platform::DialogTemplate t = FieldDialog::Template();
  // Puts the list ahead of the Generate button; if that button weren't found, the list would go to
  // the end.
  auto at = std::find_if(t.controls.begin(), t.controls.end(),
                         [](const platform::ControlSpec& c) { return c.id == kGenerate; });
  t.controls.insert(at, platform::Control(kPointList, platform::ControlKind::ListBox, "ID\tX\tY\tAlt\tStroke"));
  return t;
}

void ToolTesselateDlg::OnInitDialog(platform::DialogState& state) {
  std::vector<std::string> rows;
  // The dialog items carry the first column's text, not the whole row.
  for (int r = 0; r < list_.RowCount(); ++r) rows.push_back(list_.Text(r, 0));
  state.SetItems(kPointList, rows);
}

void ToolTesselateDlg::OnControlChanged(int id, platform::DialogState&) {
  // The empty context makes Generate fall back to the attached document.
  DocContext none;
  if (id == kGenerate) Generate(none);
  else if (id == kClose) Hide();
}

// Hides instead of destroying, so the points stay for the next Show.
bool ToolTesselateDlg::OnOK(platform::DialogState&, std::string&) {
  Hide();
  return true;
}

// A context that brings a surface wins over the attached document. With neither, the result may
// have no surface, so callers check for one.
DocContext ToolTesselateDlg::Context(DocContext& given) const {
  if (given.surface) return given;
  if (document_) return document_->GetContext();
  return given;
}

void ToolTesselateDlg::Changed() { GetWindowHost().ToolWindowChanged(*this); }

void ToolTesselateDlg::Show() {
  // One-time setup: later calls just make the window visible again and refresh it.
  if (!initialised_) {
    // From its first showing on the window serves its menus and takes scripted input.
    menus_ = std::make_unique<MenuCommandScope>(table_, std::initializer_list<unsigned>{kMenuBar, kPointMenu});
    platform::ModelessDialogs::Register(*this, state_);
    // The present flags serve as the default when the profile has no entry.
    displayFlags_ = platform::GetProfile().GetInt(kProfileSection, kProfileKey, displayFlags_);
    // Has to come before the Refresh below, which fills this list.
    tesselation_.SetupPointList(list_);
    initialised_ = true;
  }
  // Set before Refresh, so that the host already sees a visible window when it is notified.
  visible_ = true;
  Refresh();
}

// The display flags reach the profile here, not when they are toggled.
void ToolTesselateDlg::Hide() {
  visible_ = false;
  platform::GetProfile().WriteInt(kProfileSection, kProfileKey, displayFlags_);
  Changed();
}

// Moves the edit texts into the members. On a bad number the user gets the message and the caller
// must give up its action.
bool ToolTesselateDlg::ReadEdits() {
  platform::DataExchange dx(state_, true);
  DoDataExchange(dx);
  if (!dx.Failed()) return true;
  platform::GetHost().MessageBox(dx.Message(), platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                                 "Surface Tesselation");
  return false;
}

// Translates rows through the pairs stored at the last Refresh, so the result still names the same
// points if the tesselation has been re-sorted since. Rows beyond that table are skipped.
std::vector<TesselationData::StrokeOrder> ToolTesselateDlg::SelectedPairs() const {
  std::vector<TesselationData::StrokeOrder> pairs;
  for (int row : list_.SelectedRows())
    if (static_cast<size_t>(row) < rowPairs_.size()) pairs.push_back(rowPairs_[static_cast<size_t>(row)]);
  return pairs;
}

// Carries selection and focus across a rebuild. If the point (stroke 1, order 0) was selected in
// row 2 and now sits in row 3, row 3 becomes selected.
void ToolTesselateDlg::Refresh() {
  // Must be read before the list and the pair table are overwritten below.
  const std::vector<TesselationData::StrokeOrder> kept = SelectedPairs();
  const int focus = list_.FocusRow();
  const TesselationData::StrokeOrder focusPair =
      focus >= 0 && static_cast<size_t>(focus) < rowPairs_.size() ? rowPairs_[static_cast<size_t>(focus)]
                                                                   : TesselationData::StrokeOrder{};
  tesselation_.FillPointList(list_);
  const int count = static_cast<int>(tesselation_.Points().size());
  rowPairs_.assign(static_cast<size_t>(count), {});
  std::vector<int> rows;
  int newFocus = -1;
  for (int i = 0; i < count; ++i) {
    rowPairs_[static_cast<size_t>(i)] = tesselation_.GetStrokeAndOrder(i);
    for (const auto& p : kept)
      if (SamePair(p, rowPairs_[static_cast<size_t>(i)])) {
        rows.push_back(i);
        break;
      }
    // With no focused row focusPair is a mere default value, so it isn't compared. The first match
    // wins.
    if (focus >= 0 && newFocus < 0 && SamePair(focusPair, rowPairs_[static_cast<size_t>(i)])) newFocus = i;
  }
  // Comes after the list is filled, because rows are checked against the current row count.
  list_.SetSelectedRows(std::move(rows));
  list_.SetFocusRow(newFocus);
  // A hidden preview isn't rendered, which spares work on each stroke point.
  if (preview_ && preview_->Visible()) preview_->Render();
  Changed();
}

// Applies the menu's enabling rule first, so a key can't run a greyed entry: without a renderer
// the Generate command returns false here.
bool ToolTesselateDlg::RunCommand(unsigned id) {
  DocContext none;
  DocContext context = Context(none);
  CmdUI ui;
  ui.id = id;
  if (!table_.Update(id, context, ui) || !ui.enabled) return false;
  return table_.Run(id, context);
}

std::vector<int> ToolTesselateDlg::SelectedStrokes() const {
  // The set folds points of one stroke together: three selected points of stroke 4 and one of
  // stroke 2 give {2, 4}.
  std::set<int> strokes;
  for (const auto& p : SelectedPairs()) strokes.insert(p.stroke);
  return {strokes.begin(), strokes.end()};
}

// ---- the commands ----

void ToolTesselateDlg::Load() {
  const platform::FileDialogResult file = AskFile(false, "Load Tesselation");
  if (!file.ok) return;
  std::string problem;
  // The text is filled apart from the code, so a successful load can still have something to
  // report, as the last branch shows.
  const int code = tesselation_.Load(file.path, &problem);
  if (code == kFileCannotOpen) Message("Error opening file " + file.path);
  else if (code != kFileOk) Message("Error reading file " + file.path + (problem.empty() ? "" : "\n" + problem));
  else if (!problem.empty()) Message(problem);
  // The old pairs could match points of the loaded tesselation and select them by accident.
  list_.SetSelectedRows({});
  Refresh();
}

void ToolTesselateDlg::Save() {
  const platform::FileDialogResult file = AskFile(true, "Save Tesselation");
  if (!file.ok) return;
  std::string error;
  if (tesselation_.Save(file.path, &error) != kFileOk) Message("Error opening file " + file.path);
}

// Looks up the present index of each selected pair, in row order. Pairs that no longer exist are
// left out, so the result can be shorter than the selection.
std::vector<int> ToolTesselateDlg::SelectedPoints() const {
  std::vector<int> indices;
  const auto& points = tesselation_.Points();
  for (const auto& p : SelectedPairs())
    for (size_t i = 0; i < points.size(); ++i)
      if (points[i].stroke == p.stroke && points[i].order == p.order) {
        indices.push_back(static_cast<int>(i));
        break;
      }
  return indices;
}

void ToolTesselateDlg::DeleteSelected() {
  std::vector<int> indices = SelectedPoints();
  if (indices.empty()) return;
  // All indexes go in one call, since deleting one at a time would shift those that follow.
  tesselation_.DeletePoints(indices);
  list_.SetSelectedRows({});
  Refresh();
}

void ToolTesselateDlg::ClearAll() {
  // Any answer but Yes keeps the points.
  if (platform::AfxMessageBox("Delete all points?", platform::MessageButtons::YesNo, platform::MessageIcon::Question) !=
      platform::IDYES)
    return;
  tesselation_.Clear();
  list_.SetSelectedRows({});
  Refresh();
}

void ToolTesselateDlg::ScaleAltitudes() {
  const auto d = altitudeScale_.Ask();
  // No value means the user cancelled.
  if (!d) return;
  tesselation_.ScaleAltitudes(d->value);
  Refresh();
}

void ToolTesselateDlg::SpanAltitudes() {
  DoubleValEntryDlg d("Enter Altitude Span", "Low:", 0.0, "High:", 1.0, 508);
  if (d.DoModal() != platform::IDOK) return;
  tesselation_.SpanAltitudes(d.value1, d.value2);
  Refresh();
}

// One selected point can be given a new position and height; several share one new height and keep
// their positions.
void ToolTesselateDlg::SetHeight() {
  const std::vector<TesselationData::StrokeOrder> pairs = SelectedPairs();
  if (pairs.empty()) return;
  if (pairs.size() == 1) {
    TessPoint p;
    if (!tesselation_.GetPointByStroke(pairs[0].stroke, pairs[0].order, p)) return;
    // The height comes first in this call, ahead of x and y; the dialog edits the copy, which is
    // written back once confirmed.
    if (!AskPointPosition(p.z, p.x, p.y)) return;
    tesselation_.SetPointByStroke(pairs[0].stroke, pairs[0].order, p);
  } else {
    const auto d = pointHeight_.Ask();
    if (!d) return;
    // By pair, as every change re-sorts the list.
    for (const auto& pair : pairs) {
      TessPoint p;
      // Fetching the whole point first preserves its other values when it is stored again.
      if (!tesselation_.GetPointByStroke(pair.stroke, pair.order, p)) continue;
      p.z = d->value;
      tesselation_.SetPointByStroke(pair.stroke, pair.order, p);
    }
  }
  Refresh();
}

void ToolTesselateDlg::RescaleXY() {
  DoubleValEntryDlg d("Enter Scaling Values", "X Scale:", 1.0, "Y Scale", 1.0, 508);
  if (d.DoModal() != platform::IDOK) return;
  tesselation_.ScaleXY(d.value1, d.value2);
  Refresh();
}

void ToolTesselateDlg::OffsetXY() {
  DoubleValEntryDlg d("Enter Offset Values", "X Offset:", 0.0, "Y Offset", 0.0, 509);
  if (d.DoModal() != platform::IDOK) return;
  tesselation_.OffsetXY(d.value1, d.value2);
  Refresh();
}

// One selected point is enough to shift its whole stroke. An entry of 10 adds 10 when raising and
// -10 when lowering, and a negative entry reverses the direction.
void ToolTesselateDlg::OffsetStrokes(int sign) {
  const std::vector<int> strokes = SelectedStrokes();
  if (strokes.empty()) {
    Message("No strokes are selected");
    return;
  }
  const auto d = (sign > 0 ? raiseOffset_ : lowerOffset_).Ask();
  if (!d) return;
  tesselation_.OffsetStroke(strokes, sign > 0 ? d->value : -d->value);
  Refresh();
}

void ToolTesselateDlg::ScaleStrokeAltitude() {
  const std::vector<int> strokes = SelectedStrokes();
  if (strokes.empty()) {
    Message("No strokes are selected");
    return;
  }
  const auto d = strokeAltitudeScale_.Ask();
  if (!d) return;
  // Acts on whole strokes too, not just on the selected points.
  tesselation_.ScaleStrokeAltitude(strokes, d->value);
  Refresh();
}

void ToolTesselateDlg::LoftStroke(DocContext& given) {
  const std::vector<TesselationData::StrokeOrder> pairs = SelectedPairs();
  if (pairs.empty()) return;
  // When several strokes are selected, the one of the topmost selected row is taken.
  const int stroke = pairs[0].stroke;
  const std::vector<int> indices = tesselation_.StrokePoints(stroke);
  if (indices.size() < 2) {
    Message("A stroke must have at least existing two points to loft it");
    return;
  }
  const DocContext context = Context(given);
  ToolTesselateLoftDlg editor;
  editor.SetSurface(context.surface);
  // The editor works on copies, so cancelling leaves the stroke untouched.
  for (int i : indices) editor.points.push_back(tesselation_.Points()[static_cast<size_t>(i)]);
  // Goes through the window host, which can run the editor in its own way instead of the default
  // modal call.
  if (GetWindowHost().RunProfileEditor(editor) == platform::IDOK) {
    // The old stroke goes first, so that the edited points replace it instead of joining it.
    tesselation_.DeleteStrokes({stroke});
    tesselation_.AppendPoints(editor.points);
    list_.SetSelectedRows({});
  }
  Refresh();
}

void ToolTesselateDlg::DeleteSelectedStroke() {
  const std::vector<int> strokes = SelectedStrokes();
  if (strokes.empty()) {
    Message("No strokes are selected");
    return;
  }
  tesselation_.DeleteStrokes(strokes);
  list_.SetSelectedRows({});
  Refresh();
}

// Reading the edits comes first, so a bad number stops the render.
void ToolTesselateDlg::Generate(DocContext& given) {
  if (!ReadEdits()) return;
  DocContext context = Context(given);
  // The Generate button calls this directly, past the command's enabling rule, so the renderer is
  // tested again.
  if (!context.surface || !Renderer()) return;
  // The triangles the overlay hides when flag 8 is set are the ones the render leaves out.
  Renderer()(context, tesselation_, (displayFlags_ & kHideFlatTriangles) != 0);
  Refresh();
}

void ToolTesselateDlg::ToggleDisplayFlag(int flag) {
  // Flips one bit and leaves the others: 7 with flag 8 becomes 15, and 7 again the next time. The
  // points don't change, so a redraw of the overlay is enough and no Refresh is needed.
  displayFlags_ ^= flag;
  DocContext none;
  if (DocContext c = Context(none); c.view) c.view->InvalidateOverlay();
  Changed();
}

void ToolTesselateDlg::Toggle3DView() {
  if (!ReadEdits()) return;
  // Built on first use and kept while hidden, so later calls just switch its visibility.
  if (!preview_) {
    preview_ = std::make_unique<ToolTesselateOpenGLPreviewDlg>(*this);
    preview_->Reset();
  }
  preview_->SetVisible(!preview_->Visible());
}

// The stored functions capture this, so the window must stay at its address as long as the table
// is in use.
void ToolTesselateDlg::RegisterCommands() {
  // Wraps members that need no context; those that take a context or a sign are registered
  // directly.
  auto add = [this](unsigned id, void (ToolTesselateDlg::*op)()) {
    table_.SetOperation(id, [this, op](DocContext&) { (this->*op)(); });
  };
  add(cmd::kCmdTessLoad, &ToolTesselateDlg::Load);
  add(cmd::kCmdTessSave, &ToolTesselateDlg::Save);
  add(cmd::kCmdTessClose, &ToolTesselateDlg::Hide);
  add(cmd::kCmdTessDeleteSelected, &ToolTesselateDlg::DeleteSelected);
  add(cmd::kCmdTessClearAll, &ToolTesselateDlg::ClearAll);
  add(cmd::kCmdTessScaleAltitudes, &ToolTesselateDlg::ScaleAltitudes);
  add(cmd::kCmdTessSpanAltitudes, &ToolTesselateDlg::SpanAltitudes);
  add(cmd::kCmdTessSetHeight, &ToolTesselateDlg::SetHeight);
  add(cmd::kCmdTessRescaleXY, &ToolTesselateDlg::RescaleXY);
  add(cmd::kCmdTessOffsetXY, &ToolTesselateDlg::OffsetXY);
  table_.SetOperation(cmd::kCmdTessRaiseStroke, [this](DocContext&) { OffsetStrokes(+1); });
  table_.SetOperation(cmd::kCmdTessLowerStroke, [this](DocContext&) { OffsetStrokes(-1); });
  add(cmd::kCmdTessScaleStrokeAltitude, &ToolTesselateDlg::ScaleStrokeAltitude);
  table_.SetOperation(cmd::kCmdTessLoftStroke, [this](DocContext& c) { LoftStroke(c); });
  add(cmd::kCmdTessDeleteSelectedStroke, &ToolTesselateDlg::DeleteSelectedStroke);
  table_.SetOperation(cmd::kCmdTessGenerate, [this](DocContext& c) { Generate(c); });
  table_.SetUpdateRule(cmd::kCmdTessGenerate, [](DocContext&, CmdUI& ui) { ui.Enable(HasTesselationRenderer()); });
  // Nothing makes a selection from a tesselation: the entry stays disabled.
  table_.DeclareRow(cmd::kCmdTessCreateSelection);
  const std::pair<unsigned, int> toggles[] = {{cmd::kCmdTessShowPoints, kShowPoints},
                                              {cmd::kCmdTessShowStrokes, kShowStrokes},
                                              {cmd::kCmdTessShowGrid, kShowTriangles},
                                              {cmd::kCmdTessHideFlatTriangles, kHideFlatTriangles}};
  for (const auto& [id, flag] : toggles) {
    // The stored functions outlive the loop, so each captures its own copy of the flag.
    const int f = flag;
    table_.SetOperation(id, [this, f](DocContext&) { ToggleDisplayFlag(f); });
    // Evaluated at each update, so the check mark follows the flags however they were changed.
    table_.SetUpdateRule(id, [this, f](DocContext&, CmdUI& ui) { ui.SetCheck((displayFlags_ & f) != 0); });
  }
  add(cmd::kCmdTess3DView, &ToolTesselateDlg::Toggle3DView);
  table_.SetUpdateRule(cmd::kCmdTess3DView,
                       [this](DocContext&, CmdUI& ui) { ui.SetCheck(preview_ && preview_->Visible()); });
}

// ---- the one window ----

ToolTesselateDlg& GetToolTesselateDlg() { return gWindow.Get(); }

// Looks without creating the window, which lets drawing code ask cheaply.
bool HasToolTesselateDlg() { return gWindow.Peek() != nullptr; }

// References obtained earlier from GetToolTesselateDlg must not be used after this.
void ResetToolTesselateDlg() { gWindow.Reset(); }

}  // namespace Tesselation
