// The hall's window tests: a capturing window on Xvfb with every component type registered,
// the checkout as the package and the design screen size. OpenHallHost opens the window's host
// with the global managers, a stand-in main controller and the hall's services.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../sdl/CapturingWindow.h"
#include "../sdl/XvfbDisplay.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/render/Screen.h"
#include "framework/Manager.h"
#include "support/HallSetup.h"

namespace halltest {

class HallWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sdltest::XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    fishtest::UseCheckoutPackage();
  }
  void TearDown() override {
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    engine::Screen::Reset();
  }
  // The window's host with the managers, a stand-in main controller and the hall's services;
  // false with the reason when no window opens. When the window system will not give the size
  // asked for, the test is skipped and the answer is false as well: a test that asks for another
  // size than the design screen's returns on false without failing when IsSkipped().
  bool OpenHallHost(std::string& why, int width = engine::Screen::kDefaultWidth,
                    int height = engine::Screen::kDefaultHeight) {
    host_ = sdltest::OpenCapturingHost(clock_, window_, &why, width, height);
    if (!host_) return false;
    if (std::string wrong = sdltest::WrongSize(*window_, width, height); !wrong.empty()) {
      host_.reset();
      window_ = nullptr;
      why = wrong;
      [&] { GTEST_SKIP() << wrong; }();
      return false;
    }
    fishtest::InstallHallManagers();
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
