// libFuzzer target for the INI profile reader: whatever it takes from any text, writing it and
// parsing that back gives the same values, written the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::IniProfile first("");
  first.Parse(std::string(reinterpret_cast<const char*>(data), size));
  const std::string written = first.Serialise();
  platform::IniProfile second("");
  second.Parse(written);
  if (second.Serialise() != written) std::abort();
  return 0;
}
