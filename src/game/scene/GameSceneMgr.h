// The game scene's manager: it finds the fish, bullet and net managers and the effect managers
// (components on children of "EffectMgr" named after their classes), steps the scene clock
// once per frame, and turns the timeline's first due shoal and its near end into the events
// SceneEndChange and SceneWillChange, resuming and pausing the player's input with them. It
// updates before the fish manager, so a shoal that comes due is seen by the fish manager in
// the same frame as the clock step that made it due. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "data/GameSceneServices.h"
#include "data/SceneInfo.h"
#include "framework/ZvBehaviour.h"
#include "game/scene/EffectInterfaces.h"

class GameFishMgr;

class GameSceneMgr : public ZvLib::ZvBehaviour, public IGameSceneMgr {
 public:
  // Update order: the scene manager first, then the fish manager, then the fish.
  static constexpr int kUpdateOrder = -20;
  static constexpr int kFishMgrUpdateOrder = -10;

  // The live scene manager, or null.
  static GameSceneMgr* Live();

  std::uint32_t curSceneId() const { return _curSceneId; }
  // A new scene: the start flag is cleared and every fish of the old scene goes.
  void initScene(std::uint32_t id);

  // IGameSceneMgr
  IGameFishMgr* FishMgr() override;
  ICoinColumnMgr* CoinColumnMgr() override { return Effect<ICoinColumnMgr>("CoinColumnMgr"); }
  IEnergyEffectMgr* EnergyEffectMgr() override { return Effect<IEnergyEffectMgr>("EnergyEffectMgr"); }

  GameFishMgr* FishMgrImpl();
  engine::Component* BulletMgr() const { return _bulletMgr.get(); }
  engine::Component* NetMgr() const { return _netMgr.get(); }
  IGameCoinEffectMgr* CoinEffectMgr() { return Effect<IGameCoinEffectMgr>("GameCoinEffectMgr"); }
  IScoreEffectMgr* ScoreEffectMgr() { return Effect<IScoreEffectMgr>("ScoreEffectMgr"); }
  IDiedEffectMgr* DiedEffectMgr() { return Effect<IDiedEffectMgr>("DiedEffectMgr"); }
  IBombBurstMgr* BombBurstMgr() { return Effect<IBombBurstMgr>("BombBurstMgr"); }
  ITypeBombEffectMgr* TypeBombEffectMgr() { return Effect<ITypeBombEffectMgr>("TypeBombEffectMgr"); }
  IGameDiamondEffectMgr* DiamondEffectMgr() { return Effect<IGameDiamondEffectMgr>("GameDiamondEffectMgr"); }
  IGetItemEffectMgr* GetItemEffectMgr() { return Effect<IGetItemEffectMgr>("GetItemEffectMgr"); }
  IFrozenEffectMgr* FrozenEffectMgr() { return Effect<IFrozenEffectMgr>("FrozenEffectMgr"); }
  IWaveEffectMgr* WaveEffectMgr() { return Effect<IWaveEffectMgr>("WaveEffectMgr"); }
  bool inputPaused() const { return _inputPaused; }

 protected:
  void onAwake() override;
  void onDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  template <typename IT>
  IT* Effect(const char* className) {
    engine::SceneObject* holder = _effectMgr.get();
    return holder ? FindInterface<IT>(holder->FindChild(className)) : nullptr;
  }
  IUserInputMgr* Input();

  std::uint32_t _curSceneId = 0;
  ZvData::ISceneInfo* _scene = nullptr;
  bool _started = false;
  bool _inputPaused = false;
  engine::Ref<engine::SceneObject> _effectMgr;
  engine::Ref<GameFishMgr> _fishMgr;
  engine::Ref<engine::Component> _bulletMgr;
  engine::Ref<engine::Component> _netMgr;
};
