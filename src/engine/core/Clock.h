// The host's time source: monotonic seconds. The executable runs on SteadyClock; tests drive a
// ManualClock, so that nothing depends on the wall clock.
#pragma once

#include <condition_variable>
#include <mutex>

namespace engine {

// Ends a frame's wait early: another thread signals that something the frame loop waits for
// has come (a network answer). A signal stays until it is taken.
class FrameWake {
 public:
  // Any thread.
  void Signal();
  // True when a signal was there; it is taken.
  bool Take();
  // Waits up to `seconds` of real time for a signal; true (and the signal taken) when one came.
  bool WaitFor(double seconds);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool signalled_ = false;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a monotonic scale (the origin is arbitrary).
  virtual double Now() = 0;
  // Waits until Now() >= t (the frame-rate cap). A manual clock jumps there.
  virtual void SleepUntil(double t) = 0;
  // The same, ended early by a signal of `wake`: a signal already there ends it at once (a
  // manual clock then stays where it is).
  virtual void SleepUntil(double t, FrameWake& wake) {
    if (!wake.Take()) SleepUntil(t);
  }
};

class SteadyClock : public Clock {
 public:
  double Now() override;
  void SleepUntil(double t) override;
  void SleepUntil(double t, FrameWake& wake) override;
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(double start = 0) : now_(start) {}
  using Clock::SleepUntil;
  double Now() override { return now_; }
  void SleepUntil(double t) override {
    if (t > now_) now_ = t;
  }
  void Advance(double seconds) {
    if (seconds > 0) now_ += seconds;
  }

 private:
  double now_;
};

}  // namespace engine
