// FISH_FRAME_STATS=FILE: the client measures its own frame loop and writes, at exit, the figures
// of the frames run in the game scene (count, median and 99th-percentile frame cost, heap
// allocations per frame when the program carries a counting allocator, the fish, bullets and
// nets on screen at the end) and the process's peak resident memory. Nothing is measured
// without the variable.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Host;
}

class FrameStats {
 public:
  // Starts measuring on the host when the variable is set; null otherwise.
  static std::unique_ptr<FrameStats> FromEnvironment(engine::Host& host);
  ~FrameStats();
  // Writes the figures to the file.
  void Write() const;

 private:
  struct Impl;
  explicit FrameStats(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
