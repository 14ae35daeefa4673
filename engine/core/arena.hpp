// Where the engine keeps what a frame reads object by object: components (behaviours, bodies,
// screen parts) and the frames of routines. They come from a few large chunks, handed out in the
// order they are asked for and backed by huge pages where the system offers them, instead of
// being scattered over the heap between the objects' names, lists and matrices. A frame that
// calls ten thousand behaviours then reads a few pages rather than thousands, so its cost grows
// with their number and not faster (the page tables' cache no longer overflows).
//
// Blocks are kept by size for reuse, never given back to the system. One thread only, as the
// objects are. Large blocks, and every block in a sanitizers' build (so that the address checker
// still sees each one), come from the heap as usual.
#pragma once
#include <cstddef>
#include <new>

namespace engine {

void* arena_allocate(std::size_t bytes);
void arena_free(void* block, std::size_t bytes) noexcept;

// For std::allocate_shared: a component and its count live side by side in the arena.
template <class T>
struct ArenaAllocator {
  using value_type = T;
  ArenaAllocator() = default;
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if constexpr (alignof(T) > 16)
      return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    else
      return static_cast<T*>(arena_allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if constexpr (alignof(T) > 16)
      ::operator delete(p, std::align_val_t(alignof(T)));
    else
      arena_free(p, n * sizeof(T));
  }
  template <class U>
  bool operator==(const ArenaAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
