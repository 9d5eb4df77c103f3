// The game scene of the sample world in a real window: the scene template with its background
// and the fish of the first shoals, which move along their paths between two frames. The
// frames are written as PNGs next to the test program for a look.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "../sdl/XvfbDisplay.h"
#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/scene/GameSceneRegistration.h"
#include "handlers/GameRoomHandlers.h"
#include "protocol/Messages.h"
#include "ui/ScreenInfo.h"

namespace {

using namespace engine;

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sdltest::XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    RegisterRenderComponents();
    ZvLib::RegisterPoolComponents();
    RegisterGameComponents();
    Paths::SetPackageDir(FISH_SOURCE_DIR);
    Resources::ClearCache();
    ZvDict::DictManager::Instance()->Clear();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
  }
  void TearDown() override {
    ZvData::DataGame::Instance()->Clear();
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    ZvDict::DictManager::Instance()->Clear();
    Screen::Reset();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(1.0 / 30);
      host_->Step();
    }
  }
  // Pixels whose colour differs clearly between two frames.
  static int Changed(const Picture& a, const Picture& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
      int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
              std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
      if (d > 60) ++n;
    }
    return n;
  }

  std::unique_ptr<Host> host_;
  ManualClock* clock_ = nullptr;
  SdlBackend* window_ = nullptr;
};

TEST_F(GameWindow, FishSwimAlongTheirPaths) {
  SdlOptions options;
  options.softwareRenderer = true;
  std::string why;
  auto window = SdlBackend::Open(options, &why);
  ASSERT_TRUE(window) << why;
  window_ = window.get();
  window_->SetCaptureFrames(true);
  auto clock = std::make_unique<ManualClock>();
  clock_ = clock.get();
  clock_->Advance(100);
  host_ = std::make_unique<Host>(std::move(clock), std::move(window));

  ZvLib::Manager::Instance()->MgrList()->Init(SceneObject::Create("GlobalManagers"));
  ZvData::DataGame::Instance()->Clear();
  std::vector<std::string> errors;
  auto tpl = Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(tpl);
  SceneObject* scene = Instantiate(*tpl, nullptr, &errors);
  ASSERT_TRUE(scene);
  EXPECT_TRUE(errors.empty()) << errors.front();
  Step(2);
  GameController* controller = GameController::Instance();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->entered());
  ASSERT_NE(controller->theUICamera(), nullptr);

  FishStructs::SceneRespone msg;
  msg.sceneid = 1;
  msg.usetime = 14000;  // the first shoals are well inside the screen
  ZvPacket::RecvSceneInfo().makeScene(msg);
  Step(4);
  GameFishMgr* fish = controller->sceneMgr()->FishMgrImpl();
  ASSERT_NE(fish, nullptr);
  EXPECT_GE(fish->fishCount(), 4u);
  auto first = window_->lastFrame();
  ASSERT_TRUE(first);
  const std::string dir = std::filesystem::current_path().string();
  window_->SaveLastFrame(dir + "/game_scene_a.png");
  Step(30);
  auto second = window_->lastFrame();
  window_->SaveLastFrame(dir + "/game_scene_b.png");
  // Fish moved: many pixels changed, but far from all (the background stays).
  const int changed = Changed(*first, *second);
  EXPECT_GT(changed, 2000);
  EXPECT_LT(changed, static_cast<int>(first->rgba.size() / 4) / 2);
}

}  // namespace
