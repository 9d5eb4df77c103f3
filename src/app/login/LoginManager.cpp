/*
 * Takes one login attempt from record to logged-in state: login keeps the record as lastTry_ and
 * connects, OnConnect sends it, and OnLogin makes it curSucc_ and saves it. Relogin, change of
 * user and logout share LeaveLogin before they change the scene; the language restart runs the
 * same steps with the platform's logout in between. No method here clears lastTry_, so the login
 * page can still fill its fields from it.
 */
#include "app/login/LoginManager.h"

#include "config/ClientInfo.h"
#include "config/LanguageManager.h"
#include "data/MessageBox.h"
#include "framework/Events.h"
#include "framework/IMainController.h"
#include "framework/Manager.h"
#include "framework/ZvDebug.h"
#include "handlers/LoginRequests.h"
#include "net/ConnectManager.h"
#include "platform/eventlog/EventLog.h"
#include "resources/LoadSceneManager.h"

namespace ZvLib {

namespace {
LoginPlatform g_platform;

void DisconnectGameServer() {
  if (IConnectManager* connect = ConnectManager::Instance()) connect->Disconnect(ServerType::GAME_SERVER);
}
void LoadScene(SCENE scene) {
  if (IMainController* main = IMainController::Get()) main->loadScene(scene);
}
}  // namespace

void LoginManager::SetPlatform(LoginPlatform platform) { g_platform = std::move(platform); }
LoginPlatform& LoginManager::platform() { return g_platform; }

LoginManager::LoginManager() { LoginServices::SetLoginManager(this); }
LoginManager::~LoginManager() {
  // Unregisters only itself, so a manager registered later stays in place.
  if (LoginServices::loginManager() == this) LoginServices::SetLoginManager(nullptr);
}

void LoginManager::Clear() {
  status_ = LoginStatus::NotLoggedIn;
  curSucc_.reset();
}

void LoginManager::login(std::shared_ptr<LoginAccount> record) {
  // Callers that need to know whether someone was logged in must ask before this call, as
  // OnPhoneLogin does for chgUser.
  curSucc_.reset();
  lastTry_ = std::move(record);
  // Set before Connect, so a connection reported from inside that call is not overwritten with the
  // earlier state.
  status_ = LoginStatus::Connetting;
  ZvDebug::Debug("Connect game server");
  if (IConnectManager* connect = ConnectManager::Instance()) connect->Connect(ServerType::GAME_SERVER, true);
}

void LoginManager::OnConnect(const ServInfo& info) {
  // Connections to other servers are ignored. Each new game server connection sends the last
  // record again, which also covers a reconnect.
  if (info.nType != ServerType::GAME_SERVER || !lastTry_) return;
  status_ = LoginStatus::Landing;
  ZvPacket::ReqLoginV2().req(lastTry_.get());
}

void LoginManager::OnLogin() {
  status_ = LoginStatus::Loggedin;
  curSucc_ = lastTry_;
  // Saving waits for the login answer, so a refused account never replaces the saved one.
  if (curSucc_) curSucc_->save();
  if (IConnectManager* connect = ConnectManager::Instance()) connect->GameServerAutoReconnect(true);
}

void LoginManager::OnLogout() {
  curSucc_.reset();
  status_ = LoginStatus::NotLoggedIn;
  LogManager::Instance()->Logout();
}

// The common start of every way out: no current account, everyone told, no game server.
void LoginManager::LeaveLogin() {
  // Cleared first, so whoever asks during the OnLogout round already finds no current account.
  curSucc_.reset();
  Manager::Instance()->MgrFunc()->OnLogout();
  DisconnectGameServer();
}

void LoginManager::AutoRelogin() {
  // The saved record is left in the store, where AutoLoginController::AutoLogin can read it again.
  LeaveLogin();
  LoadScene(SCENE::AUTOLOGIN);
  NotifyBox::ShowText(kReloginText);
}

void LoginManager::ChangeUser() {
  curSucc_.reset();
  if (ClientInfo::Instance()->isUseSdkAccount() && g_platform.changeUser) g_platform.changeUser();
  LeaveLogin();
  SwitchLoginScene();
}

void LoginManager::Logout() {
  LeaveLogin();
  SwitchLoginScene();
}

SCENE LoginManager::LoginSceneOf(std::int32_t loginType) {
  switch (static_cast<LoginType>(loginType)) {
    case LoginType::Type_Multi:
      return SCENE::LOGIN_YUENAN;
    case LoginType::Type_SDK:
    case LoginType::Type_Sdk_Guest:
      return SCENE::LOGIN_SDKANDGUEST;
    case LoginType::Type_Wechat:
      return SCENE::LOGIN_WECHAT;
    // Type_Default and numbers outside the enum both land on the plain login scene.
    default:
      return SCENE::LOGIN;
  }
}

void LoginManager::SwitchLoginScene() { LoadScene(LoginSceneOf(ClientInfo::Instance()->loginType())); }

void LoginManager::RestartBySwitchLanguage(std::int32_t languageType) {
  ILanguageManager* languages = LanguageManager::Instance();
  // Looked up before anything is torn down, so an unknown type leaves the session untouched. The
  // shared pointer keeps the item alive through the steps below.
  std::shared_ptr<LanguageItem> item = languages ? languages->GetLanguageItemByType(languageType) : nullptr;
  if (!item) {
    ZvDebug::Error("Language not exit");
    return;
  }
  curSucc_.reset();
  Manager::Instance()->MgrFunc()->OnLogout();
  if (ClientInfo::Instance()->isUseSdkAccount() && g_platform.loginOut) g_platform.loginOut();
  DisconnectGameServer();
  // The last use of the languages pointer, so it has to come before the managers are released.
  languages->SwitchLanguage(item);
  Manager::Instance()->MgrFunc()->Release();
  EventSystem::SendEvent(Event_Frame::OnRelease);
  if (ISceneManager* scenes = LoadSceneManager::Instance()) scenes->changeScene(SCENE::START);
}

}  // namespace ZvLib
