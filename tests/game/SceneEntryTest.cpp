// Coming into the game scene: the scene manager's effect node (its canvas off, every effect
// manager found or made), and the controller's start, which clears a box left over from the
// scenes before.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "GameFixture.h"
#include "InputFixture.h"
#include "engine/ui/Canvas.h"
#include "game/scene/GameSceneMgr.h"

namespace gametest {
namespace {

// The small scene of GameWorld, whose effect node carries a canvas, a bare child for the wave
// manager, and recorders for five managers; the six others are missing.
class SceneEntry : public GameWorld {
 protected:
  void AddSceneParts(engine::SceneObject* sm) override {
    engine::SceneObject* effects = sm->FindChild("EffectMgr");
    canvas_ = effects->AddComponent<engine::ui::Canvas>();
    bareWave_ = engine::SceneObject::Create("WaveEffectMgr", effects);
  }
  engine::ui::Canvas* canvas_ = nullptr;
  engine::SceneObject* bareWave_ = nullptr;
};

TEST_F(SceneEntry, TheEffectNodeDrawsNothingAndHasEveryManager) {
  EXPECT_FALSE(canvas_->enabled());

  struct Case {
    const char* child;
    std::function<void*()> manager;
  };
  GameSceneMgr* m = sceneMgr_;
  const Case cases[] = {
      {"GameCoinEffectMgr", [m] { return static_cast<void*>(m->CoinEffectMgr()); }},
      {"GameDiamondEffectMgr", [m] { return static_cast<void*>(m->DiamondEffectMgr()); }},
      {"BombBurstMgr", [m] { return static_cast<void*>(m->BombBurstMgr()); }},
      {"ScoreEffectMgr", [m] { return static_cast<void*>(m->ScoreEffectMgr()); }},
      {"DiedEffectMgr", [m] { return static_cast<void*>(m->DiedEffectMgr()); }},
      {"EnergyEffectMgr", [m] { return static_cast<void*>(m->EnergyEffectMgr()); }},
      {"CoinColumnMgr", [m] { return static_cast<void*>(m->CoinColumnMgr()); }},
      {"TypeBombEffectMgr", [m] { return static_cast<void*>(m->TypeBombEffectMgr()); }},
      {"WaveEffectMgr", [m] { return static_cast<void*>(m->WaveEffectMgr()); }},
      {"GetItemEffectMgr", [m] { return static_cast<void*>(m->GetItemEffectMgr()); }},
      {"FrozenEffectMgr", [m] { return static_cast<void*>(m->FrozenEffectMgr()); }},
  };
  engine::SceneObject* effects = sceneMgr_->gameObject()->FindChild("EffectMgr");
  for (const Case& c : cases) {
    EXPECT_NE(c.manager(), nullptr) << c.child;
    int named = 0;
    for (int i = 0; i < effects->childCount(); ++i)
      named += effects->GetChild(i)->GetName() == c.child;
    EXPECT_EQ(named, 1) << c.child << ": one child per manager";
  }
  // The bare child got the manager itself; the recorders were kept, not joined by a second one.
  EXPECT_EQ(effects->FindChild("WaveEffectMgr"), bareWave_);
  EXPECT_EQ(bareWave_->layer(), effects->layer());
  EXPECT_NE(dynamic_cast<RecordingEffects*>(sceneMgr_->CoinEffectMgr()), nullptr);
  EXPECT_NE(dynamic_cast<RecordingEffects*>(sceneMgr_->BombBurstMgr()), nullptr);
}

// The sample world's game scene on its controller.
class ControllerStart : public InputWorld {};

TEST_F(ControllerStart, HidesTheMessageBoxBeforeTheRoomIsEntered) {
  // A box shown by the hall or the loading scene would otherwise stay over the room.
  EXPECT_NE(std::find(box_.log.begin(), box_.log.end(), "hide"), box_.log.end());
}

}  // namespace
}  // namespace gametest
