/*
 * Keeps named pools of reusable scene objects under the manager's own object. A request finds or
 * creates the pool through getPool, gives an uninitialised one its template or builder, and then
 * getObject hands out the first waiting child or makes a copy. A return goes through recycle,
 * which stops the item's timer and tweens and lets addObject park or destroy the object. The
 * parent link is the only record of what is waiting, so takers must reparent what they get.
 */
#include "framework/PoolManager.h"

#include "engine/io/ComponentFields.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/tween/Tween.h"

namespace ZvLib {

namespace {

struct TemplateSource {
  PoolManager::TemplateLoader load = [](const std::string& path) {
    return engine::Resources::LoadTemplate(path);
  };
  // Does nothing but must be callable: getPooledObject calls unload after every load attempt, and
  // calling an empty std::function throws.
  PoolManager::TemplateUnloader unload = [](const std::string&) {};
};

TemplateSource& Source() {
  static TemplateSource* s = new TemplateSource();
  return *s;
}

}  // namespace

// ---- PoolItem ----

void PoolItem::Reset() {
  if (transform()) transform()->SetLocalScale(initLocalScale);
}

// With a delay of zero or less this only cancels the pending return. With 2, OnRecycle runs after
// 2 seconds and passes delay 0 to recycle, so no new timer starts.
void PoolItem::initDelayHide(float delay) {
  CancelInvoke();
  if (delay > 0) Invoke([this] { OnRecycle(); }, delay);
}

void PoolItem::OnRecycle() {
  CancelInvoke();
  if (gameObject()) gameObject()->SetActive(false);
  if (IPoolManager* mgr = PoolManager::Instance()) mgr->recycle(this, 0);
}

// ---- Pool ----

bool Pool::isInit() const {
  // Waiting children alone count as initialised: a pool that recycle had to create has objects but
  // no template, and getPooledObject loads one only when it finds the pool empty.
  return gameObject()->childCount() > 0 || _template != nullptr || static_cast<bool>(_builder) ||
         static_cast<bool>(_master);
}

void Pool::init(std::shared_ptr<const engine::Template> source, std::uint32_t number) {
  _template = std::move(source);
  if (!_template) return;
  gameObject()->SetLayer(_template->root().layer);
  StartPrewarm(number);
}

void Pool::init(engine::SceneObject* source, std::uint32_t number) {
  if (!source || source->IsDestroyed()) return;
  gameObject()->SetLayer(source->layer());
  // The parked copy sits under an inactive holder next to the pool, so it never wakes up and
  // never counts as a waiting object.
  if (auto* old = _masterHolder.get()) engine::Destroy(old);
  engine::SceneObject* holder =
      engine::SceneObject::Create(gameObject()->GetName() + " (template)", gameObject()->parent());
  // Must come before Instantiate, since the copy would otherwise start under an active parent.
  holder->SetActive(false);
  _masterHolder.Reset(holder);
  _master.Reset(engine::Instantiate(*source, holder));
  StartPrewarm(number);
}

void Pool::init(Builder build, std::uint32_t number) {
  _builder = std::move(build);
  if (_builder) StartPrewarm(number);
}

void Pool::StartPrewarm(std::uint32_t number) { StartRoutine(Prewarm(number)); }

// For number 3, copies are made after about 0.1, 0.2 and 0.3 seconds. Each is created under the
// pool, so addObject finds it already waiting and leaves it in place.
engine::Routine Pool::Prewarm(std::uint32_t number) {
  co_await engine::WaitForSeconds{0.1f};
  for (std::uint32_t i = 0; i < number; ++i) {
    addObject(newPoolObj());
    co_await engine::WaitForSeconds{0.1f};
  }
}

PoolItem* Pool::newPoolObj() {
  engine::SceneObject* self = gameObject();
  engine::SceneObject* copy = nullptr;
  if (_template)
    copy = engine::Instantiate(*_template, self);
  else if (_builder)
    copy = _builder(self);
  else if (engine::SceneObject* master = _master.get())
    copy = engine::Instantiate(*master, self);
  if (!copy) return nullptr;
  // The scale is read from the first copy before Reset can change it, and serves the copies that
  // arrive without a PoolItem.
  if (!_hasInitScale) {
    _hasInitScale = true;
    _initLocalScale = copy->transform()->localScale();
  }
  copy->SetActive(false);
  copy->transform()->SetLocalPosition(engine::Vector3::zero());
  // A cloned template may already carry a PoolItem. Its initLocalScale is kept, but its pool name
  // is overwritten below so that the copy returns to this pool.
  PoolItem* item = copy->GetComponent<PoolItem>();
  if (!item) {
    item = copy->AddComponent<PoolItem>();
    item->initLocalScale = _initLocalScale;
  }
  item->Reset();
  item->setPoolName(self->GetName());
  return item;
}

void Pool::addObject(PoolItem* item) {
  if (!item || item->IsDestroyed()) return;
  engine::SceneObject* obj = item->gameObject();
  engine::SceneObject* self = gameObject();
  // Already waiting here (handed back twice, or never taken out): counted once, kept as is.
  if (obj->parent() == self) {
    obj->SetActive(false);
    return;
  }
  // Only children count, not objects in use. With capacity 2 and two waiting, a third return is
  // destroyed; capacity 0 keeps nothing.
  if (static_cast<std::uint32_t>(self->childCount()) >= capacity) {
    engine::Destroy(obj);
    return;
  }
  obj->SetActive(false);
  obj->SetParent(self);  // re-attaching makes it the last child: the longest waiting goes first
  obj->transform()->SetLocalPosition(engine::Vector3::zero());
}

engine::SceneObject* Pool::getObject() {
  // Nothing marks the child as taken: a second call before the caller reparents it returns the
  // same object.
  if (gameObject()->childCount() > 0) return gameObject()->GetChild(0);
  PoolItem* item = newPoolObj();
  return item ? item->gameObject() : nullptr;
}

void Pool::ClearCache() {
  _template.reset();
  _builder = nullptr;
  if (auto* holder = _masterHolder.get()) engine::Destroy(holder);
  _master.Reset();
  _masterHolder.Reset();
}

void Pool::onDestroy() {
  // The holder is a sibling of the pool's object, not a child, so destroying the pool does not
  // take it along.
  if (auto* holder = _masterHolder.get()) engine::Destroy(holder);
}

// ---- PoolManager ----

void PoolManager::SetTemplateSource(TemplateLoader load, TemplateUnloader unload) {
  Source().load = std::move(load);
  Source().unload = std::move(unload);
}

void PoolManager::onAwake() {
  ComponentManagerBase::onAwake();
  transform()->SetLocalPosition({1000, 1000, 1000});  // far outside the visible area
  Clear();
}

void PoolManager::Clear() {
  for (auto& [name, pool] : _poolList)
    if (Pool* p = pool.get()) p->Clear();
  _poolList.clear();
}

Pool* PoolManager::getPool(const std::string& name, std::uint32_t capacity) {
  if (name.empty()) return nullptr;
  if (auto it = _poolList.find(name); it != _poolList.end()) {
    if (Pool* p = it->second.get()) return p;
    _poolList.erase(it);  // destroyed from outside: make a new one
  }
  engine::SceneObject* obj = engine::SceneObject::Create(name, gameObject());
  obj->transform()->SetLocalPosition(engine::Vector3::zero());
  obj->transform()->SetLocalScale(engine::Vector3::one());
  obj->SetLayer(gameObject()->layer());
  Pool* pool = obj->AddComponent<Pool>();
  pool->capacity = capacity;
  _poolList[name].Reset(pool);
  return pool;
}

engine::SceneObject* PoolManager::getPooledObject(const std::string& resPath, std::uint32_t capacity) {
  if (resPath.empty()) return nullptr;
  Pool* pool = getPool(resPath, capacity);
  if (!pool) return nullptr;
  if (!pool->isInit()) {
    // The pool keeps its own shared reference, so the template outlives the unload below. After a
    // failed load the pool stays uninitialised and the next request tries again.
    if (auto t = Source().load(resPath)) pool->init(std::move(t), 0);
    Source().unload(resPath);
  }
  return pool->getObject();
}

engine::SceneObject* PoolManager::getPooledObjectWith(
    const std::string& name, std::uint32_t capacity,
    const std::function<void(engine::SceneObject&)>& addComponent) {
  if (name.empty()) return nullptr;
  Pool* pool = getPool(name, capacity);
  if (!pool) return nullptr;
  if (!pool->isInit()) {
    // The template is an empty object carrying the component: each copy is made that way
    // directly (the component type need not be known to the registry for cloning).
    pool->init(
        [name, addComponent](engine::SceneObject* parent) {
          // The name and addComponent are captured by value because the pool calls this builder
          // again for later copies, after the request has returned.
          engine::SceneObject* o = engine::SceneObject::Create(name, parent);
          if (addComponent) addComponent(*o);
          return o;
        },
        0);
  }
  return pool->getObject();
}

Pool* PoolManager::getTemplatePool(engine::SceneObject* templateObj, std::uint32_t initNum,
                                   std::uint32_t capacity) {
  if (!templateObj || templateObj->IsDestroyed()) return nullptr;
  // Pools are keyed by name alone, so a second template object with the same name gets the first
  // one's pool.
  Pool* pool = getPool(templateObj->GetName(), capacity);
  if (pool && !pool->isInit()) pool->init(templateObj, initNum);
  return pool;
}

void PoolManager::recycle(engine::SceneObject* object, float delay) {
  if (!object || object->IsDestroyed()) return;
  PoolItem* item = object->GetComponent<PoolItem>();
  if (!item) {
    engine::Destroy(object);
    return;
  }
  if (delay > 0) {
    item->initDelayHide(delay);
    return;
  }
  recycle(item, 0);
}

void PoolManager::recycle(PoolItem* item, float delay) {
  if (!item || item->IsDestroyed()) return;
  if (delay > 0) {
    item->initDelayHide(delay);
    return;
  }
  // Handing back now supersedes a delayed return: left pending, it would take the object
  // away again from whoever gets it next.
  item->CancelInvoke();
  // Its tweens end with its use: the next taker starts from a still object.
  engine::tween::KillTweensOf(item->gameObject());
  // If the pool was released while the item was in use, this creates a new one with the default
  // capacity of 20. An item with an empty pool name gets null and is destroyed.
  Pool* pool = getPool(item->poolName(), kDefaultCapacity);
  if (!pool)
    engine::Destroy(item->gameObject());
  else
    pool->addObject(item);
  item->Reset();
}

void PoolManager::releasePool(const std::string& name) {
  if (name.empty()) return;
  auto it = _poolList.find(name);
  if (it == _poolList.end()) return;
  Pool* pool = it->second.get();
  _poolList.erase(it);
  // Takes the waiting children with it; objects that their takers have reparented survive.
  if (pool) engine::Destroy(pool->gameObject());
}

void RegisterPoolComponents() {
  engine::RegisterFields<PoolItem>(
      "PoolItem", engine::FieldList<PoolItem>()
                      .Member("initLocalScale", &PoolItem::initLocalScale)
                      .Property(
                          "poolName", [](const PoolItem& c) { return c.poolName(); },
                          [](PoolItem& c, const std::string& name) { c.setPoolName(name); }));
}

std::vector<PoolManager::PoolStat> PoolManager::Stats() const {
  std::vector<PoolStat> stats;
  for (const auto& [name, pool] : _poolList) {
    // A pool destroyed from outside leaves its entry in the map until a later call replaces or
    // removes it.
    if (!pool) continue;
    stats.push_back({name, static_cast<std::uint32_t>(pool->gameObject()->childCount()), pool->capacity});
  }
  return stats;
}

}  // namespace ZvLib
