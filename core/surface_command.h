// The common road of a menu command that changes the document's surface.
//
// The command asks its values first; then RunSurfaceChange keeps a snapshot of the surface, runs
// the change (which reports progress and polls for a cancel), and finishes: after success the
// snapshot joins the undo list under the command's label and kind, the document is marked
// modified, the cached minimum and maximum and the texture are recomputed and the views
// refreshed; after a cancel, a failure or an exception the surface is put back exactly as it was
// from the snapshot and the undo list and modified flag are left alone, so a cancelled command
// leaves neither a half-changed surface nor an empty undo step. An exception travels on to the
// command router, which tells the user; std::bad_alloc is also thrown, before anything changes,
// when there is no memory for the snapshot.
#pragma once

#include <functional>
#include <string>

#include "core/doc_context.h"

class SurfMap;

struct SurfaceChangeOptions {
  int undoKind = -1;          // -1 whole surface, 2 selection, 4 texture only
  bool recomputeRange = true;  // SurfMap::UpdateMinMax after the change
  bool recomputeTexture = true;
  // The change brings heights from outside the document's file (an import, a backfill): after
  // success the document has no file of its own (DocHost::SurfaceImported), so Save never writes
  // them over the file opened before. `title`, when not empty, becomes the document's title.
  bool imports = false;
  std::string title;
};

// `change` returns 0 on success, -1 after a cancel, another negative value on failure. The
// result is the change's.
int RunSurfaceChange(DocContext& context, const std::string& label, const std::function<int(SurfMap&)>& change,
                     const SurfaceChangeOptions& options = {});

// Redraws the document's views after a change that pushes no undo entry (Select > Reselect).
void RefreshSurfaceViews(DocContext& context);
