/*
 * Keeps the tree of objects and the state of their components, and hands whatever is timed, called
 * back or destroyed to the current host. An object is held by one owning list, its parent's
 * children_ or its scene's roots_, and a move carries the shared pointer from one list to the
 * other; parent_, scene_ and transform_ are plain pointers that must change with it. Whether an
 * object is active in the hierarchy is cached and pushed down the tree on a change. The host is
 * told last, once links and cached flags agree.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/core/Transform.h"

namespace engine {

// ---- Component ----

Transform* Component::transform() const { return object_ ? object_->transform() : nullptr; }

// Returns a reference, so an unattached component needs a string that outlives the call: the
// shared empty one.
const std::string& Component::GetName() const {
  static const std::string kEmpty;
  return object_ ? object_->GetName() : kEmpty;
}

void Component::SetName(std::string name) {
  if (object_) object_->SetName(std::move(name));
}

// The flag is stored before the host hears of it, and setting the same value again is silent.
// Without an owner, or once destroyed, only the flag changes.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_ && !IsDestroyed()) Host::Current().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && !IsDestroyed() && object_->activeInHierarchy();
}

// With shownAfterDraws_ at 5, this is false while framesDrawn() is 5 and true from 6 on, as long
// as OnDisable has not run.
bool Component::shownSinceEnabled() const {
  return enableCalled_ && Host::Current().framesDrawn() > shownAfterDraws_;
}

void Component::SetUpdateOrder(int order) {
  if (order == updateOrder_) return;
  updateOrder_ = order;
  Host::Current().OnUpdateOrderChanged();
}

RoutineHandle Component::StartRoutine(Routine routine) { return Host::Current().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { Host::Current().StopRoutine(this, handle); }
void Component::StopAllRoutines() { Host::Current().StopAllRoutines(this); }

int Component::Invoke(std::function<void()> fn, float delay) {
  return Host::Current().AddTimer(this, std::move(fn), delay, 0, false);
}
int Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
  return Host::Current().AddTimer(this, std::move(fn), delay, rate, true);
}
void Component::CancelInvoke() { Host::Current().CancelTimers(this); }
void Component::CancelInvoke(int id) { Host::Current().CancelTimer(this, id); }
bool Component::IsInvoking() const { return Host::Current().HasTimers(this); }

namespace {
// The handler is looked up twice: here, so that a wrong name fails at once with id 0, and again
// when the timer fires, since it may have been unregistered meanwhile.
int InvokeByName(Component* c, std::string_view method, float delay, float rate, bool repeating) {
  if (!c->HasMethod(method)) {
    Console::Warning(fmt::format("Invoke: {} has no method {}", c->GetName(), method), c);
    return 0;
  }
  std::string name(method);
  // The timer can fire many frames later, so it holds a Ref and not the raw pointer.
  Ref<Component> self(c);
  auto call = [self, name] {
    if (Component* owner = self.get(); owner && !owner->CallMethod(name))
      Console::Warning(fmt::format("Invoke: {} has no method {} any more", owner->GetName(), name), owner);
  };
  // The lambda has its own copy of the name, so this one can be moved; it goes along to let
  // CancelInvoke and IsInvoking pick timers by method.
  return Host::Current().AddTimer(c, std::move(call), delay, rate, repeating, std::move(name));
}
}  // namespace

int Component::Invoke(std::string_view method, float delay) { return InvokeByName(this, method, delay, 0, false); }
int Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  return InvokeByName(this, method, delay, rate, true);
}
void Component::CancelInvoke(std::string_view method) { Host::Current().CancelTimers(this, method); }
bool Component::IsInvoking(std::string_view method) const { return Host::Current().HasTimers(this, method); }

// Methods and messages share one map: registering either under a used name replaces the other. An
// empty function is ignored and leaves the earlier handler in place.
void Component::RegisterMethod(std::string method, std::function<void()> fn) {
  if (!fn) return;
  RegisterMessage(std::move(method), [fn = std::move(fn)](const std::string&) { fn(); });
}

bool Component::HasMethod(std::string_view method) const { return messages_.find(method) != messages_.end(); }

// True means that a handler was found, not that it did its work without an error.
bool Component::CallMethod(std::string_view method, const std::string& argument) {
  auto it = messages_.find(method);
  if (it == messages_.end()) return false;
  auto handler = it->second;  // the handler may replace itself
  Host::Current().Guard(this, "method", [&] { (*handler)(argument); });
  return true;
}

void Component::RegisterMessage(std::string method, std::function<void(const std::string&)> handler) {
  if (!handler) return;
  messages_[std::move(method)] = std::make_shared<const std::function<void(const std::string&)>>(std::move(handler));
}
void Component::UnregisterMessage(const std::string& method) { messages_.erase(method); }

// ---- SceneObject ----

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  Host& host = Host::Current();
  auto obj = std::make_shared<SceneObject>();
  obj->name_ = std::move(name);
  SceneObject* raw = obj.get();
  // A destroyed parent counts as none, so the object then lands at the root of the active scene.
  if (parent && !parent->IsDestroyed()) {
    raw->parent_ = parent;
    // Under an inactive parent the new object starts inactive in the hierarchy although its own
    // activeSelf_ is true.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    raw->scene_ = parent->scene_;
    raw->layer_ = 0;
    parent->children_.push_back(std::move(obj));
  } else {
    Scene* scene = host.sceneManager().GetActiveScene();
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(obj));
  }
  // Attached last, because Attach notifies the host, which must find the object already placed in
  // its tree and scene.
  auto t = std::make_shared<Transform>();
  raw->transform_ = t.get();
  raw->Attach(std::move(t));
  return raw;
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  auto& sm = Host::Current().sceneManager();
  std::vector<Scene*> scenes = sm.scenes();
  // The persistent scene is searched after the others, so an equal name in an ordinary scene wins.
  scenes.push_back(sm.persistentScene());
  auto slash = nameOrPath.find('/');
  for (Scene* s : scenes) {
    for (const auto& root : s->roots_) {
      if (root->IsDestroyed()) continue;
      if (slash == std::string_view::npos) {
        // Depth first over the whole tree.
        std::vector<SceneObject*> stack{root.get()};
        while (!stack.empty()) {
          SceneObject* o = stack.back();
          stack.pop_back();
          if (o->IsDestroyed()) continue;
          if (o->name_ == nameOrPath && o->activeInHierarchy()) return o;
          // Pushed in reverse so that the first child is popped first: for children A, B the stack
          // gets B then A, and A's whole subtree is visited before B.
          for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
        }
      } else if (root->name_ == nameOrPath.substr(0, slash)) {
        // For "Hall/Door/Knob" the root must be named "Hall" and "Door/Knob" is looked up below
        // it. An inactive result is passed over and the next root tried.
        SceneObject* o = root->FindChild(nameOrPath.substr(slash + 1));
        if (o && o->activeInHierarchy()) return o;
      }
    }
  }
  return nullptr;
}

// Relies on the parent's cached value being up to date, hence the walk from the top down. It stops
// where the value stays the same, since nothing below can change then: a child switched off itself
// stays false when its parent comes on.
void SceneObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (const auto& c : children_) c->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  bool now = activeInHierarchy();
  // Switching an object under an inactive parent changes activeSelf_ only, and the host hears
  // nothing.
  if (was != now) Host::Current().OnActivationChanged(this, now);
}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

// Each step takes the first live child of that name and never goes back to try a namesake. Empty
// parts are skipped, so "a//b" equals "a/b", and a path with no names gives null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (const auto& c : cur->children_) {
      if (!c->IsDestroyed() && c->name_ == part) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return cur == this ? nullptr : const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

namespace {
template <typename V>
auto FindOwned(V& v, const SceneObject* o) {
  return std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == o; });
}
}  // namespace

// Entries marked destroyed but still in the list are counted too. An object found in no list gives
// 0.
int SceneObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  auto it = FindOwned(list, this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  auto it = FindOwned(*list, this);
  if (it == list->end()) return;
  // Holds the object while it is in no list; erasing the slot directly could free it.
  auto keep = std::move(*it);
  list->erase(it);
  // The index applies to the list without this object: in A, B, C, moving A to 1 gives B, A, C,
  // and the highest index is 2, which appends.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, std::move(keep));
}

// Any index past the end will do, as SetSiblingIndex clamps it.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void SceneObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

// All refusals come before the first change, so false means the tree is untouched.
bool SceneObject::SetParent(SceneObject* parent) {
  if (IsDestroyed()) return false;
  if (parent && parent->IsDestroyed()) return false;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return false;  // would make a cycle
  bool was = activeInHierarchy();
  // Take the owning pointer out of the current list.
  std::shared_ptr<SceneObject> self;
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (list) {
    auto it = FindOwned(*list, this);
    if (it != list->end()) {
      self = std::move(*it);
      list->erase(it);
    }
  }
  // An object found in no list still needs an owning pointer to put into the new one.
  if (!self) self = std::static_pointer_cast<SceneObject>(shared_from_this());
  if (parent) {
    parent_ = parent;
    SetSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    // Detaching keeps the object in its own scene; the active scene serves only when it has none.
    Scene* s = scene_ ? scene_ : Host::Current().sceneManager().GetActiveScene();
    parent_ = nullptr;
    SetSceneRecursive(s);
    s->roots_.push_back(std::move(self));
  }
  RefreshActiveInHierarchy();
  if (transform_) transform_->PoseChanged();  // the world pose now goes through other parents
  bool now = activeInHierarchy();
  // Comes after the links, scene, cached flags and pose are updated, so that callbacks run by the
  // host see the finished move.
  if (was != now) Host::Current().OnActivationChanged(this, now);
  return true;
}

std::vector<Component*> SceneObject::components() const {
  std::vector<Component*> out;
  for (const auto& c : components_) out.push_back(c.get());
  return out;
}

// The owner is set and the version raised before the host is told, since Awake may run inside that
// call and ask for the object or its components.
void SceneObject::Attach(std::shared_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  Host::Current().OnAttached(raw);
}

// ---- Scene ----

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& r : roots_)
    if (!r->IsDestroyed()) out.push_back(r.get());
  return out;
}

// ---- free functions ----

void Destroy(Object* target, float delay) { Host::Current().Destroy(target, delay); }
void DestroyImmediate(Object* target) { Host::Current().DestroyImmediate(target); }
void DontDestroyOnLoad(SceneObject* object) { Host::Current().DontDestroyOnLoad(object); }
void SendMessage(std::string objectName, std::string method, std::string text) {
  Host::Current().PostMessage(std::move(objectName), std::move(method), std::move(text));
}

}  // namespace engine
