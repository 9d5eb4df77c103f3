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
#include <SDL.h>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/Camera.h"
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

// A mouse click in the window, delivered by the window system to the window backend, fires
// the own gun towards the clicked point; the bullet opens a net on the fish there.
TEST_F(ShootWindow, AClickInTheWindowFiresTheOwnGunAtThePointAndTheNetOpensOnTheFish) {
  Open();
  ZvLib::Manager::Instance()->MgrList()->Init(SceneObject::Create("GlobalManagers"));
  ZvData::DataGame::Instance()->Clear();
  ZvData::DataUser::Instance()->uin(1000);
  SeatPlayer(1000, UserSeat::rightBottom, 2, 1234567);
  SeatPlayer(2000, UserSeat::leftTop, 3, 5000);
  auto tpl = Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(tpl);
  std::vector<std::string> errors;
  ASSERT_TRUE(Instantiate(*tpl, nullptr, &errors));
  Step(2);
  GameController* controller = GameController::Instance();
  ASSERT_NE(controller, nullptr);
  FishStructs::SceneRespone msg;
  msg.sceneid = 1;
  msg.usetime = 14000;
  ZvPacket::RecvSceneInfo().makeScene(msg);
  Step(4);
  GameFishMgr* fishes = controller->sceneMgr()->FishMgrImpl();
  // The fish hold still, so the one clicked on is still there when the bullet arrives.
  GameFish* target = nullptr;
  fishes->forEachFish([&](std::uint32_t, GameFish& f) {
    f.mover()->SetEnabled(false);
    const Vector3 p = f.position();
    if (!target && std::abs(p.x) < 6 && std::abs(p.y) < 3.5f) target = &f;
  });
  ASSERT_NE(target, nullptr) << "no fish on the screen";
  Step(10);  // past the first cool-down

  // The fish's place in window coordinates (y down) through the game camera.
  Camera* camera = Camera::Find("GameCamera");
  ASSERT_NE(camera, nullptr);
  const Vector3 aim = target->position();
  const Vector3 screen = camera->WorldToScreenPoint(aim);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_->window(), &ww, &wh);
  auto push = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window_->window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(screen.x * ww / window_->pixelWidth());
    e.button.y = static_cast<int>((window_->pixelHeight() - screen.y) * wh / window_->pixelHeight());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  auto* bullets = dynamic_cast<GameBulletMgr*>(controller->sceneMgr()->BulletMgr());
  ASSERT_NE(bullets, nullptr);
  ASSERT_EQ(bullets->getSelfCount(), 0);
  push(SDL_MOUSEBUTTONDOWN);
  Step(1);
  push(SDL_MOUSEBUTTONUP);
  Step(1);
  ASSERT_GE(bullets->getSelfCount(), 1);

  // The bullet started at the own gun and flies towards the clicked point.
  SceneObject* own = bullets->GetUserSeat(UserSeat::rightBottom);
  ASSERT_NE(own, nullptr);
  Bullet* bullet = nullptr;
  for (int i = 0; i < own->childCount() && !bullet; ++i)
    if (own->GetChild(i)->activeInHierarchy()) bullet = own->GetChild(i)->GetComponent<Bullet>();
  ASSERT_NE(bullet, nullptr);
  const Vector3 gunAt = GameController::getSelfSeat()->gunPoint();
  const Vector3 at = bullet->transform()->position();
  EXPECT_LT(Vector3::Distance({at.x, at.y, 0}, {gunAt.x, gunAt.y, 0}), 2.5f);
  const Vector3 want = Vector3{aim.x - gunAt.x, aim.y - gunAt.y, 0}.normalized();
  const Vector3 v = Vector3{bullet->velocity().x, bullet->velocity().y, 0}.normalized();
  EXPECT_GT(v.x * want.x + v.y * want.y, 0.98f);
  window_->SaveLastFrame(std::filesystem::current_path().string() + "/shoot_click_bullet.png");

  bool netSeen = false;
  for (int i = 0; i < 90 && !netSeen; ++i) {
    Step(1);
    SceneObject* nets = controller->sceneMgr()->NetMgr()->gameObject();
    for (int c = 0; c < nets->childCount(); ++c) {
      SceneObject* net = nets->GetChild(c);
      if (!net->activeInHierarchy()) continue;
      const Vector3 p = net->transform()->position();
      const Vector3 f = target->position();
      netSeen = netSeen || Vector3::Distance({p.x, p.y, 0}, {f.x, f.y, 0}) < 1.5f;
    }
  }
  EXPECT_TRUE(netSeen) << "no net opened on the clicked fish";
  window_->SaveLastFrame(std::filesystem::current_path().string() + "/shoot_click_net.png");
}

}  // namespace
