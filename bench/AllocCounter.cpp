// The counting replacement of the global operator new and delete. Memory comes from malloc (and
// aligned_alloc for over-aligned types), so every delete frees with free.
#include "AllocCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace {

std::atomic<std::int64_t> g_allocs{0};

// FISH_ALLOC_STACKS=FILE: from FISH_ALLOC_STACKS_AFTER seconds (default 20) after the first
// allocation, the call stack of every allocation is counted in a fixed table; at exit each
// distinct stack is written to FILE with its count, as "module+offset" frames for addr2line.
// Off (one branch per allocation) without the variable.
class StackSampler {
 public:
  static constexpr int kDepth = 20;
  static constexpr std::size_t kSlots = 1 << 14;

  void Record() {
    if (state_.load(std::memory_order_relaxed) == kOff) return;
    static thread_local bool inside = false;
    if (inside) return;  // backtrace may allocate the first time
    inside = true;
    if (state_.load(std::memory_order_acquire) == kUnset) Start();
    if (state_.load(std::memory_order_relaxed) == kOn && Now() >= after_) {
      void* frames[kDepth];
      Add(frames, backtrace(frames, kDepth));
    }
    inside = false;
  }

  ~StackSampler() {
    if (state_.exchange(kOff) != kOn) return;
    std::FILE* f = std::fopen(path_, "w");
    if (!f) return;
    for (const Slot& s : slots_) {
      if (s.count == 0) continue;
      std::fprintf(f, "%lld", static_cast<long long>(s.count));
      for (int i = 0; i < s.depth; ++i) {
        Dl_info info{};
        if (dladdr(s.frames[i], &info) && info.dli_fname) {
          std::fprintf(f, " %s+0x%lx", info.dli_fname,
                       static_cast<unsigned long>(static_cast<char*>(s.frames[i]) -
                                                  static_cast<char*>(info.dli_fbase)));
        } else {
          std::fprintf(f, " ?+%p", s.frames[i]);
        }
      }
      std::fprintf(f, "\n");
    }
    std::fprintf(f, "lost %lld\n", static_cast<long long>(lost_));
    std::fclose(f);
  }

 private:
  enum State { kUnset, kOff, kOn };
  struct Slot {
    std::int64_t count = 0;
    int depth = 0;
    void* frames[kDepth] = {};
  };

  static double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

  void Start() {
    const char* path = std::getenv("FISH_ALLOC_STACKS");
    if (!path || !*path) {
      state_.store(kOff);
      return;
    }
    std::strncpy(path_, path, sizeof(path_) - 1);
    const char* after = std::getenv("FISH_ALLOC_STACKS_AFTER");
    after_ = Now() + (after ? std::atof(after) : 20.0);
    state_.store(kOn, std::memory_order_release);
  }

  void Add(void** frames, int depth) {
    std::size_t h = static_cast<std::size_t>(depth);
    for (int i = 0; i < depth; ++i) h = h * 1000003u ^ reinterpret_cast<std::uintptr_t>(frames[i]);
    while (lock_.test_and_set(std::memory_order_acquire)) {
    }
    for (std::size_t probe = 0; probe < 64; ++probe) {
      Slot& s = slots_[(h + probe) % kSlots];
      if (s.count == 0) {
        s.depth = depth;
        std::memcpy(s.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth));
      } else if (s.depth != depth || std::memcmp(s.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth))) {
        continue;
      }
      ++s.count;
      lock_.clear(std::memory_order_release);
      return;
    }
    ++lost_;
    lock_.clear(std::memory_order_release);
  }

  std::atomic<int> state_{kUnset};
  std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
  char path_[512] = {};
  double after_ = 0;
  std::int64_t lost_ = 0;
  Slot slots_[kSlots];
};

constinit StackSampler g_stacks;

void* Allocate(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  g_stacks.Record();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  g_stacks.Record();
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t size = ((n ? n : 1) + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, size)) return p;
  throw std::bad_alloc();
}

}  // namespace

std::int64_t fishbench::AllocCount() { return g_allocs.load(std::memory_order_relaxed); }
// The same count for a program that looks for it without knowing this file (the client's frame
// figures of bench/full_room find it through a weak reference).
extern "C" std::int64_t fish_alloc_count() { return g_allocs.load(std::memory_order_relaxed); }

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
