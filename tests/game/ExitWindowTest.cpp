// The whole client in a real window against the development server (in this process, on
// loopback): it reaches the hall, quick-starts into a room, and the main panel's exit button
// asks the question; Yes leaves the room and the hall shows again. Frames are written as PNGs
// to the temporary folder for a look.
#include <gtest/gtest.h>

#include "ClientWindowFixture.h"
#include "data/DataUser.h"
#include "game/scene/GameController.h"
#include "game/scene/GameMainPanel.h"

namespace {

using namespace engine;

class ExitWindow : public gamewindow::ClientWindow {};

TEST_F(ExitWindow, TheExitButtonAsksAndYesLeavesTheRoomForTheHall) {
  Open();
  if (!Opened()) return;
  ASSERT_TRUE(ZvLib::BeginClientRun({"EnterGame", "btnStart"}));
  // The server's new guest would be sent to the practice room on arrival in the hall; this
  // one plays as someone who has been here before and quick-starts instead.
  ASSERT_TRUE(StepUntil([] { return ZvData::DataUser::Instance()->uin() != 0; })) << "no login";
  ZvData::DataUser::Instance()->isNewUser(false);
  ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
  StepFrames(30);
  auto* panel = dynamic_cast<BaseGameMainPanel*>(GameController::Instance()->GameMainUI());
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->btnExit(), nullptr);
  Save("fish_exit_room.png");
  auto room = window_->lastFrame();
  ASSERT_TRUE(room);

  panel->btnExit()->Press();
  ZvButton* yes = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (yes = ActiveButton("btnOK")) != nullptr; })) << "no question";
  StepFrames(5);
  Save("fish_exit_question.png");
  auto asked = window_->lastFrame();
  // The question box is drawn over the room, in the middle of the screen.
  int changed = 0;
  for (int y = 260; y < 460; ++y)
    for (int x = 440; x < 840; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * room->width + x) * 4;
      const int d = std::abs(room->rgba[i] - asked->rgba[i]) +
                    std::abs(room->rgba[i + 1] - asked->rgba[i + 1]) +
                    std::abs(room->rgba[i + 2] - asked->rgba[i + 2]);
      changed += d > 60;
    }
  EXPECT_GT(changed, 20000);
  // Still in the room until Yes.
  EXPECT_EQ(Scene(), ZvLib::SCENE::GAME);

  yes->Press();
  ASSERT_TRUE(StepUntil(InTheHall)) << "not back in the hall";
  EXPECT_TRUE(StepUntil([] { return !GameController::isInGame(); })) << "the room stayed";
  EXPECT_TRUE(server_.LogContains("OUTGAMEREQUEST"));
  StepFrames(30);
  Save("fish_exit_hall.png");
  EXPECT_NE(SceneObject::Find("RoomList"), nullptr);
}

}  // namespace
