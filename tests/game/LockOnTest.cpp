// Lock-on in the sample world, headless: the own skill's start and end, the gun following the
// locked fish, the lock dropped when the fish dies, leaves the screen or its object goes back to
// the pool, a tap choosing the target, the skill button, and the other players' locks.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Selectable.h"
#include "game/shooting/Bullet.h"
#include "game/shooting/GameBulletMgr.h"

namespace gametest {
namespace {

using Status = UserLockFishSelf::LOCK_STATUS;

class LockOn : public InputWorld {
 protected:
  void SetUp() override {
    InputWorld::SetUp();
    UserLockFishSelf::SetRandom([](int) { return 0; });
    engine::SceneObject* m = controller_->gameObject()->FindChild("LockFishMgr");
    ASSERT_NE(m, nullptr);
    mgr_ = m->GetComponent<LockFishMgr>();
    ASSERT_NE(mgr_, nullptr);
    self_ = dynamic_cast<UserLockFishSelf*>(mgr_->GetUserLock(kOwn));
    ASSERT_NE(self_, nullptr);
    ASSERT_NE(dynamic_cast<UserLockFishOthers*>(mgr_->GetUserLock(kOther)), nullptr);
    BringFish();
  }
  GameFish* Fish(std::uint32_t id) { return fishMgr()->findFish(id, false); }
  GameFish* AnyFishBut(std::uint32_t id) {
    GameFish* found = nullptr;
    fishMgr()->forEachFish([&](std::uint32_t fid, GameFish& f) {
      if (!found && fid != id && !f.isDead()) found = &f;
    });
    return found;
  }
  engine::Vector3 MarkOf(UserLockFishBase* lock) { return lock->lockObj()->transform()->position(); }
  bool MarkShown(UserLockFishBase* lock) { return lock->lockObj() && lock->lockObj()->activeInHierarchy(); }
  std::string LastRequest() const { return sender_->requests.empty() ? "" : sender_->requests.back(); }
  static void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 0.02f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
  }
  // Starts the skill and runs until the first lock.
  std::uint32_t StartAndLock() {
    ZvLib::EventSystem::SendEvent(Event_GAME::SelfLockSkillStart);
    host_->Step();
    return own_->lockFishId();
  }

  LockFishMgr* mgr_ = nullptr;
  UserLockFishSelf* self_ = nullptr;
};

TEST_F(LockOn, TheSkillLocksAFishAimsAndFiresThenItsEndRestoresAutoFire) {
  CountAttempts();
  ZvLib::EventSystem::SendEvent(Event_GAME::SelfLockSkillStart);
  EXPECT_TRUE(own_->isLocking());
  EXPECT_TRUE(OwnGun()->isLockFish());
  EXPECT_EQ(self_->LockStatus(), Status::Idle);
  host_->Step();
  const std::uint32_t id = own_->lockFishId();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(self_->LockStatus(), Status::Lock);
  EXPECT_EQ(LastRequest(), "lock " + std::to_string(id));
  EXPECT_TRUE(panel_->autoFire());
  EXPECT_EQ(events_, (std::vector<std::string>{"13", "7 off", "6 on"}));

  // The mark and the gun follow the swimming fish; the player's touches no longer aim.
  GameFish* fish = Fish(id);
  const engine::Vector3 start = fish->lockPoint();
  input().BeginTouch(0, ToScreen({-6, 3, 0}));
  host_->Step(20);
  EXPECT_GT(std::hypot(fish->lockPoint().x - start.x, fish->lockPoint().y - start.y), 0.05f);
  ExpectNear(MarkOf(self_), fish->lockPoint());
  ExpectNear(Aim(), Unit(fish->lockPoint() - OwnGunPoint()), 0.03f);
  EXPECT_GE(attempts_, 20);
  input().EndTouch(0, ToScreen({-6, 3, 0}));
  host_->Step();
  // The copies of the fish's colliders lie on the own seat's lock layer (right bottom: Lock3).
  ASSERT_NE(self_->lockRoot(), nullptr);
  ASSERT_GT(self_->lockRoot()->childCount(), 0);
  engine::SceneObject* copy = self_->lockRoot()->GetChild(0);
  EXPECT_EQ(copy->layer(), engine::LayerMask::NameToLayer("Lock3"));
  EXPECT_TRUE(copy->CompareTag("Lock"));
  EXPECT_NE(copy->GetComponent<engine::Collider2D>(), nullptr);

  ZvLib::EventSystem::SendEvent(Event_GAME::SelfLockSkillEnd);
  EXPECT_EQ(LastRequest(), "lock 0");
  EXPECT_FALSE(own_->isLocking());
  EXPECT_EQ(own_->lockFishId(), 0u);
  EXPECT_FALSE(panel_->autoFire());
  EXPECT_FALSE(OwnGun()->isLockFish());
  EXPECT_FALSE(MarkShown(self_));
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.back(), "7 on");
  EXPECT_EQ(self_->LockStatus(), Status::Stop);
}

TEST_F(LockOn, TheLockFiresThroughTheSceneEndHoldAndItsEndRestoresAutoFireHeldTillTheHoldEnds) {
  CountAttempts();
  for (bool autoBefore : {false, true}) {
    SCOPED_TRACE(autoBefore);
    panel_->setAutoFire(autoBefore);
    host_->Step();
    panel_->pause();  // the scene's near end holds the fire
    attempts_ = 0;
    host_->Step(3);
    EXPECT_EQ(attempts_, 0);
    ASSERT_NE(StartAndLock(), 0u);
    host_->Step(10);
    EXPECT_GE(attempts_, 10);
    ZvLib::EventSystem::SendEvent(Event_GAME::SelfLockSkillEnd);
    EXPECT_EQ(panel_->autoFire(), autoBefore);
    attempts_ = 0;
    host_->Step(3);
    EXPECT_EQ(attempts_, 0);  // still held
    panel_->resume();  // the next scene starts
    host_->Step(3);
    EXPECT_EQ(attempts_ > 0, autoBefore);
  }
}

TEST_F(LockOn, ALockedBulletFliesFasterAfterItsFishAndReportsItAlone) {
  CountAttempts();  // the lock's own auto-fire stays out of it
  const std::uint32_t id = StartAndLock();
  ASSERT_NE(id, 0u);
  OwnGun()->shoot(1);
  auto* bullets = dynamic_cast<GameBulletMgr*>(controller_->sceneMgr()->BulletMgr());
  ASSERT_NE(bullets, nullptr);
  ASSERT_EQ(bullets->getSelfCount(), 1);
  Bullet* b = bullets->GetUserSeat(UserSeat::rightBottom)->GetChild(0)->GetComponent<Bullet>();
  EXPECT_EQ(b->speed(), Bullet::kLockSpeed);
  // Four units to the side of the fish, it turns towards it at once and keeps its speed.
  const engine::Vector3 fish = Fish(id)->lockPoint();
  const engine::Vector3 from{fish.x > 0 ? fish.x - 4 : fish.x + 4, fish.y, 0};
  b->transform()->SetPosition(from);
  host_->Step();
  ASSERT_TRUE(sender_->hits.empty());
  ExpectNear(Unit(b->velocity()), Unit(fish - from), 0.05f);
  EXPECT_NEAR(std::hypot(b->velocity().x, b->velocity().y), Bullet::kLockSpeed, 1e-3f);
  ASSERT_TRUE(host_->RunUntil([&] { return !sender_->hits.empty(); }, 300));
  EXPECT_EQ(sender_->hits[0].order, 1u);
  ASSERT_EQ(sender_->hits[0].fishdata.size(), 1u);
  EXPECT_EQ(sender_->hits[0].fishdata[0].fishid, id);
}

TEST_F(LockOn, TheLockIsDroppedWhenTheFishDiesOrGoesBackToThePoolAndAnotherIsPicked) {
  const std::uint32_t first = StartAndLock();
  ASSERT_NE(first, 0u);
  Fish(first)->onCatch(kOther, 10, 1);
  host_->Step();
  EXPECT_EQ(self_->LockStatus(), Status::Idle);
  host_->Step();
  const std::uint32_t second = own_->lockFishId();
  ASSERT_NE(second, 0u);
  EXPECT_NE(second, first);
  EXPECT_EQ(LastRequest(), "lock " + std::to_string(second));
  // Back to the pool without dying (as at its path's end): its id is gone from the map.
  GameFish* obj = Fish(second);
  obj->Release();
  host_->Step(2);
  EXPECT_NE(own_->lockFishId(), second);
  EXPECT_NE(self_->lockFishObj(), obj);
}

TEST_F(LockOn, AFishOffTheScreenIsDroppedAndNothingIsLockedWhileNoneIsOnIt) {
  const std::uint32_t id = StartAndLock();
  ASSERT_NE(id, 0u);
  const std::size_t requests = sender_->requests.size();
  // The screen rectangle moved far from every fish.
  engine::SceneObject* border = fishMgr()->gameObject()->FindChild("Border");
  border->FindChild("leftTop")->transform()->SetPosition({100, 101, 0});
  border->FindChild("rightBottom")->transform()->SetPosition({101, 100, 0});
  host_->Step(5);
  EXPECT_EQ(self_->LockStatus(), Status::Idle);
  EXPECT_EQ(own_->lockFishId(), 0u);
  EXPECT_FALSE(MarkShown(self_));
  EXPECT_EQ(sender_->requests.size(), requests);
}

TEST_F(LockOn, ATapLocksTheFishUnderThePoint) {
  const std::uint32_t first = StartAndLock();
  ASSERT_NE(first, 0u);
  // A fish alone under its own centre.
  GameFish* target = nullptr;
  std::vector<engine::Collider2D*> hits;
  fishMgr()->forEachFish([&](std::uint32_t id, GameFish& f) {
    if (target || id == first) return;
    const engine::Vector3 p = f.position();
    if (std::abs(p.x) > 8 || std::abs(p.y) > 4.5f) return;
    engine::Physics2D::OverlapPointAll({p.x, p.y}, engine::Physics2D::kAllLayers, hits);
    bool alone = !hits.empty();
    for (engine::Collider2D* c : hits)
      alone = alone && c->gameObject()->GetComponentInParent<GameFish>() == &f;
    if (alone) target = &f;
  });
  ASSERT_NE(target, nullptr);
  input().BeginTouch(0, ToScreen(target->position()));
  host_->Step();
  EXPECT_EQ(own_->lockFishId(), target->id());
  EXPECT_EQ(self_->LockStatus(), Status::Lock);
  EXPECT_EQ(LastRequest(), "lock " + std::to_string(target->id()));
  input().EndTouch(0, ToScreen(target->position()));
  host_->Step();
  // Among the fish under a point the most valuable one wins; a dead one never.
  GameFish* other = AnyFishBut(target->id());
  ASSERT_NE(other, nullptr);
  const auto score = [](GameFish* f) { return f->data()->config->BaseScore(); };
  GameFish* best = score(other) > score(target) ? other : target;
  EXPECT_EQ(UserLockFishSelf::GetHeightScoreFish({target, other}), best->id());
  best->onCatch(kOther, 1, 1);
  EXPECT_EQ(UserLockFishSelf::GetHeightScoreFish({best}), 0u);
}

TEST_F(LockOn, AfterTheOwnSeatChangeTheCopiesLieOnTheNewSeatsLayerAndTheLockIsSentAgain) {
  const std::uint32_t id = StartAndLock();
  ASSERT_NE(id, 0u);
  sender_->requests.clear();
  own_->seat(UserSeat::leftBottom);
  ZvLib::EventSystem::SendEvent(Event_GAME::userChgSeatNext);
  EXPECT_EQ(sender_->requests, (std::vector<std::string>{"lock " + std::to_string(id)}));
  ASSERT_NE(self_->lockRoot(), nullptr);
  EXPECT_EQ(self_->lockRoot()->GetChild(0)->layer(), engine::LayerMask::NameToLayer("Lock4"));
  EXPECT_EQ(self_->lockObj()->layer(), engine::LayerMask::NameToLayer("Lock4"));
  host_->Step(3);
  EXPECT_EQ(own_->lockFishId(), id);
}

TEST_F(LockOn, TheSkillButtonStartsTheSkillOrGoesBackOffWhenItCannot) {
  engine::SceneObject* btn = engine::SceneObject::Create("BtnLock");
  engine::SceneObject* button = engine::SceneObject::Create("Button", btn);
  auto* toggle = button->AddComponent<engine::ui::Toggle>();
  engine::SceneObject* flash = engine::SceneObject::Create("flash", button);
  btn->AddComponent<SkillButton>();
  EXPECT_FALSE(flash->activeSelf());

  // Lowest gun and no balance: no cheaper gun, the skill does not start, the toggle goes off.
  own_->gunid(1);
  own_->coin(0);
  toggle->SetIsOn(true);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(flash->activeSelf());
  EXPECT_EQ(events_, (std::vector<std::string>{"6 off"}));
  EXPECT_TRUE(sender_->requests.empty());
  EXPECT_EQ(self_->LockStatus(), Status::Stop);

  // Gun 2 short of balance: the cheaper gun is asked for and the skill starts.
  events_.clear();
  own_->gunid(2);
  own_->coin(5);
  toggle->SetIsOn(true);
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_EQ(sender_->requests, (std::vector<std::string>{"gun 1"}));
  EXPECT_EQ(events_, (std::vector<std::string>{"6 off", "13", "7 off"}));
  EXPECT_EQ(self_->LockStatus(), Status::Idle);
  toggle->SetIsOn(false);
  EXPECT_FALSE(flash->activeSelf());
  EXPECT_EQ(self_->LockStatus(), Status::Stop);
  EXPECT_EQ(LastRequest(), "lock 0");
}

TEST_F(LockOn, OtherPlayersLocksShowTheirMarksAndClearOnEndDeathAndLeaving) {
  UserLockFishBase* lock = mgr_->GetUserLock(kOther);
  GameFish* fish = AnyFishBut(0);
  ASSERT_NE(fish, nullptr);
  const std::uint32_t id = fish->id();
  auto notice = [&](std::uint32_t fishId) {  // 110418 as its handler applies it
    other_->isLocking(true);
    other_->lockFishId(fishId);
    ZvLib::EventSystem::SendEvent(Event_GAME::LockSkillStart, LockFishData{kOther, fishId});
  };
  notice(id);
  ASSERT_TRUE(MarkShown(lock));
  host_->Step(10);
  ExpectNear(MarkOf(lock), fish->lockPoint());
  ASSERT_NE(lock->lockRoot(), nullptr);
  EXPECT_EQ(lock->lockRoot()->GetChild(0)->layer(), engine::LayerMask::NameToLayer("Lock1"));
  EXPECT_TRUE(sender_->requests.empty());  // another player's lock sends nothing

  // 110419: the lock ends.
  other_->isLocking(false);
  other_->lockFishId(0);
  ZvLib::EventSystem::SendEvent(Event_GAME::LockSkillEnd, LockFishData{kOther, 0});
  EXPECT_FALSE(MarkShown(lock));
  EXPECT_EQ(lock->lockRoot(), nullptr);

  // A notice naming a fish this client has not built yet shows the mark once it is built.
  GameFish* late = AnyFishBut(id);
  ASSERT_NE(late, nullptr);
  other_->isLocking(true);
  other_->lockFishId(late->id());
  ZvLib::EventSystem::SendEvent(Event_GAME::CreateFishFinish, late->id());
  EXPECT_TRUE(MarkShown(lock));
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.back(), "15 " + std::to_string(kOther) + " 0");

  // The fish's death clears it.
  late->onCatch(kOwn, 1, 1);
  host_->Step();
  EXPECT_FALSE(MarkShown(lock));
  EXPECT_EQ(other_->lockFishId(), 0u);

  // So does its return to the pool without dying (its path's end).
  GameFish* pooled = nullptr;
  fishMgr()->forEachFish([&](std::uint32_t fid, GameFish& f) {
    if (!pooled && fid != id && &f != late && !f.isDead()) pooled = &f;
  });
  ASSERT_NE(pooled, nullptr);
  notice(pooled->id());
  ASSERT_TRUE(MarkShown(lock));
  pooled->Release();
  host_->Step();
  EXPECT_FALSE(MarkShown(lock));

  // Leaving: the lock object goes, its mark back to the pool.
  notice(id);
  engine::Ref<engine::SceneObject> mark(lock->lockObj());
  ASSERT_TRUE(MarkShown(lock));
  ZvLib::EventSystem::SendEvent(Event_GAME::userLeave, kOther);
  host_->Step();
  EXPECT_EQ(mgr_->GetUserLock(kOther), nullptr);
  ASSERT_NE(mark.get(), nullptr);
  EXPECT_FALSE(mark->activeInHierarchy());
  // Under the pool now, no longer under the game scene.
  bool inScene = false;
  for (engine::Transform* t = mark->transform(); t; t = t->parent())
    inScene = inScene || t == controller_->transform();
  EXPECT_FALSE(inScene);
  // A notice naming the own player while the skill is off shows nothing.
  ZvLib::EventSystem::SendEvent(Event_GAME::LockSkillStart, LockFishData{kOwn, id});
  EXPECT_FALSE(MarkShown(self_));
}

}  // namespace
}  // namespace gametest
