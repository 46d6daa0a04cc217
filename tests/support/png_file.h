// Reads a PNG file back whole (rows top first, as stored) for tests of the picture writers, and
// removes it.
#pragma once

#include <cstdio>
#include <string>

#include "core/png_image.h"

namespace test {

// True when the file opened and decoded; the file is removed either way.
inline bool ReadAndRemovePng(const std::string& path, PngPixels& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const bool ok = ReadPngPixels(f, {}, out) == 0;
  std::fclose(f);
  std::remove(path.c_str());
  return ok;
}

}  // namespace test
