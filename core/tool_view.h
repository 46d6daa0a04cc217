// What mouse tools and commands below the shell may ask of the view: scrolling, zoom, capture and
// redrawing, so that nothing under shell/ names the view class.
#pragma once

class ToolOverlay;

class ToolView {
 public:
  virtual ~ToolView() = default;

  virtual void GetScrollPosition(int& x, int& y) const = 0;
  // Both positions clamped to the scroll range, then the display is rebuilt.
  virtual void ScrollToPosition(int x, int y) = 0;
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  virtual double GetZoom() const = 0;
  // Clamps to the view's zoom range and tells the window; no redraw.
  virtual void SetZoom(double zoom) = 0;
  // Renders the whole client area.
  virtual void RedrawAll() = 0;
  // Renders a client rectangle; all four negative: the whole client after clearing.
  virtual void RedrawRect(int x0, int y0, int x1, int y1) = 0;
  // Re-shades and redraws the samples within (rx, ry) of (x, y) (rows from the bottom); 0 when
  // the area misses the surface, else 1.
  virtual int RefreshMapArea(int x, int y, int rx, int ry) = 0;
  // Client pixel of a sample (y in rows from the top), clamped; true when inside the client.
  virtual bool SampleToClient(double sx, double sy, int& cx, int& cy) const = 0;
  virtual bool LatLonToClient(double longitude, double latitude, int& cx, int& cy) const = 0;
  virtual void GetClientSize(int& width, int& height) const = 0;
  // Repaints what is drawn over the surface image (the tool's marks), nothing under it.
  virtual void InvalidateOverlay() {}
  // The heights changed under the view's current texture shader: lets it refresh what it keeps
  // of them. Nothing without a shader.
  virtual void RefreshShader() {}
  // While the view paints the tool's marks (the tool's DrawOverlay), where they go; else null.
  virtual ToolOverlay* Overlay() const { return nullptr; }
  // A client pixel in screen pixels, where popup menus open.
  virtual void ClientToScreen(int& x, int& y) const {}
};
