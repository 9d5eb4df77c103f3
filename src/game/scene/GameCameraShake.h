// The game camera's shake after a big catch: the camera object is pushed about its resting
// place with a fading offset for half a second. Started by one static call.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

class GameCameraShake : public engine::Component {
 public:
  static constexpr float kDuration = 0.5f;
  static constexpr float kAmplitude = 0.15f;

  // Shakes the live game camera (nothing without one); each call restarts the shake.
  static void Shake();
  // Shakes started since the process began (also without a camera).
  static int shakeCount();
  bool shaking() const { return left_ > 0; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Begin();
  engine::Vector3 rest_;
  float left_ = 0;
  float phase_ = 0;
};
