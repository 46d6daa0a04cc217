// Lighting (.lgt), brush (.brs) and surface (.srf) definition files: keyword text holding the
// document's LightParms, the current paint brush or the document's FracParms. A read takes every
// block of the handler's keyword in file order (later ones win) and changes that block in place;
// a write holds one block. The lighting and fractal parameters are reached from the surface's
// owner (the document's DocHost), the brush through GetCurrentBrush.
//
// A file that cannot be opened or created is a failure, not a silent success.
#pragma once

#include "fileio/file_io.h"

namespace FileOperations {

class FileIOLighting : public FileIOWithInfo {
 public:
  FileIOLighting();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

class FileIOBrush : public FileIOWithInfo {
 public:
  FileIOBrush();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

class FileIOSurfDef : public FileIOWithInfo {
 public:
  FileIOSurfDef();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

}  // namespace FileOperations
