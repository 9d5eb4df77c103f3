// The one component that lives for the whole run, on the start scene's "Main" object: starts
// the client (a fresh manager root "GlobalManagers", then the client manager), runs the
// start-up wiring once the platform side is ready and opens the logo scene, changes scenes for
// every scene controller, quits, parks the client on the idle scene to show errors, and hands
// an app update to the Android activity.
//
// A second main controller (the start scene loaded again after a language change) removes
// itself at creation. It owns nothing, so its removal releases nothing: only the first
// controller's destruction broadcasts Release to the managers.
#pragma once

#include <functional>

#include "engine/core/Routine.h"
#include "framework/IMainController.h"
#include "framework/SingletonBehavior.h"

namespace ZvLib {

class MainController : public SingletonBehaviorNoDestroy<MainController, IMainController>,
                       public IMainController {
 public:
  static constexpr const char* kName = "MainController";
  static constexpr int kQuitText = 130001;
  static constexpr int kYesText = 17101300;
  static constexpr int kNoText = 17101301;

  // The first main controller, or null.
  static MainController* Self();
  // Set when the application begins to quit; never cleared.
  static bool isQuit() { return s_isQuit; }

  // What StartGame adds once the manager root stands: the client manager, which fills the
  // client information, reads the configuration and brings up the platform bridge, whose
  // initialisation ends in InitFinish. The composition root (the executable, a test) sets it.
  using ClientStarter = std::function<void()>;
  static void SetClientStarter(ClientStarter starter);
  static bool HasClientStarter();

  void Init() override;
  void StartGame();
  void StartLogin() { InitFinish(); }
  void InitFinish();

  engine::Transform* GlobalUITrans() override { return globalUI_.get(); }
  IController* curController() override;
  void SetCurController(IController* controller) override;
  IWindowManager* windowMgr() override;
  IWindowManager* globalWindowMgr() override;
  void loadScene(SCENE scene) override;
  void JumpErrorScene(std::function<void()> callback) override;
  void goNextScene() override;
  void quitGame(bool needConfirm) override;
  void AutoUpdate(const std::string& url) override;

 protected:
  void onDestroy() override;
  void OnApplicationQuit() override { s_isQuit = true; }

 private:
  engine::Routine StartAtEndOfFrame();

  static inline bool s_isQuit = false;
  engine::Ref<engine::Transform> globalUI_;
  engine::Ref<engine::Component> curController_;
  IController* curControllerIf_ = nullptr;
  engine::Ref<engine::Component> globalWindowMgr_;
  bool owner_ = false;
};

// The start-up wiring runner.
class MainControllerInit {
 public:
  static bool beforeInit() { return true; }
  static void afterInit();
};

}  // namespace ZvLib
