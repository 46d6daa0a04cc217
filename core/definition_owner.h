// What the definition-file handlers (.lgt, .srf) need of the document that owns a surface: its
// lighting and its fractal parameters. The document implements it beside SurfaceOwner; a handler
// reaches it from the surface it is given (SurfMap::GetOwner), so it never names the document.
#pragma once

#include "core/surface_owner.h"

class LightParms;
class FracParms;

class DefinitionOwner {
 public:
  virtual ~DefinitionOwner() = default;
  virtual LightParms* GetLightParms() = 0;
  virtual FracParms* GetFracParms() = 0;
};

// The definition owner behind a surface's owner, or null.
inline DefinitionOwner* DefinitionOwnerOf(SurfaceOwner* owner) { return dynamic_cast<DefinitionOwner*>(owner); }
