#include "engine/core/Routine.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define FISH_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FISH_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FISH_POISON(p, n) ((void)(p), (void)(n))
#define FISH_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

// Frames by size class of 64 bytes up to 2 KiB; a freed frame's first bytes link it to the
// next free one of its class. Larger frames go to the heap each time. A class keeps at most
// kKept frames; the rest are freed at once.
class FramePool {
 public:
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kClasses = 32;
  static constexpr int kKept = 64;

  ~FramePool() {
    for (Class& c : classes_) {
      while (c.head) {
        Free* f = c.head;
        FISH_UNPOISON(f, sizeof(Free));
        c.head = f->next;
        ::operator delete(f);
      }
    }
  }

  static std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

  void* Take(std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (k >= kClasses) return ::operator new(size);
    Class& c = classes_[k];
    if (!c.head) return ::operator new((k + 1) * kGrain);
    Free* f = c.head;
    FISH_UNPOISON(f, (k + 1) * kGrain);
    c.head = f->next;
    --c.count;
    return f;
  }

  void Give(void* frame, std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (k >= kClasses || classes_[k].count >= kKept) {
      ::operator delete(frame);
      return;
    }
    Class& c = classes_[k];
    Free* f = ::new (frame) Free{c.head};
    c.head = f;
    ++c.count;
    FISH_POISON(frame, (k + 1) * kGrain);
  }

 private:
  struct Free {
    Free* next;
  };
  struct Class {
    Free* head = nullptr;
    int count = 0;
  };
  std::array<Class, kClasses> classes_{};
};

// Set once the thread's pool is gone: a frame freed later (a static's routine at exit) goes
// straight back to the heap.
thread_local bool poolGone = false;

struct ThreadPool {
  FramePool pool;
  ~ThreadPool() { poolGone = true; }
};

FramePool* Pool() {
  if (poolGone) return nullptr;
  thread_local ThreadPool owner;
  return &owner.pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  FramePool* pool = Pool();
  return pool ? pool->Take(size) : ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (FramePool* pool = Pool()) {
    pool->Give(frame, size);
  } else {
    ::operator delete(frame);
  }
}

}  // namespace engine
