// The common road of a menu command that changes the document's surface.
//
// The command asks its values first; then RunSurfaceChange marks the document modified, pushes
// the undo entry, runs the change (which reports progress and polls for a cancel), and finishes:
// after success the cached minimum and maximum and the texture are recomputed and the views
// refreshed; after a cancel or a failure the surface is put back exactly as it was from the
// snapshot the entry holds, and the entry is taken back off the undo list, so a cancelled
// command leaves neither a half-changed surface nor an empty undo step.
#pragma once

#include <functional>
#include <string>

#include "core/doc_context.h"

class SurfMap;

struct SurfaceChangeOptions {
  int undoKind = -1;          // -1 whole surface, 2 selection, 4 texture only
  bool recomputeRange = true;  // SurfMap::UpdateMinMax after the change
  bool recomputeTexture = true;
};

// `change` returns 0 on success, -1 after a cancel, another negative value on failure. The
// result is the change's.
int RunSurfaceChange(DocContext& context, const std::string& label, const std::function<int(SurfMap&)>& change,
                     const SurfaceChangeOptions& options = {});

// Redraws the document's views after a change that pushes no undo entry (Select > Reselect).
void RefreshSurfaceViews(DocContext& context);
