// The fish manager: turns the scene timeline into fish on the screen and answers every
// question about them. Once per frame it takes the next due shoal (at most one) and builds all
// its fish in that frame: each from the pool by its resource name, with its kind's component,
// initialised with its scheduled record and entered in the id map. A scene change sends every
// fish back to the pool. Queries: by id, by fish type id, in a circle, in a rectangle and on the
// whole screen. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/GameSceneServices.h"
#include "data/SceneInfo.h"
#include "framework/ZvBehaviour.h"
#include "game/fish/GameFish.h"

class UIDepth;

class GameFishMgr : public ZvLib::ZvBehaviour, public IGameFishMgr {
 public:
  // The resource folder of the fish templates and their pool capacity.
  static constexpr const char* kFishPath = "GameScene/Fish/";
  static constexpr std::uint32_t kPoolCapacity = 20;

  // Every fish of the old scene goes back to the pool; the timeline is taken anew.
  void changeScene();
  // Takes the id out of the map (only while it names that fish, when one is given).
  void removeFish(std::uint32_t id, const GameFish* fish = nullptr);
  IGameFish* getFish(std::uint32_t id, bool remove) override { return findFish(id, remove); }
  GameFish* findFish(std::uint32_t id, bool remove);

  // Fill the caller's list (emptied first) with the living fish that have a record, one entry
  // per overlapping collider on the fish layer.
  void getInCircleFish(std::vector<GameFish*>& list, engine::Vector3 center, float radius);
  void getInAreaFish(std::vector<GameFish*>& list, engine::Vector3 a, engine::Vector3 b);
  void getInFullscreenFish(std::vector<GameFish*>& list);
  // The ids of a ";"-separated text; parts that are not unsigned numbers are skipped.
  static std::vector<std::uint32_t> getTypeIds(std::string_view target);
  std::vector<GameFish*> getTypeFishes(std::uint32_t typeId);
  std::vector<GameFish*> getTypeFishes(const std::vector<std::uint32_t>& typeIds);
  std::vector<GameFish*> getTypeFishes(std::string_view target);
  // Whether any collider of the layers overlaps the screen rectangle between the anchors.
  bool FishIsInArea(int layerMask);

  // Builds one fish of the timeline; false (with nothing left behind) when it cannot be built.
  bool createFish(std::uint32_t id);
  GameFish* createFishObject(FishType type, const std::string& res);
  std::size_t fishCount() const { return _fishMap.size(); }
  engine::SceneObject* fishList() const { return _fishList.get(); }
  // Every fish in the map, in no particular order.
  template <typename Fn>
  void forEachFish(Fn fn) const {
    for (const auto& [id, ref] : _fishMap)
      if (GameFish* f = ref.get()) fn(id, *f);
  }

 protected:
  void onAwake() override;
  void Update() override;

 private:
  void buildShoal(const ZvData::ShoalPtr& shoal);
  void release();
  void BorderCorners(engine::Vector3& a, engine::Vector3& b);
  using FishMap = std::unordered_map<std::uint32_t, engine::Ref<GameFish>>;
  void EnterFish(std::uint32_t id, GameFish* fish);
  void EraseFish(FishMap::iterator it);
  static constexpr std::size_t kSpareNodes = 512;

  engine::Ref<engine::SceneObject> _fishList;
  ZvData::ISceneInfo* _scene = nullptr;
  FishMap _fishMap;
  std::vector<FishMap::node_type> _spareNodes;  // nodes of fish gone, for the next ones
  std::string _resPath;
  engine::Ref<UIDepth> _depth;
  engine::Ref<engine::Transform> _leftTop;
  engine::Ref<engine::Transform> _rightBottom;
  // Bumped by every scene change, so a build in progress stops when one happens inside it.
  std::uint32_t _generation = 0;
  std::vector<engine::Collider2D*> _hits;
};
