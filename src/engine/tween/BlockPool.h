// Memory for tweens, their steps and the manager's index: blocks handed back are kept on a
// free list per size and handed out again, so a game that keeps starting and ending tweens
// at a steady rate stops asking the heap once it has seen its busiest moment. The kept blocks
// are never returned to the system. Main thread only, like the tweens.
//
// Under AddressSanitizer every block comes from the heap and goes back to it, so a use of a
// tween after its end is still caught there.
#pragma once

#include <cstddef>
#include <new>

namespace engine::tween::detail {

void* TakeBlock(std::size_t bytes);
void GiveBlock(void* block, std::size_t bytes) noexcept;

// A standard allocator over the kept blocks (for shared_ptr blocks, vectors and maps).
template <typename T>
struct Recycling {
  using value_type = T;
  Recycling() = default;
  template <typename U>
  Recycling(const Recycling<U>&) noexcept {}  // NOLINT: rebinding
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    return static_cast<T*>(TakeBlock(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const Recycling<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine::tween::detail
