// Scene objects and components (engine naming).
//
// A SceneObject is a named node of a scene's tree with its components; every object has a
// Transform as its first component. Components are the behaviours: the host calls their
// hooks in this order:
//   Awake       once, inside AddComponent on an object active in the hierarchy, else at the
//               object's first activation;
//   OnEnable    right after Awake and whenever the component or its object becomes active;
//   Start       once, before the component's first Update and before it is first drawn (at
//               the start of the next frame, or before the drawing of the frame that made it);
//   Update / LateUpdate   every frame while active and enabled;
//   OnDisable   when the component or its object stops being active, and before OnDestroy;
//   OnDestroy   when destruction takes effect, only for components whose Awake ran.
// An exception escaping a hook is caught by the host, logged at Error with the object's
// name, and the next callback goes on.
//
// Raw pointers returned here are valid for the current callback; keep a Ref<T> across frames.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Host;

class Component : public Object {
 public:
  SceneObject* gameObject() const { return object_; }
  Transform* transform() const;
  const std::string& GetName() const override;
  void SetName(std::string name) override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Whether the screen has shown the component since it last became active and enabled (its
  // OnEnable). What comes on during a frame reaches the screen at that frame's render step (the
  // host's, headless too), so until the next frame nobody can have seen it, nor aimed a tap at
  // it. What comes on between frames (set-up before the frame loop, a test's own steps), where
  // nobody is looking, counts as shown at once.
  bool shownSinceEnabled() const;

  // Components update in the order they were added; a lower value goes first (default 0).
  int updateOrder() const { return updateOrder_; }
  void SetUpdateOrder(int order);

  template <typename T>
  T* GetComponent() const;

  // Routines owned by this component (see Routine.h). An invalid routine gives a null handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Timers of this component, on scaled time: a call after `delay` seconds, or first after
  // `delay` and then every `rate` seconds. They end with the component. Ids are never 0.
  int Invoke(std::function<void()> fn, float delay);
  int InvokeRepeating(std::function<void()> fn, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(int id);
  bool IsInvoking() const;

  // Timed calls by method name: the method is a handler registered with RegisterMessage or
  // RegisterMethod, looked up again when the call is due (a name without a handler is logged
  // and gives id 0). Like every timer they run on scaled time, keep running while the
  // component is disabled or its object inactive (cancel them in OnDisable where that
  // matters) and end when the component is destroyed. A repeating call fires at most once
  // per frame, never inside the call that started it.
  int Invoke(std::string_view method, float delay);
  int InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;
  // A method without an argument, callable by name (Invoke, animation events, SendMessage).
  void RegisterMethod(std::string method, std::function<void()> fn);
  bool HasMethod(std::string_view method) const;
  // Calls the named handler now, inside the host's guard; false when there is none.
  bool CallMethod(std::string_view method, const std::string& argument = {});

  // Handlers for messages sent to this component's object by name (engine::SendMessage).
  // Registering a method again replaces its handler.
  void RegisterMessage(std::string method, std::function<void(const std::string&)> handler);
  void UnregisterMessage(const std::string& method);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}

 private:
  friend class Host;
  friend class SceneObject;
  SceneObject* object_ = nullptr;  // the owner; outlives its components
  bool enabled_ = true;
  bool awakeCalled_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  int shownAfterDraws_ = 0;    // shown once the host's framesDrawn() is past this
  bool startCalled_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool registered_ = false;  // in the host's update list
  bool hasUpdate_ = true;      // Update / LateUpdate are the class's own (not the empty ones)
  bool hasLateUpdate_ = true;
  int updateOrder_ = 0;
  long long seq_ = 0;
  // Shared, so that a call holds its handler (which may replace itself) without copying it.
  std::map<std::string, std::shared_ptr<const std::function<void(const std::string&)>>, std::less<>> messages_;
};

// dynamic_cast<T*> of a component, remembering for each component class whether it is a T and
// where its T part lies: a failing dynamic_cast compares type names up the class tree, and the
// lookups by type (GetComponent, the layout pass) run for many objects every frame.
template <typename T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<T, Component> || std::is_same_v<T, Object>) {
    return c;
  } else {
    if (!c) return nullptr;
    struct Known {
      const std::type_info* type;
      std::ptrdiff_t offset;  // from the component to its T part
      bool is;
    };
    thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(*c);
    char* at = reinterpret_cast<char*>(c);
    for (const Known& k : known)
      if (k.type == type) return k.is ? reinterpret_cast<T*>(at + k.offset) : nullptr;
    T* t = dynamic_cast<T*>(c);
    known.push_back({type, t ? reinterpret_cast<char*>(t) - at : 0, t != nullptr});
    return t;
  }
}

class SceneObject : public Object {
 public:
  // A new, active object with a Transform: under `parent`, or at the root of the active scene.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
  // The first object active in the hierarchy with that name in the loaded scenes; a path
  // "a/b" finds b under a root object a.
  static SceneObject* Find(std::string_view nameOrPath);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  // The tree. SetParent(nullptr) moves the object to its scene's root. Re-attaching makes it
  // the last sibling. A parent that is the object itself or one of its descendants is refused.
  SceneObject* parent() const { return parent_; }
  bool SetParent(SceneObject* parent);
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int index) const;  // null when out of range
  // The descendant at a path of child names separated by "/" (active or not), or null.
  SceneObject* FindChild(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  SceneObject* root();

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // The component is constructed, attached and, when the object is active in the hierarchy,
  // awakened before this returns.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    // A class that keeps the empty hook is left out of that hook's pass.
    raw->hasUpdate_ = !KeepsBaseUpdate<T>();
    raw->hasLateUpdate_ = !KeepsBaseLateUpdate<T>();
    Attach(std::move(c));
    return raw;
  }
  // The first live component of type T (or derived), or null.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // Every component, in order, including ones whose destruction is pending.
  std::vector<Component*> components() const;
  // Changes each time a component is added (for lookups kept over frames).
  unsigned componentsVersion() const { return componentsVersion_; }

  // Internal: the host's owning pointers.
  const std::vector<std::shared_ptr<SceneObject>>& childrenOwned() const { return children_; }
  const std::vector<std::shared_ptr<Component>>& componentsOwned() const { return components_; }

 private:
  friend class Host;
  friend class Scene;
  friend class SceneManager;
  void Attach(std::shared_ptr<Component> c);
  // True when no class from Component down to T declares the hook: T's is the empty one. A
  // hook T cannot be seen to keep (declared again somewhere, not public) counts as its own.
  template <typename T>
  static constexpr bool KeepsBaseUpdate() {
    if constexpr (requires { &T::Update; })
      return std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
      return false;
  }
  template <typename T>
  static constexpr bool KeepsBaseLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
      return std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else
      return false;
  }
  void SetSceneRecursive(Scene* s);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  unsigned componentsVersion_ = 0;
  bool activeSelf_ = true;
  // activeSelf of this object and of every parent, kept as those change (asked of every
  // component every frame by the host's passes).
  bool activeInHierarchy_ = true;
  // Works it out again for this object, and for the objects under it where it changed.
  void RefreshActiveInHierarchy();
  bool destroyQueued_ = false;
  int layer_ = 0;
  std::string tag_ = "Untagged";
};

template <typename T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}

// Destruction (engine naming). Destroy takes effect at the frame's next destroy pass;
// `delay` seconds later when given (on scaled time). DestroyImmediate detaches and marks at
// once and runs OnDisable/OnDestroy now; memory is freed after the running callback.
// A null or already destroyed target is ignored.
void Destroy(Object* target, float delay = 0);
void DestroyImmediate(Object* target);
// Keeps the object's root (and so the object) when scenes are unloaded: it moves to the
// host's persistent scene.
void DontDestroyOnLoad(SceneObject* object);
// Every live component of type T on objects active in the hierarchy of the loaded scenes.
template <typename T>
std::vector<T*> FindObjectsOfType();

}  // namespace engine
