/*
 * Holds the player at the update scene until the check ends, then offers Enter. UpdateController
 * decides when, either at once in onStart or on the readSucc event, and UpdatePanel shows the
 * status text and handles the button. The scene to follow is fixed in the controller's onAwake,
 * and a successful OnEnter asks the main controller to go there. UpdateManager also writes failure
 * texts to the panel through ShowStatusText.
 */
#include "app/startup/UpdateScene.h"

#include "app/login/LoginAccount.h"
#include "app/login/LoginManager.h"
#include "app/startup/UpdateEvents.h"
#include "app/startup/UpdateManager.h"
#include "config/ClientInfo.h"
#include "config/LanguageManager.h"
#include "data/DataSwitch.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/ZvFormat.h"
#include "net/ConnectManager.h"
#include "net/NetworkReachability.h"
#include "net/NotifyBox.h"
#include "ui/WindowManager.h"
#include "ui/ZvButton.h"

namespace ZvLib {

namespace {
constexpr int kOkText = 150236;
constexpr int kNoNetworkText = 171031002;
constexpr int kReloginButton = 171030030;
// The number is what the agreement window receives, wrapped in std::any as an int, so it must be
// read back as an int and the values must not be renumbered on one side alone.
enum class AgreementType : int { ServiceProtocol = 0, SecretProtocol = 1 };

void OpenAgreement(AgreementType type) {
  WindowManager::AddGlobalWindow<WindowBase>("AgreementWindow", "", CreateWinMode::CloseCurWin, true, true,
                                             std::any(static_cast<int>(type)));
}
}  // namespace

void UpdatePanel::onAwake() {
  status_.Reset(Extension::FindChild<engine::ui::Text>(_transform(), "Status"));
  SetStatus("");
  if (auto* version = Extension::FindChild<engine::ui::Text>(_transform(), "Version")) {
    IClientInfo* client = ClientInfo::Instance();
    // Shows the version code's last four digits as a number, without leading zeros: 12340056
    // appears as 56.
    version->SetText(
        FormatText(LanguageManager::getValue(kVersionText), client->verName(), client->verCode() % 10000));
  }
  enter_.Reset(ZvButton::initButton(_transform(), "EnterGame", [this] { OnEnter(); }));
  ZvButton::initButton(_transform(), "license/btnShow/Text2",
                       [] { OpenAgreement(AgreementType::ServiceProtocol); });
  ZvButton::initButton(_transform(), "license/btnShow/Text4",
                       [] { OpenAgreement(AgreementType::SecretProtocol); });
}

void UpdatePanel::SetStatus(const std::string& text) {
  if (status_) status_->SetText(text);
}

void UpdatePanel::ShowEnter(bool show) {
  if (enter_) enter_->gameObject()->SetActive(show);
}

void UpdatePanel::OnEnter() {
  // During maintenance the player stays here. The connection is dropped and opened again because a
  // new connection makes UpdateManager request the switches once more, so a later press can find
  // the flag cleared.
  if (ZvData::DataSwitch::Instance()->SwitchFlag(SwitchDefine::SERVICE_OFF_NOTICE, false)) {
    if (IConnectManager* connect = ConnectManager::Instance()) connect->Disconnect(ServerType::UPDATE_SERVER);
    NotifyBox::ShowMessage(kMaintenanceText, nullptr);
    if (auto* update = static_cast<IUpdateManagerFull*>(UpdateManager::Instance())) update->connect();
    return;
  }
  if (!NetworkReachability::Get().IsReachable()) {
    NotifyBox::SetButton(NotifyBtnType::Confirm, kReloginButton, nullptr);
    NotifyBox::ShowText(kNoNetworkText);
    return;
  }
  if (IMainController* main = IMainController::Get()) main->goNextScene();
}

SCENE UpdateController::ChooseNextScene() {
  LoginAccount saved;
  // A readable saved record wins over the login type. Without one, Type_Multi leads to
  // LOGIN_YUENAN, for example, and a type not listed below falls back to AUTOLOGIN.
  if (saved.read()) return SCENE::AUTOLOGIN;
  switch (static_cast<LoginType>(ClientInfo::Instance()->loginType())) {
    case LoginType::Type_Multi:
      return SCENE::LOGIN_YUENAN;
    case LoginType::Type_Sdk_Guest:
      return SCENE::LOGIN_SDKANDGUEST;
    case LoginType::Type_Wechat:
      return SCENE::LOGIN_WECHAT;
    default:
      return SCENE::AUTOLOGIN;
  }
}

void UpdateController::ShowStatusText(int key) {
  // The check begins in the logo scene, so a failure may be reported before this scene exists; the
  // text is then dropped.
  if (UpdateController* self = Instance())
    if (UpdatePanel* panel = self->panel()) panel->SetStatus(LanguageManager::getValue(key));
}

void UpdateController::onAwake() {
  ControllerBase::onAwake();
  _nextScene = ChooseNextScene();
  updatePanel_.Reset(Extension::FindChild<UpdatePanel>(_transform(), "MainPanel"));
}

void UpdateController::onStart() {
  // A check that ended before this scene came up (finished, or given up) is not waited for.
  auto* update = static_cast<IUpdateManagerFull*>(UpdateManager::Instance());
  // Both tests matter: after a give-up the status is a failure value, and after a finished check a
  // closing connection overwrites Finish. Waiting for an event already sent could leave Enter
  // hidden.
  if (update && (update->status() == IUpdateManagerFull::STATUS::Finish || update->checkOver())) {
    ShowNoticeAndEnter();
    return;
  }
  Register(Event_Update::readSucc, OnEventFunc::Of<&UpdateController::OnReadSucc>(this));
  if (UpdatePanel* panel = updatePanel_.get()) {
    panel->SetStatus(LanguageManager::getValue(kWaitText));
    panel->ShowEnter(false);
  }
}

void UpdateController::OnReadSucc(std::int32_t, const std::any&) { ShowNoticeAndEnter(); }

// May run more than once: the handler stays registered after the first readSucc, and a reconnect
// from OnEnter can lead to another. The notice does not depend on the panel, and Enter is shown
// even if the notice window could not be created.
void UpdateController::ShowNoticeAndEnter() {
  UpdatePanel* panel = updatePanel_.get();
  if (panel) panel->gameObject()->SetActive(true);
  if (ZvData::DataSwitch::Instance()->SwitchFlag(SwitchDefine::NOTICE, false)) {
    if (WindowBase* notice = WindowManager::AddWindow<WindowBase>("NoticeWindow", "",
                                                                  CreateWinMode::CloseCurWin, false, false))
      notice->SetCanCancel(false);
  }
  if (panel) {
    panel->SetStatus("");
    panel->ShowEnter(true);
  }
}

}  // namespace ZvLib
