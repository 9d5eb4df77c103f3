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
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "framework/EventSystem.h"
#include "framework/Events.h"
#include "game/scene/GameBackPanel.h"
#include "game/scene/GameController.h"
#include "ui/ScreenInfo.h"

namespace gametest {
namespace {

class Templates : public GameWorld {
 protected:
  void SetUp() override {
    sampleWorld_ = true;
    GameWorld::SetUp();
  }
  // The screen takes another size, as the screen adaptation tells it, and a frame passes.
  void Resize(int w, int h) {
    engine::Screen::SetResolution(w, h);
    ScreenInfo::Instance()->setFullWidthS(10.f * w / h);
    ScreenInfo::Instance()->setFullHeightS(10);
    ZvLib::EventSystem::SendEvent(Event_UI::NotifySizeChange);
    Step(1);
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
  std::vector<std::string> errors;
  engine::SceneObject* scene = InstantiateGameScene(&errors);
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

// The sea picture covers all the game camera sees, on the design screen and on a wider one
// (the world grows with the screen), also after the screen changes size.
TEST_F(Templates, TheBackgroundCoversWhatTheCameraSeesOnEveryScreenShape) {
  engine::SceneObject* scene = InstantiateGameScene();
  ASSERT_TRUE(scene);
  Step(2);
  auto* camera = scene->FindChild("GameRoot/GameCamera")->GetComponent<engine::Camera>();
  auto* bg = scene->FindChild("GameRoot/GameBackground/GameBackPanel/bgImage")
                 ->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(camera && bg && bg->sprite());
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(w);
    Resize(w, h);
    const float seenWidth = 2 * camera->orthographicSize() * w / h,
                seenHeight = 2 * camera->orthographicSize();
    const engine::Vector2 size = bg->sprite()->worldSize();
    const engine::Vector3 scale = bg->transform()->lossyScale();
    EXPECT_GE(size.x * scale.x, seenWidth - 0.01f);
    EXPECT_GE(size.y * scale.y, seenHeight - 0.01f);
    EXPECT_LE(size.x * scale.x, seenWidth + 0.1f);  // stretched to it, not beyond
  }
  engine::Screen::SetResolution(1280, 720);
  ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
}

// The seats stand where the room is laid out on 16:9; when the screen changes shape in the room
// every part of a seat moves with it, and a seat's name and balance stay inside what the camera
// sees, on a 4:3 screen too.
TEST_F(Templates, TheSeatsFollowTheScreensWidthAndKeepTheirTextsInView) {
  engine::SceneObject* scene = InstantiateGameScene();
  ASSERT_TRUE(scene);
  Step(2);
  auto* camera = scene->FindChild("GameRoot/GameCamera")->GetComponent<engine::Camera>();
  engine::SceneObject* seats = scene->FindChild("GameRoot/GameUI/UserSeatPanel");
  ASSERT_TRUE(camera && seats);
  const char* names[] = {"leftTop", "rightTop", "rightBottom", "leftBottom"};
  for (const char* n : names) {
    const std::string user = std::string("TextInfo/") + n + "/User/";
    ASSERT_TRUE(seats->FindChild(user + "UserName") && seats->FindChild(user + "ScoreCount"));
    seats->FindChild(user + "UserName")->GetComponent<engine::TextMesh>()->SetText("Player100001");
    seats->FindChild(user + "ScoreCount")->GetComponent<engine::TextMesh>()->SetText("1000000");
  }
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{2340, 1080}, std::pair{1280, 720}}) {
    SCOPED_TRACE(w);
    Resize(w, h);
    const float seen = camera->orthographicWidth();
    for (const char* n : names) {
      SCOPED_TRACE(n);
      const float x = seats->FindChild(std::string("Gun/") + n)->transform()->position().x;
      for (const char* group : {"SeatPoint/", "Gunbase/", "IconInfo/", "TextInfo/"})
        EXPECT_FLOAT_EQ(seats->FindChild(group + std::string(n))->transform()->position().x, x) << group;
      if (w * 9 == h * 16) EXPECT_FLOAT_EQ(x, n[0] == 'l' ? -4.4f : 4.4f) << "moved on 16:9";
      for (const char* text : {"UserName", "ScoreCount"}) {
        const engine::Rect r = seats->FindChild(std::string("TextInfo/") + n + "/User/" + text)
                                   ->GetComponent<engine::TextMesh>()
                                   ->bounds();
        ASSERT_GT(r.width, 0) << text;
        EXPECT_GE(r.x, -seen) << text;
        EXPECT_LE(r.x + r.width, seen) << text;
      }
    }
  }
  ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
}

}  // namespace
}  // namespace gametest
