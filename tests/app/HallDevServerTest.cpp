// The hall's mail, gifts, rank, records, notices and broadcast bar against the development
// server on loopback: the whole client runs from its start scene, every frame advances the
// virtual clock by one frame time, paced against real time (see Pace.h) so that the client's
// time-outs never outrun the server, and the real sockets are polled between frames; a wait's
// real-time deadline only ends a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/hall/BankWindow.h"
#include "app/hall/HallController.h"
#include "app/hall/MailWindow.h"
#include "app/hall/NewBroadcastMgr.h"
#include "app/hall/NoticeWindow.h"
#include "app/hall/RankWindow.h"
#include "app/hall/ReportWindow.h"
#include "app/login/LoginAccount.h"
#include "app/startup/MainController.h"
#include "app/startup/StartupRun.h"
#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "data/DataGame.h"
#include "data/DataMail.h"
#include "data/DataNewBroadcast.h"
#include "data/DataUser.h"
#include "engine/android/Activity.h"
#include "engine/device/KeyStore.h"
#include "engine/io/Prefs.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/Utility/SettingTool.h"
#include "game/scene/GameController.h"
#include "handlers/GameRoomRequests.h"
#include "net/NetworkReachability.h"
#include "resources/LoadSceneManager.h"
#include "resources/ResourceManager.h"
#include "support/DevServer.h"
#include "support/Pace.h"
#include "support/TempStores.h"
#include "ui/MessageNotify.h"
#include "ui/RedDotManager.h"
#include "ui/WindowManager.h"
#include "ui/ZvButton.h"
#include "ui/ZvHreText.h"

namespace {

namespace fs = std::filesystem;
using ZvLib::Extension;

class Reachable : public ZvLib::INetworkReachability {
 public:
  bool IsReachable() override { return true; }
};

constexpr const char* kLink = "https://example.com/reef-news";

devserver::DevConfig HallConfig() {
  devserver::DevConfig c;
  c.http = false;
  c.botCount = 1;
  c.botShotSeconds = 0.2;
  c.botBigCatches = true;
  c.bigCatchScore = 1;  // every catch is big, so a bot's first catch is broadcast
  c.broadcastSeconds = 3600;
  c.switches = {{9000009, 1}, {7890001, 1}, {2100, 1}};  // notices, records, mail
  c.notices = {{1, "Old news", "Level one", "2024.5.1"},
               {3, "Spring", "Level three, April", "2024-4-1"},
               {3, "Summer", std::string("See <a href=Home>") + kLink + "</a> for more", "2024.6.1"}};
  return c;
}

class HallDevServer : public ::testing::Test {
 protected:
  void SetUp() override {
    stores_.emplace("fish_hall_e2e");
    ZvLib::NetworkReachability::Set(&reach_);
    ZvLib::ClientInfo::Instance()->deviceId("hall0e2e0device");
    activity_ =
        std::make_shared<engine::android::DesktopActivity>((stores_->dir() / "activity.json").string());
    activity_->SetOpener([this](const std::string& url) {
      std::lock_guard<std::mutex> lock(openedMutex_);
      opened_.push_back(url);
    });
    engine::android::Activity::SetCurrent(activity_);
    ASSERT_TRUE(server_.Start()) << server_.error();
    pace_.Start(host_->clock().Now());
    ZvLib::MainController::ResetForTests();
    ZvLib::MainController::SetClientStarter([this] {
      ZvLib::IConfigManager* config = ZvLib::ConfigManager::Instance();
      for (const char* key : {"UpdateServer", "UpdateServer_1"}) config->setValue(key, "127.0.0.1");
      for (const char* key : {"GameServer", "GameServer_1"}) config->setValue(key, "127.0.0.1");
      config->setValue("UpdateServerPorts", std::to_string(server_.ports().update));
      config->setValue("GameServerPorts", std::to_string(server_.ports().game));
      ZvLib::MainController::Self()->InitFinish();
    });
  }
  void TearDown() override {
    host_.reset();
    server_.Stop();
    ZvLib::MainController::SetClientStarter(nullptr);
    engine::android::Activity::SetCurrent(nullptr);
    ZvLib::NetworkReachability::Set(nullptr);
    stores_.reset();
  }

  bool StepUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + fishtest::Pace::kHangDeadline;
    while (std::chrono::steady_clock::now() < until) {
      host_->Step();
      if (done()) return true;
      pace_.Wait(host_->clock().Now() - pace_.virtualStart());
    }
    return false;
  }
  static ZvLib::SCENE Scene() {
    ZvLib::ISceneManager* scenes = ZvLib::LoadSceneManager::Instance();
    return scenes ? scenes->curScene() : ZvLib::SCENE::NONE;
  }
  static bool InHall() { return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL; }
  static engine::ui::Text* TextAt(engine::SceneObject* root, const std::string& path) {
    return root ? Extension::FindChild<engine::ui::Text>(root->transform(), path) : nullptr;
  }
  static std::string TextOf(engine::SceneObject* root, const std::string& path) {
    engine::ui::Text* t = TextAt(root, path);
    return t ? t->text() : "<missing " + path + ">";
  }
  std::vector<std::string> Opened() {
    std::lock_guard<std::mutex> lock(openedMutex_);
    return opened_;
  }
  int CountReceived(const std::string& id) {
    int n = 0;
    for (const auto& line : server_.LogLines()) n += line.find("<- " + id + " ") != std::string::npos;
    return n;
  }
  std::uint32_t OwnUin() const { return ZvData::DataUser::Instance()->uin(); }
  // The client in the hall after a guest login, past the notice board of the update scene.
  void ReachHall() {
    ASSERT_TRUE(ZvLib::BeginClientRun({"EnterGame"}));
    ASSERT_TRUE(StepUntil(InHall)) << "no hall";
    ASSERT_NE(OwnUin(), 0u);
  }
  void PressMessageBoxConfirm() {
    auto confirm = [] {
      MessageNotify* box = MessageNotify::Instance();
      auto* ok = box ? Extension::FindChild<ZvButton>(box->transform(), "window/Icon/btnConfirm") : nullptr;
      return ok && ok->gameObject()->activeInHierarchy() ? ok : nullptr;
    };
    ASSERT_TRUE(StepUntil([&] { return confirm() != nullptr; })) << "no confirmation";
    confirm()->Press();
  }

  std::optional<fishtest::TempStores> stores_;
  Reachable reach_;
  std::shared_ptr<engine::android::DesktopActivity> activity_;
  std::mutex openedMutex_;
  std::vector<std::string> opened_;
  fishtest::DevServerRunner server_{HallConfig()};
  std::unique_ptr<engine::testing::TestHost> host_ = std::make_unique<engine::testing::TestHost>();
  fishtest::Pace pace_;
};

// Before login the update scene shows the board (level, then date), which the back key cannot
// close; the link of the June notice opens the page through the browser bridge.
TEST_F(HallDevServer, TheUpdateServersNoticesShowInOrderWithAWorkingLink) {
  ASSERT_TRUE(ZvLib::BeginClientRun({}));
  ASSERT_TRUE(StepUntil([] { return engine::SceneObject::Find("NoticeWindow") != nullptr; })) << "no board";
  auto* window = engine::SceneObject::Find("NoticeWindow")->GetComponent<NoticeWindow>();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->canCancel());
  ASSERT_TRUE(StepUntil([&] { return window->m_tableView->VisibleRows().size() == 3u; }));
  const char* titles[] = {"Summer", "Spring", "Old news"};
  for (int row = 0; row < 3; ++row) {
    auto* cell = static_cast<NoticeItemCell*>(window->m_tableView->GetCellAtRow(row));
    ASSERT_NE(cell, nullptr) << row;
    EXPECT_EQ(TextOf(cell->gameObject(), "Head/title"), titles[row]) << row;
    EXPECT_GT(cell->height, cell->defaultHeight) << row;
  }
  auto* first = window->m_tableView->GetCellAtRow(0);
  auto* content = Extension::FindChild<ZvHreText>(first->transform(), "content");
  ASSERT_NE(content, nullptr);
  ASSERT_GT(content->onHrefClick().listenerCount(), 0);
  content->onHrefClick().Invoke(kLink);
  EXPECT_EQ(Opened(), std::vector<std::string>{kLink});
}

// A mail pushed while the player is in the hall lights the mail button's dot; opening the box
// opens the mail, and claiming it credits the coins, which the balance shows. The claimed mail
// is gone from the list the claim's answer brings; claiming it again and a failed claim answer
// as they should.
TEST_F(HallDevServer, APushedMailLightsTheDotAndItsClaimRaisesTheBalance) {
  // A returning player (no welcome mail, no first-visit trip to the practice room): the pushed
  // mail is the only one in the box.
  server_.store()->Create(devserver::AccountKind::Guest, "hall0e2e0device", "", 10000);
  ReachHall();
  const std::int64_t before = ZvData::DataUser::Instance()->coin();
  server_.server()->SendMail(OwnUin(), "Reef office", "Refund", "Your refund", 2500);
  ASSERT_TRUE(StepUntil([] {
    ZvLib::RedDotItem* dot =
        ZvLib::RedDotManager::Instance()->GetDataItem(RedDotType::MailButton, RedDotGroup::Mail);
    return dot && dot->show;
  })) << "no red dot";
  ASSERT_NE(WindowManager::AddWindow<MailWindow>(CreateWinMode::CloseCurWin), nullptr);
  engine::SceneObject* mail = engine::SceneObject::Find("MailWindow");
  ASSERT_TRUE(StepUntil([&] {
    return TextOf(mail, "window/MailInfoPanel/Window/MailInfoLabel").find("Your refund") != std::string::npos;
  })) << "the mail did not open";
  EXPECT_EQ(TextOf(mail, "window/MailInfoPanel/Window/NormalReward/NormalReward0/ZvText"), "2500");
  // The row shows the server's send time as date and time.
  auto rows = Extension::FindChildObj(mail->transform(), "window/MailList/Content")
                  ->GetComponentsInChildren<MailItemPanel>();
  ASSERT_FALSE(rows.empty());
  const std::string sent = TextOf(rows[0]->gameObject(), "TimeLabel");
  ASSERT_EQ(sent.size(), 19u) << sent;
  EXPECT_EQ(sent.substr(4, 1) + sent.substr(7, 1) + sent.substr(10, 1) + sent.substr(13, 1), ".. :") << sent;
  // The opened mail is read once, though its row's toggle turns on as the row shows.
  EXPECT_EQ(CountReceived("10095"), 1);
  auto* sure = Extension::FindChild<ZvButton>(mail->transform(), "window/MailInfoPanel/Window/BtnSure");
  ASSERT_NE(sure, nullptr);
  const int lists = CountReceived("10097");
  sure->Press();
  EXPECT_TRUE(StepUntil([&] { return ZvData::DataUser::Instance()->coin() == before + 2500; }))
      << "balance " << ZvData::DataUser::Instance()->coin();
  // The claim's answer says so in the message box.
  auto* context = Extension::FindChild<engine::ui::Text>(MessageNotify::Instance()->transform(),
                                                         "window/TextInfo/context");
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(StepUntil([&] { return context->text() == ZvLib::LanguageManager::getValue(130335); }))
      << context->text();

  // The claim answer asks for the list again; the claimed mail is not in it, so the box shows
  // that it is empty and opens nothing.
  engine::SceneObject* detail = Extension::FindChildObj(mail->transform(), "window/MailInfoPanel/Window");
  engine::SceneObject* empty = Extension::FindChildObj(mail->transform(), "window/NonMailNotify");
  ASSERT_TRUE(detail && empty);
  // The list answer, empty, puts the mail button's dot out.
  EXPECT_TRUE(StepUntil([] {
    ZvLib::RedDotItem* dot =
        ZvLib::RedDotManager::Instance()->GetDataItem(RedDotType::MailButton, RedDotGroup::Mail);
    return dot && !dot->show;
  })) << "the dot stayed: the list brought the claimed mail back";
  EXPECT_EQ(CountReceived("10097"), lists + 1);
  EXPECT_TRUE(empty->activeSelf()) << "the box does not show it is empty";
  EXPECT_FALSE(detail->activeSelf()) << "a mail is open";
  EXPECT_EQ(CountReceived("10095"), 1) << "the claimed mail was read again";
  PressMessageBoxConfirm();
  ASSERT_TRUE(StepUntil([] { return !MessageNotify::Instance()->gameObject()->activeInHierarchy(); }));

  // A second claim of it gets "nothing to claim": no message, but the list again.
  const auto mails = server_.store()->Mails(OwnUin());
  ASSERT_EQ(mails.size(), 1u);
  MailManager::Instance()->SendMailRewardReq(static_cast<std::int32_t>(mails[0].mailId));
  ASSERT_TRUE(StepUntil([&] { return CountReceived("10097") == lists + 2; })) << "no list after the answer";
  host_->Step();
  EXPECT_FALSE(MessageNotify::Instance()->gameObject()->activeInHierarchy()) << context->text();
  // A claim that fails says so.
  MailManager::Instance()->SendMailRewardReq(987654);
  EXPECT_TRUE(StepUntil([&] {
    return MessageNotify::Instance()->gameObject()->activeInHierarchy() &&
           context->text() == ZvLib::LanguageManager::getValue(130334);
  })) << context->text();
  EXPECT_TRUE(StepUntil([&] { return CountReceived("10097") == lists + 3; })) << "no list after the failure";
}

// A gift to another account asks first, then lowers the balance and shows in the given
// records of the giver and the received records of the receiver.
TEST_F(HallDevServer, AGiftLowersTheBalanceAndShowsInBothAccountsRecords) {
  auto* store = server_.store();
  ASSERT_NE(store, nullptr);
  const auto friendAccount = store->Create(devserver::AccountKind::Guest, "friend-device", "", 5'000'000);
  ReachHall();
  store->AddCoins(OwnUin(), 90'000);
  ZvData::DataUser::Instance()->coin(ZvData::DataUser::Instance()->coin() + 90'000);
  const std::int64_t before = ZvData::DataUser::Instance()->coin();

  ASSERT_NE(WindowManager::AddWindow<WindowBase>("BankWindow", "", CreateWinMode::CloseCurWin), nullptr);
  engine::SceneObject* bank = engine::SceneObject::Find("BankWindow");
  ASSERT_TRUE(StepUntil([] { return true; }));
  auto* id = Extension::FindChild<engine::ui::InputField>(bank->transform(),
                                                          "window/BankGivePanel/GiveInfo/GiveID/InputID");
  auto* gold = Extension::FindChild<engine::ui::InputField>(bank->transform(),
                                                            "window/BankGivePanel/GiveInfo/Number/InputGold");
  ASSERT_TRUE(id && gold);
  id->SetText(std::to_string(friendAccount.uin));
  id->onEndEdit.Invoke(id->text());
  ASSERT_TRUE(StepUntil([&] {
    return TextOf(bank, "window/BankGivePanel/GiveInfo/GiveID/BtnNick/ZvText") == friendAccount.nick;
  })) << "no nick for the receiver";
  gold->SetText("20000");
  gold->onEndEdit.Invoke(gold->text());
  auto* give = Extension::FindChild<ZvButton>(bank->transform(), "window/BankGivePanel/GiveInfo/BtnGive");
  ASSERT_NE(give, nullptr);
  give->Press();
  // Coins leave only after the player confirms receiver and amount (the press itself sends nothing).
  host_->Step();
  EXPECT_TRUE(store->Gifts(OwnUin(), 0).empty());
  // Every balance the client shows on the way is the final one: the answer's value is what the
  // gift took, and the account update behind it agrees.
  std::vector<std::int64_t> balances;
  auto coins = ZvLib::OnEventFunc::Make(this, this, [&](std::int32_t, const std::any&) {
    balances.push_back(ZvData::DataUser::Instance()->coin());
  });
  ZvLib::EventSystem::Register(Event_Commen::recvCoinChange, coins);
  PressMessageBoxConfirm();
  ASSERT_TRUE(StepUntil([&] { return ZvData::DataUser::Instance()->coin() == before - 20000; }))
      << "balance " << ZvData::DataUser::Instance()->coin();
  ASSERT_TRUE(StepUntil([&] { return balances.size() >= 2; })) << "no account update after the answer";
  ZvLib::EventSystem::UnRegisterEvent(Event_Commen::recvCoinChange, coins);
  for (std::int64_t shown : balances) EXPECT_EQ(shown, before - 20000);
  const auto given = store->Gifts(OwnUin(), 0);
  const auto received = store->Gifts(friendAccount.uin, 1);
  ASSERT_EQ(given.size(), 1u);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(given[0].otherUin, friendAccount.uin);
  EXPECT_EQ(received[0].otherUin, OwnUin());

  // The giver's own record tab, as the server answers it.
  std::vector<ZvData::PresentPropsRecordInfo> shown;
  auto listener = ZvLib::OnEventFunc::Make(this, this, [&](std::int32_t, const std::any& p) {
    if (const auto* info = std::any_cast<ZvData::PresentPropsInfo>(&p))
      if (info->recordType == ZvData::PresentRecodeType::Type_Give_Gold) shown = info->infoList;
  });
  ZvLib::EventSystem::Register(Event_UI::EVT_PRESENT_PROPS_RECORD_RET, listener);
  BankManager::Instance()->ReqPresentRecord(ZvData::PresentRecodeType::Type_Give_Gold);
  EXPECT_TRUE(StepUntil([&] { return !shown.empty(); })) << "no given record";
  ZvLib::EventSystem::UnRegisterEvent(Event_UI::EVT_PRESENT_PROPS_RECORD_RET, listener);
  if (!shown.empty()) {
    EXPECT_EQ(shown[0].uin, friendAccount.uin);
  }
}

// Seven games on the server page as 5 and 2; after a room visit the hall opens the newest
// game's details by itself. A bot's big catch in that room reaches the hall's bar.
TEST_F(HallDevServer, RecordsPageThroughTheGamesAndABotsBigCatchScrollsInTheHall) {
  auto* store = server_.store();
  // A returning player: no first-visit trip to the practice room.
  store->Create(devserver::AccountKind::Guest, "hall0e2e0device", "", 10000);
  ReachHall();
  for (std::uint32_t i = 0; i < 7; ++i) {
    devserver::GameRecord r;
    r.matchId = "3_seed-" + std::to_string(i);
    r.cost = 100 * (i + 1);
    r.score = 50 * (i + 1);
    r.enterTime = 1700000000 + 600 * i;
    r.outTime = r.enterTime + 300;
    store->AddGameRecord(OwnUin(), r, {{1, i + 1}});
  }
  ASSERT_NE(WindowManager::AddWindow<ReportWindow>(CreateWinMode::CloseCurWin), nullptr);
  engine::SceneObject* records = engine::SceneObject::Find("ReportWindow");
  ASSERT_TRUE(StepUntil([&] { return TextOf(records, "window/grpPage/txtPage") == "1/2"; }))
      << TextOf(records, "window/grpPage/txtPage");
  EXPECT_TRUE(Extension::FindChildObj(records->transform(), "window/Content/Report5")->activeSelf());
  auto* right = Extension::FindChild<ZvButton>(records->transform(), "window/grpPage/btnRight");
  right->Press();
  ASSERT_TRUE(StepUntil([&] { return TextOf(records, "window/grpPage/txtPage") == "2/2"; }));
  ASSERT_TRUE(StepUntil([&] {
    return !Extension::FindChildObj(records->transform(), "window/Content/Report3")->activeSelf();
  }));
  EXPECT_TRUE(Extension::FindChildObj(records->transform(), "window/Content/Report2")->activeSelf());
  EXPECT_EQ(TextOf(records, "window/Content/Summary/totalBulletValue"), "2,800");
  records->GetComponent<ReportWindow>()->Close();

  // A room visit with the bot; its catches are announced to the whole server.
  auto* list = engine::SceneObject::Find("RoomList");
  ASSERT_NE(list, nullptr);
  auto* back = Extension::FindChild<ZvButton>(list->transform(), "RoomItem1/back");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(StepUntil([&] { return back->gameObject()->activeInHierarchy(); }));
  back->Press();
  ASSERT_TRUE(StepUntil([] { return Scene() == ZvLib::SCENE::GAME && !HallController::IsInHall(); }))
      << "no game scene";
  ASSERT_TRUE(StepUntil([] { return !ZvData::DataNewBroadcast::Instance()->hallList()->newList().empty(); }))
      << "no big catch";
  ASSERT_TRUE(StepUntil([] { return GameController::Instance() && GameController::Instance()->entered(); }));
  EXPECT_TRUE(static_cast<ReportManager*>(ReportManager::Instance())->pendingNewest());
  ZvPacket::ReqQuitRoom::sendRequest();
  ASSERT_TRUE(StepUntil(InHall)) << "not back in the hall";
  ASSERT_TRUE(StepUntil([] { return engine::SceneObject::Find("ReportDetailWindow") != nullptr; }))
      << "the newest game did not open";
  engine::SceneObject* detail = engine::SceneObject::Find("ReportDetailWindow");
  EXPECT_TRUE(StepUntil([&] {
    return TextOf(detail, "window/Scroll View/Viewport/Content/Row1/Fish1/count") == "x7";
  })) << TextOf(detail, "window/Scroll View/Viewport/Content/Row1/Fish1/count");

  engine::SceneObject* bar = engine::SceneObject::Find("NewBroadcast");
  ASSERT_NE(bar, nullptr);
  auto* fishLook = Extension::FindChildObj(bar->transform(), "Fish");
  ASSERT_TRUE(StepUntil([&] { return fishLook->activeSelf(); }))
      << "no big catch shown";
  auto* entry = fishLook->GetComponentInChildren<BroadcastItemFish>();
  ASSERT_NE(entry, nullptr);
  auto* name = Extension::FindChild<engine::ui::Text>(entry->transform(), "Body/Play_name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text().rfind("Bot", 0), 0u) << name->text();
}

// The rank window shows the server's order of the richest accounts and the own place.
TEST_F(HallDevServer, TheRankWindowShowsTheServersRank) {
  auto* store = server_.store();
  for (int i = 0; i < 3; ++i)
    store->Create(devserver::AccountKind::Guest, "rich-" + std::to_string(i), "", 1'000'000 * (i + 1));
  ReachHall();
  ASSERT_NE(WindowManager::AddWindow<WindowBase>("RankWindow", "", CreateWinMode::CloseCurWin), nullptr);
  engine::SceneObject* rank = engine::SceneObject::Find("RankWindow");
  const auto richest = store->Richest(20);
  std::size_t own = 0;
  for (std::size_t i = 0; i < richest.size(); ++i)
    if (richest[i].uin == OwnUin()) own = i + 1;
  ASSERT_NE(own, 0u);
  ASSERT_TRUE(StepUntil([&] { return TextOf(rank, "window/RankTitle") == std::to_string(own); }))
      << TextOf(rank, "window/RankTitle");
  auto rows = Extension::FindChildObj(rank->transform(), "window/Rank/TableList/Viewport/Content")
                  ->GetComponentsInChildren<RankItemCell>();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(TextOf(rows[0]->gameObject(), "Name"), richest[0].nick);
}

}  // namespace
