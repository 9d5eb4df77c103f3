// Small builders for UI trees on a test host with a 1280 x 720 screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Screen.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Graphic.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiTest : public ::testing::Test {
 protected:
  UiTest() { Screen::SetResolution(1280, 720); }
  ~UiTest() override { Screen::Reset(); }

  SceneObject* MakeCanvas(const std::string& name = "Canvas") {
    SceneObject* o = SceneObject::Create(name);
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>();
    o->AddComponent<CanvasScaler>();
    return o;
  }

  // A child rectangle; anchors, pivot, anchored position and size as given.
  static RectTransform* MakeRect(SceneObject* parent, const std::string& name, Vector2 anchorMin,
                                 Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
  }

  // A centred rectangle with an image (a raycast target).
  static Image* MakeImage(SceneObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    auto* rt = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return rt->gameObject()->AddComponent<Image>();
  }

  engine::testing::TestHost host_;
};

}  // namespace uitest
