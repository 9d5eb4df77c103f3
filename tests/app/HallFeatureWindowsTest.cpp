// The hall's feature windows over the hall, built from their templates. Mail: the list answer
// fills the rows and opens the first mail, the read answer fills the reward slots, and the
// button removes the mail and shows the empty-box notice. Rank: medals, places and the own row.
// Bank: the rules' texts and the Give button's rule, the record tabs and the earlier receivers.
#include <gtest/gtest.h>

#include "support/HallSetup.h"

#include <vector>

#include "app/hall/BankWindow.h"
#include "app/hall/HallController.h"
#include "app/hall/HallWiring.h"
#include "app/hall/MailWindow.h"
#include "app/hall/RankWindow.h"
#include "app/startup/StartupRun.h"
#include "config/LanguageManager.h"
#include "data/DataMail.h"
#include "data/DataUser.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "framework/ZvFormat.h"
#include "framework/Manager.h"
#include "framework/testing/FakeMainController.h"
#include "ui/ScreenInfo.h"
#include "ui/WindowManager.h"
#include "ui/ZvButton.h"

namespace {

using ZvLib::Extension;

// Fixture for the windows tested without a server: each test builds the whole hall, opens one
// window over it and hands the answers straight to the managers or the event system. The host is
// then stepped a few frames before anything is checked, because the windows are read as they stand
// after those frames.
class HallWindowFlow : public ::testing::Test {
 protected:
  // The window names are registered with their template paths here, so the tests can open the
  // windows by type or by name. The data singletons outlive a single test, which is why the nick
  // is set and the mail list cleared each time; otherwise mails of an earlier test could still be
  // in the list.
  void SetUp() override {
    fishtest::UseCheckoutPackage();
    fishtest::InstallHallManagers();
    WindowManager::RegistWindow("MailWindow", "UIPanel/MailWindow");
    WindowManager::RegistWindow("RankWindow", "UIPanel/RankWindow");
    WindowManager::RegistWindow("BankWindow", "UIPanel/BankWindow");
    ZvData::DataUser::Instance()->nick("Tester");
    ZvData::DataMail::Instance()->Clear();
    std::vector<std::string> errors;
    ASSERT_TRUE(fishtest::InstantiateHall(errors));
    host_.Step(2);
  }
  // gtest calls this even when the assertion in SetUp fails, and before the fixture's members are
  // destroyed, so the hall is released while host_ still exists.
  void TearDown() override {
    fishtest::ReleaseHall();
  }
  // Only id and title vary, so a row is told apart by its title and a data entry by its id.
  static FishStructs::NewMailInfo Mail(std::uint32_t id, const std::string& title) {
    FishStructs::NewMailInfo m;
    m.mail_id = id;
    m.title = title;
    m.sender_name = "Admin";
    m.send_time = "20240102030405";
    return m;
  }
  // Looks up a path below the root of the open window. window_ must be set first, since it is
  // dereferenced unchecked. Inactive objects are found too, which the checks for hidden parts rely
  // on.
  engine::SceneObject* Part(const char* path) { return Extension::FindChildObj(window_->transform(), path); }

  engine::testing::TestHost host_;
  // Not owned: it points into the scene, and each test sets it after opening its window.
  engine::SceneObject* window_ = nullptr;
};

// Follows one box through its states: two mails listed, the first selected, its content answered,
// the mail claimed, and finally an empty list.
TEST_F(HallWindowFlow, ListOpensTheFirstMailAndTheButtonClaimsIt) {
  ASSERT_NE(WindowManager::AddWindow<MailWindow>(CreateWinMode::CloseCurWin), nullptr);
  host_.Step(2);
  window_ = engine::SceneObject::Find("MailWindow");
  ASSERT_NE(window_, nullptr);

  // Two mails are needed so that one is left to take over the selection after the claim.
  MailManager::Instance()->SetMailList({Mail(11, "First"), Mail(12, "Second")});
  host_.Step(3);
  EXPECT_FALSE(Part("window/NonMailNotify")->activeSelf());
  auto rows = Part("window/MailList/Content")->GetComponentsInChildren<MailItemPanel>();
  ASSERT_EQ(rows.size(), 2u);
  auto* title = Extension::FindChild<engine::ui::Text>(rows[0]->transform(), "MailTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "First");
  // The selection is kept in the mail data, so it is checked there and not only on the row's look.
  EXPECT_TRUE(ZvData::DataMail::Instance()->GetMailList()[0]->isSelected);
  EXPECT_FALSE(ZvData::DataMail::Instance()->GetMailList()[1]->isSelected);

  // The id is that of the selected mail. The three kinds of reward take the slots in order: 500
  // coins in slot 0, 20 money in slot 1, and the item entry in slot 2, which shows the 3 after the
  // colon.
  ZvData::CurrentMailInfo info;
  info.id = 11;
  info.content = "Hello";
  info.coin = 500;
  info.money = 20;
  info.items = "1001:3";
  MailManager::Instance()->OnRecvReadMailRsp(info);
  host_.Step(1);
  ASSERT_TRUE(Part("window/MailInfoPanel/Window")->activeSelf());
  const char* counts[] = {"500", "20", "3"};
  // There are four slots but three rewards, so slot 3 must be hidden. The i < 3 test below also
  // keeps the index inside counts.
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject* slot =
        Part(("window/MailInfoPanel/Window/NormalReward/NormalReward" + std::to_string(i)).c_str());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->activeSelf(), i < 3) << i;
    if (i < 3)
      EXPECT_EQ(Extension::FindChild<engine::ui::Text>(slot->transform(), "ZvText")->text(), counts[i]);
  }
  auto* label = Extension::FindChild<engine::ui::Text>(window_->transform(),
                                                       "window/MailInfoPanel/Window/MailInfoLabel");
  EXPECT_EQ(label->text(),
            ZvLib::LanguageManager::getValue(MailInfoPanel::kGreeting) + "Tester:\n     Hello");

  auto* sure = Extension::FindChild<ZvButton>(window_->transform(), "window/MailInfoPanel/Window/BtnSure");
  ASSERT_NE(sure, nullptr);
  // No claim answer is fed after this click, yet mail 11 must leave the list: the removal does not
  // wait for one.
  sure->selfOnClick();
  host_.Step(3);
  EXPECT_FALSE(Part("window/MailInfoPanel/Window")->activeSelf());
  // Mail 12 moves up to index 0 and becomes the selected one. The detail panel stays hidden
  // meanwhile, as no read answer for mail 12 has come.
  ASSERT_EQ(ZvData::DataMail::Instance()->GetMailCount(), 1u);
  EXPECT_EQ(ZvData::DataMail::Instance()->GetMailList()[0]->mailId, 12u);
  EXPECT_TRUE(ZvData::DataMail::Instance()->GetMailList()[0]->isSelected);

  MailManager::Instance()->SetMailList({});
  host_.Step(2);
  EXPECT_TRUE(Part("window/NonMailNotify")->activeSelf());
  EXPECT_FALSE(Part("window/MailList/Content")->activeSelf());
}

// Builds one entry of a rank answer. Only account 4, the player's own in the test below, carries a
// picture name; the others leave it empty, so one list covers both cases.
FishStructs::WealthRankInfo Ranked(std::uint32_t uin, std::uint64_t wealth) {
  FishStructs::WealthRankInfo r;
  r.uin = uin;
  r.nick = "p" + std::to_string(uin);
  r.pic = uin == 4 ? "no such head" : "";
  r.wealth = wealth;
  return r;
}

TEST_F(HallWindowFlow, RankShowsMedalsPlacesAndTheOwnPlace) {
  // The own place is found by comparing account numbers, so the player's number is set before any
  // list arrives.
  ZvData::DataUser::Instance()->uin(4);
  ASSERT_NE(WindowManager::AddWindow<RankWindow>(CreateWinMode::CloseCurWin), nullptr);
  host_.Step(2);
  window_ = engine::SceneObject::Find("RankWindow");
  ASSERT_NE(window_, nullptr);
  EXPECT_TRUE(Part("window/NoRank")->activeSelf());

  IRankService* rank = RankManager::Instance();
  const auto gold = static_cast<std::int32_t>(ZvData::RankType::GOLD);
  // Account 4 is in the list twice, fourth with 600 and sixth with 1. The first entry decides the
  // own place, so 4 is expected and not 6.
  rank->RecvRankList(
      {Ranked(1, 900), Ranked(2, 800), Ranked(3, 700), Ranked(4, 600), Ranked(5, 500), Ranked(4, 1)}, gold);
  host_.Step(3);
  EXPECT_FALSE(Part("window/NoRank")->activeSelf());
  auto* own = Extension::FindChild<engine::ui::Text>(window_->transform(), "window/RankTitle");
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->gameObject()->activeSelf());
  EXPECT_EQ(own->text(), "4");
  // The place shows after its label, in the player's language.
  auto* label = Extension::FindChild<engine::ui::Text>(window_->transform(), "window/RankTitle/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->gameObject()->activeInHierarchy());
  EXPECT_EQ(label->text(), ZvLib::LanguageManager::getValue(310104));
  auto rows = Part("window/Rank/TableList/Viewport/Content")->GetComponentsInChildren<RankItemCell>();
  ASSERT_GE(rows.size(), 5u);
  // Row i holds place i + 1: rows 0 to 2 show a medal, rows 3 and 4 a number. The number's text is
  // filled in on the medal rows as well, only hidden, so row 0 still reads "1".
  for (int i = 0; i < 5; ++i) {
    engine::Transform* row = rows[i]->transform();
    const bool medal = i < 3;
    EXPECT_EQ(Extension::FindChildObj(row, "Rank")->activeSelf(), medal) << i;
    EXPECT_EQ(Extension::FindChildObj(row, "RankText")->activeSelf(), !medal) << i;
    EXPECT_EQ(Extension::FindChild<engine::ui::Text>(row, "RankText")->text(), std::to_string(i + 1));
    EXPECT_FALSE(Extension::FindChildObj(row, "Vip")->activeSelf());
  }
  EXPECT_EQ(Extension::FindChild<engine::ui::Text>(rows[3]->transform(), "ActiveTitle")->text(), "600");

  // A second answer replaces the first; without the own uin the player is not ranked.
  rank->RecvRankList({Ranked(9, 10)}, gold);
  host_.Step(3);
  EXPECT_EQ(rank->GetRankList(ZvData::RankType::GOLD).size(), 1u);
  // Place 0 means not ranked, since real places start at 1.
  EXPECT_EQ(rank->GetRankByUin(ZvData::RankType::GOLD, 4), 0);
  EXPECT_TRUE(Part("window/NoRank")->activeSelf());
  EXPECT_FALSE(own->gameObject()->activeSelf());
  // MedalOf takes the place counted from 1, not the row index; a place without a medal gives an
  // empty name.
  EXPECT_EQ(RankItemCell::MedalOf(2), "Image_Medal02");
  EXPECT_EQ(RankItemCell::MedalOf(4), "");
}

// ---- Bank ---------------------------------------------------------------------------------

class BankFlow : public HallWindowFlow {
 protected:
  // Call this before Part or Shown, as it sets window_.
  void OpenBank() {
    ASSERT_NE(WindowManager::AddWindow<WindowBase>("BankWindow", "", CreateWinMode::CloseCurWin), nullptr);
    host_.Step(2);
    window_ = engine::SceneObject::Find("BankWindow");
    ASSERT_NE(window_, nullptr);
  }
  // Plays the server's record answer by sending its event. The kind is set on the answer and on
  // each record; an empty uins stands for an answer without records.
  void Records(ZvData::PresentRecodeType type, const std::vector<std::uint32_t>& uins) {
    ZvData::PresentPropsInfo info;
    info.recordType = type;
    for (std::uint32_t uin : uins) {
      ZvData::PresentPropsRecordInfo r;
      r.uin = uin;
      r.nick = "n" + std::to_string(uin);
      r.recordType = type;
      info.infoList.push_back(r);
    }
    ZvLib::EventSystem::SendEvent(Event_UI::EVT_PRESENT_PROPS_RECORD_RET, info);
    host_.Step(2);
  }
  // Keeps only rows visible in the hierarchy, so hidden rows are not counted and a list under a
  // closed parent gives none. The order is that of the component search, which the history check
  // compares.
  template <typename Row>
  std::vector<Row*> Shown(const char* content) {
    std::vector<Row*> rows;
    for (Row* row : Part(content)->GetComponentsInChildren<Row>())
      if (row->gameObject()->activeInHierarchy()) rows.push_back(row);
    return rows;
  }
  // Only the two values that decide about the Give button vary. The percent value 250 and the
  // limit for one gift are fixed and serve the rule texts.
  static ZvData::PresentPropsCondition Rules(std::uint32_t totalRecharge, std::int64_t fewest) {
    ZvData::PresentPropsCondition cond;
    cond.totalRecharge = totalRecharge;
    cond.reverse1 = fewest;
    cond.reverse2 = 250;
    cond.presentLimitEveryTime = 1000000;
    return cond;
  }
};

TEST_F(BankFlow, TheRulesFillTheirTextsAndGiveNeedsTheRechargeAndTheFewestCoins) {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  user->totalRechge(600);
  user->coin(50000);
  OpenBank();
  auto* give = Extension::FindChild<ZvButton>(window_->transform(), "window/BankGivePanel/GiveInfo/BtnGive");
  ASSERT_NE(give, nullptr);
  ZvLib::EventSystem::SendEvent(Event_UI::recvPresentBarbetteCondNotify, Rules(600, 10000));
  host_.Step(1);
  using ZvLib::LanguageManager;
  // The order matches the labels GiveExplain0 to GiveExplain3: recharge, limit for one gift,
  // fewest coins, percentage. The texts are built from the language table, so the check holds in
  // whichever language is loaded.
  const std::string want[4] = {
      ZvLib::FormatText(LanguageManager::getValue(200428003), 600),
      ZvLib::FormatText(LanguageManager::getValue(200428004),
                        GlobalTool::formateMoney(1000000, GlobalTool::TypeChinessForShort)),
      ZvLib::FormatText(LanguageManager::getValue(200428005), 10000),
      ZvLib::FormatText(LanguageManager::getValue(200428006), BankGivePanel::PercentText(250)),
  };
  for (int i = 0; i < 4; ++i) {
    const std::string path = "window/BankGivePanel/GiveInfo/GiveExplain" + std::to_string(i);
    EXPECT_EQ(Extension::FindChild<engine::ui::Text>(window_->transform(), path)->text(), want[i]) << i;
  }

  // The rules' answer and every coin change decide anew; both conditions must hold.
  struct Case {
    std::uint32_t recharge;
    std::int64_t coins;
    bool enabled;
  };
  // Both limits are inclusive: 600 with 10000 enables the button, while 599 or 9999 alone disables
  // it. The last case shows that plenty of coins does not make up for a missing recharge.
  const std::vector<Case> cases = {
      {600, 50000, true}, {599, 50000, false}, {600, 9999, false}, {600, 10000, true}, {0, 1000000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.recharge) + " " + std::to_string(c.coins));
    // The recharge is set first, because the coin change on the next line makes the window decide
    // again and must see both new values.
    user->totalRechge(c.recharge);
    ZvLib::AccountManger::Get().SetCoin(c.coins);
    host_.Step(1);
    EXPECT_EQ(give->IsInteractable(), c.enabled) << "after the coin change";
    ZvLib::EventSystem::SendEvent(Event_UI::recvPresentBarbetteCondNotify, Rules(600, 10000));
    host_.Step(1);
    EXPECT_EQ(give->IsInteractable(), c.enabled) << "after the rules";
  }
  // The user data is shared by all tests, so the values of the last case are taken back.
  user->totalRechge(0);
  user->coin(0);
}

TEST_F(BankFlow, EachRecordTabShowsItsOwnKindAndTheHistoryOnlyGivenGifts) {
  OpenBank();
  using Type = ZvData::PresentRecodeType;
  // These are the notices for an empty list; both show until an answer with records arrives.
  engine::SceneObject* noReceived = Part("window/BankRecordPanel/ReceivedView/Text");
  engine::SceneObject* noSent = Part("window/BankRecordPanel/SendView/Text");
  ASSERT_TRUE(noReceived && noSent);
  EXPECT_TRUE(noReceived->activeSelf());
  EXPECT_TRUE(noSent->activeSelf());

  Records(Type::Type_Receive_Gold, {7, 9});
  EXPECT_FALSE(noReceived->activeSelf());
  EXPECT_TRUE(noSent->activeSelf());
  EXPECT_EQ(Shown<GiveRecordItemCell>("window/BankRecordPanel/ReceivedView/Content").size(), 2u);
  // A kind of neither tab changes nothing.
  Records(Type::Type_Receive, {});
  EXPECT_FALSE(noReceived->activeSelf());
  Records(Type::Type_Receive_Gold, {});
  EXPECT_TRUE(noReceived->activeSelf());

  // The send tab's answer reaches the closed history list too.
  Records(Type::Type_Give_Gold, {1});
  EXPECT_FALSE(noSent->activeSelf());

  // The earlier receivers come only from the given gifts, each once.
  auto* history = Extension::FindChild<ZvButton>(window_->transform(),
                                                 "window/BankGivePanel/GiveInfo/GiveID/BtnGiveIDHistory");
  ASSERT_NE(history, nullptr);
  history->selfOnClick();
  host_.Step(1);
  const char* list = "window/BankGivePanel/GiveInfo/GiveID/GiveIDHistoryList/Viewport/Content";
  // The list must be open here, or Shown would find no visible row and the check below would say
  // nothing about the filter.
  ASSERT_TRUE(Part("window/BankGivePanel/GiveInfo/GiveID/GiveIDHistoryList")->activeInHierarchy());
  Records(Type::Type_Receive_Gold, {5, 6});
  // The second 7 is dropped and the first positions are kept, giving 7, 9, 3. The received 5 and 6
  // do not appear, nor does the 1 from the earlier given answer, so a new answer replaces the
  // list.
  Records(Type::Type_Give_Gold, {7, 9, 7, 3});
  std::vector<std::string> ids;
  for (GiveIDItemCell* row : Shown<GiveIDItemCell>(list)) {
    auto* id = Extension::FindChild<engine::ui::Text>(row->transform(), "BtnBack/Text");
    // A row without its label puts a readable text in the comparison instead of a null access.
    ids.push_back(id ? id->text() : "<no id text>");
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"7", "9", "3"}));
  // Answers of another kind leave the list as it is.
  Records(Type::Type_Receive_Gold, {5, 6});
  EXPECT_EQ(Shown<GiveIDItemCell>(list).size(), 3u);
}

}  // namespace
