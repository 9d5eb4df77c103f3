// The hall's window tests: a capturing window on Xvfb with every component type registered,
// the checkout as the package and the design screen size. OpenHallHost opens the window's host
// with the global managers, a stand-in main controller and the hall's services. Helpers find a
// node's box on the screen, compare the drawn pixels in a box with the colours wanted, and click
// a screen point through the window system.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "../sdl/CapturingWindow.h"
#include "../sdl/FramePixels.h"
#include "../sdl/MouseEvents.h"
#include "../sdl/XvfbDisplay.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "framework/Extension.h"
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

  // The screen box (pixels, rows from the top) of a node on an overlay canvas.
  using Box = sdltest::Box;
  static Box ScreenBox(engine::SceneObject* node, int frameHeight) {
    return sdltest::ScreenBox(node, frameHeight);
  }
  // Share of a grid of points in the box whose colour is within 60 of `want(x, y)`.
  template <typename F>
  static double Matching(const engine::Picture& frame, Box b, F want) {
    int n = 0, near = 0;
    for (int y = b.y0 + 4; y < b.y1 - 4; y += 5)
      for (int x = b.x0 + 4; x < b.x1 - 4; x += 5) {
        const std::uint8_t* got = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
        const std::array<int, 3> w = want(x - b.x0, y - b.y0);
        ++n;
        if (std::abs(got[0] - w[0]) + std::abs(got[1] - w[1]) + std::abs(got[2] - w[2]) <= 60) ++near;
      }
    return n ? static_cast<double>(near) / n : 0;
  }
  static engine::SceneObject* Child(const char* root, const char* path) {
    engine::SceneObject* r = engine::SceneObject::Find(root);
    return r ? ZvLib::Extension::FindChildObj(r->transform(), path) : nullptr;
  }

  // The toolkit's event system, which turns the window's pointer into clicks (the start scene
  // makes it in the client).
  void AddEventSystem() {
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
  }
  // A left click at a point of the captured frame (rows from the top), as the window system
  // delivers it, with a frame for each of move, press and release. The display's own pointer is
  // put there too, so that motion it reports by itself agrees.
  void Click(int x, int y) {
    ASSERT_TRUE(sdltest::Click(window_->window(), x, y, [this] { Step(1); })) << SDL_GetError();
  }

  std::unique_ptr<engine::Host> host_;
  engine::ManualClock* clock_ = nullptr;
  engine::SdlBackend* window_ = nullptr;
};

}  // namespace halltest
