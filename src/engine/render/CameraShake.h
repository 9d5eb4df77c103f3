// Camera shake: a component on a camera's object that jolts its local position for a while
// and puts it back where it was.
//
// CameraShake::Shake(duration, strength) shakes every active shake component, and when there
// is none, adds one to the game camera (the camera on "GameCamera") first. Shake() uses each
// component's own settings. While shaking, each LateUpdate sets the position to the rest
// position plus a random offset of at most `strength` world units in x and y, shrinking to 0
// over the duration; then the rest position is restored. A shake during a shake lasts to the
// later end at the stronger strength. Disabling or destroying the component restores the
// position at once. It runs on the clock's time, so a paused game (time scale 0) still ends
// its shake.
#pragma once

#include "engine/render/WorldRenderer.h"

namespace engine {

class CameraShake : public Component {
 public:
  static constexpr const char* kGameCamera = "GameCamera";

  float defaultDuration = 0.5f;
  float defaultStrength = 0.2f;

  static void Shake(float duration, float strength);
  static void Shake();

  void StartShake(float duration, float strength);
  void StopShake();
  bool isShaking() const { return remaining_ > 0; }
  int shakeCount() const { return shakeCount_; }
  Vector3 restPosition() const { return rest_; }
  void SetSeed(unsigned seed) { random_.Seed(seed); }

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  float duration_ = 0, remaining_ = 0, strength_ = 0;
  Vector3 rest_;
  int shakeCount_ = 0;
  EffectRandom random_;
};

}  // namespace engine
