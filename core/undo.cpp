/*
 * Keeps a list of reversible surface changes and steps through it in both directions. A
 * MapUndoBuffer copies the surface up front, while a RegionUndoBuffer copies just the tiles named
 * to Touch before they change. In the list, Undo works on the entry at current_ and Redo on the
 * one after it; -1 means nothing is left to undo. The state after a change is saved only on
 * stepping back from it, and only when the next entry's snapshot cannot supply it. That saving has
 * to come before Restore, which overwrites the surface it reads.
 */
#include "core/undo.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/surf_map.h"

namespace Undo {

namespace {
// A copy of the surface, or null when it cannot be made: of its texture alone for a change that
// touches nothing else (on a 16384 x 16384 surface that leaves out a gigabyte of heights), else
// of everything.
std::unique_ptr<SurfMap> CopyOf(const SurfMap& surface, int kind) {
  // Running out of memory becomes a null result here, which IsValid and KeepStateAfter then
  // report.
  try {
    auto copy = std::make_unique<SurfMap>(surface.GetOwner());
    const bool textureOnly = kind == kTextureOnly && surface.HasStorage();
    if ((textureOnly ? copy->AssignTextureOnly(surface) : copy->Assign(surface)) != 0) return nullptr;
    return copy;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
}  // namespace

// Must be constructed before the change, since the snapshot is taken here. The surface is not
// owned and has to outlive the entry.
MapUndoBuffer::MapUndoBuffer(SurfMap& target, const std::string& label, int kind)
    : kind_(kind), label_(label), snapshot_(CopyOf(target, kind)), target_(&target) {}

MapUndoBuffer::~MapUndoBuffer() = default;

bool MapUndoBuffer::IsValid() const { return snapshot_ != nullptr; }

void MapUndoBuffer::Restore() {
  if (snapshot_) target_->Assign(*snapshot_);
}

// Copies the surface as it is now, so it has to run while the change is still in place.
bool MapUndoBuffer::KeepStateAfter() {
  after_ = CopyOf(*target_, kind_);
  return after_ != nullptr;
}

void MapUndoBuffer::DropStateAfter() { after_.reset(); }

// False means no state was kept, and the surface is left as it was.
bool MapUndoBuffer::RestoreStateAfter() {
  if (!after_) return false;
  target_->Assign(*after_);
  return true;
}

UndoList::~UndoList() { Clear(); }

// Returns the entries that had to go, so the caller decides when they are destroyed.
UndoList::Entries UndoList::Push(std::unique_ptr<UndoBuffer> entry) {
  Entries gone;
  if (capacity_ <= 0) {
    // Undo is switched off: the entry is dropped and the list stays empty.
    gone.push_back(std::move(entry));
    return gone;
  }
  // A new change ends the chance to redo: with five entries and current_ at 2, entries 4 and 3
  // leave.
  while (GetCount() - 1 > current_) {
    gone.push_back(std::move(entries_.back()));
    entries_.pop_back();
  }
  // Removing one entry is enough, because SetCapacity empties the list and the count cannot exceed
  // the capacity. With capacity 3 and three entries, the oldest leaves and the new one gets index
  // 2.
  if (GetCount() >= capacity_) {
    gone.push_back(std::move(entries_.front()));
    entries_.erase(entries_.begin());
  }
  // The state after the entries that stay is now the next entry's snapshot.
  for (auto& e : entries_) e->DropStateAfter();
  entries_.push_back(std::move(entry));
  current_ = GetCount() - 1;
  return gone;
}

// Hands the entry over without restoring anything. It gives null when undone entries lie above
// current_, since the last entry is then not the one Undo would take.
std::unique_ptr<UndoBuffer> UndoList::PopNewest() {
  if (GetCount() == 0 || current_ != GetCount() - 1) return nullptr;
  std::unique_ptr<UndoBuffer> entry = std::move(entries_.back());
  entries_.pop_back();
  current_ = GetCount() - 1;
  return entry;
}

void UndoList::KeepStateAfterIfNeeded(int i) {
  // Leaving the newest state, or a state only this entry can bring back: keep it for Redo.
  // Without memory for it, Undo still works and only the Redo of this step becomes impossible.
  if (i == GetCount() - 1 || !entries_[i + 1]->RestoresWholeState()) entries_[i]->KeepStateAfter();
}

bool UndoList::Undo() {
  if (capacity_ == 0) return true;
  if (!ValidIndex(current_)) return false;
  // This order matters: once Restore has run, the state that Redo needs is gone from the surface.
  KeepStateAfterIfNeeded(current_);
  entries_[current_]->Restore();
  --current_;
  return true;
}

bool UndoList::Redo() {
  if (capacity_ == 0 || current_ + 1 >= GetCount()) return false;
  const int next = current_ + 1;
  // The state after one change is the state before the following one. With entries 0, 1 and 2 and
  // current_ at 0, redoing 1 restores the snapshot of 2, if that holds a whole state; otherwise
  // entry 1 must have kept its own.
  if (next + 1 < GetCount() && entries_[next + 1]->RestoresWholeState()) {
    entries_[next + 1]->Restore();
  } else if (!entries_[next]->RestoreStateAfter()) {
    // The position stays, so a failed Redo leaves the list as it was.
    return false;
  }
  current_ = next;
  return true;
}

int UndoList::UndoTo(int steps) {
  if (capacity_ == 0) return 0;
  const int index = current_ - steps;
  if (!ValidIndex(index)) return -1;
  if (steps <= 0) {
    entries_[index]->Restore();
    return 0;
  }
  // Entries that undo only their own changes are undone one after the other, from the newest;
  // when every entry above the target holds a whole state, the target's alone is enough.
  bool wholeAbove = true;
  for (int i = index + 1; i <= current_; ++i) wholeAbove = wholeAbove && entries_[i]->RestoresWholeState();
  if (wholeAbove) {
    KeepStateAfterIfNeeded(current_);
    entries_[index]->Restore();
  } else {
    // When two entries hold the same tile, the older one must be written last so that its earlier
    // values win. Each state is kept just before its entry is restored.
    for (int i = current_; i >= index; --i) {
      KeepStateAfterIfNeeded(i);
      entries_[i]->Restore();
    }
  }
  current_ = index;
  return 0;
}

int UndoList::Clear() {
  while (!entries_.empty()) entries_.pop_back();
  // Matches the empty list, so the next Push puts its entry at index 0.
  current_ = -1;
  return 0;
}

// A real change of capacity discards all entries. The same value, or one out of range, leaves them
// alone.
int UndoList::SetCapacity(int n) {
  if (n == capacity_) return 0;
  if (n < 0 || n > kMaxCapacity) return -1;
  Clear();
  capacity_ = n;
  return 0;
}

// The list keeps ownership: the pointer is good only while the entry stays in it.
UndoBuffer* UndoList::GetCurrent() const {
  if (capacity_ == 0 || !ValidIndex(current_)) return nullptr;
  return entries_[current_].get();
}

std::string UndoList::GetUndoName() const {
  if (capacity_ == 0 || !ValidIndex(current_) || !entries_[current_]) return "";
  return entries_[current_]->GetName();
}

std::string UndoList::GetUndoNameAt(int steps) const {
  if (capacity_ == 0 || current_ < 0 || !ValidIndex(current_ - steps)) return "";
  return entries_[current_ - steps]->GetName();
}

std::string UndoList::GetRedoName() const {
  if (capacity_ == 0 || current_ < 0 || !ValidIndex(current_ + 1)) return "";
  return entries_[current_ + 1]->GetName();
}

}  // namespace Undo

namespace Undo {

namespace {
// The row goes in the high 32 bits and the column in the low ones: tx 3, ty 2 gives 2 * 2^32 + 3 =
// 8589934595. The unsigned cast keeps a sign from spreading into the row's half.
constexpr int64_t TileKey(int tx, int ty) { return (int64_t(ty) << 32) | uint32_t(tx); }

// The texture's pixels when it has the surface's size, else null.
VideoBuffer* TextureOf(SurfMap& surface) {
  VideoBuffer* t = surface.GetTexture();
  return t && t->GetBits() && t->GetWidth() == surface.GetWidth() && t->GetHeight() == surface.GetHeight() ? t : nullptr;
}
}  // namespace

// Copies no heights yet, only the size and the height range. These must be read before the
// operation starts, because Restore puts the range back without scanning.
RegionUndoBuffer::RegionUndoBuffer(SurfMap& target, const std::string& label, int kind)
    : kind_(kind), label_(label), target_(&target), width_(target.GetWidth()), height_(target.GetHeight()) {
  target.GetMinMax(minBefore_, maxBefore_);
}

RegionUndoBuffer::~RegionUndoBuffer() = default;

// Tile coordinates fit only a surface of the recorded size, so capturing and restoring are refused
// after a resize.
bool RegionUndoBuffer::SameShape() const {
  return target_->GetWidth() == width_ && target_->GetHeight() == height_ && target_->HasStorage();
}

// Packs the tile's rows one after another, w values each. Running out of memory is left to the
// callers, which catch it.
void RegionUndoBuffer::Capture(const Tile& tile, TileState& state) const {
  const int w = tile.x1 - tile.x0, h = tile.y1 - tile.y0;
  state.heights.resize(size_t(w) * size_t(h));
  const float* const* rows = target_->GetRows();
  for (int y = tile.y0; y < tile.y1; ++y)
    std::copy(rows[y] + tile.x0, rows[y] + tile.x1, state.heights.begin() + ptrdiff_t(y - tile.y0) * w);
  // Empty pixels mean that there was no matching texture, so those of an earlier capture must not
  // remain.
  state.pixels.clear();
  if (const VideoBuffer* t = TextureOf(*target_)) {
    state.pixels.resize(size_t(w) * size_t(h));
    for (int y = tile.y0; y < tile.y1; ++y)
      std::memcpy(state.pixels.data() + size_t(y - tile.y0) * size_t(w), t->GetRow(y) + size_t(tile.x0) * 4,
                  size_t(w) * 4);
  }
}

void RegionUndoBuffer::Put(const Tile& tile, const TileState& state, SurfMap& into) {
  const int w = tile.x1 - tile.x0;
  float** rows = into.GetRows();
  for (int y = tile.y0; y < tile.y1; ++y)
    std::copy_n(state.heights.begin() + ptrdiff_t(y - tile.y0) * w, w, rows[y] + tile.x0);
  VideoBuffer* t = TextureOf(into);
  // Heights are written in any case, pixels only when both the surface and the saved state have
  // them.
  if (!t || state.pixels.empty()) return;
  for (int y = tile.y0; y < tile.y1; ++y)
    std::memcpy(t->GetRow(y) + size_t(tile.x0) * 4, state.pixels.data() + size_t(y - tile.y0) * size_t(w),
                size_t(w) * 4);
}

const RegionUndoBuffer::Tile* RegionUndoBuffer::Find(int tx, int ty) const {
  auto it = tiles_.find(TileKey(tx, ty));
  return it == tiles_.end() ? nullptr : &it->second;
}

// Has to be called before the area changes. The corners may come in either order, x1 and y1 are
// exclusive, and parts outside the surface are cut off. False means the surface changed size or
// memory ran out; an area wholly outside counts as success.
bool RegionUndoBuffer::Touch(int x0, int y0, int x1, int y1) {
  if (!SameShape()) return false;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  if (x0 >= x1 || y0 >= y1) return true;
  // A state after the operation kept for Redo no longer describes the surface once it changes.
  DropStateAfter();
  try {
    // The upper edge is exclusive, hence the minus one: if the side were 64, y1 = 64 would end at
    // tile row 0, not 1.
    for (int ty = y0 / kTileSide; ty <= (y1 - 1) / kTileSide; ++ty)
      for (int tx = x0 / kTileSide; tx <= (x1 - 1) / kTileSide; ++tx) {
        // The first capture holds the state before the operation. Taking it again would replace
        // that with values already changed.
        if (Find(tx, ty)) continue;
        // Tiles at the right and top edges are cut to the surface: for a side of 64 and a width of
        // 100, the second tile spans 64 to 100. Row offsets therefore use x1 - x0 and not the
        // side.
        Tile tile{tx * kTileSide, ty * kTileSide, std::min((tx + 1) * kTileSide, width_),
                  std::min((ty + 1) * kTileSide, height_), {}, {}};
        // Captured before it enters the map, so a failed allocation leaves no half-filled tile
        // there.
        Capture(tile, tile.before);
        tiles_.emplace(TileKey(tx, ty), std::move(tile));
      }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Builds the row as it was before the operation, from kept tiles where there are any and from the
// live surface elsewhere. That is right only if Touch came before each change. The range must lie
// inside the surface; it is not checked.
void RegionUndoBuffer::ReadPriorRow(int y, int x0, int x1, float* out) const {
  const float* live = target_->GetRows()[y];
  const int ty = y / kTileSide;
  for (int x = x0; x < x1;) {
    const int tx = x / kTileSide;
    // Each run stops at a tile border: for a side of 64, the range 60 to 70 is copied as 60 to 64
    // and then 64 to 70.
    const int end = std::min(x1, (tx + 1) * kTileSide);
    if (const Tile* tile = Find(tx, ty)) {
      const float* kept = tile->before.heights.data() + size_t(y - tile->y0) * size_t(tile->x1 - tile->x0);
      std::copy(kept + (x - tile->x0), kept + (end - tile->x0), out + (x - x0));
    } else {
      std::copy(live + x, live + end, out + (x - x0));
    }
    x = end;
  }
}

float RegionUndoBuffer::PriorHeight(int x, int y) const {
  float h = 0;
  ReadPriorRow(y, x, x + 1, &h);
  return h;
}

// Counts capacity and not size, so reserved memory is included; the map's own overhead is not.
uint64_t RegionUndoBuffer::KeptBytes() const {
  uint64_t bytes = 0;
  for (const auto& [key, tile] : tiles_)
    for (const TileState* s : {&tile.before, &tile.after})
      bytes += s->heights.capacity() * sizeof(float) + s->pixels.capacity() * sizeof(uint32_t);
  return bytes;
}

void RegionUndoBuffer::Restore() {
  if (!SameShape()) return;
  // Tiles do not overlap, so their order is of no importance.
  for (const auto& [key, tile] : tiles_) Put(tile, tile.before, *target_);
  target_->SetMinMax(minBefore_, maxBefore_);
}

// Copies the surface as it is now and lays the kept tiles over the copy; the live surface is not
// touched. Null when the size changed or memory is short.
std::unique_ptr<SurfMap> RegionUndoBuffer::MakePriorSurface() const {
  if (!SameShape()) return nullptr;
  std::unique_ptr<SurfMap> prior = CopyOf(*target_, kWholeSurface);
  if (!prior) return nullptr;
  for (const auto& [key, tile] : tiles_) Put(tile, tile.before, *prior);
  prior->SetMinMax(minBefore_, maxBefore_);
  return prior;
}

bool RegionUndoBuffer::KeepStateAfter() {
  if (!SameShape()) return false;
  try {
    // The touched tiles are enough, since the operation is expected to change nothing outside
    // them.
    for (auto& [key, tile] : tiles_) Capture(tile, tile.after);
  } catch (const std::bad_alloc&) {
    DropStateAfter();
    return false;
  }
  target_->GetMinMax(minAfter_, maxAfter_);
  // Set last, so that RestoreStateAfter sees only a complete state.
  hasAfter_ = true;
  return true;
}

bool RegionUndoBuffer::RestoreStateAfter() {
  if (!hasAfter_ || !SameShape()) return false;
  for (const auto& [key, tile] : tiles_) Put(tile, tile.after, *target_);
  target_->SetMinMax(minAfter_, maxAfter_);
  return true;
}

void RegionUndoBuffer::DropStateAfter() {
  if (!hasAfter_) return;
  // Assigning a fresh state frees the memory, where clearing the vectors would keep their
  // capacity.
  for (auto& [key, tile] : tiles_) tile.after = TileState{};
  hasAfter_ = false;
}

}  // namespace Undo
