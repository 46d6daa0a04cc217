// The main frame's logic: the current mouse tool and its switching, the tool, brush size and brush
// shape commands with their check and enable rules, the toolbar and bar toggles, the status-bar
// texts, the window title with the view's zoom, and help.
//
// MainFrameWnd is Qt-free; the Qt main window (app/) is its FrameWindow, draws the bars and
// runs the frame's rows of the command table (RegisterFrameCommands) on the frame of the
// document's first view. The frame always has a current tool (a uitool::ToolNull from construction
// on) and owns it.
#pragma once

#include <memory>
#include <string>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "shell/help_mapper.h"
#include "tools/mouse_tool.h"
#include "tools/tool_options_bar.h"

class FerrowDoc;
class FerrowView;

// What the frame asks of its window.
class FrameWindow {
 public:
  virtual ~FrameWindow() = default;
  // The status bar's message pane.
  virtual void SetMessageText(const std::string& text) {}
  virtual void SetTitle(const std::string& title) {}
  // Shows or hides a bar by its id (MainFrameWnd::kMainToolbar ...).
  virtual void ShowBar(unsigned barId, bool visible) {}
  // File > Exit: closes the window (and so ends the program).
  virtual void Close() {}
};

class MainFrameWnd {
 public:
  static constexpr unsigned kMainToolbar = 0xE800;
  static constexpr unsigned kPaintToolbar = cmd::kCmdViewPaintingTools;
  static constexpr unsigned kToolBarCommand = cmd::kCmdViewToolBar;
  static constexpr unsigned kStatusBar = cmd::kCmdViewStatusBar;
  static constexpr unsigned kOptionsBar = 59397;
  static constexpr unsigned kPosnPane = cmd::kCmdStatusPosition;
  static constexpr unsigned kIdleMessage = 57345;
  static constexpr int kPosnPaneWidth = 170;
  // Brush commands.
  static constexpr unsigned kSquareBrush = cmd::kCmdBrushSquare;
  static constexpr unsigned kRoundBrush = cmd::kCmdBrushRound;
  static constexpr unsigned kEditBrush = cmd::kCmdEditPaintbrush;
  static constexpr unsigned kCustomPaint = cmd::kCmdCustomPaintTool;
  static constexpr unsigned kCustomClone = cmd::kCmdCustomCloneTool;
  static constexpr unsigned kExit = cmd::kCmdAppExit;

  MainFrameWnd(FerrowDoc* document, FerrowView* view);
  ~MainFrameWnd();

  void SetWindow(FrameWindow* window) { window_ = window; }
  // The options bar the tools lay their panes over (not owned; the frame's own when null).
  void SetToolOptionsBar(ToolOptionsBar* bar) { optionsBar_ = bar ? bar : &ownOptionsBar_; }
  ToolOptionsBar* GetToolOptionsBar() const { return optionsBar_; }
  MouseTool::MouseToolBase* GetCurrentTool() const { return tool_.get(); }
  int CurrentToolId() const;

  // Makes the tool of this id current: the current tool's own id gives the null tool (1), an id
  // without a factory gives the null tool and the caption "No Tool Options Available".
  void SetTool(int id);
  // Tells the current tool that the brush settings changed.
  void NotifyToolOptions();

  // The brush-option flags of the current tool (bits 2, 0 and 1 of its flags).
  bool BrushOptionFlag() const { return brushOption_; }
  bool BrushSizeFlag() const { return brushSize_; }
  bool BrushShapeFlag() const { return brushShape_; }
  const std::string& StatusHint() const { return statusHint_; }

  // The idle message (57345) is the tool's status hint; other ids give an empty text (the shell
  // then shows the command's prompt).
  std::string GetMessageString(unsigned id) const;
  // "<document title> @ N% - Ferrow" (N the truncated zoom percent); without `add` "Ferrow".
  std::string FrameTitle(bool add = true) const;
  void OnUpdateFrameTitle(bool add = true);

  // Help: maps context (1) to 15, index (3) to 1, finder (11) to 0, then opens the page.
  void WinHelp(int data, int command);
  static int MapHelpCommand(int command);

  bool IsBarVisible(unsigned barId) const;
  // Shows or hides a bar through the window (and keeps the View menu's check).
  void SetBarVisible(unsigned barId, bool visible);

  // The tool a command selects (0 when the command selects none).
  static int ToolForCommand(unsigned commandId);
  // The brush size a size command sets (0 for other ids), and the size command checked for a
  // brush height.
  static int SizeForCommand(unsigned commandId);
  static unsigned SizeCommandForHeight(int height);

  // The tool command was chosen: the custom tools first run the brush editor (Cancel keeps the
  // current tool as it is), then the command's tool becomes current (or the null tool).
  void OnToolCommand(unsigned commandId);
  void OnBrushSize(int size);
  void OnSquareBrush();
  void OnRoundBrush();
  void OnToggleMainToolbar();
  void OnTogglePaintToolbar();
  void OnToggleStatusBar();
  void OnExit();

  // A command's tooltip from the user-command registry: the text after the first line feed of
  // its definition's prompt, at most 80 characters. False (the window shows its own tooltip) when
  // no definition has the id or its tooltip is empty.
  static bool GetUserToolTip(unsigned commandId, std::string& text);

 private:
  MouseTool::ToolEvent FrameEvent(bool withSurface) const;
  void BrushChanged();

  FerrowDoc* document_;
  FerrowView* view_;
  FrameWindow* window_ = nullptr;
  ToolOptionsBar ownOptionsBar_;
  ToolOptionsBar* optionsBar_ = &ownOptionsBar_;
  std::unique_ptr<MouseTool::MouseToolBase> tool_;
  bool brushOption_ = false, brushSize_ = false, brushShape_ = false;
  std::string statusHint_ = "Ready";
  bool mainToolbarVisible_ = true, paintToolbarVisible_ = true, optionsBarVisible_ = true,
       statusBarVisible_ = true;
  HelpMapper helpMapper_;
};

// The frame of the document's first view, or null.
MainFrameWnd* FrameOf(DocContext& context);

// The frame's commands: the tools, brush shapes and sizes, the bars, Exit and help.
void RegisterFrameCommands(CommandTable& table);
