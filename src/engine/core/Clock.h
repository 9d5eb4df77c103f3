// The host's time source: monotonic seconds. The executable runs on SteadyClock; tests drive a
// ManualClock, so that nothing depends on the wall clock.
#pragma once

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a monotonic scale (the origin is arbitrary).
  virtual double Now() = 0;
  // Waits until Now() >= t (the frame-rate cap). A manual clock jumps there.
  virtual void SleepUntil(double t) = 0;
};

class SteadyClock : public Clock {
 public:
  double Now() override;
  void SleepUntil(double t) override;
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(double start = 0) : now_(start) {}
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
