// A headless host with the manager registry rooted at "GlobalManagers", throw-away package and
// persistent folders, its own settings store, a scriptable activity and channel kit, and
// recording stand-ins for the main controller and the login side.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "config/PlatformServices.h"
#include "engine/android/FakeActivity.h"
#include "engine/channelkit/FakeChannelKit.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/testing/TestHost.h"
#include "framework/IMainController.h"
#include "framework/Manager.h"
#include "framework/Utility/SettingTool.h"
#include "framework/ZvBehaviour.h"
#include "net/LoginServices.h"
#include "platform/bridge/SdkManager.h"
#include "platform/client/ClientAndroid.h"
#include "platform/client/ClientConfigFile.h"
#include "platform/client/ClientManager.h"

namespace platformtest {

// Stands in for the main controller. InitFinish counts the moments when start-up is handed back,
// which StartUp waits for; the other operations do nothing, and the getters return null.
class TestMain : public ZvLib::ZvBehaviour, public IMainController {
 public:
  int initFinished = 0;
  engine::Transform* GlobalUITrans() override { return nullptr; }
  IController* curController() override { return nullptr; }
  void SetCurController(IController*) override {}
  IWindowManager* windowMgr() override { return nullptr; }
  IWindowManager* globalWindowMgr() override { return nullptr; }
  void loadScene(ZvLib::SCENE) override {}
  void JumpErrorScene(std::function<void()>) override {}
  void goNextScene() override {}
  void quitGame(bool) override {}
  void AutoUpdate(const std::string&) override {}
  void InitFinish() override { ++initFinished; }

 protected:
  // Registering on awake makes this object the one found through the interface, so it has to be in
  // the scene before the client manager starts.
  void onAwake() override { ZvLib::InterfaceInstance<IMainController>::Set(this, this); }
};

// Plays both login roles with one object, which SetUp registers twice. It records logins and
// logouts and answers nothing back.
struct LoginSide : ZvLib::ISdkLoginTarget, ZvLib::ILoginManager {
  std::vector<std::string> logins;  // "useSdk account chgUser channel"
  int logouts = 0;
  void LoginFromPlatform(bool useSdkAccount, const std::string& account, bool chgUser,
                         const std::string& channel) override {
    // One text per call makes the calls easy to compare: (true, "u1", false, "web") is recorded as
    // "sdk u1 - [web]", and (false, "u1", true, "") as "saved u1 chg []".
    logins.push_back(std::string(useSdkAccount ? "sdk " : "saved ") + account + (chgUser ? " chg " : " - ") +
                     "[" + channel + "]");
  }
  void AutoRelogin() override {}
  void ChangeUser() override {}
  void Logout() override { ++logouts; }
  bool canChangUser() override { return true; }
};

// Client parameters of an ordinary activity build (no channel kit).
inline const char* kClientParams =
    R"({"Vercode":"100006601","VerName":"1.2.3","Channel":"test_channel","Source":"1002","TypeFlag":"0",)"
    R"("PayFrom":"79","LoginType":"2","UseAccount":"1","AppName":"Fish Test"})";
// The IMEI here has 14 digits, one short of a usable one, so by default the device id comes from
// the host identifier.
inline const char* kDeviceParams =
    R"({"DeviceImei":"86012345678901","DeviceImsi":"460001234567890","DeviceHaveWlan0":"0",)"
    R"("DeviceBrand":"brand","DeviceModel":"model","DeviceNetType":"1","DeviceNetTypeName":"WIFI",)"
    R"("NetBuss":"cmcc","DeviceMacAddr":"02:00:00:00:00:01","DevicePhone":"13800000000"})";

class PlatformFixture : public ::testing::Test {
 protected:
  // In capitals on purpose of the checks: tests expect the device id in small letters.
  static constexpr const char* kHostDeviceId = "HOSTDEVICEID00112233445566778899";

  void SetUp() override {
    // The counter is shared by all fixtures of the process, and the process id separates test
    // programs running side by side. Two set-ups in process 4242 get the folders ending in 4242_0
    // and 4242_1.
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("fish_platform_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Process ids are reused, so a folder of this name may be left over from an interrupted run.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "package" / "assets");
    std::filesystem::create_directories(dir_ / "data");
    engine::Paths::SetPackageDir((dir_ / "package").string());
    engine::Paths::SetPersistentDir((dir_ / "data").string());
    prefs_ = std::make_unique<engine::Prefs>((dir_ / "data" / "prefs.sqlite3").string());
    // The setting tool gets a plain pointer and prefs_ stays the owner, so TearDown must clear the
    // pointer before it frees the store.
    ZvLib::Utility::SettingTool::SetStore(prefs_.get());
    engine::DeviceInfo::SetUniqueIdentifierForTests(kHostDeviceId);

    activity = std::make_shared<engine::android::FakeActivity>();
    activity->SetString("GetClientParam", kClientParams);
    activity->SetString("GetDeviceParam", kDeviceParams);
    engine::android::Activity::SetCurrent(activity);
    kit = std::make_shared<engine::channelkit::FakeChannelKit>();
    engine::channelkit::ChannelKit::SetInstance(kit);

    // These singletons outlive a single test. Dropping them here, with the new activity, kit and
    // settings already installed, makes the next start-up begin without values from the one
    // before.
    ZvLib::ClientInfo::DiscardInstanceForTests();
    ClientAndroid::DiscardInstanceForTests();
    ZvLib::ConfigManager::Instance()->Release();
    ZvLib::SdkManager::SetLoginTarget(&login);
    ZvLib::LoginServices::SetLoginManager(&login);

    host_ = std::make_unique<engine::testing::TestHost>();
    root_ = engine::SceneObject::Create("GlobalManagers");
    // The registry is a singleton too; Init points it at the root object of the new scene.
    ZvLib::Manager::Instance()->MgrList()->Init(root_);
    // A new TestMain for each set-up also starts initFinished at 0 again.
    main = engine::SceneObject::Create("Main")->AddComponent<TestMain>();
  }

  void TearDown() override {
    // The host goes first, while the login side, activity, kit and settings store are still
    // registered, so that components ending with it can still reach them.
    host_.reset();
    ZvLib::SdkManager::SetLoginTarget(nullptr);
    ZvLib::LoginServices::SetLoginManager(nullptr);
    engine::android::Activity::SetCurrent(nullptr);
    engine::channelkit::ChannelKit::SetInstance(nullptr);
    engine::DeviceInfo::SetUniqueIdentifierForTests("");
    ZvLib::ConfigManager::Instance()->Release();
    ZvLib::Utility::SettingTool::SetStore(nullptr);
    prefs_.reset();
    // Puts the package folder back to the source tree for tests in the same process that do not
    // use this fixture.
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::filesystem::remove_all(dir_, ec);
  }

  // The enciphered configuration file as the package holds it.
  void WriteConfigFile(const std::string& content) {
    // The temporary stream is flushed and closed by the end of the statement. Call this after
    // SetUp, which makes the folder, and before StartUp; a second call replaces the content.
    std::ofstream(dir_ / "package" / "assets" / ClientConfigFile::kAssetName, std::ios::binary) << content;
  }
  std::filesystem::path ConfigFilePath() const {
    return dir_ / "package" / "assets" / ClientConfigFile::kAssetName;
  }

  // Creates the client manager as the main controller does and steps frames until the bridge
  // manager has handed start-up back (or 100 frames ran). True when it did.
  bool StartUp() {
    ZvLib::Manager::Instance()->MgrList()->AddComponentManager<ZvLib::ClientManager>();
    // initFinished is not reset here, so a second StartUp on the same set-up would find the
    // condition already met. Tests that need several start-ups call TearDown and SetUp in between.
    return host_->RunUntil([&] { return main->initFinished > 0; }, 100);
  }

  ZvLib::SdkManager* sdkManager() const {
    return ZvLib::Manager::Instance()->MgrList()->GetComponentManager<ZvLib::SdkManager>();
  }
  // Fetched anew on each call because SetUp discards the instance; a reference kept across a
  // set-up would not follow to the new object.
  ZvLib::ClientInfo& info() const { return *ZvLib::ClientInfo::Instance(); }
  ZvLib::ConfigManager& config() const {
    return *static_cast<ZvLib::ConfigManager*>(ZvLib::ConfigManager::Instance());
  }
  engine::testing::TestHost& host() { return *host_; }

  // Script this and the kit between SetUp and StartUp. SetUp replaces both objects, so earlier
  // scripts and call counts are lost with it.
  std::shared_ptr<engine::android::FakeActivity> activity;
  std::shared_ptr<engine::channelkit::FakeChannelKit> kit;
  LoginSide login;
  // Not owned by the fixture: the object belongs to the scene, so do not use the pointer after
  // TearDown.
  TestMain* main = nullptr;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Prefs> prefs_;
  std::unique_ptr<engine::testing::TestHost> host_;
  engine::SceneObject* root_ = nullptr;
};

}  // namespace platformtest
