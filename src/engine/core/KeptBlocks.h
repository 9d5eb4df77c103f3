// Small blocks kept for reuse: a block handed back goes on a free list of its size class (per
// thread) and is handed out again, so code that keeps making and dropping objects at a steady
// rate (tweens, routine frames, shoal records) stops asking the heap once it has seen its
// busiest moment. A class keeps at most kKeptPerClass blocks; beyond that, and for blocks above
// kLargestKept bytes, the heap is used each time. Kept blocks are freed when their thread ends;
// a block handed back after that goes straight to the heap.
//
// Under AddressSanitizer every block comes from the heap and goes back to it, so a use after
// the end of what lived in a block is still caught there.
#pragma once

#include <cstddef>
#include <new>

namespace engine {

inline constexpr std::size_t kLargestKept = 2048;
inline constexpr int kKeptPerClass = 512;

void* TakeKeptBlock(std::size_t bytes);
void GiveKeptBlock(void* block, std::size_t bytes) noexcept;

// A standard allocator over the kept blocks (for shared_ptr blocks, vectors and maps).
template <typename T>
struct KeptAllocator {
  using value_type = T;
  KeptAllocator() = default;
  template <typename U>
  KeptAllocator(const KeptAllocator<U>&) noexcept {}  // NOLINT: rebinding
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    return static_cast<T*>(TakeKeptBlock(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { GiveKeptBlock(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const KeptAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
