// The file-type framework: format handlers, their registry and the open and save dispatch.
//
// A format handler (FileIO) is a stateless object that describes itself (FileTypeInfo), may
// recognise a file's leading bytes, reads a file into a surface and writes a surface (or one of
// the document's definition blocks) to a file. FileTypeManager holds the handlers in a fixed
// order: the order of the Open and Save As filter lists and of the lookup by extension.
//
// Reads never half-change the document: a read fills a scratch surface that the document adopts
// only when the handler succeeded and nobody cancelled, so a failed or cancelled read leaves the
// surface, the undo list and the title as they were.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
  kMissingFile = -99998,    // the file to read does not exist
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

  // Whether Save may write the document's heights back over a file that was read: asked of the
  // writer that takes the file's name. True when Write, given `read` (the surface the file gave),
  // makes again the kind of file `path` holds - its colour type, depth and channels, every sample
  // of it - so that nothing of the file is lost. A height format whose files hold nothing but the
  // heights says yes; writers of pictures say yes only for the grey pictures they make.
  virtual bool WritesBack(const SurfMap& read, const std::string& path) const { return true; }
  // True when the heights this reader took from `path` are those `writer`'s own reader gives,
  // so that writing them back keeps the file's meaning. A handler reads like itself; a reader
  // that hands some files to another format's reader says so.
  virtual bool ReadsLike(const FileIO& writer, const std::string& path) const { return &writer == this; }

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
  // The list that fills every new registry with the program's handlers in their order: handed
  // over by the shell at start (shell/builtin_lists.h); without one a registry starts empty.
  using BuiltinList = void (*)(FileTypeManager& manager);
  static void SetBuiltinList(BuiltinList list);
  // The registry, filled from the built-in list on first use.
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

// The options text handed to every Read and Write (always empty).
std::string& OptionsText();

// ---- the file road -----------------------------------------------------------------------------
// A read or write never touches the document: it returns what happened, and the document applies
// it in one step (surface adopted, undo list, path, title, recent-file list, modified flag). The
// one message for a failure travels in the result and the document shows it.

// What a read gave.
struct ReadResult {
  enum class Kind { None, Heights, Texture, Definition };
  int code = kNoHandler;       // the handler's result, kNoHandler or kCancelledRead
  std::string path;
  const FileIO* handler = nullptr;
  FileTypeInfo info;           // the handler's descriptor (empty without a handler)
  Kind kind = Kind::None;      // what the handler reads
  std::string message;         // the one message for a failure; empty after success or cancel
  // Heights and texture reads: the surface read, for the document to adopt. Definition reads
  // change their block in place and leave this null.
  std::unique_ptr<SurfMap> surface;
  // A same-size heights read went in through the active selection: the surface is the old one
  // blended with the file's, an edit of the document rather than the file's heights.
  bool blended = false;
  // A heights read that Save may write back over the file as what it was (CanWriteBack): the
  // file becomes the document's. False for texture, definition and blended reads.
  bool savesBack = false;
  // The surface's cached range is already that of all its heights (the reader found it on the
  // way): adopting it needs no scan of its own.
  bool exactRange = false;

  bool Succeeded() const { return code >= 0; }
  bool Cancelled() const { return code == kCancelledRead; }
};

// What a write did.
struct WriteResult {
  int code = kNoHandler;
  std::string path;
  const FileIO* handler = nullptr;
  FileTypeInfo info;
  std::string message;         // the one message for a failure
  bool Succeeded() const { return code >= 0; }
  // True when the file holds the heights in a form the program reads back: the document's
  // heights then live in it, and Save may write it again.
  bool IsHeightsFile() const;
};

// A file chosen in the Open or Save As dialog and the handler its filter (or name) picks.
struct FileChoice {
  bool chosen = false;         // false: the dialog was cancelled
  std::string path;
  const FileIO* handler = nullptr;  // null: "All Files", the handler goes by the name
};

// The handler that reads `path`: the first whose patterns claim its extension, else the first
// that recognises the file's leading bytes (Identify). Null when none; `message` (may be null)
// then says why, as Open reports it.
const FileIO* FindReader(const std::string& path, std::string* message = nullptr);
// The handler that writes heights to `path` by its extension (Save on the user's behalf).
const FileIO* FindHeightsWriter(const std::string& path);
// True when the handler reads and writes heights.
bool IsHeightsHandler(const FileIO* handler);
// True when Save may write heights back over `path`, which `reader` read as `read`: a writer of
// heights takes the name, `reader` reads like it, and it writes the same kind of file again.
bool CanWriteBack(const FileIO* reader, const SurfMap& read, const std::string& path);

// File > Open's dialog.
FileChoice ChooseFileToOpen();
// File > Save As's dialog. A name typed without an extension gets the chosen filter's; a typed
// extension that another writer of the list claims picks that writer, so the file is what its
// name says. Replacing an existing file is asked about.
FileChoice ChooseFileToSave();

// Reads `path` with `handler` (null: FindReader). A heights or texture read fills a scratch
// surface made from `current` (a copy only where the read must blend through an active
// selection, or keep the heights under a texture); `current` itself is changed only by
// definition reads.
ReadResult ReadFile(SurfMap& current, const std::string& path, const FileIO* handler = nullptr);
// The surface part of applying a successful read: the surface read becomes `surface` (its
// storage swapped in, no copy; the old storage leaves with the result) and, after a heights read,
// its minimum, maximum and texture are recomputed. Commands that read into the document's surface
// without making the file the document's (batch tiles) stop here; the document does the rest.
void AdoptRead(SurfMap& surface, ReadResult& result);
// Writes the surface to `path` with `handler` (null: the writer found by extension) through
// one atomic write: the old file stays byte for byte unless the whole new one is in place.
WriteResult WriteFile(SurfMap& surface, const std::string& path, const FileIO* handler = nullptr);

// The file the user named for a write: WriteFile hands the handler a temporary beside that file,
// and a handler that shows a file name (a dialog's title, a message) shows this one. Any path
// that is not the temporary of the write under way comes back as it is.
std::string NamedFileOf(const std::string& path);

// The File Types window.
void ShowFileTypeManager();

// The message Open shows for a handler's result (empty for 0).
std::string OpenResultMessage(int result, const std::string& path);
// "Error Reading File\n" + path + "\nMay not be of type\n" + the filter name.
std::string ReadErrorMessage(const std::string& path, const FileTypeInfo& info);

}  // namespace FileOperations
