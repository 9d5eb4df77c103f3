/*
 * Borrows nets from a pool by resource name, places them under the manager and starts their play
 * time. From then on each net runs itself: its update counts the age, scales the net and recycles
 * it at the end.
 */
#include "game/shooting/GameNetMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/PoolManager.h"
#include "ui/UIDepth.h"
#include "ui/UITools.h"

void Net::Awake() {
  RegisterMethod("DestroyNet", [this] { DestroyNet(); });
}

void Net::Play() {
  // A pooled net still carries the age of its last use, so it starts again from 0.
  _age = 0;
  _playing = true;
}

void Net::Update() {
  if (!_playing || lifetime <= 0) return;
  _age += engine::Time::deltaTime();
  // The net opens to full size over its first third, then holds.
  const float grow = _age * 3.0f / lifetime;
  // With a lifetime of 0.6, age 0.1 gives grow 0.5 and scale 0.7; from age 0.2 the scale stays 1.
  const float s = grow < 1.0f ? 0.4f + 0.6f * grow : 1.0f;
  transform()->SetLocalScale({s, s, 1});
  if (_age >= lifetime) DestroyNet();
}

void Net::DestroyNet() {
  _playing = false;
  if (ZvLib::IPoolManager* pools = ZvLib::PoolManager::Instance()) pools->recycle(gameObject(), 0);
}

void GameNetMgr::onAwake() {
  if (auto* d = gameObject()->GetComponent<UIDepth>()) _depth.Reset(d);
}

Net* GameNetMgr::createNet(const std::string& resName) {
  if (resName.empty()) return nullptr;
  ZvLib::IPoolManager* pools = ZvLib::PoolManager::Instance();
  if (!pools) return nullptr;
  // The pool's name is built in a kept buffer: a net opens on most shots.
  _poolName.assign(kNetPath).append(resName);
  engine::SceneObject* obj = pools->getPooledObject(_poolName, kPoolCapacity);
  if (!obj) return nullptr;
  Net* net = obj->GetComponent<Net>();
  if (!net) {
    net = obj->AddComponent<Net>();
    // Set once, when the component is added; a reused net keeps its depth.
    if (UIDepth* d = _depth.get()) UITools::SetDepth(obj, static_cast<int>(d->sortLayerNameKey), d->order);
  }
  UITools::AddChild(transform(), obj->transform(), true);
  net->Play();
  return net;
}
