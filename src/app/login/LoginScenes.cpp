/*
 * Ties the login scenes to the login manager: panels turn clicks into a LoginAccount for login(),
 * and controllers turn login events into status text and the step to the next scene. Platform
 * logins go out through the function kept in PlatformLoginHook instead. The automatic scene logs
 * in with the saved record or as a guest, and a watchdog on each connection retries and in the end
 * asks the player. Controllers reach their panel through panelBase_, found under MainPanel on
 * awake.
 */
#include "app/login/LoginScenes.h"

#include <regex>

#include "app/login/LoginManager.h"
#include "app/startup/UpdateEvents.h"
#include "config/ClientInfo.h"
#include "config/LanguageManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "net/ConnectManager.h"
#include "net/LoginEvents.h"
#include "net/NotifyBox.h"
#include "ui/ZvButton.h"

namespace ZvLib {

namespace {

std::function<void(const std::string&)>& PlatformLogin() {
  // Built on the first call, so Set works even if it runs during the start-up of another source
  // file.
  static std::function<void(const std::string&)> login;
  return login;
}

ILoginManagerFull* Logins() { return LoginManager::Instance(); }

void ShowCheckMessage(int key) { NotifyBox::ShowMessage(key, nullptr); }

// Whether the text holds a CJK unified ideograph (U+4E00 to U+9FA5), in UTF-8.
bool HasIdeograph(const std::string& text) {
  // The bound keeps three bytes in reach; a text shorter than that holds no ideograph.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // Only a lead byte of the form 1110xxxx starts a three-byte character; continuation bytes and
    // other lengths fail this test.
    if ((b0 & 0xF0) != 0xE0) continue;
    // Joins 4, 6 and 6 payload bits: E4 B8 AD gives 0x4000 + 0xE00 + 0x2D = 0x4E2D, which is in
    // the range.
    const char32_t cp = ((b0 & 0x0F) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                        (static_cast<unsigned char>(text[i + 2]) & 0x3F);
    if (cp >= 0x4E00 && cp <= 0x9FA5) return true;
  }
  return false;
}

// UTF-16 code units of a UTF-8 text (a character beyond the basic plane counts twice).
std::size_t Utf16Length(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) {
    // Continuation bytes add nothing, so each character counts once, at its lead byte. The bytes
    // 61 E4 B8 AD give 1 + 1 = 2, and a single character led by F0 also gives 2.
    if ((c & 0xC0) == 0x80) continue;
    n += (c >= 0xF0) ? 2 : 1;
  }
  return n;
}

}  // namespace

void PlatformLoginHook::Set(std::function<void(const std::string&)> login) {
  PlatformLogin() = std::move(login);
}
const std::function<void(const std::string&)>& PlatformLoginHook::Get() { return PlatformLogin(); }

std::string TrimSpace(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  // A blank text becomes empty, which CheckPhoneLogin then reports as a missing number.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  // For two spaces, "138" and one space, first is 2 and last is 4, so 3 characters are kept.
  return text.substr(first, last - first + 1);
}

// Returns the text key of the first check that fails, or 0 when all pass, so the caller can use
// the result as a condition.
int CheckPhoneLogin(const std::string& phone, const std::string& passwd) {
  if (phone.empty()) return LoginTexts::kPhoneEmpty;
  // Eleven digits starting with 1. The static pattern is compiled once, at the first check that
  // gets this far.
  static const std::regex kPhone("^1[0-9]{10}$");
  if (!std::regex_match(phone, kPhone) || HasIdeograph(phone)) return LoginTexts::kPhoneWrong;
  // Refuses an empty password and a single character; two characters are enough.
  if (Utf16Length(passwd) <= 1) return LoginTexts::kPasswdShort;
  return 0;
}

// ---- panels ----

void LoginPanelBase::onAwake() {
  // Derived panels call this from their own onAwake; without it status_ stays empty and every
  // status text is dropped.
  status_.Reset(Extension::FindChild<engine::ui::Text>(_transform(), "LoginInfo/LoginText"));
  SetStatusText("");
}

void LoginPanelBase::SetStatus(int key) { SetStatusText(LanguageManager::getValue(key)); }
void LoginPanelBase::SetStatusText(const std::string& text) {
  if (status_) status_->SetText(text);
}

void AutoLoginPanel::onAwake() {
  LoginPanelBase::onAwake();
  btnLogin_.Reset(ZvButton::initButton(
      _transform(), "LoginInfo/btnLogin",
      [] {
        if (PlatformLogin()) PlatformLogin()("");
      },
      false));
  // Once the platform has answered, its button is no longer needed and is hidden.
  Register(Event_Update::recvSDKLoginSucc, OnEventFunc::Of<&AutoLoginPanel::OnPlatformAnswered>(this));
}

void AutoLoginPanel::OnPlatformAnswered(std::int32_t, const std::any&) { ShowPlatformButton(false); }
void AutoLoginPanel::ShowPlatformButton(bool show) {
  if (btnLogin_) btnLogin_->gameObject()->SetActive(show);
}

void LoginPanel::onAwake() {
  LoginPanelBase::onAwake();
  ZvButton::initButton(_transform(), "LoginPanel/btnLogin", [this] { OnPhoneLogin(); });
  ZvButton::initButton(_transform(), "LoginPanel/btnGuest", [this] { OnGuestLogin(); });
  ZvButton::initButton(_transform(), "LoginPanel/btnGetpasswd", nullptr);
  ZvButton::initButton(_transform(), "BtnService", nullptr);
  phone_.Reset(Extension::FindChild<engine::ui::InputField>(_transform(), "LoginPanel/InputAccount"));
  passwd_.Reset(Extension::FindChild<engine::ui::InputField>(_transform(), "LoginPanel/InputPasswd"));
}

void LoginPanel::onStart() {
  ILoginManagerFull* logins = Logins();
  std::shared_ptr<LoginAccount> last = logins ? logins->lastTryLoginAccount() : nullptr;
  // Only a phone login is filled in again. For a guest both values are the device id, which does
  // not belong in these fields.
  if (!last || last->accountType() != ACCOUNT_TYPE::MOBILE) return;
  if (phone_) phone_->SetText(last->account());
  if (passwd_) passwd_->SetText(last->passwd());
}

void LoginPanel::OnPhoneLogin() {
  const std::string phone = TrimSpace(phone_ ? phone_->text() : std::string());
  // Taken as typed, unlike the phone number, because spaces may be part of a password.
  const std::string passwd = passwd_ ? passwd_->text() : std::string();
  if (int message = CheckPhoneLogin(phone, passwd)) {
    ShowCheckMessage(message);
    return;
  }
  SetStatus(LoginTexts::kLogging);
  auto record = std::make_shared<LoginAccount>();
  record->accountType(ACCOUNT_TYPE::MOBILE);
  record->account(phone);
  record->passwd(passwd);
  ILoginManagerFull* logins = Logins();
  // Has to be read before login(), which clears the current account.
  record->chgUser(logins && logins->curSuccLoginAccount() != nullptr);
  if (logins) logins->login(std::move(record));
}

void LoginPanel::OnGuestLogin() {
  SetStatus(LoginTexts::kLogging);
  auto record = std::make_shared<LoginAccount>();
  record->initGuest();
  if (ILoginManagerFull* logins = Logins()) logins->login(std::move(record));
}

void LoginPanel_SdkAndGuest::onAwake() {
  LoginPanelBase::onAwake();
  ZvButton::initButton(_transform(), "LoginPanel/btnLogin", [] {
    // Passes an empty login channel; the automatic login passes the saved channel when its record
    // is a platform account.
    if (PlatformLogin()) PlatformLogin()("");
  });
  ZvButton::initButton(
      _transform(), "LoginPanel/btnGuest",
      [this] {
        SetStatus(LoginTexts::kLogging);
        auto record = std::make_shared<LoginAccount>();
        record->initGuest();
        if (ILoginManagerFull* logins = Logins()) logins->login(std::move(record));
      },
      ClientInfo::Instance()->loginType() == static_cast<int>(LoginType::Type_Sdk_Guest));
}

// ---- controllers ----

template <typename T>
void LoginControllerBase<T>::onAwake() {
  ControllerBase<T>::onAwake();
  // The scene that goNextScene leads to once LoginFinshed arrives.
  this->_nextScene = SCENE::HALL;
  if (engine::SceneObject* main = Extension::FindChildObj(this->_transform(), "MainPanel"))
    for (engine::Component* c : main->components())
      if (auto* p = dynamic_cast<LoginPanelBase*>(c)) {
        // The raw pointer gives access to the panel and panelRef_ tells whether it still exists,
        // so panelBase_ may be used only after panelRef_ has been tested. If several components
        // match, the last one is kept.
        panelBase_ = p;
        panelRef_.Reset(p);
      }
  // One handler serves all four events and tells them apart by the id.
  for (Event_Login e : {Event_Login::connectSucc, Event_Login::LoginSucc, Event_Login::LoginFailed,
                        Event_Login::LoginFinshed})
    this->Register(e, OnEventFunc::Of<&LoginControllerBase<T>::OnLoginEvent>(this));
}

template <typename T>
void LoginControllerBase<T>::OnConnectSucc() {
  if (panelRef_) panelBase_->SetStatus(LoginTexts::kConnected);
}

template <typename T>
void LoginControllerBase<T>::OnLoginEvent(std::int32_t id, const std::any&) {
  LoginPanelBase* panel = panelRef_ ? panelBase_ : nullptr;
  switch (static_cast<Event_Login>(id)) {
    case Event_Login::connectSucc:
      OnConnectSucc();
      break;
    case Event_Login::LoginSucc:
      // The login answer changes the text only; the scene is left at LoginFinshed.
      if (panel) panel->SetStatus(LoginTexts::kLoginAnswer);
      break;
    case Event_Login::LoginFailed:
      if (panel) panel->SetStatus(LoginTexts::kLoginFailed);
      break;
    case Event_Login::LoginFinshed:
      if (IMainController* main = IMainController::Get()) main->goNextScene();
      break;
  }
}

// The template's bodies are in this source file, so each controller built on it needs a line here,
// or it will not link.
template class LoginControllerBase<AutoLoginController>;
template class LoginControllerBase<LoginController>;
template class LoginControllerBase<LoginController_SdkAndGuest>;

void LoginController::onStart() {
  if (panelRef_) panelBase_->SetStatusText("");
}

AutoLoginPanel* AutoLoginController::panel() const {
  // Null when the panel is gone or is of another type; callers test for that.
  return panelRef_ ? dynamic_cast<AutoLoginPanel*>(panelBase_) : nullptr;
}

void AutoLoginController::onAwake() {
  LoginControllerBase::onAwake();
  // Added beside the base class's handler for the same event: that one sets the text, this one
  // ends the watchdog.
  Register(Event_Login::LoginSucc, OnEventFunc::Of<&AutoLoginController::OnLoginSucc>(this));
}

void AutoLoginController::AutoLogin() {
  // This client type goes straight to the platform without looking at the saved record.
  if (ClientInfo::Instance()->loginType() == static_cast<int>(LoginType::Type_SDK)) {
    PlatformLogin("");
    return;
  }
  auto record = std::make_shared<LoginAccount>();
  // A failed read leaves the record cleared, which is the state initGuest needs.
  if (!record->read()) record->initGuest();
  if (record->accountType() == ACCOUNT_TYPE::SDK) {
    // A saved platform account is not sent to the server from here; the platform has to log in
    // again, through the channel used last time.
    PlatformLogin(record->loginChannel());
    return;
  }
  if (AutoLoginPanel* p = panel()) p->SetStatus(LoginTexts::kLogging);
  if (ILoginManagerFull* logins = Logins()) logins->login(std::move(record));
}

void AutoLoginController::PlatformLogin(const std::string& loginChannel) {
  AutoLoginPanel* p = panel();
  // Inside this class the member PlatformLogin hides the free function of that name, so the hook
  // is reached through PlatformLoginHook.
  if (!PlatformLoginHook::Get()) {
    if (p) p->SetStatus(LoginTexts::kNoPlatform);
    return;
  }
  PlatformLoginHook::Get()(loginChannel);
  if (p) {
    // Lets the player start the platform's login again by hand if it was closed or gave no answer.
    p->ShowPlatformButton(true);
    p->SetStatusText("");
  }
}

// One watchdog per attempt: a new connection restarts it, and the login answer ends it, so a
// hall that loads slowly never has its login cut.
void AutoLoginController::OnConnectSucc() {
  LoginControllerBase::OnConnectSucc();
  // Ends the watchdog of the previous connection first; otherwise both would run and the older one
  // could cut the new attempt.
  StopWatchdog();
  watchdog_ = StartRoutine(Watchdog());
}

void AutoLoginController::OnLoginSucc(std::int32_t, const std::any&) { StopWatchdog(); }

void AutoLoginController::StopWatchdog() {
  // An id of 0 means no watchdog is running, so a repeated stop does nothing.
  if (watchdog_.id != 0) StopRoutine(watchdog_);
  watchdog_ = {};
}

engine::Routine AutoLoginController::Watchdog() {
  co_await engine::WaitForSeconds{kWatchSeconds};
  co_await engine::WaitForSeconds{1.0f};
  // Forgets its own handle before going on, so a StopWatchdog set off by the steps below does not
  // stop the routine while it is still running.
  watchdog_ = {};
  if (AutoLoginPanel* p = panel()) p->SetStatus(LoginTexts::kWatchdog);
  // Drops the stalled connection before the retry, so the next attempt starts on a new one.
  if (IConnectManager* connect = ConnectManager::Instance()) connect->Disconnect(ServerType::GAME_SERVER);
  // The count goes up with each automatic retry and is set back only when the player confirms.
  // With a limit of 2 and a count from 0, the first two timeouts retry and the third asks.
  if (rCount_ < kMaxRetries) {
    ++rCount_;
    AutoLogin();
    co_return;
  }
  // The box may still be open after this scene has gone, so the button holds a reference it can
  // test instead of a bare pointer. Confirming gives a full new set of retries.
  NotifyBox::SetButton(NotifyBtnType::Confirm, LoginTexts::kRetryButton,
                       [self = engine::Ref<AutoLoginController>(this)] {
                         if (!self) return;
                         self->rCount_ = 0;
                         self->AutoLogin();
                       });
  if (INotifyBox* box = NotifyBox::Get())
    box->showNotify(NotifyBox::Text(LoginTexts::kAskRetry), "", true, true);
}

}  // namespace ZvLib
