// Mouse events as the window system delivers them, for window tests that click the drawn screen.
#pragma once

#include <SDL.h>

#include "XvfbDisplay.h"

namespace sdltest {

// Whether the display's screen shows this point of the window (pixels, rows from the top).
inline bool OnTheScreen(SDL_Window* window, int x, int y) {
  int left = 0, top = 0;
  SDL_GetWindowPosition(window, &left, &top);
  return XvfbDisplay::Holds(left + x, top + y);
}

// Queues a left-button event (motion, press or release) at a point of the window (pixels, rows
// from the top); a motion carries the left button as held when `held`. The display's own
// pointer is put there too, so that the motion the display reports on its own (the pointer
// entering a new window, late on a busy machine) agrees; but only where the screen shows the
// point. A window larger than the screen reaches past its edges, and a pointer sent beyond an
// edge stops at it: the display would then report a motion to that other point of the window,
// dragging a press away from what it pressed. False when SDL refuses the event.
inline bool PushMouse(SDL_Window* window, Uint32 type, int x, int y, bool held = false) {
  if (OnTheScreen(window, x, y)) SDL_WarpMouseInWindow(window, x, y);
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  } else {
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  return SDL_PushEvent(&e) == 1;
}

// A left click at a point of the window: a motion, a press and a release, each followed by
// `step` (the test's frame). False when SDL refuses an event.
template <typename Step>
bool Click(SDL_Window* window, int x, int y, Step step) {
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    if (!PushMouse(window, type, x, y)) return false;
    step();
  }
  return true;
}

}  // namespace sdltest
