// A catch storm over the fish scene: 100 fish of the sample world swimming, and 20 catches a
// second, each throwing its coins towards a seat, showing its score text and growing a coin
// column, through the real effect managers and the shipped templates. Reported per frame of
// 1/30 s: the median cost without the storm and in a continuous storm once it is steady, the
// allocations per frame, and the effect objects made and destroyed per frame.
#include <benchmark/benchmark.h>

#include "../tests/support/SeatsController.h"
#include "AllocCounter.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "data/RoomUser.h"
#include "engine/core/Console.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/testing/TestHost.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRegistration.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "framework/ServiceSource.h"
#include "game/effects/CoinEffects.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/GameSceneMgr.h"
#include "game/scene/GameSceneRegistration.h"
#include "ui/ScreenInfo.h"

namespace {

constexpr std::uint32_t kPaths[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::uint32_t kFishTypes[] = {1, 2, 3, 10, 21, 135};

class Seat : public ISeatInfo, public ICoinPoint, public IColumnPoint {
 public:
  engine::Vector3 at;
  void showUserScore(const std::shared_ptr<ZvData::IRoomUser>&) override {}
  ISeatGunMgr* theGun() override { return nullptr; }
  engine::Vector3 gunPoint() const override { return at; }
  engine::Vector3 coinPoint() const override { return at; }
  engine::Vector3 columnPoint() const override { return at + engine::Vector3(-1.4f, 0.2f, 0); }
};

using Controller = fishtest::SeatsController<Seat>;

class StormBench {
 public:
  StormBench() {
    engine::Console::SetEcho(false);
    engine::Paths::SetPackageDir(std::string(FISH_ASSETS_DIR) + "/..");
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    ZvLib::RegisterPoolComponents();
    RegisterGameComponents();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
    host_ = std::make_unique<engine::testing::TestHost>();
    host_->AdvanceClock(100);
    host_->SetDelta(1.0 / 30);
    ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers"));
    ZvData::DataGame::Instance()->Clear();
    engine::SceneObject* root = engine::SceneObject::Create("Game");
    engine::SceneObject* sm = engine::SceneObject::Create("GameSceneMgr", root);
    engine::SceneObject* effects = engine::SceneObject::Create("EffectMgr", sm);
    coins_ = engine::SceneObject::Create("GameCoinEffectMgr", effects)->AddComponent<GameCoinEffectMgr>();
    coins_->coinSpaceX = coins_->coinSpaceY = 0.5f;
    scores_ = engine::SceneObject::Create("ScoreEffectMgr", effects)->AddComponent<ScoreEffectMgr>();
    engine::SceneObject::Create("CoinColumnMgr", effects)->AddComponent<CoinColumnMgr>();
    engine::SceneObject* fm = engine::SceneObject::Create("FishMgr", sm);
    fishMgr_ = fm->AddComponent<GameFishMgr>();
    sceneMgr_ = sm->AddComponent<GameSceneMgr>();
    sceneMgr_->initScene(1);
    columns_ = sceneMgr_->CoinColumnMgr();
    auto& timeline = ZvData::DataGame::Instance()->sceneInfo();
    timeline.totolTime(1e6f);
    timeline.recvTime(ZvData::SceneInfo::NowTicks());
    timeline.useTime(1.0f);
    controller_.scene = sceneMgr_;
    const std::pair<UserSeat, engine::Vector3> seats[] = {{UserSeat::leftTop, {-4.4f, 4.45f, 0}},
                                                          {UserSeat::rightTop, {4.4f, 4.45f, 0}},
                                                          {UserSeat::rightBottom, {4.4f, -4.45f, 0}},
                                                          {UserSeat::leftBottom, {-4.4f, -4.45f, 0}}};
    std::uint32_t uin = 1;
    for (auto [seat, at] : seats) {
      controller_.seats[seat].at = at;
      auto user = std::make_shared<ZvData::RoomUser>();
      user->uin(uin++);
      user->seat(seat);
      ZvData::DataGame::Instance()->roomInfo().addUser(user);
    }
    ZvLib::ServiceSource<IGameController>::Register(&controller_);
    for (std::uint32_t n = 0; n < 100; ++n) {
      auto fish = std::make_shared<ZvData::DataFish>(1 + n / 256, 103, n % 256);
      fish->setTypeid(kFishTypes[n % std::size(kFishTypes)]);
      fish->pathid = kPaths[n % std::size(kPaths)];
      fish->delay = 0;
      fish->duration = 1e5f;
      fish->startPercent = static_cast<float>(n % 90) / 100.0f;
      timeline.addFish(fish);
      fishMgr_->createFish(fish->id);
    }
    host_->Step(5);
  }
  ~StormBench() {
    ZvLib::ServiceSource<IGameController>::Unregister(&controller_);
    ZvData::DataGame::Instance()->Clear();
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    ZvDict::DictManager::Instance()->Clear();
  }

  // One catch as a fish and the catch handler show it: 3 coins, the score text, a column.
  void Catch(int n) {
    const std::uint32_t uin = 1 + static_cast<std::uint32_t>(n % 4);
    const engine::Vector3 at(static_cast<float>(n % 13) - 6.0f, static_cast<float>(n % 7) - 3.0f, 0);
    const UserSeat seat = ZvData::DataGame::Instance()->room()->getUserByUin(uin)->seat();
    coins_->playEffect(at, controller_.seats[seat].coinPoint(), 300, 10, "GoldCoin5");
    scores_->playEffect(at, uin, 300, "FishScore");
    columns_->playEffect(uin, 300, 10);
  }

  // Frames of 1/30 s; with `storm`, 20 catches a second (2 every 3 frames, the storm's phase
  // carrying on from the last call). Returns each frame's cost in microseconds and adds the
  // frames' allocations to `allocs`; with `census`, counts the effect objects made and
  // destroyed (outside the timed part of each frame).
  std::vector<double> Run(int frames, bool storm, long long& allocs, bool census = false) {
    std::vector<double> costs;
    costs.reserve(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
      const long long before = fishbench::AllocCount();
      const auto t0 = std::chrono::steady_clock::now();
      if (storm && stormFrame_++ % 3 != 2) {
        const long long a0 = fishbench::AllocCount();
        const auto c0 = std::chrono::steady_clock::now();
        Catch(catches_++);
        catchUs_ += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - c0).count();
        catchAllocs_ += fishbench::AllocCount() - a0;
        ++catchCount_;
      }
      host_->Step();
      const auto t1 = std::chrono::steady_clock::now();
      allocs += fishbench::AllocCount() - before;
      costs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      if (census) Census();
    }
    return costs;
  }
  void ResetCatchFigures() {
    catchUs_ = 0;
    catchAllocs_ = catchCount_ = 0;
  }

  // The effect objects that exist now: shown under the effect managers, or waiting in the
  // pools. Instance ids are never reused, so an id not seen in the last census is an object
  // made since, and one seen then and missing now was destroyed.
  void Census() {
    now_.clear();
    auto collect = [this](engine::SceneObject* parent) {
      if (!parent) return;
      for (int i = 0; i < parent->childCount(); ++i) now_.push_back(parent->GetChild(i)->GetInstanceID());
    };
    collect(coins_->gameObject());
    collect(scores_->gameObject());
    if (auto* c = dynamic_cast<engine::Component*>(columns_)) collect(c->gameObject());
    if (auto* pools = dynamic_cast<ZvLib::PoolManager*>(ZvLib::PoolManager::Instance()))
      for (int i = 0; i < pools->gameObject()->childCount(); ++i) collect(pools->gameObject()->GetChild(i));
    std::sort(now_.begin(), now_.end());
    if (censusTaken_) {
      made_ += Missing(last_, now_);
      destroyed_ += Missing(now_, last_);
    }
    censusTaken_ = true;
    last_.swap(now_);
  }
  // How many of `b` are not in `a` (both sorted).
  static long long Missing(const std::vector<int>& a, const std::vector<int>& b) {
    long long n = 0;
    for (int id : b)
      if (!std::binary_search(a.begin(), a.end(), id)) ++n;
    return n;
  }

  static double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  }

  std::unique_ptr<engine::testing::TestHost> host_;
  Controller controller_;
  GameFishMgr* fishMgr_ = nullptr;
  GameSceneMgr* sceneMgr_ = nullptr;
  GameCoinEffectMgr* coins_ = nullptr;
  ScoreEffectMgr* scores_ = nullptr;
  ICoinColumnMgr* columns_ = nullptr;
  int catches_ = 0;
  long long stormFrame_ = 0;
  double catchUs_ = 0;
  long long catchAllocs_ = 0, catchCount_ = 0;
  std::vector<int> last_, now_;
  bool censusTaken_ = false;
  long long made_ = 0, destroyed_ = 0;
};

// The quiet reference first: 300 frames (10 s) of the same scene before any catch. Then the
// storm starts and goes on without a break: a warm-up of 15 s brings the effects alive to
// their steady numbers and fills the pools, and each iteration measures the next 300 storm
// frames. Once the storm is over and its effects have ended, 300 quiet frames more: the
// reference is the mean of the two quiet medians, so a change of the machine's load during
// the run weighs less on the ratio.
void BM_CatchStorm(benchmark::State& state) {
  StormBench bench;
  long long quietAllocs = 0, warm = 0;
  bench.Run(30, false, warm);
  double quiet = StormBench::Median(bench.Run(300, false, quietAllocs));
  bench.Run(450, true, warm);
  bench.ResetCatchFigures();
  bench.Census();
  double storm = 0, allocs = 0, iterations = 0;
  long long frames = 0;
  for (auto _ : state) {
    long long stormAllocs = 0;
    storm += StormBench::Median(bench.Run(300, true, stormAllocs, true));
    allocs += static_cast<double>(stormAllocs) / 300.0;
    frames += 300;
    ++iterations;
  }
  state.counters["effect_objects"] = static_cast<double>(bench.last_.size());
  state.counters["tweens_running"] = static_cast<double>(engine::tween::TweenManager::Instance().activeCount());
  bench.Run(150, false, warm);
  const double quietAfter = StormBench::Median(bench.Run(300, false, warm));
  quiet = (quiet + quietAfter) / 2;
  state.counters["quiet_median_us"] = quiet;
  state.counters["quiet_allocs_per_frame"] = static_cast<double>(quietAllocs) / 300.0;
  state.counters["storm_median_us"] = storm / iterations;
  state.counters["ratio"] = storm / iterations / quiet;
  state.counters["storm_allocs_per_frame"] = allocs / iterations;
  // Effect objects made from their templates and destroyed by full pools per storm frame.
  state.counters["made_per_frame"] = static_cast<double>(bench.made_) / static_cast<double>(frames);
  state.counters["destroyed_per_frame"] = static_cast<double>(bench.destroyed_) / static_cast<double>(frames);
  // What one catch costs when it is asked for (taking the objects, starting their tweens).
  state.counters["catch_us"] = bench.catchUs_ / static_cast<double>(bench.catchCount_);
  state.counters["catch_allocs"] = static_cast<double>(bench.catchAllocs_) / static_cast<double>(bench.catchCount_);
}
BENCHMARK(BM_CatchStorm)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
