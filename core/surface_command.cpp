#include "core/surface_command.h"

#include <memory>
#include <new>

#include "core/doc_host.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "core/undo.h"

namespace {

// Runs the change with the cancel state cleared. After a cancel, a failure or an exception the
// surface is put back exactly as `before` holds it and the views are redrawn; an exception then
// travels on. The change's result, -1 after a cancel.
int RunOrPutBack(DocContext& context, const SurfMap& before, const std::function<int(SurfMap&)>& change) {
  SurfMap& surface = *context.surface;
  // A change that failed or threw may have left its progress open: it ends here, before the
  // views are drawn again and the router shows its message.
  auto restore = [&] {
    GetTherm().End();
    GetTherm().ClearCancel();
    surface.Assign(before);
    if (context.doc) context.doc->RefreshViews();
  };

  GetTherm().ClearCancel();
  int rc;
  try {
    rc = change(surface);
  } catch (...) {
    restore();
    throw;
  }
  if (rc < 0 || GetTherm().IsCancelled()) {
    if (rc >= 0) rc = -1;
    restore();
  }
  return rc;
}

// After a change that succeeded: the range and the texture as the options ask, and the views.
void ShowChange(DocContext& context, const SurfaceChangeOptions& options) {
  SurfMap& surface = *context.surface;
  if (options.recomputeRange) surface.UpdateMinMax(false);
  if (DocHost* doc = context.doc) {
    if (options.recomputeTexture) doc->RecomputeTextureAndRefresh();
    else doc->RefreshViews();
  } else if (options.recomputeTexture) {
    surface.RecomputeTexture(true);
  }
}

// The road with its snapshot taken: the entry joins the undo list only once the change has
// succeeded, so a cancelled, failed or throwing change leaves the list exactly as it was.
int RunWithSnapshot(DocContext& context, std::unique_ptr<Undo::MapUndoBuffer> entry,
                    const std::function<int(SurfMap&)>& change, const SurfaceChangeOptions& options) {
  if (!entry->IsValid()) throw std::bad_alloc();
  const int rc = RunOrPutBack(context, *entry->GetSnapshot(), change);
  if (rc < 0) return rc;
  if (DocHost* doc = context.doc) {
    doc->SetModifiedFlag(true);
    doc->GetUndoList().Push(std::move(entry));
    if (options.imports) doc->SurfaceImported(options.title);
  }
  ShowChange(context, options);
  return rc;
}

}  // namespace

int RunSurfaceChange(DocContext& context, const std::string& label, const std::function<int(SurfMap&)>& change,
                     const SurfaceChangeOptions& options) {
  if (!context.surface) return -1;
  // The snapshot comes first: without memory for it nothing has changed yet, and the router tells
  // the user.
  return RunWithSnapshot(context, std::make_unique<Undo::MapUndoBuffer>(*context.surface, label, options.undoKind),
                         change, options);
}

int RunSurfaceChangeFrom(DocContext& context, const std::string& label,
                         const std::function<int(SurfMap& surface, const SurfMap& before)>& change,
                         const SurfaceChangeOptions& options) {
  if (!context.surface) return -1;
  // The change reads the heights before it from the snapshot, which must then hold them.
  const int kind = options.undoKind == Undo::kTextureOnly ? Undo::kWholeSurface : options.undoKind;
  auto entry = std::make_unique<Undo::MapUndoBuffer>(*context.surface, label, kind);
  const SurfMap* before = entry->GetSnapshot();
  return RunWithSnapshot(context, std::move(entry), [&](SurfMap& s) { return change(s, *before); }, options);
}

void RefreshSurfaceViews(DocContext& context) {
  if (context.doc) context.doc->RefreshViews();
}

// ---- the preview road -------------------------------------------------------------------------

SurfacePreview::SurfacePreview(DocContext& context, std::string label, SurfaceChangeOptions options)
    : context_(context), label_(std::move(label)), options_(options) {}

SurfacePreview::~SurfacePreview() {
  try {
    Restore();
  } catch (...) {
    // A destructor lets nothing out; the kept state goes with the preview.
  }
}

bool SurfacePreview::PutBack() {
  if (!shown_) return true;
  if (context_.surface->Assign(*kept_->GetSnapshot()) != 0) return false;
  shown_ = false;
  return true;
}

int SurfacePreview::Preview(const std::function<int(SurfMap&)>& change) {
  if (!context_.surface) return -1;
  if (!kept_) {
    // Kept once, at the first preview, as the undo entry it becomes on OK.
    auto entry = std::make_unique<Undo::MapUndoBuffer>(*context_.surface, label_, options_.undoKind);
    if (!entry->IsValid()) throw std::bad_alloc();
    kept_ = std::move(entry);
  }
  // Every preview starts again from the kept state, so previews never add up.
  if (!PutBack()) throw std::bad_alloc();
  shown_ = true;
  const int rc = RunOrPutBack(context_, *kept_->GetSnapshot(), change);
  if (rc < 0) {
    shown_ = false;
    return rc;
  }
  ShowChange(context_, options_);
  return rc;
}

void SurfacePreview::Restore() {
  if (!kept_ || !shown_) return;
  PutBack();
  if (context_.doc) context_.doc->RefreshViews();
}

int SurfacePreview::Commit(const std::function<int(SurfMap&)>& change) {
  if (!context_.surface) return -1;
  if (!kept_) return RunSurfaceChange(context_, label_, change, options_);
  if (!PutBack()) throw std::bad_alloc();
  // The kept copy is the snapshot: no second copy of the surface is made.
  return RunWithSnapshot(context_, std::move(kept_), change, options_);
}
