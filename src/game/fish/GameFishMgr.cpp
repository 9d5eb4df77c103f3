/*
 * Builds due shoals into pooled fish objects, keeps an id map of them, and serves lookups by id,
 * type or screen region. Update hands a due shoal to buildShoal, which sends each id through
 * createFish: read the scene record, fetch and dress a pooled object, initialise it, then enter it
 * in the map. Fish leave through removeFish or a lookup that finds a stale entry. Region queries
 * ask the physics engine rather than the map and share one hit buffer. changeScene must run before
 * anything is built, since it supplies the scene pointer.
 */
#include "game/fish/GameFishMgr.h"

#include <charconv>

#include "data/DataGame.h"
#include "data/GameTypes.h"
#include "engine/physics/Physics2D.h"
#include "framework/PoolManager.h"
#include "framework/ZvDebug.h"
#include "game/scene/GameSceneMgr.h"
#include "ui/UIDepth.h"
#include "ui/UITools.h"

void GameFishMgr::onAwake() {
  ZvBehaviour::onAwake();
  SetUpdateOrder(GameSceneMgr::kFishMgrUpdateOrder);
  engine::SceneObject* self = gameObject();
  engine::SceneObject* list = self->FindChild("FishList");
  if (!list) {
    list = engine::SceneObject::Create("FishList", self);
    list->SetLayer(self->layer());
  }
  _fishList.Reset(list);
  if (UIDepth* d = self->GetComponent<UIDepth>()) _depth.Reset(d);
  if (engine::SceneObject* a = self->FindChild("Border/leftTop")) _leftTop.Reset(a->transform());
  if (engine::SceneObject* b = self->FindChild("Border/rightBottom")) _rightBottom.Reset(b->transform());
  _hits.reserve(64);
  _spareNodes.reserve(kSpareNodes);
}

void GameFishMgr::Update() {
  if (!_scene) return;
  if (ZvData::ShoalPtr shoal = _scene->getCurShoal()) buildShoal(shoal);
}

void GameFishMgr::buildShoal(const ZvData::ShoalPtr& shoal) {
  // Events sent below can run listeners that change the scene, so the value is remembered here and
  // compared after each fish.
  const std::uint32_t generation = _generation;
  // The shoal's own lists, walked by index (no copies; a build never changes them).
  const ZvData::ShoalInfo::FormationList& formations = shoal->formations();
  for (std::size_t f = 0; f < formations.size(); ++f) {
    const ZvData::FormationPtr formation = formations[f];
    if (!formation) continue;
    const ZvData::FormationInfo::FishIdList& ids = formation->fishIds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const std::uint32_t id = ids[i];
      if (createFish(id)) {
        ZvLib::EventSystem::SendEvent(Event_GAME::CreateFishFinish, id);
      } else {
        ZvLib::ZvDebug::WarnF("createFish failed:id = {0},formation id ={1}", id, formation->id());
      }
      // A scene change raised from inside the build ends it: the shoal belongs to the old scene.
      if (generation != _generation) return;
    }
  }
  // Reached only when the whole build ran within one scene; an interrupted shoal is left as it is.
  shoal->Clear();
}

bool GameFishMgr::createFish(std::uint32_t id) {
  if (!_scene || _scene->isDead(id)) return false;
  ZvData::DataFishPtr rec = _scene->getFish(id);
  if (!rec || rec->isDeaded() || !rec->config) return false;
  GameFish* fish = createFishObject(static_cast<FishType>(rec->config->Type()), rec->config->Res());
  if (!fish) return false;
  // The owner is set before init, because init may already hand the fish back. The map entry comes
  // only after init succeeds, so a refused fish is never entered.
  fish->setOwner(this);
  // A fish whose path cannot be followed is handed back inside init: it is not built.
  if (!fish->init(rec)) return false;
  EnterFish(rec->id, fish);
  // A fish built while the scene is frozen starts with its animators off.
  fish->EnableAnmator(!_scene->isFrozen());
  return true;
}

GameFish* GameFishMgr::createFishObject(FishType type, const std::string& res) {
  if (res.empty()) return nullptr;
  const auto value = static_cast<std::int32_t>(type);
  // The type is a raw number cast from the config row, so it is range-checked before a component
  // is chosen by it.
  if (value < static_cast<std::int32_t>(FishType::Normal) ||
      value > static_cast<std::int32_t>(FishType::Boat))
    return nullptr;
  ZvLib::IPoolManager* pools = ZvLib::PoolManager::Instance();
  if (!pools) return nullptr;
  _resPath.assign(kFishPath).append(res);  // a kept buffer: one fish after another
  engine::SceneObject* obj = pools->getPooledObject(_resPath, kPoolCapacity);
  if (!obj) return nullptr;
  if (UIDepth* d = _depth.get()) UITools::SetDepth(obj, static_cast<int>(d->sortLayerNameKey), d->order);
  GameFish* fish = obj->GetComponent<GameFish>();
  // A pooled object may carry the component of another kind from earlier use. It is destroyed at
  // once, not deferred, so that later GetComponent<GameFish> calls find only the new one.
  if (fish && !IsFishKind(*fish, type)) {
    engine::DestroyImmediate(fish);
    fish = nullptr;
  }
  if (!fish) fish = AddFishKind(*obj, type);
  if (!fish) return nullptr;
  fish->setFishType(type);
  obj->SetParent(_fishList.get());
  obj->transform()->SetLocalPosition({0, 0, 0});
  obj->transform()->SetLocalRotation(engine::Quaternion::identity());
  obj->SetActive(true);
  return fish;
}

// An id already in the map is pointed at the new fish. Otherwise a spare node is rekeyed and
// inserted, which avoids an allocation; a node's key may be changed only while it is outside the
// map.
void GameFishMgr::EnterFish(std::uint32_t id, GameFish* fish) {
  auto it = _fishMap.find(id);
  if (it != _fishMap.end()) {
    it->second.Reset(fish);
    return;
  }
  if (_spareNodes.empty()) {
    _fishMap[id].Reset(fish);
    return;
  }
  auto node = std::move(_spareNodes.back());
  _spareNodes.pop_back();
  node.key() = id;
  node.mapped().Reset(fish);
  _fishMap.insert(std::move(node));
}

// The iterator is invalid after this call, so callers read the fish pointer first.
void GameFishMgr::EraseFish(std::unordered_map<std::uint32_t, engine::Ref<GameFish>>::iterator it) {
  // The map's node is kept for the next fish (fish come and go all the time), up to what a
  // full screen holds.
  if (_spareNodes.size() >= kSpareNodes) {
    _fishMap.erase(it);
    return;
  }
  auto node = _fishMap.extract(it);
  // Emptied so that a spare node does not keep referring to a fish that is gone.
  node.mapped().Reset(nullptr);
  _spareNodes.push_back(std::move(node));
}

void GameFishMgr::removeFish(std::uint32_t id, const GameFish* fish) {
  auto it = _fishMap.find(id);
  if (it == _fishMap.end()) return;
  // With a fish given, an entry that has since been taken over by another fish under the same id
  // stays in place.
  if (fish && it->second.address() != fish) return;
  EraseFish(it);
  // The scene's own record of a fish that is gone serves nothing more in this scene: letting
  // it go hands its memory back for the fish still to come (a full room builds 30 a second).
  // Only the record this fish played: after a scene change the id may name a new fish.
  if (_scene && fish && fish->data() && _scene->getFish(id) == fish->data()) _scene->removeFish(id);
}

GameFish* GameFishMgr::findFish(std::uint32_t id, bool remove) {
  auto it = _fishMap.find(id);
  if (it == _fishMap.end()) return nullptr;
  GameFish* fish = it->second.get();
  // The object may have gone back to the pool and serve another fish by now.
  if (!fish || fish->id() != id) {
    EraseFish(it);
    return nullptr;
  }
  if (remove) EraseFish(it);
  return fish;
}

// The map is emptied first, so a removeFish call made during these releases finds no entry and
// returns before touching the scene's records. The fish are taken from the list object's children,
// not from the map.
void GameFishMgr::release() {
  _fishMap.clear();
  ++_generation;
  engine::SceneObject* list = _fishList.get();
  if (!list) return;
  std::vector<GameFish*> fishes = list->GetComponentsInChildren<GameFish>(false);
  for (auto it = fishes.rbegin(); it != fishes.rend(); ++it) (*it)->Release();
}

// The old fish are released before the scene pointer changes. The new scene may be null; Update
// and createFish then do nothing.
void GameFishMgr::changeScene() {
  release();
  _scene = ZvData::DataGame::Instance()->scene();
}

namespace {
// A hit counts only when the collider's direct parent object carries the fish component; one
// placed deeper or on the fish object itself is passed over.
void Collect(std::vector<engine::Collider2D*>& hits, std::vector<GameFish*>& list) {
  for (engine::Collider2D* c : hits) {
    engine::SceneObject* parent = c->gameObject()->parent();
    GameFish* f = parent ? parent->GetComponent<GameFish>() : nullptr;
    if (f && !f->isDead() && f->data()) list.push_back(f);
  }
}
}  // namespace

void GameFishMgr::getInCircleFish(std::vector<GameFish*>& list, engine::Vector3 center, float radius) {
  list.clear();
  _hits.clear();
  engine::Physics2D::OverlapCircleAll({center.x, center.y}, radius, FishLayers::FishsMask(), _hits);
  Collect(_hits, list);
}

void GameFishMgr::getInAreaFish(std::vector<GameFish*>& list, engine::Vector3 a, engine::Vector3 b) {
  list.clear();
  _hits.clear();
  engine::Physics2D::OverlapAreaAll({a.x, a.y}, {b.x, b.y}, FishLayers::FishsMask(), _hits);
  Collect(_hits, list);
}

// Without anchors the rectangle is 17.778 by 10 units around the origin, a 16:9 shape.
void GameFishMgr::BorderCorners(engine::Vector3& a, engine::Vector3& b) {
  a = _leftTop ? _leftTop->position() : engine::Vector3{-8.889f, 5.0f, 0};
  b = _rightBottom ? _rightBottom->position() : engine::Vector3{8.889f, -5.0f, 0};
}

void GameFishMgr::getInFullscreenFish(std::vector<GameFish*>& list) {
  engine::Vector3 a, b;
  BorderCorners(a, b);
  getInAreaFish(list, a, b);
}

// "12;;x7;5" gives 12 and 5: the empty part and "x7" are dropped. A part must be a number to its
// last character, so "7x", " 7" and "-1" are skipped too, as is a value over 32 bits.
std::vector<std::uint32_t> GameFishMgr::getTypeIds(std::string_view target) {
  std::vector<std::uint32_t> ids;
  std::size_t start = 0;
  while (start <= target.size() && !target.empty()) {
    std::size_t sep = target.find(';', start);
    std::string_view part =
        target.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (!part.empty() && ec == std::errc() && end == part.data() + part.size()) ids.push_back(v);
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  return ids;
}

// Built on the fullscreen query, so a fish with two overlapping colliders appears twice.
std::vector<GameFish*> GameFishMgr::getTypeFishes(std::uint32_t typeId) {
  std::vector<GameFish*> all, out;
  getInFullscreenFish(all);
  for (GameFish* f : all)
    if (f->data() && f->data()->typeId() == typeId) out.push_back(f);
  return out;
}

// Each id runs its own fullscreen query; results follow the order of the ids, and an id given
// twice adds its fish twice.
std::vector<GameFish*> GameFishMgr::getTypeFishes(const std::vector<std::uint32_t>& typeIds) {
  std::vector<GameFish*> out;
  for (std::uint32_t id : typeIds) {
    std::vector<GameFish*> part = getTypeFishes(id);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

std::vector<GameFish*> GameFishMgr::getTypeFishes(std::string_view target) {
  return getTypeFishes(getTypeIds(target));
}

// Uses the caller's mask and stops at one collider, without checking that it belongs to a living
// fish.
bool GameFishMgr::FishIsInArea(int layerMask) {
  engine::Vector3 a, b;
  BorderCorners(a, b);
  return engine::Physics2D::OverlapArea({a.x, a.y}, {b.x, b.y}, layerMask) != nullptr;
}
