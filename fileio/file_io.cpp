#include "fileio/file_io.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/lazy_instance.h"
#include "core/surf_map.h"
#include "core/surface_owner.h"
#include "core/therm.h"
#include "fileio/height_grid.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/read_guard.h"

namespace FileOperations {
namespace {

FileTypeManager::BuiltinList& BuiltinListSlot() {
  static FileTypeManager::BuiltinList list = nullptr;
  return list;
}

constinit core::LazyInstance<FileTypeManager> gManager;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> Patterns(const std::string& filter) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= filter.size()) {
    size_t end = filter.find(';', start);
    if (end == std::string::npos) end = filter.size();
    std::string p = filter.substr(start, end - start);
    while (!p.empty() && p.front() == ' ') p.erase(p.begin());
    while (!p.empty() && p.back() == ' ') p.pop_back();
    if (!p.empty()) out.push_back(Lower(p));
    start = end + 1;
  }
  return out;
}

FileTypeInfo InfoOf(const FileIO* handler) {
  FileTypeInfo info;
  handler->GetInfo(info);
  return info;
}

}  // namespace

FileIOWithInfo::FileIOWithInfo(std::string description, std::string filterName, std::string filter, uint32_t ops) {
  info_.Description = std::move(description);
  info_.FilterName = std::move(filterName);
  info_.Filter = std::move(filter);
  info_.Ops = ops;
}

int FileIOWithInfo::GetInfo(FileTypeInfo& info) const {
  info = info_;
  info.Size = FileTypeInfo::kSize;
  return 0;
}

void FileTypeManager::SetBuiltinList(BuiltinList list) { BuiltinListSlot() = list; }

FileTypeManager& FileTypeManager::Instance() {
  return gManager.Get([](FileTypeManager& m) {
    if (BuiltinListSlot()) BuiltinListSlot()(m);
  });
}

void FileTypeManager::Destroy() { gManager.Reset(); }

int FileTypeManager::Register(const FileIO* handler) {
  if (!handler || std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) return -1;
  handlers_.push_back(handler);
  return 0;
}

int FileTypeManager::Unregister(const FileIO* handler) {
  auto it = std::find(handlers_.begin(), handlers_.end(), handler);
  if (it == handlers_.end()) return -1;
  handlers_.erase(it);
  return 0;
}

int FileTypeManager::BuildFilterString(std::string& out, uint32_t mask) const {
  out.clear();
  int n = 0;
  for (const FileIO* h : handlers_) {
    FileTypeInfo info = InfoOf(h);
    if (!(info.Ops & mask)) continue;
    out += info.FilterName + "|" + info.Filter + "|";
    ++n;
  }
  out += "All Files (*.*)|*.*||";
  return n;
}

std::vector<std::pair<std::string, std::string>> FileTypeManager::Filters(uint32_t mask) const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const FileIO* h : handlers_) {
    FileTypeInfo info = InfoOf(h);
    if (info.Ops & mask) out.emplace_back(info.FilterName, info.Filter);
  }
  out.emplace_back("All Files (*.*)", "*.*");
  return out;
}

const FileIO* FileTypeManager::FindByFilterIndex(int index, uint32_t mask) const {
  int n = 0;
  for (const FileIO* h : handlers_) {
    if (!(InfoOf(h).Ops & mask)) continue;
    if (++n == index) return h;
  }
  return nullptr;
}

const FileIO* FileTypeManager::FindByExtension(const std::string& path, uint32_t mask) const {
  // The extension is what follows the last '.' of the file name (a '.' in a folder name does
  // not count).
  std::string name = std::filesystem::path(path).filename().string();
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return nullptr;
  std::string wanted = "*." + Lower(name.substr(dot + 1));
  for (const FileIO* h : handlers_) {
    FileTypeInfo info = InfoOf(h);
    if (!(info.Ops & mask)) continue;
    for (const std::string& p : Patterns(info.Filter))
      if (p == wanted) return h;
  }
  return nullptr;
}

std::string& OptionsText() {
  static std::string options;
  return options;
}

std::string OpenResultMessage(int result, const std::string& path) {
  switch (result) {
    case 0: return {};
    case -100: return "\"" + path + "\" does not have an extension";
    case -101: return "Unrecognized extension in \"" + path + "\".";
    case -102: return "Reading not implemented for this file type";
    case -103: return "Error reading Muse DTED file \"" + path + "\".";
    case -104: return "Error reading DTED cell file \"" + path + "\".";
    case -105: return "Error reading definition file \"" + path + "\".";
    default: return "Error opening file \"" + path + "\":\nUnknown return code " + platform::FormatC("(%d)", result);
  }
}

std::string ReadErrorMessage(const std::string& path, const FileTypeInfo& info) {
  return "Error Reading File\n" + path + "\nMay not be of type\n" + info.FilterName;
}

bool WriteResult::IsHeightsFile() const { return Succeeded() && IsHeightsHandler(handler); }

bool IsHeightsHandler(const FileIO* handler) {
  if (!handler) return false;
  const uint32_t ops = InfoOf(handler).Ops;
  return (ops & ReadSurface) && (ops & WriteSurface);
}

const FileIO* FindReader(const std::string& path, std::string* message) {
  auto& manager = FileTypeManager::Instance();
  if (const FileIO* h = manager.FindByExtension(path, OpenMask)) return h;
  // No handler claims the name: ask each reader whether it knows the leading bytes.
  uint8_t head[4096];
  size_t got = 0;
  if (FILE* f = platform::OpenStreamForReading(path)) {
    got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
  }
  if (got > 0)
    for (const FileIO* h : manager.Handlers())
      if ((InfoOf(h).Ops & (ReadSurface | ReadTexture)) && h->Identify(head, got) != 0) return h;
  if (message) {
    const std::string name = std::filesystem::path(path).filename().string();
    *message = OpenResultMessage(name.find('.') == std::string::npos ? -100 : -101, path);
  }
  return nullptr;
}

const FileIO* FindHeightsWriter(const std::string& path) {
  return FileTypeManager::Instance().FindByExtension(path, WriteSurface);
}

bool CanWriteBack(const FileIO* reader, const SurfMap& read, const std::string& path) {
  const FileIO* writer = FindHeightsWriter(path);
  return reader && writer && IsHeightsHandler(writer) && reader->ReadsLike(*writer, path) &&
         writer->WritesBack(read, path);
}

ReadResult ReadFile(SurfMap& current, const std::string& path, const FileIO* handler) {
  ReadResult result;
  result.path = path;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !std::filesystem::is_symlink(path, ec)) {
    result.code = kMissingFile;
    result.message = "Unable to open file\n" + path + "\nThe file does not exist";
    return result;
  }
  if (!handler) handler = FindReader(path, &result.message);
  if (!handler) {
    result.code = kNoHandler;
    return result;
  }
  result.handler = handler;
  result.info = InfoOf(handler);
  const uint32_t ops = result.info.Ops;
  result.kind = (ops & ReadSurface) ? ReadResult::Kind::Heights
                : (ops & ReadTexture) ? ReadResult::Kind::Texture
                : (ops & ReadDefinition) ? ReadResult::Kind::Definition
                                         : ReadResult::Kind::None;
  if (result.kind == ReadResult::Kind::None) {
    result.code = -102;
    result.message = OpenResultMessage(result.code, path);
    return result;
  }

  // Heights and textures are read into a scratch surface. It starts as a copy of the document's
  // only where the old surface still matters: an active selection blends a same-size read into
  // the old heights, and a texture read keeps the heights under the new texture. Otherwise it is
  // a new surface of the same size and frame whose storage nobody has touched yet, so a reader
  // that sizes it to the file gives that storage back unused.
  std::unique_ptr<SurfMap> scratch;
  platform::ClearReadRefusal();
  int rc = -1;
  SetReadProblem({});
  if (result.kind != ReadResult::Kind::Definition) {
    const Selection* selection = current.GetSelection();
    const bool blends = selection && selection->IsActive();
    if (blends || result.kind == ReadResult::Kind::Texture) {
      scratch = std::make_unique<SurfMap>(current);
    } else {
      scratch = std::make_unique<SurfMap>();
      if (current.HasStorage()) scratch->SetSize(current.GetWidth(), current.GetHeight());
      scratch->CopyGeoreference(current);
    }
    // A scratch that could not take the surface's storage would read as a different surface
    // (no selection to blend through); refuse the read instead.
    if (scratch->HasStorage() || !current.HasStorage()) {
      GetTherm().ClearCancel();
      TakeExactReadRange(*scratch);
      rc = handler->Read(*scratch, path, OptionsText());
    }
  } else {
    GetTherm().ClearCancel();
    rc = handler->Read(current, path, OptionsText());
  }
  if (GetTherm().IsCancelled()) {
    GetTherm().ClearCancel();
    result.code = kCancelledRead;
    return result;
  }
  result.code = rc;
  if (rc < 0) {
    // A file refused for what it is (a folder, a FIFO) or for the memory it needs says so; any
    // other failure may be a file of another type.
    const std::string refusal = platform::TakeReadRefusal();
    result.message = rc <= -100 && rc >= -105 ? OpenResultMessage(rc, path)
                     : refusal.empty()        ? ReadErrorMessage(path, result.info)
                                              : "Error Reading File\n" + path + "\n" + refusal;
    // Otherwise the reader's own words for what is wrong, when it has them.
    const std::string why = TakeReadProblem();
    if (refusal.empty() && !why.empty() && !(rc <= -100 && rc >= -105)) result.message += "\n" + why;
    return result;
  }
  if (result.kind == ReadResult::Kind::Heights && scratch) {
    const Selection* kept = scratch->GetSelection();
    result.blended = kept && kept->IsActive();
    result.savesBack = !result.blended && CanWriteBack(handler, *scratch, path);
    result.exactRange = TakeExactReadRange(*scratch) && !result.blended;
  }
  result.surface = std::move(scratch);
  return result;
}

void AdoptRead(SurfMap& surface, ReadResult& result) {
  if (!result.Succeeded() || !result.surface) return;
  surface.Swap(*result.surface);
  result.surface.reset();
  if (SurfaceOwner* owner = surface.GetOwner()) owner->SurfaceStorageChanged(surface);
  if (result.kind == ReadResult::Kind::Heights) {
    if (!result.exactRange) surface.UpdateMinMax(false);
    surface.RecomputeTexture(true);
  }
}

namespace {

// The temporary of the write under way on this thread and the file it becomes.
struct WriteUnderWay {
  std::string temporary, named;
};
thread_local WriteUnderWay tWriting;

// Names the write under way for a scope, however the handler leaves it.
class NamingWrite {
 public:
  NamingWrite(const std::string& temporary, const std::string& named) : outer_(tWriting) {
    tWriting = {temporary, named};
  }
  ~NamingWrite() { tWriting = outer_; }
  NamingWrite(const NamingWrite&) = delete;
  NamingWrite& operator=(const NamingWrite&) = delete;

 private:
  WriteUnderWay outer_;
};

}  // namespace

std::string NamedFileOf(const std::string& path) {
  return !tWriting.temporary.empty() && path == tWriting.temporary ? tWriting.named : path;
}

WriteResult WriteFile(SurfMap& surface, const std::string& path, const FileIO* handler) {
  WriteResult result;
  result.path = path;
  if (!handler) handler = FileTypeManager::Instance().FindByExtension(path, SaveMask);
  if (!handler) {
    result.code = kNoHandler;
    result.message = "Error Writing File\n" + path + "\nNo file type writes files named like this";
    return result;
  }
  result.handler = handler;
  result.info = InfoOf(handler);
  // The handler writes a temporary beside the target, which replaces the target only when the
  // whole file is written: a failure leaves the old file byte for byte.
  platform::AtomicFile file;
  if (!file.Open(path)) {
    result.code = -1;
    result.message = "Error Writing File\n" + path + "\n" + file.Error();
    return result;
  }
  platform::AtomicFile::ClearLastError();
  GetTherm().ClearCancel();
  int rc;
  {
    NamingWrite naming(file.TempPath(), path);
    rc = handler->Write(surface, file.TempPath(), OptionsText());
  }
  const bool cancelled = GetTherm().IsCancelled();
  if (cancelled) rc = -1;  // a cancelled write keeps the old file, and needs no message
  GetTherm().ClearCancel();
  if (rc >= 0 && !file.Commit()) rc = -1;
  result.code = rc;
  if (rc < 0 && !cancelled) {
    const std::string why = platform::AtomicFile::LastError();
    result.message = "Error Writing File\n" + path + (why.empty() ? std::string() : "\n" + why);
  }
  return result;
}

namespace {

std::string ExtensionOf(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

// The extension a pattern names: "*.hf2" and the mesh writers' bare "obj" alike; empty for
// "*.*" and other wildcards.
std::string PatternExtension(const std::string& pattern) {
  const std::string ext = pattern.compare(0, 2, "*.") == 0 ? pattern.substr(2) : pattern;
  return ext.find_first_of("*?.") == std::string::npos ? ext : std::string();
}

// The extension of a handler's first pattern.
std::string FirstExtension(const FileIO* handler) {
  for (const std::string& p : Patterns(InfoOf(handler).Filter))
    if (!PatternExtension(p).empty()) return PatternExtension(p);
  return {};
}

bool Claims(const FileIO* handler, const std::string& extension) {
  for (const std::string& p : Patterns(InfoOf(handler).Filter))
    if (!PatternExtension(p).empty() && PatternExtension(p) == Lower(extension)) return true;
  return false;
}

}  // namespace

FileChoice ChooseFileToOpen() {
  auto& manager = FileTypeManager::Instance();
  platform::FileDialogRequest request;
  request.title = "Open File";
  request.defaultExtension = "PNG";
  for (auto& [name, patterns] : manager.Filters(OpenMask)) request.filters.push_back({name, patterns});
  platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  FileChoice choice;
  if (!chosen.ok) return choice;
  choice.chosen = true;
  choice.path = chosen.path;
  choice.handler = manager.FindByFilterIndex(chosen.filterIndex, OpenMask);
  // Left at the filter the dialog proposes, a name typed with an extension that filter does not
  // take but another reader claims opens with that reader, as Save As writes what the name says.
  // A filter the user picks is the user's word for the file's kind (raw samples under any name
  // through "Binary Surface").
  const std::string extension = ExtensionOf(chosen.path);
  if (chosen.filterIndex == request.filterIndex && choice.handler && !extension.empty() &&
      !Claims(choice.handler, extension))
    if (const FileIO* named = manager.FindByExtension(chosen.path, OpenMask)) choice.handler = named;
  return choice;
}

FileChoice ChooseFileToSave() {
  static std::string lastPath;
  auto& manager = FileTypeManager::Instance();
  auto& host = platform::GetHost();
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Select File As";
  request.initialPath = lastPath;
  request.defaultExtension = "png";
  request.overwritePrompt = true;
  for (auto& [name, patterns] : manager.Filters(SaveMask)) request.filters.push_back({name, patterns});
  platform::FileDialogResult chosen = host.ChooseFile(request);
  FileChoice choice;
  if (!chosen.ok) return choice;
  choice.handler = manager.FindByFilterIndex(chosen.filterIndex, SaveMask);
  choice.path = chosen.path;
  const std::string extension = ExtensionOf(chosen.path);
  if (extension.empty()) {
    // A name typed without an extension takes the chosen filter's.
    const std::string added = choice.handler ? FirstExtension(choice.handler) : std::string();
    if (!added.empty()) {
      if (!choice.path.empty() && choice.path.back() != '.') choice.path += '.';
      choice.path += added;
      std::error_code ec;
      if (std::filesystem::exists(choice.path, ec) &&
          host.MessageBox(choice.path + " already exists.\nDo you want to replace it?", platform::MessageButtons::YesNo,
                          platform::MessageIcon::Warning) != platform::IDYES)
        return choice;
    }
  } else if (choice.handler && !Claims(choice.handler, extension)) {
    // The name says another format: write what it says when a writer of the list claims it (the
    // mesh writers, which name their extension bare, included).
    const FileIO* named = manager.FindByExtension(chosen.path, SaveMask);
    for (const FileIO* h : manager.Handlers())
      if (!named && (InfoOf(h).Ops & SaveMask) && Claims(h, extension)) named = h;
    if (named) choice.handler = named;
  }
  lastPath = choice.path;
  choice.chosen = true;
  return choice;
}

}  // namespace FileOperations
