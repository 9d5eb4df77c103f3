#include "app/startup/StartupServices.h"

#include "app/hall/HallController.h"
#include "app/login/LoginManager.h"
#include "app/login/LoginScenes.h"
#include "app/startup/LoadingIdle.h"
#include "app/startup/MainController.h"
#include "app/startup/StartScenes.h"
#include "app/startup/UpdateScene.h"
#include "config/PlatformServices.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "framework/ZvDebug.h"
#include "handlers/HallRequests.h"
#include "handlers/LoginRequests.h"
#include "handlers/ToolkitServices.h"
#include "net/NotifyBox.h"
#include "ui/MessageNotify.h"

namespace ZvLib {

namespace {

// The box is made on first use and destroys itself on OnRelease, so each call asks for it.
class MessageNotifyBox final : public INotifyBox {
 public:
  void hide() override {
    if (MessageNotify::IsCreatedInstance()) MessageNotify::Instance()->hide();
  }
  void setButton(NotifyBtnType type, const std::string& text, std::function<void()> func) override {
    if (MessageNotify* box = MessageNotify::Instance())
      box->setButton(static_cast<IMessageNotify::ButtonType>(type), text, std::move(func));
  }
  void showNotify(const std::string& context, const std::string& title, bool showClose,
                  bool canClickBack) override {
    if (MessageNotify* box = MessageNotify::Instance())
      box->showNotify(context, title, showClose, canClickBack);
  }
  void showMessageNotify(const std::string& message, std::function<void()> func) override {
    if (MessageNotify* box = MessageNotify::Instance()) box->showMessageNotify(message, std::move(func));
  }
};

class ServerRequests final : public IDataRequests {
 public:
  void ReqLanguageString(std::uint32_t languageId) override { ZvPacket::ReqLanguageString::Req(languageId); }
  void ReqUpdateSwitchFlag() override { ZvPacket::ReqUpdateSwitchFlag().req(); }
};

template <typename T>
void Plain(const char* name) {
  engine::ComponentRegistry::Instance().Register<T>(name, nullptr, nullptr);
}

}  // namespace

void InstallStartupServices() {
  static MessageNotifyBox box;
  static ServerRequests requests;
  NotifyBox::Set(&box);
  PlatformServices::SetRequests(&requests);
  ZvPacket::RegisterToolkitServices();
  LoginServices::SetAccountManager(&HallAccountSink::Get());
}

void RegisterAppComponents() {
  auto& reg = engine::ComponentRegistry::Instance();
  Plain<MainController>("MainController");
  Plain<StartPanel>("StartPanel");
  reg.Register<LogoController>(
      "LogoController",
      [](LogoController& c, engine::FieldReader& r) {
        r.Read("showLogoTime", c.showLogoTime);
        r.Read("showWarnTime", c.showWarnTime);
      },
      nullptr);
  Plain<LogoPanel>("LogoPanel");
  Plain<LogoBackgroudPanel>("LogoBackgroudPanel");
  Plain<UpdateController>("UpdateController");
  Plain<UpdatePanel>("UpdatePanel");
  Plain<LoadingController>("LoadingController");
  Plain<IdleController>("IdleController");
  Plain<IdlePanel>("IdlePanel");
  Plain<AutoLoginController>("AutoLoginController");
  Plain<AutoLoginPanel>("AutoLoginPanel");
  Plain<LoginController>("LoginController");
  Plain<LoginPanel>("LoginPanel");
  Plain<LoginController_SdkAndGuest>("LoginController_SdkAndGuest");
  Plain<LoginPanel_SdkAndGuest>("LoginPanel_SdkAndGuest");
  Plain<HallController>("HallController");
  Plain<HallTopBar>("HallTopBar");
}

AutoPress* AutoPress::Start(std::vector<std::string> names) {
  engine::SceneObject* holder = engine::SceneObject::Create(kName);
  engine::DontDestroyOnLoad(holder);
  auto* press = holder->AddComponent<AutoPress>();
  press->names_ = std::move(names);
  return press;
}

void AutoPress::Update() {
  if (names_.empty()) return;
  engine::SceneObject* target = engine::SceneObject::Find(names_.front());
  if (!target || !target->activeInHierarchy()) return;
  auto* button = target->GetComponent<engine::ui::Button>();
  if (!button || !button->enabled() || !button->IsInteractable()) return;
  ZvDebug::Info("press " + names_.front());
  names_.erase(names_.begin());
  button->Press();
}

}  // namespace ZvLib
