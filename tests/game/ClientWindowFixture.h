// The whole client in a real window against the development server (in this process, on
// loopback), on a manual clock: the package made for the server's ports, a fresh data folder,
// and frames stepped with the sockets served between them (a wait's real-time bound only ends
// a hang).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../sdl/CapturingWindow.h"
#include "../sdl/FramePixels.h"
#include "../sdl/MouseEvents.h"
#include "../sdl/XvfbDisplay.h"
#include "app/hall/HallController.h"
#include "app/startup/MainController.h"
#include "app/startup/StartupRun.h"
#include "data/DataUser.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/render/Screen.h"
#include "framework/Manager.h"
#include "game/scene/GameController.h"
#include "platform/client/ClientAndroid.h"
#include "platform/eventlog/EventLog.h"
#include "resources/LoadSceneManager.h"
#include "support/DevServer.h"
#include "support/HangLimit.h"
#include "support/TempStores.h"
#include "ui/ScreenInfo.h"
#include "ui/ZvButton.h"

namespace gamewindow {

// A window size of the shapes players have (16:9 at two sizes, a wide phone screen, 4:3).
struct Shape {
  int width, height;
};
// A case's name: its window size ("1280x720").
inline std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class ClientWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sdltest::XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() / ("fish_client_window_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "data");
    ASSERT_TRUE(server_.Start()) << server_.error();
    ASSERT_TRUE(server_.MakePackage((dir_ / "package").string())) << server_.error();

    engine::Paths::SetPackageDir((dir_ / "package").string());
    engine::Paths::SetPersistentDir((dir_ / "data").string());
    engine::Resources::ClearCache();
    // One program may run several clients: nothing of an earlier one may carry over.
    stores_ = std::make_unique<fishtest::TempStores>("fish_client_window");
    ZvLib::MainController::ResetForTests();
    ZvLib::MainController::SetClientStarter(nullptr);
    ClientAndroid::DiscardInstanceForTests();
    ZvLib::LogManager::Instance()->ResetForTests();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
  }
  void TearDown() override {
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    engine::Screen::Reset();
    server_.Stop();
    stores_.reset();
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The capturing window of that size and its host. The test fails when no window opens and is
  // skipped when the window system gave another size; callers return when `Opened()` is false.
  void Open(int width = 1280, int height = 720) {
    std::string why;
    host_ = sdltest::OpenCapturingHost(clock_, window_, &why, width, height);
    ASSERT_TRUE(host_) << why;
    if (std::string wrong = sdltest::WrongSize(*window_, width, height); !wrong.empty()) {
      host_.reset();
      GTEST_SKIP() << wrong;
    }
  }
  bool Opened() const { return host_ != nullptr; }
  // Frames on the manual clock (30 a second unless told), the sockets served between them,
  // until the condition holds; the real-time deadline only ends a hang.
  bool StepUntil(const std::function<bool()>& done, std::chrono::seconds deadline = fishtest::kHangLimit,
                 double frameSeconds = 1.0 / 30) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
      StepFrame(frameSeconds);
      if (done()) return true;
    }
    return false;
  }
  // Exactly n frames, however long they take.
  void StepFrames(int n, double frameSeconds = 1.0 / 30) {
    for (int i = 0; i < n; ++i) StepFrame(frameSeconds);
  }
  void StepFrame(double frameSeconds) {
    clock_->Advance(frameSeconds);
    host_->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  static ZvLib::SCENE Scene() {
    ZvLib::ISceneManager* scenes = ZvLib::LoadSceneManager::Instance();
    return scenes ? scenes->curScene() : ZvLib::SCENE::NONE;
  }
  // In the hall, its scene the current one.
  static bool InTheHall() { return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL; }
  // Starts the client, which presses "Enter game", and plays as someone who has been here
  // before (a new guest would be sent into the practice room as the hall comes up): true once
  // the hall shows its quick-start button.
  bool EnterTheHallAsAReturningPlayer() {
    if (!ZvLib::BeginClientRun({"EnterGame"})) return false;
    return StepUntil([] {
      if (ZvData::DataUser::Instance()->uin() != 0) ZvData::DataUser::Instance()->isNewUser(false);
      return InTheHall() && engine::SceneObject::Find("btnStart") != nullptr;
    });
  }
  // A left click at a point of the captured frame (rows from the top), as the window system
  // delivers it, with a frame for each of move, press and release.
  void Click(int x, int y) {
    ASSERT_TRUE(sdltest::Click(window_->window(), x, y, [this] { StepFrames(1); })) << SDL_GetError();
  }
  // In a room that has been entered, the hall gone.
  static bool InARoom() {
    GameController* c = GameController::Instance();
    return Scene() == ZvLib::SCENE::GAME && !HallController::IsInHall() && c && c->entered();
  }
  static ZvButton* ActiveButton(const char* name) {
    engine::SceneObject* o = engine::SceneObject::Find(name);
    return o ? o->GetComponent<ZvButton>() : nullptr;
  }
  // What a node draws on the frame: frames drawn with it, without it and with it again, no time
  // passing in between; the box of the pixels it changes (x0 >= x1 when none), leaving out what
  // changed by itself in between (a message from the server). `pixels`, when given, gets their
  // number.
  sdltest::Box DrawnBox(engine::SceneObject* node, int* pixels = nullptr) {
    host_->Step();
    auto with = window_->lastFrame();
    node->SetActive(false);
    host_->Step();
    auto without = window_->lastFrame();
    node->SetActive(true);
    host_->Step();
    auto again = window_->lastFrame();
    const sdltest::Box all{0, 0, with->width, with->height};
    const sdltest::Box box = sdltest::ToggledExtent(*with, *without, *again, all);
    if (pixels) *pixels = box.x0 < box.x1 ? sdltest::ToggledIn(*with, *without, *again, box, 40) : 0;
    return box;
  }
  void Save(const std::string& name) {
    window_->SaveLastFrame((std::filesystem::temp_directory_path() / name).string());
  }
  std::string ServerLog() {
    std::string all;
    for (const auto& l : server_.LogLines()) all += l + "\n";
    return all;
  }

  std::filesystem::path dir_;
  fishtest::DevServerRunner server_;
  std::unique_ptr<fishtest::TempStores> stores_;
  std::unique_ptr<engine::Host> host_;
  engine::ManualClock* clock_ = nullptr;
  engine::SdlBackend* window_ = nullptr;
};

}  // namespace gamewindow
