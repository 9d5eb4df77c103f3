// The game scene's panels in a real window, with the message box the client registers: an
// experience room with five minutes left shows its buttons, the time left and its entry notice;
// after a minute without action the idle countdown appears over the room and over the notice
// left open; the button list starts folded and the menu toggle unfolds it. The frames are
// written as PNGs to the temporary folder for a look.
#include <filesystem>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "engine/io/Template.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "game/scene/GameController.h"
#include "game/scene/GameMainPanel.h"
#include "game/scene/IdleCountdown.h"
#include "ui/MessageNotify.h"
#include "ui/OverlayServices.h"
#include "ui/ZvButton.h"

namespace {

using namespace engine;
using gamewindow::GameWindow;
using sdltest::ChangedIn;

TEST_F(GameWindow, TheExperiencePanelShowsItsTimeAndTheIdleCountdownAppearsAfterAMinute) {
  Open();
  ZvLib::RegisterOverlayServices();
  ZvLib::Manager::Instance()->MgrList()->Init(SceneObject::Create("GlobalManagers"));
  ZvData::DataGame::Instance()->Clear();
  auto* room = dynamic_cast<ZvData::RoomInfo*>(ZvData::DataGame::Instance()->room());
  ASSERT_NE(room, nullptr);
  room->roomType(ZvData::RoomType::Experience);
  room->leftTime(300);
  auto tpl = Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(tpl);
  std::vector<std::string> errors;
  ASSERT_TRUE(Instantiate(*tpl, nullptr, &errors));
  EXPECT_TRUE(errors.empty()) << errors.front();
  Step(3);
  auto* panel = dynamic_cast<ExperienceGameMainPanel*>(GameController::Instance()->GameMainUI());
  ASSERT_NE(panel, nullptr);
  auto* time = SceneObject::Find("ExpTime");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->transform()->Find("Text")->gameObject()->GetComponent<ui::Text>()->text(), "5:00");
  // The room's entry notice; the player leaves it open.
  ASSERT_TRUE(MessageNotify::IsCreatedInstance());
  MessageNotify* box = MessageNotify::Instance();
  ASSERT_TRUE(box->gameObject()->activeInHierarchy());
  const std::string dir = std::filesystem::temp_directory_path().string();
  window_->SaveLastFrame(dir + "/fish_panels_a.png");
  auto before = window_->lastFrame();
  ASSERT_TRUE(before);

  // A minute and a second without action, in frames of a quarter second.
  for (int i = 0; i < 61 * 4; ++i) {
    clock_->Advance(0.25);
    host_->Step();
  }
  window_->SaveLastFrame(dir + "/fish_panels_b.png");
  auto after = window_->lastFrame();
  auto counters = FindObjectsOfType<CountDownMgr>();
  ASSERT_EQ(counters.size(), 1u);
  EXPECT_TRUE(counters[0]->isShowing());
  EXPECT_EQ(time->transform()->Find("Text")->gameObject()->GetComponent<ui::Text>()->text(), "3:59");
  // The countdown's plate in the upper middle of the screen (y grows downwards), drawn over the
  // notice.
  EXPECT_GT(ChangedIn(*before, *after, {260, 180, 1020, 240}), 15000);

  // The notice's button closes it.
  auto* confirm = ZvLib::Extension::FindChild<ZvButton>(box->transform(), "window/Icon/btnConfirm");
  ASSERT_NE(confirm, nullptr);
  confirm->Press();
  Step(2);
  ASSERT_FALSE(box->gameObject()->activeInHierarchy());
  auto entered = window_->lastFrame();

  // The button list starts folded: beside the menu toggle the screen is the same without it.
  auto* list = SceneObject::Find("BtnListPanel");
  ASSERT_NE(list, nullptr);
  list->SetActive(false);
  Step(1);
  EXPECT_LT(ChangedIn(*entered, *window_->lastFrame(), {1160, 230, 1260, 610}), 200);
  list->SetActive(true);
  Step(1);

  // The menu toggle unfolds the list from the right edge, and folds it away again.
  auto* toggle = SceneObject::Find("BtnListShow");
  ASSERT_NE(toggle, nullptr);
  toggle->GetComponent<ZvButton>()->Press();
  Step(12);
  window_->SaveLastFrame(dir + "/fish_panels_c.png");
  EXPECT_GT(ChangedIn(*entered, *window_->lastFrame(), {1160, 230, 1260, 610}), 8000);
  toggle->GetComponent<ZvButton>()->Press();
  Step(12);
  EXPECT_LT(ChangedIn(*entered, *window_->lastFrame(), {1160, 230, 1260, 610}), 2000);
}

}  // namespace
