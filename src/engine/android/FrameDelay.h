// Calls that the platform stand-ins make a given number of frames later, on the main thread
// inside the frame loop (the way a platform answers: never inside the call that asked).
// The ticking component sits on a persistent object of the current host and ends with it, so
// calls still pending when the host goes away are dropped.
#pragma once

#include <functional>

namespace engine {

class FrameDelay {
 public:
  // Runs `fn` during frame N after this one (N >= 1; 1 = the next frame).
  static void After(int frames, std::function<void()> fn);
};

}  // namespace engine
