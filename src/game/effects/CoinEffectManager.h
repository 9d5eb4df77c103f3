// The coin shower on the UI layer of any scene: coins drawn over the current scene's windows
// (under its window manager's effect list) flying to the scene's coin target or to a given
// point, and the small gold burst. It makes its own coin and death-effect managers on first
// use and again after they went with their parent. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "framework/ComponentManagerBase.h"
#include "framework/IManager.h"
#include "game/effects/CoinEffects.h"

namespace ZvLib {

class ICoinEffectManager : public IManager {
 public:
  virtual void PlayCoin(std::int32_t count) = 0;
  virtual void PlayCoin(const engine::Vector3& from, std::int32_t count) = 0;
  virtual void PlayCoin(const engine::Vector3& from, const engine::Vector3& to, std::int32_t count) = 0;
  virtual void PlayCoin(const engine::Vector3& from, const engine::Vector3& to, int col, int row) = 0;
  virtual void PlayGold(std::int32_t count) = 0;
  virtual void PlayCoinInGameFromUIToSelf(const engine::Vector3& from, int col, int row) = 0;
};

class CoinEffectManager : public ComponentManagerBase<CoinEffectManager, ICoinEffectManager> {
 public:
  static constexpr const char* kName = "CoinEffectManager";
  static constexpr const char* GoldCoin = "GoldCoin5";
  static constexpr const char* SilverCoin = "SilverCoin5";
  static constexpr const char* Gold = "Gold3";

  void PlayCoin(std::int32_t count) override;
  void PlayCoin(const engine::Vector3& from, std::int32_t count) override;
  void PlayCoin(const engine::Vector3& from, const engine::Vector3& to, std::int32_t count) override;
  void PlayCoin(const engine::Vector3& from, const engine::Vector3& to, int col, int row) override;
  void PlayGold(std::int32_t count) override;
  void PlayCoinInGameFromUIToSelf(const engine::Vector3& from, int col, int row) override;

  // The managers as made (null before the first use or after they went).
  GameCoinEffectMgr* coinMgr() const { return _coinmgr.get(); }
  DiedEffectMgr* diedMgr() const { return _diedMgr.get(); }

 private:
  engine::Transform* Parent();
  engine::Transform* Target();
  GameCoinEffectMgr* Coins();
  DiedEffectMgr* Died();

  engine::Ref<GameCoinEffectMgr> _coinmgr;
  engine::Ref<DiedEffectMgr> _diedMgr;
  engine::Ref<engine::Transform> _destTrans;
};

// Diamonds for features outside the game scene's own managers: forwarded to the live game
// scene's diamond manager (nothing without a game).
class IDiamondEffectManager : public IManager {
 public:
  virtual void PlayEffect(const engine::Vector3& from, const engine::Vector3& to, std::int32_t count,
                          const std::string& name) = 0;
};

class DiamondEffectManager : public ComponentManagerBase<DiamondEffectManager, IDiamondEffectManager> {
 public:
  static constexpr const char* kName = "DiamondEffectManager";
  void PlayEffect(const engine::Vector3& from, const engine::Vector3& to, std::int32_t count,
                  const std::string& name) override;
};

}  // namespace ZvLib
