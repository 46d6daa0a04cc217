/*
 * Runs a tool's one-step change to a surface and turns pointer positions into samples or grid
 * corners. RunToolChange goes through the document when the map is its current surface, and
 * otherwise calls the change directly and refreshes by hand.
 */
#include "tools/tool_support.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/doc_host.h"
#include "core/surf_map.h"
#include "core/tool_view.h"
#include "platform/host.h"

namespace uitool {

int RunToolChange(MouseTool::ToolEvent* event, const std::string& label, const std::function<int(SurfMap&)>& change,
                  const SurfaceChangeOptions& options) {
  SurfMap* map = event ? event->map : nullptr;
  if (!map) return -1;
  auto* doc = dynamic_cast<DocHost*>(map->GetOwner());
  if (doc && doc->GetContext().surface == map) {
    // A mouse event has no command router above it to tell the user what went wrong; the road
    // has already put the surface back.
    const char* message = nullptr;
    try {
      return RunSurfaceChange(doc->GetContext(), label, change, options);
    } catch (const std::bad_alloc&) {
      message = "There is not enough memory to complete this command.";
    } catch (...) {
      message = "The command could not be completed.";
    }
    platform::AfxMessageBox(message, platform::MessageButtons::Ok, platform::MessageIcon::Error);
    // Tells the caller that an exception ended the change and the user has seen the message.
    return -2;
  }
  const int rc = change(*map);
  // A negative result skips the recomputation, but the view is redrawn either way.
  if (rc >= 0) {
    if (options.recomputeRange) map->UpdateMinMax(false);
    if (options.recomputeTexture) map->RecomputeTexture(true);
  }
  if (event->view) event->view->RedrawAll();
  return rc;
}

void DescribeTool(MouseTool::ToolInfo* info, int id, int flags, const char* name, const char* tooltip,
                  const char* status) {
  info->id = id;
  info->flags = flags;
  info->name = name;
  info->tooltip = tooltip;
  info->statusText = status;
}

SurfaceChangeOptions SelectionChange() {
  SurfaceChangeOptions options;
  options.undoKind = Undo::kSelectionOnly;
  options.recomputeRange = false;
  options.recomputeTexture = false;
  return options;
}

// With height 100 and event.y 98.5, below is 0 and the row is 99, where truncating y would give
// 98.
SelectionPoint PointerSample(const MouseTool::ToolEvent& event, int height) {
  const double below = std::floor((height - 1) - event.y);
  const double column = std::floor(event.x);
  // Clamped first, because converting a double outside int's range is undefined.
  auto toInt = [](double v) { return int(std::clamp(v, -2.0e9, 2.0e9)); };
  return {toInt(column), toInt((height - 1) - below)};
}

SelectionPoint OutlineCorner(double x, double y, int width, int height) {
  auto corner = [](double v, int limit) {
    // NaN is the one value unequal to itself; clamp would let it through to the int conversion.
    if (!(v == v)) return 0;  // not a number
    return int(std::clamp(std::round(v), 0.0, double(limit)));
  };
  return {corner(x, width), corner(y + 1.0, height)};
}

}  // namespace uitool
