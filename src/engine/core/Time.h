// Frame time of the current host (engine naming). All values in seconds.
// deltaTime/time are scaled by timeScale and the delta is capped at maximumDeltaTime;
// the unscaled values follow the clock; realtimeSinceStartup is read live from the clock.
#pragma once

namespace engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are taken as 0
  static int frameCount();
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);

  // Double-precision forms for the scheduler and long runs.
  static double timeAsDouble();
  static double realtimeAsDouble();
};

}  // namespace engine
