// The game scene of the sample world in a real window with four seated players: their seats,
// guns and balances show, a shot towards a point sends a bullet from the own gun that flies
// there, and a net opens where it meets a fish. The frames are written as PNGs next to the test
// program for a look.
#include <filesystem>

#include <gtest/gtest.h>

#include "ShootFixture.h"
#include "WindowFixture.h"
#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "data/RoomUser.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/scene/GameSceneRegistration.h"
#include "game/shooting/Bullet.h"
#include "game/shooting/GameBulletMgr.h"
#include "game/shooting/GameShootManager.h"
#include "game/shooting/SeatGun.h"
#include "game/shooting/GameNetMgr.h"
#include "game/shooting/UserSeats.h"
#include "handlers/GameRoomHandlers.h"
#include "protocol/Messages.h"
#include "ui/ScreenInfo.h"

namespace {

using namespace engine;

using ShootWindow = gamewindow::GameWindow;
using gametest::SeatPlayer;

TEST_F(ShootWindow, SeatsShowAndAShotFliesToThePointAndOpensANet) {
  Open();
  ZvLib::Manager::Instance()->MgrList()->Init(SceneObject::Create("GlobalManagers"));
  ZvData::DataGame::Instance()->Clear();
  ZvData::DataUser::Instance()->uin(1000);
  SeatPlayer(1000, UserSeat::rightBottom, 2, 1234567);
  SeatPlayer(2000, UserSeat::leftTop, 3, 5000);
  SeatPlayer(3000, UserSeat::rightTop, 70, 800);
  SeatPlayer(4000, UserSeat::leftBottom, 4, 42);
  std::vector<std::string> errors;
  auto tpl = Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(tpl);
  SceneObject* scene = Instantiate(*tpl, nullptr, &errors);
  ASSERT_TRUE(scene);
  EXPECT_TRUE(errors.empty()) << errors.front();
  Step(2);
  GameController* controller = GameController::Instance();
  ASSERT_NE(controller, nullptr);
  auto* panel = dynamic_cast<UserSeatPanel*>(controller->userSeatMgr());
  ASSERT_NE(panel, nullptr);
  BaseSeatInfo* own = panel->seatView(UserSeat::rightBottom);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(own->scoreText(), nullptr);
  EXPECT_EQ(own->scoreText()->text(), "1234567");
  EXPECT_EQ(own->nameText()->text(), "p1000");

  FishStructs::SceneRespone msg;
  msg.sceneid = 1;
  msg.usetime = 14000;
  ZvPacket::RecvSceneInfo().makeScene(msg);
  Step(4);
  GameFishMgr* fishes = controller->sceneMgr()->FishMgrImpl();
  ASSERT_GE(fishes->fishCount(), 1u);
  const std::string dir = std::filesystem::current_path().string();
  window_->SaveLastFrame(dir + "/shoot_scene_seats.png");

  // Aim at a fish: the bullet leaves the own gun and closes in on it.
  Vector3 target;
  fishes->forEachFish([&](std::uint32_t, GameFish& f) {
    if (target.x == 0 && target.y == 0) target = f.position();
  });
  auto* bullets = dynamic_cast<GameBulletMgr*>(controller->sceneMgr()->BulletMgr());
  ASSERT_NE(bullets, nullptr);
  Step(10);  // past the first cool-down
  auto* gun = dynamic_cast<ISeatGunControl*>(own->theGun());
  ASSERT_NE(gun, nullptr);
  gun->setDirect(target.x, target.y, false);
  ASSERT_EQ(GameShootManager::Instance()->reqShoot(), IGameShootManager::RESULT::Succ);
  EXPECT_EQ(bullets->getSelfCount(), 1);
  Step(3);
  window_->SaveLastFrame(dir + "/shoot_scene_bullet.png");
  bool netSeen = false;
  for (int i = 0; i < 60 && !netSeen; ++i) {
    Step(1);
    SceneObject* nets = controller->sceneMgr()->NetMgr()->gameObject();
    for (int c = 0; c < nets->childCount(); ++c) netSeen = netSeen || nets->GetChild(c)->activeInHierarchy();
  }
  EXPECT_TRUE(netSeen);
  EXPECT_EQ(bullets->getSelfCount(), 0);
  window_->SaveLastFrame(dir + "/shoot_scene_net.png");
}

}  // namespace
