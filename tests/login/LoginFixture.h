// A headless host with the registry rooted, the network manager and the connection policy
// live, the login handlers registered, a settings store of its own, and recording stand-ins
// for the login manager, the event log, the account manager, the main controller, the game
// input and the message box. Frames are stepped with short real pauses so that the network
// threads make progress between them.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZvBuildSettings.h"
#include "config/ConfigManager.h"
#include "data/DataUser.h"
#include "data/MessageBox.h"
#include "engine/io/Prefs.h"
#include "engine/testing/TestHost.h"
#include "framework/IMainController.h"
#include "framework/Manager.h"
#include "framework/ManagerBase.h"
#include "framework/ManagerFunc.h"
#include "framework/SingletonBehavior.h"
#include "framework/Utility/SettingTool.h"
#include "handlers/LoginHandlers.h"
#include "handlers/LoginRequests.h"
#include "handlers/PacketRegistration.h"
#include "net/ConnectManager.h"
#include "net/LoginPacketManager.h"
#include "net/LoginServices.h"
#include "net/NetManager.h"
#include "net/NetworkReachability.h"
#include "net/PacketManager.h"
#include "protocol/Messages.h"
#include "support/LoopbackPeer.h"

namespace logintest {

using ZvLib::ServerType;

// Stands for the credentials that FakeLoginManager::OnConnect passes to the authorisation request.
// As it stands it describes a mobile account; a test changes `type` to get the request of another
// kind, and the log test reads `pw` back to search the console for it.
struct Account : ZvLib::ILoginAccount {
  ZvLib::ACCOUNT_TYPE type = ZvLib::ACCOUNT_TYPE::MOBILE;
  std::string acc = "13800000000";
  std::string pw = "Secret#Pass77";
  ZvLib::ACCOUNT_TYPE accountType() const override { return type; }
  std::string account() const override { return acc; }
  std::string passwd() const override { return pw; }
  bool chgUser() const override { return false; }
};

// The login manager's part in the exchange: sends the authorisation when the game server
// connects, turns the relogin back on at login, and on a relogin drops the game server and
// logs in again at once (standing for the auto-login scene).
class FakeLoginManager : public ZvLib::ManagerBase<FakeLoginManager, ZvLib::IManager>,
                         public ZvLib::ILoginManager {
 public:
  Account account;
  int autoRelogins = 0;
  int changeUsers = 0;
  // When false, AutoRelogin still counts the call and drops the game server but opens no new
  // connection. Tests that press a relogin button with no peer listening clear it.
  bool reloginConnects = true;
  // The connection callbacks and OnLogin in the order they arrive, with the server type written as
  // its number, so a lost game server reads "OnDisconnect 0". AutoRelogin and ChangeUser are not
  // in here; they have counters.
  std::vector<std::string> calls;

  // Asks for the connection and nothing more. The authorisation leaves from OnConnect once the
  // connection is reported, so a test has to step frames after this call before anything reaches
  // the peer.
  void login() { ZvLib::ConnectManager::Instance()->Connect(ServerType::GAME_SERVER, true); }
  void OnConnect(const ZvLib::ServInfo& info) override {
    calls.push_back("OnConnect " + std::to_string(static_cast<int>(info.nType)));
    // Other server types are recorded above but get no authorisation.
    if (info.nType == ServerType::GAME_SERVER) ZvPacket::ReqLoginV2().req(&account);
  }
  void OnDisconnect(const ZvLib::ServInfo& info) override {
    calls.push_back("OnDisconnect " + std::to_string(static_cast<int>(info.nType)));
  }
  void OnConnectFailed(const ZvLib::ServInfo& info) override {
    calls.push_back("OnConnectFailed " + std::to_string(static_cast<int>(info.nType)));
  }
  void OnLogin() override {
    calls.push_back("OnLogin");
    // A refusal or a close notice turns this switch off, so an accepted login has to turn it on
    // again for a later loss to end in AutoRelogin.
    ZvLib::ConnectManager::Instance()->GameServerAutoReconnect(true);
  }
  void AutoRelogin() override {
    ++autoRelogins;
    // The old connection is dropped before a new one is asked for. After a loss it is already
    // gone, and then this call adds no second OnDisconnect.
    ZvLib::ConnectManager::Instance()->Disconnect(ServerType::GAME_SERVER);
    if (reloginConnects) login();
  }
  void ChangeUser() override { ++changeUsers; }
  void Logout() override {}
  bool canChangUser() override { return true; }
};

// Joins the name of the call and its text into one string, so that a test can compare the whole
// vector and notice a surplus call as well as a missing one.
class FakeLog : public ZvLib::ILogManager {
 public:
  std::vector<std::string> calls;
  void LoginFailed(const std::string& text) override { calls.push_back("LoginFailed " + text); }
  void BindSucc() override { calls.push_back("BindSucc"); }
  void onDisconnect(const std::string& text) override { calls.push_back("onDisconnect " + text); }
};

class FakeAccount : public ZvLib::IAccountManger {
 public:
  std::vector<std::string> calls;
  // The address returned by getHeadImage; empty means that no picture has been saved.
  std::string savedHead;
  // The number IsSelf compares with. It comes from the login answer in RecvInfo, or a test sets it
  // directly when it delivers account notices without a login.
  std::uint32_t self = 0;
  void RecvInfo(const FishStructs::LoginRespone& msg) override {
    calls.push_back("RecvInfo " + std::to_string(msg.uin));
    // DataUser is a singleton that outlives the test, which is why SetUp puts its uin back to 0.
    ZvData::DataUser::Instance()->uin(msg.uin);
    self = msg.uin;
  }
  bool IsSelf(std::uint32_t uin) override { return uin == self; }
  void SetCoin(std::int64_t coin) override { calls.push_back("SetCoin " + std::to_string(coin)); }
  void SetBankCoin(std::int64_t coin) override { calls.push_back("SetBankCoin " + std::to_string(coin)); }
  void SetIcon(const std::string& icon) override { calls.push_back("SetIcon " + icon); }
  // Records that a token arrived but not its text, so expectations on `calls` cannot tell one
  // token from another.
  void SetAccessToken(const std::string& token) override { calls.push_back("SetAccessToken"); }
  void SetUserCurrencyRespone(const FishStructs::UserCurrencyRespone& msg) override {
    calls.push_back("SetUserCurrency " + std::to_string(msg.coin));
  }
  void OnUpdateUserInfo(UserInfoUpdateOperateCodeType kind) override {
    calls.push_back("OnUpdateUserInfo " + std::to_string(static_cast<int>(kind)));
  }
  std::string getHeadImage() override { return savedHead; }
  void isVerify(bool value) override { calls.push_back(value ? "isVerify true" : "isVerify false"); }
};

class FakeInput : public ZvLib::IUserInputMgr {
 public:
  std::vector<std::string> calls;
  void pause() override { calls.push_back("pause"); }
  void resume() override { calls.push_back("resume"); }
};

// Records every show with the buttons prepared for it; buttons can be pressed afterwards.
class FakeBox : public ZvLib::IMessageBox {
 public:
  // One prepared button. Its function runs only when a test calls it, which is how a press is
  // played.
  struct Button {
    ZvLib::IMessageBox::ButtonType type;
    std::string label;
    std::function<void()> func;
  };
  struct Shown {
    std::string text;
    std::vector<Button> buttons;
  };
  std::vector<Shown> shows;
  int hides = 0;

  void hide() override { ++hides; }
  void setButton(ZvLib::IMessageBox::ButtonType type, const std::string& label,
                 std::function<void()> func) override {
    // Buttons gather here in the order they are set and belong to the next box shown, so they must
    // be set before showNotify.
    pending_.push_back({type, label, std::move(func)});
  }
  void showNotify(const std::string& context, const std::string&, bool, bool) override {
    shows.push_back({context, std::move(pending_)});
    // A moved-from vector is only promised to be in some valid state. Clearing it makes sure that
    // no button of this box turns up in the next one.
    pending_.clear();
  }
  void showMessageNotify(const std::string& message, std::function<void()> func) override {
    // The short form is recorded like any other box, with one Confirm button labelled with text
    // 150236, so tests need no second list for it.
    setButton(ZvLib::IMessageBox::ButtonType::Confirm, ZvLib::NotifyBox::Text(150236), std::move(func));
    showNotify(message, "", false, true);
  }
  void SetContextFit(bool) override {}
  // Looks through the whole history for an exact text; a box that has been hidden since still
  // counts.
  bool Showed(const std::string& text) const {
    for (const auto& s : shows)
      if (s.text == text) return true;
    return false;
  }

 private:
  std::vector<Button> pending_;
};

class FakeMain : public ZvLib::ZvBehaviour, public IMainController {
 public:
  std::vector<std::string> calls;
  // Callbacks handed to JumpErrorScene, kept until IdleLoaded. Between the two a test can check
  // that no box has appeared yet.
  std::vector<std::function<void()>> idleActions;

  engine::Transform* GlobalUITrans() override { return nullptr; }
  IController* curController() override { return nullptr; }
  void SetCurController(IController*) override {}
  IWindowManager* windowMgr() override { return nullptr; }
  IWindowManager* globalWindowMgr() override { return nullptr; }
  void loadScene(ZvLib::SCENE scene) override {
    calls.push_back("loadScene " + std::to_string(static_cast<int>(scene)));
  }
  void JumpErrorScene(std::function<void()> callback) override {
    calls.push_back("JumpErrorScene");
    idleActions.push_back(std::move(callback));
  }
  void goNextScene() override {}
  void quitGame(bool confirm) override { calls.push_back(confirm ? "quitGame confirm" : "quitGame"); }
  void AutoUpdate(const std::string& url) override { calls.push_back("AutoUpdate " + url); }
  // The idle scene has loaded: its waiting actions run.
  void IdleLoaded() {
    // The list is taken out before it runs, because an action may call JumpErrorScene again and
    // the push would invalidate the iterators of the loop. An action added that way waits for the
    // next IdleLoaded.
    auto actions = std::move(idleActions);
    idleActions.clear();
    for (auto& a : actions)
      if (a) a();
  }

 protected:
  // Publishes this component as the main controller when it wakes; SetUp only adds it to the scene
  // and keeps the pointer.
  void onAwake() override { ZvLib::InterfaceInstance<IMainController>::Set(this, this); }
};

// Reports a working network unless a test clears `reachable`, so the missing-network path is
// entered on request only.
class Reachability : public ZvLib::INetworkReachability {
 public:
  bool reachable = true;
  bool IsReachable() override { return reachable; }
};

class LoginFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the counter keeps the
    // tests of one process apart, so no test reads the settings of another.
    auto dir = std::filesystem::temp_directory_path() /
               ("fish_login_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(dir);
    dir_ = dir;
    prefs_ = std::make_unique<engine::Prefs>((dir / "prefs.sqlite3").string());
    // The settings tool is given a raw pointer, so TearDown takes the store away from it before
    // prefs_ is destroyed.
    ZvLib::Utility::SettingTool::SetStore(prefs_.get());
    ZvLib::NetworkReachability::Set(&reach_);
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Register(&box_);
    // The event log registers itself once per process, on its first Instance: it is put back
    // as found, or every later test would find the process's event log unreachable.
    logBefore_ = ZvLib::ServiceSource<ZvLib::ILogManager>::Peek();
    ZvLib::LoginServices::SetLogManager(&log_);
    ZvLib::LoginServices::SetAccountManager(&account_);
    ZvLib::LoginServices::SetGameInput(&input_);
    loginMgr_ = std::make_unique<Login>();
    ZvLib::LoginServices::SetLoginManager(loginMgr_.get());

    host_ = std::make_unique<engine::testing::TestHost>();
    root_ = engine::SceneObject::Create("GlobalManagers");
    ZvLib::Manager::Instance()->MgrList()->Init(root_);
    main_ = engine::SceneObject::Create("Main")->AddComponent<FakeMain>();
    // The packet and after-login tables belong to singletons shared by the tests of a process.
    // They are emptied before the handlers are registered, so that a test starts with its own
    // entries only.
    packets()->Release();
    ZvPacket::Account_InitRegisterPacket(*packets());
    ZvPacket::InitRegisterPacket(*packets());
    afterLogin()->Release();
    afterLogin()->Clear();
    net_ = static_cast<ZvLib::NetManager*>(ZvLib::NetManager::Instance());
    connect_ = static_cast<ZvLib::ConnectManager*>(ZvLib::ConnectManager::Instance());
    ZvData::DataUser::Instance()->uin(0);
    // One frame runs with everything in place before the test body starts.
    host_->Step();
  }

  void TearDown() override {
    packets()->Release();
    afterLogin()->Release();
    afterLogin()->Clear();
    host_.reset();
    loginMgr_.reset();
    ZvLib::LoginServices::SetLoginManager(nullptr);
    ZvLib::LoginServices::SetLogManager(logBefore_);
    ZvLib::LoginServices::SetAccountManager(nullptr);
    ZvLib::LoginServices::SetGameInput(nullptr);
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Register(nullptr);
    ZvLib::NetworkReachability::Set(nullptr);
    ZvLib::Utility::SettingTool::SetStore(nullptr);
    // Closed before the directory is removed, because the database file lies in it.
    prefs_.reset();
    std::error_code ec;
    // The error_code form does not throw when removal fails, so a leftover directory does not fail
    // the test.
    std::filesystem::remove_all(dir_, ec);
  }

  static ZvLib::PacketManager* packets() {
    return static_cast<ZvLib::PacketManager*>(ZvLib::PacketManager::Instance());
  }
  static ZvLib::LoginPacketManager* afterLogin() {
    return static_cast<ZvLib::LoginPacketManager*>(ZvLib::LoginPacketManager::Instance());
  }
  static ZvLib::IConfigManager* config() { return ZvLib::ConfigManager::Instance(); }

  // Writes both addresses and the one port they share into the configuration. The port is known
  // only once a peer exists, so call this after creating the peer and before connecting.
  void PointGameServerAt(const std::string& host, const std::string& alt, int port) {
    config()->setValue("GameServer", host);
    config()->setValue("GameServer_1", alt);
    config()->setValue("GameServerPorts", std::to_string(port));
  }

  // Frames until the condition holds, bounded only against a hang. They wait for the network
  // and take no time on the test's clock: however long the loopback takes on a busy machine,
  // the login's time-out does not pass meanwhile.
  bool StepUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + fishtest::kHangLimit;
    for (;;) {
      host_->host().Step();
      // Checked after the step and before the deadline, so at least one frame runs and a condition
      // met by the last frame still counts.
      if (done()) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Frames of the host's frame time.
  void StepFor(int frames) {
    // Used after the awaited thing has happened, to give an unwanted further request, box or
    // connection the time to show itself.
    for (int i = 0; i < frames; ++i) {
      host_->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Delivers a message as if it had come from the game server.
  template <typename M>
  void Deliver(M msg) {
    // Packs the message and hands the bytes straight to the packet manager under the message's own
    // id, so handlers can be tested without a connection. The message is taken by value, so
    // callers can change theirs and deliver it again.
    auto bytes = msg.packData();
    packets()->OnRecvPacket(static_cast<int>(M::kId), bytes);
  }
  template <typename M>
  static std::vector<std::uint8_t> Bytes(M msg) {
    return msg.packData();
  }
  // Keeps the order of arrival, which the expectations on the request sequence depend on.
  static std::vector<std::uint32_t> Ids(const std::vector<fishtest::LoopbackPeer::Frame>& frames) {
    std::vector<std::uint32_t> out;
    for (const auto& f : frames) out.push_back(f.id);
    return out;
  }

  class Login : public FakeLoginManager {};

  inline static int counter_ = 0;
  std::filesystem::path dir_;
  std::unique_ptr<engine::Prefs> prefs_;
  Reachability reach_;
  FakeBox box_;
  FakeLog log_;
  // The log manager found by SetUp, given back by TearDown; it may be null.
  ZvLib::ILogManager* logBefore_ = nullptr;
  FakeAccount account_;
  FakeInput input_;
  std::unique_ptr<Login> loginMgr_;
  std::unique_ptr<engine::testing::TestHost> host_;
  // This pointer and the ones below are borrowed: TearDown does not delete through them.
  engine::SceneObject* root_ = nullptr;
  FakeMain* main_ = nullptr;
  ZvLib::NetManager* net_ = nullptr;
  ZvLib::ConnectManager* connect_ = nullptr;
};

}  // namespace logintest
