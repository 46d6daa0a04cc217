// The "Surface Tesselation" window: the one tesselation of the program, its point list, the
// height and spacing of new points, and the commands of its menu bar (menu 507) and of the
// tesselation tool's point menu (508), which serves the same commands.
//
// ToolTesselateDlg holds everything the window does and knows nothing of widgets. It is one
// process-wide object (GetToolTesselateDlg), made the first time the tesselation tool is
// activated and kept for the program's run; hiding the window keeps everything. Its description
// (template 1604: the three edits, the point list, "&Generate" and "Close") carries the edits'
// texts; the program's window layer draws the window over it (a WindowHost), and until one is
// installed (tests, ferrow-batch) the window exists only as this description, whose fields a
// script types into (it is registered as a modeless dialog while it exists).
//
// The point list shows one row per point in list order. The rows the user selected stay on the
// points they show when the list is filled again (a new point with a smaller longitude moves
// every row below it), so that the commands on "the selected rows" act on the points the user
// picked.
//
// Rendering the tesselation into the heights is served by whoever registers a renderer
// (SetTesselationRenderer); until then "&Generate..." is disabled.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "core/kept_dialog.h"
#include "core/value_dialogs.h"
#include "mesh/tesselation.h"
#include "platform/dialog.h"

class DocHost;
class SurfMap;
struct DocContext;

namespace Tesselation {

class ToolTesselateDlg;
class ToolTesselateLoftDlg;
class ToolTesselateOpenGLPreviewDlg;

// Renders the tesselation into the context's surface: asks its own parameters, changes the
// heights through the surface-change road (undo, progress, refresh) and returns its code (0, -1
// cancelled). Triangles whose three corners are all at height 0 are left out when skipFlat holds.
using TesselationRenderer = std::function<int(DocContext& context, TesselationData& tesselation, bool skipFlat)>;
// Installs the renderer (an empty one removes it).
void SetTesselationRenderer(TesselationRenderer renderer);
bool HasTesselationRenderer();

// The point list: the rows as the tesselation fills them, the row data, and which rows are
// selected (ascending) and which has the focus.
class PointListModel : public PointListControl {
 public:
  void SetClientWidth(int width, int scrollArrowWidth) {
    width_ = width;
    arrow_ = scrollArrowWidth;
  }
  int ClientWidth() const override { return width_; }
  int ScrollArrowWidth() const override { return arrow_; }
  void SetColumns(const std::vector<PointListColumn>& columns) override { columns_ = columns; }
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  void RemoveLastRow() override;
  void AppendRow(const std::string& text, int data) override;
  void SetText(int row, int column, const std::string& text) override;

  const std::vector<PointListColumn>& Columns() const { return columns_; }
  // "" outside the rows or columns.
  std::string Text(int row, int column) const;
  int RowData(int row) const;
  const std::vector<int>& SelectedRows() const { return selected_; }
  // Rows outside the list are dropped; the focus stays.
  void SetSelectedRows(std::vector<int> rows);
  // The row becomes the only selected one and gets the focus, and the window scrolls to it.
  void SelectOnly(int row);
  int FocusRow() const { return focus_; }
  void SetFocusRow(int row) { focus_ = row; }
  // The row the window is to scroll into view next (-1 none); taking it clears it.
  int TakeScrollRequest();

 private:
  struct Row {
    std::vector<std::string> texts;
    int data = 0;
  };
  int width_ = 320, arrow_ = 16;
  std::vector<PointListColumn> columns_;
  std::vector<Row> rows_;
  std::vector<int> selected_;
  int focus_ = -1;
  int scrollTo_ = -1;
};

// What draws the tesselation windows; the program's window layer installs one.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // The tool window was shown or hidden, or what it shows changed.
  virtual void ToolWindowChanged(ToolTesselateDlg& window) {}
  // The tool window (and its preview) is about to go: nothing may keep them.
  virtual void ToolWindowClosing(ToolTesselateDlg& window) {}
  // Runs the stroke profile editor modally; IDOK or IDCANCEL. By default its description runs
  // through the host.
  virtual int RunProfileEditor(ToolTesselateLoftDlg& editor);
  // The 3-D preview was shown or hidden, or has a new frame to draw.
  virtual void PreviewChanged(ToolTesselateOpenGLPreviewDlg& preview) {}
};

WindowHost& GetWindowHost();
// Installs the window layer (not owned; null restores the headless one). Returns the previous.
WindowHost* SetWindowHost(WindowHost* host);

class ToolTesselateDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1604;
  enum Control : int {
    kPointList = 1295,
    kPointSpacing = 1296,
    kPointHeight = 1297,
    kHeightJitter = 1298,
    kGenerate = 1299,
    kClose = platform::IDOK,
  };
  static constexpr unsigned kMenuBar = 507;
  static constexpr unsigned kPointMenu = 508;
  static constexpr int kDefaultDisplayFlags = kShowPoints | kShowTriangles;
  // The profile value of the display flags.
  static constexpr const char* kProfileSection = "Settings";
  static constexpr const char* kProfileKey = "TessDisplay";

  ToolTesselateDlg();
  ~ToolTesselateDlg() override;

  // The least distance between the points of a stroke, in cells; the height of new points; the
  // amplitude of the random height added to the points of a stroke. Read from the edits by
  // ReadEdits.
  double pointSpacing = 10.0;
  double pointHeight = 0.0;
  double heightJitter = 0.0;

  TesselationData& Tesselation() { return tesselation_; }
  const TesselationData& Tesselation() const { return tesselation_; }
  PointListModel& PointList() { return list_; }
  int DisplayFlags() const { return displayFlags_; }
  void SetDisplayFlags(int flags) { displayFlags_ = flags; }
  // The edits' live texts (and the rest of the description's controls).
  platform::DialogState& State() { return state_; }
  // The table of menus 507 and 508.
  const CommandTable& Commands() const { return table_; }

  // The document the window works on (the tool's): commands run on its context when theirs has
  // no surface. Not owned; null detaches.
  void Attach(DocHost* document) { document_ = document; }
  DocHost* Document() const { return document_; }

  // The window shown: on the first showing the display flags come from the profile, the
  // list's columns are set up and filled, and the preview (if any) renders.
  void Show();
  // "&Close", the "Close" button, Cancel and Escape: hidden, and the display flags written to
  // the profile.
  void Hide();
  bool Visible() const { return visible_; }

  // The edits into pointSpacing, pointHeight and heightJitter. False, after the standard
  // validation message, when one holds no number.
  bool ReadEdits();
  // The point list filled again (the selection staying on its points) and the preview, when it
  // shows, rendered again.
  void Refresh();

  // A command of menus 507 and 508 on the window's own context, when it is enabled. True when it
  // ran.
  bool RunCommand(unsigned id);
  // The points the selected rows show, as indices into the tesselation's list, in row order.
  std::vector<int> SelectedPoints() const;
  // The distinct strokes of the points in the selected rows, ascending.
  std::vector<int> SelectedStrokes() const;

  ToolTesselateOpenGLPreviewDlg* Preview() const { return preview_.get(); }

  // The commands (also run by the tool's keys and point menu).
  void Load();
  void Save();
  void DeleteSelected();
  void ClearAll();
  void ScaleAltitudes();
  void SpanAltitudes();
  void SetHeight();
  void RescaleXY();
  void OffsetXY();
  // Raise (+1) or lower (-1) the selected rows' strokes.
  void OffsetStrokes(int sign);
  void ScaleStrokeAltitude();
  void LoftStroke(DocContext& context);
  void DeleteSelectedStroke();
  void Generate(DocContext& context);
  void ToggleDisplayFlag(int flag);
  void Toggle3DView();

  // The dialog description: the edits, the point list (a report list with the columns' titles),
  // "&Generate" and "Close".
  platform::DialogTemplate Template() const override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  bool OnOK(platform::DialogState& state, std::string& message) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;
  bool HasStandardButtons() const override { return false; }

 private:
  void RegisterCommands();
  DocContext Context(DocContext& given) const;
  // The (stroke, order) pairs of the selected rows, and of the focused row.
  std::vector<TesselationData::StrokeOrder> SelectedPairs() const;
  void Changed();

  TesselationData tesselation_;
  PointListModel list_;
  // The pair of the point each row showed at the last fill.
  std::vector<TesselationData::StrokeOrder> rowPairs_;
  int displayFlags_ = kDefaultDisplayFlags;
  bool visible_ = false;
  bool initialised_ = false;
  DocHost* document_ = nullptr;
  std::unique_ptr<ToolTesselateOpenGLPreviewDlg> preview_;
  platform::DialogState state_;
  CommandTable table_;
  std::unique_ptr<MenuCommandScope> menus_;
  // The values the prompts keep until the program exits.
  core::KeptDialog<SingleValEntryDlg> pointHeight_{"Enter Point Height", "Height:", 0.0, 512};
  core::KeptDialog<SingleValEntryDlg> raiseOffset_{"Enter Stroke Offset", "Offset:", 0.0, 510};
  core::KeptDialog<SingleValEntryDlg> lowerOffset_{"Enter Stroke Offset", "Offset:", 0.0, 510};
  core::KeptDialog<SingleValEntryDlg> altitudeScale_{"Enter Altitude Scaling Factor", "Scale:", 0.0, 517};
  core::KeptDialog<SingleValEntryDlg> strokeAltitudeScale_{"Enter Altitude Scaling Factor", "Scale:", 0.0, 518};
};

// The program's tool window, made on first use.
ToolTesselateDlg& GetToolTesselateDlg();
// Whether it was made yet.
bool HasToolTesselateDlg();
// Drops it (tests).
void ResetToolTesselateDlg();

}  // namespace Tesselation
