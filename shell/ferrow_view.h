// The view of the document: the texture at a zoom, the selection outline, the grid overlays and
// the current mouse tool's marks.
//
// FerrowView is the Qt-free model of the one view. It owns six layers of the client size
// (VideoBuffers, 32-bit B, G, R, A; row 0 of every layer is the BOTTOM row of the window, while
// client coordinates count y downward from the top):
//   display   the texture at the zoom and scroll, the window colour outside the surface;
//   selection 255 - the selection byte per pixel; in the area being painted, the stripe pattern;
//   outline   0xFFFFFFFF on the unselected side of the selection's border, else 0;
//   overlay   the grids, drawn with the key 0x7F000000 where nothing was drawn;
//   overlay mask  0x00FFFFFF where the overlay holds a drawn pixel;
//   compose   what goes to the screen: display with the outline and the overlay merged in.
// The surface sits at the window's top-left corner with its north edge at the top.
//
// The model owns the zoom (1/16..16 display pixels per sample), the last cursor position, the
// current shader choice and the one ToolEvent it reuses for every call on the current mouse tool
// (held by the main frame). What it needs of the window on screen (invalidating, the scroll
// position, capture, the context menu) goes through a ViewWindow; the Qt widget in app/ is one,
// tests use a scripted one or none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/command_table.h"
#include "core/surface_owner.h"
#include "core/tool_view.h"
#include "core/video_buffer.h"
#include "tools/mouse_tool.h"

class FerrowDoc;
class TextureShader;
class TextureShaderFactory;
class SurfMap;
class MainFrameWnd;

// What the view model asks of its window.
class ViewWindow {
 public:
  virtual ~ViewWindow() = default;
  // The layers changed in this client rectangle (or everywhere): repaint without erasing.
  virtual void InvalidateRect(int x0, int y0, int x1, int y1) = 0;
  virtual void InvalidateAll() = 0;
  // Only what is drawn over the layers changed (the read-out at the cursor): repaint them as
  // they are.
  virtual void RepaintOverlays() { InvalidateAll(); }
  // The zoom changed: the scroll sizes and the frame's title follow.
  virtual void ZoomChanged(double zoom) {}
  virtual int ScrollX() const { return 0; }
  virtual int ScrollY() const { return 0; }
  // Largest scroll positions (0 when the surface fits).
  virtual int ScrollLimitX() const { return 0; }
  virtual int ScrollLimitY() const { return 0; }
  virtual void SetScrollPosition(int x, int y) {}
  // The scroll ranges: the largest positions (0 when the surface fits) and the page steps (the
  // client size). The window clamps its positions to them.
  virtual void SetScrollRanges(int limitX, int limitY, int pageX, int pageY) {}
  // The system window colour, 0x00BBGGRR.
  virtual uint32_t WindowColour() const { return 0xFFFFFF; }
  virtual void CaptureMouse() {}
  virtual void ReleaseMouse() {}
  // Opens the first popup of a menu resource at a client point.
  virtual void ShowContextMenu(unsigned menuId, int clientX, int clientY) {}
  // A client pixel in screen pixels (unchanged without a screen).
  virtual void ClientToScreen(int& x, int& y) const {}
};

class FerrowView : public SurfaceView, public ToolView {
 public:
  static constexpr double kMinZoom = 0.0625;
  static constexpr double kMaxZoom = 16.0;
  // The document update hint that rebuilds the display.
  static constexpr int kHintRefresh = 256;
  // The overlay layer's value where nothing was drawn: drawing never produces alpha 0x7F.
  static constexpr uint32_t kOverlayKey = 0x7F000000u;
  static constexpr unsigned kContextMenu = 221;
  static constexpr int kTimerPeriodMs = 200;

  explicit FerrowView(FerrowDoc* document);
  ~FerrowView() override;

  FerrowDoc* GetDocument() const { return document_; }
  SurfMap* GetMap() const;
  void SetWindow(ViewWindow* window) { window_ = window; }
  ViewWindow* GetWindow() const { return window_; }
  // The main frame whose current tool and options bar receive the input (not owned).
  void SetFrame(MainFrameWnd* frame) { frame_ = frame; }
  MainFrameWnd* GetFrame() const { return frame_; }

  // ---- redrawing ----
  // Recomputes the texture in the sample rectangle (rows from the bottom, half-open) with the
  // current shader, or with the document's lighting when there is none. 0, or -1.
  int ShadeRegion(int x0, int y0, int x1, int y1, bool progress) override;
  // A document update: hint 256 refreshes the display; every other hint is ignored.
  void OnUpdate(int hint);
  // Clears the cancel state, rebuilds the whole display and repaints it.
  void RefreshDisplay();
  // Fills the display with the window colour, renders the whole client area, invalidates it.
  void RedrawAll() override;
  // Rebuilds the display, selection, outline and overlay layers for a client rectangle (any
  // corner order, right and bottom excluded); draws nothing to the window.
  void RenderRegion(int x0, int y0, int x1, int y1);
  // Clamps to the layers and renders; a negative x1 or y1 stands for the layer's width or height,
  // all four negative first fill the display with the window colour.
  void RedrawRect(int x0, int y0, int x1, int y1) override;
  // Re-shades and redraws the samples within (rx, ry) of (x, y) (rows from the bottom). 0 when the
  // area misses the surface, else 1.
  int RefreshMapArea(int x, int y, int rx, int ry) override;

  // ---- the window ----
  // A new client size: rebuilds the layers (nothing when the width is below 1 or unchanged).
  void OnSize(int width, int height);
  void GetClientSize(int& width, int& height) const override {
    width = clientWidth_;
    height = clientHeight_;
  }
  void GetScrollPosition(int& x, int& y) const override;
  // Both positions clamped to 0..their limits, then RefreshDisplay.
  void ScrollToPosition(int x, int y) override;
  // A scroll bar moved: re-render for the new position.
  void OnScroll();
  // Composes the frame to draw for the paint rectangle P (client coordinates): compose = display;
  // with an active selection the stripe pattern fills P of the selection layer at the crawl
  // origin and the outline is merged, and the crawl counter advances; then the overlay merge.
  void ComposeFrame(int left, int top, int right, int bottom);
  const VideoBuffer& ComposeLayer() const { return compose_; }
  const VideoBuffer& DisplayLayer() const { return display_; }
  const VideoBuffer& SelectionLayer() const { return selection_; }
  const VideoBuffer& OutlineMask() const { return outlineMask_; }
  const VideoBuffer& OverlayLayer() const { return overlay_; }
  const VideoBuffer& OverlayMask() const { return overlayMask_; }
  bool OverlayDrawn() const { return overlayDrawn_; }
  int CrawlCounter() const { return crawl_; }
  // The selection outline crawls (an active selection): the window repaints on the view's timer.
  bool OutlineCrawls() const;
  // Scroll sizes for the paint: trunc(W x zoom), trunc(H x zoom).
  void GetScrollSizes(int& width, int& height) const;
  // Tells the window the scroll ranges of the surface at the current zoom and client size. Runs
  // on every zoom, client size and whole redraw, so a surface of a new size (open, New, a recent
  // file, a drop, a resize command) scrolls at once.
  void UpdateScrollRanges();

  // ---- zoom ----
  double GetZoom() const override { return zoom_; }
  // Clamps to 1/16..16 (not a number gives 1/16), tells the window; no redraw.
  void SetZoom(double zoom) override;
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomFullSize();
  void OnZoomArbitrary();
  void OnRecomputeLighting();

  // ---- the cursor ----
  // The position under client point (px, py) in samples and degrees.
  void UpdateCursorPosition(int px, int py);
  double CursorSampleX() const { return cursorX_; }
  double CursorSampleY() const { return cursorY_; }
  double CursorLatitude() const { return cursorLat_; }
  double CursorLongitude() const { return cursorLon_; }
  // The read-out of the settings' "DispPosn" format; empty outside the surface or with 0.
  std::string GetCursorText() const;
  // Client pixel of a sample (y in rows from the TOP), clamped to the client; true when inside.
  bool SampleToClient(double sx, double sy, int& cx, int& cy) const override;
  bool LatLonToClient(double longitude, double latitude, int& cx, int& cy) const override;

  // ---- input, forwarded to the current tool ----
  bool OnLButtonDown(uint32_t flags, int px, int py);
  bool OnLButtonUp(uint32_t flags, int px, int py);
  bool OnRButtonDown(uint32_t flags, int px, int py);
  bool OnRButtonUp(uint32_t flags, int px, int py);
  bool OnMButtonDown(uint32_t flags, int px, int py);
  bool OnMButtonUp(uint32_t flags, int px, int py);
  bool OnMouseMove(uint32_t flags, int px, int py);
  // The point as the wheel message gives it (a screen point): the tool receives it, but the
  // cursor position and its read-out keep the last client point. Always handled.
  bool OnMouseWheel(uint32_t flags, int px, int py);
  // False: the window runs its default key handling.
  bool OnKeyDown(int key, int repeat, uint32_t flags);
  bool OnKeyUp(int key, int repeat, uint32_t flags);
  bool OnChar(int key, int repeat, uint32_t flags);
  bool OnSetCursor();
  // A context-menu request at a client point (fromKeyboard: no point). When no tool takes it the
  // window opens menu 221 there, or at (5, 5) for a keyboard request. True when a tool took it.
  bool OnContextMenu(int px, int py, bool fromKeyboard);
  // Called by the paint after the image: the tool's marks, with a copy of the last event, drawn
  // into `sink` (nothing is drawn without one).
  void DrawToolOverlay(ToolOverlay* sink);
  void InvalidateOverlay() override;
  ToolOverlay* Overlay() const override { return overlaySink_; }
  void ClientToScreen(int& x, int& y) const override;
  MouseTool::ToolEvent& GetEvent() { return *event_; }
  void RefreshShader() override;
  // Mouse capture and cursor on behalf of the tools.
  void CaptureMouse() override;
  void ReleaseMouse() override;

  // ---- shaders ----
  // The current texture shader: index 0 is the document's lighting (no shader object).
  int GetShaderIndex() const { return shaderIndex_; }
  TextureShader* GetShader() const { return shader_; }
  // False when the index is the current one or a factory is missing.
  bool SetShader(int index);
  // Texture menu entries cmd::kCmdShaderFirst + index.
  void OnSelectShader(unsigned id);
  // The entries of the Texture menu: (command id, text, checked), in registry order.
  struct ShaderEntry {
    unsigned id;
    std::string text;
    bool checked;
  };
  std::vector<ShaderEntry> ShaderMenuEntries() const;
  // Shader Setup: the current shader's setup, or the lighting sheet. Its dialog result.
  int SetupShading();
  void OnShaderSetup();
  bool ShaderSetupEnabled() const;

  // How often the whole display was rebuilt.
  int RefreshCount() const { return refreshCount_; }

 private:
  void AfterZoomCommand();
  void ResizeLayers(int width, int height);
  void FillDisplay();
  void RenderOverlay();
  MouseTool::MouseToolBase* CurrentTool() const;
  MouseTool::ToolEvent* MakeMouseEvent(uint32_t flags, int px, int py);
  // An event at the last cursor position with the given flags and point.
  MouseTool::ToolEvent CursorEvent(uint32_t flags, int px, int py);
  MouseTool::ToolEvent* MakeKeyEvent(int key, int repeat, uint32_t flags);
  template <typename Op>
  bool ForwardMouse(uint32_t flags, int px, int py, Op op);

  FerrowDoc* document_;
  ViewWindow* window_ = nullptr;
  MainFrameWnd* frame_ = nullptr;
  MouseTool::ClientPoint clientPoint_;
  double cursorX_ = 0, cursorY_ = 0;
  double cursorLat_ = 0, cursorLon_ = 0;
  // The impossible start value makes the first size message build the layers.
  int clientWidth_ = -37, clientHeight_ = -37;
  VideoBuffer compose_, overlayMask_, overlay_, display_, outlineMask_, selection_;
  bool overlayDrawn_ = false;
  double zoom_ = 1.0;
  int crawl_ = 0;
  int shaderIndex_ = 0;
  TextureShader* shader_ = nullptr;
  TextureShaderFactory* shaderFactory_ = nullptr;
  std::unique_ptr<MouseTool::ToolEvent> event_;
  ToolOverlay* overlaySink_ = nullptr;
  int refreshCount_ = 0;
};

// The view behind a command's context (the shell's views are FerrowViews); null without a view.
inline FerrowView* ViewOf(DocContext& context) { return static_cast<FerrowView*>(context.view); }

// The view's commands: refresh, lighting, zoom, shader choice and setup.
void RegisterViewCommands(CommandTable& table);

// The zoom steps of Zoom In and Zoom Out: whole numbers 1..16 and their reciprocals.
double ZoomInStep(double zoom);
double ZoomOutStep(double zoom);

// The 8 x 8 stripe pattern of the selection outline, rows top first, 1 black, 0 white.
extern const uint8_t kSelectionStripeRows[8];
