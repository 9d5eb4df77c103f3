// A window larger than the display's screen reaches past the screen's edges (it opens centred),
// as a 2340 x 1080 window does on a 1920 x 1080 desktop. A click pushed at a point beyond the
// edge must act there: the display's pointer cannot go there, and moving it towards the point
// would stop it at the edge, from where the display reports a motion to another point.
#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CapturingWindow.h"
#include "FramePixels.h"
#include "MouseEvents.h"
#include "XvfbDisplay.h"
#include "engine/core/Host.h"
#include "engine/io/Template.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRegistration.h"

namespace sdltest {
namespace {

using namespace engine;

// Buttons at the window's four corners and at its centre, on an overlay canvas over a camera. The
// canvas keeps its pixel sizes (no scaler), so the corners' buttons lie whole within 128 pixels of
// the window's edges.
constexpr const char* kCorners = R"({"format": "template/1", "root": {
  "name": "Corners",
  "children": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"localPosition": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#203040"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}],
     "children": [
      {"name": "topLeft", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [60, -40],
                                   "sizeDelta": [100, 60]},
       "components": [{"type": "Image", "color": "#E08020"}, {"type": "Button", "navigation": "None"}]},
      {"name": "bottomRight", "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-60, 40],
                                       "sizeDelta": [100, 60]},
       "components": [{"type": "Image", "color": "#E08020"}, {"type": "Button", "navigation": "None"}]},
      {"name": "bottomLeft", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [60, 40],
                                      "sizeDelta": [100, 60]},
       "components": [{"type": "Image", "color": "#E08020"}, {"type": "Button", "navigation": "None"}]},
      {"name": "centre", "rect": {"sizeDelta": [100, 60]},
       "components": [{"type": "Image", "color": "#E08020"}, {"type": "Button", "navigation": "None"}]}
    ]}
  ]}})";
constexpr Rgb kButton{0xE0, 0x80, 0x20};
constexpr const char* kButtons[] = {"bottomRight", "topLeft", "bottomLeft", "centre"};

class ClickBeyondTheScreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    RegisterRenderComponents();
    RegisterUiComponents();
  }
  void TearDown() override {
    host_.reset();
    Screen::Reset();
  }
  void Step() {
    clock_->Advance(1.0 / 30);
    host_->Step();
  }

  std::unique_ptr<Host> host_;
  ManualClock* clock_ = nullptr;
  SdlBackend* window_ = nullptr;
};

TEST_F(ClickBeyondTheScreenWindow, ButtonsPastTheScreensEdgesTakeTheirClicks) {
  // Larger than the screen by 256 pixels each way, whatever the screen: 128 of them lie beyond
  // each of its edges.
  const int width = std::max(XvfbDisplay::screenWidth(), Screen::kDefaultWidth) + 256;
  const int height = std::max(XvfbDisplay::screenHeight(), Screen::kDefaultHeight) + 256;
  std::string why;
  host_ = OpenCapturingHost(clock_, window_, &why, width, height);
  ASSERT_TRUE(host_) << why;
  if (std::string wrong = WrongSize(*window_, width, height); !wrong.empty()) GTEST_SKIP() << wrong;
  std::vector<std::string> errors;
  auto tpl = Template::Parse(kCorners, "UIPanel/Corners", &errors);
  ASSERT_TRUE(tpl && errors.empty()) << (errors.empty() ? "" : errors.front());
  SceneObject* root = Instantiate(*tpl, nullptr, &errors);
  ASSERT_NE(root, nullptr);
  std::map<std::string, int> clicks;
  for (const char* name : kButtons) {
    auto* button = root->FindChild(std::string("Canvas/") + name)->GetComponent<ui::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->onClick.AddListener([&clicks, name] { ++clicks[name]; });
  }
  Step();
  Step();

  // Beyond the screen's right and bottom edges, then its left and top ones, then on it.
  for (const char* name : kButtons) {
    SCOPED_TRACE(name);
    const Box box = ScreenBox(root->FindChild(std::string("Canvas/") + name), window_->pixelHeight());
    const int x = (box.x0 + box.x1) / 2, y = (box.y0 + box.y1) / 2;
    ASSERT_GT(CountNear(*window_->lastFrame(), {x - 5, y - 5, x + 5, y + 5}, kButton), 90)
        << "the button is not drawn at " << x << ", " << y;
    ASSERT_TRUE(Click(window_->window(), x, y, [this] { Step(); })) << SDL_GetError();
    Step();
    EXPECT_EQ(clicks[name], 1) << "a click at " << x << ", " << y << " of a window of " << width << " x "
                               << height << " on a screen of " << XvfbDisplay::screenWidth() << " x "
                               << XvfbDisplay::screenHeight();
  }
  int all = 0;
  for (const auto& [name, n] : clicks) all += n;
  EXPECT_EQ(all, 4) << "a click reached another button";
}

}  // namespace
}  // namespace sdltest
