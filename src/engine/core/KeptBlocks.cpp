/*
 * Serves small blocks from free lists indexed by size class and falls back to the heap. Taking and
 * giving each work out the class from the byte count, so a block must be given back with the size
 * it was taken with.
 */
#include "engine/core/KeptBlocks.h"

#include <array>

namespace engine {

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

// Sizes are rounded up to a multiple of the grain; class c holds blocks of c grains.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargestKept / kGrain;

// Rounds up: 1 to 16 bytes give class 1, 17 gives 2, and 2048 gives 128, the last kept class.
std::size_t ClassOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  struct Class {
    FreeBlock* head = nullptr;
    int count = 0;
  };
  std::array<Class, kClasses + 1> classes{};
  ~Lists();
};

// Stands outside Lists so it can still be read after the lists are destroyed, when later
// thread-exit destructors give blocks back.
thread_local bool listsGone = false;

Lists::~Lists() {
  listsGone = true;
  for (Class& c : classes) {
    while (FreeBlock* b = c.head) {
      // The link lives inside the block, so it must be read before the block is freed.
      c.head = b->next;
      ::operator delete(b);
    }
  }
}

Lists* ThreadLists() {
  if (!kKeep || listsGone) return nullptr;
  thread_local Lists lists;
  return &lists;
}

}  // namespace

void* TakeKeptBlock(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes ? bytes : 1);
  Lists* lists = c <= kClasses ? ThreadLists() : nullptr;
  // Whole classes even when not kept, so any block may later join its class's list.
  if (!lists) return ::operator new(c <= kClasses ? c * kGrain : bytes);
  Lists::Class& k = lists->classes[c];
  if (FreeBlock* b = k.head) {
    k.head = b->next;
    --k.count;
    return b;
  }
  return ::operator new(c * kGrain);
}

void GiveKeptBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(bytes ? bytes : 1);
  Lists* lists = c <= kClasses ? ThreadLists() : nullptr;
  if (!lists || lists->classes[c].count >= kKeptPerClass) {
    ::operator delete(block);
    return;
  }
  Lists::Class& k = lists->classes[c];
  // Overwrites the start of the block's old contents with the link.
  k.head = ::new (block) FreeBlock{k.head};
  ++k.count;
}

}  // namespace engine
