#include "shell/main_frame.h"

#include <cstdio>

#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "platform/host.h"
#include "tools/pan_zoom_null_tools.h"
#include "tools/surf_brush.h"
#include "tools/tool_manager.h"

namespace {

struct ToolCommand {
  unsigned command;
  int tool;
};

// The tool commands of the toolbars and the Select and Surface menus.
constexpr ToolCommand kToolCommands[] = {
    {32783, 15}, {32784, 24}, {32787, 21}, {32786, 18}, {33262, 17}, {33261, 16}, {33260, 22},
    {33270, 20}, {33263, 23}, {33285, 19}, {33063, 36}, {33061, 10}, {33238, 11}, {33241, 12},
    {33244, 14}, {33398, 38}, {33310, 25}, {33009, 31}, {33103, 34}, {33104, 32}, {33101, 37},
    {33102, 30}, {33144, 33},
};

struct SizeCommand {
  unsigned command;
  int size;
  int maxHeight;  // checked for heights up to this one (the last for any larger)
};

// The buttons read 5x5 to 50x50 while they set 5 to 51 samples.
constexpr SizeCommand kSizeCommands[] = {
    {33140, 5, 5}, {33139, 11, 11}, {33138, 21, 21}, {33137, 31, 31}, {33136, 41, 41}, {33135, 51, 1 << 30},
};

}  // namespace

MainFrameWnd::MainFrameWnd(FerrowDoc* document, FerrowView* view)
    : document_(document), view_(view), tool_(std::make_unique<uitool::ToolNull>()) {
  if (view_) view_->SetFrame(this);
}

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

MouseTool::ToolEvent MainFrameWnd::FrameEvent(bool withSurface) const {
  MouseTool::ToolEvent e;
  e.optionsBar = optionsBar_;
  e.view = view_;
  if (withSurface && document_) e.map = document_->GetSurface();
  return e;
}

void MainFrameWnd::SetTool(int id) {
  const int currentId = CurrentToolId();
  MouseTool::ToolEvent e = FrameEvent(false);
  if (tool_) {
    tool_->Deactivate(&e);
    tool_.reset();
  }
  if (id == currentId) id = uitool::ToolNull::kToolId;

  MouseTool::ToolCreateContext context{view_, document_};
  tool_.reset(MouseTool::MouseToolManager::Instance().CreateTool(id, &context));
  optionsBar_->SetWindowText("Tool Options");
  if (!tool_) {
    tool_ = std::make_unique<uitool::ToolNull>();
    optionsBar_->SetCaption("No Tool Options Available");
  }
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

std::string MainFrameWnd::FrameTitle(bool add) const {
  if (!add || !view_ || !document_) return "Ferrow";
  char zoom[32];
  std::snprintf(zoom, sizeof zoom, " @ %d%%", int(view_->GetZoom() * 100));
  return document_->GetTitle() + zoom + " - Ferrow";
}

void MainFrameWnd::OnUpdateFrameTitle(bool add) {
  if (window_) window_->SetTitle(FrameTitle(add));
}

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

unsigned MainFrameWnd::SizeCommandForHeight(int height) {
  for (const auto& s : kSizeCommands)
    if (height <= s.maxHeight) return s.command;
  return kSizeCommands[5].command;
}

void MainFrameWnd::BrushChanged() {
  GetCurrentBrush().Rebuild();
  NotifyToolOptions();
}

bool MainFrameWnd::OnCommand(unsigned id) {
  if (int tool = ToolForCommand(id)) {
    // The custom tools first run the brush editor; Cancel keeps the current tool as it is.
    if ((id == kCustomPaint || id == kCustomClone) && GetCurrentBrush().Edit() != 1) return true;
    SetTool(tool);
    return true;
  }
  if (int size = SizeForCommand(id)) {
    SurfBrush& b = GetCurrentBrush();
    b.width = b.height = size;
    BrushChanged();
    return true;
  }
  switch (id) {
    case kSquareBrush:
      GetCurrentBrush().Type &= ~(SurfBrush::kSoftEdge | SurfBrush::kRound);
      BrushChanged();
      return true;
    case kRoundBrush:
      GetCurrentBrush().Type |= SurfBrush::kSoftEdge | SurfBrush::kRound;
      BrushChanged();
      return true;
    case kEditBrush:
      GetCurrentBrush().Edit();
      return true;
    case kPaintToolbar:
      SetBarVisible(kPaintToolbar, !paintToolbarVisible_);
      return true;
    case kToolBarCommand: {
      const bool show = !mainToolbarVisible_;
      SetBarVisible(kMainToolbar, show);
      SetBarVisible(kOptionsBar, show);
      return true;
    }
    case kStatusBar:
      SetBarVisible(kStatusBar, !statusBarVisible_);
      return true;
    case kExit:
      if (window_) window_->Close();
      return true;
    case 57667:
    case 57671:
      WinHelp(0, 11);
      return true;
    case 57670:
      WinHelp(0, 1);
      return true;
    default:
      return false;
  }
}

bool MainFrameWnd::OnUpdateCommand(unsigned id, CmdUI& ui) {
  if (int tool = ToolForCommand(id)) {
    ui.Enable(true);
    ui.SetCheck(CurrentToolId() == tool);
    return true;
  }
  if (SizeForCommand(id)) {
    ui.Enable(brushSize_);
    ui.SetCheck(SizeCommandForHeight(GetCurrentBrush().height) == id);
    return true;
  }
  switch (id) {
    case kSquareBrush:
      ui.Enable(brushShape_);
      ui.SetCheck((GetCurrentBrush().Type & SurfBrush::kRound) == 0);
      return true;
    case kRoundBrush:
      ui.Enable(brushShape_);
      ui.SetCheck((GetCurrentBrush().Type & SurfBrush::kRound) != 0);
      return true;
    case kPaintToolbar:
      ui.Enable(true);
      ui.SetCheck(paintToolbarVisible_);
      return true;
    case kToolBarCommand:
      ui.Enable(true);
      ui.SetCheck(mainToolbarVisible_);
      return true;
    case kStatusBar:
      ui.Enable(true);
      ui.SetCheck(statusBarVisible_);
      return true;
    case kPosnPane:
      ui.Enable(true);
      ui.SetText(view_ ? view_->GetCursorText() : std::string());
      return true;
    case kEditBrush:
    case kExit:
    case 57667:
    case 57671:
    case 57670:
      ui.Enable(true);
      return true;
    default:
      return false;
  }
}
