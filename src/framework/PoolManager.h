// Object pools: scene objects that come and go often (list items, toasts, badges, fish,
// bullets, effects) are taken from named pools and handed back instead of being built and
// destroyed each time.
//
// A pool is named by the resource path of its template; its waiting objects are inactive
// children of the pool's own object, handed out oldest first, and stay children (inactive)
// until the caller moves and activates them. A pool's capacity is the one of its first
// request; an object returned to a full pool is destroyed. Every copy is built from the
// pool's template (a template resource, or a parked copy of a live template object), never
// from a copy that is in use, so a copy never inherits another user's state.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Template.h"
#include "framework/ComponentManagerBase.h"
#include "framework/ZvBehaviour.h"

namespace ZvLib {

class Pool;

// The tag every pooled object carries: the pool it returns to and its scale as first made.
class PoolItem : public engine::Component {
 public:
  engine::Vector3 initLocalScale = engine::Vector3::one();

  const std::string& poolName() const { return poolName_; }
  void setPoolName(std::string name) { poolName_ = std::move(name); }
  // Restores the local scale the object had when the pool first made it.
  void Reset();
  // Replaces any pending delayed return; with delay > 0 the object returns after that many
  // seconds (scaled time).
  void initDelayHide(float delay);
  // The delayed return: deactivates the object and hands it back at once.
  void OnRecycle();

 private:
  std::string poolName_;
};

class IPoolManager : public IManager {
 public:
  // An object from the pool named by the template's resource path, or null when the
  // template does not load. The object is inactive and still a child of the pool.
  virtual engine::SceneObject* getPooledObject(const std::string& resPath, std::uint32_t capacity) = 0;
  // The same for a pool whose template is a new empty object named `name` carrying a T.
  template <typename T>
  engine::SceneObject* getPooledObject(const std::string& name, std::uint32_t capacity) {
    return getPooledObjectWith(name, capacity, [](engine::SceneObject& o) { o.AddComponent<T>(); });
  }
  virtual engine::SceneObject* getPooledObjectWith(
      const std::string& name, std::uint32_t capacity,
      const std::function<void(engine::SceneObject&)>& addComponent) = 0;
  // Hands an object back: after `delay` seconds when delay > 0, else at once (which also
  // cancels a delayed return scheduled earlier). An object without a PoolItem is destroyed.
  virtual void recycle(engine::SceneObject* object, float delay) = 0;
  virtual void recycle(PoolItem* item, float delay) = 0;
  // Destroys the pool with every object still under it.
  virtual void releasePool(const std::string& name) = 0;
};

class Pool : public ZvBehaviour {
 public:
  bool isInit() const;
  // Initialises the pool from a template resource, or from a live template object (a parked
  // copy of it is kept, so the original may go away); `number` copies are then made ahead,
  // one every 0.1 s, starting 0.1 s from now.
  void init(std::shared_ptr<const engine::Template> source, std::uint32_t number);
  void init(engine::SceneObject* source, std::uint32_t number);
  // Initialises the pool with a builder that makes each copy under the given parent.
  using Builder = std::function<engine::SceneObject*(engine::SceneObject* parent)>;
  void init(Builder build, std::uint32_t number);
  PoolItem* newPoolObj();
  void addObject(PoolItem* item);
  engine::SceneObject* getObject();
  // Drops the template (the pool then makes no new copies).
  void ClearCache();
  void Clear() {}
  std::uint32_t capacity = 0;

 protected:
  void onDestroy() override;

 private:
  engine::Routine Prewarm(std::uint32_t number);
  void StartPrewarm(std::uint32_t number);

  std::shared_ptr<const engine::Template> _template;
  Builder _builder;
  engine::Ref<engine::SceneObject> _master;  // parked copy of a live template
  engine::Ref<engine::SceneObject> _masterHolder;
  bool _hasInitScale = false;
  engine::Vector3 _initLocalScale = engine::Vector3::one();
};

class PoolManager : public ComponentManagerBase<PoolManager, IPoolManager> {
 public:
  static constexpr const char* kName = "PoolManager";
  static constexpr std::uint32_t kDefaultCapacity = 20;

  using IPoolManager::getPooledObject;
  engine::SceneObject* getPooledObject(const std::string& resPath, std::uint32_t capacity) override;
  engine::SceneObject* getPooledObjectWith(
      const std::string& name, std::uint32_t capacity,
      const std::function<void(engine::SceneObject&)>& addComponent) override;
  void recycle(engine::SceneObject* object, float delay) override;
  void recycle(PoolItem* item, float delay) override;
  void releasePool(const std::string& name) override;

  // The pool under the name, created when missing (its capacity stays the first one); null
  // for an empty name.
  Pool* getPool(const std::string& name, std::uint32_t capacity);
  // The pool named after a live template object, initialised with it when not yet.
  Pool* getTemplatePool(engine::SceneObject* templateObj, std::uint32_t initNum, std::uint32_t capacity);
  void clearCache() {}

  // Each pool's waiting objects against its capacity (long runs check the pools stay bounded).
  struct PoolStat {
    std::string name;
    std::uint32_t waiting = 0;
    std::uint32_t capacity = 0;
  };
  std::vector<PoolStat> Stats() const;

  void Clear() override;
  void OnLeaveHall() override {}
  void OnLeaveGame() override {}

  // Where templates come from (the built-in resources until the resource manager installs
  // itself) and how their paths are released after a pool was initialised.
  using TemplateLoader = std::function<std::shared_ptr<const engine::Template>(const std::string&)>;
  using TemplateUnloader = std::function<void(const std::string&)>;
  static void SetTemplateSource(TemplateLoader load, TemplateUnloader unload);

 protected:
  void onAwake() override;

 private:
  std::map<std::string, engine::Ref<Pool>> _poolList;
};

// Registers PoolItem with the component registry (so that pooled objects can be cloned).
void RegisterPoolComponents();

}  // namespace ZvLib
