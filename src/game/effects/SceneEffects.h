// The effects of the scene rather than of a catch: the wave that sweeps the screen from right
// to left when a new scene of the timeline arrives, the wipe that takes the old background
// picture off over the new one, and the deathless boat's banner (at most once per scene).
// The wave and the wipe are UI elements sized to the running screen in UI units; they follow
// screen-size changes. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/effects/BaseEffect.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// The full-height strip of the wave; its sweep takes `duritation`.
class WaveEffect : public BaseEffect {
 public:
  using BaseEffect::play;
  // In the manager's local UI units: from `from` to `to`, then back to the pool.
  void play(const engine::Vector3& from, const engine::Vector3& to, const void* parm) override;
  virtual void OnNotifySizeChange(std::int32_t id, const std::any& param);

 protected:
  void Awake() override;

 private:
  void FitHeight();
};

class WaveEffectMgr : public BaseEffectMgr, public IWaveEffectMgr {
 public:
  static constexpr int leftWidth = -293;
  static constexpr int rightWidth = 154;

  WaveEffectMgr() { _resPath = "GameScene/Wave/"; }
  using BaseEffectMgr::playEffect;
  void onChgScene(std::int32_t id, const std::any& param);
  // The three start the same wave at once.
  void playEffect();
  void playAsync() { playEffect(); }
  void playSync();

 protected:
  void onAwake() override;
};

// The wipe: the old picture inside a mask that narrows from the screen's width plus its right
// margin down to beyond its left edge.
class SceneChangeBgEffect : public BaseEffect {
 public:
  static constexpr int leftWidth = -293;
  static constexpr int rightWidth = 154;

  engine::ui::RectTransform* _transMask = nullptr;
  engine::ui::RectTransform* _transMaskImage = nullptr;
  engine::ui::Image* _maskImage = nullptr;

  // Nothing for no picture; a second wipe during one starts again from full width.
  void play(const engine::SpritePtr& sprite);
  using BaseEffect::play;
  // Only deactivates: the wipe stays with its manager for the next change.
  void hide() override;
  void OnNotifySizeChange(std::int32_t id, const std::any& param);

 protected:
  void Awake() override;
  void onStart() override;

 private:
  void SizeMask();
  engine::tween::TweenHandle _wipe;
};

// Lives on the background panel beside it; the panel hands it the name of the picture it shows
// before the change.
class SceneChangeBgEffectMgr : public BaseEffectMgr, public ISceneChangeBgEffectMgr {
 public:
  SceneChangeBgEffect* effect() const { return _effect.get(); }
  void playEffect(const std::string& currentPicture) override;
  void playEffect(const engine::SpritePtr& sprite);
  using BaseEffectMgr::playEffect;

 protected:
  void onAwake() override;

 private:
  engine::Ref<SceneChangeBgEffect> _effect;
};

// The boat banner: taken once, shown for 3 s at the first boat of each scene.
class PirateBoatEffectMgr : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kPath = "GameScene/PirateBoat/PirateBoat";
  static constexpr float kShowSeconds = 3.0f;

  void OnCome(std::int32_t id, const std::any& param);
  void OnSceneChg(std::int32_t id, const std::any& param);
  engine::SceneObject* banner() const { return _effectObj.get(); }
  bool alreadyShow() const { return _alreadyShow; }

 protected:
  void onAwake() override;
  void onDestroy() override;

 private:
  void hideEffect();
  engine::Ref<engine::SceneObject> _effectObj;
  bool _alreadyShow = false;
  int _hideTimer = 0;
};
