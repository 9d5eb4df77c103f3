/*
 * Samples the host's frames through an observer and boils them down to one line of figures.
 * FromEnvironment installs the observer, which fills the Impl owned by the returned FrameStats;
 * Write sorts and summarises that data without changing it. The observer holds a bare pointer to
 * the Impl, so it must be taken off the host, or the host must stop running frames, before the
 * FrameStats is destroyed.
 */
#include "FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Host.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "resources/LoadSceneManager.h"

// Defined by the counting allocator of the bench builds only; absent (null) elsewhere.
extern "C" std::int64_t fish_alloc_count() __attribute__((weak));

namespace {

// Without the counting allocator each reading is -1, so the differences come out as 0 and the
// observer needs no special case.
std::int64_t Allocations() { return fish_alloc_count ? fish_alloc_count() : -1; }

bool InGame() {
  // IsCreatedInstance comes first so that measuring does not itself create the scene manager.
  return ZvLib::LoadSceneManager::IsCreatedInstance() &&
         ZvLib::LoadSceneManager::Instance()->curScene() == ZvLib::SCENE::GAME && GameController::Instance();
}

// Active children of a named manager of the game scene (bullets sit one level deeper, under
// their seat's holder).
int Shown(const char* name, int depth) {
  // A depth of 0 counts the active direct children, any other value their active children. Two
  // active seats holding 3 and 2 active bullets give 5 at depth 1 but 2 at depth 0. A missing
  // scene or manager gives 0.
  GameSceneMgr* scene = GameController::getSceneMgrStatic();
  engine::SceneObject* root = scene ? scene->gameObject()->FindChild(name) : nullptr;
  if (!root) return 0;
  int n = 0;
  for (int i = 0; i < root->childCount(); ++i) {
    engine::SceneObject* c = root->GetChild(i);
    if (!c->activeInHierarchy()) continue;
    if (depth == 0) {
      ++n;
    } else {
      for (int k = 0; k < c->childCount(); ++k) n += c->GetChild(k)->activeInHierarchy();
    }
  }
  return n;
}

}  // namespace

struct FrameStats::Impl {
  std::string path;
  std::vector<float> gameFrames;  // milliseconds; reserved, so recording allocates nothing
  std::int64_t gameAllocs = 0;
  std::int64_t lastAllocs = 0;
  int skip = 0;  // the first frames in the game scene build it; they are not its steady state
  int fish = 0, bullets = 0, nets = 0;
  int maxFish = 0, maxBullets = 0;
  std::vector<int> fishSeen, bulletsSeen;  // per measured frame; reserved like gameFrames
};

std::unique_ptr<FrameStats> FrameStats::FromEnvironment(engine::Host& host) {
  const char* path = std::getenv("FISH_FRAME_STATS");
  if (!path || !*path) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  // Room for 262144 frames, about 2.4 hours at 30 fps. Once it is full the observer stops
  // recording, so push_back never reallocates in the middle of a measurement.
  impl->gameFrames.reserve(1 << 18);
  impl->fishSeen.reserve(1 << 18);
  impl->bulletsSeen.reserve(1 << 18);
  impl->lastAllocs = Allocations();
  Impl* s = impl.get();
  host.SetFrameObserver([s](double seconds) {
    const std::int64_t now = Allocations();
    const std::int64_t made = now - s->lastAllocs;
    if (InGame()) {
      // 90 frames are 3 seconds at 30 fps. The count is not reset on leaving the scene, so a later
      // return is measured from its first frame.
      if (s->skip < 90) {
        ++s->skip;
      } else if (s->gameFrames.size() < s->gameFrames.capacity()) {
        s->gameFrames.push_back(static_cast<float>(seconds * 1000.0));
        s->gameAllocs += made;
        if (GameSceneMgr* scene = GameController::getSceneMgrStatic()) {
          GameFishMgr* fishes = scene->FishMgrImpl();
          s->fish = fishes ? static_cast<int>(fishes->fishCount()) : 0;
        }
        s->bullets = Shown("BulletMgr", 1);
        s->nets = Shown("NetMgr", 0);
        s->maxFish = std::max(s->maxFish, s->fish);
        s->maxBullets = std::max(s->maxBullets, s->bullets);
        s->fishSeen.push_back(s->fish);
        s->bulletsSeen.push_back(s->bullets);
      }
    }
    s->lastAllocs = Allocations();  // what the counting itself made is not the frame's
  });
  // The constructor is private, which std::make_unique could not call.
  return std::unique_ptr<FrameStats>(new FrameStats(std::move(impl)));
}

FrameStats::FrameStats(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
FrameStats::~FrameStats() = default;

void FrameStats::Write() const {
  const Impl& s = *impl_;
  std::vector<float> sorted = s.gameFrames;
  std::sort(sorted.begin(), sorted.end());
  // Takes the element at index q * n, rounded down and capped at the last: for 250 frames, 0.99
  // gives 247.5 and so index 247.
  auto at = [&](double q) {
    return sorted.empty() ? 0.0 : static_cast<double>(sorted[std::min(sorted.size() - 1,
                                                                       static_cast<size_t>(q * sorted.size()))]);
  };
  // Takes a copy because nth_element reorders it. An even count yields the upper middle value: 1,
  // 2, 3, 4 gives 3.
  auto medianOf = [](std::vector<int> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const int fishMin = s.fishSeen.empty() ? 0 : *std::min_element(s.fishSeen.begin(), s.fishSeen.end());
  rusage usage{};
  // Linux reports ru_maxrss in KiB, which the peak_rss_kib label relies on.
  getrusage(RUSAGE_SELF, &usage);
  std::FILE* f = std::fopen(s.path.c_str(), "w");
  if (!f) return;
  const double frames = static_cast<double>(sorted.size());
  std::fprintf(f,
               "game_frames=%zu median_ms=%.3f p99_ms=%.3f max_ms=%.3f allocs_per_frame=%s "
               "fish_max=%d bullets_max=%d fish_end=%d bullets_end=%d nets_end=%d peak_rss_kib=%ld "
               "fish_median=%d fish_min=%d bullets_median=%d\n",
               sorted.size(), at(0.5), at(0.99), sorted.empty() ? 0.0 : static_cast<double>(sorted.back()),
               fish_alloc_count ? std::to_string(frames > 0 ? s.gameAllocs / frames : 0.0).c_str() : "n/a",
               s.maxFish, s.maxBullets, s.fish, s.bullets, s.nets, usage.ru_maxrss, medianOf(s.fishSeen), fishMin,
               medianOf(s.bulletsSeen));
  std::fclose(f);
}
