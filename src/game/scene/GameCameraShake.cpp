/*
 * Offsets the camera by a sine and a cosine whose strength falls with the time left. The static
 * Shake reaches the instance through a reference that Awake sets and OnDestroy clears.
 */
#include "game/scene/GameCameraShake.h"

#include <cmath>

#include "engine/core/Time.h"

namespace {
engine::Ref<GameCameraShake>& Live() {
  static engine::Ref<GameCameraShake> live;
  return live;
}
int& Count() {
  static int count = 0;
  return count;
}
}  // namespace

void GameCameraShake::Shake() {
  ++Count();
  if (GameCameraShake* s = Live().get()) s->Begin();
}

int GameCameraShake::shakeCount() { return Count(); }

void GameCameraShake::Awake() { Live().Reset(this); }

void GameCameraShake::OnDestroy() {
  if (Live().get() == this) Live().Reset(nullptr);
}

void GameCameraShake::Begin() {
  // A restart in mid-shake keeps the stored place; reading it again would make the displaced
  // position the new rest.
  if (left_ <= 0) rest_ = transform()->localPosition();
  left_ = kDuration;
  phase_ = 0;
}

void GameCameraShake::Update() {
  if (left_ <= 0) return;
  const float dt = engine::Time::deltaTime();
  left_ -= dt;
  phase_ += dt;
  if (left_ <= 0) {
    transform()->SetLocalPosition(rest_);
    return;
  }
  // With 0.25 s left, fade is 0.5 and each axis moves at most 0.075.
  const float fade = left_ / kDuration;
  const float a = kAmplitude * fade;
  transform()->SetLocalPosition(
      rest_ + engine::Vector3{a * std::sin(phase_ * 61.0f), a * std::cos(phase_ * 47.0f), 0});
}
