// An allocator for large arrays that start as zeros: the memory comes from AllocZeroedBlock, whose
// large blocks are fresh pages of zeros that nobody touches until they are written, and an element
// made without a value is not written at all (it is zero already). A vector of a few hundred
// megabytes sized with it costs no time until it is used, and little when it is freed.
//
// Only for trivial element types whose zero bytes are the value made without one, in vectors
// sized when made and never shrunk and grown again in place.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "core/zeroed_block.h"

namespace core {

template <typename T>
struct ZeroedAllocator {
  static_assert(std::is_trivial_v<T>);
  using value_type = T;

  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    void* p = AllocZeroedBlock(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) noexcept { FreeZeroedBlock(p, n * sizeof(T)); }

  // Made without a value: the zero the memory came with.
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename A, typename... Rest>
  void construct(U* p, A&& a, Rest&&... rest) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a), std::forward<Rest>(rest)...);
  }

  template <typename U>
  bool operator==(const ZeroedAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace core
