// Whether a filter's scratch grid fits in the machine's memory.
#pragma once

#include <cstdint>

#include "platform/read_guard.h"

namespace filters {

// platform::CheckMemoryFor, asked before a large scratch is allocated so that a huge grid is
// refused rather than driven into swap; the refusal is not a file's, so none is kept for a read.
inline bool RoomFor(uint64_t bytes) {
  if (platform::CheckMemoryFor(bytes)) return true;
  platform::ClearReadRefusal();
  return false;
}

}  // namespace filters
