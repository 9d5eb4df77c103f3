// The main controller as the framework and the UI toolkit reach it. The start-up layer's
// MainController implements it as a SingletonBehaviorNoDestroy<MainController, IMainController>,
// which publishes it here; null before start-up and once it is destroyed.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "framework/IController.h"
#include "framework/SceneId.h"
#include "framework/SingletonBehavior.h"

class IMainController {
 public:
  virtual ~IMainController() = default;

  // The live main controller, or null. (Named Get so that it does not clash with the
  // implementation's own Instance from its singleton base.)
  static IMainController* Get() { return ZvLib::InterfaceInstance<IMainController>::Get(); }

  // The persistent child "GlobalUI" (message box, busy overlay, tips, global windows).
  virtual engine::Transform* GlobalUITrans() = 0;
  // The current scene controller; null when none is set or it was destroyed. An
  // implementation keeps it as a weak handle.
  virtual IController* curController() = 0;
  virtual void SetCurController(IController* controller) = 0;
  // The current controller's window manager, or null without a controller.
  virtual IWindowManager* windowMgr() = 0;
  virtual IWindowManager* globalWindowMgr() = 0;
  virtual void loadScene(ZvLib::SCENE scene) = 0;
  // `callback` (may be empty) runs once the idle scene has loaded.
  virtual void JumpErrorScene(std::function<void()> callback) = 0;
  virtual void goNextScene() = 0;
  virtual void quitGame(bool needConfirm) = 0;
  virtual void AutoUpdate(const std::string& url) = 0;
  // The platform bridge manager calls this once the platform is initialised (or its
  // initialisation failed and start-up goes on without it): the start-up wiring runs and the
  // logo scene loads.
  virtual void InitFinish() {}
};
