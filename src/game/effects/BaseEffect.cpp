/*
 * Carries a pooled visual effect from a template name to the return of its object. getEffect draws
 * an object through loadEffect, activates it, finds or adds the component that EffectClassRegistry
 * holds for the class name, and calls init with the manager's layer and order; the caller then
 * calls a play overload. The base overloads all end in onPlay, whose timer calls hide, and hide
 * passes the object to RecycleEffectObject. Since objects are reused, init has to run before every
 * play.
 */
#include "game/effects/BaseEffect.h"

#include "engine/core/Console.h"
#include "engine/render/Renderer.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"
#include "framework/Utility/PathTool.h"
#include "ui/UITools.h"

// Null and already destroyed objects are ignored. The object is deactivated before either branch,
// so it has stopped showing by the time the pool takes it.
void RecycleEffectObject(engine::SceneObject* object) {
  if (!object || object->IsDestroyed()) return;
  object->SetActive(false);
  if (ZvLib::IPoolManager* pool = ZvLib::PoolManager::Instance())
    pool->recycle(object, 0);
  else
    engine::Destroy(object);
}

// ---- BaseEffect ----

namespace {
// Walks depth first, an object's own components before its children: for A with children B and C,
// and D below B, the order is A, B, D, C.
void CollectRenderers(const engine::SceneObject& o, std::vector<engine::Renderer*>& out) {
  for (const auto& c : o.componentsOwned())
    if (!c->IsDestroyed())
      if (auto* r = dynamic_cast<engine::Renderer*>(c.get())) out.push_back(r);
  for (const auto& child : o.childrenOwned()) CollectRenderers(*child, out);
}
}  // namespace

const std::vector<engine::Renderer*>& BaseEffect::RenderersBelow(const engine::SceneObject* object) {
  static std::vector<engine::Renderer*> list;
  list.clear();
  if (object) CollectRenderers(*object, list);
  return list;
}

void BaseEffect::init(engine::Transform* parent, SortLayer sortLayer, std::int32_t) {
  UITools::AddChild(parent, transform(), true);
  // What UITools::SetDepth does, through the reused renderer list: an effect is layered at
  // every start.
  if (static_cast<int>(sortLayer) <= 0 || ZvLib::Extension::IsNullOrDestroyed(gameObject())) return;
  const auto& renderers = RenderersBelow(gameObject());
  for (auto it = renderers.rbegin(); it != renderers.rend(); ++it)
    (*it)->SetSortingLayerName(UIDepth::LayerName(sortLayer));
}

// The timer id is cleared before the object is recycled, so the next onPlay on the reused object
// has no stale id to cancel.
void BaseEffect::hide() {
  if (_hideTimer != 0) CancelInvoke(_hideTimer);
  _hideTimer = 0;
  RecycleEffectObject(gameObject());
}

void BaseEffect::play(const engine::Vector3&, std::uint32_t, std::int32_t) { onPlay(); }
void BaseEffect::play(const engine::Vector3&, const engine::Vector3&, const void*) { onPlay(); }
void BaseEffect::play(const engine::Vector3&, const void*) { onPlay(); }
void BaseEffect::play(std::uint32_t, std::int32_t, std::int32_t) { onPlay(); }
void BaseEffect::play(ISeatInfo*) { onPlay(); }

// Cancelling first keeps a single timer per effect. With 1.5 s, a start at 0 s and another at 1 s
// hide the effect at 2.5 s, not at 1.5 s.
void BaseEffect::onPlay() {
  if (_hideTimer != 0) CancelInvoke(_hideTimer);
  _hideTimer = Invoke(
      [this] {
        // This timer has already fired, so its id is dropped before hide, which would otherwise
        // try to cancel it.
        _hideTimer = 0;
        hide();
      },
      duritation);
  gameObject()->SetActive(true);
}

// ---- EffectClassRegistry ----

EffectClassRegistry& EffectClassRegistry::Instance() {
  // Allocated once and not deleted, so the registry stays usable while other static objects are
  // destroyed at exit.
  static EffectClassRegistry* r = new EffectClassRegistry();
  return *r;
}

// The result points into a map node: registering other names leaves it valid, and registering the
// same name again replaces the entry in place.
const EffectClassRegistry::Entry* EffectClassRegistry::Find(std::string_view name) const {
  auto it = _classes.find(name);
  return it == _classes.end() ? nullptr : &it->second;
}

// ---- BaseEffectMgr ----

BaseEffect::SortLayer BaseEffectMgr::sortLayer() {
  if (auto* depth = GetComponent<UIDepth>()) {
    _order = depth->order;
    _sortLayer = depth->sortLayerNameKey;
    return _sortLayer;
  }
  return _sortLayer;
}

std::string BaseEffectMgr::getClassName(const std::string& name) const { return name + "Effect"; }

engine::SceneObject* BaseEffectMgr::loadEffect(const std::string& name) {
  if (name.empty()) return nullptr;
  ZvLib::IPoolManager* pool = ZvLib::PoolManager::Instance();
  if (!pool) return nullptr;
  return pool->getPooledObject(poolPath(name), kPoolCapacity);
}

// The result refers to the argument itself while the folder is empty, otherwise to a cache node
// that lives until the folder changes. Callers should use it at once and not store it.
const std::string& BaseEffectMgr::poolPath(const std::string& name) {
  // Before its folder is set a manager asks for the bare template name.
  if (_resPath.empty()) return name;
  // Subclasses assign _resPath directly, so a changed folder is noticed here by comparison and not
  // in setResPath.
  if (_pathsFolder != _resPath) {
    _paths.clear();
    _pathsFolder = _resPath;
  }
  auto it = _paths.find(name);
  if (it == _paths.end()) it = _paths.emplace(name, PathTool::Combine(_resPath, name)).first;
  return it->second;
}

BaseEffect* BaseEffectMgr::getEffect(const std::string& name) {
  engine::SceneObject* o = loadEffect(name);
  if (!o) return nullptr;
  const std::string className = getClassName(name);
  // The object has already left the pool at this point, so each failure path from here on has to
  // give it back.
  if (className.empty()) {
    RecycleEffectObject(o);
    return nullptr;
  }
  o->SetActive(true);
  const EffectClassRegistry::Entry* entry = EffectClassRegistry::Instance().Find(className);
  BaseEffect* effect = entry ? entry->find(*o) : nullptr;
  if (!effect && entry) effect = entry->add(*o);
  if (!effect) {
    engine::Console::Error(className, this);
    // Left active it would stay on the screen with nothing to end it.
    RecycleEffectObject(o);
    return nullptr;
  }
  // Kept as its own statement: inside the init call, _order could be read before sortLayer()
  // updated it, because C++ does not fix the order in which arguments are evaluated.
  const BaseEffect::SortLayer layer = sortLayer();  // also refreshes _order
  effect->init(transform(), layer, _order);
  return effect;
}

void BaseEffectMgr::playEffect(const engine::Vector3& position, std::uint32_t uin, std::uint32_t score,
                               const std::string& name) {
  if (BaseEffect* e = getEffect(name)) e->play(position, uin, static_cast<std::int32_t>(score));
}

void BaseEffectMgr::playEffect(const engine::Vector3& from, const engine::Vector3& to,
                               const std::string& name) {
  if (BaseEffect* e = getEffect(name)) e->play(from, to, nullptr);
}
