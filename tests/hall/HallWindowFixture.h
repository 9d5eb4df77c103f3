// The hall's window tests: a capturing window on Xvfb with every component type registered,
// the checkout as the package and the design screen size. OpenHallHost opens the window's host
// with the global managers, a stand-in main controller and the hall's services.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../sdl/CapturingWindow.h"
#include "../sdl/XvfbDisplay.h"
#include "app/hall/HallWiring.h"
#include "app/startup/StartupRun.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/render/Screen.h"
#include "framework/Manager.h"
#include "framework/testing/FakeMainController.h"
#include "ui/ScreenInfo.h"

namespace halltest {

class HallWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sdltest::XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    ZvLib::RegisterAllComponents();
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    engine::Resources::ClearCache();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
  }
  void TearDown() override {
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    engine::Screen::Reset();
  }
  // The window's host with the managers, a stand-in main controller and the hall's services;
  // false with the reason when no window opens.
  bool OpenHallHost(std::string& why) {
    host_ = sdltest::OpenCapturingHost(clock_, window_, &why);
    if (!host_) return false;
    ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers"));
    ZvLib::testing::FakeMainController::ResetForTests();
    engine::SceneObject::Create("Main")->AddComponent<ZvLib::testing::FakeMainController>();
    ZvLib::InstallHallServices();
    return true;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(1.0 / 30);
      host_->Step();
    }
  }

  std::unique_ptr<engine::Host> host_;
  engine::ManualClock* clock_ = nullptr;
  engine::SdlBackend* window_ = nullptr;
};

}  // namespace halltest
