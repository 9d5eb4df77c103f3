#include "data/SceneInfo.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "data/GameTypes.h"
#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/core/KeptBlocks.h"
#include "framework/Utility/Utility.h"

namespace ZvData {

namespace {
// The records a shoal builds (a fish each, a formation) are shared with the fish that play
// them and freed when the last holder lets go; their blocks are kept for the next shoal instead
// of going back to the heap (a full room builds 30 a second).
template <typename T>
using RecordAllocator = engine::KeptAllocator<T>;

std::function<std::int64_t()>& TickSource() {
  static std::function<std::int64_t()> source;
  return source;
}
}  // namespace

std::int64_t SceneInfo::NowTicks() {
  if (auto& source = TickSource()) return source();
  if (engine::Host::HasCurrent()) return std::llround(engine::Host::Current().clock().Now() * 1e7);
  return ZvLib::Utility::DateTimeTool::NowTicks();
}

void SceneInfo::SetTickSourceForTests(std::function<std::int64_t()> source) {
  TickSource() = std::move(source);
}

void SceneInfo::addShoal(const ShoalPtr& shoal) {
  if (!shoal) return;
  // The list is kept sorted: the new shoal goes after every shoal of a delay up to its own, so
  // shoals of equal delay keep their arrival order (the order is not promised). No sort buffer
  // is asked for: a scene answer adds every shoal of its scene.
  const auto delayOf = [](const ShoalPtr& s) { return s->config() ? s->config()->Delay() : 0.0f; };
  const float delay = delayOf(shoal);
  const auto at = std::upper_bound(shoalList_.begin(), shoalList_.end(), delay,
                                   [&](float d, const ShoalPtr& s) { return d < delayOf(s); });
  shoalList_.insert(at, shoal);
}

void SceneInfo::keepNode(FishMap::node_type&& node) {
  node.mapped().reset();
  if (spareNodes_.size() >= kSpareNodes) return;  // the node goes with the handle
  if (spareNodes_.capacity() == 0) spareNodes_.reserve(kSpareNodes);
  spareNodes_.push_back(std::move(node));
}

void SceneInfo::removeFish(std::uint32_t id) {
  auto node = fishMap_.extract(id);
  if (!node) return;
  keepNode(std::move(node));
  // Ids are unique in the list; it stays in the order the fish were added.
  if (auto at = std::find(fishOrder_.begin(), fishOrder_.end(), id); at != fishOrder_.end())
    fishOrder_.erase(at);
}

DataFishPtr SceneInfo::getFish(std::uint32_t id) const {
  auto it = fishMap_.find(id);
  return it == fishMap_.end() ? nullptr : it->second;
}

void SceneInfo::addFish(const DataFishPtr& fish) {
  if (!fish || fish->id == 0) return;
  if (auto it = fishMap_.find(fish->id); it != fishMap_.end()) {
    it->second = fish;
    return;
  }
  if (spareNodes_.empty()) {
    fishMap_.emplace(fish->id, fish);
  } else {
    auto node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = fish->id;
    node.mapped() = fish;
    fishMap_.insert(std::move(node));
  }
  fishOrder_.push_back(fish->id);
}

std::vector<DataFishPtr> SceneInfo::getFishList() const {
  std::vector<DataFishPtr> out;
  out.reserve(fishOrder_.size());
  for (std::uint32_t id : fishOrder_) {
    if (auto it = fishMap_.find(id); it != fishMap_.end()) out.push_back(it->second);
  }
  return out;
}

ShoalPtr SceneInfo::getSoalInfo(std::uint32_t id) const {
  for (const auto& s : shoalList_) {
    if (s->id() == id) return s;
  }
  return nullptr;
}

void SceneInfo::Clear() {
  isFrozen_ = false;
  deadList_.clear();
  deadSet_.clear();
  // The map's nodes are kept for the next scene's fish.
  while (!fishMap_.empty()) keepNode(fishMap_.extract(fishMap_.begin()));
  fishOrder_.clear();
  for (auto& s : shoalList_) s->Clear();
  shoalList_.clear();
  id_ = 0;
  recvTime_ = 0;
  nearEndtime_ = false;
  startMove_ = false;
  useTime_ = 0;
  runTime_ = 0;
}

void SceneInfo::onUpdate() {
  if (!isFrozen_) {
    // The tick difference is converted before dividing, so the clock runs smoothly, not in
    // whole seconds.
    runTime_ = useTime_ + static_cast<float>(static_cast<double>(NowTicks() - recvTime_) / 10000000.0);
  }
  nearEndtime_ = s_nearSceneEndTime >= totolTime_ - runTime_;
}

ShoalPtr SceneInfo::getCurShoal() {
  if (shoalList_.empty()) return nullptr;
  if (runTime_ <= 0) onUpdate();
  ShoalPtr shoal = shoalList_.front();
  if (!shoal || !shoal->config()) {
    shoalList_.erase(shoalList_.begin());
    return nullptr;
  }
  const float delay = shoal->config()->Delay();
  if (delay > runTime_) return nullptr;
  shoalList_.erase(shoalList_.begin());
  if (delay + shoal->duration() < runTime_) return nullptr;
  startMove_ = true;
  const std::vector<std::int32_t>& ids = shoal->config()->formationIds();
  if (ids.empty()) {
    engine::Console::Error("找不到鱼阵 item.config.Formation:" + std::to_string(shoal->id()));
    return nullptr;
  }
  for (std::int32_t formation : ids) {
    if (formation < 0) continue;
    readFormation(shoal, static_cast<std::uint32_t>(formation));
  }
  return shoal;
}

bool SceneInfo::filer(const DataFish& fish) {
  if (!fish.config) return false;
  switch (static_cast<FishType>(fish.config->Type())) {
    case FishType::Card:
    case FishType::Chest:
    case FishType::Guessing:
    case FishType::RedBag:
    case FishType::Boat:
      return false;
    default:
      return true;
  }
}

void SceneInfo::readFormation(const ShoalPtr& shoal, std::uint32_t formationId) {
  if (!shoal) return;
  // The table's own group, not a copy of it (a full room builds 30 formations a second).
  const auto groups = ZvDict::DictManager::Instance()->getDictDictList<ZvDict::tDictFormation>(
      ZvDict::tDictFormation::ItemDefine::FormationID);
  const auto group = groups->find(formationId);
  if (group == groups->end() || group->second.empty()) {
    engine::Console::Error("找不到鱼阵 DictManager:" + std::to_string(formationId));
    return;
  }
  auto formation = std::allocate_shared<FormationInfo>(RecordAllocator<FormationInfo>{});
  formation->setId(formationId);
  const auto& cfg = shoal->config();
  formation->reserve(group->second.size());
  for (const auto& row : group->second) {
    auto fish = std::allocate_shared<DataFish>(RecordAllocator<DataFish>{}, shoal->id(), formationId,
                                               static_cast<std::uint32_t>(row->FormationIndex()));
    fish->status = DataFish::STATUS::WAITING;
    fish->setTypeid(static_cast<std::uint32_t>(row->FishID()));
    if (!filer(*fish)) continue;
    fish->pathid = static_cast<std::uint32_t>(row->PathID());
    fish->sceneid = id_;
    fish->duration = shoal->duration();
    fish->delay = cfg ? cfg->Delay() : 0.0f;
    fish->speed = cfg ? cfg->PerSpeed() : 0.0f;
    fish->startPercent = row->Per();
    fish->moveType = row->Type() == 1 ? DataFish::MoveType::CircularRotate : DataFish::MoveType::AlongPath;
    if (row->R_Velocity() == 0.0f && row->Radius() == 0.0f) fish->moveType = DataFish::MoveType::AlongPath;
    if (!isDead(fish->id)) {
      addFish(fish);
      formation->addFish(fish->id);
    }
  }
  shoal->addFormation(formation);
}

}  // namespace ZvData
