// In the room of the sample world, headless: a locked bullet that reaches the screen border
// flies on free, coins on the UI effect layer are sized for its pixel units while a game runs,
// and the energy gun's vanishing effect is turned once towards the gun.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "game/effects/BigCatchEffects.h"
#include "game/effects/CoinEffects.h"
#include "game/shooting/Bullet.h"
#include "game/shooting/GameBulletMgr.h"
#include "ui/UIDepth.h"

namespace gametest {
namespace {

class InRoom : public InputWorld {
 protected:
  GameFish* LiveFish() {
    GameFish* found = nullptr;
    fishMgr()->forEachFish([&](std::uint32_t, GameFish& f) {
      if (!found && !f.isDead()) found = &f;
    });
    return found;
  }
  // The first active child of `parent` with a component T.
  template <typename T>
  static T* Shown(engine::SceneObject* parent) {
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::SceneObject* child = parent->GetChild(i);
      if (T* t = child->activeSelf() ? child->GetComponent<T>() : nullptr) return t;
    }
    return nullptr;
  }
};

// The other player's lock holds (its fish lives and is still its target), but the bullet that
// flew into the border lets go of it: it leaves the lock layer and flies on along its bounce
// instead of turning back to the fish.
TEST_F(InRoom, ALockedBulletThatReachesTheBorderLetsGoOfItsLock) {
  BringFish();
  GameFish* fish = LiveFish();
  ASSERT_NE(fish, nullptr);
  other_->isLocking(true);
  other_->lockFishId(fish->id());
  ISeatInfo* seat = controller_->getUserSeat(UserSeat::leftTop);
  ASSERT_NE(seat, nullptr);
  seat->theGun()->shoot(0);
  auto* bullets = dynamic_cast<GameBulletMgr*>(controller_->sceneMgr()->BulletMgr());
  ASSERT_NE(bullets, nullptr);
  engine::SceneObject* seatBullets = bullets->GetUserSeat(UserSeat::leftTop);
  ASSERT_EQ(seatBullets->childCount(), 1);
  Bullet* b = seatBullets->GetChild(0)->GetComponent<Bullet>();
  ASSERT_TRUE(b->IsLock());
  EXPECT_EQ(b->gameObject()->layer(), BulletLayers::kLockBulletBase);  // seat 1

  // Far above the fish, away from every other fish, with the border's bottom edge a tenth of a
  // unit below: the first step down towards the fish crosses it.
  const engine::Vector3 at = fish->lockPoint() + engine::Vector3(0, 20, 0);
  b->transform()->SetPosition(at);
  engine::SceneObject* border = fishMgr()->gameObject()->FindChild("Border");
  border->FindChild("leftTop")->transform()->SetPosition(at + engine::Vector3(-2, 2, 0));
  border->FindChild("rightBottom")->transform()->SetPosition(at + engine::Vector3(2, -0.1f, 0));
  host_->Step();
  EXPECT_FALSE(fish->isDead());
  EXPECT_EQ(other_->lockFishId(), fish->id());
  EXPECT_FALSE(b->IsLock());
  EXPECT_EQ(b->gameObject()->layer(), BulletLayers::kBullets);
  EXPECT_GT(b->velocity().y, 0);
  const engine::Vector3 bounced = b->velocity();
  host_->Step();
  EXPECT_EQ(b->velocity(), bounced);
}

// A coin on the UI effect layer is sized by 72 (the layer's pixels to a world unit) while a
// game runs, and is back at its own size once it has landed; a coin of the scene's own effect
// layer keeps its size.
TEST_F(InRoom, CoinsOnTheUiEffectLayerAreSizedForItsPixels) {
  struct Case {
    bool uiLayer;
    float scale;
  } cases[] = {{true, 72}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uiLayer ? "UI effect layer" : "scene effect layer");
    engine::SceneObject* holder = engine::SceneObject::Create(c.uiLayer ? "CoinList" : "GameCoins");
    if (c.uiLayer) holder->AddComponent<UIDepth>()->sortLayerNameKey = UIDepth::SortingLayerName::UIEffect;
    auto* coins = holder->AddComponent<GameCoinEffectMgr>();
    coins->PlayEffectByRowAndCol({0, 0, 0}, {2, -3, 0}, 1, 1, "GoldCoin5");
    auto* coin = Shown<CoinEffect>(holder);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform()->localScale(), engine::Vector3(c.scale, c.scale, 1));
    ASSERT_TRUE(host_->RunUntil([&] { return !coin->gameObject()->activeSelf(); }, 300));
    EXPECT_EQ(coin->transform()->localScale(), engine::Vector3::one());
  }
}

// The vanishing effect starts at the gun point, in UI pixels, turned the way the gun points at
// that moment; the gun turning later leaves it as it is.
TEST_F(InRoom, TheEnergyGunsVanishingEffectIsTurnedTowardsTheGunOnce) {
  ISeatInfo* seat = controller_->getUserSeat(UserSeat::rightBottom);
  ASSERT_NE(seat, nullptr);
  auto* gun = dynamic_cast<ISeatGunControl*>(seat->theGun());
  ASSERT_NE(gun, nullptr);
  gun->setDirect(engine::Vector3(-1, 1, 0), true);  // up and to the left: 45 degrees
  IEnergyEffectMgr* effects = controller_->sceneMgr()->EnergyEffectMgr();
  ASSERT_NE(effects, nullptr);
  effects->disappear(seat);
  auto* mgr = dynamic_cast<engine::Component*>(effects);
  ASSERT_NE(mgr, nullptr);
  auto* effect = Shown<EnergyEffectDisappear>(mgr->gameObject());
  ASSERT_NE(effect, nullptr);
  engine::Transform* t = effect->transform();
  const engine::Vector3 gunPoint = seat->gunPoint();
  EXPECT_NEAR(t->position().x, gunPoint.x, 1e-4f);
  EXPECT_NEAR(t->position().y, gunPoint.y, 1e-4f);
  EXPECT_NEAR(t->localScale().x, 1.0f / 72, 1e-6f);
  EXPECT_NEAR(t->localEulerAngles().z, 45, 0.01f);
  gun->setDirect(engine::Vector3(1, 1, 0), true);
  host_->Step(3);
  ASSERT_TRUE(effect->gameObject()->activeSelf());
  EXPECT_NEAR(t->localEulerAngles().z, 45, 0.01f);
}

}  // namespace
}  // namespace gametest
