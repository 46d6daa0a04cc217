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
// An operation that changes a small part of a large surface (a painting stroke) pushes a
// RegionUndoBuffer instead: it keeps only the tiles the operation touches, each copied once just
// before its first change, so its memory follows the area changed and not the surface's size.
//
// Capacity 0 switches undo off: pushes are dropped and every query answers "nothing".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class SurfMap;

namespace Undo {

// Kinds of entry: what the operation changes. An entry of kTextureOnly keeps the texture alone
// (its snapshot holds no heights: GetSnapshot()->HasStorage() is false); the others keep everything.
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
  // True when Restore brings back the whole state before the operation from any state of the
  // target (a full copy); false when it only undoes the operation's own changes, so it must start
  // from the state right after the operation. The list then keeps each state after that Redo
  // needs, instead of taking it from the next entry.
  virtual bool RestoresWholeState() const { return true; }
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

// The parts of a surface that an operation changes, kept tile by tile: the heights and texture
// pixels of every aligned kTileSide x kTileSide tile the operation touched, as they were before its
// first change, and the cached height range. Restore writes them back exactly, byte for byte;
// KeepStateAfter copies the same tiles as they are then, for Redo. The selection, the edges and
// the size are left alone: an operation that changes them needs a MapUndoBuffer. The target is
// not owned and must outlive the entry; an entry whose target has since taken another size
// restores nothing.
class RegionUndoBuffer : public UndoBuffer {
 public:
  static constexpr int kTileSide = 64;

  RegionUndoBuffer(SurfMap& target, const std::string& label, int kind = kWholeSurface);
  ~RegionUndoBuffer() override;

  // Keeps the tiles of the half-open sample rectangle x0..x1, y0..y1 (rows from the bottom; any
  // order, clipped to the surface) that are not kept yet, before the caller changes them. False
  // when there is no memory for them: the caller must then leave the rectangle as it is.
  bool Touch(int x0, int y0, int x1, int y1);
  // Heights as they were when the entry was made: columns x0..x1 - 1 of row y (inside the
  // surface) into out.
  void ReadPriorRow(int y, int x0, int x1, float* out) const;
  float PriorHeight(int x, int y) const;
  // A whole copy of the target as it was before the operation (heights, texture, range, and the
  // rest as it is now); null when there is no memory for it or the target has another size.
  std::unique_ptr<SurfMap> MakePriorSurface() const;

  int TileCount() const { return static_cast<int>(tiles_.size()); }
  // The bytes the kept tiles hold (the states before and, once kept, after).
  uint64_t KeptBytes() const;
  SurfMap* GetTarget() const { return target_; }
  int GetKind() const { return kind_; }

  void Restore() override;
  std::string GetName() const override { return label_; }
  bool KeepStateAfter() override;
  bool RestoreStateAfter() override;
  void DropStateAfter() override;
  bool RestoresWholeState() const override { return false; }

 private:
  struct TileState {
    std::vector<float> heights;
    std::vector<uint32_t> pixels;
  };
  struct Tile {
    int x0, y0, x1, y1;  // the samples it covers
    TileState before, after;
  };
  bool SameShape() const;
  void Capture(const Tile& tile, TileState& state) const;
  static void Put(const Tile& tile, const TileState& state, SurfMap& into);
  const Tile* Find(int tx, int ty) const;

  int kind_;
  std::string label_;
  SurfMap* target_;
  int width_, height_;
  float minBefore_, maxBefore_, minAfter_ = 0, maxAfter_ = 0;
  bool hasAfter_ = false;
  std::unordered_map<int64_t, Tile> tiles_;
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
  // Before entry i is undone: keeps the state after it when Redo cannot take it from entry i + 1.
  void KeepStateAfterIfNeeded(int i);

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
