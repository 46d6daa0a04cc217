// The view of the document: the texture at a zoom, the selection outline, the grid overlays and
// the current mouse tool's marks.
//
// FerrowView is the Qt-free model of the one view: it owns the zoom and the current texture
// shader choice, decides whether the shader or the document's lighting colours the surface
// (ShadeRegion), and rebuilds its display layers when operations ask. What it needs of the window
// on screen (invalidating, the client size, the scroll position) goes through a ViewWindow; the
// Qt widget in app/ is one, tests use a headless one or none.
#pragma once

#include <memory>
#include <string>

#include "core/surface_owner.h"

class FerrowDoc;
class SurfMap;

// What the view model asks of its window.
class ViewWindow {
 public:
  virtual ~ViewWindow() = default;
  // The layers changed in this client rectangle (or everywhere): repaint them.
  virtual void InvalidateRect(int x0, int y0, int x1, int y1) = 0;
  virtual void InvalidateAll() = 0;
  // The zoom changed: the window's title and scroll sizes follow.
  virtual void ZoomChanged(double zoom) {}
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual int ScrollX() const { return 0; }
  virtual int ScrollY() const { return 0; }
};

class FerrowView : public SurfaceView {
 public:
  static constexpr double kMinZoom = 0.0625;
  static constexpr double kMaxZoom = 16.0;
  // The document update hint that rebuilds the display.
  static constexpr int kHintRefresh = 256;

  explicit FerrowView(FerrowDoc* document);
  ~FerrowView() override;

  FerrowDoc* GetDocument() const { return document_; }
  SurfMap* GetMap() const;
  void SetWindow(ViewWindow* window) { window_ = window; }
  ViewWindow* GetWindow() const { return window_; }

  // Recomputes the texture in the sample rectangle (rows from the bottom, half-open) with the
  // current shader, or with the document's lighting when there is none. 0, or -1.
  int ShadeRegion(int x0, int y0, int x1, int y1, bool progress) override;

  // A document update: hint 256 refreshes the display; every other hint is ignored.
  void OnUpdate(int hint);
  // Clears the cancel state, rebuilds the whole display and repaints it.
  void RefreshDisplay();
  // Rebuilds the display layers for a client rectangle (any corner order); draws nothing.
  void RenderRegion(int x0, int y0, int x1, int y1);
  // A negative x1 or y1 stands for the layer's width or height.
  void RedrawRect(int x0, int y0, int x1, int y1);

  double GetZoom() const { return zoom_; }
  // Clamps to 1/16..16 (not a number gives 1/16); no redraw.
  void SetZoom(double zoom);
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomFullSize();
  void OnZoomArbitrary();
  void OnRecomputeLighting();

  // How often the whole display was rebuilt (tests and the paint counter).
  int RefreshCount() const { return refreshCount_; }

  int GetShaderIndex() const { return shaderIndex_; }

 private:
  void AfterZoomCommand();

  FerrowDoc* document_;
  ViewWindow* window_ = nullptr;
  double zoom_ = 1.0;
  int shaderIndex_ = 0;
  int refreshCount_ = 0;
};

// The zoom steps of Zoom In and Zoom Out: whole numbers 1..16 and their reciprocals.
double ZoomInStep(double zoom);
double ZoomOutStep(double zoom);
