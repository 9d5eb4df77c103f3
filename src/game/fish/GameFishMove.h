// Fish movement from the scene clock: every frame a fish computes the fraction of its path
// that its scheduled record says is due at the clock's time, so that every client shows the
// same fish at the same place for the same scene time, also one that joined late. Progress
// never goes backwards; during the last seconds of a scene every fish leaves at a fixed speed;
// the fish is handed back when its path is over. GameFishMoveAlong follows the path,
// GameFishMoveCircle circles round a point that follows it. Main thread only.
#pragma once

#include <cstdint>

#include "data/DataFish.h"
#include "data/SceneInfo.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/fish/MovePathTools.h"

class GameFish;

namespace fishmath {
// The rotation that turns `from` onto `to` (both non-zero); opposite vectors turn half round
// the y axis, or the z axis when `from` lies on y.
engine::Quaternion FromToRotation(engine::Vector3 from, engine::Vector3 to);
// Whether two rotations are the same (either sign).
bool SameRotation(const engine::Quaternion& a, const engine::Quaternion& b);
}  // namespace fishmath

class GameFishMove : public engine::Component {
 public:
  // Fraction of the path per second of scene time during a scene's last seconds.
  static inline float _speedup = 0.3f;
  // Facing turns at most this often (seconds of the fish's run time).
  static constexpr float kRotationInterval = 0.05f;

  GameFishMove() { Clear(); }

  ZvData::ISceneInfo* scene = nullptr;
  ZvData::DataFish::MoveType moveType = ZvData::DataFish::MoveType::AlongPath;

  // Prepares the movement for a new fish and places it; a null record is ignored.
  void init(const ZvData::DataFishPtr& data);
  // The per-frame step (called by the fish while it lives).
  void onUpdate();
  // Forgets the fish.
  void Clear();
  // Forgets the fish, marks the path over and hands the fish back.
  void release();
  // The fraction of the path due now (updates the run time).
  float getMovePercent();

  bool finished() const { return _finish; }
  float curPercent() const { return _curPercent; }
  float runtime() const { return _runtime; }
  GameFish* fishObj();

 protected:
  virtual void InitData(const ZvData::DataFish& data) {}
  virtual engine::Vector3 GetPosition(float percent, float time) { return {}; }
  // False when the path cannot be followed (the fish was released).
  virtual bool setPosition(float percent) { return true; }
  virtual void setRotation(engine::Vector3 direction) {}
  void setRotation();
  // Whether the path can be followed and the point at fraction f on it.
  bool PathPoint(float f, engine::Vector3& out) const;

  bool _finish = false;
  ZvData::DataFishPtr _data;
  const PathPoints* _pathSourceList = nullptr;
  const PathPoints* _pathList = nullptr;
  float _runtime = 0;
  float _preRatationtime = 0;
  float _duration = 0;
  float _curPercent = 0;
  std::uint32_t _pathId = 0;
  engine::Vector3 prePos;
  // Set at init until the first near-end progress: a fish built during the last seconds
  // starts from where the clients that saw the near end begin show it.
  bool _fresh = false;
};

class FishText;

class GameFishMoveAlong : public GameFishMove {
 public:
  MovePathTools::MoveDirect direct() const { return _dir; }

 protected:
  void InitData(const ZvData::DataFish& data) override;
  engine::Vector3 GetPosition(float percent, float time) override;
  bool setPosition(float percent) override;
  void setRotation(engine::Vector3 direction) override;

 private:
  FishText* _fishText = nullptr;
  MovePathTools::MoveDirect _dir = MovePathTools::MoveDirect::Unkown;
};

class GameFishMoveCircle : public GameFishMove {
 protected:
  void InitData(const ZvData::DataFish& data) override;
  engine::Vector3 GetPosition(float percent, float time) override;
  bool setPosition(float percent) override;
  void setRotation(engine::Vector3 direction) override;

 private:
  engine::Vector3 CirclePoint(engine::Vector3 center, float t) const;
  engine::Vector3 _center;
  engine::Vector3 _preCenter;
  float _radius = 1;
  float _r_velocity = 0;
  float _angular = 1;
  float _a_velocity = 0;
};
