// The on-screen joystick in a room of the whole client, on the screen shapes players have, read
// from the drawn frames: on either side the ring and its thumb lie wholly inside the screen and
// clear of the room's buttons (the menu's list unfolded), of the news strip and of the own seat's
// gun and its level buttons; a real click and a hold on any of those buttons, or on a window over
// the room, never drive the joystick, not even with the ring right under the button; a hold on
// the ring aims and fires, and on release the thumb comes back to the ring's centre.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../sdl/FramePixels.h"
#include "../sdl/MouseEvents.h"
#include "ShapedClientWindow.h"
#include "data/DataGame.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Selectable.h"
#include "game/input/SettingManager.h"
#include "game/input/UserInputPanel.h"
#include "game/scene/GameController.h"
#include "game/scene/GameMainPanel.h"
#include "game/scene/GameSceneMgr.h"
#include "game/shooting/GameBulletMgr.h"
#include "game/shooting/GameShootManager.h"
#include "game/shooting/UserSeats.h"

namespace {

using namespace engine;

using gamewindow::Child;
using gamewindow::Shape;
using gamewindow::ShapeName;
using sdltest::Box;

class JoystickScreens : public gamewindow::ShapedClientWindow {
 protected:
  // The side chosen here stays with the setting manager of the process: no joystick for the
  // tests after this one.
  void TearDown() override {
    ZvLib::SettingManager::Instance()->SetInputType(ZvLib::JoyStickType::None);
    ShapedClientWindow::TearDown();
  }

  // A button a player may press: where it lies on the frame and how to count its clicks in place
  // of what it does (leaving the room, opening a window, starting the lock-on ...).
  struct Target {
    std::string name;
    Box box;
    std::function<void(std::function<void()>)> countClicks;
  };

  static UserInputPanel* Panel() { return UserInputPanel::Live(); }
  static JoystickInput* Stick() { return Panel()->curJoystick(); }
  static SceneObject* Ring() { return Stick()->backImage()->gameObject(); }
  static SceneObject* Thumb() { return Stick()->thumbImage()->gameObject(); }
  static UserSeat OwnSeat() { return ZvData::DataGame::Instance()->room()->getSelf()->seat(); }
  static const Camera& GameCamera() { return *Camera::Find("GameCamera"); }

  // What would show that the joystick was driven, or that the own gun aimed or fired.
  struct Look {
    Vector3 aim, thumb;
    std::uint32_t nextShot;
    std::int32_t ownBullets;
    float ringAlpha, thumbAlpha;
    bool joystickCurrent;
  };
  static Look LookNow() {
    auto* shots = static_cast<GameShootManager*>(GameShootManager::Instance());
    auto* bullets = dynamic_cast<IGameBulletMgr*>(GameController::getSceneMgrStatic()->BulletMgr());
    return {UserInputBase::OwnGun()->getDirect(),
            Thumb()->transform()->position(),
            shots->nextOrder(),
            bullets ? bullets->getSelfCount() : -1,
            Stick()->backImage()->color().a,
            Stick()->thumbImage()->color().a,
            Panel()->curInput() == Stick()};
  }
  // Nothing aimed or fired, the ring and its thumb at rest where they were.
  static void ExpectAtRest(const Look& before, const std::string& where) {
    const Look now = LookNow();
    SCOPED_TRACE(where);
    EXPECT_NEAR(now.aim.x, before.aim.x, 1e-4f) << "the gun turned";
    EXPECT_NEAR(now.aim.y, before.aim.y, 1e-4f) << "the gun turned";
    EXPECT_EQ(now.nextShot, before.nextShot) << "a shot was sent";
    // The hold's bullets may still fly and burst; none is added.
    EXPECT_LE(now.ownBullets, before.ownBullets) << "a new own bullet flies";
    EXPECT_FALSE(now.joystickCurrent) << "the joystick took the press";
    EXPECT_NEAR(now.ringAlpha, 0.5f, 0.01f) << "the ring lit up";
    EXPECT_NEAR(now.thumbAlpha, 0.3f, 0.01f) << "the thumb lit up";
    EXPECT_NEAR(now.thumb.x, before.thumb.x, 1e-4f) << "the thumb moved";
    EXPECT_NEAR(now.thumb.y, before.thumb.y, 1e-4f) << "the thumb moved";
  }

  // A mouse event at a point of the frame (rows from the top); a motion carries the held button.
  void Push(Uint32 type, int x, int y) {
    ASSERT_TRUE(sdltest::PushMouse(window_->window(), type, x, y, true)) << SDL_GetError();
  }
  static std::pair<int, int> Centre(const Box& b) { return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}; }
  // Where a world point lies on the frame (rows from the top).
  std::pair<int, int> OnFrame(Vector3 world) const {
    const Vector3 s = GameCamera().WorldToScreenPoint(world);
    return {static_cast<int>(std::lround(s.x)), window_->lastFrame()->height - static_cast<int>(std::lround(s.y))};
  }

  // The room's buttons one by one: the panels' (the menu's list by its four buttons), the own
  // seat's "-" and "+", and the join arrow of every empty seat.
  std::vector<Target> Targets(int frameHeight) {
    std::vector<Target> all;
    SceneObject* panels = SceneObject::Find("GamePanels");
    auto ui = [&](const std::string& path, SceneObject* button) {
      if (!button || !button->activeInHierarchy()) return;
      // The auto-fire switch holds its shown button (on or off) as a child.
      ZvButton* b = button->GetComponent<ZvButton>();
      if (!b) b = button->GetComponentInChildren<ZvButton>();
      if (b)
        all.push_back({path, sdltest::ScreenBox(button, frameHeight),
                       [b](std::function<void()> count) { b->SetOnClickFunc(std::move(count)); }});
      else if (auto* t = button->GetComponentInChildren<ui::Toggle>())
        all.push_back({path, sdltest::ScreenBox(button, frameHeight), [t](std::function<void()> count) {
                         t->onValueChanged.RemoveAllListeners();
                         t->onValueChanged.AddListener([count](bool) { count(); });
                       }});
    };
    for (const auto& [path, box] : RoomButtons(frameHeight))
      if (path != "BtnListPanel") ui(path, Child(panels, path.c_str()));
    for (const char* item : {"BtnExit", "Help", "BtnReport", "BtnSettings"})
      ui(std::string("BtnListPanel/") + item, Child(panels, (std::string("BtnListPanel/") + item).c_str()));
    auto seat = [&](const std::string& name, SceneObject* node) {
      if (!node || !node->activeInHierarchy()) return;
      auto* b = node->GetComponent<SeatButton>();
      auto* r = node->GetComponent<SpriteRenderer>();
      if (!b || !r) return;
      all.push_back({name, sdltest::WorldBox(GameCamera(), *r, frameHeight),
                     [b](std::function<void()> count) { b->onClick = std::move(count); }});
    };
    UserSeatPanel* seats = UserSeatPanel::instance();
    BaseSeatInfo* own = seats->seatView(OwnSeat());
    seat("own -", own->gunSub());
    seat("own +", own->gunAdd());
    for (UserSeat s : kSeats)
      if (BaseSeatInfo* v = seats->seatView(s); v && v->joinView()->activeInHierarchy())
        seat(std::string(SeatName(s)) + " join", v->joinView()->FindChild("BtnJoin"));
    return all;
  }
  // Where the own seat's gun and its level buttons lie on the frame.
  std::vector<std::pair<std::string, Box>> OwnGun(int frameHeight) {
    std::vector<std::pair<std::string, Box>> boxes;
    UserSeatPanel* seats = UserSeatPanel::instance();
    const std::string n = SeatName(OwnSeat());
    BaseSeatInfo* view = seats->seatView(OwnSeat());
    for (const auto& [what, root] : {std::pair<std::string, SceneObject*>{"gun", seats->gameObject()->FindChild("Gun/" + n)},
                                     {"-", view->gunSub()}, {"+", view->gunAdd()}})
      if (root && root->activeInHierarchy())
        for (SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>())
          if (r->sprite()) boxes.emplace_back("own " + what, sdltest::WorldBox(GameCamera(), *r, frameHeight));
    return boxes;
  }
};

// Both sides in one room: the joystick chosen in the settings shows at once during a game.
TEST_P(JoystickScreens, TheJoystickLiesClearOfTheButtonsWhichNeverDriveItAndItsHoldAimsAndFires) {
  const Shape shape = GetParam();
  if (!OpenInARoom(3)) return;  // the player and the server's two bots; one seat shows its join arrow
  ASSERT_NE(ActiveButton("BtnListShow"), nullptr);
  ActiveButton("BtnListShow")->Press();  // the menu's list unfolded (in 0.2 s)
  StepFrames(15);
  const int fh = window_->lastFrame()->height;
  const Box screen{0, 0, window_->lastFrame()->width, fh};
  SceneObject* news = Child(SceneObject::Find("BroadcastCanvas"), "NewBroadcast");
  ASSERT_NE(news, nullptr);

  for (ZvLib::JoyStickType side : {ZvLib::JoyStickType::Left, ZvLib::JoyStickType::Right}) {
    const std::string sideName = side == ZvLib::JoyStickType::Left ? "left" : "right";
    SCOPED_TRACE(sideName + " joystick");
    ZvLib::SettingManager::Instance()->SetInputType(side);
    StepFrames(16);  // faded to rest (0.5 s)
    ASSERT_NE(Stick(), nullptr);
    Save("fish_joystick_" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + "_" + sideName +
         ".png");

    // Drawn inside the screen, clear of every button, the news strip and the own gun.
    std::vector<std::pair<std::string, Box>> clear = RoomButtons(fh);
    clear.emplace_back("the news strip", sdltest::ScreenBox(news, fh));
    for (const auto& b : OwnGun(fh)) clear.push_back(b);
    for (const Target& t : Targets(fh)) clear.emplace_back(t.name, t.box);
    for (SceneObject* node : {Ring(), Thumb()}) {
      // What two toggles agree on: a bot's gun turning by a server message in between changes
      // pixels far from the joystick in one of them.
      const Box drawn = DrawnBox(node).Inside(DrawnBox(node));
      SCOPED_TRACE(node->GetName() + " at " + std::to_string(drawn.x0) + ".." + std::to_string(drawn.x1) + " x " +
                   std::to_string(drawn.y0) + ".." + std::to_string(drawn.y1));
      ASSERT_LT(drawn.x0, drawn.x1) << "not drawn";
      EXPECT_TRUE(drawn.Within(screen)) << "past the screen's edge";
      for (const auto& [name, box] : clear) EXPECT_FALSE(drawn.Overlaps(box)) << "over " << name;
    }

    // A hold on the ring aims by the thumb's offset and fires; released, the thumb comes back.
    const Vector3 centre = Stick()->backImage()->transform()->position();
    ASSERT_NEAR(Stick()->sourcePt().x, centre.x, 1e-3f) << "the thumb rests off the ring's centre";
    ASSERT_NEAR(Stick()->sourcePt().y, centre.y, 1e-3f) << "the thumb rests off the ring's centre";
    const Vector3 offset{Stick()->size * (side == ZvLib::JoyStickType::Left ? 0.5f : -0.5f), Stick()->size * 0.6f, 0};
    const Look idle = LookNow();
    const auto [hx, hy] = OnFrame(centre + offset);
    Push(SDL_MOUSEMOTION, hx, hy);
    Push(SDL_MOUSEBUTTONDOWN, hx, hy);
    StepFrames(16);  // the ring's fade to full takes 0.5 s
    const Look held = LookNow();
    EXPECT_TRUE(held.joystickCurrent);
    EXPECT_NEAR(held.ringAlpha, 1.0f, 0.01f);
    const float len = std::hypot(held.aim.x, held.aim.y), want = std::hypot(offset.x, offset.y);
    EXPECT_NEAR(held.aim.x / len, offset.x / want, 0.02f);
    EXPECT_NEAR(held.aim.y / len, offset.y / want, 0.02f);
    EXPECT_GE(held.nextShot, idle.nextShot + 2) << "the hold fired no shots";
    Push(SDL_MOUSEBUTTONUP, hx, hy);
    StepFrames(16);
    const Look released = LookNow();
    EXPECT_FALSE(released.joystickCurrent);
    EXPECT_NEAR(released.thumb.x, centre.x, 1e-3f);
    EXPECT_NEAR(released.thumb.y, centre.y, 1e-3f);
    EXPECT_NEAR(released.ringAlpha, 0.5f, 0.01f);

    // A window over the room takes a press on the ring beneath it (the settings window, which
    // the menu's list opens on this side).
    if (side == ZvLib::JoyStickType::Right) {
      OpenGameWindow("SettingWindow");
      StepFrames(10);
      const Look before = LookNow();
      const auto [x, y] = OnFrame(centre);
      Push(SDL_MOUSEMOTION, x, y);
      Push(SDL_MOUSEBUTTONDOWN, x, y);
      StepFrames(3);
      ExpectAtRest(before, "a hold on the settings window");
      Push(SDL_MOUSEBUTTONUP, x, y);
      StepFrames(1);
      ExpectAtRest(before, "a hold on the settings window, released");
      GameController::Instance()->windowMgr()->CloseAllWindow();
      StepFrames(10);
    }

    // Every button on this side of the screen takes its click and its hold, even with the ring
    // put right under it: nothing aims, fires or lights the ring.
    for (Target& t : Targets(fh)) {
      const auto [x, y] = Centre(t.box);
      if ((x < screen.x1 / 2) != (side == ZvLib::JoyStickType::Left)) continue;
      int clicks = 0;
      t.countClicks([&clicks] { ++clicks; });
      const Vector3 at = GameCamera().ScreenToWorldPoint({float(x), float(fh - y), 10});
      const Vector3 ring = Ring()->transform()->position();
      Stick()->transform()->SetPosition(Stick()->transform()->position() + Vector3{at.x - ring.x, at.y - ring.y, 0});
      ASSERT_TRUE(Stick()->inSelf({float(x), float(fh - y), 0})) << t.name;
      const Look before = LookNow();
      Click(x, y);
      ExpectAtRest(before, "a click on " + t.name);
      // Held past the frames of a tap: from its third frame on a touch presses.
      Push(SDL_MOUSEMOTION, x, y);
      Push(SDL_MOUSEBUTTONDOWN, x, y);
      StepFrames(3);
      ExpectAtRest(before, "a hold on " + t.name);
      Push(SDL_MOUSEBUTTONUP, x, y);
      StepFrames(1);
      EXPECT_EQ(clicks, 2) << t.name << " did not take its click and its hold";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, JoystickScreens,
                         ::testing::Values(Shape{1280, 720}, Shape{1920, 1080}, Shape{2340, 1080}, Shape{1024, 768}),
                         ShapeName);

}  // namespace
