// The bank and the mailbox in a real window over the hall: the drop-down of earlier receivers
// lies over the amount field and a click anywhere on a row chooses that receiver, through a game
// server on loopback; the mail's button says what it does for the first mail shown as for any
// later one. Frames are written as PNGs next to the test program for a look.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../net/NetTestUtil.h"
#include "HallWindowFixture.h"
#include "app/hall/BankWindow.h"
#include "app/hall/MailWindow.h"
#include "config/LanguageManager.h"
#include "data/DataUser.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "handlers/PacketRegistration.h"
#include "net/NetManager.h"
#include "net/PacketManager.h"
#include "protocol/Messages.h"
#include "support/LoopbackPeer.h"
#include "ui/UITable.h"
#include "ui/WindowManager.h"

namespace {

using engine::SceneObject;
using fishtest::LoopbackPeer;
namespace FS = FishStructs;

class BankMailWindow : public halltest::HallWindowFixture {
 protected:
  void TearDown() override {
    ZvLib::PacketManager::Instance()->Release();
    ZvData::DataUser::Instance()->Clear();
    HallWindowFixture::TearDown();
  }
  bool StepUntil(const std::function<bool()>& done) {
    return fishtest::PollUntil(done, [this] { Step(1); });
  }
  static std::string Dir() { return std::filesystem::current_path().string(); }
};

// The game server of the bank: one gift given earlier, to 777, who is Lily.
std::vector<std::vector<std::uint8_t>> BankServer(const LoopbackPeer::Frame& f) {
  if (f.id == FS::protoPresentRecordRequest::kId) {
    FS::protoPresentRecordRequest ask(f.bytes);
    FS::protoPresentRecordResponse records;
    records.type = ask.type;
    if (ask.type == static_cast<std::uint32_t>(ZvData::PresentRecodeType::Type_Give_Gold))
      records.infoList.push_back({777, "Lily", 1700000000u, 20000});
    return {LoopbackPeer::Pack(records)};
  }
  if (f.id == FS::protoQueryUserInfoRequest::kId) {
    FS::protoQueryUserInfoRequest ask(f.bytes);
    FS::protoQueryUserInfoResponse card;
    card.uin = ask.uin;
    if (ask.uin == 777) card.nick = "Lily";
    return {LoopbackPeer::Pack(card)};
  }
  return {};
}

TEST_F(BankMailWindow, AnEarlierReceiverLiesOverTheAmountAndAClickOnItsRowChoosesIt) {
  std::string why;
  ASSERT_TRUE(OpenHallHost(why)) << why;
  AddEventSystem();
  WindowManager::RegistWindow("BankWindow", "UIPanel/BankWindow");
  ZvData::DataUser::Instance()->uin(4242);
  ZvData::DataUser::Instance()->coin(1000000);

  LoopbackPeer game(fishtest::kCheckCode);
  game.SetResponder(BankServer);
  ZvLib::PacketManager::Instance()->Release();
  ZvPacket::RegisterAllPackets(*ZvLib::PacketManager::Instance());
  ZvLib::INetManager* net = ZvLib::NetManager::Instance();
  net->Connect(LoopbackPeer::kPrimaryHost, game.port(), ZvLib::ServerType::GAME_SERVER, false);
  ASSERT_TRUE(StepUntil([&] { return net->IsConn(ZvLib::ServerType::GAME_SERVER); }));

  std::vector<std::string> errors;
  ASSERT_TRUE(fishtest::InstantiateHall(errors));
  Step(2);
  ASSERT_NE(WindowManager::AddWindow<BankWindow>(CreateWinMode::CloseCurWin), nullptr);
  Step(3);
  const std::string give = "window/BankGivePanel/GiveInfo/";
  SceneObject* history = Child("BankWindow", (give + "GiveID/BtnGiveIDHistory").c_str());
  ASSERT_NE(history, nullptr);
  const Box button = ScreenBox(history, window_->lastFrame()->height);
  Click((button.x0 + button.x1) / 2, (button.y0 + button.y1) / 2);

  auto* table = ZvLib::Extension::FindChild<UITable>(SceneObject::Find("BankWindow")->transform(),
                                                     give + "GiveID/GiveIDHistoryList/Viewport/Content");
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(StepUntil([&] { return table->cell(0) && table->cell(0)->hasItem(); }));
  Step(3);
  SceneObject* row = ZvLib::Extension::FindChildObj(table->cell(0)->itemObject()->transform(), "BtnBack");
  ASSERT_NE(row, nullptr);
  auto shown = window_->lastFrame();
  window_->SaveLastFrame(Dir() + "/bank_receivers.png");
  // The row shows its own blue from top to bottom left and right of its label, not the white
  // amount field that lies in the same place.
  const Box box = ScreenBox(row, shown->height);
  const int quarter = (box.x1 - box.x0) / 4;
  auto rowBlue = [](int, int) { return std::array<int, 3>{28, 76, 124}; };
  EXPECT_GT(Matching(*shown, {box.x0, box.y0, box.x0 + quarter, box.y1}, rowBlue), 0.9);
  EXPECT_GT(Matching(*shown, {box.x1 - quarter, box.y0, box.x1, box.y1}, rowBlue), 0.9);

  // A click in the middle of the row asks for that player and chooses them.
  auto* panel = ZvLib::Extension::FindChild<BankGivePanel>(SceneObject::Find("BankWindow")->transform(),
                                                           "window/BankGivePanel");
  ASSERT_NE(panel, nullptr);
  Click((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
  ASSERT_TRUE(StepUntil([&] { return panel->selectUin() == 777; }));
  Step(2);
  window_->SaveLastFrame(Dir() + "/bank_receiver_chosen.png");
  auto* nick =
      ZvLib::Extension::FindChild<engine::ui::Text>(panel->transform(), "GiveInfo/GiveID/BtnNick/ZvText");
  auto* id =
      ZvLib::Extension::FindChild<engine::ui::InputField>(panel->transform(), "GiveInfo/GiveID/InputID");
  ASSERT_TRUE(nick && id);
  EXPECT_EQ(nick->text(), "Lily");
  EXPECT_EQ(id->text(), "777");
  EXPECT_FALSE(Child("BankWindow", (give + "GiveID/GiveIDHistoryList").c_str())->activeSelf());
  net->DisConnect(ZvLib::ServerType::GAME_SERVER);
}

// The detail panel comes into view with the first mail shown, so its button's keyed word starts
// a frame after the panel set the button's label: the label must still be the panel's.
TEST_F(BankMailWindow, TheMailButtonClaimsOnlyWhatAMailGives) {
  std::string why;
  ASSERT_TRUE(OpenHallHost(why)) << why;
  WindowManager::RegistWindow("MailWindow", "UIPanel/MailWindow");
  ZvData::DataUser::Instance()->nick("Tester");
  std::vector<std::string> errors;
  ASSERT_TRUE(fishtest::InstantiateHall(errors));
  Step(2);

  struct Case {
    const char* what;
    std::int32_t coin;
    std::string items;
    int label;
  };
  const Case cases[] = {
      {"nothing", 0, "", ZvLib::LanguageKeyDefine::Confirm},
      {"items 0", 0, "0", MailInfoPanel::kClaimText},
      {"coins", 500, "", MailInfoPanel::kClaimText},
  };
  std::map<std::string, std::vector<std::uint8_t>> drawn;  // the label's pixels per case
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window each time: its mail is the first it shows.
    ASSERT_NE(WindowManager::AddWindow<MailWindow>(CreateWinMode::CloseCurWin), nullptr);
    Step(2);
    FS::NewMailInfo mail;
    mail.mail_id = 9;
    mail.title = "Greetings";
    mail.sender_name = "Reef office";
    mail.send_time = "20240102030405";
    IMailService* mails = MailManager::Instance();
    mails->SetMailList({mail});
    ZvData::CurrentMailInfo info;
    info.id = 9;
    info.content = "Welcome to the reef.";
    info.coin = c.coin;
    info.items = c.items;
    mails->OnRecvReadMailRsp(info);
    Step(3);
    auto frame = window_->lastFrame();
    window_->SaveLastFrame(Dir() + "/mail_button_" + std::to_string(&c - cases) + ".png");
    SceneObject* label = Child("MailWindow", "window/MailInfoPanel/Window/BtnSure/Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->text(), ZvLib::LanguageManager::getValue(c.label));
    const Box b = ScreenBox(label, frame->height);
    std::vector<std::uint8_t>& pixels = drawn[c.what];
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x)
        for (int k = 0; k < 3; ++k)
          pixels.push_back(frame->rgba[(static_cast<std::size_t>(y) * frame->width + x) * 4 + k]);
  }
  // The screen shows the same word on both buttons that claim, and another on the one that
  // does not.
  auto differing = [&](const char* a, const char* b) {
    int n = 0;
    for (std::size_t i = 0; i < drawn[a].size(); i += 3)
      n += std::abs(drawn[a][i] - drawn[b][i]) + std::abs(drawn[a][i + 1] - drawn[b][i + 1]) +
               std::abs(drawn[a][i + 2] - drawn[b][i + 2]) >
           60;
    return n;
  };
  EXPECT_LT(differing("items 0", "coins"), 10);
  EXPECT_GT(differing("nothing", "coins"), 100);
}

}  // namespace
