// Screen adaptation: the sizes for 16:9, wider and taller screens, the size-change event,
// ScaleView and NotchFitView.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/RectTransform.h"
#include "framework/EventSystem.h"
#include "framework/Events.h"
#include "ui/CameraScale.h"
#include "ui/NotchFitView.h"
#include "ui/ScaleView.h"
#include "ui/ScreenInfo.h"

namespace {

// Screen and ScreenInfo hold state for the whole process, so both are reset before and after each
// test; otherwise one test's resolution would leak into the next.
class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::Reset();
    ScreenInfo::DiscardInstanceForTests();
  }
  void TearDown() override {
    engine::Screen::Reset();
    ScreenInfo::DiscardInstanceForTests();
  }
  // Adding CameraScale is what switches ScreenInfo from pixels to design sizes. It works on the
  // Camera of the same object, so that one is added first.
  CameraScale* MakeUiCamera() {
    engine::SceneObject* cam = engine::SceneObject::Create("UICamera");
    cam->AddComponent<engine::Camera>();
    return cam->AddComponent<CameraScale>();
  }
  engine::testing::TestHost host_;
};

}  // namespace

TEST_F(Screens, PixelSizesUntilTheUiCameraThenDesignAndWorldSizes) {
  // The first pair is the screen in pixels, the rest what ScreenInfo must report. Names ending in
  // S are world units, in which the full height stays 10.
  struct Case {
    int w, h;
    int fullW, fullH;
    float fullWS, ratioX;
    float collW, collH, collWS, collHS;
  };
  // 1280 x 720 is the least design size: a wider screen gains width, 2340 / 1080 * 720 = 1560, and
  // a taller one gains height, 1280 * 768 / 1024 = 960. ratioX is the aspect over 16:9, rounded to
  // three digits: 1.21875 gives 1.219. The collision area stays 16:9 inside the screen, so 1024 x
  // 768 has 13.3333 by 7.5. The last row's 5.625 comes from the unrounded ratio, not from 0.562.
  const Case cases[] = {
      {1920, 1080, 1280, 720, 17.7778f, 1.0f, 1280, 720, 17.7778f, 10},
      {1280, 720, 1280, 720, 17.7778f, 1.0f, 1280, 720, 17.7778f, 10},
      {2340, 1080, 1560, 720, 21.6667f, 1.219f, 1280, 720, 17.7778f, 10},
      // Single precision: r * 720 comes out just above 1600.
      {2400, 1080, 1601, 720, 22.2222f, 1.25f, 1280, 720, 17.7778f, 10},
      {1024, 768, 1280, 960, 13.3333f, 0.75f, 1280, 720, 13.3333f, 7.5f},
      {1080, 1080, 1280, 1280, 10.0f, 0.562f, 1280, 720, 10.0f, 5.625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    engine::Screen::SetResolution(c.w, c.h);
    // The camera of the previous row has already switched the old instance to design sizes, so the
    // pixel checks need a new one.
    ScreenInfo::DiscardInstanceForTests();
    EXPECT_EQ(ScreenInfo::Instance()->fullWidth(), c.w);  // pixels before the camera
    EXPECT_EQ(ScreenInfo::Instance()->fullHeight(), c.h);
    CameraScale* cs = MakeUiCamera();
    ScreenInfo* s = ScreenInfo::Instance();
    EXPECT_EQ(s->fullWidth(), c.fullW);
    EXPECT_EQ(s->fullHeight(), c.fullH);
    EXPECT_NEAR(s->fullWidthS(), c.fullWS, 1e-3);
    EXPECT_FLOAT_EQ(s->fullHeightS(), 10.0f);
    EXPECT_FLOAT_EQ(s->ratioX(), c.ratioX);
    EXPECT_FLOAT_EQ(s->ratioY(), 1.0f);
    EXPECT_NEAR(s->collisionWidth(), c.collW, 1e-3);
    EXPECT_NEAR(s->collisionHeight(), c.collH, 1e-3);
    EXPECT_NEAR(s->collisionWidthS(), c.collWS, 1e-3);
    EXPECT_NEAR(s->collisionHeightS(), c.collHS, 1e-3);
    // Destroyed at once and not at a frame's end, because no frame is stepped between the rows.
    engine::DestroyImmediate(cs->gameObject());
  }
}

// 0.0625 and 0.1875 are exact in binary, so they are true halves: 62.5 thousandths go down to 62
// and 187.5 go up to 188. Rounding halves up would give 0.063.
TEST_F(Screens, RatiosRoundHalvesToEven) {
  // Exact halves go to the even digit.
  EXPECT_FLOAT_EQ(ScreenInfo::Round3(0.0625f), 0.062f);
  EXPECT_FLOAT_EQ(ScreenInfo::Round3(0.1875f), 0.188f);
  EXPECT_FLOAT_EQ(ScreenInfo::Round3(1.21873f), 1.219f);
  EXPECT_FLOAT_EQ(ScreenInfo::Round3(1.0f), 1.0f);
}

TEST_F(Screens, OneSizeChangeEventPerFrameThatSeesANewSize) {
  int events = 0;
  int token = 0;
  // The handler is kept in a variable because the same one must be passed to unregister it. It
  // refers to the local counter, so it must not stay registered after the test.
  auto handler = ZvLib::OnEventFunc::Make(&token, &token, [&](int32_t, const std::any&) { ++events; });
  ZvLib::EventSystem::Register(Event_UI::NotifySizeChange, handler);
  MakeUiCamera();
  host_.Step(2);
  EXPECT_EQ(events, 0);
  // Two changes within one frame give a single event, and the sizes follow the last: 2340 x 1080
  // gives a width of 1560.
  engine::Screen::SetResolution(2000, 1000);
  engine::Screen::SetResolution(2340, 1080);
  host_.Step();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(ScreenInfo::Instance()->fullWidth(), 1560);
  host_.Step(3);
  EXPECT_EQ(events, 1);
  engine::Screen::SetResolution(1024, 768);
  host_.Step();
  EXPECT_EQ(events, 2);
  EXPECT_EQ(ScreenInfo::Instance()->fullHeight(), 960);
  ZvLib::EventSystem::UnRegisterEvent(Event_UI::NotifySizeChange, handler);
}

TEST_F(Screens, ScaleViewSizesItsRectangleAtCreationAndOnEveryChange) {
  // Without the UI camera the views would be sized in pixels instead of design units.
  MakeUiCamera();
  struct Case {
    emSizeType type;
    engine::Vector2 before, after;  // 16:9, then 1024 x 768
  };
  // On the taller screen emScaleScreen keeps 1280 x 720, while its world-unit partner shrinks to
  // 13.33 x 7.5. The value 9 matches no type, so that rectangle keeps its 100 x 100.
  const Case cases[] = {
      {emSizeType::emFullScreen, {1280, 720}, {1280, 960}},
      {emSizeType::emFullScreenS, {17.777779f, 10}, {13.333334f, 10}},
      {emSizeType::emScaleScreen, {1280, 720}, {1280, 720}},
      {emSizeType::emScaleScreenS, {17.777779f, 10}, {13.333334f, 7.5f}},
      {static_cast<emSizeType>(9), {100, 100}, {100, 100}},
  };
  std::vector<engine::ui::RectTransform*> rects;
  engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
  // The parent is inactive while the panels are built, so that sizeType is set before ScaleView
  // first reads it on activation.
  canvas->SetActive(false);
  for (const Case& c : cases) {
    engine::SceneObject* o = engine::SceneObject::Create("Panel", canvas);
    rects.push_back(o->AddComponent<engine::ui::RectTransform>());
    o->AddComponent<ScaleView>()->sizeType = c.type;
  }
  canvas->SetActive(true);  // creation: sized now
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_NEAR(rects[i]->sizeDelta().x, cases[i].before.x, 1e-3) << i;
    EXPECT_NEAR(rects[i]->sizeDelta().y, cases[i].before.y, 1e-3) << i;
  }
  host_.Step();  // listeners are registered before the first frame
  engine::Screen::SetResolution(1024, 768);
  host_.Step();
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_NEAR(rects[i]->sizeDelta().x, cases[i].after.x, 1e-3) << i;
    EXPECT_NEAR(rects[i]->sizeDelta().y, cases[i].after.y, 1e-3) << i;
  }
}

TEST_F(Screens, NotchFitViewLogsOrientationChangesAndMovesNothing) {
  // Capturing starts before the activation below, which already logs the first orientation.
  engine::Console::Capture capture;
  engine::SceneObject* o = engine::SceneObject::Create("Left");
  // Kept inactive until notchFitPos is set, since the view starts its work on activation.
  o->SetActive(false);
  auto* rt = o->AddComponent<engine::ui::RectTransform>();
  rt->SetAnchoredPosition({10, 20});
  o->AddComponent<NotchFitView>()->notchFitPos = emNotchFitPos::Left;
  o->SetActive(true);
  EXPECT_TRUE(capture.Contains("resolution:LandscapeLeft"));
  host_.Step();
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeRight);
  host_.Step();
  EXPECT_TRUE(capture.Contains("change resolution:LandscapeRight"));
  // The position set before activation is unchanged, even after the orientation switch.
  EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(10, 20));
}

TEST_F(Screens, TheUnusedLetterboxKeepsA16By9Viewport) {
  engine::Screen::SetResolution(2160, 1080);
  CameraScale* cs = MakeUiCamera();
  cs->SetLetterboxViewport();
  engine::Rect r = cs->GetComponent<engine::Camera>()->rect();
  // At 1080 high a 16:9 picture is 1920 wide, so it takes 1920 / 2160 = 0.889 of the width, and
  // the rest is split evenly left and right.
  EXPECT_NEAR(r.width, 1920.0f / 2160.0f, 1e-5);
  EXPECT_NEAR(r.x, (1 - 1920.0f / 2160.0f) / 2, 1e-5);
  engine::Screen::SetResolution(1024, 768);
  // The viewport is worked out at the time of the call, so a new resolution needs another one.
  cs->SetLetterboxViewport();
  r = cs->GetComponent<engine::Camera>()->rect();
  // 1024 wide needs 576 high for 16:9, and 576 / 768 = 0.75. The bars above and below take (1 -
  // 0.75) / 2 = 0.125 each.
  EXPECT_NEAR(r.height, 0.75f, 1e-5);
  EXPECT_NEAR(r.y, 0.125f, 1e-5);
}
