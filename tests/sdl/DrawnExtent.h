// What one node draws on a captured frame: the pixels that change when it is hidden for a frame,
// no time passing in between.
#pragma once

#include <algorithm>
#include <functional>

#include "FramePixels.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/SceneObject.h"

namespace sdltest {

// Even without time passing, a frame can change by itself between two steps: the sockets are
// served in each, so another player's bullet, a fish or a news line may arrive. On a slow
// machine more of them land between the frames a reading compares, so a reading counts only when
// the frame drawn after showing the node again matches, inside `within`, the one taken before
// hiding it; otherwise it is taken again (on the next frames, up to `attempts` times). The box is
// empty (x0 >= x1) when no reading was steady.
inline Box DrawnExtent(engine::SceneObject* node, engine::SdlBackend& window, const std::function<void()>& step,
                       Box within, int attempts = 30) {
  step();
  for (int i = 0; i < attempts; ++i) {
    auto with = window.lastFrame();
    const Box clipped{std::max(within.x0, 0), std::max(within.y0, 0), std::min(within.x1, with->width),
                      std::min(within.y1, with->height)};
    node->SetActive(false);
    step();
    auto without = window.lastFrame();
    node->SetActive(true);
    step();
    if (ChangedIn(*with, *window.lastFrame(), clipped, 40) == 0) return ChangedExtent(*with, *without, clipped);
  }
  return Box{within.x1, within.y1, within.x0, within.y0};
}

}  // namespace sdltest
