// The coin shop end to end against the development server on loopback: the hall's shop button
// opens the shop, whose packs come from the server's catalogue; a pack is bought through the
// desktop activity, the server answers the order, confirms the recharge with 110366 and sends
// the new balance, which the hall's top bar shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/hall/HallController.h"
#include "app/hall/MallWindow.h"
#include "app/login/LoginAccount.h"
#include "app/startup/MainController.h"
#include "app/startup/StartupRun.h"
#include "data/DataUser.h"
#include "engine/android/Activity.h"
#include "engine/device/KeyStore.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "framework/Utility/SettingTool.h"
#include "handlers/GameRoomRequests.h"
#include "net/NetworkReachability.h"
#include "net/http/URLManager.h"
#include "platform/eventlog/EventLog.h"
#include "platform/payment/Tuzi.h"
#include "resources/LoadSceneManager.h"
#include "support/DevServer.h"
#include "support/Pace.h"
#include "ui/ZvButton.h"

namespace {

namespace fs = std::filesystem;

// Answers the client's reachability question the same way on any machine, so the test needs
// nothing beyond loopback.
class Reachable : public ZvLib::INetworkReachability {
 public:
  bool IsReachable() override { return true; }
};

// SetUp points process-wide settings (paths, stores, activity, reachability) at objects this
// fixture owns, and TearDown must undo each of them, or later tests in the process would use freed
// objects or a deleted directory.
class ShopFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("fish_e2e_shop_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Remembered before it is replaced, because the path is global to the process and TearDown
    // puts it back.
    oldPersistent_ = engine::Paths::PersistentDir();
    engine::Paths::SetPersistentDir(dir_.string());
    prefs_ = std::make_unique<engine::Prefs>((dir_ / "prefs.sqlite3").string());
    // Only a raw pointer is handed over; the fixture keeps ownership and must clear the pointer
    // before the store is destroyed.
    ZvLib::Utility::SettingTool::SetStore(prefs_.get());
    keys_ = std::make_unique<engine::KeyStore>((dir_ / "key").string());
    ZvLib::LoginAccount::SetKeyStore(keys_.get());
    ZvLib::NetworkReachability::Set(&reach_);

    devserver::DevConfig config;
    config.botCount = 0;
    config.rechargeDelaySeconds = 0.2;
    config.switches = {{1200, 1}};  // the shop button; without HTTPS the server turns its switch off
    // A text of the test's own, so finding it in the shop window later shows that it came from the
    // server.
    config.languageTexts[MallWindow::kCustomerServiceKey] = "Customer service: dev support";
    config.dataDir = (dir_ / "server").string();
    server_ = std::make_unique<fishtest::DevServerRunner>(config);
    // A fatal failure here skips the test body, but gtest still runs TearDown.
    ASSERT_TRUE(server_->Start()) << server_->error();

    // The desktop activity with its pay answer set to "1": the platform took the order and the
    // client waits for the server's confirmation.
    const std::string params = (dir_ / "activity.json").string();
    // The returned value is dropped; the call is made for the parameter file it leaves behind,
    // which the next line parses and changes.
    engine::android::DesktopActivity(params).CallStaticString("GetClientParam", {});
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(std::ifstream(params));
    doc["payResult"] = "1";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the activity below is created on it.
    std::ofstream(params, std::ios::trunc) << doc.dump(1);
    engine::android::Activity::SetCurrent(std::make_shared<engine::android::DesktopActivity>(params));

    // The client starts as it does on a desktop: its platform bridge reads the enciphered
    // configuration of the package, which points at this server.
    ASSERT_TRUE(server_->MakePackage((dir_ / "package").string())) << server_->error();
    oldPackage_ = engine::Paths::PackageDir();
    engine::Paths::SetPackageDir((dir_ / "package").string());
    ZvLib::MainController::ResetForTests();
    ZvLib::MainController::SetClientStarter(nullptr);
  }
  void TearDown() override {
    // The host goes first, while the activity, the stores and the server that the client may still
    // use are all there.
    host_.reset();
    engine::android::Activity::SetCurrent(nullptr);
    ZvLib::NetworkReachability::Set(nullptr);
    ZvLib::LoginAccount::SetKeyStore(nullptr);
    // Has to come before prefs_.reset(), or the setting tool would be left with a pointer to a
    // destroyed store.
    ZvLib::Utility::SettingTool::SetStore(nullptr);
    prefs_.reset();
    if (server_) server_->Stop();
    server_.reset();
    engine::Paths::SetPersistentDir(oldPersistent_);
    engine::Paths::SetPackageDir(oldPackage_);
    // With an error code, remove_all reports a failed deletion here instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Paced against real time (see Pace.h): the client's time-outs never outrun the server.
  bool StepUntil(const std::function<bool()>& done,
                 std::chrono::seconds deadline = fishtest::Pace::kHangDeadline) {
    // The deadline runs on real time, while the client's clock is the host's own; it only ends a
    // wait that would otherwise hang.
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
      // Steps before asking, so at least one frame runs even when the condition already holds.
      host_->Step();
      if (done()) return true;
      // Passes the client's whole elapsed time since the pace began, not the length of one frame,
      // so pacing carries on from one StepUntil call to the next.
      pace_.Wait(host_->clock().Now() - pace_.virtualStart());
    }
    return false;
  }
  fishtest::Pace pace_;
  std::string ServerLog() const {
    std::string all;
    for (const auto& line : server_->LogLines()) all += line + "\n";
    return all;
  }
  // Gives NONE while there is no scene manager, so it can be polled from the first step.
  static ZvLib::SCENE Scene() {
    ZvLib::ISceneManager* scenes = ZvLib::LoadSceneManager::Instance();
    return scenes ? scenes->curScene() : ZvLib::SCENE::NONE;
  }
  // Empty while the window is not open, which lets one wait on the number of cells cover both the
  // opening and the loading of the catalogue.
  static std::vector<MallItem*> Cells() {
    engine::SceneObject* window = engine::SceneObject::Find(MallWindow::kName);
    return window ? window->GetComponentsInChildren<MallItem>() : std::vector<MallItem*>{};
  }
  // Gives a marker when the panel or its text is missing, so the comparison fails with a readable
  // value instead of a null dereference.
  static std::string TopBarCoins() {
    engine::SceneObject* top = engine::SceneObject::Find("TopPanel");
    auto* text = top ? ZvLib::Extension::FindChild<engine::ui::Text>(top->transform(), "TopList/GoldCoin/Coin")
                     : nullptr;
    return text ? text->text() : "<none>";
  }

  fs::path dir_;
  std::string oldPersistent_, oldPackage_;
  std::unique_ptr<engine::Prefs> prefs_;
  std::unique_ptr<engine::KeyStore> keys_;
  Reachable reach_;
  std::unique_ptr<fishtest::DevServerRunner> server_;
  // Created with the fixture, so it exists before SetUp runs.
  std::unique_ptr<engine::testing::TestHost> host_ = std::make_unique<engine::testing::TestHost>();
};

TEST_F(ShopFlow, APackBoughtInTheShopIsConfirmedAndTheTopBarShowsTheNewBalance) {
  ASSERT_TRUE(ZvLib::BeginClientRun({"EnterGame"}));
  // A new player is first taken to the practice room; the shop is bought from back in the hall.
  ASSERT_TRUE(StepUntil([] { return Scene() == ZvLib::SCENE::GAME && !HallController::IsInHall(); }))
      << "the new player did not reach the practice room";
  // Leaves the room by sending the request directly, without going through the room's buttons; the
  // wait below needs the server's answer.
  ZvPacket::ReqQuitRoom::sendRequest();
  ASSERT_TRUE(StepUntil([] { return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL; }))
      << "not back in the hall";
  // Read only once back in the hall, so nothing that happened in the room counts towards the
  // purchase. It is the base for both balance checks below.
  const std::int64_t before = ZvData::DataUser::Instance()->coin();
  ASSERT_GT(ZvData::DataUser::Instance()->uin(), 0u);

  engine::SceneObject* bar = engine::SceneObject::Find("ButtonBar");
  ASSERT_NE(bar, nullptr);
  engine::SceneObject* shopButton = ZvLib::Extension::FindChildObj(bar->transform(), "btnShop");
  ASSERT_NE(shopButton, nullptr);
  // The object can be found while it is still hidden; it has to become active first, which depends
  // on the switch set in SetUp.
  ASSERT_TRUE(StepUntil([&] { return shopButton->activeInHierarchy(); })) << "the shop button stayed hidden";
  shopButton->GetComponent<ZvButton>()->Press();
  ASSERT_TRUE(StepUntil([] { return Cells().size() == 4; }))
      << "no packs from the catalogue; window " << (engine::SceneObject::Find(MallWindow::kName) != nullptr)
      << " catalogue " << ZvLib::URLManager::Instance()->GetRechargeItemListUrl() << "\n"
      << ServerLog();
  // Gives the new cells a few more frames before their contents are read.
  host_->Step(3);

  engine::SceneObject* window = engine::SceneObject::Find(MallWindow::kName);
  auto* service = ZvLib::Extension::FindChild<engine::ui::Text>(window->transform(), "window/CustomerService");
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(StepUntil([&] { return service->text() == "Customer service: dev support"; }));
  // Index 0 exists because the wait above required four cells.
  MallItem* first = Cells()[0];
  ASSERT_TRUE(first->item());
  EXPECT_EQ(first->item()->rechargeId, 101);
  auto* price = ZvLib::Extension::FindChild<engine::ui::Text>(first->transform(), "ShopItem/Price/content");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->text(), "$1");

  ZvButton* card = ZvLib::Extension::FindChild<ZvButton>(first->transform(), "ShopItem");
  ASSERT_NE(card, nullptr);
  card->Press();
  // Cast to the concrete class to reach InTuzing(). No step runs between the press and the check,
  // so the press itself must have started the payment.
  auto* payments = static_cast<ZvLib::TuzimentManger*>(ZvLib::TuzimentManger::Instance());
  EXPECT_TRUE(payments->InTuzing());
  // The leading space keeps a word such as "unpaid" from matching.
  ASSERT_TRUE(StepUntil([&] { return server_->LogContains(" paid"); }))
      << "the order was not paid\n"
      << ServerLog();
  // Waits for the exact sum: a balance of 500 before the purchase must become 10500, and a credit
  // of another amount runs into the deadline.
  ASSERT_TRUE(StepUntil([&] { return ZvData::DataUser::Instance()->coin() == before + 10000; }))
      << "no new balance";
  // The confirmation and the balance arrive separately, so the end of the payment has its own
  // wait. That wait also steps the client at least once before the top bar is read.
  EXPECT_TRUE(StepUntil([&] { return !payments->InTuzing(); })) << "the confirmation did not end the payment";
  // The expected text goes through the money formatter, since the bar shows a short form and not
  // the plain number.
  EXPECT_EQ(TopBarCoins(), GlobalTool::formateMoney(before + 10000, GlobalTool::TypeChinessForShort));
  auto* tracker = static_cast<ZvLib::TrackEventManager*>(ZvLib::TrackEventManager::Instance());
  // Looks at the last tracked event only, so an event tracked after the expected one would fail
  // the check; the JSON is printed to show which it was.
  EXPECT_NE(tracker->last().json.find("9060001"), std::string::npos) << tracker->last().json;
  EXPECT_TRUE(server_->LogContains(R"("Result":"0")"));
}

}  // namespace
