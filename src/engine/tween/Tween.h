// Tweens: a float driven from a start to an end value over a duration on scaled time.
//
// A tween reads its start value at the first tween phase after it was made (so a value set in
// between is the start), then each tween phase adds the frame's scaled delta and writes the
// eased value through its setter. The last write is the exact end value; OnComplete runs once
// after it. A duration <= 0 writes the end value at the next tween phase.
//
// Lifetime: the manager keeps every running tween; the handle returned to callers is shared so
// it can be killed or queried later. A tween with a target ends silently (no write, no
// callback) once the target is destroyed. Callbacks are dropped when a tween ends, so a
// callback capturing its own handle makes no lasting cycle.
//
// Threading: main thread only. The manager iterates a snapshot, so callbacks may start or kill
// tweens; a tween started in a callback first runs at the next tween phase.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Component;
}

namespace engine::tween {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// The eased fraction for t in [0, 1] (t is clamped).
float Evaluate(Ease ease, float t);

class Tween {
 public:
  using Getter = std::function<float()>;
  using Setter = std::function<void(float)>;

  Tween(Getter getter, Setter setter, float endValue, float duration);

  // Linear unless set.
  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }
  // Ties the tween to an object: once the object is destroyed the tween ends without touching it.
  Tween& SetTarget(Ref<Object> target) {
    target_ = std::move(target);
    hasTarget_ = true;
    return *this;
  }

  // Ends the tween. With `complete`, the end value is written and OnComplete runs first
  // (unless the target is gone). Killing an ended tween does nothing.
  void Kill(bool complete = false);

  bool IsActive() const { return active_; }
  bool IsComplete() const { return completed_; }
  float endValue() const { return end_; }
  float duration() const { return duration_; }
  Ease ease() const { return ease_; }

 private:
  friend class TweenManager;
  // One tween phase: reads the start on the first one, writes the eased value, ends at the end.
  void Step(float delta);
  bool TargetGone() const { return hasTarget_ && !target_; }
  void Write(float value);
  void Finish(bool runComplete);
  Component* GuardOwner() const;

  Getter getter_;
  Setter setter_;
  std::function<void()> onComplete_;
  Ref<Object> target_;
  bool hasTarget_ = false;
  float start_ = 0;
  float end_;
  float duration_;
  double elapsed_ = 0;
  Ease ease_ = Ease::Linear;
  bool started_ = false;
  bool active_ = true;
  bool completed_ = false;
};

using TweenHandle = std::shared_ptr<Tween>;

// Runs the tweens of the current host in its tween phase.
class TweenManager {
 public:
  static TweenManager& Instance();

  // Starts `tween` (it runs from the next tween phase on).
  TweenHandle Add(TweenHandle tween);
  // The tween phase: every tween that was running when the phase began steps once.
  void Update();
  // Ends every tween without writes or callbacks.
  void KillAll();
  size_t activeCount() const;

 private:
  void EnsureHooked();

  std::vector<TweenHandle> tweens_;
  // Lives in the phase handler held by the host: expired once that host is gone, so a new host
  // gets its own handler and the old host's tweens are dropped.
  std::weak_ptr<int> hookAlive_;
};

// A float tween from the getter's value to `endValue`.
TweenHandle To(Tween::Getter getter, Tween::Setter setter, float endValue, float duration);

}  // namespace engine::tween
