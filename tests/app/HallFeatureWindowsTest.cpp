// The hall's feature windows over the hall, built from their templates. Mail: the list answer
// fills the rows and opens the first mail, the read answer fills the reward slots, and the
// button removes the mail and shows the empty-box notice. Rank: medals, places and the own row.
#include <gtest/gtest.h>

#include "support/HallSetup.h"

#include <vector>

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
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/Manager.h"
#include "framework/testing/FakeMainController.h"
#include "ui/ScreenInfo.h"
#include "ui/WindowManager.h"
#include "ui/ZvButton.h"

namespace {

using ZvLib::Extension;

class HallWindowFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    fishtest::UseCheckoutPackage();
    fishtest::InstallHallManagers();
    WindowManager::RegistWindow("MailWindow", "UIPanel/MailWindow");
    WindowManager::RegistWindow("RankWindow", "UIPanel/RankWindow");
    ZvData::DataUser::Instance()->nick("Tester");
    ZvData::DataMail::Instance()->Clear();
    std::vector<std::string> errors;
    ASSERT_TRUE(fishtest::InstantiateHall(errors));
    host_.Step(2);
  }
  void TearDown() override {
    fishtest::ReleaseHall();
  }
  static FishStructs::NewMailInfo Mail(std::uint32_t id, const std::string& title) {
    FishStructs::NewMailInfo m;
    m.mail_id = id;
    m.title = title;
    m.sender_name = "Admin";
    m.send_time = "20240102030405";
    return m;
  }
  engine::SceneObject* Part(const char* path) { return Extension::FindChildObj(window_->transform(), path); }

  engine::testing::TestHost host_;
  engine::SceneObject* window_ = nullptr;
};

TEST_F(HallWindowFlow, ListOpensTheFirstMailAndTheButtonClaimsIt) {
  ASSERT_NE(WindowManager::AddWindow<MailWindow>(CreateWinMode::CloseCurWin), nullptr);
  host_.Step(2);
  window_ = engine::SceneObject::Find("MailWindow");
  ASSERT_NE(window_, nullptr);

  MailManager::Instance()->SetMailList({Mail(11, "First"), Mail(12, "Second")});
  host_.Step(3);
  EXPECT_FALSE(Part("window/NonMailNotify")->activeSelf());
  auto rows = Part("window/MailList/Content")->GetComponentsInChildren<MailItemPanel>();
  ASSERT_EQ(rows.size(), 2u);
  auto* title = Extension::FindChild<engine::ui::Text>(rows[0]->transform(), "MailTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "First");
  EXPECT_TRUE(ZvData::DataMail::Instance()->GetMailList()[0]->isSelected);
  EXPECT_FALSE(ZvData::DataMail::Instance()->GetMailList()[1]->isSelected);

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
  sure->selfOnClick();
  host_.Step(3);
  EXPECT_FALSE(Part("window/MailInfoPanel/Window")->activeSelf());
  ASSERT_EQ(ZvData::DataMail::Instance()->GetMailCount(), 1u);
  EXPECT_EQ(ZvData::DataMail::Instance()->GetMailList()[0]->mailId, 12u);
  EXPECT_TRUE(ZvData::DataMail::Instance()->GetMailList()[0]->isSelected);

  MailManager::Instance()->SetMailList({});
  host_.Step(2);
  EXPECT_TRUE(Part("window/NonMailNotify")->activeSelf());
  EXPECT_FALSE(Part("window/MailList/Content")->activeSelf());
}

FishStructs::WealthRankInfo Ranked(std::uint32_t uin, std::uint64_t wealth) {
  FishStructs::WealthRankInfo r;
  r.uin = uin;
  r.nick = "p" + std::to_string(uin);
  r.pic = uin == 4 ? "no such head" : "";
  r.wealth = wealth;
  return r;
}

TEST_F(HallWindowFlow, RankShowsMedalsPlacesAndTheOwnPlace) {
  ZvData::DataUser::Instance()->uin(4);
  ASSERT_NE(WindowManager::AddWindow<RankWindow>(CreateWinMode::CloseCurWin), nullptr);
  host_.Step(2);
  window_ = engine::SceneObject::Find("RankWindow");
  ASSERT_NE(window_, nullptr);
  EXPECT_TRUE(Part("window/NoRank")->activeSelf());

  IRankService* rank = RankManager::Instance();
  const auto gold = static_cast<std::int32_t>(ZvData::RankType::GOLD);
  rank->RecvRankList(
      {Ranked(1, 900), Ranked(2, 800), Ranked(3, 700), Ranked(4, 600), Ranked(5, 500), Ranked(4, 1)}, gold);
  host_.Step(3);
  EXPECT_FALSE(Part("window/NoRank")->activeSelf());
  auto* own = Extension::FindChild<engine::ui::Text>(window_->transform(), "window/RankTitle");
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->gameObject()->activeSelf());
  EXPECT_EQ(own->text(), "4");
  auto rows = Part("window/Rank/TableList/Viewport/Content")->GetComponentsInChildren<RankItemCell>();
  ASSERT_GE(rows.size(), 5u);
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
  EXPECT_EQ(rank->GetRankByUin(ZvData::RankType::GOLD, 4), 0);
  EXPECT_TRUE(Part("window/NoRank")->activeSelf());
  EXPECT_FALSE(own->gameObject()->activeSelf());
  EXPECT_EQ(RankItemCell::MedalOf(2), "Image_Medal02");
  EXPECT_EQ(RankItemCell::MedalOf(4), "");
}

}  // namespace
