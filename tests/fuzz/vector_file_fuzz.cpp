// libFuzzer target for the vector drawing reader: any text draws onto a small texture, or is
// refused with a reason naming its line; nothing is read or written outside the texture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/surf_map.h"
#include "fuzz_support.h"
#include "texture/texture_drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LimitMemory();
  static fuzz::QuietTherm therm;
  SetTherm(&therm);
  SurfMap surface;
  surface.SetSize(24, 16);
  surface.SetEdges(-1.0, 1.0, 1.0, -1.0);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string problem;
  const int rc = DrawVectorLines(surface, in, &problem);
  if (rc != 0 && rc != -3) std::abort();
  if (rc == -3 && problem.rfind("line ", 0) != 0) std::abort();
  return 0;
}
