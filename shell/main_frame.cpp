/*
 * Runs the main frame: the current mouse tool, the brush commands, the visibility of the bars, the
 * title and the help requests. Commands reach it through the table filled by
 * RegisterFrameCommands, which finds the frame by way of the document's view. A tool change goes
 * through SetTool, which retires the old tool, makes the new one and refreshes the status text and
 * options bar. Brush commands change the shared current brush and then have the tool update its
 * options.
 */
#include "shell/main_frame.h"

#include <cstdio>

#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "platform/host.h"
#include "shell/user_command.h"
#include "tools/pan_zoom_null_tools.h"
#include "tools/surf_brush.h"
#include "tools/tool_manager.h"

namespace {

// Ties a command to the tool id that the tool manager knows.
struct ToolCommand {
  unsigned command;
  int tool;
};

// The tool commands of the toolbars and the Select and Surface menus.
constexpr ToolCommand kToolCommands[] = {
    {cmd::kCmdPanTool, 15},
    {cmd::kCmdZoomTool, 24},
    {cmd::kCmdRectangleSelectionTool, 21},
    {cmd::kCmdFreehandSelectionTool, 18},
    {cmd::kCmdEllipseSelectionTool, 17},
    {cmd::kCmdColumnSelectionTool, 16},
    {cmd::kCmdRowSelectionTool, 22},
    {cmd::kCmdPolygonSelectionTool, 20},
    {cmd::kCmdMagicWandSelectionTool, 23},
    {cmd::kCmdMoveSelectionTool, 19},
    {cmd::kCmdCustomPaintTool, 36},
    {cmd::kCmdCustomCloneTool, 10},
    {cmd::kCmdFloodFillTool, 11},
    {cmd::kCmdGradientTool, 12},
    {cmd::kCmdPaintLineTool, 14},
    {cmd::kCmdSmudgeTool, 38},
    {cmd::kCmdTesselationTool, 25},
    {cmd::kCmdPaintTool, 31},
    {cmd::kCmdLowerTool, 34},
    {cmd::kCmdRaiseTool, 32},
    {cmd::kCmdBlurTool, 37},
    {cmd::kCmdSharpenTool, 30},
    {cmd::kCmdNoiseTool, 33},
};

struct SizeCommand {
  unsigned command;
  int size;
  int maxHeight;  // checked for heights up to this one (the last for any larger)
};

// The buttons read 5x5 to 50x50 while they set 5 to 51 samples.
constexpr SizeCommand kSizeCommands[] = {
    {cmd::kCmdBrushSize5, 5, 5},    {cmd::kCmdBrushSize11, 11, 11}, {cmd::kCmdBrushSize21, 21, 21},
    {cmd::kCmdBrushSize31, 31, 31}, {cmd::kCmdBrushSize41, 41, 41}, {cmd::kCmdBrushSize51, 51, 1 << 30},
};

constexpr size_t kToolTipLimit = 80;

}  // namespace

// Starts with the null tool, and SetTool falls back to it, so there is a tool object to call
// between tool changes.
MainFrameWnd::MainFrameWnd(FerrowDoc* document, FerrowView* view)
    : document_(document), view_(view), tool_(std::make_unique<uitool::ToolNull>()) {
  if (view_) view_->SetFrame(this);
}

// The tool is told to deactivate while the frame still exists. The view's link is cleared only if
// it still points here, so a frame that has taken over the view keeps it.
MainFrameWnd::~MainFrameWnd() {
  if (tool_) {
    MouseTool::ToolEvent e;
    e.optionsBar = optionsBar_;
    tool_->Deactivate(&e);
    tool_.reset();
  }
  if (view_ && view_->GetFrame() == this) view_->SetFrame(nullptr);
}

int MainFrameWnd::CurrentToolId() const {
  if (!tool_) return 0;
  MouseTool::ToolInfo info;
  tool_->GetInfo(&info);
  return info.id;
}

// The surface is looked up anew for each event that asks for it, so a tool gets the document's
// current one.
MouseTool::ToolEvent MainFrameWnd::FrameEvent(bool withSurface) const {
  MouseTool::ToolEvent e;
  e.optionsBar = optionsBar_;
  e.view = view_;
  if (withSurface && document_) e.map = document_->GetSurface();
  return e;
}

// Choosing the active tool again switches it off: with tool 15 active, SetTool(15) ends in the
// null tool. The current id must be read first, since the old tool is destroyed before the new one
// is created. The options bar must be set before the first call.
void MainFrameWnd::SetTool(int id) {
  const int currentId = CurrentToolId();
  MouseTool::ToolEvent e = FrameEvent(false);
  if (tool_) {
    tool_->Deactivate(&e);
    tool_.reset();
  }
  if (id == currentId) id = uitool::ToolNull::kToolId;

  MouseTool::ToolCreateContext context{view_, document_};
  // The frame takes ownership of the tool the manager returns.
  tool_.reset(MouseTool::MouseToolManager::Instance().CreateTool(id, &context));
  optionsBar_->SetWindowText("Tool Options");
  // An id for which the manager makes no tool ends in the null tool, and the caption says that
  // there are no options.
  if (!tool_) {
    tool_ = std::make_unique<uitool::ToolNull>();
    optionsBar_->SetCaption("No Tool Options Available");
  }
  // Activation gets an event without the surface; NotifyToolOptions at the end sends one that has
  // it.
  tool_->Activate(&e);

  MouseTool::ToolInfo info;
  tool_->GetInfo(&info);
  brushOption_ = (info.flags & MouseTool::kBrushOption) != 0;
  brushSize_ = (info.flags & MouseTool::kBrushSize) != 0;
  brushShape_ = (info.flags & MouseTool::kBrushShape) != 0;
  statusHint_ = info.statusText.empty() ? "Ready" : info.statusText;
  if (window_) window_->SetMessageText(statusHint_);
  NotifyToolOptions();
}

void MainFrameWnd::NotifyToolOptions() {
  if (!view_ || !tool_) return;
  MouseTool::ToolEvent e = FrameEvent(true);
  tool_->UpdateOptionsBar(&e, 0);
}

std::string MainFrameWnd::GetMessageString(unsigned id) const {
  if (id == kIdleMessage) return statusHint_.empty() ? "Ready" : statusHint_;
  return {};
}

// The zoom is cut to whole percent, not rounded: 1.5 gives " @ 150%" and 0.337 gives " @ 33%".
std::string MainFrameWnd::FrameTitle(bool add) const {
  if (!add || !view_ || !document_) return "Ferrow";
  char zoom[32];
  std::snprintf(zoom, sizeof zoom, " @ %d%%", int(view_->GetZoom() * 100));
  return document_->GetTitle() + zoom + " - Ferrow";
}

void MainFrameWnd::OnUpdateFrameTitle(bool add) {
  if (window_) window_->SetTitle(FrameTitle(add));
}

// Translates the numbers used by WinHelp callers into those of the help mapper: 11 becomes 0, 3
// becomes 1 and 1 becomes 15. Other values pass unchanged, so a 0 also means the search page.
int MainFrameWnd::MapHelpCommand(int command) {
  switch (command) {
    case 1: return HelpMapper::kContext;
    case 3: return HelpMapper::kContents;
    case 11: return HelpMapper::kFinder;
    default: return command;
  }
}

void MainFrameWnd::WinHelp(int data, int command) {
  platform::WaitCursor wait;
  // There is no compiled help viewer on this desktop; the help folder's pages serve every request.
  helpMapper_.ShowTopic(data, MapHelpCommand(command));
}

bool MainFrameWnd::IsBarVisible(unsigned barId) const {
  switch (barId) {
    case kMainToolbar: return mainToolbarVisible_;
    case kPaintToolbar: return paintToolbarVisible_;
    case kOptionsBar: return optionsBarVisible_;
    case kStatusBar: return statusBarVisible_;
    default: return false;
  }
}

// The state is recorded even without a window, so IsBarVisible answers the same either way. An
// unknown bar id changes nothing.
void MainFrameWnd::SetBarVisible(unsigned barId, bool visible) {
  switch (barId) {
    case kMainToolbar: mainToolbarVisible_ = visible; break;
    case kPaintToolbar: paintToolbarVisible_ = visible; break;
    case kOptionsBar: optionsBarVisible_ = visible; break;
    case kStatusBar: statusBarVisible_ = visible; break;
    default: return;
  }
  if (window_) window_->ShowBar(barId, visible);
}

// 0 means that the command selects no tool, so no row of the table may use it as a tool id.
int MainFrameWnd::ToolForCommand(unsigned commandId) {
  for (const auto& t : kToolCommands)
    if (t.command == commandId) return t.tool;
  return 0;
}

int MainFrameWnd::SizeForCommand(unsigned commandId) {
  for (const auto& s : kSizeCommands)
    if (s.command == commandId) return s.size;
  return 0;
}

// Takes the first row whose limit is not below the height, which needs the rows in ascending
// order. Height 8 gives the button for 11, and height 60 the last one.
unsigned MainFrameWnd::SizeCommandForHeight(int height) {
  for (const auto& s : kSizeCommands)
    if (height <= s.maxHeight) return s.command;
  return kSizeCommands[5].command;
}

// The brush is rebuilt before the tool updates its options, so the tool sees the finished brush.
void MainFrameWnd::BrushChanged() {
  GetCurrentBrush().Rebuild();
  NotifyToolOptions();
}

void MainFrameWnd::OnToolCommand(unsigned commandId) {
  const int tool = ToolForCommand(commandId);
  if (!tool) return;
  // The two custom tools open the brush editor first; any result but 1 leaves the current tool in
  // place.
  if ((commandId == kCustomPaint || commandId == kCustomClone) && GetCurrentBrush().Edit() != 1) return;
  SetTool(tool);
}

void MainFrameWnd::OnBrushSize(int size) {
  SurfBrush& b = GetCurrentBrush();
  b.width = b.height = size;
  BrushChanged();
}

// Clears the soft edge along with the round shape; the round command sets both.
void MainFrameWnd::OnSquareBrush() {
  GetCurrentBrush().Type &= ~(SurfBrush::kSoftEdge | SurfBrush::kRound);
  BrushChanged();
}

void MainFrameWnd::OnRoundBrush() {
  GetCurrentBrush().Type |= SurfBrush::kSoftEdge | SurfBrush::kRound;
  BrushChanged();
}

// Both bars take the new state of the main toolbar instead of being flipped one by one, so they
// end up alike even if they differed before.
void MainFrameWnd::OnToggleMainToolbar() {
  const bool show = !mainToolbarVisible_;
  SetBarVisible(kMainToolbar, show);
  SetBarVisible(kOptionsBar, show);
}

void MainFrameWnd::OnTogglePaintToolbar() { SetBarVisible(kPaintToolbar, !paintToolbarVisible_); }

void MainFrameWnd::OnToggleStatusBar() { SetBarVisible(kStatusBar, !statusBarVisible_); }

void MainFrameWnd::OnExit() {
  if (window_) window_->Close();
}

// The tip is the part of the prompt after its first line feed, cut to 80 characters: "Smooth the
// surface\nSmooth" gives "Smooth". A missing prompt, line feed or tip gives false and an empty
// text.
bool MainFrameWnd::GetUserToolTip(unsigned commandId, std::string& text) {
  text.clear();
  std::string prompt;
  if (!UserCommand::Registry::Instance().GetPrompt(commandId, prompt)) return false;
  const size_t feed = prompt.find('\n');
  if (feed == std::string::npos) return false;
  text = prompt.substr(feed + 1, kToolTipLimit);
  return !text.empty();
}

MainFrameWnd* FrameOf(DocContext& context) {
  FerrowView* view = ViewOf(context);
  return view ? view->GetFrame() : nullptr;
}

void RegisterFrameCommands(CommandTable& t) {
  // Every row runs on the frame of the document's first view and is disabled without one.
  auto add = [&t](unsigned id, std::function<void(MainFrameWnd&)> op,
                  std::function<void(MainFrameWnd&, CmdUI&)> rule = nullptr) {
    // The operation is captured by value because the table calls it after this function has
    // returned.
    t.SetOperation(id, [op](DocContext& c) {
      if (MainFrameWnd* f = FrameOf(c)) op(*f);
    });
    t.SetUpdateRule(id, [rule](DocContext& c, CmdUI& ui) {
      MainFrameWnd* f = FrameOf(c);
      // Set before the rule runs, so a rule may still disable the command although a frame exists.
      ui.Enable(f != nullptr);
      if (f && rule) rule(*f, ui);
    });
  };

  for (const auto& tc : kToolCommands) {
    const unsigned id = tc.command;
    const int tool = tc.tool;
    // A tool not built yet has no factory: its command is disabled like every unbuilt command.
    add(id, [id](MainFrameWnd& f) { f.OnToolCommand(id); },
        [tool](MainFrameWnd& f, CmdUI& ui) {
          // The check mark follows the active tool, so it goes away when the same command switches
          // the tool off.
          ui.Enable(MouseTool::MouseToolManager::Instance().FindFactory(tool) != nullptr);
          ui.SetCheck(f.CurrentToolId() == tool);
        });
  }
  for (const auto& sc : kSizeCommands) {
    const unsigned id = sc.command;
    const int size = sc.size;
    add(id, [size](MainFrameWnd& f) { f.OnBrushSize(size); }, [id](MainFrameWnd& f, CmdUI& ui) {
      ui.Enable(f.BrushSizeFlag());
      // Compares buttons and not sizes, so a brush whose height matches no button still checks the
      // next larger one.
      ui.SetCheck(MainFrameWnd::SizeCommandForHeight(GetCurrentBrush().height) == id);
    });
  }
  add(MainFrameWnd::kSquareBrush, &MainFrameWnd::OnSquareBrush, [](MainFrameWnd& f, CmdUI& ui) {
    ui.Enable(f.BrushShapeFlag());
    // Only the round bit decides between the two shape buttons; the soft edge plays no part.
    ui.SetCheck((GetCurrentBrush().Type & SurfBrush::kRound) == 0);
  });
  add(MainFrameWnd::kRoundBrush, &MainFrameWnd::OnRoundBrush, [](MainFrameWnd& f, CmdUI& ui) {
    ui.Enable(f.BrushShapeFlag());
    ui.SetCheck((GetCurrentBrush().Type & SurfBrush::kRound) != 0);
  });
  // The options are refreshed whatever the editor returns.
  add(MainFrameWnd::kEditBrush, [](MainFrameWnd& f) {
    GetCurrentBrush().Edit();
    f.NotifyToolOptions();
  });
  add(MainFrameWnd::kPaintToolbar, &MainFrameWnd::OnTogglePaintToolbar,
      [](MainFrameWnd& f, CmdUI& ui) { ui.SetCheck(f.IsBarVisible(MainFrameWnd::kPaintToolbar)); });
  // The command has an id of its own, apart from the id of the bar it shows.
  add(MainFrameWnd::kToolBarCommand, &MainFrameWnd::OnToggleMainToolbar,
      [](MainFrameWnd& f, CmdUI& ui) { ui.SetCheck(f.IsBarVisible(MainFrameWnd::kMainToolbar)); });
  add(MainFrameWnd::kStatusBar, &MainFrameWnd::OnToggleStatusBar,
      [](MainFrameWnd& f, CmdUI& ui) { ui.SetCheck(f.IsBarVisible(MainFrameWnd::kStatusBar)); });
  add(MainFrameWnd::kExit, &MainFrameWnd::OnExit);
  add(cmd::kCmdHelpTopics, [](MainFrameWnd& f) { f.WinHelp(0, 11); });
  add(cmd::kCmdDefaultHelp, [](MainFrameWnd& f) { f.WinHelp(0, 11); });
  // Asks for context 0, which the help index sends to the contents page.
  add(cmd::kCmdHelp, [](MainFrameWnd& f) { f.WinHelp(0, 1); });
  // The cursor read-out pane of the status bar.
  t.SetOperation(MainFrameWnd::kPosnPane, [](DocContext&) {});
  // Registered without the helper because the text comes from the view and needs no frame; without
  // a view the pane is blank.
  t.SetUpdateRule(MainFrameWnd::kPosnPane, [](DocContext& c, CmdUI& ui) {
    FerrowView* v = ViewOf(c);
    ui.SetText(v ? v->GetCursorText() : std::string());
  });
}
