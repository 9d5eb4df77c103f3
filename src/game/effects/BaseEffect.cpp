#include "game/effects/BaseEffect.h"

#include "engine/core/Console.h"
#include "framework/PoolManager.h"
#include "framework/Utility/PathTool.h"
#include "ui/UITools.h"

void RecycleEffectObject(engine::SceneObject* object) {
  if (!object || object->IsDestroyed()) return;
  object->SetActive(false);
  if (ZvLib::IPoolManager* pool = ZvLib::PoolManager::Instance())
    pool->recycle(object, 0);
  else
    engine::Destroy(object);
}

// ---- BaseEffect ----

void BaseEffect::init(engine::Transform* parent, SortLayer sortLayer, std::int32_t order) {
  UITools::AddChild(parent, transform(), true);
  UITools::SetDepth(gameObject(), static_cast<int>(sortLayer), order);
}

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

void BaseEffect::onPlay() {
  if (_hideTimer != 0) CancelInvoke(_hideTimer);
  _hideTimer = Invoke(
      [this] {
        _hideTimer = 0;
        hide();
      },
      duritation);
  gameObject()->SetActive(true);
}

// ---- EffectClassRegistry ----

EffectClassRegistry& EffectClassRegistry::Instance() {
  static EffectClassRegistry* r = new EffectClassRegistry();
  return *r;
}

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
  // Before its folder is set a manager asks for the bare template name.
  return pool->getPooledObject(_resPath.empty() ? name : PathTool::Combine(_resPath, name), kPoolCapacity);
}

BaseEffect* BaseEffectMgr::getEffect(const std::string& name) {
  engine::SceneObject* o = loadEffect(name);
  if (!o) return nullptr;
  const std::string className = getClassName(name);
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
