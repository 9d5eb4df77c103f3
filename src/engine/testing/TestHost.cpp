/*
 * Wires a manual clock and a headless backend into a Host and steps them together, so that time
 * passes only when a test says so.
 */
#include "engine/testing/TestHost.h"

namespace engine::testing {

TestHost::TestHost(double delta) : delta_(delta) {
  auto clock = std::make_unique<ManualClock>(100.0);
  auto backend = std::make_unique<HeadlessBackend>();
  // The raw pointers are taken before ownership moves into the host, and are valid only while it
  // keeps both objects.
  clock_ = clock.get();
  backend_ = backend.get();
  host_ = std::make_unique<Host>(std::move(clock), std::move(backend));
}

void TestHost::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    clock_->Advance(delta_);
    host_->Step();
  }
}

bool TestHost::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    Step();
  }
  // Checks once more, so that a condition met by the last frame counts.
  return condition();
}

}  // namespace engine::testing
