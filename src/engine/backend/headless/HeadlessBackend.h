// The default backend for tests and CI: no window, no audio; input comes only from what the
// program or a test feeds into the host's InputSystem.
#pragma once

#include <atomic>

#include "engine/core/Host.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  const char* Name() const override { return "headless"; }
  // Ends the run as a window close would (a test's or a signal handler's request).
  void RequestClose() { closeRequested_ = true; }
  bool CloseRequested() const override { return closeRequested_; }
  int framesRendered() const { return framesRendered_; }
  void Render() override { ++framesRendered_; }

 private:
  std::atomic<bool> closeRequested_{false};
  int framesRendered_ = 0;
};

}  // namespace engine
