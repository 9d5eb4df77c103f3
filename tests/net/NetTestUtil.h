// Small helpers shared by the network tests.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "ZvBuildSettings.h"
#include "support/HangLimit.h"

namespace fishtest {

inline constexpr std::uint64_t kCheckCode = ZvBuild::kDefaultCheckCode;

// Runs `step` and tests `done` every millisecond until it holds or the run is called hung.
inline bool PollUntil(const std::function<bool()>& done, const std::function<void()>& step = {},
                      std::chrono::milliseconds timeout = kHangLimit) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (step) step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace fishtest
