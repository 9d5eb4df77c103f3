// The idle countdown on the headless host, in quarter-second frames: it shows 60 s after the last
// action reading 60, counts down to 0 at 120 s and keeps reading 0; any newer shot time removes
// it in the same frame and the next showing counts from that action.
#include "GameFixture.h"
#include <filesystem>

#include "config/LanguageManager.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/ui/UiRegistration.h"
#include "framework/PoolManager.h"
#include "game/scene/IdleCountdown.h"
#include "game/shooting/GameShootManager.h"

namespace gametest {
namespace {

class Countdown : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    engine::RegisterUiComponents();
    package_->Write(std::string(CountDownMgr::kItemPath) + ".tpl.json",
                    R"({"format": "template/1", "root": {"name": "CountDownItem",
                        "components": [{"type": "RectTransform"}],
                        "children": [{"name": "Text", "components": [{"type": "Text"}]}]}})");
    auto* lang = static_cast<ZvLib::LanguageManager*>(ZvLib::LanguageManager::Instance());
    lang->getString(1);  // loads (or fails to load) the table first
    lang->AddItem("130392", "Idle for {0}, {1} left");
    lang->AddItem("130023", "s");
    host_->SetDelta(0.25);
    // The game starts: the shot time is now.
    GameShootManager::Instance()->initGame();
    start_ = engine::Time::realtimeAsDouble();
    mgr_ = engine::SceneObject::Create("CountDown", sceneRoot_)->AddComponent<CountDownMgr>();
  }
  // Steps to `seconds` after the game's start.
  void At(double seconds) {
    host_->RunUntil([&] { return engine::Time::realtimeAsDouble() - start_ >= seconds - 1e-6; }, 100000);
  }
  void Act() { GameShootManager::Instance()->lastShootTime(GameShootManager::NowTicks()); }
  // The shown count ("" while hidden).
  std::string Shown() const {
    engine::Transform* t = mgr_->transform();
    if (t->childCount() == 0) return "";
    auto* item = t->GetChild(0)->gameObject()->GetComponent<CountDownItem>();
    if (!item || !item->label()) return "?";
    return item->label()->text();
  }
  static std::string Reading(int n) {
    return "Idle for <color=#ff6f6f>60s</color>, <color=#ff6f6f>" + std::to_string(n) + "s</color> left";
  }

  double start_ = 0;
  CountDownMgr* mgr_ = nullptr;
};

TEST_F(Countdown, ItReadsSixtyAtSixtyThirtyAtNinetyAndZeroFromOneHundredTwentyOn) {
  struct Case {
    double at;
    std::string shown;
  } cases[] = {{1, ""}, {59.75, ""}, {60, Reading(60)}, {75, Reading(45)}, {90, Reading(30)},
               {119.5, Reading(0)}, {120, Reading(0)}, {121, Reading(0)}, {400, Reading(0)}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.at);
    At(k.at);
    EXPECT_EQ(Shown(), k.shown);
    EXPECT_EQ(mgr_->isShowing(), !k.shown.empty());
  }
}

TEST_F(Countdown, AStallAcrossTheEndLeavesItReadingZero) {
  At(90);
  EXPECT_EQ(Shown(), Reading(30));
  host_->SetDelta(40);  // the application in the background
  Step();
  host_->SetDelta(0.25);
  Step(4);
  EXPECT_EQ(Shown(), Reading(0));
}

TEST_F(Countdown, AnActionRestartsTheIdleTimeAndRemovesTheCountdownAtOnce) {
  At(59);
  Act();  // a shot or a click at 59 s
  At(118.5);
  EXPECT_EQ(Shown(), "");
  At(119);
  EXPECT_EQ(Shown(), Reading(60));
  At(130);
  Act();
  Step();  // the same frame that sees the newer shot time hides it
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(mgr_->isShowing());
  // The item went back to its pool; idling again shows it again, counting from the new action.
  At(130 + 60);
  EXPECT_EQ(Shown(), Reading(60));
}

TEST_F(Countdown, WithoutItsTemplateNothingShowsAndTheNextActionIsHarmless) {
  engine::Resources::ClearCache();
  std::filesystem::remove(package_->root() / "assets" / (std::string(CountDownMgr::kItemPath) + ".tpl.json"));
  At(61);
  EXPECT_TRUE(mgr_->isShowing());
  EXPECT_EQ(mgr_->transform()->childCount(), 0);
  Act();
  Step();
  EXPECT_FALSE(mgr_->isShowing());
}

}  // namespace
}  // namespace gametest
