// A host for tests: headless backend, manual clock, frames stepped with a fixed delta.
// It becomes the current host while it lives; its objects are destroyed with it, so their
// OnDisable/OnDestroy run in its destructor: declare anything those hooks write to (logs,
// counters) before the TestHost.
#pragma once

#include <functional>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Host.h"

namespace engine::testing {

class TestHost {
 public:
  static constexpr double kDefaultDelta = 1.0 / 30.0;

  explicit TestHost(double delta = kDefaultDelta);

  Host& host() { return *host_; }
  ManualClock& clock() { return *clock_; }
  HeadlessBackend& backend() { return *backend_; }
  InputSystem& input() { return host_->input(); }
  double delta() const { return delta_; }
  void SetDelta(double delta) { delta_ = delta; }

  // Advances the clock by the delta, then runs one frame; `frames` times.
  void Step(int frames = 1);
  // Steps until the condition holds (checked before each frame) or `maxFrames` ran.
  // True when the condition held.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 1000);
  // Advances the clock without running a frame (time passing between frames).
  void AdvanceClock(double seconds) { clock_->Advance(seconds); }

 private:
  double delta_;
  ManualClock* clock_;
  HeadlessBackend* backend_;
  std::unique_ptr<Host> host_;
};

}  // namespace engine::testing
