/*
 * Holds the screen's size, orientation and sleep timeout in file-level variables behind static
 * functions, so all callers share one state. Setting a value only stores it; whoever needs it has
 * to read it back.
 */
#include "engine/render/Screen.h"

namespace engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
ScreenOrientation g_orientation = ScreenOrientation::LandscapeLeft;
int g_sleepTimeout = Screen::kSystemSetting;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetResolution(int width, int height) {
  g_width = width < 1 ? 1 : width;
  g_height = height < 1 ? 1 : height;
}

ScreenOrientation Screen::orientation() { return g_orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { g_orientation = orientation; }

int Screen::sleepTimeout() { return g_sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { g_sleepTimeout = timeout; }

// Restores all four variables; one added above has to be added here too, or its value would
// outlast the reset.
void Screen::Reset() {
  g_sleepTimeout = kSystemSetting;
  g_width = kDefaultWidth;
  g_height = kDefaultHeight;
  g_orientation = ScreenOrientation::LandscapeLeft;
}

}  // namespace engine
