#include "core/surface_command.h"

#include <memory>
#include <new>

#include "core/doc_host.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "core/undo.h"

int RunSurfaceChange(DocContext& context, const std::string& label, const std::function<int(SurfMap&)>& change,
                     const SurfaceChangeOptions& options) {
  if (!context.surface) return -1;
  SurfMap& surface = *context.surface;
  DocHost* doc = context.doc;

  // The snapshot comes first: without memory for it nothing has changed yet, and the router tells
  // the user. It joins the undo list only once the change has succeeded, so a cancelled, failed
  // or throwing change leaves the list exactly as it was.
  auto entry = std::make_unique<Undo::MapUndoBuffer>(surface, label, options.undoKind);
  if (!entry->IsValid()) throw std::bad_alloc();

  auto restore = [&] {
    GetTherm().ClearCancel();
    if (const SurfMap* snapshot = entry->GetSnapshot()) surface.Assign(*snapshot);
    if (doc) doc->RefreshViews();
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
    return rc;
  }
  if (doc) {
    doc->SetModifiedFlag(true);
    doc->GetUndoList().Push(std::move(entry));
    if (options.imports) doc->SurfaceImported(options.title);
  }
  if (options.recomputeRange) surface.UpdateMinMax(false);
  if (doc) {
    if (options.recomputeTexture) doc->RecomputeTextureAndRefresh();
    else doc->RefreshViews();
  } else if (options.recomputeTexture) {
    surface.RecomputeTexture(true);
  }
  return rc;
}

void RefreshSurfaceViews(DocContext& context) {
  if (context.doc) context.doc->RefreshViews();
}
