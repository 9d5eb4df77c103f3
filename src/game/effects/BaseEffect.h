// Pooled short visual effects of the game scene and the managers that play them.
//
// A manager knows the resource folder of its templates. Asked to play a template by name, it
// takes an instance from the object pool, finds or adds on it the effect component whose
// class is named after the template (through EffectClassRegistry, never by guessing a type),
// puts it under itself with the manager's sorting layer and calls one of its play operations.
// An effect ends itself: by default `duritation` seconds after its last start it deactivates
// and goes back to the pool. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameSceneServices.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"
#include "framework/ZvBehaviour.h"
#include "game/scene/EffectInterfaces.h"
#include "ui/UIDepth.h"

namespace engine {
class Renderer;
}

class BaseEffect : public ZvLib::ZvBehaviour {
 public:
  using SortLayer = UIDepth::SortingLayerName;

  float duritation = 1.5f;

  // Under `parent` at local position zero and scale one; every renderer below gets the layer
  // when it is above Default (the order is for subclasses that apply one).
  virtual void init(engine::Transform* parent, SortLayer sortLayer, std::int32_t order);
  // Cancels a pending timed hide, deactivates the object and hands it back to the pool now.
  virtual void hide();
  // The base versions all start the timed end; each subclass overrides the one its manager calls.
  virtual void play(const engine::Vector3& position, std::uint32_t uin, std::int32_t score);
  virtual void play(const engine::Vector3& from, const engine::Vector3& to, const void* parm);
  virtual void play(const engine::Vector3& position, const void* parm);
  virtual void play(std::uint32_t uin, std::int32_t score, std::int32_t gunLevel);
  virtual void play(ISeatInfo* seatInfo);

  // Restarts the timed end: the effect hides `duritation` after its last start.
  void onPlay();
  bool hidePending() const { return _hideTimer != 0; }

 protected:
  // The renderers of `object` and everything below it, inactive ones included, in the order of
  // GetComponentsInChildren. The list is reused by the next call: walk it before asking again.
  static const std::vector<engine::Renderer*>& RenderersBelow(const engine::SceneObject* object);

 private:
  int _hideTimer = 0;
};

// The effect classes by name: how to find a component of exactly that class on an object and
// how to add one. Filled by RegisterEffectComponents.
class EffectClassRegistry {
 public:
  struct Entry {
    std::function<BaseEffect*(engine::SceneObject&)> find;
    std::function<BaseEffect*(engine::SceneObject&)> add;
  };
  static EffectClassRegistry& Instance();

  template <typename T>
  void Register(std::string name) {
    static_assert(std::is_base_of_v<BaseEffect, T>);
    _classes[std::move(name)] =
        Entry{[](engine::SceneObject& o) -> BaseEffect* {
                for (const auto& c : o.componentsOwned())
                  if (!c->IsDestroyed() && typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
                return nullptr;
              },
              [](engine::SceneObject& o) -> BaseEffect* { return o.AddComponent<T>(); }};
  }
  const Entry* Find(std::string_view name) const;

 private:
  std::map<std::string, Entry, std::less<>> _classes;
};

class BaseEffectMgr : public ZvLib::ZvBehaviour, public virtual IPositionEffectMgr {
 public:
  static constexpr std::uint32_t kPoolCapacity = 20;

  // The layer and order given to the effects: those of a UIDepth on the manager's object when
  // there is one (copied into _order and _sortLayer), otherwise the stored ones.
  BaseEffect::SortLayer sortLayer();
  std::int32_t order() const { return _order; }
  const std::string& resPath() const { return _resPath; }
  void setResPath(std::string path) { _resPath = std::move(path); }
  // The pool name (resource path) of a template name; empty for an empty name.
  const std::string& poolPath(const std::string& name);

  // The class of the effect component for a template name; empty for none.
  virtual std::string getClassName(const std::string& name) const;
  // An object of the template's pool (inactive), or null for an empty or unloadable name.
  engine::SceneObject* loadEffect(const std::string& name);
  // The effect of the template, under this manager and layered, or null. A class that no
  // effect class answers to is logged as an error and its object goes back to the pool.
  BaseEffect* getEffect(const std::string& name);
  template <typename T>
  T* getEffect(const std::string& name) {
    engine::SceneObject* o = loadEffect(name);
    if (!o) return nullptr;
    o->SetActive(true);
    T* effect = o->GetComponent<T>();
    if (!effect) effect = o->AddComponent<T>();
    const BaseEffect::SortLayer layer = sortLayer();  // also refreshes _order
    effect->init(transform(), layer, _order);
    return effect;
  }

  // IPositionEffectMgr: the effect's play(position, uin, score).
  void playEffect(const engine::Vector3& position, std::uint32_t uin, std::uint32_t score,
                  const std::string& name) override;
  // The effect's play(from, to, null).
  void playEffect(const engine::Vector3& from, const engine::Vector3& to, const std::string& name);

 protected:
  std::int32_t _order = 0;
  BaseEffect::SortLayer _sortLayer = BaseEffect::SortLayer::Default;
  std::string _resPath;

 private:
  // Template names to pool names, for the folder they were made under.
  std::map<std::string, std::string, std::less<>> _paths;
  std::string _pathsFolder;
};

// Hands an effect object back to the pool (destroys it when no pool manager lives).
void RecycleEffectObject(engine::SceneObject* object);
