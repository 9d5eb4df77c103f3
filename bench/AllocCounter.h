// Heap allocations counted by the bench programs' own operator new (AllocCounter.cpp, linked
// into the bench programs only), so that a bench can report allocations per frame or message.
#pragma once

#include <cstdint>

namespace fishbench {

// Every operator new of any form since the program started, over all threads.
std::int64_t AllocCount();

// Allocations made between construction and each call of Count().
class AllocMeter {
 public:
  AllocMeter() : start_(AllocCount()) {}
  std::int64_t Count() const { return AllocCount() - start_; }

 private:
  std::int64_t start_;
};

}  // namespace fishbench
