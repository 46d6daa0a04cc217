// The file-type framework: format handlers, their registry and the open and save dispatch.
//
// A format handler (FileIO) is a stateless object that describes itself (FileTypeInfo), may
// recognise a file's leading bytes, reads a file into a surface and writes a surface (or one of
// the document's definition blocks) to a file. FileTypeManager holds the handlers in a fixed
// order: the order of the Open and Save As filter lists and of the lookup by extension.
//
// Reads never half-change the document: the dispatch reads into a scratch copy of the document's
// surface and adopts it only when the handler succeeded and nobody cancelled, so a failed,
// cancelled or short read leaves the surface, the undo list and the title as they were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/doc_context.h"

class SurfMap;

enum FileOps : uint32_t {
  ReadSurface = 0x10000,
  WriteSurface = 0x20000,
  ReadTexture = 0x40000,
  WriteTexture = 0x80000,
  ReadDefinition = 0x200000,
  WriteDefinition = 0x400000,
  OpenMask = 0x250000,
  SaveMask = 0x4A0000,
};

struct FileTypeInfo {
  static constexpr uint32_t kSize = 776;
  uint32_t Size = kSize;
  std::string Description;  // short name (the File Types window)
  std::string FilterName;   // the file dialog's type text; also ends the read-error message
  std::string Filter;       // patterns separated by ';' ("*.bmp;*.jpg")
  uint32_t Ops = 0;
};

namespace FileOperations {

// Results of the dispatch beside the handlers' own codes.
enum : int {
  kNoHandler = -100000,   // no handler matches the file name
  kCancelledRead = -99999,  // the user cancelled a read: nothing was adopted, no message
};

class FileIO {
 public:
  virtual ~FileIO() = default;
  virtual int GetInfo(FileTypeInfo& info) const = 0;
  // Non-zero when the leading bytes look like this format.
  virtual int Identify(const uint8_t* data, size_t size) const { return 0; }
  // 0 (or more) on success, negative on failure.
  virtual int Read(SurfMap& surface, const std::string& path, const std::string& options) const = 0;
  virtual int Write(SurfMap& surface, const std::string& path, const std::string& options) const = 0;

  // The body of a direction a handler does not have.
  static int Unsupported() { return -1; }
};

// A handler described by a fixed FileTypeInfo; most handlers derive from it.
class FileIOWithInfo : public FileIO {
 public:
  FileIOWithInfo(std::string description, std::string filterName, std::string filter, uint32_t ops);
  int GetInfo(FileTypeInfo& info) const override;
  const FileTypeInfo& Info() const { return info_; }

 private:
  FileTypeInfo info_;
};

class FileTypeManager {
 public:
  // The registry, filled with the built-in handlers in their order on first use.
  static FileTypeManager& Instance();
  // Empties and deletes the registry; the next Instance builds it again.
  static void Destroy();

  int Register(const FileIO* handler);
  int Unregister(const FileIO* handler);
  // FilterName|Filter| for each handler whose Ops shares a bit with mask, then
  // "All Files (*.*)|*.*||". Returns the number of handlers listed.
  int BuildFilterString(std::string& out, uint32_t mask) const;
  // The index-th (from 1) handler among those matching mask; null for "All Files" and beyond.
  const FileIO* FindByFilterIndex(int index, uint32_t mask) const;
  // The first handler whose patterns hold "*." + the path's extension (compared without regard
  // to case, whole patterns only). With mask, only handlers sharing a bit with it are considered.
  const FileIO* FindByExtension(const std::string& path, uint32_t mask = 0xFFFFFFFFu) const;
  const std::vector<const FileIO*>& Handlers() const { return handlers_; }
  // The handlers matching mask as file dialog filters, in order, then "All Files".
  std::vector<std::pair<std::string, std::string>> Filters(uint32_t mask) const;

 private:
  std::vector<const FileIO*> handlers_;
};

// Registers the built-in handlers in the registry's order.
void RegisterBuiltinHandlers(FileTypeManager& manager);

// The options text handed to every Read and Write (always empty).
std::string& OptionsText();

// File > Open: 0 after a read or a cancelled dialog (see `cancelled`), else the handler's code.
int OpenFile(DocContext& context, bool* cancelled = nullptr);
// File > Save As: 0 after a write, 1 when the dialog was cancelled, negative on failure.
int SaveFileAs(DocContext& context);
// Reads with the handler (or the one found by extension when null). kNoHandler when none
// matches; kCancelledRead after a cancel. Shows the read-error message for a failed read.
int ReadWithHandler(DocContext& context, const std::string& path, const FileIO* handler);
// Writes with the handler (or the one that can write, found by extension). kNoHandler when none.
int WriteWithHandler(DocContext& context, const std::string& path, const FileIO* handler);
// The File Types window.
void ShowFileTypeManager();

// The message Open shows for a handler's result (empty for 0).
std::string OpenResultMessage(int result, const std::string& path);

}  // namespace FileOperations
