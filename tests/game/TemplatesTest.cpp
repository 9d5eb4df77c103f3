// The game scene's templates in assets/: every fish row has a fish template whose body
// collides on "Fishs" with an animator carrying "HP" and "die", a "shadow" and a
// "lockPoint"; the scene template gives the controller every part it looks up.
#include "GameFixture.h"
#include "config/dict/DictManager.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "game/scene/GameBackPanel.h"
#include "game/scene/GameController.h"

namespace gametest {
namespace {

class Templates : public GameWorld {
 protected:
  void SetUp() override {
    sampleWorld_ = true;
    GameWorld::SetUp();
  }
};

TEST_F(Templates, EveryFishRowHasAFishTemplateWithItsParts) {
  auto rows = ZvDict::DictManager::Instance()->getDictList<ZvDict::tDictFish>();
  ASSERT_TRUE(rows && !rows->empty());
  for (const auto& row : *rows) {
    SCOPED_TRACE(row->Res());
    auto tpl = engine::Resources::LoadTemplate(std::string(GameFishMgr::kFishPath) + row->Res());
    ASSERT_TRUE(tpl);
    std::vector<std::string> errors;
    engine::SceneObject* o = engine::Instantiate(*tpl, nullptr, &errors);
    ASSERT_TRUE(o);
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine::SceneObject* body = o->FindChild("body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->layer(), engine::LayerMask::NameToLayer("Fishs"));
    ASSERT_TRUE(body->GetComponent<engine::Collider2D>());
    auto* anim = body->GetComponent<engine::Animator>();
    ASSERT_TRUE(anim && anim->controller());
    EXPECT_TRUE(anim->HasParameter("HP"));
    EXPECT_TRUE(anim->HasParameter("die"));
    // Swim frames in a loop, and the death frame once "die" is set.
    const auto& states = anim->controller()->states;
    const int swim = anim->controller()->FindState("Swim"), die = anim->controller()->FindState("Die");
    ASSERT_TRUE(swim >= 0 && die >= 0);
    ASSERT_TRUE(states[swim].clip && states[die].clip);
    EXPECT_GE(states[swim].clip->frames.size(), 2u);
    EXPECT_TRUE(states[swim].clip->loop);
    EXPECT_EQ(states[die].clip->frames.size(), 1u);
    EXPECT_TRUE(states[die].clip->frames[0]);
    ASSERT_TRUE(o->FindChild("shadow"));
    EXPECT_TRUE(o->FindChild("shadow")->GetComponent<engine::SpriteRenderer>()->sprite());
    EXPECT_TRUE(o->FindChild("lockPoint"));
    engine::DestroyImmediate(o);
  }
}

TEST_F(Templates, TheSceneTemplateGivesTheControllerItsParts) {
  autoApply_ = false;  // the fixture's own scene manager goes; the template brings its own
  engine::DestroyImmediate(sceneRoot_);
  sceneRoot_ = nullptr;
  auto tpl = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(tpl);
  std::vector<std::string> errors;
  engine::SceneObject* scene = engine::Instantiate(*tpl, nullptr, &errors);
  ASSERT_TRUE(scene);
  EXPECT_TRUE(errors.empty()) << errors.front();
  Step(2);
  GameController* c = GameController::Instance();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->entered());
  EXPECT_NE(c->theUICamera(), nullptr);
  engine::SceneObject* camera = scene->FindChild("GameRoot/GameCamera");
  ASSERT_TRUE(camera);
  EXPECT_NE(camera->GetComponent<engine::CameraShake>(), nullptr);  // a big catch shakes it
  ASSERT_NE(c->sceneMgr(), nullptr);
  EXPECT_NE(c->sceneMgr()->FishMgrImpl(), nullptr);
  engine::SceneObject* panel = scene->FindChild("GameRoot/GameBackground/GameBackPanel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->GetComponent<GameBackPanel>()->pictures.size(), 2u);
  ApplyScene(2, 0);
  EXPECT_EQ(c->sceneMgr()->curSceneId(), 2u);
  EXPECT_EQ(panel->GetComponent<GameBackPanel>()->shownPicture(), 2);
}

}  // namespace
}  // namespace gametest
