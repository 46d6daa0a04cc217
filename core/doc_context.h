// The one argument of every menu operation: the document's surface, its first view and the
// document itself.
#pragma once

class SurfMap;
class FerrowView;
class FerrowDoc;

struct DocContext {
  SurfMap* surface = nullptr;
  FerrowView* view = nullptr;
  FerrowDoc* doc = nullptr;
};
