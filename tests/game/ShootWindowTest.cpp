// The game scene of the sample world in a real window with four seated players: their seats,
// guns and balances show, a shot towards a point sends a bullet from the own gun that flies
// there, and a net opens where it meets a fish. The frames are written as PNGs next to the test
// program for a look.
#include <filesystem>

#include <gtest/gtest.h>

#include "../sdl/XvfbDisplay.h"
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
#include "game/shooting/GameClickShoot.h"
#include "game/shooting/GameNetMgr.h"
#include "game/shooting/UserSeats.h"
#include "handlers/GameRoomHandlers.h"
#include "protocol/Messages.h"
#include "ui/ScreenInfo.h"

namespace {

using namespace engine;

class ShootWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sdltest::XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    Screen::Reset();
    RegisterRenderComponents();
    ZvLib::RegisterPoolComponents();
    RegisterGameComponents();
    Paths::SetPackageDir(FISH_SOURCE_DIR);
    Resources::ClearCache();
    ZvDict::DictManager::Instance()->Clear();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
  }
  void TearDown() override {
    ZvData::DataGame::Instance()->Clear();
    ZvData::DataUser::Instance()->uin(0);
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    ZvDict::DictManager::Instance()->Clear();
    Screen::Reset();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(1.0 / 30);
      host_->Step();
    }
  }
  void Seat(std::uint32_t uin, UserSeat seat, std::uint32_t gun, std::int64_t coin, const char* name) {
    auto u = std::make_shared<ZvData::RoomUser>();
    u->uin(uin);
    u->seat(seat);
    u->gunid(gun);
    u->coin(coin);
    u->name(name);
    ZvData::DataGame::Instance()->room()->addUser(u);
  }

  std::unique_ptr<Host> host_;
  ManualClock* clock_ = nullptr;
  SdlBackend* window_ = nullptr;
};

TEST_F(ShootWindow, SeatsShowAndAShotFliesToThePointAndOpensANet) {
  SdlOptions options;
  options.softwareRenderer = true;
  std::string why;
  auto window = SdlBackend::Open(options, &why);
  ASSERT_TRUE(window) << why;
  window_ = window.get();
  window_->SetCaptureFrames(true);
  auto clock = std::make_unique<ManualClock>();
  clock_ = clock.get();
  clock_->Advance(100);
  host_ = std::make_unique<Host>(std::move(clock), std::move(window));

  ZvLib::Manager::Instance()->MgrList()->Init(SceneObject::Create("GlobalManagers"));
  ZvData::DataGame::Instance()->Clear();
  ZvData::DataUser::Instance()->uin(1000);
  Seat(1000, UserSeat::rightBottom, 2, 1234567, "Me");
  Seat(2000, UserSeat::leftTop, 3, 5000, "Ann");
  Seat(3000, UserSeat::rightTop, 70, 800, "Bo");
  Seat(4000, UserSeat::leftBottom, 4, 42, "Cy");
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
  EXPECT_EQ(own->nameText()->text(), "Me");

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
  ASSERT_EQ(GameClickShoot::ShootAt({target.x, target.y}), IGameShootManager::RESULT::Succ);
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
