#include "core/surface_command.h"

#include <memory>

#include "shell/ferrow_doc.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "core/undo.h"

int RunSurfaceChange(DocContext& context, const std::string& label, const std::function<int(SurfMap&)>& change,
                     const SurfaceChangeOptions& options) {
  if (!context.surface) return -1;
  SurfMap& surface = *context.surface;
  FerrowDoc* doc = context.doc;

  // The snapshot the command restores from on a cancel: the pushed entry, or our own when undo is
  // switched off and the list drops it at once.
  std::unique_ptr<Undo::UndoBuffer> held;
  Undo::UndoBuffer* entry = nullptr;
  const bool wasModified = doc ? doc->IsModified() : false;
  if (doc) {
    auto mine = std::make_unique<Undo::MapUndoBuffer>(surface, label, options.undoKind);
    Undo::UndoBuffer* raw = mine.get();
    doc->SetModifiedFlag(true);
    Undo::UndoList::Entries gone = doc->GetUndoList().Push(std::move(mine));
    for (auto& g : gone)
      if (g.get() == raw) held = std::move(g);
    entry = raw;
  } else {
    held = std::make_unique<Undo::MapUndoBuffer>(surface, label, options.undoKind);
    entry = held.get();
  }

  GetTherm().ClearCancel();
  int rc = change(surface);
  if (rc < 0 || GetTherm().IsCancelled()) {
    if (rc >= 0) rc = -1;
    GetTherm().ClearCancel();
    if (!held && doc && doc->GetUndoList().GetCurrent() == entry) held = doc->GetUndoList().PopNewest();
    if (held && held.get() == entry) {
      if (auto* map = dynamic_cast<Undo::MapUndoBuffer*>(held.get()); map && map->GetSnapshot())
        surface.Assign(*map->GetSnapshot());
    }
    if (doc) {
      doc->SetModifiedFlag(wasModified);
      doc->RefreshViews();
    }
    return rc;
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
