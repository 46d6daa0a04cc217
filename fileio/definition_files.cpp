#include "fileio/definition_files.h"

#include "core/doc_host.h"
#include "core/surf_map.h"
#include "core/tokenizer.h"
#include "fileio/height_grid.h"
#include "generate/frac_parms.h"
#include "shading/light_parms.h"
#include "tools/surf_brush.h"

namespace FileOperations {
namespace {

constexpr uint32_t kDefinitionOps = ReadDefinition | WriteDefinition;

int WriteText(const std::string& path, const std::string& text) {
  AtomicOutput out;
  if (!out.Open(path)) return -1;
  out.Put(text);
  return out.Finish();
}

// Every block that starts with `keyword` in the file, in order, through `read`. A file that holds
// none (another kind of file, random bytes) is refused: reading it would change nothing and say
// nothing.
template <class Read>
int ReadBlocks(const std::string& path, int keyword, Read read) {
  SetReadProblem({});
  Parser::Tokenizer t;
  if (t.Open(path) != 0) return Refuse("the file cannot be opened");
  int blocks = 0;
  while (t.GetKind() != Parser::kEndOfInput) {
    if (t.GetKind() == keyword) {
      read(t);
      ++blocks;
    } else {
      t.NextToken();
    }
  }
  if (blocks == 0) return Refuse("the file holds no \"" + std::string(Parser::KeywordOf(keyword)) + "\" block");
  return 0;
}

// The document behind a surface (its owner), or null for a surface of its own.
DocHost* DocumentOf(SurfMap& surface) { return dynamic_cast<DocHost*>(surface.GetOwner()); }

LightParms* LightingOf(SurfMap& surface) {
  DocHost* host = DocumentOf(surface);
  return host ? host->GetLightParms() : nullptr;
}

}  // namespace

FileIOLighting::FileIOLighting() : FileIOWithInfo("Lighting Definition", "Lighting Definition (*.lgt)", "*.lgt", kDefinitionOps) {}

int FileIOLighting::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  LightParms* light = LightingOf(surface);
  if (!light) return Refuse("there is no document to take the lighting");
  const int rc = ReadBlocks(path, Parser::Kw::LightParms, [&](Parser::Tokenizer& t) { light->ReadBlock(t); });
  if (rc < 0) return rc;
  surface.RecomputeTexture(true);  // the new lighting shows at once
  return 0;
}

int FileIOLighting::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  LightParms* light = LightingOf(surface);
  if (!light) return -1;
  return WriteText(path, light->BlockText());
}

FileIOBrush::FileIOBrush() : FileIOWithInfo("Brush Definition", "Brush Definition (*.brs)", "*.brs", kDefinitionOps) {}

int FileIOBrush::Read(SurfMap&, const std::string& path, const std::string&) const {
  return ReadBlocks(path, Parser::Kw::Brush, [](Parser::Tokenizer& t) { GetCurrentBrush().ReadBlock(t); });
}

int FileIOBrush::Write(SurfMap&, const std::string& path, const std::string&) const {
  return WriteText(path, GetCurrentBrush().BlockText());
}

FileIOSurfDef::FileIOSurfDef() : FileIOWithInfo("Surface Definition", "Surface Definition (*.srf)", "*.srf", kDefinitionOps) {}

int FileIOSurfDef::Read(SurfMap& surface, const std::string& path, const std::string&) const {
  DocHost* host = DocumentOf(surface);
  if (!host) return Refuse("there is no document to take the surface definition");
  return ReadBlocks(path, Parser::Kw::FracParms, [&](Parser::Tokenizer& t) {
    // Keywords the block leaves out take a new record's defaults, not the current values.
    FracParms read;
    read.ReadBlock(t);
    host->SetFracParms(read);
  });
}

int FileIOSurfDef::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  DocHost* host = DocumentOf(surface);
  if (!host) return -1;
  FracParms copy;
  host->GetFracParms(copy);
  return WriteText(path, copy.BlockText());
}

}  // namespace FileOperations
