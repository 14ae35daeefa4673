#include "engine/core/arena.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define STOPLINE_ARENA_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STOPLINE_ARENA_THROUGH 1
#endif
#endif

namespace engine {

#if defined(STOPLINE_ARENA_THROUGH)

void* arena_allocate(std::size_t bytes) { return ::operator new(bytes); }
void arena_free(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t kGrain = 16;       // every block is a multiple of this, and so aligned
constexpr std::size_t kLargest = 1024;   // larger blocks come from the heap
constexpr std::size_t kChunk = 2 << 20;  // one huge page

struct FreeBlock {
  FreeBlock* next;
};

struct Arena {
  FreeBlock* free[kLargest / kGrain + 1] = {};
  char* next = nullptr;
  char* end = nullptr;

  void new_chunk() {
    char* chunk = nullptr;
#if defined(__linux__)
    // Twice the size, to cut a chunk out of it that starts on a huge page's boundary.
    void* m = mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m != MAP_FAILED) {
      const auto at = reinterpret_cast<std::uintptr_t>(m);
      const std::uintptr_t start = (at + kChunk - 1) & ~(std::uintptr_t{kChunk} - 1);
      if (start > at) munmap(m, start - at);
      const std::uintptr_t tail = at + 2 * kChunk - (start + kChunk);
      if (tail > 0) munmap(reinterpret_cast<void*>(start + kChunk), tail);
      chunk = reinterpret_cast<char*>(start);
      madvise(chunk, kChunk, MADV_HUGEPAGE);
    }
#endif
    if (!chunk) chunk = static_cast<char*>(::operator new(kChunk));
    next = chunk;
    end = chunk + kChunk;
  }
};

Arena& arena() {
  static Arena a;  // plain pointers: nothing to undo at exit, and blocks may be freed after it
  return a;
}

std::size_t grains(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

}  // namespace

void* arena_allocate(std::size_t bytes) {
  if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
  Arena& a = arena();
  const std::size_t g = grains(bytes);
  if (FreeBlock* b = a.free[g]) {
    a.free[g] = b->next;
    return b;
  }
  const std::size_t size = g * kGrain;
  if (static_cast<std::size_t>(a.end - a.next) < size) a.new_chunk();
  void* p = a.next;
  a.next += size;
  return p;
}

void arena_free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes == 0 || bytes > kLargest) {
    ::operator delete(block);
    return;
  }
  Arena& a = arena();
  const std::size_t g = grains(bytes);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = a.free[g];
  a.free[g] = b;
}

#endif

}  // namespace engine
