// The fish manager and the fish on the headless host: shoals built as they come due, fish
// that cannot be built, a frozen scene, scene changes, the dying fish, queries, the hurt flash,
// the kinds' catches and the fixed update order.
#include <algorithm>

#include "GameFixture.h"
#include "data/DataUser.h"
#include "engine/core/Host.h"
#include "engine/render/Animator.h"
#include "engine/render/CameraShake.h"
#include "engine/render/Renderer.h"

namespace gametest {
namespace {

std::uint32_t Id(std::uint32_t shoal, std::uint32_t formation, std::uint32_t index) {
  return ZvData::DataFish::getFishid(shoal, formation, index);
}

void ExpectNearPosition(engine::Vector3 a, engine::Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
}

class FishScene : public GameWorld {
 protected:
  // Scene 1 applied at 0 s, stepped until its first shoals (1 s and 1.01 s) have been built.
  void StartSceneOne() {
    ApplyScene(1, 0);
    RunTo(1.05f);
    Step();
  }
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(log_.begin(), log_.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  engine::SpriteRenderer* Sprite(GameFish* f, const char* child) {
    return f->gameObject()->FindChild(child)->GetComponent<engine::SpriteRenderer>();
  }
};

TEST_F(FishScene, AShoalIsBuiltInOneFrameAndTheNextDueShoalInTheNextFrame) {
  ApplyScene(1, 0);
  ASSERT_TRUE(host_->RunUntil([&] { return !created_.empty(); }, 100));
  // Shoal 1 (the smaller delay) in one frame: every fish that can be built.
  EXPECT_EQ(created_, (std::vector<std::uint32_t>{Id(1, 1, 0), Id(1, 1, 1), Id(1, 1, 2)}));
  EXPECT_EQ(LiveIds().size(), 3u);
  Step();
  EXPECT_EQ(created_.size(), 5u);
  EXPECT_EQ(created_[3], Id(2, 2, 0));
  EXPECT_EQ(created_[4], Id(2, 2, 1));
  GameFish* bomb = fishMgr()->findFish(Id(1, 1, 2), false);
  ASSERT_NE(bomb, nullptr);
  EXPECT_NE(dynamic_cast<GameFishTypeBomb*>(bomb), nullptr);
  EXPECT_EQ(bomb->fishType(), FishType::TypeBomb);
  EXPECT_NE(dynamic_cast<GameFishFullScreen*>(fishMgr()->findFish(Id(2, 2, 0), false)), nullptr);
}

TEST_F(FishScene, FishThatCannotBeBuiltAreSkippedWithAWarning) {
  ApplyScene(1, 0, {Id(1, 1, 1)});
  RunTo(1.05f);
  // The dead fish is not built; the unreadable path, the empty resource name and the missing
  // path each fail with the warning, and none of them is announced.
  EXPECT_EQ(fishMgr()->findFish(Id(1, 1, 1), false), nullptr);
  for (std::uint32_t bad : {Id(1, 1, 3), Id(1, 1, 4), Id(1, 1, 5)}) {
    SCOPED_TRACE(bad);
    const std::string line = "createFish failed:id = " + std::to_string(bad) + ",formation id =1";
    EXPECT_NE(std::find(warnings_.begin(), warnings_.end(), line), warnings_.end());
    EXPECT_EQ(std::find(created_.begin(), created_.end(), bad), created_.end());
    EXPECT_EQ(fishMgr()->findFish(bad, false), nullptr);
  }
  EXPECT_EQ(fishMgr()->findFish(0, false), nullptr);
  EXPECT_NE(fishMgr()->findFish(Id(1, 1, 0), false), nullptr);
  EXPECT_NE(fishMgr()->findFish(Id(1, 1, 2), false), nullptr);
}

TEST_F(FishScene, AFrozenSceneBuildsFishWithTheirAnimationsOff) {
  ApplyScene(1, 1000);
  timeline().isFrozen(true);
  Step(2);
  GameFish* f = fishMgr()->findFish(Id(1, 1, 0), false);
  ASSERT_NE(f, nullptr);
  auto* anim = f->gameObject()->FindChild("body")->GetComponent<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_FALSE(anim->enabled());
  // A catch in a paused scene still plays the death.
  f->onCatch(5, 10, 1);
  EXPECT_TRUE(anim->enabled());
  Step();
  EXPECT_TRUE(anim->GetBool("die"));
  EXPECT_EQ(anim->GetInteger("HP"), 0);
  Step();  // "die" came at the end of the frame; the animator takes it in the next one
  EXPECT_EQ(anim->currentStateName(), "Die");
}

TEST_F(FishScene, ASceneChangeReleasesEveryFishAndEmptiesTheMap) {
  StartSceneOne();
  std::vector<engine::Ref<engine::SceneObject>> objects;
  fishMgr()->forEachFish([&](std::uint32_t, GameFish& f) { objects.emplace_back(f.gameObject()); });
  ASSERT_EQ(objects.size(), 5u);
  fishMgr()->findFish(Id(1, 1, 0), false)->onCatch(5, 10, 1);  // dying ones go too
  ApplyScene(2, 0);
  EXPECT_EQ(fishMgr()->fishCount(), 0u);
  for (auto& o : objects) {
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_NE(o->parent(), fishMgr()->fishList());
  }
  RunTo(0.6f);
  EXPECT_EQ(LiveIds(), (std::vector<std::uint32_t>{Id(1, 5, 0), Id(1, 5, 1)}));
}

TEST_F(FishScene, ADyingFishIsFoundForFourSecondsThenGoneAlsoWhenItsObjectIsReused) {
  StartSceneOne();
  const std::uint32_t id = Id(1, 1, 0);
  GameFish* f = fishMgr()->findFish(id, false);
  ASSERT_NE(f, nullptr);
  engine::Ref<engine::SceneObject> object(f->gameObject());
  f->onCatch(5, 10, 1);
  const engine::Vector3 at = f->position();
  host_->SetDelta(0.1);
  Step(39);
  ASSERT_EQ(fishMgr()->findFish(id, false), f);
  ExpectNearPosition(f->position(), at);
  Step(2);
  EXPECT_EQ(fishMgr()->findFish(id, false), nullptr);
  EXPECT_FALSE(object->activeSelf());
  // The object serves another fish now: the old id still finds nothing.
  GameFish* reused = nullptr;
  for (int i = 0; i < 8 && !reused; ++i) {
    GameFish* g = fishMgr()->createFishObject(FishType::Normal, "fish_a");
    if (g && g->gameObject() == object.get()) reused = g;
  }
  ASSERT_NE(reused, nullptr);
  auto rec = std::make_shared<ZvData::DataFish>(9, 9, 9);
  rec->setTypeid(1);
  rec->pathid = 1013;
  rec->delay = timeline().runTime();
  rec->duration = 20;
  ASSERT_TRUE(reused->init(rec));
  EXPECT_EQ(reused->id(), Id(9, 9, 9));
  EXPECT_EQ(fishMgr()->findFish(id, false), nullptr);
}

// A scene builds fish all the time; the scene's record of a fish must not outlive the fish,
// or a long scene keeps every record it ever built.
TEST_F(FishScene, AFishThatIsGoneLetsTheScenesRecordGoAndTheOthersKeepTheirs) {
  StartSceneOne();
  const std::uint32_t caught = Id(1, 1, 0), released = Id(1, 1, 1), swimming = Id(2, 2, 0);
  std::weak_ptr<ZvData::DataFish> caughtRec = timeline().getFish(caught);
  std::weak_ptr<ZvData::DataFish> releasedRec = timeline().getFish(released);
  ASSERT_FALSE(caughtRec.expired());
  ASSERT_FALSE(releasedRec.expired());
  fishMgr()->findFish(caught, false)->onCatch(5, 10, 1);
  fishMgr()->findFish(released, false)->Release();  // as at the end of its path
  EXPECT_EQ(timeline().getFish(released), nullptr);
  EXPECT_TRUE(releasedRec.expired());
  // The dying fish keeps its record until its object goes back to the pool.
  host_->SetDelta(0.1);
  Step(10);
  EXPECT_NE(timeline().getFish(caught), nullptr);
  Step(31);
  EXPECT_EQ(fishMgr()->findFish(caught, false), nullptr);
  EXPECT_EQ(timeline().getFish(caught), nullptr);
  EXPECT_TRUE(caughtRec.expired());
  ASSERT_NE(fishMgr()->findFish(swimming, false), nullptr);
  EXPECT_EQ(timeline().getFish(swimming), fishMgr()->findFish(swimming, false)->data());
  const auto list = timeline().getFishList();
  EXPECT_EQ(std::count_if(list.begin(), list.end(),
                          [&](const ZvData::DataFishPtr& f) { return f->id == caught || f->id == released; }),
            0);
}

TEST_F(FishScene, GetFishWithRemoveTakesTheEntryOut) {
  StartSceneOne();
  EXPECT_NE(fishMgr()->getFish(Id(1, 1, 0), true), nullptr);
  EXPECT_EQ(fishMgr()->getFish(Id(1, 1, 0), false), nullptr);
}

TEST_F(FishScene, CircleAndAreaQueriesSkipDeadFish) {
  StartSceneOne();
  GameFish* f = fishMgr()->findFish(Id(1, 1, 2), false);
  std::vector<GameFish*> list{nullptr};
  fishMgr()->getInCircleFish(list, f->position(), 0.1f);
  EXPECT_NE(std::find(list.begin(), list.end(), f), list.end());
  EXPECT_EQ(std::find(list.begin(), list.end(), nullptr), list.end());
  fishMgr()->getInAreaFish(list, f->position() + engine::Vector3{-0.2f, 0.2f, 0},
                           f->position() + engine::Vector3{0.2f, -0.2f, 0});
  EXPECT_NE(std::find(list.begin(), list.end(), f), list.end());
  f->onCatch(5, 10, 1);
  fishMgr()->getInCircleFish(list, f->position(), 0.1f);
  EXPECT_EQ(std::find(list.begin(), list.end(), f), list.end());
  fishMgr()->getInFullscreenFish(list);
  EXPECT_EQ(std::find(list.begin(), list.end(), f), list.end());
  // Far from every fish: nothing.
  fishMgr()->getInCircleFish(list, {100, 100, 0}, 0.5f);
  EXPECT_TRUE(list.empty());
}

TEST_F(FishScene, TypeIdsOfATargetText) {
  EXPECT_EQ(GameFishMgr::getTypeIds("12;x;7"), (std::vector<std::uint32_t>{12, 7}));
  EXPECT_EQ(GameFishMgr::getTypeIds(""), (std::vector<std::uint32_t>{}));
  EXPECT_EQ(GameFishMgr::getTypeIds("3;;-1;4 "), (std::vector<std::uint32_t>{3}));
}

TEST_F(FishScene, TheHurtFlashFadesInOneSecondAndLeavesTheShadow) {
  StartSceneOne();
  GameFish* f = fishMgr()->findFish(Id(1, 1, 0), false);
  f->onHurt();
  EXPECT_EQ(Sprite(f, "body")->color().g, FishColor::s_hurtColor.g);
  EXPECT_EQ(Sprite(f, "shadow")->color().g, 1.0f);
  host_->SetDelta(0.25);
  Step(2);
  const float half = Sprite(f, "body")->color().g;
  EXPECT_GT(half, FishColor::s_hurtColor.g);
  EXPECT_LT(half, 1.0f);
  f->onHurt();  // a new hurt starts again from the full colour
  EXPECT_EQ(Sprite(f, "body")->color().g, FishColor::s_hurtColor.g);
  Step(5);
  EXPECT_EQ(Sprite(f, "body")->color().g, 1.0f);
  EXPECT_FALSE(f->color()->enabled());
  EXPECT_EQ(Sprite(f, "shadow")->color().g, 1.0f);
}

TEST_F(FishScene, ATypeBombDrawsOneLineSetToEveryTargetFishOnTheScreen) {
  ApplyScene(1, 0);
  RunTo(4.0f);  // the fish have swum in
  GameFish* bomb = fishMgr()->findFish(Id(1, 1, 2), false);
  const std::size_t targets = fishMgr()->getTypeFishes("1;4").size();
  EXPECT_GE(targets, 2u);
  bomb->onCatch(5, 10, 1);
  EXPECT_EQ(Count("TypeBombEffectMgr lines=" + std::to_string(targets)), 1);
  EXPECT_EQ(Count("ScoreEffectMgr score"), 1);
  EXPECT_EQ(Count("DiedEffectMgr die"), 1);
  // Caught again (a second answer naming it): nothing plays again.
  bomb->onCatch(5, 10, 1);
  EXPECT_EQ(Count("TypeBombEffectMgr"), 1);
  EXPECT_EQ(Count("DiedEffectMgr"), 1);
}

TEST_F(FishScene, TheFullScreenBurstIsForTheOwnCatchAndEveryCatchShakes) {
  ZvData::DataUser::Instance()->uin(77);
  engine::SceneObject* camera = engine::SceneObject::Create("GameCamera", sceneRoot_);
  camera->transform()->SetLocalPosition({0, 0, -10});
  auto* shake = camera->AddComponent<engine::CameraShake>();
  for (std::uint32_t catcher : {77u, 5u}) {
    SCOPED_TRACE(catcher);
    log_.clear();
    StartSceneOne();
    const int shakes = shake->shakeCount();
    fishMgr()->findFish(Id(2, 2, 0), false)->onCatch(catcher, 300, 1);
    EXPECT_EQ(Count("BombBurstMgr"), catcher == 77u ? 1 : 0);
    EXPECT_EQ(shake->shakeCount(), shakes + 1);
    EXPECT_TRUE(shake->isShaking());
    Step(20);  // the shake is over and the camera back where it was
    EXPECT_FALSE(shake->isShaking());
    EXPECT_EQ(camera->transform()->localPosition().z, -10.0f);
    EXPECT_EQ(camera->transform()->localPosition().x, 0.0f);
    EXPECT_EQ(Count("DiedEffectMgr die uin=" + std::to_string(catcher) + " 300"), 1);
  }
}

TEST_F(FishScene, TheSceneManagerUpdatesBeforeTheFishManagerAndTheFish) {
  StartSceneOne();
  std::vector<engine::Component*> order = host_->host().AllComponents();
  auto pos = [&](engine::Component* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
  GameFish* fish = fishMgr()->findFish(Id(1, 1, 0), false);
  EXPECT_LT(pos(sceneMgr_), pos(fishMgr_));
  EXPECT_LT(pos(fishMgr_), pos(fish));
}

TEST_F(FishScene, TheSceneEventsComeOncePerScene) {
  int started = 0, nearing = 0;
  static constexpr char key = 0;
  ZvLib::EventSystem::Register(
      Event_GAME::SceneEndChange,
      ZvLib::OnEventFunc::Make(&key, &key, [&](int32_t, const std::any&) { ++started; }));
  ZvLib::EventSystem::Register(
      Event_GAME::SceneWillChange,
      ZvLib::OnEventFunc::Make(&key, &key, [&](int32_t, const std::any&) { ++nearing; }));
  ApplyScene(1, 0);
  RunTo(0.9f);
  EXPECT_EQ(started, 0);  // not on the first frame, only when the first shoal is due
  RunTo(54.9f);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(nearing, 0);
  RunTo(56.0f);
  EXPECT_EQ(nearing, 1);
  ApplyScene(2, 0);
  RunTo(26.0f);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(nearing, 2);
  ZvLib::EventSystem::UnRegisterEvent(Event_GAME::SceneEndChange, ZvLib::OnEventFunc::Make(&key, &key, {}));
  ZvLib::EventSystem::UnRegisterEvent(Event_GAME::SceneWillChange, ZvLib::OnEventFunc::Make(&key, &key, {}));
}

}  // namespace
}  // namespace gametest
