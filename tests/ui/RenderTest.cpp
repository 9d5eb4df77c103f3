/*
 * Checks how things reach the screen: camera mapping, sprite bounds, the order and clipping of the
 * draw list, mesh effects, and what canvases and canvas groups pass down to the objects below
 * them. Each test builds a small scene with the UiTest helpers, changes one setting and asks for
 * the result again, so a stale cached result would fail. Screen resolution is set through a static
 * call, so tests that depend on it set it before they measure.
 */
#include "UiFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Selectable.h"

namespace uitest {
namespace {

class RenderTest : public UiTest {};

// The view reaches 5 units up and down from the camera whatever the screen, and the width follows
// the aspect. At 1920 x 1080 half the width is 5 * 16 / 9, about 8.89, so with the camera at x = 1
// the edges lie near -7.89 and 9.89. The camera stands at z = -10, so a screen point with z = 10
// lands on world z = 0.
TEST_F(RenderTest, CameraMapsScreenAndWorldForEveryScreenShape) {
  SceneObject* o = SceneObject::Create("GameCamera");
  auto* cam = o->AddComponent<Camera>();
  o->transform()->SetLocalPosition({1, 2, -10});
  struct Case {
    int w, h;
    float halfWidth;
  };
  const Case cases[] = {
      {1920, 1080, 5 * 16.f / 9}, {2400, 1080, 5 * 2400.f / 1080}, {1024, 768, 5 * 4.f / 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    // The camera itself is not touched inside the loop; it has to pick up the new size on its own.
    Screen::SetResolution(c.w, c.h);
    Vector3 lo = cam->ScreenToWorldPoint({0, 0, 10});
    Vector3 hi = cam->ScreenToWorldPoint({static_cast<float>(c.w), static_cast<float>(c.h), 10});
    EXPECT_NEAR(lo.x, 1 - c.halfWidth, 1e-4);
    EXPECT_NEAR(lo.y, 2 - 5, 1e-4);
    EXPECT_NEAR(hi.x, 1 + c.halfWidth, 1e-4);
    EXPECT_NEAR(hi.y, 2 + 5, 1e-4);
    EXPECT_NEAR(lo.z, 0, 1e-4);
    // The whole vector goes back in, including the depth in z, so the round trip should end at the
    // starting point.
    Vector3 back = cam->WorldToScreenPoint({1.5f, 2.5f, 0});
    Vector3 again = cam->ScreenToWorldPoint(back);
    EXPECT_NEAR(again.x, 1.5f, 1e-4);
    EXPECT_NEAR(again.y, 2.5f, 1e-4);
  }
  // A viewport of the right half maps onto that half of the screen.
  Screen::SetResolution(1280, 720);
  cam->SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_NEAR(cam->aspect(), 640.f / 720.f, 1e-6);
  // Pixel 640 is the left edge of the half-screen viewport, so it maps to the left edge of the
  // view: 1 - 4.44, about -3.44.
  EXPECT_NEAR(cam->ScreenToWorldPoint({640, 360, 0}).x, 1 - 5 * 640.f / 720.f, 1e-4);
}

TEST_F(RenderTest, CamerasAreFoundByNameTagAndDepth) {
  SceneObject* a = SceneObject::Create("UICamera");
  auto* ui = a->AddComponent<Camera>();
  ui->SetDepth(5);
  SceneObject* b = SceneObject::Create("Main Camera");
  b->SetTag("MainCamera");
  auto* game = b->AddComponent<Camera>();
  EXPECT_EQ(Camera::Find("UICamera"), ui);
  EXPECT_EQ(Camera::main(), game);
  // Lower depth comes first: game was created later but keeps its default depth, while ui has 5.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{game, ui}));
  b->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  DestroyImmediate(a);
  EXPECT_EQ(Camera::Find("UICamera"), nullptr);
}

TEST_F(RenderTest, SpriteBoundsAndSortingLayers) {
  auto sprite = std::make_shared<Sprite>();
  sprite->rect = {0, 0, 100, 50};
  sprite->pivot = {0.5f, 0};
  SceneObject* o = SceneObject::Create("fish");
  o->transform()->SetLocalPosition({2, 3, 0});
  o->transform()->SetLocalScale({2, 2, 1});
  auto* r = o->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite);
  // The 100 x 50 sprite at scale 2 measures 2 x 1 units, which is 100 pixels to a unit. The pivot
  // is at the middle of the bottom edge, so the box starts at x = 2 - 1 and y = 3.
  EXPECT_EQ(r->bounds(), (Rect{1, 3, 2, 1}));
  r->SetFlipY(true);
  // Flipping mirrors around the pivot, not the centre, so the box now hangs below y = 3.
  EXPECT_EQ(r->bounds(), (Rect{1, 2, 2, 1}));
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("UIEffect"), 9);
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("nope"), 0);
  r->SetSortingLayerName("nope");
  // An unknown name is kept as given, but it sorts with value 0.
  EXPECT_EQ(r->sortingLayerName(), "nope");
  EXPECT_EQ(r->sortingLayerValue(), 0);
}

TEST_F(RenderTest, DrawListBatchesNestedCanvasesAndSkipsHiddenMaskGraphics) {
  SceneObject* root = MakeCanvas();
  MakeImage(root, "a", {0, 0}, {10, 10});
  SceneObject* popup = SceneObject::Create("popup", root);
  RectTransform::Ensure(popup);
  auto* nested = popup->AddComponent<Canvas>();
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(10);
  MakeImage(popup, "p", {0, 0}, {10, 10});
  MakeImage(root, "b", {0, 0}, {10, 10});
  Image* maskImage = MakeImage(root, "mask", {0, 0}, {50, 50});
  maskImage->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  MakeImage(maskImage->gameObject(), "clipped", {0, 0}, {100, 100});

  auto names = [] {
    std::vector<std::string> out;
    for (auto& item : BuildDrawList()) out.push_back(item.graphic->GetName());
    return out;
  };
  // p comes last although b was created after the popup, because the nested canvas sorts on its
  // own with order 10. The hidden mask image has no entry, yet it still clips its child.
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "clipped", "p"}));
  auto list = BuildDrawList();
  ASSERT_EQ(list[2].clips.size(), 1u);
  EXPECT_EQ(list[2].clips[0], maskImage->rectTransform());
  // Without override sorting the nested canvas draws in its place in the tree.
  nested->SetOverrideSorting(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "p", "b", "clipped"}));
}

// Doubles x and then adds dx_, so that two of these give different results depending on which runs
// first.
class Shift : public BaseMeshEffect {
 public:
  explicit Shift(float dx) : dx_(dx) {}
  void ModifyMesh(VertexHelper& vh) override {
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    for (auto& v : stream) v.position.x = v.position.x * 2 + dx_;
    // The stream has to replace the old mesh, not add to it: the test below still counts six
    // vertices after two effects.
    vh.AddUIVertexTriangleStream(stream);
  }
  float dx_;
};

TEST_F(RenderTest, MeshModifiersRunInComponentOrderWhileEnabled) {
  SceneObject* root = MakeCanvas();
  Image* img = MakeImage(root, "img", {0, 0}, {10, 10});
  auto* first = img->gameObject()->AddComponent<Shift>(1.f);
  img->gameObject()->AddComponent<Shift>(100.f);
  VertexHelper plain = img->BuildMesh();
  EXPECT_EQ(plain.currentIndexCount(), 6);
  // (x * 2 + 1) * 2 + 100 for the left edge at -5.
  UIVertex v;
  plain.PopulateUIVertex(v, 0);
  // The left edge goes from -5 to -9 and then to 82. In the opposite order it would be 90 and then
  // 181.
  EXPECT_FLOAT_EQ(v.position.x, (-5 * 2 + 1) * 2 + 100);
  EXPECT_EQ(plain.currentVertCount(), 6);  // the stream form: six vertices per quad
  first->SetEnabled(false);
  VertexHelper one = img->BuildMesh();
  one.PopulateUIVertex(v, 0);
  EXPECT_FLOAT_EQ(v.position.x, -5 * 2 + 100);
}

TEST_F(RenderTest, CanvasGroupsTurnInteractionOffForTheControlsBelow) {
  SceneObject* root = MakeCanvas();
  Image* img = MakeImage(root, "btn", {0, 0}, {10, 10});
  auto* button = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The group sits on the canvas root, so the button and the image have to find it by looking up
  // through their parents.
  auto* group = root->AddComponent<CanvasGroup>();
  group->interactable = false;
  group->alpha = 0.5f;
  EXPECT_FALSE(button->IsInteractable());
  button->Press();
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(img->finalAlpha(), 0.5f);
  group->interactable = true;
  button->Press();
  // One click and not two: the press made while the group was off is dropped, not kept for later.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(RenderTest, ACanvasBuiltAsARootAndThenNestedKeepsItsOwnScale) {
  Screen::SetResolution(1920, 1080);
  SceneObject* scene = MakeCanvas("SceneCanvas");
  // A window's root canvas: made on its own (and shown), then put under the scene's canvas.
  SceneObject* window = MakeCanvas("Window");
  window->GetComponent<Canvas>()->SetOverrideSorting(true);
  auto* rt = window->GetComponent<RectTransform>();
  rt->SetSizeDelta({1280, 720});
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  EXPECT_NEAR(corners[2].x, 1920, 1e-2);  // a root: it covers the screen
  window->SetParent(scene);
  host_.Step();
  rt->GetWorldCorners(corners);
  EXPECT_EQ(window->transform()->localScale(), Vector3::one());
  EXPECT_NEAR(corners[0].x, 0, 1e-2);
  // The window is 1280 wide with a local scale of 1, so the scene canvas supplies the factor 1.5
  // that makes 1920. Had the window kept a root scale of 1.5 as well, the edge would lie at 2880.
  EXPECT_NEAR(corners[2].x, 1920, 1e-2);
  EXPECT_NEAR(corners[2].y, 1080, 1e-2);
}

}  // namespace
}  // namespace uitest
