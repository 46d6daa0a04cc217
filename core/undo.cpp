#include "core/undo.h"

#include <new>

#include "core/surf_map.h"

namespace Undo {

namespace {
// A full copy of the surface, or null when it cannot be made.
std::unique_ptr<SurfMap> CopyOf(const SurfMap& surface) {
  try {
    auto copy = std::make_unique<SurfMap>(surface.GetOwner());
    if (copy->Assign(surface) != 0) return nullptr;
    return copy;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
}  // namespace

MapUndoBuffer::MapUndoBuffer(SurfMap& target, const std::string& label, int kind)
    : kind_(kind), label_(label), snapshot_(CopyOf(target)), target_(&target) {}

MapUndoBuffer::~MapUndoBuffer() = default;

bool MapUndoBuffer::IsValid() const { return snapshot_ != nullptr; }

void MapUndoBuffer::Restore() {
  if (snapshot_) target_->Assign(*snapshot_);
}

bool MapUndoBuffer::KeepStateAfter() {
  after_ = CopyOf(*target_);
  return after_ != nullptr;
}

void MapUndoBuffer::DropStateAfter() { after_.reset(); }

bool MapUndoBuffer::RestoreStateAfter() {
  if (!after_) return false;
  target_->Assign(*after_);
  return true;
}

UndoList::~UndoList() { Clear(); }

UndoList::Entries UndoList::Push(std::unique_ptr<UndoBuffer> entry) {
  Entries gone;
  if (capacity_ <= 0) {
    // Undo is switched off: the entry is dropped and the list stays empty.
    gone.push_back(std::move(entry));
    return gone;
  }
  while (GetCount() - 1 > current_) {
    gone.push_back(std::move(entries_.back()));
    entries_.pop_back();
  }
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

std::unique_ptr<UndoBuffer> UndoList::PopNewest() {
  if (GetCount() == 0 || current_ != GetCount() - 1) return nullptr;
  std::unique_ptr<UndoBuffer> entry = std::move(entries_.back());
  entries_.pop_back();
  current_ = GetCount() - 1;
  return entry;
}

bool UndoList::Undo() {
  if (capacity_ == 0) return true;
  if (!ValidIndex(current_)) return false;
  // Leaving the newest state: keep it for Redo. Without memory for it, Undo still works and only
  // the Redo of this step becomes impossible.
  if (current_ == GetCount() - 1) entries_[current_]->KeepStateAfter();
  entries_[current_]->Restore();
  --current_;
  return true;
}

bool UndoList::Redo() {
  if (capacity_ == 0 || current_ + 1 >= GetCount()) return false;
  const int next = current_ + 1;
  if (next + 1 < GetCount()) {
    entries_[next + 1]->Restore();
  } else if (!entries_[next]->RestoreStateAfter()) {
    return false;
  }
  current_ = next;
  return true;
}

int UndoList::UndoTo(int steps) {
  if (capacity_ == 0) return 0;
  const int index = current_ - steps;
  if (!ValidIndex(index)) return -1;
  if (steps > 0 && current_ == GetCount() - 1) entries_[current_]->KeepStateAfter();
  entries_[index]->Restore();
  current_ = index;
  return 0;
}

int UndoList::Clear() {
  while (!entries_.empty()) entries_.pop_back();
  current_ = -1;
  return 0;
}

int UndoList::SetCapacity(int n) {
  if (n == capacity_) return 0;
  if (n < 0 || n > kMaxCapacity) return -1;
  Clear();
  capacity_ = n;
  return 0;
}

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
