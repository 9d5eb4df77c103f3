// The catch effects of the sample world in a real window: a catch answer throws gold coins at
// the fish that then fly to the catcher's seat, a score text drifts at the fish and a coin column
// grows beside the seat; when the game starts the room name and the own-seat notice show. The
// frames are written as PNGs next to the test program for a look.
#include <filesystem>

#include <gtest/gtest.h>

#include "ShootFixture.h"
#include "WindowFixture.h"
#include "engine/io/Template.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "config/LanguageManager.h"
#include "game/effects/CoinEffects.h"
#include "game/effects/ShowNotify.h"
#include "game/effects/BigCatchEffects.h"
#include "framework/EventSystem.h"
#include "framework/Events.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/GameController.h"
#include "game/shooting/UserSeats.h"
#include "handlers/GameRoomHandlers.h"
#include "protocol/Messages.h"

namespace {

using namespace engine;
using gametest::SeatPlayer;

class CatchEffectsWindow : public gamewindow::GameWindow {
 protected:
  // Screen pixel of a world point (camera of half-height 5 on a 1280 x 720 window).
  static std::pair<int, int> Pixel(Vector3 world) {
    return {static_cast<int>(640 + world.x * 72), static_cast<int>(360 - world.y * 72)};
  }
  // Coin-gold pixels in a square around a world point.
  int Gold(Vector3 at, int half) const {
    auto frame = window_->lastFrame();
    auto [cx, cy] = Pixel(at);
    int n = 0;
    for (int y = std::max(0, cy - half); y < std::min(frame->height, cy + half); ++y)
      for (int x = std::max(0, cx - half); x < std::min(frame->width, cx + half); ++x) {
        const std::uint8_t* p = &frame->rgba[(static_cast<std::size_t>(y) * frame->width + x) * 4];
        if (p[0] > 200 && p[1] > 140 && p[1] < 230 && p[2] < 90) ++n;
      }
    return n;
  }
};

TEST_F(CatchEffectsWindow, ACatchShowsCoinsFlyingToTheSeatAScoreTextAndAColumn) {
  // The effects reach the seats through the game controller's lookups, as in the client.
  RegisterGameScene({});
  Open();
  ZvLib::Manager::Instance()->MgrList()->Init(SceneObject::Create("GlobalManagers"));
  ZvData::DataGame::Instance()->Clear();
  ZvData::DataGame::Instance()->roomInfo().roomId(16781313);
  ZvData::DataUser::Instance()->uin(1000);
  SeatPlayer(1000, UserSeat::rightBottom, 1, 1234567);
  SeatPlayer(2000, UserSeat::leftTop, 3, 5000);
  auto tpl = Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(tpl);
  std::vector<std::string> errors;
  ASSERT_TRUE(Instantiate(*tpl, nullptr, &errors));
  EXPECT_TRUE(errors.empty()) << errors.front();
  Step(2);
  GameController* controller = GameController::Instance();
  ASSERT_NE(controller, nullptr);
  auto* notices = dynamic_cast<ShowTextMgr*>(controller->showTextMgr());
  ASSERT_NE(notices, nullptr);
  auto* here = dynamic_cast<ShowHereMgr*>(notices->hereMgr());
  ASSERT_NE(here, nullptr);
  ASSERT_NE(here->notice(UserSeat::rightBottom), nullptr);
  EXPECT_FALSE(here->notice(UserSeat::rightBottom)->text->text().empty());

  FishStructs::SceneRespone scene;
  scene.sceneid = 1;
  scene.usetime = 14000;
  ZvPacket::RecvSceneInfo().makeScene(scene);
  Step(4);
  GameFishMgr* fishes = controller->sceneMgr()->FishMgrImpl();
  // The fish nearest the screen's centre, once one is well inside it.
  std::uint32_t fishId = 0;
  Vector3 at;
  for (int i = 0; i < 300 && !fishId; ++i) {
    Step(1);
    float best = 1e9f;
    fishes->forEachFish([&](std::uint32_t id, GameFish& f) {
      Vector3 p = f.position();
      if (std::abs(p.x) < 6.5f && std::abs(p.y) < 3.2f && std::abs(p.x) + std::abs(p.y) < best) {
        best = std::abs(p.x) + std::abs(p.y);
        fishId = id;
        at = p;
      }
    });
  }
  ASSERT_NE(fishId, 0u);
  const std::string dir = std::filesystem::current_path().string();
  window_->SaveLastFrame(dir + "/effects_notices.png");
  const int goldBefore = Gold(at, 90);

  FishStructs::HitFishRespone msg;
  msg.uin = 1000;
  msg.score = 300;
  msg.gunid = 1;
  msg.fishdata = {{fishId, 300}};
  auto frame = msg.packData();
  ZvPacket::RecvCatchFish handler;
  static_cast<ZvLib::IRecvMsg&>(handler).OnRecv(FishStructs::MsgType::ECHO, frame);
  Step(9);  // 0.3 s: the coins hop where the fish was
  window_->SaveLastFrame(dir + "/effects_catch_coins.png");
  EXPECT_GT(Gold(at, 90), goldBefore + 200);
  auto* scores = dynamic_cast<ScoreEffectMgr*>(controller->sceneMgr()->ScoreEffectMgr());
  ASSERT_NE(scores, nullptr);
  FishScoreEffect* text = nullptr;
  for (int i = 0; i < scores->gameObject()->childCount(); ++i)
    if (auto* t = scores->gameObject()->GetChild(i)->GetComponent<FishScoreEffect>(); t && t->gameObject()->activeSelf())
      text = t;
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->msgTxt->text(), "300");
  auto* columns = dynamic_cast<CoinColumnMgr*>(controller->sceneMgr()->CoinColumnMgr());
  ASSERT_NE(columns, nullptr);
  ASSERT_EQ(columns->columns(UserSeat::rightBottom).size(), 1u);

  auto* own = dynamic_cast<BaseSeatInfo*>(controller->getUserSeat(UserSeat::rightBottom));
  ASSERT_NE(own, nullptr);
  auto* coins = dynamic_cast<GameCoinEffectMgr*>(controller->sceneMgr()->CoinEffectMgr());
  ASSERT_NE(coins, nullptr);
  Step(30 * 3);  // 3.3 s after the catch: the coins are arriving at the seat
  window_->SaveLastFrame(dir + "/effects_catch_landing.png");
  int flying = 0;
  for (int i = 0; i < coins->gameObject()->childCount(); ++i) {
    SceneObject* c = coins->gameObject()->GetChild(i);
    if (!c->activeSelf()) continue;
    ++flying;
    EXPECT_LT((c->transform()->position() - own->coinPoint()).magnitude(), 2.5f);
  }
  EXPECT_GT(flying, 0);
  EXPECT_GT(Gold(own->coinPoint(), 50), 150);
  // The column stands beside the seat, its score on the plate.
  ASSERT_FALSE(columns->columns(UserSeat::rightBottom).empty());
  EXPECT_EQ(columns->columns(UserSeat::rightBottom).front()->scoreText->text(), "300");
  Step(30 * 2);
  for (int i = 0; i < coins->gameObject()->childCount(); ++i)
    EXPECT_FALSE(coins->gameObject()->GetChild(i)->activeSelf());
}

// The special and scene effects each drawn once for a look: the bomb burst with its total, the
// type bomb's lines, a diamond, the energy gun's item and its vanishing at the own gun, the boat banner, then the freeze overlay
// and the background wipe of a scene change.
TEST_F(CatchEffectsWindow, SpecialAndSceneEffectsDrawOverTheScene) {
  RegisterGameScene({});
  Open();
  ZvLib::Manager::Instance()->MgrList()->Init(SceneObject::Create("GlobalManagers"));
  ZvData::DataGame::Instance()->Clear();
  ZvData::DataUser::Instance()->uin(1000);
  SeatPlayer(1000, UserSeat::rightBottom, 1, 1234567);
  auto tpl = Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(tpl);
  ASSERT_TRUE(Instantiate(*tpl, nullptr));
  Step(2);
  GameController* controller = GameController::Instance();
  ASSERT_NE(controller, nullptr);
  FishStructs::SceneRespone scene;
  scene.sceneid = 1;
  scene.usetime = 14000;
  ZvPacket::RecvSceneInfo().makeScene(scene);
  Step(60);  // past the wave and the notices' first seconds
  const std::string dir = std::filesystem::current_path().string();
  auto before = window_->lastFrame();
  GameSceneMgr* sm = controller->sceneMgr();
  sm->BombBurstMgr()->playEffect({0, 0, 0}, 1000, 98765, "BombBurst");
  sm->TypeBombEffectMgr()->play({-360, 100, 0}, {{-600, -150, 0}, {-150, 250, 0}});
  sm->DiamondEffectMgr()->PlayEffect({5, 2, 0}, {4.4f, -4.45f, 0}, 3, "DiamondEffect");
  sm->EnergyEffectMgr()->appear({-5, -2, 0}, {4.4f, -4.45f, 0});
  sm->EnergyEffectMgr()->disappear(controller->getUserSeat(UserSeat::rightBottom));
  ZvLib::EventSystem::SendEvent(Event_GAME::PirateBoatCome);
  Step(6);
  window_->SaveLastFrame(dir + "/effects_special.png");
  EXPECT_GT(Changed(*before, *window_->lastFrame()), 30000);
  Step(90);  // all of them over, but the banner's last moments
  ZvLib::EventSystem::SendEvent(Event_GAME::ScenePause);
  scene.sceneid = 2;
  scene.usetime = 0;
  ZvPacket::RecvSceneInfo().makeScene(scene);
  Step(45);
  window_->SaveLastFrame(dir + "/effects_freeze_wipe.png");
  auto* frozen = dynamic_cast<FrozenEffectMgr*>(sm->FrozenEffectMgr());
  ASSERT_NE(frozen, nullptr);
  ASSERT_NE(frozen->overlay(), nullptr);
  EXPECT_TRUE(frozen->overlay()->gameObject()->activeInHierarchy());
  ZvLib::EventSystem::SendEvent(Event_GAME::SceneResume);
  EXPECT_FALSE(frozen->overlay()->gameObject()->activeInHierarchy());
}

}  // namespace
