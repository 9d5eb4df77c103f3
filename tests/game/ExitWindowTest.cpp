// The whole client in a real window against the development server (in this process, on
// loopback): it reaches the hall, quick-starts into a room, and the main panel's exit button
// asks the question; Yes leaves the room and the hall shows again. Frames are written as PNGs
// to the temporary folder for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "../sdl/CapturingWindow.h"
#include "../sdl/XvfbDisplay.h"
#include "app/hall/HallController.h"
#include "app/startup/StartupRun.h"
#include "data/DataUser.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/render/Screen.h"
#include "framework/Manager.h"
#include "game/scene/GameController.h"
#include "game/scene/GameMainPanel.h"
#include "resources/LoadSceneManager.h"
#include "support/DevServer.h"
#include "ui/ScreenInfo.h"
#include "ui/ZvButton.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

class ExitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sdltest::XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    dir_ = fs::temp_directory_path() / ("fish_exit_window_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "data");
    ASSERT_TRUE(server_.Start()) << server_.error();
    ASSERT_TRUE(server_.MakePackage((dir_ / "package").string())) << server_.error();

    Paths::SetPackageDir((dir_ / "package").string());
    Paths::SetPersistentDir((dir_ / "data").string());
    Resources::ClearCache();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
  }
  void TearDown() override {
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    Screen::Reset();
    server_.Stop();
    Paths::SetPackageDir(FISH_SOURCE_DIR);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Frames on the manual clock, the sockets served between them; bounded in real time.
  bool StepUntil(const std::function<bool()>& done, std::chrono::seconds deadline = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
      clock_->Advance(1.0 / 30);
      host_->Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  void StepFrames(int n) {
    StepUntil([&] { return --n <= 0; });
  }
  static ZvLib::SCENE Scene() {
    ZvLib::ISceneManager* scenes = ZvLib::LoadSceneManager::Instance();
    return scenes ? scenes->curScene() : ZvLib::SCENE::NONE;
  }
  static ZvButton* ActiveButton(const char* name) {
    SceneObject* o = SceneObject::Find(name);
    return o ? o->GetComponent<ZvButton>() : nullptr;
  }
  void Save(const char* name) { window_->SaveLastFrame((fs::temp_directory_path() / name).string()); }

  fs::path dir_;
  fishtest::DevServerRunner server_;
  std::unique_ptr<Host> host_;
  ManualClock* clock_ = nullptr;
  SdlBackend* window_ = nullptr;
};

TEST_F(ExitWindow, TheExitButtonAsksAndYesLeavesTheRoomForTheHall) {
  std::string why;
  host_ = sdltest::OpenCapturingHost(clock_, window_, &why);
  ASSERT_TRUE(host_) << why;
  ASSERT_TRUE(ZvLib::BeginClientRun({"EnterGame", "btnStart"}));
  // The server's new guest would be sent to the practice room on arrival in the hall; this
  // one plays as someone who has been here before and quick-starts instead.
  ASSERT_TRUE(StepUntil([] { return ZvData::DataUser::Instance()->uin() != 0; })) << "no login";
  ZvData::DataUser::Instance()->isNewUser(false);
  ASSERT_TRUE(StepUntil([] {
    GameController* c = GameController::Instance();
    return Scene() == ZvLib::SCENE::GAME && !HallController::IsInHall() && c && c->entered();
  })) << "no room entered" << [&] {
    std::string all;
    for (const auto& l : server_.LogLines()) all += l + "\n";
    return all;
  }();
  StepFrames(30);
  auto* panel = dynamic_cast<BaseGameMainPanel*>(GameController::Instance()->GameMainUI());
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->btnExit(), nullptr);
  Save("fish_exit_room.png");
  auto room = window_->lastFrame();
  ASSERT_TRUE(room);

  panel->btnExit()->Press();
  ZvButton* yes = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (yes = ActiveButton("btnOK")) != nullptr; })) << "no question";
  StepFrames(5);
  Save("fish_exit_question.png");
  auto asked = window_->lastFrame();
  // The question box is drawn over the room, in the middle of the screen.
  int changed = 0;
  for (int y = 260; y < 460; ++y)
    for (int x = 440; x < 840; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * room->width + x) * 4;
      const int d = std::abs(room->rgba[i] - asked->rgba[i]) + std::abs(room->rgba[i + 1] - asked->rgba[i + 1]) +
                    std::abs(room->rgba[i + 2] - asked->rgba[i + 2]);
      changed += d > 60;
    }
  EXPECT_GT(changed, 20000);
  // Still in the room until Yes.
  EXPECT_EQ(Scene(), ZvLib::SCENE::GAME);

  yes->Press();
  ASSERT_TRUE(StepUntil([] { return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL; }))
      << "not back in the hall";
  EXPECT_TRUE(StepUntil([] { return !GameController::isInGame(); })) << "the room stayed";
  EXPECT_TRUE(server_.LogContains("OUTGAMEREQUEST"));
  StepFrames(30);
  Save("fish_exit_hall.png");
  EXPECT_NE(SceneObject::Find("RoomList"), nullptr);
}

}  // namespace
