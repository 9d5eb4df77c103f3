// The game scene of the sample world in a real window: the scene template with its background
// and the fish of the first shoals, which move along their paths between two frames. The
// frames are written as PNGs to the temporary folder for a look.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/physics/PhysicsRegistration.h"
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
using gamewindow::GameWindow;

TEST_F(GameWindow, FishSwimAlongTheirPaths) {
  Open();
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
  const std::string dir = std::filesystem::temp_directory_path().string();
  window_->SaveLastFrame(dir + "/fish_game_scene_a.png");
  Step(30);
  auto second = window_->lastFrame();
  window_->SaveLastFrame(dir + "/fish_game_scene_b.png");
  // Fish moved: many pixels changed, but far from all (the background stays).
  const int changed = Changed(*first, *second);
  EXPECT_GT(changed, 2000);
  EXPECT_LT(changed, static_cast<int>(first->rgba.size() / 4) / 2);
}

}  // namespace
