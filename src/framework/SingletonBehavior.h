// Component singletons.
//
// - SingletonBehavior<T> / <T, IT>: the first component becomes the instance; a later one
//   destroys itself (the component only). The count of live components clears the instance
//   when it drops to 0.
// - SingletonBehaviorNoDestroy<T> / <T, IT>: the first component becomes the instance and its
//   object survives scene unloads. <T> lets a new component take over once the instance is
//   destroyed; <T, IT> does not: once an instance was set, every later component destroys
//   itself (the main controller exists once per run).
// - SingletonBehaviorAutoCreateNoDestroy<T>: Instance creates the component on a holder object
//   named T::kName when none exists.
// In every form Instance reads null once the instance is destroyed (a destroyed component is
// never handed out). A duplicate that destroys itself still receives Release and onDestroy.
// T declares `static constexpr const char* kName` (its short class name). A subclass that
// overrides onAwake or onDestroy calls the base's. Main thread only.
#pragma once

#include <string_view>
#include <type_traits>

#include "engine/core/Host.h"
#include "framework/ZvBehaviour.h"
#include "framework/ZvDebug.h"

namespace ZvLib {

// Where a component singleton of interface IT publishes itself, so that lower layers reach it
// through IT alone (IMainController::Get, for example).
template <typename IT>
class InterfaceInstance {
 public:
  static IT* Get() { return component_ ? instance_ : nullptr; }
  static void Set(IT* instance, engine::Component* component) {
    instance_ = instance;
    component_.Reset(component);
  }

 private:
  static inline IT* instance_ = nullptr;
  static inline engine::Ref<engine::Component> component_;
};

namespace detail {
template <typename T, typename IT>
using InstanceType = std::conditional_t<std::is_void_v<IT>, T, IT>;
}  // namespace detail

template <typename T, typename IT = void>
class SingletonBehavior : public ZvBehaviour {
 public:
  using Interface = detail::InstanceType<T, IT>;
  static Interface* Instance() { return s_instance.get(); }
  static bool IsCreatedInstance() { return static_cast<bool>(s_instance); }
  static int InstanceCount() { return instance_count; }
  static void ResetForTests() {
    s_instance.Reset();
    instance_count = 0;
  }

  virtual void Init() {}
  virtual void Release() {}

 protected:
  void onAwake() override {
    ZvBehaviour::onAwake();
    if (!s_instance) {
      s_instance.Reset(static_cast<T*>(this));
      Init();
    } else {
      engine::Destroy(this);
    }
    ++instance_count;
  }
  void onDestroy() override {
    Release();
    ZvBehaviour::onDestroy();
    --instance_count;
    if constexpr (std::is_void_v<IT>) {
      if (instance_count == 0) s_instance.Reset();
    } else {
      if (instance_count <= 0) {
        s_instance.Reset();
        instance_count = 0;
      }
    }
  }

 private:
  static inline engine::Ref<T> s_instance;
  static inline int instance_count = 0;
};

template <typename T, typename IT = void>
class SingletonBehaviorNoDestroy : public ZvBehaviour {
 public:
  using Interface = detail::InstanceType<T, IT>;
  static Interface* Instance() { return s_instance.get(); }
  static bool IsCreatedInstance() { return static_cast<bool>(s_instance); }
  static void ResetForTests() {
    s_instance.Reset();
    s_everSet = false;
  }

  virtual void Init() {}
  virtual void Release() {}

 protected:
  void onAwake() override {
    ZvBehaviour::onAwake();
    bool taken = std::is_void_v<IT> ? static_cast<bool>(s_instance) : s_everSet;
    if (taken) {
      engine::Destroy(this);
      return;
    }
    engine::DontDestroyOnLoad(gameObject());
    s_instance.Reset(static_cast<T*>(this));
    s_everSet = true;
    if constexpr (!std::is_void_v<IT>) InterfaceInstance<IT>::Set(static_cast<T*>(this), this);
    Init();
  }
  void onDestroy() override {
    Release();
    ZvBehaviour::onDestroy();
  }

 private:
  static inline engine::Ref<T> s_instance;
  static inline bool s_everSet = false;
};

class SingletonHolderObject {
 public:
  static constexpr const char* DEF_OBJ_NAME = "SingletonObject";
  // The active object with that name, or a new root object with it (empty: DEF_OBJ_NAME).
  static engine::SceneObject* GetObject(std::string_view name);
};

template <typename T>
class SingletonBehaviorAutoCreateNoDestroy : public ZvBehaviour {
 public:
  static T* Instance() {
    if (!s_instance) CreateInstance();
    return s_instance.get();
  }
  static bool IsCreatedInstance() { return static_cast<bool>(s_instance); }

  static void CreateInstance() {
    if (s_instance) return;
    engine::SceneObject* holder = SingletonHolderObject::GetObject(T::kName);
    if (!holder || holder->IsDestroyed()) return;
    engine::DontDestroyOnLoad(holder);
    std::vector<T*> found = engine::FindObjectsOfType<T>();
    if (found.empty()) {
      holder->AddComponent<T>();  // its onAwake sets the instance
    } else if (found.size() > 1) {
      ZvDebug::Error(std::string("You have more than one ") + T::kName +
                     " in the scene. You only need 1, it's a singleton!");
      for (T* t : found) engine::Destroy(t);
    }
  }

  static void ReleaseInstance() {
    T* t = s_instance.get();
    if (!t) return;
    t->Release();
    engine::Destroy(t->gameObject());
    s_instance.Reset();
  }

  static void ResetForTests() { s_instance.Reset(); }

  virtual void Init() {}
  virtual void Release() {}

 protected:
  void onAwake() override {
    if (!s_instance) {
      engine::DontDestroyOnLoad(gameObject());
      s_instance.Reset(static_cast<T*>(this));
      Init();
    } else {
      engine::Destroy(gameObject());
    }
    ZvBehaviour::onAwake();
  }
  void onDestroy() override {
    Release();
    ZvBehaviour::onDestroy();
  }

 private:
  static inline engine::Ref<T> s_instance;
};

}  // namespace ZvLib
