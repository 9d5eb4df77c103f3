// The input and lock-on tests' world: the game scene of the sample world, headless on a manual
// clock, with the own player on the right bottom seat (gun 2 of the beginners' room, whose guns
// are 1 and 2) and another player on the left top; a recorder for the game's requests; a log of
// the game events the input and the lock-on raise; helpers between world and screen points and
// to bring the fish of a scene.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "ShootFixture.h"
#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestHost.h"
#include "framework/EventSystem.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "game/fish/GameFishMgr.h"
#include "game/input/UserInputPanel.h"
#include "game/lock/LockFish.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/scene/GameSceneRegistration.h"
#include "game/shooting/SeatGun.h"
#include "handlers/GameRoomHandlers.h"
#include "protocol/Messages.h"
#include "ui/ScreenInfo.h"

namespace gametest {

class InputWorld : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kOwn = 1000, kOther = 2000;
  static constexpr std::uint32_t kBeginnerRoom = 16781313;  // guns 1 and 2

  void SetUp() override {
    engine::Screen::Reset();
    engine::RegisterRenderComponents();
    ZvLib::RegisterPoolComponents();
    RegisterGameComponents();
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    engine::Resources::ClearCache();
    engine::RegisterPhysicsComponents();
    ZvDict::DictManager::Instance()->Clear();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
    host_ = std::make_unique<engine::testing::TestHost>(1.0 / 30);
    host_->AdvanceClock(100);
    ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers"));
    ZvData::DataGame::Instance()->Clear();
    ZvData::DataUser::Instance()->uin(kOwn);
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set([this] { return &box_; });
    auto sender = std::make_unique<RecordingSender>();
    sender_ = sender.get();
    shoot().setSender(std::move(sender));
    ZvLib::ServiceSource<IGameController>::Set(
        []() -> IGameController* { return GameController::Instance(); });
    ZvData::DataGame::Instance()->room()->roomId(kBeginnerRoom);
    own_ = SeatPlayer(kOwn, UserSeat::rightBottom, 2, 1000);
    other_ = SeatPlayer(kOther, UserSeat::leftTop, 1, 1000);
    for (Event_GAME e : {Event_GAME::autoFire, Event_GAME::autoFireAvailable, Event_GAME::UserTouchInput,
                         Event_GAME::SelfLockSkillStart, Event_GAME::LockSkillStart})
      ZvLib::EventSystem::Register(e, ZvLib::OnEventFunc::Of<&InputWorld::OnGameEvent>(this, life_));
    auto tpl = engine::Resources::LoadTemplate("Scenes/Game");
    ASSERT_TRUE(tpl);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::Instantiate(*tpl, nullptr, &errors));
    ASSERT_TRUE(errors.empty()) << errors.front();
    host_->Step(2);
    controller_ = GameController::Instance();
    ASSERT_NE(controller_, nullptr);
    panel_ = UserInputPanel::Live();
    ASSERT_NE(panel_, nullptr);
    ASSERT_EQ(controller_->inputMgr(), panel_);
    // No scene runs yet, so the scene manager may hold the fire as at a scene's near end.
    panel_->resume();
    events_.clear();
  }
  void TearDown() override {
    InputStateBase::SetShooter({});
    UserLockFishSelf::SetRandom({});
    life_.reset();
    shoot().setSender(nullptr);
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set({});
    ZvLib::ServiceSource<IGameController>::Set({});
    ZvData::DataGame::Instance()->Clear();
    ZvData::DataUser::Instance()->uin(0);
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    ZvDict::DictManager::Instance()->Clear();
    engine::Screen::Reset();
  }

  void OnGameEvent(std::int32_t event, const std::any& param) {
    std::string text = std::to_string(event);
    if (const bool* b = std::any_cast<bool>(&param)) text += *b ? " on" : " off";
    if (const auto* d = std::any_cast<LockFishData>(&param))
      text += " " + std::to_string(d->uin) + " " + std::to_string(d->fishInsId);
    events_.push_back(text);
  }
  // The shot attempts go to a counter answering `result`.
  void CountAttempts(IGameShootManager::RESULT result = IGameShootManager::RESULT::Succ) {
    result_ = result;
    InputStateBase::SetShooter([this] {
      ++attempts_;
      return result_;
    });
  }

  engine::InputSystem& input() { return host_->input(); }
  engine::Camera* Camera() { return controller_->theUICamera(); }
  engine::Vector2 ToScreen(engine::Vector3 world) {
    engine::Vector3 s = Camera()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  ISeatGunControl* OwnGun() { return UserInputBase::OwnGun(); }
  // The own gun's aim as a unit vector.
  engine::Vector3 Aim() {
    engine::Vector3 d = OwnGun()->getDirect();
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 0 ? engine::Vector3{d.x / len, d.y / len, 0} : d;
  }
  static engine::Vector3 Unit(engine::Vector3 d) {
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    return {d.x / len, d.y / len, 0};
  }
  engine::Vector3 OwnGunPoint() { return controller_->getUserSeat(UserSeat::rightBottom)->gunPoint(); }

  // A scene of the sample world, run until it has fish on the screen.
  void BringFish() {
    FishStructs::SceneRespone msg;
    msg.sceneid = 1;
    msg.usetime = 14000;
    ZvPacket::RecvSceneInfo().makeScene(msg);
    ASSERT_TRUE(host_->RunUntil([this] { return fishMgr()->fishCount() >= 1; }, 300));
    host_->Step(2);
  }
  GameFishMgr* fishMgr() { return controller_->sceneMgr()->FishMgrImpl(); }
  int GunRequests() const {
    int n = 0;
    for (const std::string& r : sender_->requests) n += r.rfind("gun ", 0) == 0;
    return n;
  }
  GameShootManager& shoot() { return *static_cast<GameShootManager*>(GameShootManager::Instance()); }

  std::unique_ptr<engine::testing::TestHost> host_;
  RecordingSender* sender_ = nullptr;
  RecordingMsgBox box_;
  GameController* controller_ = nullptr;
  UserInputPanel* panel_ = nullptr;
  std::shared_ptr<ZvData::RoomUser> own_, other_;
  std::vector<std::string> events_;
  int attempts_ = 0;
  IGameShootManager::RESULT result_ = IGameShootManager::RESULT::Succ;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

}  // namespace gametest
