// What a catch can show besides coins and scores: the full-screen bomb's burst with the total
// score, the bomb score at the catcher's seat, the type bomb's lines to its targets, diamonds
// flying from a fish to the catcher's gun, the energy gun's arrival and vanishing, an item
// gain, and the freeze overlay while the server holds the scene clock. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/effects/CoinEffects.h"

namespace engine {
class LineRenderer;
class TextMesh;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// The full-screen bomb's total at the screen centre, for `duritation`.
class BombBurstEffect : public BaseEffect {
 public:
  engine::TextMesh* _numberCount = nullptr;
  using BaseEffect::play;
  void play(const engine::Vector3& position, std::uint32_t uin, std::int32_t score) override;

 protected:
  void Awake() override;
};

class BombBurstMgr : public BaseEffectMgr, public IBombBurstMgr {
 public:
  BombBurstMgr() { _resPath = "GameScene/BombBurst/"; }
};

// A bomb's score at the catcher's bomb coin point, with a camera shake.
class BombScoreEffect : public ScoreEffect {
 public:
  engine::TextMesh* _numberCount = nullptr;
  using BaseEffect::play;
  void play(const engine::Vector3& position, std::uint32_t uin, std::int32_t score) override;

 protected:
  void Awake() override;
};

// The type bomb's body at the bomb; its points are in the manager's space (UI units).
class TypeBombBodyEffect : public BaseEffect {
 public:
  using BaseEffect::play;
  void play(const engine::Vector3& position, const void* parm) override;
};

// One line from the bomb to a target, with a light at the target.
class TypeBombEffect : public BaseEffect {
 public:
  engine::LineRenderer* lineRenderer = nullptr;
  engine::Transform* target = nullptr;
  using BaseEffect::play;
  void play(const engine::Vector3& from, const engine::Vector3& to, const void* parm) override;

 protected:
  void Awake() override;
};

class TypeBombEffectMgr : public BaseEffectMgr, public ITypeBombEffectMgr {
 public:
  TypeBombEffectMgr() { _resPath = "GameScene/TypeBombEffect/"; }
  using BaseEffectMgr::playEffect;
  // The body at `position`, then one line per target in order until the pool has none left.
  void play(const engine::Vector3& position, const std::vector<engine::Vector3>& positions) override;
};

// The energy gun's item: 2 s at the fish, then 1 s to the gun.
class EnergyEffectAppear : public BaseEffect {
 public:
  using BaseEffect::play;
  void play(const engine::Vector3& from, const engine::Vector3& to, const void* parm) override;
};

// The energy gun going away at the gun point, turned once to the gun's direction.
class EnergyEffectDisappear : public BaseEffect {
 public:
  using BaseEffect::play;
  void play(ISeatInfo* seatInfo) override;
};

class EnergyEffectMgr : public BaseEffectMgr, public IEnergyEffectMgr {
 public:
  EnergyEffectMgr() { _resPath = "GameScene/EnergyEffect/"; }
  std::string getClassName(const std::string& name) const override;
  using BaseEffectMgr::playEffect;
  void appear(const engine::Vector3& from, const engine::Vector3& to) override;
  void disappear(ISeatInfo* seat) override;
};

// A diamond with its count: shown at the fish until the template's animation calls MoveTo,
// then it flies to its target in 1.5 s and goes back to the pool.
class GameDiamondEffect : public BaseEffect {
 public:
  engine::ui::Text* _number = nullptr;
  engine::TextMesh* _numberMesh = nullptr;
  engine::Vector3 _to;

  // No number below 2, "x{0}" from 2 on.
  void SetNumber(std::int32_t count);
  void MoveTo();
  std::string number() const;

 protected:
  void Awake() override;
};

class GameDiamondEffectMgr : public BaseEffectMgr, public IGameDiamondEffectMgr {
 public:
  float offsetX = 0, offsetY = 0;
  float createDelay = 0;

  // The show from `from` to `to` with the count, after createDelay.
  void PlayEffect(const engine::Vector3& from, const engine::Vector3& to, std::int32_t count,
                  const std::string& name) override;
  void Create(const engine::Vector3& from, const engine::Vector3& to, std::int32_t count, const std::string& name) {
    PlayEffect(from, to, count, name);
  }
  // Event_GAME FishDiamondEffectNotify with the gain-money notice.
  void OnDiamondNotify(std::int32_t id, const std::any& param);

 protected:
  void onStart() override;

 private:
  engine::Routine Show(engine::Vector3 from, engine::Vector3 to, std::int32_t count, std::string name);
};

// An item gain flying to the gun (not asked for by the client's own catches).
class GetItemEffect : public BaseEffect {
 public:
  engine::ui::Image* _icon = nullptr;
  engine::ui::Text* _num = nullptr;
  void Play(const engine::Vector3& from, const engine::Vector3& to, const std::string& icon, std::int32_t count);

 protected:
  void Awake() override;
};

class GetItemEffectMgr : public BaseEffectMgr, public IGetItemEffectMgr {
 public:
  GetItemEffectMgr() { _resPath = "GameScene/Item/"; }
  using BaseEffectMgr::playEffect;
  // Items have no shown information in this client: the request is reported and shows nothing.
  void playEffect(const engine::Vector3& from, const engine::Vector3& to, std::int32_t typeId,
                  std::int32_t num) override;
};

// The freeze overlay; its manager shows and hides it.
class FrozenEffect : public BaseEffect {};

class FrozenEffectMgr : public BaseEffectMgr, public IFrozenEffectMgr {
 public:
  FrozenEffectMgr() { _resPath = "GameScene/FrozenEffect/"; }
  std::string getClassName(const std::string& name) const override { return name; }
  void PlayEffect() override;
  void EndEffect() override;
  void OnBegin(std::int32_t id, const std::any& param);
  void OnEnd(std::int32_t id, const std::any& param);
  FrozenEffect* overlay() const { return _effect.get(); }

 protected:
  void onStart() override;

 private:
  void EnableFish(bool on);
  engine::Ref<FrozenEffect> _effect;
};
