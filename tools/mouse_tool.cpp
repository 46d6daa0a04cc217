/*
 * Passes a tool's cursor id to one replaceable, process-wide callback.
 */
#include "tools/mouse_tool.h"

#include <utility>

namespace MouseTool {
namespace {

// Built on the first call, so initialisers in other files can already use it.
std::function<void(int)>& CursorSink() {
  static std::function<void(int)> sink;
  return sink;
}

}  // namespace

void SetCursorSink(std::function<void(int)> sink) { CursorSink() = std::move(sink); }

void ApplyCursor(int cursorId) {
  if (CursorSink()) CursorSink()(cursorId);
}

bool MouseToolBase::OnSetCursor() {
  ApplyCursor(cursor_);
  return true;
}

}  // namespace MouseTool
