// One fish on the screen: a pooled object built from "GameScene/Fish/{Res}" by the fish
// manager. It owns its scheduled record, its movement, its hurt flash and body parts, shows
// its catch (coins, score text, death effect, and what its kind adds) and its death: 4 s in
// place with the animations on and the colliders off, findable by id, then back to the pool.
// Main thread only.
#pragma once

#include <cstdint>

#include "data/GameSceneServices.h"
#include "data/SceneInfo.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/ZvBehaviour.h"
#include "game/fish/FishParts.h"
#include "game/fish/GameFishMove.h"

class GameFishMgr;

class GameFish : public ZvLib::ZvBehaviour, public IGameFish {
 public:
  // Seconds a dead fish stays on the screen.
  static inline float s_deadRelaytime = 4.0f;

  // IGameFish
  FishType fishType() const override { return _fishType; }
  engine::Vector3 position() const override;
  void onCatch(std::uint32_t uin, std::uint32_t score, std::int32_t gunLevel) override;

  void setFishType(FishType type) { _fishType = type; }
  const ZvData::DataFishPtr& data() const { return _data; }
  std::uint32_t id() const { return _data ? _data->id : 0; }
  bool isDead() const { return _isDead; }
  GameFish* FishObj() { return this; }
  engine::Vector3 lockPoint() const;
  const std::vector<engine::Ref<engine::Collider2D>>* Colliders() const;
  GameFishMove* mover() const { return _fishMove.get(); }
  FishColor* color() const { return _theColor.get(); }
  // The manager whose map holds this fish (set when it is built).
  void setOwner(GameFishMgr* mgr);

  // Takes the record, places the fish and starts its movement; false when the fish was
  // released because its path cannot be followed. A null record is ignored (false).
  virtual bool init(const ZvData::DataFishPtr& data);
  void EnableAnmator(bool flag);
  virtual void onHurt();
  virtual void onCatchByTorpedo(std::uint32_t uin, std::uint32_t score, std::int32_t gunLevel);
  virtual void onItemCatched(std::uint32_t uin, std::uint32_t itemTypeId, std::uint32_t num);
  virtual void playCatchEffect(std::uint32_t uin) {}
  // Clears the fish, takes its id out of the manager's map and returns the object to its pool
  // at once (a pending death release is dropped).
  void Release();

 protected:
  void onAwake() override;
  void Update() override;
  // The catch shared by every kind: coins, score text, death effect, then death.
  void baseCatch(std::uint32_t uin, std::uint32_t score, std::int32_t gunLevel, bool scoreText);
  // What a kind shows before the shared catch.
  virtual void onKindCatch(std::uint32_t uin, std::uint32_t score) {}
  void initMoveObj(const ZvData::DataFishPtr& data);
  void onDead();

  ZvData::DataFishPtr _data;
  bool _isDead = false;
  engine::Ref<engine::Transform> _lockPointTrans;
  ZvDict::RowPtr<ZvDict::tDictFishEx> _dataFishEx;
  engine::Ref<GameFishMove> _fishMove;
  engine::Ref<FishColor> _theColor;
  engine::Ref<FishEffect> _theEffect;
  FishType _fishType = FishType::None;
  bool _animatorsFound = false;
  std::vector<engine::Ref<engine::Animator>> _animators;
  int _deathTimer = 0;
  GameFishMgr* _owner = nullptr;
  engine::Ref<engine::Component> _ownerRef;
};

class GameFishNormal : public GameFish {};
class GameFishGroup : public GameFish {};
class GameFishFreezenBomb : public GameFish {};
class GameFishCard : public GameFish {};
class GameFishChest : public GameFish {};
class GameFishGuessing : public GameFish {};
class GameFishRedBag : public GameFish {};
class GameFishDeathless : public GameFish {};

// Lines to every on-screen fish of the kinds its row targets.
class GameFishTypeBomb : public GameFish {
 protected:
  void onKindCatch(std::uint32_t uin, std::uint32_t score) override;
};

// A full-screen burst on the catcher's own client and a camera shake on every client.
class GameFishFullScreen : public GameFish {
 protected:
  void onKindCatch(std::uint32_t uin, std::uint32_t score) override;
};

// Adds the component class of a fish kind to an object (null for None and unknown kinds).
GameFish* AddFishKind(engine::SceneObject& object, FishType type);
// Whether a fish component is of exactly that kind's class.
bool IsFishKind(const GameFish& fish, FishType type);
