// The client's own start-up flow against scripted update and game servers on loopback: every
// frame advances the virtual clock by one frame time, and the real sockets are polled between
// frames, with an overall real-time deadline.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "ZvBuildSettings.h"
#include "app/hall/HallController.h"
#include "app/login/LoginAccount.h"
#include "app/login/LoginManager.h"
#include "app/startup/MainController.h"
#include "app/startup/StartupRun.h"
#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "data/DataUser.h"
#include "engine/device/KeyStore.h"
#include "engine/io/Prefs.h"
#include "engine/testing/TestHost.h"
#include "framework/Utility/SettingTool.h"
#include "net/NetworkReachability.h"
#include "protocol/Messages.h"
#include "resources/LoadSceneManager.h"
#include "support/LoopbackPeer.h"

namespace {

namespace fs = std::filesystem;
using fishtest::LoopbackPeer;
using Frames = std::vector<std::vector<std::uint8_t>>;

class Reachable : public ZvLib::INetworkReachability {
 public:
  bool IsReachable() override { return true; }
};

class StartupFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("fish_e2e_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    prefs_ = std::make_unique<engine::Prefs>((dir_ / "prefs.sqlite3").string());
    ZvLib::Utility::SettingTool::SetStore(prefs_.get());
    keys_ = std::make_unique<engine::KeyStore>((dir_ / "key").string());
    ZvLib::LoginAccount::SetKeyStore(keys_.get());
    ZvLib::NetworkReachability::Set(&reach_);
    ZvLib::ClientInfo::Instance()->deviceId("e2e0device0id");
    update_.SetResponder([this](const LoopbackPeer::Frame& f) {
      Frames out;
      if (f.id == 10106) {
        FishStructs::UpdateSvrSwitchRespone sw;
        out.push_back(LoopbackPeer::Pack(sw));
      } else if (f.id == 10105) {
        FishStructs::UpdateSvrNoticeRespone notices;
        out.push_back(LoopbackPeer::Pack(notices));
      }
      return out;
    });
    game_.SetResponder([this](const LoopbackPeer::Frame& f) {
      Frames out;
      if (f.id == 10501) {
        ++auths_;
        FishStructs::protoAuthorizeResp auth;
        auth.errcode = 0;
        auth.uin = 4242;
        out.push_back(LoopbackPeer::Pack(auth));
        FishStructs::LoginRespone login;
        login.uin = 4242;
        login.nick = "Tester";
        login.coin = 123456;
        out.push_back(LoopbackPeer::Pack(login));
      } else if (f.id == 10021) {
        FishStructs::GetPlayerPicRespone pic;
        out.push_back(LoopbackPeer::Pack(pic));
      } else if (f.id == 10376) {
        FishStructs::GiftShopLoginResponse token;
        out.push_back(LoopbackPeer::Pack(token));
      }
      return out;
    });
    ZvLib::MainController::ResetForTests();
    ZvLib::MainController::SetClientStarter([this] {
      ZvLib::IConfigManager* config = ZvLib::ConfigManager::Instance();
      config->setValue("UpdateServer", LoopbackPeer::kPrimaryHost);
      config->setValue("UpdateServer_1", LoopbackPeer::kPrimaryHost);
      config->setValue("UpdateServerPorts", std::to_string(update_.port()));
      config->setValue("GameServer", LoopbackPeer::kPrimaryHost);
      config->setValue("GameServer_1", LoopbackPeer::kPrimaryHost);
      config->setValue("GameServerPorts", std::to_string(game_.port()));
      ZvLib::MainController::Self()->InitFinish();
    });
  }
  void TearDown() override {
    host_.reset();
    ZvLib::MainController::SetClientStarter(nullptr);
    ZvLib::NetworkReachability::Set(nullptr);
    ZvLib::LoginAccount::SetKeyStore(nullptr);
    ZvLib::Utility::SettingTool::SetStore(nullptr);
    prefs_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  bool StepUntil(const std::function<bool()>& done,
                 std::chrono::seconds deadline = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
      host_->Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  static ZvLib::SCENE Scene() {
    ZvLib::ISceneManager* scenes = ZvLib::LoadSceneManager::Instance();
    return scenes ? scenes->curScene() : ZvLib::SCENE::NONE;
  }

  fs::path dir_;
  std::unique_ptr<engine::Prefs> prefs_;
  std::unique_ptr<engine::KeyStore> keys_;
  Reachable reach_;
  std::atomic<int> auths_{0};
  LoopbackPeer update_{ZvBuild::kDefaultCheckCode};
  LoopbackPeer game_{ZvBuild::kDefaultCheckCode};
  std::unique_ptr<engine::testing::TestHost> host_ = std::make_unique<engine::testing::TestHost>();
};

TEST_F(StartupFlow, AFirstRunReachesTheHallAsAGuestAndSavesTheRecord) {
  ASSERT_TRUE(ZvLib::BeginClientRun({"EnterGame"}));
  ASSERT_TRUE(StepUntil([] { return Scene() == ZvLib::SCENE::LOGO; })) << "no logo scene";
  ASSERT_TRUE(StepUntil([] { return Scene() == ZvLib::SCENE::UPDATE; })) << "no update scene";
  ASSERT_TRUE(StepUntil([] { return Scene() == ZvLib::SCENE::AUTOLOGIN; })) << "Enter not pressed";
  ASSERT_TRUE(StepUntil([] { return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL; }))
      << "no hall";
  EXPECT_EQ(auths_.load(), 1);
  EXPECT_EQ(ZvData::DataUser::Instance()->nick(), "Tester");

  ZvLib::LoginAccount saved;
  ASSERT_TRUE(saved.read());
  EXPECT_EQ(saved.accountType(), ZvLib::ACCOUNT_TYPE::GUEST);
  EXPECT_EQ(saved.account(), "e2e0device0id");
  EXPECT_EQ(saved.passwd(), "e2e0device0id");
  EXPECT_NE(ZvLib::Utility::SettingTool::ReadString("Passwd", ""), "e2e0device0id");
}

}  // namespace
