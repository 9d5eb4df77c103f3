// The hall against the development server on loopback: the client logs in as a guest, reaches
// the hall, sees the server's rooms, enters rooms from the list and by quick start and leaves
// them, changes its nick, sets the music volume, switches the language (which logs in again in
// that language) and, started once more, finds the volume and the language it left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app/hall/AccountWindows.h"
#include "app/hall/HallController.h"
#include "app/hall/HallPanels.h"
#include "app/hall/SettingWindow.h"
#include "app/login/LoginAccount.h"
#include "app/startup/MainController.h"
#include "app/startup/StartupRun.h"
#include "app/startup/StartupServices.h"
#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "engine/device/KeyStore.h"
#include "engine/io/Prefs.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/Utility/SettingTool.h"
#include "handlers/GameRoomRequests.h"
#include "net/NetworkReachability.h"
#include "resources/LoadSceneManager.h"
#include "resources/SoundManager.h"
#include "support/DevServer.h"
#include "support/Pace.h"
#include "ui/WindowManager.h"
#include "ui/ZvButton.h"

namespace {

namespace fs = std::filesystem;
using ZvLib::Extension;
using ZvLib::SCENE;

class Reachable : public ZvLib::INetworkReachability {
 public:
  bool IsReachable() override { return true; }
};

class HallOnDevServer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("fish_hall_dev_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    devserver::DevConfig config;
    config.botCount = 0;
    server_ = std::make_unique<fishtest::DevServerRunner>(config);
    ASSERT_TRUE(server_->Start()) << server_->error();
    OpenStores();
    ZvLib::NetworkReachability::Set(&reach_);
    ZvLib::ClientInfo::Instance()->deviceId("hall0dev0device");
  }
  void TearDown() override {
    host_.reset();
    ZvLib::MainController::SetClientStarter(nullptr);
    ZvLib::NetworkReachability::Set(nullptr);
    CloseStores();
    server_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void OpenStores() {
    prefs_ = std::make_unique<engine::Prefs>((dir_ / "prefs.sqlite3").string());
    ZvLib::Utility::SettingTool::SetStore(prefs_.get());
    keys_ = std::make_unique<engine::KeyStore>((dir_ / "key").string());
    ZvLib::LoginAccount::SetKeyStore(keys_.get());
  }
  void CloseStores() {
    ZvLib::LoginAccount::SetKeyStore(nullptr);
    ZvLib::Utility::SettingTool::SetStore(nullptr);
    keys_.reset();
    prefs_.reset();
  }
  // A fresh client process as far as the client can tell: a new host, the saved settings read
  // from disk again, the start scene.
  bool StartClient() {
    host_.reset();
    CloseStores();
    OpenStores();
    host_ = std::make_unique<engine::testing::TestHost>();
    pace_.Start(host_->clock().Now());
    ZvLib::MainController::ResetForTests();
    ZvLib::MainController::SetClientStarter([this] {
      ZvLib::IConfigManager* config = ZvLib::ConfigManager::Instance();
      config->setValue("UpdateServer", "127.0.0.1");
      config->setValue("UpdateServer_1", "127.0.0.1");
      config->setValue("UpdateServerPorts", std::to_string(server_->ports().update));
      config->setValue("GameServer", "127.0.0.1");
      config->setValue("GameServer_1", "127.0.0.1");
      config->setValue("GameServerPorts", std::to_string(server_->ports().game));
      ZvLib::MainController::Self()->InitFinish();
    });
    return ZvLib::BeginClientRun({"EnterGame"});
  }

  // Paced against real time (see Pace.h): the client's time-outs never outrun the server.
  bool StepUntil(const std::function<bool()>& done,
                 std::chrono::seconds deadline = fishtest::Pace::kHangDeadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
      host_->Step();
      if (done()) return true;
      pace_.Wait(host_->clock().Now() - pace_.virtualStart());
    }
    return false;
  }
  fishtest::Pace pace_;
  static SCENE Scene() {
    ZvLib::ISceneManager* scenes = ZvLib::LoadSceneManager::Instance();
    return scenes ? scenes->curScene() : SCENE::NONE;
  }
  static bool InHall() { return HallController::IsInHall() && Scene() == SCENE::HALL; }
  static bool InGame() { return Scene() == SCENE::GAME && !HallController::IsInHall(); }
  // Leaves a room and waits for the hall.
  bool LeaveToHall() {
    ZvPacket::ReqQuitRoom::sendRequest();
    return StepUntil(InHall);
  }
  // The hall, after the room a new account is sent into once: the login's answer tells
  // whether the account is new.
  bool ReachHall() {
    ZvData::DataUser* user = ZvData::DataUser::Instance();
    if (!StepUntil([&] { return user->uin() != 0; })) return false;
    if (user->isNewUser()) return StepUntil(InGame) && LeaveToHall();
    return StepUntil(InHall);
  }
  static ZvButton* Button(engine::SceneObject* root, const std::string& path) {
    return root ? Extension::FindChild<ZvButton>(root->transform(), path) : nullptr;
  }
  // Presses the button once it shows and takes clicks (a scene's buttons are set up in its
  // first frames).
  bool Press(const std::function<engine::SceneObject*()>& root, const std::string& path) {
    ZvButton* button = nullptr;
    if (!StepUntil(
            [&] {
              button = Button(root(), path);
              return button && button->isActiveAndEnabled() && button->IsInteractable();
            })) {
      ADD_FAILURE() << "no button " << path;
      return false;
    }
    button->Press();
    return true;
  }
  static engine::SceneObject* Hall() { return engine::SceneObject::Find("HallCanvas"); }
  std::string ServerTail() const {
    std::string out;
    const auto lines = server_->LogLines();
    for (std::size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
      out += lines[i] + "\n";
    return out;
  }
  std::uint32_t RoomId() { return ZvData::DataGame::Instance()->room()->roomId(); }

  fs::path dir_;
  std::unique_ptr<fishtest::DevServerRunner> server_;
  std::unique_ptr<engine::Prefs> prefs_;
  std::unique_ptr<engine::KeyStore> keys_;
  Reachable reach_;
  std::unique_ptr<engine::testing::TestHost> host_;
};

TEST_F(HallOnDevServer, RoomsNickVolumeAndLanguageOverLoginsAndARestart) {
  ASSERT_TRUE(StartClient());
  ASSERT_TRUE(ReachHall()) << "no hall";

  // The room list from the server; its first room entered from the list, then left.
  auto* list = engine::SceneObject::Find("RoomList");
  ASSERT_NE(list, nullptr);
  auto* first = Extension::FindChildObj(list->transform(), "RoomItem1");
  ASSERT_TRUE(StepUntil([&] { return first->activeSelf(); })) << "no room shown";
  auto* item = first->GetComponent<RoomListItem>();
  ASSERT_TRUE(item && item->room());
  const std::uint32_t listed = item->room()->id;
  ASSERT_TRUE(Press([&] { return first; }, "back"));
  ASSERT_TRUE(StepUntil(InGame)) << "the listed room was not entered";
  EXPECT_EQ(RoomId(), listed);
  ASSERT_TRUE(LeaveToHall());

  // Quick start lets the server choose.
  ASSERT_TRUE(Press(Hall, "MainPanel/ButtonBar/btnStart"));
  ASSERT_TRUE(StepUntil(InGame)) << "quick start entered no room\n" << ServerTail();
  EXPECT_NE(RoomId(), 0u);
  ASSERT_TRUE(LeaveToHall());

  // The nick through the account window; the top bar shows it once the server confirms.
  ASSERT_TRUE(Press(Hall, "MainPanel/TopPanel/UserInfo/PortraitBG"));
  ASSERT_TRUE(StepUntil([] { return engine::SceneObject::Find("AccountWindow") != nullptr; }));
  ASSERT_TRUE(
      Press([] { return engine::SceneObject::Find("AccountWindow"); }, "window/UserInfo/grpInfo/Name"));
  ASSERT_TRUE(StepUntil([] { return engine::SceneObject::Find("NameModifyWindow") != nullptr; }));
  auto* nickWindow = engine::SceneObject::Find("NameModifyWindow")->GetComponent<NameModifyWindow>();
  Extension::FindChild<engine::ui::InputField>(nickWindow->transform(), "window/InputNickName")
      ->SetText("Reef7");
  nickWindow->Submit();
  ASSERT_TRUE(StepUntil([] { return ZvData::DataUser::Instance()->nick() == "Reef7"; }))
      << "nick not confirmed";
  auto* shown =
      Extension::FindChild<engine::ui::Text>(Hall()->transform(), "MainPanel/TopPanel/UserInfo/UserName");
  EXPECT_EQ(shown->text(), "Reef7");
  EXPECT_TRUE(StepUntil([] { return engine::SceneObject::Find("NameModifyWindow") == nullptr; }));

  // The music volume, set in the settings window.
  ASSERT_TRUE(Press(Hall, "MainPanel/ButtonBar/btnSetting"));
  ASSERT_TRUE(StepUntil([] { return engine::SceneObject::Find("SettingWindow") != nullptr; }));
  engine::SceneObject* settings = engine::SceneObject::Find("SettingWindow");
  auto* music =
      Extension::FindChild<engine::ui::Slider>(settings->transform(), "window/VolumePanel/BgmVolume/Slider");
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->value(), 0.8f);  // a new installation's volume
  music->SetValue(0.3f);
  EXPECT_FLOAT_EQ(ZvLib::SoundManager::Instance()->backVolume(), 0.3f);

  // Another language: the client logs out and logs in again in it.
  ZvLib::ILanguageManager* languages = ZvLib::LanguageManager::Instance();
  ASSERT_EQ(languages->CurLanguageItem()->LanguageType(), ZvLib::LanguageTypeDefine::LAN_zh_cn);
  ASSERT_TRUE(Press([&] { return settings; }, "window/VolumePanel/Language/btnTap"));
  host_->Step(2);
  LanguageItemCell* english = nullptr;
  for (LanguageItemCell* row : settings->GetComponentsInChildren<LanguageItemCell>(false))
    if (row->language() && row->language()->LanguageType() == ZvLib::LanguageTypeDefine::LAN_en_us)
      english = row;
  ASSERT_NE(english, nullptr) << "no English row";
  const std::size_t linesBefore = server_->LogLines().size();
  ASSERT_TRUE(Press([&] { return english->gameObject(); }, "BtnBack"));
  // The client starts over from its first scene; the player enters the game again.
  ASSERT_TRUE(StepUntil([] { return Scene() == SCENE::UPDATE; })) << "no restart";
  ASSERT_TRUE(Press([] { return engine::SceneObject::Find("UpdateCanvas"); }, "MainPanel/EnterGame"));
  ASSERT_TRUE(StepUntil(InHall)) << "not back in the hall after the language change; scene "
                                 << static_cast<int>(Scene()) << "\n"
                                 << ServerTail();
  EXPECT_EQ(ZvLib::LanguageManager::Instance()->CurLanguageItem()->LanguageType(),
            ZvLib::LanguageTypeDefine::LAN_en_us);
  auto loggedInEnglish = [&](std::size_t from) {
    const auto lines = server_->LogLines();
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].find("<- 10501") != std::string::npos && lines[i].find("language=2") != std::string::npos)
        return true;
    return false;
  };
  EXPECT_TRUE(loggedInEnglish(linesBefore)) << "the second login did not name the new language";

  // Started again: the saved volume and language, and the nick the server keeps.
  const std::size_t linesBeforeRestart = server_->LogLines().size();
  ASSERT_TRUE(StartClient());
  ASSERT_TRUE(ReachHall()) << "no hall after the restart";
  EXPECT_FLOAT_EQ(ZvLib::SoundManager::Instance()->backVolume(), 0.3f);
  EXPECT_EQ(ZvLib::LanguageManager::Instance()->CurLanguageItem()->LanguageType(),
            ZvLib::LanguageTypeDefine::LAN_en_us);
  EXPECT_TRUE(loggedInEnglish(linesBeforeRestart));
  EXPECT_EQ(ZvData::DataUser::Instance()->nick(), "Reef7");
  ASSERT_TRUE(Press(Hall, "MainPanel/ButtonBar/btnSetting"));
  ASSERT_TRUE(StepUntil([] { return engine::SceneObject::Find("SettingWindow") != nullptr; }));
  music = Extension::FindChild<engine::ui::Slider>(engine::SceneObject::Find("SettingWindow")->transform(),
                                                   "window/VolumePanel/BgmVolume/Slider");
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->value(), 0.3f);
}

}  // namespace
