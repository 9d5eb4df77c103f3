/*
 * Supplies steady time and sleeping for the frame loop, with waits that FrameWake can end early.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <thread>

namespace engine {

double SteadyClock::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepUntil(double t) {
  double wait = t - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void SteadyClock::SleepUntil(double t, FrameWake& wake) {
  const double wait = t - Now();
  if (wait > 0) {
    wake.WaitFor(wait);
  } else {
    wake.Take();
  }
}

void FrameWake::Signal() {
  {
    // Setting the flag under the lock keeps a waiter from missing the signal between its check and
    // its sleep.
    std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  cv_.notify_one();
}

bool FrameWake::Take() {
  std::lock_guard lock(mutex_);
  const bool was = signalled_;
  signalled_ = false;
  return was;
}

bool FrameWake::WaitFor(double seconds) {
  std::unique_lock lock(mutex_);
  // The predicate returns at once for an earlier signal and ignores spurious wakeups.
  const bool came = cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return signalled_; });
  signalled_ = false;
  return came;
}

}  // namespace engine
