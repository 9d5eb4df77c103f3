// The activity note of button clicks against a loopback game server: a click in a game sets
// the own shot time to now and sends RESET_FIRE_TIME_NOTIFY (10429) with the own uin; a click
// in the hall, before the first game or after leaving one, does neither.
#include "../net/NetFixture.h"
#include "data/DataUser.h"
#include "engine/ui/RectTransform.h"
#include "framework/Manager.h"
#include "game/scene/ActivityGameManager.h"
#include "game/shooting/GameShootManager.h"
#include "protocol/Messages.h"
#include "ui/ZvButton.h"

namespace {

using fishtest::LoopbackPeer;

class Activity : public fishtest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    ZvData::DataUser::Instance()->uin(4242);
    ZvLib::ActivityGameManager::RegisterSource();
    button_ = ZvButton::addButton(engine::SceneObject::Create("AnyButton"), nullptr);
  }
  void TearDown() override {
    ZvLib::IActivityGameManager::SetSource({});
    ZvData::DataUser::Instance()->uin(0);
    NetFixture::TearDown();
  }
  // A click a few seconds after the shot time was last set.
  std::int64_t ClickLater() {
    IGameShootManager* shots = GameShootManager::Instance();
    shots->lastShootTime(GameShootManager::NowTicks());
    host_->AdvanceClock(3);
    host_->Step();
    button_->Press();
    return shots->lastShootTime();
  }
  ZvButton* button_ = nullptr;
};

TEST_F(Activity, AClickInAGameNotesActivityAndAClickInTheHallDoesNot) {
  LoopbackPeer game(fishtest::kCheckCode);
  Establish(game, ZvLib::ServerType::GAME_SERVER);
  auto* mgrs = ZvLib::Manager::Instance()->MgrFunc();

  // In the hall (the manager is made at start-up, inactive): no shot time, nothing sent.
  ASSERT_NE(ZvLib::IActivityGameManager::Get(), nullptr);
  std::int64_t before = GameShootManager::NowTicks();
  EXPECT_EQ(ClickLater(), before);

  mgrs->OnEnterGame();
  const std::int64_t clicked = ClickLater();
  EXPECT_EQ(clicked, GameShootManager::NowTicks());
  ASSERT_TRUE(game.WaitForFrames(1));

  mgrs->OnLeaveGame();
  before = GameShootManager::NowTicks();
  EXPECT_EQ(ClickLater(), before);

  mgrs->OnEnterGame();
  ClickLater();
  // Frames arrive in order: a note from the hall click would come before the second one.
  ASSERT_TRUE(game.WaitForFrames(2));
  auto frames = game.Frames();
  ASSERT_EQ(frames.size(), 2u);
  for (const auto& f : frames) {
    ASSERT_EQ(f.id, FishStructs::protoResetFireTimeNotify::kId);
    EXPECT_EQ(FishStructs::protoResetFireTimeNotify(f.bytes).uin, 4242u);
  }
  mgrs->OnLeaveGame();
}

}  // namespace
