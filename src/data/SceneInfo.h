// The scene timeline: the scene clock (re-based on the server's elapsed scene time by the scene
// and resume messages and run on from there on the monotonic clock), its freeze and near-end
// state, the pending shoals sorted by delay, the scheduled fish by id and the ids of dead fish.
// Filled by the scene handlers, stepped once per frame by the scene manager, emptied by the
// fish manager one due shoal at a time. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/DataFish.h"
#include "data/FishIdSet.h"
#include "data/ShoalInfo.h"

namespace ZvData {

using ShoalPtr = std::shared_ptr<ShoalInfo>;
using DataFishPtr = std::shared_ptr<DataFish>;

class ISceneInfo {
 public:
  virtual ~ISceneInfo() = default;
  virtual ShoalPtr getCurShoal() = 0;
  virtual void addShoal(const ShoalPtr& shoal) = 0;
  virtual void removeFish(std::uint32_t id) = 0;
  virtual std::int64_t recvTime() const = 0;
  virtual void recvTime(std::int64_t ticks) = 0;
  virtual bool isFrozen() const = 0;
  virtual void isFrozen(bool value) = 0;
  virtual bool nearEndtime() const = 0;
  virtual bool startMove() const = 0;
  virtual float useTime() const = 0;
  virtual void useTime(float seconds) = 0;
  virtual float runTime() const = 0;
  virtual float totolTime() const = 0;
  virtual void totolTime(float seconds) = 0;
  virtual void addDeadFish(std::uint32_t id) = 0;
  virtual DataFishPtr getFish(std::uint32_t id) const = 0;
  virtual void Clear() = 0;
  virtual std::uint32_t id() const = 0;
  virtual void id(std::uint32_t value) = 0;
  virtual const std::string& backPic() const = 0;
  virtual void backPic(std::string value) = 0;
  virtual void addFish(const DataFishPtr& fish) = 0;
  virtual void onUpdate() = 0;
  virtual bool isDead(std::uint32_t id) const = 0;
};

class SceneInfo final : public ISceneInfo {
 public:
  // Seconds before the scene's end from which nearEndtime holds.
  static inline float s_nearSceneEndTime = 5.0f;

  // The scene clock in ticks of 100 ns: the host's monotonic clock while a host runs (the
  // tests' manual clock included), else the steady clock. A wall-clock change never moves it.
  static std::int64_t NowTicks();
  // Tests only: replaces the clock (an empty function restores it).
  static void SetTickSourceForTests(std::function<std::int64_t()> source);

  ShoalPtr getCurShoal() override;
  // Null ignored; the list is re-sorted by Delay, earliest first.
  void addShoal(const ShoalPtr& shoal) override;
  void removeFish(std::uint32_t id) override;
  std::int64_t recvTime() const override { return recvTime_; }
  void recvTime(std::int64_t ticks) override { recvTime_ = ticks; }
  bool isFrozen() const override { return isFrozen_; }
  void isFrozen(bool value) override { isFrozen_ = value; }
  bool nearEndtime() const override { return nearEndtime_; }
  bool startMove() const override { return startMove_; }
  float useTime() const override { return useTime_; }
  // Also sets the run time.
  void useTime(float seconds) override {
    useTime_ = seconds;
    runTime_ = seconds;
  }
  float runTime() const override { return runTime_; }
  float totolTime() const override { return totolTime_; }
  void totolTime(float seconds) override { totolTime_ = seconds; }
  void addDeadFish(std::uint32_t id) override {
    deadList_.push_back(id);
    deadSet_.insert(id);
  }
  DataFishPtr getFish(std::uint32_t id) const override;
  // Unfrozen, no dead fish, fish or shoals, id 0, clock at 0, not started, not near the end;
  // the total time and the background keep their values until the next scene sets them.
  void Clear() override;
  std::uint32_t id() const override { return id_; }
  void id(std::uint32_t value) override { id_ = value; }
  const std::string& backPic() const override { return backPic_; }
  void backPic(std::string value) override { backPic_ = std::move(value); }
  // Stored under its id (replacing an earlier record); null and id 0 ignored.
  void addFish(const DataFishPtr& fish) override;
  // One clock step: unless frozen, runTime = useTime + seconds since recvTime; then nearEndtime.
  void onUpdate() override;
  bool isDead(std::uint32_t id) const override { return deadSet_.contains(id); }

  std::vector<DataFishPtr> getFishList() const;
  std::vector<ShoalPtr> getSoalList() const { return shoalList_; }
  ShoalPtr getSoalInfo(std::uint32_t id) const;
  const std::vector<std::uint32_t>& deadList() const { return deadList_; }
  // Builds one formation of the shoal from the formation table (see the .cpp).
  void readFormation(const ShoalPtr& shoal, std::uint32_t formationId);
  // Whether a built fish may be scheduled: its fish row exists and its kind is one a scene
  // plays (not Card, Chest, Guessing, RedBag or Boat).
  static bool filer(const DataFish& fish);

 private:
  std::uint32_t id_ = 0;
  float totolTime_ = 0;
  std::string backPic_;
  std::int64_t recvTime_ = 0;
  float useTime_ = 0;
  float runTime_ = 0;
  bool isFrozen_ = false;
  bool nearEndtime_ = false;
  bool startMove_ = false;
  std::vector<std::uint32_t> deadList_;
  FishIdSet deadSet_;
  using FishMap = std::unordered_map<std::uint32_t, DataFishPtr>;
  // A removed fish's node, emptied, for the next fish added (bounded by kSpareNodes).
  void keepNode(FishMap::node_type&& node);
  FishMap fishMap_;
  static constexpr size_t kSpareNodes = 512;
  std::vector<FishMap::node_type> spareNodes_;
  std::vector<std::uint32_t> fishOrder_;
  std::vector<ShoalPtr> shoalList_;
};

}  // namespace ZvData
