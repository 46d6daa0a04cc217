// The tools' cursors by resource id, drawn once: the pan tool's open and closed hands, the zoom
// tool's magnifiers, the arrow for everything else.
#pragma once

#include <QCursor>

namespace ferrow {

QCursor CursorForId(int id);

}  // namespace ferrow
