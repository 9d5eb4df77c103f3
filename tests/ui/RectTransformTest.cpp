/*
 * Checks the geometry of RectTransform: how anchors, pivot, anchored position and size delta give
 * a rectangle and a local position, and how edits through offsets, edges or the Transform feed
 * back into those fields. Most tests place a child in a parent of 400 by 200 and compare against
 * values worked out by hand. The last two carry this up to the screen, through the canvas scale
 * and through a camera. Many checks read a value straight after a setter, without stepping the
 * host, so the geometry must be current at once.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"

namespace uitest {
namespace {

// One child in a parent of 400 by 200. Its size is the anchor span times the parent's size plus
// the size delta: the stretched case gives 400 - 20 = 380 by 200 - 10 = 190.
struct RectCase {
  const char* name;
  Vector2 parentPivot;
  Vector2 anchorMin, anchorMax, pivot, pos, size;
  // In the child's own space, with the pivot at the origin, so the minimum is minus the pivot
  // times the size.
  Rect rect;
  // Measured from the parent's pivot. For the top left corner case the anchor is at (-200, 100),
  // and adding the position (10, -20) gives (-190, 80).
  Vector2 local;
};

class RectMath : public UiTest {};

TEST_F(RectMath, RectAndLocalPositionFollowAnchorsPivotAndParent) {
  const RectCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {-50, -25, 100, 50},
       {0, 0}},
      {"moved",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {30, -10},
       {100, 50},
       {-50, -25, 100, 50},
       {30, -10}},
      {"stretched with margins",
       {0.5f, 0.5f},
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -10},
       {-190, -95, 380, 190},
       {0, 0}},
      {"top left corner",
       {0.5f, 0.5f},
       {0, 1},
       {0, 1},
       {0, 1},
       {10, -20},
       {50, 30},
       {0, -30, 50, 30},
       {-190, 80}},
      {"bottom right corner",
       {0.5f, 0.5f},
       {1, 0},
       {1, 0},
       {1, 0},
       {-5, 5},
       {20, 20},
       {-20, 0, 20, 20},
       {195, -95}},
      {"horizontal band",
       {0.5f, 0.5f},
       {0, 0.5f},
       {1, 0.5f},
       {0.5f, 0},
       {0, 0},
       {0, 40},
       {-200, 0, 400, 40},
       {0, 0}},
      {"parent pivot at its corner",
       {0, 0},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {10, 10},
       {-5, -5, 10, 10},
       {200, 100}},
      {"stretch with off-centre pivot",
       {0, 0},
       {0, 0},
       {1, 1},
       {1, 1},
       {0, 0},
       {0, 0},
       {-400, -200, 400, 200},
       {400, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* root = SceneObject::Create("root");
    // Only the parent's pivot varies. It moves the origin that local positions count from: at the
    // parent's corner, a centred child stands at (200, 100) instead of (0, 0).
    auto* parent = MakeRect(root, "parent", {0.5f, 0.5f}, {0.5f, 0.5f}, c.parentPivot, {0, 0}, {400, 200});
    auto* rt = MakeRect(parent->gameObject(), "child", c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    EXPECT_EQ(rt->rect(), c.rect);
    Vector3 lp = rt->transform()->localPosition();
    EXPECT_FLOAT_EQ(lp.x, c.local.x);
    EXPECT_FLOAT_EQ(lp.y, c.local.y);
  }
}

TEST_F(RectMath, ResizingTheParentIsSeenAtOnceAndOffsetsEditTheSameFields) {
  SceneObject* root = SceneObject::Create("root");
  auto* parent = MakeRect(root, "parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  auto* rt = MakeRect(parent->gameObject(), "child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10});
  // The size delta of (-20, -10) is split evenly by the centred pivot, which leaves an inset of 10
  // at the sides and 5 at the top and bottom.
  EXPECT_EQ(rt->offsetMin(), (Vector2{10, 5}));
  EXPECT_EQ(rt->offsetMax(), (Vector2{-10, -5}));
  parent->SetSizeDelta({600, 300});
  // The size delta stays and the anchors span the new size: 600 - 20 = 580 and 300 - 10 = 290.
  EXPECT_EQ(rt->rect().size(), (Vector2{580, 290}));

  // Inset 20 on the left and bottom, 30 on the right and top.
  rt->SetOffsetMin({20, 20});
  rt->SetOffsetMax({-30, -30});
  // The size delta is the maximum offset minus the minimum, -30 - 20 = -50. The position is the
  // pivot's point between the two offsets, halfway from 20 to -30, which is -5.
  EXPECT_EQ(rt->sizeDelta(), (Vector2{-50, -50}));
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{-5, -5}));
  EXPECT_EQ(rt->rect().size(), (Vector2{550, 250}));
}

TEST_F(RectMath, ParentWithoutRectangleIsAZeroRectangleAtItsOrigin) {
  SceneObject* plain = SceneObject::Create("plain");
  auto* rt = MakeRect(plain, "child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {7, 8}, {10, 20});
  // The anchors span nothing here, so even a stretched child is exactly its size delta, and its
  // local position equals its anchored one.
  EXPECT_EQ(rt->rect(), (Rect{-5, -10, 10, 20}));
  EXPECT_EQ(rt->transform()->localPosition(), (Vector3{7, 8, 0}));
}

TEST_F(RectMath, SetSizeWithCurrentAnchorsAndParentEdge) {
  SceneObject* root = SceneObject::Create("root");
  auto* parent = MakeRect(root, "parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  auto* rt = MakeRect(parent->gameObject(), "child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(rt->rect().width, 100);
  // The anchors still span the parent's 400, so a width of 100 needs a size delta of 100 - 400 =
  // -300.
  EXPECT_FLOAT_EQ(rt->sizeDelta().x, -300);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
  EXPECT_FLOAT_EQ(rt->rect().height, 50);
  // The rectangle's top edge sits 10 below the parent's top (y 100).
  float top = rt->transform()->localPosition().y + rt->rect().yMax();
  // Local position plus yMax gives the edge in the parent's space whatever the child's pivot or
  // anchors: 100 - 10 = 90.
  EXPECT_FLOAT_EQ(top, 90);
}

// Whatever moves the Transform (a tween, a position set by code) moves the anchored position
// with it, measured against the parent's rectangle of that moment; the layout pass of the
// frames after keeps the move, and the rectangle follows its anchors again when the parent
// is resized.
TEST_F(RectMath, AMoveOfTheTransformIsKeptAsTheAnchoredPosition) {
  SceneObject* canvas = MakeCanvas();
  auto* parent = MakeRect(canvas, "parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  // Anchored to the parent's right edge (x 200 in the parent's space).
  auto* rt = MakeRect(parent->gameObject(), "child", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
  Transform* t = rt->transform();
  t->SetLocalPosition({150, 20, 0});
  // The anchor is at x 200, so a local x of 150 reads back as 150 - 200 = -50.
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{-50, 20}));
  host_.Step(2);
  EXPECT_EQ(t->localPosition(), (Vector3{150, 20, 0}));

  // The right edge and the anchor with it move from 200 to 300, and the kept offset of -50 puts
  // the child at 250.
  parent->SetSizeDelta({600, 200});
  host_.Step();
  EXPECT_EQ(t->localPosition(), (Vector3{250, 20, 0}));

  // A one-second tween of the local position, half-way through, and at its end.
  tween::DOLocalMove(t, {-100, 20, 0}, 1)->SetEase(tween::Ease::Linear);
  // Fifteen frames of 1/30 s are half a second, so the linear tween from 250 to -100 stands at 75.
  host_.Step(15);
  EXPECT_NEAR(t->localPosition().x, 75, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition().x, 75 - 300, 1e-3);
  // One frame more than the remaining half second, so rounding in the summed frame times cannot
  // leave the tween just short of its end.
  host_.Step(16);
  EXPECT_NEAR(t->localPosition().x, -100, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition().x, -400, 1e-3);

  // Setting the anchored position after a move of the Transform still wins.
  t->SetLocalPosition({0, 0, 0});
  rt->SetAnchoredPosition({-10, 5});
  host_.Step();
  // The parent is still 600 wide, so the anchor at 300 plus -10 gives 290; the zero position set
  // first leaves no trace.
  EXPECT_EQ(t->localPosition(), (Vector3{290, 5, 0}));
}

struct ScreenCase {
  int w, h;
  Vector2 canvas;
  // Screen pixels per canvas unit, the smaller of w / 1280 and h / 720. For 1024 by 768 that is
  // 0.8 rather than 1.07, so the canvas is 1280 wide and grows to 768 / 0.8 = 960 in height.
  float scale;
};

TEST_F(RectMath, RootCanvasCoversTheScreenInDesignUnits) {
  const ScreenCase cases[] = {
      {1280, 720, {1280, 720}, 1},
      {1920, 1080, {1280, 720}, 1.5f},
      {2400, 1080, {1600, 720}, 1.5f},
      {1024, 768, {1280, 960}, 0.8f},
  };
  SceneObject* canvas = MakeCanvas();
  auto* rt = canvas->GetComponent<RectTransform>();
  // Anchors and pivot are all at the top right, so the box touches that corner of the canvas at
  // any resolution.
  auto* corner = MakeRect(canvas, "corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    // The same canvas is used for each resolution and no frame is stepped, so its size and scale
    // must follow the screen when they are read.
    Screen::SetResolution(c.w, c.h);
    EXPECT_NEAR(rt->rect().width, c.canvas.x, 1e-3);
    EXPECT_NEAR(rt->rect().height, c.canvas.y, 1e-3);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-6);
    // On an overlay canvas the world is screen pixels: the top right corner is the screen's.
    Vector3 corners[4];
    corner->GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, c.w, 1e-2);
    EXPECT_NEAR(corners[2].y, c.h, 1e-2);
    // Corner 0 is the lower left and corner 2 the upper right. The box's 100 units cover 100 times
    // the scale in pixels: at 1920 by 1080 the left edge is at 1920 - 150 = 1770.
    EXPECT_NEAR(corners[0].x, c.w - 100 * c.scale, 1e-2);
  }
}

TEST_F(RectMath, ScreenPointMapsIntoACameraCanvas) {
  Screen::SetResolution(1920, 1080);
  SceneObject* camObj = SceneObject::Create("UICamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->SetOrthographicSize(5);
  // Away from the origin, so that screen pixels and world positions differ and the mapping has to
  // go through the camera.
  camObj->transform()->SetLocalPosition({100, 0, -10});
  SceneObject* canvas = MakeCanvas();
  auto* c = canvas->GetComponent<Canvas>();
  c->SetRenderMode(RenderMode::ScreenSpaceCamera);
  c->SetWorldCamera(cam);
  // Sits in the canvas's lower left corner with its pivot there, so local points count from the
  // screen's lower left.
  auto* box = MakeRect(canvas, "box", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {128, 72});
  Vector2 local;
  // The scale at this resolution is 1.5, so pixel (96, 54) is (64, 36) in canvas units, the middle
  // of the box.
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(box, {96, 54}, cam, local));
  EXPECT_NEAR(local.x, 64, 1e-2);
  EXPECT_NEAR(local.y, 36, 1e-2);
  // The box covers 128 * 1.5 = 192 by 72 * 1.5 = 108 pixels, so x 190 is just inside and x 200
  // just outside.
  EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(box, {190, 100}, cam));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(box, {200, 100}, cam));
}

}  // namespace
}  // namespace uitest
