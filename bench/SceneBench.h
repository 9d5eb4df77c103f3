// The game scene for the benches: the sample world's fish on their paths, either under a bare
// scene manager or in the whole game scene template of a room with four seated players, whose
// guns keep a number of bullets in flight. The host runs on a manual clock at 30 frames per
// second, headless or on the backend given.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "data/RoomServices.h"
#include "data/RoomUser.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/scene/GameSceneRegistration.h"
#include "game/scene/IdleCountdown.h"
#include "game/shooting/GameBulletMgr.h"
#include "game/shooting/SeatGun.h"
#include "game/shooting/UserSeats.h"
#include "ui/ScreenInfo.h"

namespace fishbench {

// The sample world's paths and fish rows the bench spreads its fish over.
inline constexpr std::uint32_t kPaths[] = {1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr std::uint32_t kFishTypes[] = {1, 2, 3, 10, 21, 135};

class SceneBench {
 public:
  // `fullScene`: the game scene template with its seats, bullets and nets; else the fish
  // manager alone under a bare scene manager.
  explicit SceneBench(bool fullScene = false, std::unique_ptr<engine::Backend> backend = nullptr) {
    engine::Console::SetEcho(false);
    engine::Paths::SetPackageDir(std::string(FISH_ASSETS_DIR) + "/..");
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    ZvLib::RegisterPoolComponents();
    RegisterGameComponents();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    clock_->Advance(100);
    host_ = std::make_unique<engine::Host>(std::move(clock),
                                           backend ? std::move(backend) : std::make_unique<engine::HeadlessBackend>());
    ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers"));
    ZvData::DataGame::Instance()->Clear();
    if (fullScene) {
      BuildRoom();
    } else {
      engine::SceneObject* root = engine::SceneObject::Create("Game");
      engine::SceneObject* sm = engine::SceneObject::Create("GameSceneMgr", root);
      engine::SceneObject::Create("EffectMgr", sm);
      engine::SceneObject* fm = engine::SceneObject::Create("FishMgr", sm);
      fishMgr_ = fm->AddComponent<GameFishMgr>();
      sm->AddComponent<GameSceneMgr>()->initScene(1);
    }
    auto& timeline = ZvData::DataGame::Instance()->sceneInfo();
    timeline.totolTime(1e6f);
    timeline.recvTime(ZvData::SceneInfo::NowTicks());
    timeline.useTime(1.0f);
  }
  ~SceneBench() {
    CountDownMgr::s_timeout = idleTimeout_;
    ZvLib::ServiceSource<IGameController>::Set({});
    ZvData::DataUser::Instance()->uin(0);
    ZvData::DataGame::Instance()->Clear();
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    ZvDict::DictManager::Instance()->Clear();
  }

  // Schedules fish `first` .. `first + count - 1` in the timeline: mixed paths, kinds and
  // starting fractions; every fourth one circles.
  std::vector<std::uint32_t> Schedule(std::uint32_t first, int count) {
    auto& timeline = ZvData::DataGame::Instance()->sceneInfo();
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < count; ++i) {
      const std::uint32_t n = first + static_cast<std::uint32_t>(i);
      auto fish = std::make_shared<ZvData::DataFish>(1 + n / 256, 103, n % 256);
      fish->setTypeid(kFishTypes[n % std::size(kFishTypes)]);
      fish->pathid = kPaths[n % std::size(kPaths)];
      fish->delay = 0;
      fish->duration = 1e5f;  // slow: no fish leaves during the bench
      fish->startPercent = static_cast<float>(n % 90) / 100.0f;
      fish->moveType =
          n % 4 == 0 ? ZvData::DataFish::MoveType::CircularRotate : ZvData::DataFish::MoveType::AlongPath;
      timeline.addFish(fish);
      ids.push_back(fish->id);
    }
    return ids;
  }
  void Build(const std::vector<std::uint32_t>& ids) {
    for (std::uint32_t id : ids) fishMgr_->createFish(id);
  }

  // Keeps `count` bullets in flight: the seats take turns to fire (show-only shots, order 0)
  // towards points spread over the screen. Returns the shots fired.
  int TopUpBullets(int count) {
    int live = 0;
    for (UserSeat seat : kSeats) live += bulletMgr_->getCount(seat);
    int fired = 0;
    for (; live < count; ++live, ++fired) {
      SeatGunMgr* gun = guns_[static_cast<std::size_t>(nextGun_++ % 4)];
      const float a = static_cast<float>(nextGun_) * 2.39996f;  // golden angle: spread aims
      gun->setDirect(6.0f * std::cos(a), 3.5f * std::sin(a), false);
      gun->shoot(0);
    }
    return fired;
  }

  // Fish that bullets fly through: their colliders off (the bullets still ask the physics
  // every frame, and bounce off the borders for good).
  void SetFishTouchable(bool on) {
    fishMgr_->forEachFish([on](std::uint32_t, GameFish& f) {
      for (engine::Collider2D* c : f.gameObject()->GetComponentsInChildren<engine::Collider2D>(true))
        c->SetEnabled(on);
    });
  }
  // The seats firing as fast as their guns allow: one shot per seat every `seconds`.
  int FireAtRate(double seconds) {
    int fired = 0;
    fireClock_ += 1.0 / 30;
    while (fireClock_ >= seconds / 4) {
      fireClock_ -= seconds / 4;
      fired += TopUpBullets(Live() + 1);
    }
    return fired;
  }
  int Live() {
    int live = 0;
    for (UserSeat seat : kSeats) live += bulletMgr_->getCount(seat);
    return live;
  }

  static constexpr UserSeat kSeats[] = {UserSeat::rightBottom, UserSeat::leftTop, UserSeat::rightTop,
                                        UserSeat::leftBottom};
  // Frames of 1/30 s.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(1.0 / 30);
      host_->Step();
    }
  }
  void AdvanceClock(double seconds) { clock_->Advance(seconds); }

  std::unique_ptr<engine::Host> host_;
  engine::ManualClock* clock_ = nullptr;
  GameFishMgr* fishMgr_ = nullptr;
  GameBulletMgr* bulletMgr_ = nullptr;
  std::vector<SeatGunMgr*> guns_;
  int nextGun_ = 0;
  double fireClock_ = 0;
  float idleTimeout_ = CountDownMgr::s_timeout;

 private:
  void BuildRoom() {
    // The guns fire show-only shots, which the idle countdown does not count: keep it from
    // showing a minute in (its text is redrawn every half second), as for a player who shoots.
    CountDownMgr::s_timeout = 1e9f;
    ZvData::DataUser::Instance()->uin(1000);
    ZvLib::ServiceSource<IGameController>::Set([]() -> IGameController* { return GameController::Instance(); });
    std::uint32_t uin = 1000;
    for (UserSeat seat : kSeats) {
      auto u = std::make_shared<ZvData::RoomUser>();
      u->uin(uin);
      u->seat(seat);
      u->gunid(1);
      u->coin(100000000);
      u->name("p" + std::to_string(uin));
      ZvData::DataGame::Instance()->room()->addUser(u);
      uin += 1000;
    }
    auto tpl = engine::Resources::LoadTemplate("Scenes/Game");
    if (!tpl || !engine::Instantiate(*tpl, nullptr, nullptr)) std::abort();
    Step(2);
    GameSceneMgr* scene = GameController::getSceneMgrStatic();
    if (!scene) std::abort();
    fishMgr_ = scene->FishMgrImpl();
    bulletMgr_ = dynamic_cast<GameBulletMgr*>(scene->BulletMgr());
    scene->initScene(1);
    for (UserSeat seat : kSeats) {
      BaseSeatInfo* view = UserSeatPanel::instance() ? UserSeatPanel::instance()->seatView(seat) : nullptr;
      auto* gun = view ? dynamic_cast<SeatGunMgr*>(view->theGun()) : nullptr;
      if (!gun || !fishMgr_ || !bulletMgr_) std::abort();
      guns_.push_back(gun);
    }
  }
};

}  // namespace fishbench
