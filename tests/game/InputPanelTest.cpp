// The game's input panel on the host's touches, headless: the frame sequence of a tap and of a
// hold, touches on the seat buttons, the joysticks (side, ring, thumb, fades), the switching of
// sources, the held fire of the game, one gun-change request at a time, the joystick setting; and
// the raw touch reader alone on scripted touches.
#include <gtest/gtest.h>

#include <cmath>

#include "InputFixture.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "framework/Utility/SettingTool.h"
#include "game/input/SettingManager.h"
#include "framework/ManagerHooks.h"
#include "framework/Events.h"
#include "ui/IActivityGameManager.h"
#include "ui/ScreenInfo.h"

namespace gametest {
namespace {

using State = IUserInput::State;

class InputPanel : public InputWorld {
 protected:
  int TouchEvents() const {
    int n = 0;
    for (const std::string& e : events_) n += e == "12";
    return n;
  }
  static void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 0.02f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
  }
  JoystickInput& Left() { return *panel_->leftJoyStick(); }
  engine::Vector3 LeftCentre() { return Left().backImage()->transform()->position(); }
};

TEST_F(InputPanel, ATapFiresOnceAHoldEveryFrameAndTheGunFollowsTheFinger) {
  CountAttempts();
  const engine::Vector3 target{-2, 1, 0};
  input().BeginTouch(0, ToScreen(target));
  host_->Step();  // down, then up: one attempt, one tap event
  EXPECT_EQ(attempts_, 1);
  EXPECT_EQ(TouchEvents(), 1);
  ExpectNear(Aim(), Unit(target - OwnGunPoint()));
  EXPECT_EQ(panel_->touchInput()->state(), State::Idle);
  host_->Step();  // held: down again
  EXPECT_EQ(attempts_, 2);
  EXPECT_EQ(TouchEvents(), 2);
  host_->Step();  // press: Press, and its first per-frame attempt
  EXPECT_EQ(panel_->touchInput()->state(), State::Press);
  EXPECT_EQ(attempts_, 3);
  const engine::Vector3 dragged{3, 2, 0};
  input().MoveTouch(0, ToScreen(dragged));
  host_->Step(3);
  EXPECT_EQ(attempts_, 6);
  EXPECT_EQ(TouchEvents(), 2);
  ExpectNear(Aim(), Unit(dragged - OwnGunPoint()));
  input().EndTouch(0, ToScreen(dragged));
  host_->Step(3);
  EXPECT_EQ(panel_->touchInput()->state(), State::Idle);
  EXPECT_EQ(attempts_, 6);
}

// Counts the activity notes of button clicks while it lives.
class CountingActivity : public ZvLib::ManagerHooks<ZvLib::IActivityGameManager> {
 public:
  CountingActivity() {
    ZvLib::IActivityGameManager::SetSource([this]() -> ZvLib::IActivityGameManager* { return this; });
  }
  ~CountingActivity() override { ZvLib::IActivityGameManager::SetSource({}); }
  int notes = 0;
  void ActivityGame() override { ++notes; }
};

TEST_F(InputPanel, ATouchOnASeatButtonPressesItAndNeitherAimsNorFiresUntilDraggedOff) {
  CountAttempts();
  CountingActivity activity;
  const engine::Vector3 before = Aim();
  const engine::Vector3 plus{4.4f + 0.95f, -4.45f + 0.05f, 0};  // the own seat's "+" button
  input().BeginTouch(0, ToScreen(plus));
  host_->Step(4);
  EXPECT_EQ(attempts_, 0);
  EXPECT_EQ(TouchEvents(), 0);
  ExpectNear(Aim(), before, 1e-4f);
  EXPECT_EQ(sender_->requests, (std::vector<std::string>{"gun 1"}));  // 2 is the highest -> 1
  EXPECT_EQ(activity.notes, 1);  // a click in the game, as every other button's
  const engine::Vector3 water{1, 1, 0};
  input().MoveTouch(0, ToScreen(water));
  host_->Step(2);
  EXPECT_EQ(attempts_, 2);
  EXPECT_EQ(TouchEvents(), 0);  // presses without a down
  ExpectNear(Aim(), Unit(water - OwnGunPoint()));
  input().EndTouch(0, ToScreen(water));
  host_->Step();
  EXPECT_EQ(activity.notes, 1);
}

TEST_F(InputPanel, JoystickSideRingAndThumb) {
  CountAttempts();
  // No side saved: both hidden, so a touch there is an ordinary touch.
  EXPECT_FALSE(Left().isEnable());
  EXPECT_FALSE(panel_->rightJoyStick()->isEnable());
  EXPECT_FALSE(Left().gameObject()->activeSelf());
  panel_->showJoyStick(ZvLib::JoyStickType::Right);
  EXPECT_EQ(panel_->curJoystick(), panel_->rightJoyStick());
  EXPECT_FALSE(Left().isEnable());
  panel_->showJoyStick(ZvLib::JoyStickType::Left);
  EXPECT_EQ(panel_->curJoystick(), &Left());
  EXPECT_FALSE(panel_->rightJoyStick()->gameObject()->activeSelf());
  host_->Step(20);  // faded to rest
  EXPECT_NEAR(Left().backImage()->color().a, 0.5f, 0.01f);
  EXPECT_NEAR(Left().thumbImage()->color().a, 0.3f, 0.01f);

  const engine::Vector3 c = LeftCentre();
  const float size = Left().size;
  EXPECT_NEAR(size, 830.0f / 720.0f, 1e-4f);
  struct Case {
    engine::Vector3 offset;
    bool inside;
  };
  // The ring's edge decides (the distance is measured in the plane, ignoring depth).
  for (const Case& k : {Case{{0.3f, 0.2f, 0}, true}, Case{{size * 0.97f, 0, 0}, true},
                        Case{{0, -size * 1.03f, 0}, false}, Case{{-2, 0, 0}, false}}) {
    engine::Vector2 s = ToScreen(c + k.offset);
    EXPECT_EQ(Left().inSelf({s.x, s.y, 0}), k.inside) << k.offset.x << " " << k.offset.y;
  }

  // A touch inside the ring drives the joystick: the thumb follows, the gun turns by the offset.
  const engine::Vector3 in{0.4f, 0.3f, 0};
  input().BeginTouch(0, ToScreen(c + in));
  host_->Step();
  EXPECT_EQ(attempts_, 1);
  EXPECT_EQ(TouchEvents(), 0);
  EXPECT_EQ(panel_->curInput(), &Left());
  ExpectNear(Aim(), Unit(in));
  ExpectNear(Left().thumbImage()->transform()->position(), c + in);
  host_->Step(20);
  EXPECT_NEAR(Left().backImage()->color().a, 1.0f, 0.01f);
  EXPECT_EQ(Left().state(), State::Press);
  // Beyond the ring the thumb stays on its edge, in the finger's direction.
  const engine::Vector3 out{1.5f, -2.0f, 0};
  input().MoveTouch(0, ToScreen(c + out));
  host_->Step();
  ExpectNear(Aim(), Unit(out));
  const engine::Vector3 rest = Left().sourcePt();
  ExpectNear(Left().thumbImage()->transform()->position(), rest + Unit(out) * size);
  // Released: the touch source is current again, the thumb back at rest within 0.1 s.
  input().EndTouch(0, ToScreen(c + out));
  host_->Step(4);
  EXPECT_EQ(panel_->curInput(), panel_->touchInput());
  ExpectNear(Left().thumbImage()->transform()->position(), rest, 1e-3f);
  host_->Step(20);
  EXPECT_NEAR(Left().backImage()->color().a, 0.5f, 0.01f);
  EXPECT_NEAR(Left().thumbImage()->color().a, 0.3f, 0.01f);

  // Just outside the ring a touch is the touch source's: it aims at the point itself.
  const engine::Vector3 outside = c + engine::Vector3{size * 1.1f, 0, 0};
  input().BeginTouch(0, ToScreen(outside));
  host_->Step();
  EXPECT_EQ(TouchEvents(), 1);
  ExpectNear(Aim(), Unit(outside - OwnGunPoint()));
  input().EndTouch(0, ToScreen(outside));
  host_->Step();
}

// Each joystick stands wholly inside the screen on its own side, clear of the side button
// columns, on every shape from 4:3 to a wide phone screen; a change of the screen's size moves it
// and its thumb's rest point, so a hold on the ring's new place drives it and, released, the thumb
// comes back to the new centre.
TEST_F(InputPanel, TheJoysticksFollowTheScreensShapeAndTheThumbRestsAtTheirNewCentre) {
  CountAttempts();
  auto shape = [](float widthS) {
    ScreenInfo::Instance()->setFullWidthS(widthS);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
    ZvLib::EventSystem::SendEvent(Event_UI::NotifySizeChange);
  };
  for (ZvLib::JoyStickType type : {ZvLib::JoyStickType::Left, ZvLib::JoyStickType::Right}) {
    panel_->showJoyStick(type);
    JoystickInput& stick = *panel_->curJoystick();
    const float side = type == ZvLib::JoyStickType::Left ? -1.f : 1.f;
    host_->Step(20);  // its first frame taken, faded to rest
    // 4:3, 16:9, 2340 x 1080 and back: world widths; the side columns are 120 of the 1280 x 720
    // design's units wide, the design keeping its width below 16:9 and its height above.
    for (float widthS : {13.333f, 17.778f, 21.667f, 13.333f}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(type)) + " at a world " + std::to_string(widthS) + " wide");
      shape(widthS);
      host_->Step();
      const engine::Vector3 c = stick.backImage()->transform()->position();
      const float columns = 120 * std::min(widthS / 1280, 10.f / 720);
      EXPECT_GT(c.x * side, stick.size) << "not on its own side";
      EXPECT_LT(c.x * side + stick.size, widthS / 2 - columns) << "over the side buttons or past the edge";
      ExpectNear(stick.sourcePt(), c, 1e-3f);
      const engine::Vector3 in{0.3f, 0.4f, 0};
      input().BeginTouch(0, ToScreen(c + in));
      host_->Step(3);
      EXPECT_EQ(panel_->curInput(), &stick);
      ExpectNear(Aim(), Unit(in));
      input().EndTouch(0, ToScreen(c + in));
      host_->Step(4);
      ExpectNear(stick.thumbImage()->transform()->position(), c, 1e-3f);
    }
  }
  shape(ScreenInfo::DEF_WIDTH_S);
}

TEST_F(InputPanel, SwitchingSourcesCarriesTheStateAndAppliesThePanelsAutoFire) {
  panel_->showJoyStick(ZvLib::JoyStickType::Left);
  TouchInput* touch = panel_->touchInput();
  JoystickInput* stick = &Left();
  touch->press({0, 0, 0});
  ASSERT_EQ(touch->state(), State::Press);
  // The same source again changes nothing (no auto-fire event, the hold stays).
  panel_->curInput(touch);
  panel_->curInput(nullptr);
  EXPECT_EQ(touch->state(), State::Press);
  EXPECT_TRUE(events_.empty());
  // Another source takes the state, the auto-fire flag (off) is applied to it: Idle.
  panel_->curInput(stick);
  EXPECT_EQ(panel_->curInput(), stick);
  EXPECT_EQ(stick->state(), State::Idle);
  EXPECT_EQ(events_, (std::vector<std::string>{"6 off"}));
  // With the flag on, every switch re-enters AutoFire.
  panel_->setAutoFire(true);
  EXPECT_EQ(stick->state(), State::AutoFire);
  panel_->curInput(nullptr);
  EXPECT_EQ(panel_->curInput(), touch);
  EXPECT_EQ(touch->state(), State::AutoFire);
  EXPECT_EQ(events_, (std::vector<std::string>{"6 off", "6 on", "6 on"}));
  EXPECT_TRUE(panel_->autoFire());
}

TEST_F(InputPanel, TheHeldFireStopsTapsHoldsAndAutoFireUnlessTheOwnLockRuns) {
  CountAttempts();
  panel_->pause();
  EXPECT_TRUE(panel_->holdFire());
  input().BeginTouch(0, ToScreen({0, 1, 0}));
  host_->Step(4);
  input().EndTouch(0, ToScreen({0, 1, 0}));
  host_->Step();
  panel_->setAutoFire(true);
  host_->Step(3);
  EXPECT_EQ(attempts_, 0);
  own_->isLocking(true);
  host_->Step(3);
  EXPECT_EQ(attempts_, 3);
  own_->isLocking(false);
  panel_->resume();
  host_->Step(2);
  EXPECT_EQ(attempts_, 5);
  // The heartbeat reaches the same panel while it lives.
  EXPECT_EQ(ZvLib::LoginServices::gameInput(), static_cast<ZvLib::IUserInputMgr*>(panel_));
}

TEST_F(InputPanel, AHeldTouchShortOfBalanceSendsOneGunChangeUntilAnswered) {
  // The real shooting rules: gun 2 costs 10, the balance is 5.
  own_->coin(5);
  input().BeginTouch(0, ToScreen({0, 1, 0}));
  host_->Step(60);
  ASSERT_EQ(GunRequests(), 1);
  ASSERT_FALSE(sender_->requests.empty());
  EXPECT_EQ(sender_->requests.front(), "gun 1");
  // The answer: the own gun is now 1, which the balance pays; nothing more to ask for.
  own_->gunid(1);
  host_->Step(30);
  EXPECT_EQ(GunRequests(), 1);
  EXPECT_FALSE(sender_->shots.empty());
  input().EndTouch(0, ToScreen({0, 1, 0}));
  host_->Step();
}

TEST_F(InputPanel, AGunChangeWithoutAnswerMayGoAgainAfterThreeSeconds) {
  own_->coin(5);
  input().BeginTouch(0, ToScreen({0, 1, 0}));
  host_->Step(88);  // just under 3 s
  EXPECT_EQ(GunRequests(), 1);
  host_->Step(12);
  EXPECT_EQ(GunRequests(), 2);
  input().EndTouch(0, ToScreen({0, 1, 0}));
  host_->Step();
}

TEST_F(InputPanel, TheJoystickSettingIsSavedAndShownAtOnceOnlyInTheGameScene) {
  ZvLib::ISettingManager* settings = ZvLib::SettingManager::Instance();
  settings->SetInputType(ZvLib::JoyStickType::Right);
  EXPECT_EQ(settings->GetCurInputType(), ZvLib::JoyStickType::Right);
  EXPECT_EQ(ZvLib::Utility::SettingTool::ReadInt("joyStickFlag", -1), 2);
  EXPECT_EQ(panel_->curJoystick(), nullptr);  // the active scene is not the game's
  engine::SceneManager& scenes = engine::Host::Current().sceneManager();
  scenes.SetActiveScene(scenes.CreateScene("Scenes/Game"));
  settings->SetInputType(ZvLib::JoyStickType::Left);
  EXPECT_EQ(panel_->curJoystick(), &Left());
  // A new manager reads the saved side.
  ZvLib::SettingManager fresh;
  fresh.Init();
  EXPECT_EQ(fresh.GetCurInputType(), ZvLib::JoyStickType::Left);
  settings->SetInputType(ZvLib::JoyStickType::None);
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

// The raw reader alone, on scripted touches: points with x below 0 lie on UI, above 100 on the
// joystick, below -100 on both (a button over the ring); each frame's calls are logged as one
// line.
TEST(TouchReader, SortsEachFramesTouchesIntoItsCalls) {
  using P = engine::TouchPhase;
  struct T {
    P phase;
    float x;
  };
  struct Case {
    const char* name;
    std::vector<std::vector<T>> frames;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      // In its first frame a touch is not held yet: the up has no ended point to name.
      {"a tap", {{{P::Began, 10}}, {{P::Ended, 10}}, {}}, {"down10 up0", "up10", "up0"}},
      {"a hold",
       {{{P::Began, 10}}, {{P::Stationary, 10}}, {{P::Moved, 20}}},
       {"down10 up0", "down10", "press20"}},
      {"begun on UI, dragged off",
       {{{P::Began, -5}}, {{P::Moved, -5}}, {{P::Moved, 30}}, {{P::Ended, 30}}},
       {"", "", "press30", "up30"}},
      {"begun on UI in the very first frame is no joystick touch once dragged off",
       {{{P::Stationary, -5}}, {{P::Moved, 40}}},
       {"", "press40"}},
      {"a joystick touch keeps the joystick across UI, a button over the ring and water",
       {{{P::Began, 150}}, {{P::Moved, -5}}, {{P::Moved, -150}}, {{P::Moved, 30}}, {{P::Ended, 30}}},
       {"jdown150", "jpress-5", "jpress-150", "jpress30", "up30"}},
      {"a button over the ring takes the touch: held there it drives nothing",
       {{{P::Began, -150}}, {{P::Stationary, -150}}, {{P::Moved, -160}}, {{P::Ended, -160}}},
       {"", "", "", "up-160"}},
      {"a button over the ring in the very first frame is no joystick touch either",
       {{{P::Stationary, -150}}, {{P::Moved, -150}}, {{P::Moved, 40}}},
       {"", "", "press40"}},
      {"begun on UI, dragged onto the ring", {{{P::Began, -5}}, {{P::Moved, 150}}}, {"", "jpress150"}},
      {"two fingers: any on UI stops the frame, else the first one counts",
       {{{P::Began, 10}, {P::Began, 20}}, {{P::Moved, 10}, {P::Moved, -5}}, {{P::Moved, 10}, {P::Moved, 20}}},
       {"down10 up0", "", "press10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MobileTouch reader;
    std::string line;
    auto log = [&line](const char* what) {
      return [&line, what](const engine::Vector3& p) {
        if (!line.empty()) line += " ";
        line += what + std::to_string(static_cast<int>(p.x));
      };
    };
    reader.isOnUI = [](const engine::Vector3& p) { return p.x < 0; };
    reader.isOnJoyStick = [](const engine::Vector3& p) { return p.x > 100 || p.x < -100; };
    reader.onDown = log("down");
    reader.onPress = log("press");
    reader.onUp = log("up");
    reader.onJoyStickDown = log("jdown");
    reader.onJoyStickPress = log("jpress");
    std::vector<std::string> calls;
    for (const auto& frame : c.frames) {
      std::vector<engine::Touch> touches;
      for (const T& t : frame) touches.push_back({0, {t.x, 0}, {}, t.phase});
      line.clear();
      reader.Update(touches);
      calls.push_back(line);
    }
    EXPECT_EQ(calls, c.calls);
  }
}

}  // namespace
}  // namespace gametest
