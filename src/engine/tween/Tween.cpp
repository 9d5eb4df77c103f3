#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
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

// ---- Tween ----

Tween::Tween() = default;

Tween::Tween(Getter getter, Setter setter, float endValue, float duration) : duration_(duration) {
  if (getter) getter_ = [g = std::move(getter)]() -> Value { return {g(), 0, 0, 0}; };
  if (setter) setter_ = [s = std::move(setter)](const Value& v) { s(v[0]); };
  endGiven_ = end_ = {endValue, 0, 0, 0};
}

Tween::Tween(ValueGetter getter, ValueSetter setter, Value endValue, int components, float duration)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      end_(endValue),
      endGiven_(endValue),
      components_(std::clamp(components, 1, 4)),
      duration_(duration) {}

Component* Tween::GuardOwner() const {
  return hasTarget_ ? dynamic_cast<Component*>(target_.get()) : nullptr;
}

bool Tween::Guarded(const std::function<void()>& fn, const char* what) const {
  Host::Current().Guard(GuardOwner(), what, fn);
  return active_;
}

void Tween::Write(const Value& v) {
  if (!setter_) return;
  ++inCall_;
  Host::Current().Guard(GuardOwner(), "Tween", [&] { setter_(v); });
  --inCall_;
  if (!active_) DropValueCalls();
}

void Tween::DropValueCalls() {
  if (inCall_ > 0) return;
  getter_ = nullptr;
  setter_ = nullptr;
  mixer_ = nullptr;
}

int Tween::EffectiveLoops() const {
  // Forever inside a sequence, or forever at no length, would never let anything go on.
  if (loops_ < 0 && (sequence_ || LoopDuration() <= 0)) return 1;
  return loops_;
}

double Tween::TotalDuration() const {
  int loops = EffectiveLoops();
  if (loops < 0) return -1;
  return std::max(0.0, LoopDuration()) * loops;
}

void Tween::Begin() {
  if (getter_) {
    Value start = start_;
    ++inCall_;
    Host::Current().Guard(GuardOwner(), "Tween", [&] { start = getter_(); });
    --inCall_;
    start_ = start;
    if (!active_) {
      DropValueCalls();
      return;
    }
  }
  if (relative_)
    for (int i = 0; i < components_; ++i) end_[i] = start_[i] + endGiven_[i];
}

void Tween::Apply(double t, bool atEnd) {
  if (atEnd || duration_ <= 0) {
    Write(end_);
    return;
  }
  float f = Evaluate(ease_, static_cast<float>(t / duration_));
  Value v = end_;
  if (mixer_) {
    v = mixer_(start_, end_, f);
  } else {
    for (int i = 0; i < components_; ++i) v[i] = start_[i] + (end_[i] - start_[i]) * f;
  }
  Write(v);
}

void Tween::Rewind(bool writeStart) {
  if (writeStart && started_) Write(start_);
}

void Tween::GotoTime(double t) {
  if (!active_) return;
  if (!started_) {
    started_ = true;
    Begin();
    // The getter may have killed the tween or destroyed its target.
    if (!active_) return;
  }
  elapsed_ = t;
  const double loopLen = LoopDuration();
  const int loops = EffectiveLoops();
  if (loopLen <= 0) {
    Apply(0, true);
    if (!active_) return;
    loop_ = loops;
    runDone_ = true;
    return;
  }
  if (loops > 0 && t >= loopLen * loops) {
    // Every loop not yet ended ends, then the run.
    while (loop_ < loops - 1) {
      Apply(loopLen, true);
      if (!active_) return;
      Rewind(false);
      ++loop_;
    }
    Apply(loopLen, true);
    if (!active_) return;
    loop_ = loops;
    runDone_ = true;
    return;
  }
  int k = static_cast<int>(std::floor(t / loopLen));
  if (k > loop_) {
    // Loops skipped by a long frame are not replayed one by one.
    Apply(loopLen, true);
    if (!active_) return;
    Rewind(false);
    loop_ = k;
  }
  Apply(t - k * loopLen, false);
}

void Tween::Step(float delta) {
  if (!active_ || paused_) return;
  if (TargetGone()) {
    Finish(false);
    return;
  }
  GotoTime(elapsed_ + delta);
  // A write or callback may have killed the tween (then it stays ended as the kill left it).
  if (!active_) return;
  if (runDone_) Finish(!TargetGone());
}

void Tween::NestedComplete() {
  completed_ = true;
  if (onComplete_) {
    auto fn = onComplete_;  // the call may replace or drop it
    Guarded(fn, "Tween OnComplete");
  }
}

void Tween::Finish(bool runComplete) {
  active_ = false;
  // Drop the callbacks now: they may hold the handle or objects of their own.
  auto complete = std::move(onComplete_);
  DropValueCalls();
  onComplete_ = nullptr;
  if (runComplete) {
    completed_ = true;
    if (complete) Host::Current().Guard(GuardOwner(), "Tween OnComplete", complete);
  }
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete && !TargetGone()) {
    double total = TotalDuration();
    if (total >= 0) {
      GotoTime(total);
    } else {
      if (!started_) {
        started_ = true;
        Begin();
      }
      if (active_) Apply(LoopDuration(), true);
    }
    if (!active_) return;
    Finish(!TargetGone());
  } else {
    Finish(false);
  }
}

bool Tween::Restart() {
  if (!active_ || sequence_) return false;
  Rewind(true);
  if (!active_) return false;
  ResetClock();
  paused_ = false;
  return true;
}

namespace {
// Whether `inner` is `outer` or lies inside it (a component of it or of a descendant).
bool Inside(const Object* inner, const Object* outer) {
  if (!inner || !outer) return false;
  if (inner == outer) return true;
  const auto* root = dynamic_cast<const SceneObject*>(outer);
  if (!root) return false;
  const SceneObject* o = nullptr;
  if (const auto* c = dynamic_cast<const Component*>(inner)) {
    o = c->gameObject();
  } else {
    o = dynamic_cast<const SceneObject*>(inner);
  }
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}
}  // namespace

bool Tween::Targets(const Object* object) const {
  if (hasTarget_ && Inside(target_.get(), object)) return true;
  if (const auto* s = dynamic_cast<const Sequence*>(this))
    for (const auto& e : s->steps_)
      if (e.tween && e.tween->Targets(object)) return true;
  return false;
}

// ---- Sequence ----

Sequence::Sequence() { duration_ = 0; }

bool Sequence::Adopt(const TweenHandle& tween) {
  if (!tween) return false;
  bool ownAncestor = false;
  for (Sequence* s = this; s; s = s->sequence_)
    if (s == tween.get()) ownAncestor = true;
  if (ownAncestor || tween->sequence_ || tween->started_ || !tween->active_) {
    Console::Warning("Sequence: a tween that has begun, has ended or is nested elsewhere cannot be added");
    return false;
  }
  tween->sequence_ = this;
  return true;
}

double Sequence::StepLength(const Entry& e) {
  if (!e.tween) return 0;
  double total = e.tween->TotalDuration();
  return total < 0 ? e.tween->LoopDuration() : total;
}

void Sequence::Place(double at, Entry entry) {
  entry.at = std::max(0.0, at);
  double end = entry.at + StepLength(entry);
  auto pos = std::upper_bound(steps_.begin(), steps_.end(), entry.at,
                              [](double a, const Entry& e) { return a < e.at; });
  steps_.insert(pos, std::move(entry));
  length_ = std::max(length_, end);
}

Sequence& Sequence::Append(const TweenHandle& tween) {
  if (!Adopt(tween)) return *this;
  lastStart_ = length_;
  Place(length_, Entry{0, tween, nullptr, false});
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  length_ += std::max(0.f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (fn) Place(length_, Entry{0, nullptr, std::move(fn), false});
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
  if (!Adopt(tween)) return *this;
  lastStart_ = std::max(0.f, atSeconds);
  Place(atSeconds, Entry{0, tween, nullptr, false});
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (fn) Place(atSeconds, Entry{0, nullptr, std::move(fn), false});
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  if (!Adopt(tween)) return *this;
  Place(lastStart_, Entry{0, tween, nullptr, false});
  return *this;
}

void Sequence::Apply(double t, bool atEnd) {
  // By index: a callback may add steps (they join the timeline from the next phase on).
  const size_t count = steps_.size();
  for (size_t i = 0; i < count && i < steps_.size(); ++i) {
    Entry& e = steps_[i];
    if (!atEnd && t < e.at) break;
    if (e.tween) {
      TweenHandle step = e.tween;  // kept while it runs: a callback may clear the sequence
      if (!step->active_ || step->runDone_) continue;
      double len = StepLength(e);
      step->GotoTime(atEnd ? len : std::min(t - e.at, len));
      if (!active_) return;
      if (step->runDone_) step->NestedComplete();
    } else if (!e.fired) {
      e.fired = true;
      auto call = e.call;
      Guarded(call, "Sequence callback");
    }
    if (!active_) return;
  }
}

void Sequence::Rewind(bool writeStart) {
  // Latest first, so a value written by several steps ends at the earliest step's start.
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    if (it->tween) {
      Tween& step = *it->tween;
      if (step.active_) step.Rewind(writeStart);
      step.ResetClock();
    } else {
      it->fired = false;
    }
    if (!active_) return;
  }
}

bool Sequence::TargetGone() const {
  if (Tween::TargetGone()) return true;
  for (const auto& e : steps_)
    if (e.tween && e.tween->active_ && e.tween->TargetGone()) return true;
  return false;
}

void Sequence::Finish(bool runComplete) {
  auto steps = std::move(steps_);
  steps_.clear();
  for (auto& e : steps)
    if (e.tween && e.tween->active_) e.tween->Finish(false);
  Tween::Finish(runComplete);
}

// ---- manager ----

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
  snapshot_.assign(tweens_.begin(), tweens_.end());
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  for (auto& t : snapshot_)
    if (!t->IsNested()) t->Step(t->unscaled_ ? unscaled : scaled);
  snapshot_.clear();
  std::erase_if(tweens_, [](const TweenHandle& t) { return !t->IsActive() || t->IsNested(); });
}

void TweenManager::KillAll() {
  auto all = std::move(tweens_);
  tweens_.clear();
  for (auto& t : all) t->Finish(false);
}

int TweenManager::KillTweensOf(const Object* object, bool complete) {
  if (!object) return 0;
  std::vector<TweenHandle> hit;
  for (auto& t : tweens_)
    if (t->IsActive() && !t->IsNested() && t->Targets(object)) hit.push_back(t);
  for (auto& t : hit) t->Kill(complete);
  std::erase_if(tweens_, [](const TweenHandle& t) { return !t->IsActive(); });
  return static_cast<int>(hit.size());
}

size_t TweenManager::activeCount() const {
  return std::count_if(tweens_.begin(), tweens_.end(),
                       [](const TweenHandle& t) { return t->IsActive() && !t->IsNested(); });
}

TweenHandle To(Tween::Getter getter, Tween::Setter setter, float endValue, float duration) {
  return TweenManager::Instance().Add(
      std::make_shared<Tween>(std::move(getter), std::move(setter), endValue, duration));
}

SequenceHandle NewSequence() {
  auto s = std::make_shared<Sequence>();
  TweenManager::Instance().Add(s);
  return s;
}

int KillTweensOf(const Object* object, bool complete) {
  return TweenManager::Instance().KillTweensOf(object, complete);
}

}  // namespace engine::tween
