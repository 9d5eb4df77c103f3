/*
 * Tests the GlobalTool helpers that read live scene objects: camera lookup, the on-screen test and
 * text width. The fixture gives each test its own TestHost and a 1280 x 720 screen, which is reset
 * afterwards, and MakeCamera supplies named cameras.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Text.h"
#include "framework/GlobalTool.h"

namespace {

class GlobalToolHost : public ::testing::Test {
 protected:
  void SetUp() override { engine::Screen::SetResolution(1280, 720); }
  void TearDown() override { engine::Screen::Reset(); }

  engine::Camera* MakeCamera(const char* name) {
    engine::SceneObject* obj = engine::SceneObject::Create(name);
    // Ten units back on z puts points at z = 0 in front of the camera.
    obj->transform()->SetLocalPosition({0, 0, -10});
    return obj->AddComponent<engine::Camera>();
  }

  engine::testing::TestHost host_;
};

}  // namespace

TEST_F(GlobalToolHost, GetCameraFindsTheLastListedCameraByName) {
  MakeCamera("UICamera");
  MakeCamera("Main Camera");
  engine::Camera* bg = MakeCamera("BgCamera");
  EXPECT_EQ(GlobalTool::GetCamera("BgCamera"), bg);
  EXPECT_EQ(GlobalTool::GetCamera("bgcamera"), nullptr);  // names compare exactly
  // The component still exists, but an inactive object is left out of the lookup.
  bg->gameObject()->SetActive(false);
  EXPECT_EQ(GlobalTool::GetCamera("BgCamera"), nullptr);
}

TEST_F(GlobalToolHost, IsAtScreenThroughTheBackgroundCamera) {
  EXPECT_FALSE(GlobalTool::IsAtScreen({0, 0, 0}));  // no camera yet
  engine::Camera* bg = MakeCamera("BgCamera");
  bg->SetOrthographicSize(5);  // 10 units high, 17.78 wide on 1280 x 720
  EXPECT_TRUE(GlobalTool::IsAtScreen({0, 0, 0}));
  // Half the height is 5 and half the width 5 * 1280 / 720 = 8.89, so 8.8 is inside while 9.0 is
  // not.
  EXPECT_TRUE(GlobalTool::IsAtScreen({8.8f, 4.9f, 0}));
  EXPECT_FALSE(GlobalTool::IsAtScreen({9.0f, 0, 0}));
  EXPECT_FALSE(GlobalTool::IsAtScreen({0, -5.2f, 0}));
}

TEST_F(GlobalToolHost, LengthOfTextSumsTheAdvances) {
  engine::SceneObject* obj = engine::SceneObject::Create("label");
  auto* text = obj->AddComponent<engine::ui::Text>();
  text->SetFontSize(20);
  text->SetText("iiii");
  auto font = text->activeFont();
  ASSERT_NE(font, nullptr);
  // Expected widths come from the same font and size, so they hold whatever font is loaded.
  float i = font->Glyph(U'i', 20).advance;
  float w = font->Glyph(U'W', 20).advance;
  // An empty string means the component's own text, here four times 'i'.
  EXPECT_FLOAT_EQ(GlobalTool::lengthOfText(text, ""), 4 * i);
  EXPECT_FLOAT_EQ(GlobalTool::lengthOfText(text, "WiW"), 2 * w + i);
  EXPECT_GT(GlobalTool::lengthOfText(text, "中"), 0.f);
  EXPECT_EQ(GlobalTool::lengthOfText(nullptr, "x"), 0.f);
}
