// The built-in format handlers, registered in the order of the Open and Save As lists.
#include "fileio/file_io.h"

namespace FileOperations {

void RegisterBuiltinHandlers(FileTypeManager& manager) { (void)manager; }

}  // namespace FileOperations
