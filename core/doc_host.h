// What commands, tools and file roads below the shell may ask of the document, so that nothing
// under shell/ names the document class.
//
// The shell's document is the one DocHost of the program; tests may give their own.
#pragma once

#include <string>

#include "core/surface_owner.h"

class CGeoid;
class FracParms;
class LightParms;
struct DocContext;

namespace Undo {
class UndoList;
}

class DocHost : public SurfaceOwner {
 public:
  ~DocHost() override = default;

  virtual const std::string& GetTitle() const = 0;
  // A command brought the surface, or heights of it, from outside the document's file (an
  // import): the document no longer has a file of its own, so Save asks for a name, and it is
  // marked modified. A title that is not empty becomes the document's; the file and the title
  // change in this one step, so the title never names a file Save would write unasked.
  virtual void SurfaceImported(const std::string& title) = 0;
  virtual bool IsModified() const = 0;
  virtual void SetModifiedFlag(bool modified = true) = 0;
  virtual Undo::UndoList& GetUndoList() = 0;
  // Clears the cancel state and rebuilds every view's display.
  virtual void RefreshViews() = 0;
  // Recomputes the whole texture with progress, then refreshes the views.
  virtual void RecomputeTextureAndRefresh() = 0;
  // Redraws a rectangle of the first view, in screen coordinates (all -1: everything).
  virtual void RedrawViewRect(int left, int top, int right, int bottom) = 0;
  // The context every command of this document runs with (its surface, first view and itself).
  virtual DocContext& GetContext() = 0;
  // The document's lighting, handed the surface and its texture; the document's earth model.
  virtual LightParms* GetLightParms() = 0;
  virtual CGeoid* GetGeoid() const = 0;
  // The parameters of calculated surfaces, which the generators read and keep.
  // Copy the document's record out or in.
  virtual void GetFracParms(FracParms& out) const = 0;
  virtual void SetFracParms(const FracParms& parms) = 0;
};
