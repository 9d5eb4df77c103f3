// Object pools: capacity of the first request, oldest-first hand-out, surplus destroyed,
// delayed and immediate returns, copies built from the template, release.
#include <gtest/gtest.h>

#include "PackageFixture.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestHost.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"

namespace {

// The path serves twice: it finds the template file in the package and it names the pool. The
// copies are named after the template's root instead, "BroadcastItemFish".
constexpr const char* kPath = "UIItem/BroadcastItemFish";

// Carries no data; a test adds it to see whether a later copy has it too.
struct Marker : engine::Component {};

// Members are built in the order host_, pkg_ and destroyed in reverse, so the host outlives the
// package. TearDown runs before either goes.
class Pools : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scale of 2 and the layer 5 differ from a plain object's values, so the tests can tell
    // when they were really taken over from the template.
    pkg_.Write(std::string(kPath) + ".tpl.json",
               R"({"format": "template/1", "root": {"name": "BroadcastItemFish",
      "layer": 5, "transform": {"localScale": [2, 2, 2]}, "children": [{"name": "Text"}]}})");
    main_ = engine::SceneObject::Create("MainController");
    root_ = engine::SceneObject::Create("GlobalManagers", main_);
    // The manager object is created under the root given here, which the first test checks through
    // its parent.
    ZvLib::Manager::Instance()->MgrList()->Init(root_);
    user_ = engine::SceneObject::Create("User");
  }
  // The manager list is reached through a singleton that outlives the test, so it must let go of
  // root_ before the scene is torn down.
  void TearDown() override { ZvLib::Manager::Instance()->MgrList()->Init(nullptr); }

  // Looked up on every call and not kept, because Release() destroys the manager object and the
  // next Instance() yields a new one.
  ZvLib::PoolManager* mgr() { return static_cast<ZvLib::PoolManager*>(ZvLib::PoolManager::Instance()); }
  // Takes an object as a caller does: moves it to its own parent and activates it.
  engine::SceneObject* Take(const char* path = kPath, uint32_t capacity = 20) {
    engine::SceneObject* o = mgr()->getPooledObject(path, capacity);
    if (o) {
      // Leaving the pool's object is what marks a copy as in use: one that still sits under the
      // pool is handed out again by the next request.
      o->SetParent(user_);
      o->SetActive(true);
    }
    return o;
  }

  engine::testing::TestHost host_;
  fixture::Package pkg_;
  engine::SceneObject* main_ = nullptr;
  engine::SceneObject* root_ = nullptr;
  engine::SceneObject* user_ = nullptr;
};

}  // namespace

TEST_F(Pools, TheFirstRequestMakesThePoolAndATaggedInactiveCopy) {
  engine::SceneObject* o = mgr()->getPooledObject(kPath, 20);
  ASSERT_TRUE(o);
  engine::SceneObject* mgrObj = mgr()->gameObject();
  EXPECT_EQ(mgrObj->GetName(), "PoolManager");
  EXPECT_EQ(mgrObj->parent(), root_);
  EXPECT_EQ(mgrObj->transform()->localPosition(), engine::Vector3(1000, 1000, 1000));
  // The 5 does not resize a pool that already exists, so the 20 of the first request stays.
  ZvLib::Pool* pool = mgr()->getPool(kPath, 5);
  EXPECT_EQ(pool->capacity, 20u);  // the first request's capacity
  EXPECT_EQ(pool->gameObject()->GetName(), kPath);
  EXPECT_EQ(pool->gameObject()->layer(), 5);
  EXPECT_EQ(o->parent(), pool->gameObject());
  // The copy is the only child, so the template itself is not kept among the waiting objects.
  EXPECT_EQ(pool->gameObject()->childCount(), 1);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(o->GetName(), "BroadcastItemFish");
  auto* item = o->GetComponent<ZvLib::PoolItem>();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->poolName(), kPath);
  EXPECT_EQ(item->initLocalScale, engine::Vector3(2, 2, 2));
  // Not moved out: the same object again.
  EXPECT_EQ(mgr()->getPooledObject(kPath, 5), o);
  // An empty path and a path without a template both give null instead of an empty object.
  EXPECT_EQ(mgr()->getPooledObject("", 20), nullptr);
  EXPECT_EQ(mgr()->getPooledObject("UIItem/NoSuchItem", 20), nullptr);
}

TEST_F(Pools, ReturnsWaitOldestFirstAndAFullPoolDestroysTheSurplus) {
  std::vector<engine::SceneObject*> taken;
  // Capacity limits the waiting copies, not those in use: each take empties the pool, so all 21
  // requests succeed although the capacity is 20.
  for (int i = 0; i < 21; ++i) taken.push_back(Take());
  for (auto* o : taken) EXPECT_EQ(o->parent(), user_);
  // Changed from the template's 2 so that the restored scale shows after the return.
  taken[0]->transform()->SetLocalScale({3, 3, 3});
  // The reference turns false once its object is destroyed, where the raw pointer in the list
  // would dangle.
  engine::Ref<engine::SceneObject> last(taken[20]);
  // Returned in index order: copies 0 to 19 fill the 20 places and index 20 is the surplus one.
  for (auto* o : taken) mgr()->recycle(o, 0);
  host_.Step();
  engine::SceneObject* poolObj = mgr()->getPool(kPath, 20)->gameObject();
  EXPECT_EQ(poolObj->childCount(), 20);
  EXPECT_FALSE(last);  // the 21st found the pool full
  EXPECT_FALSE(taken[0]->activeSelf());
  EXPECT_EQ(taken[0]->transform()->localScale(), engine::Vector3(2, 2, 2));  // scale restored
  EXPECT_EQ(taken[0]->transform()->localPosition(), engine::Vector3::zero());
  EXPECT_EQ(Take(), taken[0]);  // the one that waited longest
  EXPECT_EQ(Take(), taken[1]);
}

TEST_F(Pools, CopiesComeFromTheTemplateNotFromACopyInUse) {
  engine::SceneObject* first = Take();
  // The first copy is altered in two ways, a renamed child and an added component. A second copy
  // cloned from it would show both.
  first->FindChild("Text")->SetName("Changed");
  first->AddComponent<Marker>();
  engine::SceneObject* second = Take();
  ASSERT_NE(second, first);
  EXPECT_TRUE(second->FindChild("Text"));
  EXPECT_FALSE(second->GetComponent<Marker>());
  // The first copy destroyed while in use: the pool still makes copies from its template.
  engine::Destroy(first);
  mgr()->recycle(second, 0);
  host_.Step();
  // This take uses up the returned second copy, so the next one finds the pool empty and must
  // build a new object.
  Take();
  engine::SceneObject* third = Take();
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->FindChild("Text"));
}

TEST_F(Pools, ADelayedReturnWaitsAndALaterOneReplacesIt) {
  engine::SceneObject* o = Take();
  mgr()->recycle(o, 2.0f);
  host_.Step(45);  // 1.5 s
  EXPECT_TRUE(o->activeSelf());
  // 45 steps make 1.5 s, so a step is 1/30 s. The new return is due at 1.5 + 1.0 = 2.5 s; the old
  // one would have come at 2.0 s.
  mgr()->recycle(o, 1.0f);  // replaces the 2 s schedule
  host_.Step(24);           // 2.3 s in all, 0.8 s into the new one
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(o->parent(), user_);
  // 45 + 24 + 9 = 78 steps, or 2.6 s, just past the new due time of 2.5 s.
  host_.Step(9);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(o->parent(), mgr()->getPool(kPath, 20)->gameObject());
}

TEST_F(Pools, AnImmediateReturnCancelsAnEarlierDelayedOne) {
  engine::SceneObject* o = Take();
  mgr()->recycle(o, 2.0f);
  host_.Step(3);
  mgr()->recycle(o, 0);
  // No frame passes between the two calls: an immediate return puts the object back within recycle
  // itself.
  EXPECT_EQ(Take(), o);  // handed out again to a new user
  // 3 + 75 steps make 2.6 s. Had the 2 s return survived, it would have pulled the object away
  // from its new user.
  host_.Step(75);        // past the old schedule
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(o->parent(), user_);
}

TEST_F(Pools, ReturnsWithoutTagOrToAMissingPool) {
  engine::Ref<engine::SceneObject> plain(engine::SceneObject::Create("Plain"));
  // Without a PoolItem there is no pool to go back to, so the object is destroyed.
  mgr()->recycle(plain.get(), 0);
  host_.Step();
  EXPECT_FALSE(plain);

  engine::SceneObject* stray = engine::SceneObject::Create("Stray");
  // The tag names a pool that does not exist yet, and the package has no template for it. The
  // return makes the pool and keeps the object.
  stray->AddComponent<ZvLib::PoolItem>()->setPoolName("GameScene/CountDown/CountDownItem");
  mgr()->recycle(stray, 0);
  ZvLib::Pool* made = mgr()->getPool("GameScene/CountDown/CountDownItem", 1);
  // The pool was made by recycle with 20; the 1 passed to getPool came too late to count.
  EXPECT_EQ(made->capacity, 20u);
  EXPECT_EQ(stray->parent(), made->gameObject());
  EXPECT_FALSE(stray->activeSelf());
}

TEST_F(Pools, ReleasingAPoolDestroysItAndTheNextRequestStartsAgain) {
  engine::SceneObject* waiting = Take();
  // Puts a copy back first, so that the release has a waiting object to destroy along with the
  // pool.
  mgr()->recycle(waiting, 0);
  engine::Ref<engine::SceneObject> poolObj(mgr()->getPool(kPath, 20)->gameObject());
  engine::Ref<engine::SceneObject> w(waiting);
  mgr()->releasePool(kPath);
  // Releasing an unknown name does nothing.
  mgr()->releasePool("no pool");
  host_.Step();
  EXPECT_FALSE(poolObj);
  EXPECT_FALSE(w);
  engine::SceneObject* again = mgr()->getPooledObject(kPath, 7);
  ASSERT_TRUE(again);
  // 7 proves a new pool, since a surviving one would still report 20.
  EXPECT_EQ(mgr()->getPool(kPath, 20)->capacity, 7u);
}

TEST_F(Pools, APoolOfAComponentTypeUsesAnEmptyTemplateThatGoesAway) {
  // "Markers" is only a pool name here; no file in the package matches it, and the component type
  // takes the template's place.
  engine::SceneObject* o = mgr()->getPooledObject<Marker>("Markers", 20);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->GetComponent<Marker>());
  host_.Step();
  // The temporary template is gone, and later copies still carry the component.
  o->SetParent(user_);
  engine::SceneObject* next = mgr()->getPooledObject<Marker>("Markers", 20);
  ASSERT_TRUE(next);
  EXPECT_NE(next, o);
  EXPECT_TRUE(next->GetComponent<Marker>());
  // Searches the scene's root objects, where a temporary template left behind would show up under
  // the pool's name.
  for (engine::SceneObject* r : host_.host().sceneManager().GetActiveScene()->GetRootGameObjects())
    EXPECT_NE(r->GetName(), "Markers");
}

TEST_F(Pools, PrewarmMakesOneCopyEveryTenthOfASecond) {
  engine::SceneObject* tmpl = engine::SceneObject::Create("Bullet");
  ZvLib::Pool* pool = mgr()->getTemplatePool(tmpl, 3, 20);
  ASSERT_TRUE(pool);
  host_.SetDelta(0.04);
  std::vector<int> counts;
  for (int i = 0; i < 10; ++i) {
    host_.Step();
    counts.push_back(pool->gameObject()->childCount());
  }
  // Frames end at 0.04, 0.08, 0.12 s and so on, so the first copy appears in the third. The wait
  // restarts from that frame: the next is due at 0.22 s and comes at 0.24, the third at 0.36.
  // Counting from a fixed start would put the third at 0.32.
  EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3}));
}

TEST_F(Pools, TheReleaseBroadcastTakesThePoolsWithTheManager) {
  Take();
  engine::Ref<engine::SceneObject> mgrObj(mgr()->gameObject());
  mgr()->Release();
  host_.Step();
  EXPECT_FALSE(mgrObj);
  // Asking for the instance after the release makes a fresh manager, which builds its pools from
  // the templates again.
  ASSERT_TRUE(ZvLib::PoolManager::Instance());
  EXPECT_NE(mgr()->gameObject(), mgrObj.get());
  EXPECT_TRUE(Take());
}
