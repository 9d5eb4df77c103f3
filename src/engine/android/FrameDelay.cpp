/*
 * Holds callbacks on a persistent component and runs each one once the frame counter reaches its
 * due frame. After() creates that component on first use, and again when the current host is a
 * different one.
 */
#include "engine/android/FrameDelay.h"

#include <vector>

#include "engine/core/Host.h"

namespace engine {
namespace {

class FrameDelayTicker : public Component {
 public:
  struct Pending {
    int frameDue;
    std::function<void()> fn;
  };
  std::vector<Pending> pending;

 protected:
  void Update() override {
    int now = Host::Current().timeState().frameCount;
    // Calls added by a call run in a later frame: work on the ones due now only.
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->frameDue <= now) {
        // Moved out before running, since a callback may call After() and grow the list being
        // walked.
        due.push_back(std::move(*it));
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& p : due) p.fn();
  }
};

Ref<FrameDelayTicker> g_ticker;
Host* g_tickerHost = nullptr;

}  // namespace

void FrameDelay::After(int frames, std::function<void()> fn) {
  Host& host = Host::Current();
  if (!g_ticker || g_tickerHost != &host) {
    SceneObject* holder = SceneObject::Create("PlatformFrameDelay");
    DontDestroyOnLoad(holder);
    g_ticker.Reset(holder->AddComponent<FrameDelayTicker>());
    g_tickerHost = &host;
  }
  // Counts below 1 are raised to 1: at frame 10, both 0 and 1 give 11, and 3 gives 13.
  int due = host.timeState().frameCount + (frames < 1 ? 1 : frames);
  g_ticker->pending.push_back({due, std::move(fn)});
}

}  // namespace engine
