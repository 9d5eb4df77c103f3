// An X display for the window tests: the one in DISPLAY when it is set and answers (xvfb-run -a sets it),
// else an Xvfb started for this test program on a display number the server picks itself
// (-displayfd), stopped when the program ends. Without either the window tests skip.
//
// Our own Xvfb's screen holds the largest windows the tests open; xvfb-run's (1280 x 1024 unless
// told otherwise) may be smaller than some of them. Windows open at the screen's centre, so their
// positions differ from screen to screen: a test finds its window rather than taking the screen for it.
#pragma once

#include <sys/types.h>

#include <string>

#include <gtest/gtest.h>

namespace sdltest {

class XvfbDisplay : public ::testing::Environment {
 public:
  // The screen of the Xvfb this program starts itself.
  static constexpr int kOwnScreenWidth = 2560;
  static constexpr int kOwnScreenHeight = 1440;

  void SetUp() override;
  void TearDown() override;
  // The display the tests use, or empty when there is none.
  static const std::string& display();
  // The size of the display's screen in pixels; 0 x 0 without a display.
  static int screenWidth();
  static int screenHeight();
  // Empty when the screen holds a window of this size whole; otherwise why not, as a reason to
  // skip a test that reads its window from the screen.
  static std::string TooSmallFor(int width, int height);
  // Whether a point (pixels from the screen's top left) lies on the screen, where the display's
  // pointer can go. A window larger than the screen opens centred and reaches past its edges.
  static bool Holds(int x, int y);
  // Puts the display's pointer at the screen's centre, where the X server starts it. A window
  // opens centred, so the pointer is then at the window's centre, whatever the screen: the
  // motion the display reports on its own when the window appears under it lands where the
  // tests expect it, not where an earlier test left the pointer.
  static void CentrePointer();

 private:
  void HoldConnection();

  pid_t server_ = -1;
  void* x11_ = nullptr;  // dlopen handle of the X library
};

}  // namespace sdltest
