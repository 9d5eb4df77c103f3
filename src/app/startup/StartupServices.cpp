/*
 * Connects the lower libraries to the start-up code and drives unattended runs. The installed
 * services forward requests to the packet handlers, while the registry entries let scene templates
 * create components by name. AutoPress works separately: its Update handles at most one entry per
 * call, always the front one, so an entry that cannot be completed yet holds back those behind it.
 */
#include "app/startup/StartupServices.h"

#include <cstdlib>

#include "app/hall/HallController.h"
#include "app/hall/HallWiring.h"
#include "app/login/LoginManager.h"
#include "app/login/LoginScenes.h"
#include "app/startup/LoadingIdle.h"
#include "app/startup/MainController.h"
#include "app/startup/StartScenes.h"
#include "app/startup/UpdateScene.h"
#include "config/PlatformServices.h"
#include "data/MessageBox.h"
#include "engine/core/Time.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "framework/ZvDebug.h"
#include "handlers/HallRequests.h"
#include "handlers/LoginRequests.h"
#include "handlers/ToolkitServices.h"
#include "resources/LoadSceneManager.h"
#include "ui/MessageNotify.h"

namespace ZvLib {

namespace {

class ServerRequests final : public IDataRequests {
 public:
  void ReqLanguageString(std::uint32_t languageId) override { ZvPacket::ReqLanguageString::Req(languageId); }
  void ReqUpdateSwitchFlag() override { ZvPacket::ReqUpdateSwitchFlag().req(); }
};

// For components without fields to read from a template: both callbacks stay null.
template <typename T>
void Plain(const char* name) {
  engine::ComponentRegistry::Instance().Register<T>(name, nullptr, nullptr);
}

}  // namespace

void InstallStartupServices() {
  // Static because only its address is handed over, and it must stay valid after this function
  // returns. A repeated call passes the same object again.
  static ServerRequests requests;
  PlatformServices::SetRequests(&requests);
  ZvPacket::RegisterToolkitServices();
  InstallHallServices();
}

void RegisterAppComponents() {
  auto& reg = engine::ComponentRegistry::Instance();
  Plain<MainController>("MainController");
  Plain<StartPanel>("StartPanel");
  // The one type here with a field reader: templates can replace the default logo and warning
  // times of 2 and 1 seconds.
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
  RegisterHallComponents();
}

AutoPress* AutoPress::Start(std::vector<std::string> names) {
  engine::SceneObject* holder = engine::SceneObject::Create(kName);
  engine::DontDestroyOnLoad(holder);
  auto* press = holder->AddComponent<AutoPress>();
  // The names arrive after the component is added; an Update with an empty list simply returns.
  press->names_ = std::move(names);
  return press;
}

void AutoPress::Update() {
  if (names_.empty()) return;
  // A scene still loading may already show its buttons, but the change a press asks for would
  // be refused until the load completes, and the press would be lost.
  if (LoadSceneManager::IsCreatedInstance())
    if (auto* scenes = static_cast<LoadSceneManager*>(LoadSceneManager::Instance());
        scenes && scenes->loadingScene() != SCENE::NONE)
      return;
  // "+N": the next press waits N seconds after the one before (a room's play before its exit).
  if (const std::string& front = names_.front(); front.size() > 1 && front[0] == '+') {
    // A negative pauseEnd_ means that no pause is running. With +3 first seen at time 10, the end
    // is set to 13, and the first Update at 13 or later drops the entry and resets the mark; the
    // next name is tried on a later Update. Text that is not a number counts as 0 seconds, and a
    // lone + is taken as an object name.
    const float now = engine::Time::time();
    if (pauseEnd_ < 0) pauseEnd_ = now + std::strtof(front.c_str() + 1, nullptr);
    if (now < pauseEnd_) return;
    pauseEnd_ = -1;
    names_.erase(names_.begin());
    return;
  }
  engine::SceneObject* target = engine::SceneObject::Find(names_.front());
  if (!target || !target->activeInHierarchy()) return;
  auto* button = target->GetComponent<engine::ui::Button>();
  if (!button || !button->enabled() || !button->IsInteractable()) return;
  ZvDebug::Info("press " + names_.front());
  // Removed before the press, so anything the button sets off already finds pending() without this
  // name.
  names_.erase(names_.begin());
  button->Press();
}

}  // namespace ZvLib
