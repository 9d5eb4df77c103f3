// The screen the client runs on: its size in pixels and its orientation. The window backend
// writes them when the window changes; tests set them. Main thread only.
#pragma once

namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

class Screen {
 public:
  // The design screen until a backend or a test says otherwise.
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int width();
  static int height();
  // Sizes below 1 pixel are taken as 1, so ratios never divide by zero.
  static void SetResolution(int width, int height);
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);
  // How long the screen may stay idle before the system dims it: kNeverSleep, or the system's
  // own setting (kSystemSetting, the default). The window backend applies it.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);
  // Back to the design screen in landscape with the system's sleep setting (tests).
  static void Reset();
};

}  // namespace engine
