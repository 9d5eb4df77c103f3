/*
 * Checks two engine parts on a headless host: how orthographic cameras, found by name, map screen
 * pixels to world units, and how input turns events into one list of touches per frame. The touch
 * test queues events, steps the host and compares the whole list after each frame. The camera test
 * changes the global screen size, so it resets it at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestHost.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

TEST(CameraTest, NamedCamerasMapTheDesignScreenOntoTheWorldAndBack) {
  engine::testing::TestHost host;
  engine::Screen::Reset();
  auto* game = engine::SceneObject::Create("GameCamera");
  game->AddComponent<engine::Camera>();
  game->transform()->SetLocalPosition({1, 2, -10});
  auto* bg = engine::SceneObject::Create("BgCamera");
  bg->AddComponent<engine::Camera>()->SetDepth(-1);
  engine::Camera* cam = engine::Camera::Find("GameCamera");
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(engine::Camera::Find("BgCamera"), bg->GetComponent<engine::Camera>());
  EXPECT_EQ(engine::Camera::Find("NoCamera"), nullptr);

  // 1280 x 720 at orthographic size 5: 17.778 x 10 world units around the camera.
  Vector3 bottomLeft = cam->ScreenToWorldPoint({0, 0, 0});
  // Half the height is 5 and half the width 5 * 1280 / 720 = 8.8889. Around the camera at (1, 2)
  // the corners are therefore (-7.8889, -3) and (9.8889, 7).
  Vector3 topRight = cam->ScreenToWorldPoint({1280, 720, 0});
  EXPECT_NEAR(bottomLeft.x, 1 - 8.8889f, 1e-3);
  EXPECT_NEAR(bottomLeft.y, 2 - 5.f, 1e-4);
  EXPECT_NEAR(topRight.x, 1 + 8.8889f, 1e-3);
  EXPECT_NEAR(topRight.y, 2 + 5.f, 1e-4);
  // The fractional pixels matter: a mapping that rounded to whole pixels would miss 17.5 by far
  // more than the tolerance.
  for (Vector3 s :
       {Vector3{0, 0, 0}, Vector3{640, 360, 0}, Vector3{1279, 1, 0}, Vector3{17.5f, 700.25f, 0}}) {
    Vector3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s));
    EXPECT_NEAR(back.x, s.x, 1e-2);
    EXPECT_NEAR(back.y, s.y, 1e-2);
  }
  // Both cameras see the same world size; the second one is centred on the origin.
  Vector3 centre = engine::Camera::Find("BgCamera")->ScreenToWorldPoint({640, 360, 0});
  EXPECT_NEAR(centre.x, 0, 1e-4);
  EXPECT_NEAR(centre.y, 0, 1e-4);
  // Another screen size keeps the height at 10 units.
  engine::Screen::SetResolution(1000, 1000);
  // On a square screen half the width equals half the height, so the right edge lies at 1 + 5 = 6.
  EXPECT_NEAR(cam->ScreenToWorldPoint({1000, 1000, 0}).x, 1 + 5.f, 1e-3);
  engine::Screen::Reset();
}

// The touch fields compared for each frame. The delta is left out and has its own checks at the
// end of the touch test.
struct Seen {
  int id;
  TouchPhase phase;
  Vector2 pos;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> Touches(engine::InputSystem& in) {
  std::vector<Seen> out;
  for (const engine::Touch& t : in.touches()) out.push_back({t.fingerId, t.phase, t.position});
  return out;
}

// gtest finds this through the argument's namespace, so a failed comparison prints readable
// touches.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{" << s.id << " phase " << static_cast<int>(s.phase) << " at " << s.pos.x << "," << s.pos.y << "}";
}

TEST(TouchTest, ScriptedTouchesKeepTheirIdsAndPhasesFrameByFrame) {
  engine::testing::TestHost host;
  auto& in = host.input();
  using P = TouchPhase;
  // The script only queues events; the step after it turns them into the list, which must match
  // expected in full, order included.
  struct FrameCase {
    std::function<void()> script;
    std::vector<Seen> expected;
  };
  // The frames build on each other, so their order can't be changed. Touch 1 begins in frame 0,
  // moves in frame 1, is Stationary in frame 2 for want of an event, is Canceled in frame 3 and
  // missing from frame 4.
  const std::vector<FrameCase> frames = {
      {[&] {
         in.BeginTouch(1, {100, 100});
       },
       {{1, P::Began, {100, 100}}}},
      {[&] {
         in.MoveTouch(1, {110, 90});
         in.BeginTouch(2, {500, 300});
       },
       {{1, P::Moved, {110, 90}}, {2, P::Began, {500, 300}}}},
      {[&] {
         in.EndTouch(2, {505, 300});
       },
       {{1, P::Stationary, {110, 90}}, {2, P::Ended, {505, 300}}}},
      // A tap of the mouse (touch 0) inside one frame: Began now, Ended next frame.
      {[&] {
         in.BeginTouch(0, {10, 10});
         in.EndTouch(0, {12, 10});
         in.CancelTouch(1);
       },
       {{1, P::Canceled, {110, 90}}, {0, P::Began, {10, 10}}}},
      {[] {}, {{0, P::Ended, {12, 10}}}},
      {[&] {
         in.MoveTouch(7, {1, 1});
       },
       {}},  // a move without a begin is dropped
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    frames[i].script();
    host.Step();
    EXPECT_EQ(Touches(in), frames[i].expected);
    EXPECT_EQ(engine::Input::touchCount(), static_cast<int>(frames[i].expected.size()));
  }
  // The delta of a moved touch is what it moved since the last snapshot.
  in.BeginTouch(3, {0, 0});
  host.Step();
  in.MoveTouch(3, {4, 0});
  in.MoveTouch(3, {4, 3});
  host.Step();
  // Two moves within one frame add up: from (0, 0) by way of (4, 0) to (4, 3) the delta is (4, 3),
  // not the last move's (0, 3). The argument is an index into the list, not a finger id; index 0
  // holds finger 3 here.
  EXPECT_EQ(engine::Input::GetTouch(0).deltaPosition, (Vector2{4, 3}));
  // An index past the end yields a touch with id -1.
  EXPECT_EQ(engine::Input::GetTouch(5).fingerId, -1);
}

}  // namespace
