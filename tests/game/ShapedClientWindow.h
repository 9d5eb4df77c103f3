// The whole client in windows of the shapes players have (4:3, 16:9, a wide phone screen): the
// cases and their names, the way into the hall and into a room where the server's bots sit, and
// where the room's buttons lie on the drawn frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../sdl/FramePixels.h"
#include "ClientWindowFixture.h"
#include "framework/Extension.h"
#include "game/shooting/UserSeats.h"

namespace gamewindow {

inline engine::SceneObject* Child(engine::SceneObject* root, const char* path) {
  return root ? ZvLib::Extension::FindChildObj(root->transform(), path) : nullptr;
}

class ShapedClientWindow : public ClientWindow, public ::testing::WithParamInterface<Shape> {
 protected:
  // Logs in as a player who has been here before (a new guest would be sent into the practice
  // room) and waits for the hall's first frames.
  void ReachTheHall() {
    ASSERT_TRUE(EnterTheHallAsAReturningPlayer()) << "no hall" << ServerLog();
    StepFrames(30);
  }
  // The design screen's scale on this window: its fixed side matches the design's.
  float Scale() const { return std::min(GetParam().width / 1280.f, GetParam().height / 720.f); }

  // From the hall by quick start into a room, until `seated` seats (the player's and the
  // server's bots') show their players' names.
  void EnterARoom(int seated) {
    ASSERT_NE(ActiveButton("btnStart"), nullptr);
    ActiveButton("btnStart")->Press();
    ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
    UserSeatPanel* panel = UserSeatPanel::instance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(StepUntil([&] {
      int filled = 0;
      for (UserSeat s : kSeats)
        if (BaseSeatInfo* v = panel->seatView(s); v && v->uin() != 0 && !v->nameText()->text().empty())
          ++filled;
      return filled >= seated;
    })) << "the bots never sat down";
  }

  // A window of the case's shape with the client in a room where `seated` seats show their
  // players. False when the window could not open at that size (the test is skipped) or the way
  // in failed (the test has failed): the caller returns.
  bool OpenInARoom(int seated) {
    Open(GetParam().width, GetParam().height);
    if (!Opened()) return false;
    ReachTheHall();
    if (HasFatalFailure()) return false;
    EnterARoom(seated);
    return !HasFatalFailure();
  }

  // The room's buttons shown on the frame, by their paths under "GamePanels": exit, auto-fire,
  // shop and lock-on on the left, the practice room's clock at the top, the menu and its list on
  // the right (the list last).
  static std::vector<std::pair<std::string, sdltest::Box>> RoomButtons(int frameHeight) {
    std::vector<std::pair<std::string, sdltest::Box>> boxes;
    engine::SceneObject* panels = engine::SceneObject::Find("GamePanels");
    EXPECT_NE(panels, nullptr);
    for (const char* path : {"GameMainPanel/BtnExit", "GameMainPanel/LeftListPanel/AutoFire",
                             "GameMainPanel/LeftListPanel/BtnRecharge", "GameMainPanel/LeftListPanel/BtnLock",
                             "GameMainPanel/ExpTime", "BtnListShow", "BtnListPanel"}) {
      engine::SceneObject* button = Child(panels, path);
      EXPECT_NE(button, nullptr) << path;
      if (button && button->activeInHierarchy()) boxes.emplace_back(path, sdltest::ScreenBox(button, frameHeight));
    }
    return boxes;
  }

  static constexpr UserSeat kSeats[] = {UserSeat::leftTop, UserSeat::rightTop, UserSeat::rightBottom,
                                        UserSeat::leftBottom};
};

}  // namespace gamewindow
