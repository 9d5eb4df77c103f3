// The whole client in a real window against the development server (in this process, on
// loopback): the player quick-starts into a room, shoots at the water, leaves, and the hall's top
// bar and the bank window show the account's balance the room left, on the screen. Frames are
// written as PNGs to the temporary folder for a look.
#include <gtest/gtest.h>

#include <string>

#include "../sdl/FramePixels.h"
#include "../sdl/MouseEvents.h"
#include "ClientWindowFixture.h"
#include "app/hall/BankWindow.h"
#include "app/hall/ReportWindow.h"
#include "data/DataUser.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "game/scene/GameController.h"
#include "game/scene/GameMainPanel.h"
#include "ui/WindowManager.h"

namespace {

using engine::SceneObject;
using ZvLib::Extension;

// Below ten thousand the top bar shows the coins digit by digit, not in tens of thousands.
constexpr std::int64_t kStartCoins = 5000;
constexpr const char* kTopBarCoin = "MainPanel/TopPanel/TopList/GoldCoin/Coin";
constexpr const char* kBankCoin = "window/BankGivePanel/GiveInfo/Tips";

class HallBalanceWindow : public gamewindow::ClientWindow {
 protected:
  void SetUp() override {
    server_.mutableConfig().startCoins = kStartCoins;
    server_.mutableConfig().botCount = 0;  // the own shots and catches alone move the balance
    ClientWindow::SetUp();
  }
  static SceneObject* Node(const char* root, const char* path) {
    SceneObject* r = SceneObject::Find(root);
    return r ? Extension::FindChildObj(r->transform(), path) : nullptr;
  }
  static std::string TextOf(SceneObject* node) {
    auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->text() : "<no text>";
  }
  std::int64_t AccountCoins() { return server_.store()->Get(ZvData::DataUser::Instance()->uin())->coin; }
  int OwnShots() {
    int n = 0;
    for (const auto& line : server_.LogLines()) n += line.find("<- 10009 ") != std::string::npos;
    return n;
  }
  // A balance as shown: its text, its box on the screen and the frame it was drawn in.
  struct Shown {
    std::string text;
    sdltest::Box box{};
    std::shared_ptr<const engine::Picture> frame;
  };
  Shown Show(SceneObject* node) {
    StepFrames(2);
    auto frame = window_->lastFrame();
    return {TextOf(node), sdltest::ScreenBox(node, frame->height), frame};
  }
  // The bank window opened from the hall's button, its own balance once the window has settled.
  Shown OpenBank(const std::string& png) {
    ZvButton* button = nullptr;
    EXPECT_TRUE(StepUntil([&] {
      SceneObject* b = Node("HallCanvas", "MainPanel/ButtonBar/btnBank");
      button = b ? b->GetComponent<ZvButton>() : nullptr;
      return button && button->isActiveAndEnabled() && button->IsInteractable();
    })) << "no bank button";
    if (!button) return {};
    button->Press();
    EXPECT_TRUE(StepUntil([] { return Node("BankWindow", kBankCoin) != nullptr; })) << "no bank window";
    StepFrames(30);
    Save(png);
    return Show(Node("BankWindow", kBankCoin));
  }
  static void CloseBank() {
    if (SceneObject* bank = SceneObject::Find("BankWindow")) bank->GetComponent<BankWindow>()->Close();
  }
};

TEST_F(HallBalanceWindow, AfterARoomTheTopBarAndTheBankShowTheBalanceTheRoomLeft) {
  Open();
  if (!Opened()) return;
  // Not the practice room, whose coins are not kept: an ordinary room, quick-started.
  ASSERT_TRUE(EnterTheHallAsAReturningPlayer()) << "no hall" << ServerLog();
  ASSERT_TRUE(StepUntil([] { return TextOf(Node("HallCanvas", kTopBarCoin)) == "5000"; }))
      << TextOf(Node("HallCanvas", kTopBarCoin));
  StepFrames(30);
  Save("fish_balance_hall_before.png");
  const Shown topBefore = Show(Node("HallCanvas", kTopBarCoin));
  const Shown bankBefore = OpenBank("fish_balance_bank_before.png");
  ASSERT_EQ(bankBefore.text, "5000");
  CloseBank();
  ASSERT_TRUE(StepUntil([] { return SceneObject::Find("BankWindow") == nullptr; })) << "the bank stayed";

  SceneObject* start = Node("HallCanvas", "MainPanel/ButtonBar/btnStart");
  ASSERT_NE(start, nullptr);
  start->GetComponent<ZvButton>()->Press();
  ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
  StepFrames(30);
  // Clicks on the water fire, each shot paid from the account; hits of fish are credited to it.
  for (int k = 0; k < 40 && (OwnShots() < 8 || AccountCoins() == kStartCoins); ++k) {
    Click(640, 300 + 10 * (k % 5));
    StepFrames(8);
  }
  ASSERT_GE(OwnShots(), 8) << "the clicks fired too little";
  StepFrames(60);  // the bullets on their way meet their fish or the edge
  Save("fish_balance_room.png");

  auto* panel = dynamic_cast<BaseGameMainPanel*>(GameController::Instance()->GameMainUI());
  ASSERT_TRUE(panel && panel->btnExit());
  panel->btnExit()->Press();
  ZvButton* yes = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (yes = ActiveButton("btnOK")) != nullptr; })) << "no question";
  yes->Press();
  ASSERT_TRUE(StepUntil(InTheHall)) << "not back in the hall";
  const std::int64_t left = AccountCoins();
  ASSERT_NE(left, kStartCoins) << "the room left the balance where it was: nothing to tell";
  const std::string wanted = std::to_string(left);

  // The top bar takes the account's coins; the drawn number is not the one from before the room.
  SceneObject* topCoin = Node("HallCanvas", kTopBarCoin);
  EXPECT_TRUE(StepUntil([&] { return TextOf(topCoin) == wanted; }))
      << "the top bar shows " << TextOf(topCoin) << ", the account holds " << wanted;
  // The hall opens the game just played by itself; closed, the hall lies as open as before.
  ASSERT_TRUE(StepUntil([] { return SceneObject::Find("ReportDetailWindow") != nullptr; }))
      << "the game's details did not open";
  StepFrames(10);
  SceneObject::Find("ReportDetailWindow")->GetComponent<ReportDetailWindow>()->Close();
  ASSERT_TRUE(StepUntil([] { return SceneObject::Find("ReportDetailWindow") == nullptr; }))
      << "the details stayed";
  StepFrames(30);
  Save("fish_balance_hall_after.png");
  const Shown topAfter = Show(topCoin);
  EXPECT_EQ(topAfter.box.x0, topBefore.box.x0);
  EXPECT_EQ(topAfter.box.y0, topBefore.box.y0);
  EXPECT_GT(sdltest::ChangedIn(*topBefore.frame, *topAfter.frame, topAfter.box), 20)
      << "the top bar still draws the balance from before the room";

  // So does the bank window's own balance.
  const Shown bankAfter = OpenBank("fish_balance_bank_after.png");
  EXPECT_EQ(bankAfter.text, wanted);
  ASSERT_TRUE(bankAfter.frame);
  EXPECT_GT(sdltest::ChangedIn(*bankBefore.frame, *bankAfter.frame, bankAfter.box), 20)
      << "the bank still draws the balance from before the room";
}

}  // namespace
