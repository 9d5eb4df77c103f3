// Keeps a test host's virtual clock within a few times real time while it talks to a server
// over real sockets: the network threads get the real time they need before any time-out of
// the client (a login watchdog, a request time-out) can pass in virtual time.
#pragma once

#include <chrono>
#include <thread>

#include "HangLimit.h"

namespace fishtest {

class Pace {
 public:
  // Virtual seconds allowed per real second.
  static constexpr double kPace = 4.0;
  // How long one wait on the client and its server may take in real time before a test calls
  // it a hang. On a busy machine frames are slow, so virtual time itself runs behind real time
  // and a wait of some virtual seconds takes longer; a run that works never waits this long.
  static constexpr std::chrono::seconds kHangDeadline = kHangLimit;

  // Counts from now and from this virtual time.
  void Start(double virtualNow) {
    realStart_ = std::chrono::steady_clock::now();
    virtualStart_ = virtualNow;
  }
  // Sleeps until real time has caught up with `virtualElapsed` seconds since Start (a short
  // pause at least, so the network threads always get a turn). Real time that slow frames
  // have left unused is not kept: virtual time never runs faster than the pace over any
  // stretch, so a time-out that starts after a slow spell still gets its real time.
  void Wait(double virtualElapsed) {
    const auto realNeeded = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(virtualElapsed / kPace));
    const auto now = std::chrono::steady_clock::now();
    const auto realElapsed = now - realStart_;
    if (realElapsed < realNeeded) {
      std::this_thread::sleep_for(realNeeded - realElapsed);
    } else {
      realStart_ = now - realNeeded;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  double virtualStart() const { return virtualStart_; }

 private:
  std::chrono::steady_clock::time_point realStart_ = std::chrono::steady_clock::now();
  double virtualStart_ = 0;
};

}  // namespace fishtest
