#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Host.h"
#include "engine/core/Time.h"

namespace engine::tween {

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

Tween::Tween(Getter getter, Setter setter, float endValue, float duration)
    : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue), duration_(duration) {}

Component* Tween::GuardOwner() const { return hasTarget_ ? dynamic_cast<Component*>(target_.get()) : nullptr; }

void Tween::Write(float value) {
  if (!setter_) return;
  Host::Current().Guard(GuardOwner(), "Tween", [&] { setter_(value); });
}

void Tween::Finish(bool runComplete) {
  active_ = false;
  // Drop the callbacks now: they may hold the handle or objects of their own.
  auto complete = std::move(onComplete_);
  getter_ = nullptr;
  setter_ = nullptr;
  onComplete_ = nullptr;
  if (runComplete) {
    completed_ = true;
    if (complete) Host::Current().Guard(GuardOwner(), "Tween OnComplete", complete);
  }
}

void Tween::Step(float delta) {
  if (!active_) return;
  if (TargetGone()) {
    Finish(false);
    return;
  }
  if (!started_) {
    started_ = true;
    if (getter_) {
      float start = start_;
      Host::Current().Guard(GuardOwner(), "Tween", [&] { start = getter_(); });
      start_ = start;
    }
    // The getter may have killed the tween or destroyed its target.
    if (!active_) return;
  }
  elapsed_ += delta;
  bool done = duration_ <= 0 || elapsed_ >= duration_;
  float value = done ? end_ : start_ + (end_ - start_) * Evaluate(ease_, static_cast<float>(elapsed_ / duration_));
  Write(value);
  // The setter may have killed the tween (then it stays ended as the kill left it).
  if (!active_) return;
  if (done) Finish(!TargetGone());
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete && !TargetGone()) {
    Write(end_);
    if (!active_) return;
    Finish(!TargetGone());
  } else {
    Finish(false);
  }
}

TweenManager& TweenManager::Instance() {
  static TweenManager manager;
  return manager;
}

void TweenManager::EnsureHooked() {
  if (!hookAlive_.expired()) return;
  tweens_.clear();
  auto alive = std::make_shared<int>(0);
  hookAlive_ = alive;
  Host::Current().AddPhaseHandler(FramePhase::Tweens, [alive] { TweenManager::Instance().Update(); });
}

TweenHandle TweenManager::Add(TweenHandle tween) {
  EnsureHooked();
  if (tween) tweens_.push_back(tween);
  return tween;
}

void TweenManager::Update() {
  auto snapshot = tweens_;
  float delta = Time::deltaTime();
  for (auto& t : snapshot) t->Step(delta);
  std::erase_if(tweens_, [](const TweenHandle& t) { return !t->IsActive(); });
}

void TweenManager::KillAll() {
  auto snapshot = std::move(tweens_);
  tweens_.clear();
  for (auto& t : snapshot) t->Finish(false);
}

size_t TweenManager::activeCount() const {
  return std::count_if(tweens_.begin(), tweens_.end(), [](const TweenHandle& t) { return t->IsActive(); });
}

TweenHandle To(Tween::Getter getter, Tween::Setter setter, float endValue, float duration) {
  return TweenManager::Instance().Add(std::make_shared<Tween>(std::move(getter), std::move(setter), endValue, duration));
}

}  // namespace engine::tween
