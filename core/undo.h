// Undo: the document's list of whole-surface snapshots, and the small object-level undo
// interface.
//
// Every operation that changes the document's surface first pushes a MapUndoBuffer: its label
// (shown as "&Undo " + label) and a full copy of the surface as it was (heights, texture,
// selection, edges, interpolation settings). The list owns its entries; an entry owns its
// snapshot. Undo restores the current entry's snapshot and steps back; before the first step back
// from the newest entry it keeps the surface as it then is, so that Redo can bring every undone
// state back (the state after entry i is the snapshot of entry i + 1, or the kept one for the
// newest entry).
//
// Capacity 0 switches undo off: pushes are dropped and every query answers "nothing".
#pragma once

#include <memory>
#include <string>
#include <vector>

class SurfMap;

namespace Undo {

// Kinds of entry: what the operation changes (stored, read by nothing).
enum : int {
  kWholeSurface = -1,
  kSelectionOnly = 2,
  kTextureOnly = 4,
};

class UndoBuffer {
 public:
  virtual ~UndoBuffer() = default;
  // Brings the target back to the state kept when the entry was made.
  virtual void Restore() = 0;
  virtual std::string GetName() const = 0;
  // Keeps the target's present state as the state after the entry's operation; false when it
  // cannot be kept (no memory).
  virtual bool KeepStateAfter() = 0;
  // Brings back the kept state after the operation; false when none was kept.
  virtual bool RestoreStateAfter() = 0;
  virtual void DropStateAfter() = 0;
};

// One snapshot of a surface. The target surface is not owned and must outlive the entry.
class MapUndoBuffer : public UndoBuffer {
 public:
  // Copies the target. When the copy cannot be made (no memory) the entry is not valid.
  MapUndoBuffer(SurfMap& target, const std::string& label, int kind = kWholeSurface);
  ~MapUndoBuffer() override;

  bool IsValid() const;
  void Restore() override;
  std::string GetName() const override { return label_; }
  bool KeepStateAfter() override;
  bool RestoreStateAfter() override;
  void DropStateAfter() override;

  int GetKind() const { return kind_; }
  SurfMap* GetTarget() const { return target_; }
  // The surface as it was before the operation; owned by the entry.
  const SurfMap* GetSnapshot() const { return snapshot_.get(); }

 private:
  int kind_;
  std::string label_;
  std::unique_ptr<SurfMap> snapshot_;
  std::unique_ptr<SurfMap> after_;
  SurfMap* target_;
};

class UndoList {
 public:
  static constexpr int kDefaultCapacity = 8;
  static constexpr int kMaxCapacity = 32;

  using Entries = std::vector<std::unique_ptr<UndoBuffer>>;

  UndoList() = default;
  virtual ~UndoList();
  UndoList(const UndoList&) = delete;
  UndoList& operator=(const UndoList&) = delete;

  // Takes the entry: drops the entries above the current one, forgets the oldest when the list is
  // full, appends the entry and makes it current. At capacity 0 the entry itself is dropped.
  // Returns the entries that left the list (in the order they left); callers that still read one
  // of them (Fade to Prior reads the snapshot that a push at capacity 1 evicts) keep the result
  // alive, everyone else lets it go.
  Entries Push(std::unique_ptr<UndoBuffer> entry);
  // Takes the newest entry back off the list when it is the current one (a command that was
  // cancelled after pushing); null otherwise.
  std::unique_ptr<UndoBuffer> PopNewest();

  // Restores the current entry and steps back. True also at capacity 0 (undo off: nothing);
  // false when there is nothing to undo.
  bool Undo();
  // Steps forward and brings back the state after the entry that becomes current. False, and
  // nothing changes, when there is nothing to redo or that state cannot be brought back.
  bool Redo();
  // Restores entry[current - steps] and makes it current (0 restores the current entry and keeps
  // it). 0; -1 when the index lies outside the entries; 0 at capacity 0.
  int UndoTo(int steps);
  int Clear();
  // 0 when n is the capacity (nothing changes); -1 for n outside 0..32 (nothing changes);
  // otherwise empties the list and sets the capacity; 0.
  int SetCapacity(int n);

  int GetCapacity() const { return capacity_; }
  int GetCount() const { return static_cast<int>(entries_.size()); }
  int GetUndoCount() const { return current_ + 1; }
  int GetRedoCount() const { return GetCount() - current_ - 1; }
  UndoBuffer* GetCurrent() const;
  std::string GetUndoName() const;
  std::string GetUndoNameAt(int steps) const;
  std::string GetRedoName() const;
  // The Edit menu's texts: "&Undo " + name + "\tCtrl+Z" and "&Redo " + name + "\tCtrl+Y".
  std::string GetUndoMenuText() const { return "&Undo " + GetUndoName() + "\tCtrl+Z"; }
  std::string GetRedoMenuText() const { return "&Redo " + GetRedoName() + "\tCtrl+Y"; }

 private:
  bool ValidIndex(int i) const { return i >= 0 && i < GetCount(); }

  Entries entries_;
  int capacity_ = kDefaultCapacity;
  int current_ = -1;
};

// The object-level undo interface; the selection mask is its one implementation.
class UndoData {
 public:
  virtual ~UndoData() = default;
  virtual bool IsValid() const = 0;
  virtual bool Restore() = 0;
};

class Undoable {
 public:
  virtual ~Undoable() = default;
  virtual bool CreateUndoData(std::unique_ptr<UndoData>& out) {
    out.reset();
    return false;
  }
  virtual bool RestoreUndoData(const UndoData& data) { return false; }
};

}  // namespace Undo
