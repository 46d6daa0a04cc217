/*
 * Implements the case-blind suffix test and the creation of an output file whose header is written
 * before the stream is handed out.
 */
#include "fileio/format_support.h"

#include <cctype>

namespace FileOperations {

bool EndsWithNoCase(const std::string& path, const std::string& suffix) {
  // Without this test the subtraction below would wrap round.
  if (path.size() < suffix.size()) return false;
  const size_t start = path.size() - suffix.size();
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(path[start + i])) !=
        std::tolower(static_cast<unsigned char>(suffix[i])))
      return false;
  return true;
}

std::FILE* CreateWithHeader(platform::AtomicFile& file, const std::string& path, const uint8_t* header, size_t size) {
  if (!file.Open(path)) return nullptr;
  if (std::fwrite(header, 1, size, file.Stream()) != size) {
    // Discarded here, since null leaves the caller no stream to finish.
    file.Discard();
    return nullptr;
  }
  return file.Stream();
}

}  // namespace FileOperations
