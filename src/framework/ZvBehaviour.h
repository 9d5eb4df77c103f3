// The base of the system's own components. It turns the host's callbacks into five hooks:
//   creation (Awake):          onAwake, then OnInitView
//   before the first frame:    AddEventListeners, then onStart
//   destruction (OnDestroy):   every event registration made through Register is removed
//                              (when the event system exists), then onDestroy
// A class that needs its own creation or first-frame step overrides Awake() or Start()
// itself; the two hooks of that step then run only if it calls them. The destruction step
// cannot be replaced.
// Subclasses that override a hook of a base that does work there (singletons, managers,
// controllers) call the base's hook.
#pragma once

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/EventSystem.h"

namespace ZvLib {

class ZvBehaviour : public engine::Component {
 public:
  // The scene object and transform, cached and looked up again once the cache reads null.
  engine::SceneObject* sceneObject();
  engine::Transform* _transform();
  // The component's registrations (created on first use).
  EventFuncList* funcList();

  // Registers through the component's own list, so the registration ends with the component.
  template <EventEnum E>
  void Register(E value, const OnEventFunc& handler) {
    funcList()->Register(value, handler);
  }
  // Unregisters from the event system; the record stays until destruction.
  template <EventEnum E>
  void UnRegister(E value, const OnEventFunc& handler) {
    EventSystem::UnRegisterEvent(value, handler);
  }

 protected:
  virtual void onAwake() {}
  virtual void onStart() {}
  virtual void onDestroy() {}
  virtual void OnInitView() {}
  virtual void AddEventListeners() {}

  void Awake() override {
    onAwake();
    OnInitView();
  }
  void Start() override {
    AddEventListeners();
    onStart();
  }
  void OnDestroy() final;

 private:
  std::unique_ptr<EventFuncList> funcList_;
  engine::Ref<engine::Transform> cacheTransform_;
  engine::Ref<engine::SceneObject> cacheSceneObject_;
};

}  // namespace ZvLib
