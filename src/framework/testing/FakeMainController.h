// A stand-in main controller for tests: records the calls the framework and the toolkit make
// and owns a "GlobalUI" child. Publishes itself as IMainController like the real one.
// Tests call ResetForTests() on it (its set-once rule would refuse a second one otherwise).
#pragma once

#include <string>
#include <vector>

#include "framework/IMainController.h"
#include "framework/SingletonBehavior.h"

namespace ZvLib::testing {

class FakeMainController : public SingletonBehaviorNoDestroy<FakeMainController, IMainController>,
                           public IMainController {
 public:
  static constexpr const char* kName = "FakeMainController";

  std::vector<std::string> calls;

  engine::Transform* GlobalUITrans() override { return globalUI_.get(); }
  IController* curController() override {
    engine::Component* c = current_.get();
    return c ? dynamic_cast<IController*>(c) : nullptr;
  }
  void SetCurController(IController* controller) override {
    current_.Reset(dynamic_cast<engine::Component*>(controller));
  }
  IWindowManager* windowMgr() override {
    IController* c = curController();
    return c ? c->windowMgr() : nullptr;
  }
  IWindowManager* globalWindowMgr() override { return nullptr; }
  void loadScene(SCENE scene) override { calls.push_back("loadScene " + std::to_string(static_cast<int>(scene))); }
  void JumpErrorScene(std::function<void()> callback) override { calls.push_back("JumpErrorScene"); }
  void goNextScene() override {
    IController* c = curController();
    if (c) loadScene(c->nextScene());
  }
  void quitGame(bool needConfirm) override { calls.push_back(needConfirm ? "quitGame confirm" : "quitGame"); }
  void AutoUpdate(const std::string& url) override { calls.push_back("AutoUpdate " + url); }

 protected:
  void onAwake() override {
    SingletonBehaviorNoDestroy::onAwake();
    if (Instance() != this) return;
    engine::SceneObject* ui = engine::SceneObject::Create("GlobalUI", gameObject());
    globalUI_.Reset(ui->transform());
  }

 private:
  engine::Ref<engine::Transform> globalUI_;
  engine::Ref<engine::Component> current_;
};

}  // namespace ZvLib::testing
