// The game's input and lock-on in a real window of the sample world: the mouse held in the
// window fires again and again towards the pointer (the window's mouse is touch 0), auto-fire
// fires with no touch at all, and the own lock's mark stays on its fish as the fish swims. The
// frames are written as PNGs next to the test program for a look.
#include <SDL.h>

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "../sdl/MouseEvents.h"
#include "ShootFixture.h"
#include "WindowFixture.h"
#include "game/fish/GameFishMgr.h"
#include "game/input/UserInputPanel.h"
#include "game/lock/LockFish.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "handlers/GameRoomHandlers.h"
#include "protocol/Messages.h"

namespace {

using namespace engine;
using gametest::RecordingSender;
using gametest::SeatPlayer;

class InputWindow : public gamewindow::GameWindow {
 protected:
  void SetUp() override {
    GameWindow::SetUp();
    if (IsSkipped()) return;
    Open();
    ZvLib::Manager::Instance()->MgrList()->Init(SceneObject::Create("GlobalManagers"));
    ZvData::DataGame::Instance()->Clear();
    ZvData::DataGame::Instance()->room()->roomId(16781313);
    ZvData::DataUser::Instance()->uin(1000);
    SeatPlayer(1000, UserSeat::rightBottom, 2, 1234567);
    SeatPlayer(2000, UserSeat::leftTop, 1, 5000);
    auto sender = std::make_unique<RecordingSender>();
    sender_ = sender.get();
    static_cast<GameShootManager*>(GameShootManager::Instance())->setSender(std::move(sender));
    auto tpl = Resources::LoadTemplate("Scenes/Game");
    ASSERT_TRUE(tpl);
    std::vector<std::string> errors;
    ASSERT_TRUE(Instantiate(*tpl, nullptr, &errors));
    ASSERT_TRUE(errors.empty()) << errors.front();
    Step(2);
    controller_ = GameController::Instance();
    ASSERT_NE(controller_, nullptr);
    panel_ = UserInputPanel::Live();
    ASSERT_NE(panel_, nullptr);
    FishStructs::SceneRespone msg;
    msg.sceneid = 1;
    msg.usetime = 14000;
    ZvPacket::RecvSceneInfo().makeScene(msg);
    Step(10);
    ASSERT_GE(controller_->sceneMgr()->FishMgrImpl()->fishCount(), 1u);
    // The scene's first shoal is due: the fire the game held before it is free again.
    ASSERT_FALSE(panel_->holdFire());
  }
  void TearDown() override {
    UserLockFishSelf::SetRandom({});
    static_cast<GameShootManager*>(GameShootManager::Instance())->setSender(nullptr);
    GameWindow::TearDown();
  }
  Vector2 ToScreen(Vector3 world) {
    Vector3 s = controller_->theUICamera()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // A mouse event at a screen point (origin bottom left), as the window system delivers it; a
  // motion carries the held button.
  void PushMouse(Uint32 type, Vector2 screen) {
    const int x = static_cast<int>(screen.x);
    const int y = static_cast<int>(static_cast<float>(window_->pixelHeight()) - screen.y);
    ASSERT_TRUE(sdltest::PushMouse(window_->window(), type, x, y, true)) << SDL_GetError();
  }
  // Pixels of the own lock mark's green in a square around a screen point.
  int MarkPixels(Vector2 screen, int half = 30) {
    auto frame = window_->lastFrame();
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) {
        const int x = static_cast<int>(screen.x) + dx;
        const int y = frame->height - 1 - (static_cast<int>(screen.y) + dy);
        if (x < 0 || y < 0 || x >= frame->width || y >= frame->height) continue;
        const std::uint8_t* p = &frame->rgba[(static_cast<std::size_t>(y) * frame->width + x) * 4];
        n += p[1] > 190 && p[0] > 50 && p[0] < 150 && p[2] < 110;
      }
    return n;
  }
  Vector3 OwnGunPoint() { return controller_->getUserSeat(UserSeat::rightBottom)->gunPoint(); }
  static std::string Dir() { return std::filesystem::current_path().string(); }

  RecordingSender* sender_ = nullptr;
  GameController* controller_ = nullptr;
  UserInputPanel* panel_ = nullptr;
};

TEST_F(InputWindow, HoldingTheMouseFiresAgainAndAgainTowardsThePointer) {
  const Vector3 target{-3, 2, 0};
  const Vector2 at = ToScreen(target);
  PushMouse(SDL_MOUSEMOTION, at);
  PushMouse(SDL_MOUSEBUTTONDOWN, at);
  Step(30);
  window_->SaveLastFrame(Dir() + "/input_hold_fire.png");
  // One second at the own gun's 0.2 s cool-down.
  EXPECT_GE(sender_->shots.size(), 4u);
  const Vector3 d = target - OwnGunPoint();
  const float len = std::hypot(d.x, d.y);
  for (const auto& s : sender_->shots) {
    EXPECT_NEAR(s.x, d.x / len, 0.02f);
    EXPECT_NEAR(s.y, d.y / len, 0.02f);
  }
  PushMouse(SDL_MOUSEBUTTONUP, at);
  Step(2);
  const std::size_t released = sender_->shots.size();
  Step(20);
  EXPECT_EQ(sender_->shots.size(), released);
}

TEST_F(InputWindow, AutoFireFiresWithoutATouch) {
  panel_->showJoyStick(ZvLib::JoyStickType::Left);  // shown for the picture
  panel_->setAutoFire(true);
  Step(30);
  window_->SaveLastFrame(Dir() + "/input_auto_fire.png");
  EXPECT_GE(sender_->shots.size(), 4u);
  panel_->setAutoFire(false);
  Step(2);
  const std::size_t off = sender_->shots.size();
  Step(20);
  EXPECT_EQ(sender_->shots.size(), off);
}

TEST_F(InputWindow, TheOwnLockMarkFollowsItsFishOnTheScreen) {
  UserLockFishSelf::SetRandom([](int) { return 0; });
  ZvLib::EventSystem::SendEvent(Event_GAME::SelfLockSkillStart);
  Step(2);
  const std::uint32_t id = ZvData::DataGame::Instance()->room()->getSelf()->lockFishId();
  ASSERT_NE(id, 0u);
  GameFish* fish = controller_->sceneMgr()->FishMgrImpl()->findFish(id, false);
  ASSERT_NE(fish, nullptr);
  const Vector2 first = ToScreen(fish->lockPoint());
  window_->SaveLastFrame(Dir() + "/input_lock_first.png");
  EXPECT_GT(MarkPixels(first), 60);
  // Run until the fish has swum well away from where it was.
  Vector2 now = first;
  for (int i = 0; i < 300 && std::hypot(now.x - first.x, now.y - first.y) < 80; ++i) {
    Step(1);
    if (ZvData::DataGame::Instance()->room()->getSelf()->lockFishId() != id) break;
    now = ToScreen(fish->lockPoint());
  }
  ASSERT_EQ(ZvData::DataGame::Instance()->room()->getSelf()->lockFishId(), id);
  ASSERT_GE(std::hypot(now.x - first.x, now.y - first.y), 80.0f);
  window_->SaveLastFrame(Dir() + "/input_lock_later.png");
  EXPECT_GT(MarkPixels(now), 60);
  EXPECT_LT(MarkPixels(first), MarkPixels(now) / 3);
  ZvLib::EventSystem::SendEvent(Event_GAME::SelfLockSkillEnd);
}

}  // namespace
