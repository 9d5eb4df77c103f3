// Base of each scene's controller. At creation it becomes the static instance when none is
// alive, becomes the main controller's current controller, finds its window manager at
// "Windows/WindowMgr" (never creating it) and puts its back action (onBack, virtual) on the
// back-key stack; at destruction it takes that entry off again. The default back action asks
// the main controller to quit with confirmation. A subclass sets _nextScene and _coinTrans,
// and calls the base's onAwake/onDestroy when it overrides them.
#pragma once

#include <memory>

#include "framework/CancelManager.h"
#include "framework/Extension.h"
#include "framework/IController.h"
#include "framework/IMainController.h"
#include "framework/ZvBehaviour.h"

namespace ZvLib {

template <typename T>
class ControllerBase : public ZvBehaviour, public IController {
 public:
  // The instance; null once it is destroyed. A controller class that shares another class's
  // base (ControllerBase<AutoLoginController> for a different class) is not a T and does not
  // become the instance.
  static T* Instance() { return s_instance.get(); }
  static bool IsCreatedInstance() { return static_cast<bool>(s_instance); }

  SCENE nextScene() override { return _nextScene; }
  engine::Transform* CoinTrans() override { return _coinTrans.get(); }
  IWindowManager* windowMgr() override { return _windowMgr.get() ? _windowMgrIf : nullptr; }
  virtual void onBack() {
    if (IMainController* main = IMainController::Get()) main->quitGame(true);
  }

 protected:
  void onAwake() override {
    ZvBehaviour::onAwake();
    if (!s_instance) s_instance.Reset(dynamic_cast<T*>(this));
    if (IMainController* main = IMainController::Get()) main->SetCurController(this);
    _windowMgr.Reset(nullptr);
    _windowMgrIf = nullptr;
    if (engine::SceneObject* holder = Extension::FindChildObj(_transform(), "Windows/WindowMgr", false)) {
      for (engine::Component* c : holder->components())
        if (auto* mgr = dynamic_cast<IWindowManager*>(c); mgr && !c->IsDestroyed()) {
          _windowMgr.Reset(c);
          _windowMgrIf = mgr;
          break;
        }
    }
    // Before the registry has a root there is no back-key manager: the controller then has no entry.
    // The entry may outlive the controller (a back-key stack kept across scenes), so it holds a
    // weak handle rather than the controller itself.
    if (ICancelManager* cancel = CancelManager::Instance()) {
      engine::Ref<ControllerBase> self(this);
      _cancelItem = cancel->Register(
          [self] {
            if (ControllerBase* me = self.get()) me->onBack();
          },
          false);
    }
  }
  void onDestroy() override {
    ZvBehaviour::onDestroy();
    if (CancelManager::IsCreatedInstance() && _cancelItem) CancelManager::Instance()->UnRegister(_cancelItem);
  }

  std::shared_ptr<CancelItem> _cancelItem;
  SCENE _nextScene = SCENE::NONE;
  engine::Ref<engine::Transform> _coinTrans;
  engine::Ref<engine::Component> _windowMgr;
  // The same manager through its interface, valid while _windowMgr is live.
  IWindowManager* _windowMgrIf = nullptr;

 private:
  static inline engine::Ref<T> s_instance;
};

}  // namespace ZvLib
