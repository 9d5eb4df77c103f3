// The whole client in a window of 1920 x 1080: a room's button and each login scene's button are
// drawn at their design size times the screen's scale (1.5), read from the frame: the pixels a
// button changes between a frame with it and one without it, taken without time passing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../sdl/FramePixels.h"
#include "ClientWindowFixture.h"
#include "engine/ui/RectTransform.h"
#include "framework/Extension.h"
#include "game/scene/GameController.h"
#include "game/scene/GameMainPanel.h"
#include "net/LoginServices.h"
#include "resources/LoadSceneManager.h"

namespace {

using namespace engine;
using sdltest::Box;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr float kScale = 1.5f;  // the fixed side: 1080 / 720

class ScaledButtons : public gamewindow::ClientWindow {
 protected:
  // The drawn box is the design size times the scale, to a few per cent.
  void ExpectScaled(SceneObject* node, const char* what) {
    ASSERT_NE(node, nullptr) << what;
    const Rect design = node->GetComponent<ui::RectTransform>()->rect();
    const Box drawn = DrawnBox(node);
    ASSERT_LT(drawn.x0, drawn.x1) << what << " is not drawn";
    EXPECT_NEAR(drawn.x1 - drawn.x0, design.width * kScale, design.width * 0.03f * kScale)
        << what << ": design width " << design.width;
    EXPECT_NEAR(drawn.y1 - drawn.y0, design.height * kScale, design.height * 0.03f * kScale)
        << what << ": design height " << design.height;
  }
};

TEST_F(ScaledButtons, ARoomButtonAndTheLoginButtonsScaleWithTheScreen) {
  Open(kWidth, kHeight);
  if (!Opened()) return;
  // A new guest is sent into the practice room on arrival in the hall.
  ASSERT_TRUE(ZvLib::BeginClientRun({"EnterGame"}));
  ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
  StepFrames(30);
  // The practice room's notice box, when it shows, goes first: its mask dims the room.
  if (ZvButton* ok = ActiveButton("btnConfirm")) {
    ok->Press();
    ASSERT_TRUE(StepUntil([] { return ActiveButton("btnConfirm") == nullptr; })) << "the notice stayed";
    StepFrames(5);
  }
  Save("fish_scaled_room.png");
  auto* panel = dynamic_cast<BaseGameMainPanel*>(GameController::Instance()->GameMainUI());
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->btnExit(), nullptr);
  ExpectScaled(panel->btnExit()->gameObject(), "the room's exit button");

  // Out of the room and, as the account window's "Switch account" does, to the login scene.
  panel->btnExit()->Press();
  ZvButton* yes = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (yes = ActiveButton("btnOK")) != nullptr; })) << "no question";
  yes->Press();
  ASSERT_TRUE(StepUntil(InTheHall));
  StepFrames(10);
  ZvLib::ILoginManager* login = ZvLib::LoginServices::loginManager();
  ASSERT_NE(login, nullptr);
  login->ChangeUser();
  ASSERT_TRUE(StepUntil([] { return Scene() == ZvLib::SCENE::LOGIN && SceneObject::Find("LoginCanvas"); }))
      << "no login scene";
  // The login scene of each login type, each loaded as the client changes scenes.
  struct LoginScene {
    ZvLib::SCENE scene;
    const char* canvas;
  };
  for (const LoginScene& l : {LoginScene{ZvLib::SCENE::LOGIN, "LoginCanvas"},
                              LoginScene{ZvLib::SCENE::LOGIN_SDKANDGUEST, "Login_SdkAndGuestCanvas"},
                              LoginScene{ZvLib::SCENE::LOGIN_YUENAN, "Login_YuenanCanvas"},
                              LoginScene{ZvLib::SCENE::LOGIN_WECHAT, "LoginWechatCanvas"}}) {
    SCOPED_TRACE(l.canvas);
    if (Scene() != l.scene) ASSERT_TRUE(ZvLib::LoadSceneManager::Instance()->changeScene(l.scene));
    ASSERT_TRUE(StepUntil([&] { return Scene() == l.scene && SceneObject::Find(l.canvas); })) << "not loaded";
    StepFrames(30);
    Save(std::string("fish_scaled_") + l.canvas + ".png");
    SceneObject* canvas = SceneObject::Find(l.canvas);
    ExpectScaled(ZvLib::Extension::FindChildObj(canvas->transform(), "MainPanel/LoginPanel/btnLogin"),
                 "the login button");
  }
}

}  // namespace
