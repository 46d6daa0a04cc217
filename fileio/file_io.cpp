#include "fileio/file_io.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "shell/recent_files.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/read_guard.h"

namespace FileOperations {
namespace {

std::unique_ptr<FileTypeManager>& Holder() {
  static std::unique_ptr<FileTypeManager> manager;
  return manager;
}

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

void RedrawFirstView(DocContext& context) {
  if (context.view) context.view->RedrawRect(-1, -1, -1, -1);
}

// A temporary name beside the target that keeps its extension, so handlers that choose their
// encoding by extension write the same bytes.
std::filesystem::path TempNameFor(const std::filesystem::path& target) {
  static std::mt19937 rng(std::random_device{}());
  std::filesystem::path dir = target.parent_path();
  std::string name = "." + target.stem().string() + ".part" + std::to_string(rng() % 1000000) +
                     target.extension().string();
  return dir / name;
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

FileTypeManager& FileTypeManager::Instance() {
  auto& m = Holder();
  if (!m) {
    m = std::make_unique<FileTypeManager>();
    RegisterBuiltinHandlers(*m);
  }
  return *m;
}

void FileTypeManager::Destroy() { Holder().reset(); }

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
    default: return "Error opening file \"" + path + ":\nUnknown return code " + platform::FormatC("(%d)", result);
  }
}

int ReadWithHandler(DocContext& context, const std::string& path, const FileIO* handler) {
  if (!context.surface) return kNoHandler;
  if (!handler) handler = FileTypeManager::Instance().FindByExtension(path);
  if (!handler) return kNoHandler;
  FileTypeInfo info = InfoOf(handler);
  SurfMap& target = *context.surface;

  // Read into a scratch copy of the document's surface: a same-size read through the selection
  // blends into the current heights exactly as it would in place, and nothing of the document
  // changes unless the read succeeds.
  const bool definitionOnly = (info.Ops & (ReadSurface | ReadTexture)) == 0;
  std::unique_ptr<SurfMap> scratch;
  if (!definitionOnly) scratch = std::make_unique<SurfMap>(target);
  GetTherm().ClearCancel();
  platform::ClearReadRefusal();
  // A copy that could not take the surface's storage would read as a different surface (no
  // selection to blend through); refuse the read instead.
  int rc = -1;
  if (!scratch || scratch->HasStorage() || !target.HasStorage())
    rc = handler->Read(scratch ? *scratch : target, path, OptionsText());
  if (GetTherm().IsCancelled()) {
    GetTherm().ClearCancel();
    RedrawFirstView(context);
    return kCancelledRead;
  }
  if (rc >= 0 && scratch) {
    // Adopt the scratch surface's storage; the document's old storage leaves with the scratch.
    target.Swap(*scratch);
    if (target.GetOwner()) target.GetOwner()->SurfaceStorageChanged(target);
  }
  if (rc < 0) {
    // A file refused for what it is (a folder, a FIFO) or for the memory it needs says so; any
    // other failure may be a file of another type.
    const std::string refusal = platform::TakeReadRefusal();
    platform::AfxMessageBox("Error Reading File\n" + path + "\n" +
                            (refusal.empty() ? "May not be of type\n" + info.FilterName : refusal));
  } else {
    GetRecentFileList().Add(path);
    if (!(info.Ops & ReadTexture)) {
      if (context.doc) context.doc->SetTitle(path);
      target.UpdateMinMax(false);
      target.RecomputeTexture(true);
    }
  }
  RedrawFirstView(context);
  return rc;
}

int WriteWithHandler(DocContext& context, const std::string& path, const FileIO* handler) {
  if (!context.surface) return kNoHandler;
  // Saving by name looks only at handlers that can write.
  if (!handler) handler = FileTypeManager::Instance().FindByExtension(path, SaveMask);
  if (!handler) return kNoHandler;
  // Write beside the target and rename over it on success, so a failed write neither leaves a
  // half-written file nor destroys the old one.
  std::filesystem::path target(path);
  std::filesystem::path temp = TempNameFor(target);
  int rc = handler->Write(*context.surface, temp.string(), OptionsText());
  std::error_code ec;
  if (rc >= 0) {
    if (std::filesystem::exists(temp, ec)) {
      std::filesystem::rename(temp, target, ec);
      if (ec) {
        std::filesystem::remove(temp, ec);
        rc = -1;
      }
    }
  } else {
    std::filesystem::remove(temp, ec);
  }
  if (rc < 0) platform::AfxMessageBox("Error Writing File\n" + path);
  return rc;
}

int OpenFile(DocContext& context, bool* cancelled) {
  if (cancelled) *cancelled = false;
  auto& manager = FileTypeManager::Instance();
  platform::FileDialogRequest request;
  request.title = "Open File";
  request.defaultExtension = "PNG";
  for (auto& [name, patterns] : manager.Filters(OpenMask)) request.filters.push_back({name, patterns});
  platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  if (!chosen.ok) {
    if (cancelled) *cancelled = true;
    RedrawFirstView(context);
    return 0;
  }
  const FileIO* handler = manager.FindByFilterIndex(chosen.filterIndex, OpenMask);
  int rc = ReadWithHandler(context, chosen.path, handler);
  if (rc == kCancelledRead) {
    if (cancelled) *cancelled = true;
    return rc;
  }
  if (rc == 0) {
    if (context.doc) context.doc->SetTitle(chosen.path);
  } else {
    platform::AfxMessageBox(OpenResultMessage(rc, chosen.path));
  }
  RedrawFirstView(context);
  return rc;
}

int SaveFileAs(DocContext& context) {
  auto& host = platform::GetHost();
  if (host.IsShiftDown()) {
    ShowFileTypeManager();
    return 0;
  }
  static std::string lastPath;
  auto& manager = FileTypeManager::Instance();
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Select File As";
  request.initialPath = lastPath;
  request.defaultExtension = "png";
  request.overwritePrompt = true;
  for (auto& [name, patterns] : manager.Filters(SaveMask)) request.filters.push_back({name, patterns});
  platform::FileDialogResult chosen = host.ChooseFile(request);
  if (!chosen.ok) return 1;
  lastPath = chosen.path;
  OptionsText().clear();
  const FileIO* handler = manager.FindByFilterIndex(chosen.filterIndex, SaveMask);
  int rc = WriteWithHandler(context, chosen.path, handler);
  if (rc == kNoHandler) platform::AfxMessageBox("Error Writing File\n" + chosen.path);
  // A written file holds the document's changes.
  if (rc >= 0 && context.doc) context.doc->SetModifiedFlag(false);
  return rc;
}

}  // namespace FileOperations
