// A small state machine: states with four hooks, a context object, and a table of event
// handlers that belongs to the current state and is emptied at every change of state.
// Main thread only.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace ZvLib {

class StateMachine;

// An event key: a value of any enumeration, compared by enumeration type and value, so the
// same number in two enumerations gives two keys.
struct EventKey {
  std::type_index type;
  long long value;

  template <typename E>
    requires std::is_enum_v<E>
  static EventKey Of(E e) {
    return {std::type_index(typeid(E)), static_cast<long long>(e)};
  }
  bool operator==(const EventKey&) const = default;
};

struct EventKeyHash {
  std::size_t operator()(const EventKey& k) const {
    return k.type.hash_code() * 31u ^ std::hash<long long>{}(k.value);
  }
};

class CState {
 public:
  CState() = default;
  explicit CState(int id) : id(id) {}
  virtual ~CState() = default;

  // Registers a handler in the machine that last entered this state; nothing before that.
  template <typename E>
    requires std::is_enum_v<E>
  void addFunc(E eventValue, std::function<void(const std::any&)> handler);

  virtual void OnInit() {}
  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnExit() {}

  // The machine that last entered this state; null until then and once that machine is gone.
  StateMachine* theMachine() const {
    auto m = machine_.lock();
    return m ? *m : nullptr;
  }

  int id = 0;

 private:
  friend class StateMachine;
  std::weak_ptr<StateMachine*> machine_;
};

class StateMachine {
 public:
  using OnEventFunc = std::function<void(const std::any&)>;

  // The context is kept for the states' use (getContext<T>).
  StateMachine() = default;
  template <typename T>
  explicit StateMachine(std::shared_ptr<T> context) : _context(std::move(context)), contextType_(&typeid(T)) {}
  // A context the machine does not own (usually the component that owns the machine).
  template <typename T>
  explicit StateMachine(T* context) : _context(context, [](void*) {}), contextType_(context ? &typeid(T) : nullptr) {}
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  // Makes `state` current: empties the table, OnExit of the old state, OnInit and OnEnter of
  // the new one. A null state or the current one changes nothing. The machine shares
  // ownership of the current state.
  void onChageState(std::shared_ptr<CState> state);

  template <typename E>
    requires std::is_enum_v<E>
  void addEventFunc(E eventValue, OnEventFunc handler) {
    _eventFuncList[EventKey::Of(eventValue)] = std::move(handler);
  }

  // OnUpdate of the current state; the owner calls it once per frame.
  void UpdateState() {
    if (_CurState) _CurState->OnUpdate();
  }

  // Calls the current state's handler for the value, at once. The handler may change the
  // state: it runs from a copy, so emptying the table under it is safe.
  template <typename E>
    requires std::is_enum_v<E>
  void OnEvent(E eventValue, const std::any& param = {}) {
    if (!_CurState) return;
    auto it = _eventFuncList.find(EventKey::Of(eventValue));
    if (it == _eventFuncList.end() || !it->second) return;
    OnEventFunc handler = it->second;
    handler(param);
  }

  // The context when it was given as a T, else null.
  template <typename T>
  T* getContext() const {
    if (!_context || !contextType_ || *contextType_ != typeid(T)) return nullptr;
    return static_cast<T*>(_context.get());
  }

  // The current state when it is a T, else null.
  template <typename T>
  T* getCurState() const {
    return dynamic_cast<T*>(_CurState.get());
  }

 private:
  std::shared_ptr<CState> _CurState;
  std::unordered_map<EventKey, OnEventFunc, EventKeyHash> _eventFuncList;
  std::shared_ptr<void> _context;
  const std::type_info* contextType_ = nullptr;
  // What the states hold to reach this machine; expires with it.
  std::shared_ptr<StateMachine*> self_ = std::make_shared<StateMachine*>(this);
};

template <typename E>
  requires std::is_enum_v<E>
void CState::addFunc(E eventValue, std::function<void(const std::any&)> handler) {
  if (StateMachine* m = theMachine()) m->addEventFunc(eventValue, std::move(handler));
}

}  // namespace ZvLib
