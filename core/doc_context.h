// The one argument of every menu operation: the document's surface, its first view and the
// document itself, each through the narrow interface the layers below the shell may use.
#pragma once

class SurfMap;
class ToolView;
class DocHost;

struct DocContext {
  SurfMap* surface = nullptr;
  ToolView* view = nullptr;
  DocHost* doc = nullptr;
};
