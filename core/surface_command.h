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
#include <memory>
#include <string>

#include "core/doc_context.h"

class SurfMap;

namespace Undo {
class MapUndoBuffer;
}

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

// The same for a change that reads the surface as it was before it - the snapshot the undo entry
// keeps, handed to the change as `before` - instead of making a copy of its own.
int RunSurfaceChangeFrom(DocContext& context, const std::string& label,
                         const std::function<int(SurfMap& surface, const SurfMap& before)>& change,
                         const SurfaceChangeOptions& options = {});

// Redraws the document's views after a change that pushes no undo entry (Select > Reselect).
void RefreshSurfaceViews(DocContext& context);

// The preview road: a dialog that shows its result on the document's own surface (heights,
// texture, selection) while it stays open, re-running as the user changes its values.
//
// The first Preview keeps a copy of the surface as it is then (std::bad_alloc, before anything
// changes, when there is no memory for it); every Preview starts again from that kept state, so
// previews never add up, and ends as a command does (range, texture and views as the options
// ask) but pushes no undo entry and leaves the modified flag alone. A preview that is cancelled,
// fails or throws shows the kept state again (the exception travels on). Restore, Cancel's road,
// puts the kept state back; so does the destructor, however the dialog ended. Commit, OK's road,
// runs the change once more from the kept state through RunSurfaceChange's road with the kept
// copy as its undo snapshot: one undo step that returns exactly to the state before the dialog,
// and no second copy of the surface. A cancelled or failed Commit leaves the kept state.
//
//   SurfacePreview preview(context, "Mound");
//   MoundDialog dlg(values, preview);       // its OnPreview: preview.Preview(change with its values)
//   if (dlg.DoModal() != platform::IDOK) return;  // the preview goes with `preview`
//   preview.Commit(change with the final values);
class SurfacePreview {
 public:
  SurfacePreview(DocContext& context, std::string label, SurfaceChangeOptions options = {});
  ~SurfacePreview();
  SurfacePreview(const SurfacePreview&) = delete;
  SurfacePreview& operator=(const SurfacePreview&) = delete;

  // `change` as RunSurfaceChange takes it; its result.
  int Preview(const std::function<int(SurfMap&)>& change);
  // Back to the kept state, views redrawn; nothing when no preview is shown. A later Preview
  // starts from the same kept state.
  void Restore();
  // RunSurfaceChange's result. Without an earlier preview it is RunSurfaceChange itself.
  int Commit(const std::function<int(SurfMap&)>& change);
  // A preview is on the surface now.
  bool IsShown() const { return shown_; }
  // The surface previewed on (null on an empty context).
  SurfMap* Surface() const { return context_.surface; }

 private:
  // Copies the kept state over a shown preview; false when there is no memory for it.
  bool PutBack();

  DocContext context_;
  std::string label_;
  SurfaceChangeOptions options_;
  std::unique_ptr<Undo::MapUndoBuffer> kept_;
  bool shown_ = false;
};
