/*
 * Serves small blocks from one free list per size class, and passes larger ones straight to the
 * heap. The caller has to give back the same size it asked for, because GiveBlock finds the list
 * from it.
 */
#include "engine/tween/BlockPool.h"

#include <array>

namespace engine::tween::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeep = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeep = false;
#else
constexpr bool kKeep = true;
#endif
#else
constexpr bool kKeep = true;
#endif

// Sizes are rounded up to a multiple of the grain; larger blocks than the last class are not kept.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;  // up to 1 KiB

// The link is stored inside the free block itself, which fits because the smallest block is 16
// bytes.
struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClasses + 1>& Lists() {
  static std::array<FreeBlock*, kClasses + 1> lists{};
  return lists;
}

// Rounds up: 1 to 16 bytes give class 1, 17 gives 2 and 1024 gives 64.
std::size_t ClassOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

}  // namespace

void* TakeBlock(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes ? bytes : 1);
  if (!kKeep || c > kClasses) return ::operator new(bytes);
  FreeBlock*& head = Lists()[c];
  if (FreeBlock* b = head) {
    head = b->next;
    return b;
  }
  // Allocates the full class size, so the block can later serve any request of its class.
  return ::operator new(c * kGrain);
}

void GiveBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(bytes ? bytes : 1);
  if (!kKeep || c > kClasses) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  FreeBlock*& head = Lists()[c];
  b->next = head;
  head = b;
}

}  // namespace engine::tween::detail
