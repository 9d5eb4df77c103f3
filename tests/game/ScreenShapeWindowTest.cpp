// The running client on a window that is not 16:9: the start scene measures the screen in
// design units from its first frame and again after a resize, and the fish paths stretch with
// it, so that a path's end lies outside the wider view instead of inside it.
#include <SDL.h>

#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "support/HangLimit.h"
#include "app/startup/MainController.h"
#include "engine/io/Template.h"
#include "engine/render/Camera.h"
#include "game/fish/MovePathTools.h"
#include "game/scene/GameController.h"

namespace {

using namespace engine;
using gamewindow::GameWindow;

class ScreenShape : public GameWindow {
 protected:
  void TearDown() override {
    ZvLib::MainController::SetClientStarter(nullptr);
    GameWindow::TearDown();
    ZvLib::MainController::ResetForTests();
  }
  // Resizes the window and steps until the screen follows (the window system answers in its own
  // time; the real-time bound only ends a hang).
  void Resize(int w, int h) {
    SDL_SetWindowSize(window_->window(), w, h);
    const auto until = std::chrono::steady_clock::now() + fishtest::kHangLimit;
    while ((Screen::width() != w || Screen::height() != h) && std::chrono::steady_clock::now() < until) {
      SDL_Delay(5);
      Step(1);
    }
    ASSERT_EQ(Screen::width(), w);
    ASSERT_EQ(Screen::height(), h);
    Step(1);
  }
};

TEST_F(ScreenShape, TheClientMeasuresTheScreenAndPathsReachBeyondAWideView) {
  Open();
  ZvLib::MainController::ResetForTests();
  ZvLib::MainController::SetClientStarter([] {});  // the start scene alone: no servers
  ASSERT_TRUE(ZvLib::BeginClientRun({}));
  Step(3);
  ScreenInfo* info = ScreenInfo::Instance();
  EXPECT_EQ(info->fullWidth(), 1280);
  EXPECT_EQ(info->fullHeight(), 720);
  EXPECT_FLOAT_EQ(info->ratioX(), 1.0f);
  EXPECT_FLOAT_EQ(info->ratioY(), 1.0f);

  Resize(2340, 1080);
  // 2340 / 1080 of the design height: 1560 x 720 design units, 21.667 x 10 world units.
  EXPECT_EQ(info->fullWidth(), 1560);
  EXPECT_EQ(info->fullHeight(), 720);
  EXPECT_FLOAT_EQ(info->ratioX(), ScreenInfo::Round3(2340.0f / 1080.0f * 10.0f / ScreenInfo::DEF_WIDTH_S));
  EXPECT_FLOAT_EQ(info->ratioY(), 1.0f);

  std::vector<std::string> errors;
  auto tpl = Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(tpl);
  ASSERT_TRUE(Instantiate(*tpl, nullptr, &errors));
  Step(2);
  GameController* controller = GameController::Instance();
  ASSERT_NE(controller, nullptr);
  Camera* cam = controller->theUICamera();
  ASSERT_NE(cam, nullptr);
  const PathPoints* path = MovePathTools::Instance()->getPathList(1);
  ASSERT_NE(path, nullptr);
  // Drawn on the design world, the end lies inside the wider view: only the stretch puts it out.
  const Vector3 designEnd = MovePathTools::InterpDesign(*path, 1.0f);
  const float designX = cam->WorldToScreenPoint(designEnd).x;
  ASSERT_GT(designX, 0.0f);
  ASSERT_LT(designX, 2340.0f);
  const float x = cam->WorldToScreenPoint(MovePathTools::Interp(*path, 1.0f)).x;
  EXPECT_TRUE(x < 0.0f || x > 2340.0f) << "the path ends at pixel " << x << " of 2340";
}

}  // namespace
