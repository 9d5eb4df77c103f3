// Synchronous events between features.
//
// A sender names an event by a value of an event enumeration and passes one parameter;
// every handler registered for that value runs at once, on the sender's thread, in
// registration order, before SendEvent returns. Nothing is caught: a handler's exception
// ends the delivery and reaches the sender.
//
// Rules:
// - Each enumeration is one group, keyed by its full name, declared once next to the
//   enumeration with ZV_EVENT_ENUM(Type, "Name") at global scope (a nested enumeration is
//   named "Holder+Name"). The group key is also what the text-keyed calls take.
// - A handler is identified by its owner object and its member function
//   (OnEventFunc::Of<&Class::Method>(owner)). Registering a handler again moves it to the end;
//   it is never held twice.
// - Delivery walks the list as it stood when delivery began: a handler added during it is not
//   called, one removed during it still is. A handler whose owner component has been
//   destroyed (or whose owner manager was freed) is skipped.
// - The parameter is a std::any holding a value (none, a number, a flag, a text, a record);
//   receivers read it with EventParam<T>(param). Senders pass records by value.
// Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "framework/IManager.h"
#include "framework/Singleton.h"

namespace ZvLib {

// The group key of an event enumeration (specialised by ZV_EVENT_ENUM).
template <typename E>
struct EventEnumName;

template <typename E>
concept EventEnum = std::is_enum_v<E> && requires {
  EventEnumName<E>::value;
};

// The parameter as a T, or null when it holds nothing or another type.
template <typename T>
const T* EventParam(const std::any& param) {
  return std::any_cast<T>(&param);
}
template <typename T>
T EventParamOr(const std::any& param, T fallback) {
  const T* p = std::any_cast<T>(&param);
  return p ? *p : fallback;
}

class OnEventFunc {
 public:
  using Call = std::function<void(int32_t nEvent, const std::any& param)>;

  OnEventFunc() = default;

  // A member function of an owner: Of<&Panel::OnSizeChange>(this). The owner is a host
  // object or a manager, whose end the handler follows; any other owner passes its own
  // lifetime token (the overload below), so a handler never calls an owner that is gone.
  template <auto Method, typename C>
  static OnEventFunc Of(C* owner) {
    static_assert(std::is_base_of_v<engine::Object, C> || std::is_base_of_v<IManager, C>,
                  "an owner that is neither a host object nor a manager passes its lifetime token");
    OnEventFunc f = Bind<Method>(owner);
    if constexpr (std::is_base_of_v<engine::Object, C>) {
      f.object_ = owner;
      f.life_ = static_cast<engine::Object*>(owner)->weak_from_this();
      f.tracked_ = !f.life_.expired();
    } else {
      f.life_ = static_cast<IManager*>(owner)->LifeToken();
      f.tracked_ = true;
    }
    return f;
  }
  // A member function of any owner whose lifetime `life` follows: the handler is skipped once
  // the token expired.
  template <auto Method, typename C>
  static OnEventFunc Of(C* owner, std::weak_ptr<const void> life) {
    OnEventFunc f = Bind<Method>(owner);
    f.life_ = std::move(life);
    f.tracked_ = true;
    return f;
  }

  // An explicit identity (owner, key) for a call that is not a member function; `life`, when
  // given, expires with the owner.
  static OnEventFunc Make(const void* owner, const void* key, Call call,
                          std::weak_ptr<const void> life = {}) {
    OnEventFunc f;
    f.owner_ = owner;
    f.key_ = key;
    f.call_ = std::move(call);
    f.life_ = std::move(life);
    f.tracked_ = !f.life_.expired();
    return f;
  }

  void operator()(int32_t nEvent, const std::any& param) const {
    if (call_) call_(nEvent, param);
  }
  bool operator==(const OnEventFunc& o) const { return owner_ == o.owner_ && key_ == o.key_; }
  explicit operator bool() const { return static_cast<bool>(call_); }
  // False once a tracked owner is freed or destroyed.
  bool IsLive() const {
    if (!tracked_) return true;
    if (life_.expired()) return false;
    return !(object_ && object_->IsDestroyed());
  }

 private:
  template <auto Method, typename C>
  static OnEventFunc Bind(C* owner) {
    OnEventFunc f;
    f.owner_ = owner;
    f.key_ = &MethodKey<Method>::tag;
    f.call_ = [owner](int32_t id, const std::any& p) { (owner->*Method)(id, p); };
    return f;
  }
  template <auto M>
  struct MethodKey {
    static constexpr char tag = 0;
  };
  const void* owner_ = nullptr;
  const void* key_ = nullptr;
  Call call_;
  std::weak_ptr<const void> life_;
  const engine::Object* object_ = nullptr;
  bool tracked_ = false;
};

class EventGroup {
 public:
  // Ids with an entry (an id whose handlers were all removed keeps an empty entry).
  int Count() const { return static_cast<int>(eventFuncDic_.size()); }
  // The id's handler list, or null.
  const std::vector<OnEventFunc>* GetEventFunc(int32_t id) const;
  void Register(int32_t id, const OnEventFunc& handler);
  void UnRegister(int32_t id, const OnEventFunc& handler);
  void SendEvent(int32_t id, const std::any& param);
  void Release() { eventFuncDic_.clear(); }

 private:
  std::unordered_map<int32_t, std::vector<OnEventFunc>> eventFuncDic_;
};

// One registration record of a component: the event (group key and id) and the handler.
class EventFuncItem {
 public:
  EventFuncItem(std::string key, int32_t id, OnEventFunc handler)
      : eventKey_(std::move(key)), eventId_(id), onFunc_(std::move(handler)) {}
  template <EventEnum E>
  EventFuncItem(E value, OnEventFunc handler)
      : EventFuncItem(EventEnumName<E>::value, static_cast<int32_t>(value), std::move(handler)) {}
  // Unregisters the handler from the event system (without creating anything).
  void Release() const;
  const std::string& eventKey() const { return eventKey_; }
  int32_t eventId() const { return eventId_; }
  const OnEventFunc& handler() const { return onFunc_; }

 private:
  std::string eventKey_;
  int32_t eventId_;
  OnEventFunc onFunc_;
};

// A component's registrations, so that they end with it.
class EventFuncList {
 public:
  // Records the pair and registers the handler.
  template <EventEnum E>
  void Register(E value, const OnEventFunc& handler);
  // Unregisters only; the record stays (it is unregistered again, harmlessly, at Release).
  template <EventEnum E>
  void UnRegister(E value, const OnEventFunc& handler);
  // Unregisters every record in order, then empties the list.
  void Release();
  size_t size() const { return theList_.size(); }

 private:
  std::vector<EventFuncItem> theList_;
};

class EventSystem : public Singleton<EventSystem> {
 public:
  template <EventEnum E>
  static void Register(E value, const OnEventFunc& handler) {
    Instance()->GetGroupDict(EventEnumName<E>::value, true)->Register(Id(value), handler);
  }
  template <EventEnum E>
  static void UnRegisterEvent(E value, const OnEventFunc& handler) {
    if (EventGroup* g = Instance()->GetGroupDict(EventEnumName<E>::value, false))
      g->UnRegister(Id(value), handler);
  }
  template <EventEnum E>
  static void SendEvent(E value, const std::any& param = {}) {
    if (EventGroup* g = Instance()->GetGroupDict(EventEnumName<E>::value, false))
      g->SendEvent(Id(value), param);
  }

  // The same with the group key as text; all three create the group when missing, and an id
  // above 2147483647 throws std::overflow_error before anything else.
  static void RegisterInt(std::string_view key, uint32_t id, const OnEventFunc& handler);
  static void UnRegisterEventInt(std::string_view key, uint32_t id, const OnEventFunc& handler);
  static void SendEventInt(std::string_view key, uint32_t id, const std::any& param = {});

  // Drops every group.
  static void ReleaseAll();
  static void UnRegisterList(EventFuncList* list) {
    if (list) list->Release();
  }

  template <EventEnum E>
  EventGroup* GetGroupDict(E, bool autoCreate) {
    return GetGroupDict(EventEnumName<E>::value, autoCreate);
  }
  EventGroup* GetGroupDict(std::string_view key, bool autoCreate);

  template <EventEnum E>
  static int32_t Id(E value) {
    return static_cast<int32_t>(value);
  }

 private:
  friend class Singleton<EventSystem>;
  EventSystem() = default;
  std::unordered_map<std::string, std::unique_ptr<EventGroup>> groupList_;
};

template <EventEnum E>
void EventFuncList::Register(E value, const OnEventFunc& handler) {
  theList_.emplace_back(EventEnumName<E>::value, EventSystem::Id(value), handler);
  EventSystem::Register(value, handler);
}

template <EventEnum E>
void EventFuncList::UnRegister(E value, const OnEventFunc& handler) {
  EventSystem::UnRegisterEvent(value, handler);
}

}  // namespace ZvLib

// Declares the group key of an event enumeration; use at global scope after the enumeration.
#define ZV_EVENT_ENUM(Type, Name)              \
  template <>                                  \
  struct ZvLib::EventEnumName<Type> {          \
    static constexpr const char* value = Name; \
  };
