// A pooled object handed back while its sequence runs: the sequence ends silently, so the
// next taker is not moved or hidden by the last user's effect.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/testing/TestHost.h"
#include "engine/tween/Shortcuts.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "templates/PackageFixture.h"

namespace {

// The tween moves the child Icon, not the pooled object itself, so recycling has to end sequences
// that act on its children too.
TEST(PooledTweens, RecycleKillsTheObjectsSequence) {
  engine::testing::TestHost host(0.25);
  fixture::Package pkg;
  pkg.Write("GameScene/CoinEffect/Coin.tpl.json",
            R"({"format": "template/1", "root": {"name": "Coin", "children": [{"name": "Icon"}]}})");
  auto* main = engine::SceneObject::Create("MainController");
  ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers", main));
  auto* pools = ZvLib::PoolManager::Instance();
  ASSERT_TRUE(pools);

  engine::SceneObject* coin = pools->getPooledObject("GameScene/CoinEffect/Coin", 20);
  ASSERT_TRUE(coin);
  coin->SetActive(true);
  int hides = 0;
  auto seq = engine::tween::NewSequence();
  seq->Append(engine::tween::DOMove(coin->FindChild("Icon")->transform(), {8, 0, 0}, 1.f)).OnComplete([&] {
    ++hides;
  });
  // 0.5 s into a 1 s move: the sequence is running when the object is handed back.
  host.Step(2);
  pools->recycle(coin, 0);
  EXPECT_FALSE(seq->IsActive());
  engine::SceneObject* again = pools->getPooledObject("GameScene/CoinEffect/Coin", 20);
  // The pool must return the same object, or the checks below would look at one the sequence never
  // touched.
  ASSERT_EQ(again, coin);
  again->FindChild("Icon")->transform()->SetLocalPosition({0, 0, 0});
  again->SetActive(true);
  // 1 s is longer than the 0.5 s the move had left, so a surviving sequence would have ended at x
  // = 8 and counted a hide.
  host.Step(4);
  EXPECT_EQ(again->FindChild("Icon")->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(hides, 0);
  // The manager reached through Instance() outlasts this test, so it lets go of the object it was
  // given before the host is destroyed.
  ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
}

}  // namespace
