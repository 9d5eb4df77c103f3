/*
 * Moves an object by a random offset that fades out, then puts it back. The static calls pick the
 * components and hand over to StartShake; LateUpdate counts remaining_ down and ends through
 * StopShake. A positive remaining_ means that rest_ holds the position to restore.
 */
#include "engine/render/CameraShake.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

void CameraShake::Shake(float duration, float strength) {
  std::vector<CameraShake*> shakes = FindObjectsOfType<CameraShake>();
  if (shakes.empty()) {
    Camera* camera = Camera::Find(kGameCamera);
    if (!camera) {
      Console::Warning("CameraShake: no shake component and no camera named GameCamera");
      return;
    }
    shakes.push_back(camera->gameObject()->AddComponent<CameraShake>());
  }
  for (CameraShake* s : shakes)
    if (s->isActiveAndEnabled()) s->StartShake(duration, strength);
}

void CameraShake::Shake() {
  std::vector<CameraShake*> shakes = FindObjectsOfType<CameraShake>();
  if (shakes.empty()) {
    // A temporary that is never attached, used to read the default settings; the call below then
    // adds the real component.
    CameraShake defaults;
    Shake(defaults.defaultDuration, defaults.defaultStrength);
    return;
  }
  for (CameraShake* s : shakes)
    if (s->isActiveAndEnabled()) s->StartShake(s->defaultDuration, s->defaultStrength);
}

void CameraShake::StartShake(float duration, float strength) {
  if (duration <= 0) return;
  ++shakeCount_;
  // The rest position is taken only when idle: during a shake the local position includes an
  // offset, and saving that would shift the object for good.
  if (!isShaking()) {
    rest_ = transform()->localPosition();
    duration_ = duration;
    remaining_ = duration;
    strength_ = strength;
    return;
  }
  // The later end at the stronger strength.
  if (duration > remaining_) {
    // Resetting both makes the fade start again from full strength.
    duration_ = duration;
    remaining_ = duration;
  }
  strength_ = std::max(strength_, strength);
}

void CameraShake::StopShake() {
  if (!isShaking()) return;
  remaining_ = 0;
  transform()->SetLocalPosition(rest_);
}

void CameraShake::LateUpdate() {
  if (!isShaking()) return;
  remaining_ -= Time::unscaledDeltaTime();
  if (remaining_ <= 1e-5f) {  // frame deltas summed in floats may leave a crumb
    StopShake();
    return;
  }
  // With strength 0.2 and 0.1 s of 0.5 s left, the limit is 0.2 * 0.2 = 0.04 units.
  float amount = strength_ * (duration_ > 0 ? remaining_ / duration_ : 0);
  Vector3 offset{random_.Range(-amount, amount), random_.Range(-amount, amount), 0};
  transform()->SetLocalPosition(rest_ + offset);
}

void CameraShake::OnDisable() { StopShake(); }

}  // namespace engine
