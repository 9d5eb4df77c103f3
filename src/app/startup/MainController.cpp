/*
 * Takes the client from launch to its logo scene, then serves the scene controllers. Init sets up
 * services and StartGame finds the global UI; at the end of that frame the manager root is rebuilt
 * and the client starter runs. InitFinish later runs the wiring steps and asks for the logo scene.
 * Scene changes go through LoadSceneManager, while the next scene and the current window manager
 * come from the controller last given to SetCurController.
 */
#include "app/startup/MainController.h"

#include "app/login/LoginManager.h"
#include "app/startup/ModuleDefine.h"
#include "app/startup/StartupServices.h"
#include "config/ClientInfo.h"
#include "data/MessageBox.h"
#include "engine/android/Activity.h"
#include "engine/core/Host.h"
#include "engine/render/Screen.h"
#include "framework/Extension.h"
#include "framework/Manager.h"
#include "framework/ZvDebug.h"
#include "platform/bridge/SdkManager.h"
#include "resources/LoadSceneManager.h"
#include "ui/WindowManager.h"

namespace ZvLib {

namespace {
// Looks at immediate children only, so an object of the same name deeper in the tree is not found.
// Children already destroyed are skipped, and a null parent gives null.
engine::SceneObject* DirectChild(engine::Transform* parent, std::string_view name) {
  for (int i = 0; parent && i < parent->childCount(); ++i) {
    engine::Transform* child = parent->GetChild(i);
    if (child && !child->IsDestroyed() && child->gameObject()->GetName() == name) return child->gameObject();
  }
  return nullptr;
}

// A function-local static is built on first use, so a starter can be set at any point, even during
// static initialisation.
MainController::ClientStarter& Starter() {
  static MainController::ClientStarter starter;
  return starter;
}
}  // namespace

void MainController::SetClientStarter(ClientStarter starter) { Starter() = std::move(starter); }
bool MainController::HasClientStarter() { return static_cast<bool>(Starter()); }

MainController* MainController::Self() { return static_cast<MainController*>(Instance()); }

void MainController::Init() {
  // Marks this controller as the one that did the set-up; onDestroy releases the managers only
  // when this is set.
  owner_ = true;
  engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
  InstallStartupServices();
  LoginManager::Instance();
  engine::Host::Current().SetTargetFrameRate(30);
  ClientInfo::Instance()->enableDebug(false);
}

void MainController::StartGame() {
  engine::SceneObject* ui = DirectChild(_transform(), "GlobalUI");
  globalUI_.Reset(ui ? ui->transform() : nullptr);
  StartRoutine(StartAtEndOfFrame());
}

engine::Routine MainController::StartAtEndOfFrame() {
  co_await engine::EndOfFrame{};
  if (!s_isQuit) {
    // The old root goes at once, not at the end of the frame, so two objects named
    // "GlobalManagers" never stand side by side.
    if (engine::SceneObject* old = DirectChild(_transform(), "GlobalManagers")) engine::DestroyImmediate(old);
    engine::SceneObject* root = engine::SceneObject::Create("GlobalManagers", gameObject());
    Manager::Instance()->MgrList()->Init(root);
    // The managers start on the next frame, and nothing else is on the screen yet.
    engine::Host::Current().RunNextFrameAtOnce();
  }
  if (Starter()) Starter()();
}

void MainController::InitFinish() {
  MainControllerInit::afterInit();
  loadScene(SCENE::LOGO);
}

void MainControllerInit::afterInit() {
  ModuleDefine module;
  // Each step is followed at once by the features hung on its name, so a feature can count on its
  // own step and all earlier rows having run.
  for (const ModuleDefine::Step& step : ModuleDefine::kSteps) {
    (module.*step.run)();
    ModuleDefine::RunFeatures(step.name);
  }
}

// The interface pointer is handed out only while the component reference holds. A controller that
// is not an engine component leaves that reference empty, so it reads as null here.
IController* MainController::curController() { return curController_ ? curControllerIf_ : nullptr; }

void MainController::SetCurController(IController* controller) {
  curControllerIf_ = controller;
  curController_.Reset(dynamic_cast<engine::Component*>(controller));
}

IWindowManager* MainController::windowMgr() {
  IController* c = curController();
  return c ? c->windowMgr() : nullptr;
}

// Made on first request and kept. It needs the "GlobalUI" child that StartGame looks up, so before
// that the answer is null, and a later call tries again.
IWindowManager* MainController::globalWindowMgr() {
  if (!globalWindowMgr_ && globalUI_)
    globalWindowMgr_.Reset(WindowManager::CreateGlobalManager(globalUI_.get()));
  return globalWindowMgr_ ? dynamic_cast<IWindowManager*>(globalWindowMgr_.get()) : nullptr;
}

void MainController::loadScene(SCENE scene) {
  if (ISceneManager* scenes = LoadSceneManager::Instance()) scenes->changeScene(scene);
}

void MainController::goNextScene() {
  if (IController* c = curController()) loadScene(c->nextScene());
}

// The callback is set before the scene change begins, so it is in place however soon the change
// finishes. Without a scene manager the callback is dropped.
void MainController::JumpErrorScene(std::function<void()> callback) {
  ISceneManager* scenes = LoadSceneManager::Instance();
  if (!scenes) return;
  if (callback) {
    // A callback meant for the idle scene never runs on another scene loaded in between.
    scenes->setFinishCallBack([callback = std::move(callback)] {
      ISceneManager* now = LoadSceneManager::Instance();
      if (now && now->curScene() == SCENE::IDLE) callback();
    });
  }
  ZvDebug::DebugF("loadScene test = {0}", LoadSceneManager::SceneName(SCENE::IDLE));
  scenes->changeScene(SCENE::IDLE);
}

// The platform's exit dialog takes precedence even when needConfirm is false. Otherwise false
// quits at once, and true quits only from the OK button; Cancel has no action.
void MainController::quitGame(bool needConfirm) {
  // A platform with its own exit dialog asks the player itself.
  if (SdkManager* sdkMgr = SdkManager::Live())
    if (ISdk* sdk = sdkMgr->Sdk(); sdk && sdk->HasChannelExitGame()) {
      sdk->ExitGame();
      return;
    }
  if (!needConfirm) {
    engine::Application::Quit();
    return;
  }
  NotifyBox::SetButton(NotifyBox::ButtonType::Cancel, kNoText, nullptr);
  NotifyBox::SetButton(NotifyBox::ButtonType::OK, kYesText, [] { engine::Application::Quit(); });
  NotifyBox::ShowText(kQuitText);
}

void MainController::AutoUpdate(const std::string& url) {
  std::shared_ptr<engine::android::IActivity> activity = engine::android::Activity::Current();
  if (!activity) return;
  activity->CallStatic("AutoUpdate", {url});  // an error reaches the caller; nothing is shown
  activity.reset();
  if (IMessageBox* box = ServiceSource<IMessageBox>::Get())
    box->showNotify("自动升级中...", "", false, false);
}

void MainController::onDestroy() {
  SingletonBehaviorNoDestroy::onDestroy();
  if (owner_) Manager::Instance()->MgrFunc()->Release();
}

}  // namespace ZvLib
