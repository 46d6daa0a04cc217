// What a surface asks of the document that owns it, so that the surface does not depend on the
// document, its views or its lighting.
//
// Every surface, copies included, carries its owner's pointer (not owned); a surface without an
// owner (scratch surfaces in tests) simply skips these calls.
#pragma once

#include <string>

class SurfMap;

// What the surface needs of the document's first view.
class SurfaceView {
 public:
  virtual ~SurfaceView() = default;
  // Recomputes the document surface's texture in the sample rectangle x0, y0, x1, y1 (rows from
  // the bottom, half-open) with the view's current shader or the document's lighting. 0, or -1
  // after a failure or cancel.
  virtual int ShadeRegion(int x0, int y0, int x1, int y1, bool progress) = 0;
};

class SurfaceOwner {
 public:
  virtual ~SurfaceOwner() = default;
  // Marks the document modified and pushes an undo entry of the document's surface.
  virtual void PushUndo(const std::string& label, int kind) = 0;
  // Redraws a rectangle of the first view, in screen coordinates.
  virtual void RedrawRect(int left, int top, int right, int bottom) = 0;
  // The document's first view, or null.
  virtual SurfaceView* GetFirstView() = 0;
  // Called after any surface of this owner got new storage (SurfMap::SetSize, or a read adopting a
  // scratch surface's storage) - also when the surface that was sized is a copy.
  virtual void SurfaceStorageChanged(SurfMap& sized) = 0;
  // The document's sea level (its lighting's, pointed at the document's surface first): basin
  // filling treats samples below it as outlets.
  virtual double GetSeaLevel() { return 0.0; }
};
