#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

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

Tween::Tween(Getter getter, Setter setter, float endValue, float duration)
    : length_(duration), floatGetter_(std::move(getter)), floatSetter_(std::move(setter)) {
  endGiven_ = end_ = {endValue, 0, 0, 0};
}

Tween::Tween(ValueGetter getter, ValueSetter setter, Value endValue, int components, float duration)
    : length_(duration),
      components_(static_cast<std::int8_t>(std::clamp(components, 1, 4))),
      end_(endValue),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      endGiven_(endValue) {}

Tween::Tween(Transform* transform, Space space, int axis, Value endValue, float duration)
    : length_(duration),
      moved_(transform),
      space_(space),
      axis_(static_cast<std::int8_t>(axis < 0 || axis > 2 ? -1 : axis)),
      components_(static_cast<std::int8_t>(axis_ < 0 ? 3 : 1)),
      end_(endValue),
      endGiven_(endValue) {}

namespace {
float& AxisOf(Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
Vector3 PositionIn(const Transform* t, Tween::Space space) {
  return space == Tween::Space::World ? t->position() : t->localPosition();
}
}  // namespace

Tween::Value Tween::ReadPosition(const Transform* t, Space space, int axis) {
  Vector3 p = PositionIn(t, space);
  if (axis < 0) return {p.x, p.y, p.z, 0};
  return {AxisOf(p, axis), 0, 0, 0};
}

void Tween::WritePosition(Transform* t, Space space, int axis, const Value& v) {
  Vector3 p{v[0], v[1], v[2]};
  if (axis >= 0) {
    p = PositionIn(t, space);
    AxisOf(p, axis) = v[0];
  }
  if (space == Space::World)
    t->SetPosition(p);
  else
    t->SetLocalPosition(p);
}

Tween::Value Tween::Between(const Value& from, const Value& to, int components, float f) {
  Value v = to;
  for (int i = 0; i < components; ++i) v[i] = from[i] + (to[i] - from[i]) * f;
  return v;
}

Tween::Value Tween::Past(const Value& start, const Value& by, int components) {
  Value end = by;
  for (int i = 0; i < components; ++i) end[i] = start[i] + by[i];
  return end;
}

namespace {
// The scene object a target lives on: itself, or a component's object.
const SceneObject* KeyOf(const Object* target) {
  if (!target) return nullptr;
  if (const auto* c = dynamic_cast<const Component*>(target)) return c->gameObject();
  return dynamic_cast<const SceneObject*>(target);
}
}  // namespace

Tween& Tween::SetTarget(Ref<Object> target) {
  target_ = std::move(target);
  hasTarget_ = true;
  Object* t = target_.get();
  guardOwner_ = dynamic_cast<Component*>(t);
  TargetsChanged();
  NoteKey(KeyOf(t));
  StepChanged();
  return *this;
}

void Tween::StepChanged() {
  for (Sequence* s = sequence_; s; s = s->sequence_) {
    s->stepTargetsExact_ = false;
    s->TargetsChanged();
  }
}

void Tween::NoteKey(const SceneObject* key) {
  if (!key) return;
  Tween* outer = this;
  for (Tween* t = this; t; t = t->sequence_) {
    if (std::find(t->keys_.begin(), t->keys_.end(), key) == t->keys_.end()) t->keys_.push_back(key);
    outer = t;
  }
  if (outer->indexed_) TweenManager::Instance().Index(outer, key);
}

Component* Tween::GuardOwner() const { return guardOwner_ && !TargetLost() ? guardOwner_ : nullptr; }

bool Tween::Guarded(const std::function<void()>& fn, const char* what) const {
  Host::Current().Guard(GuardOwner(), what, fn);
  return active_;
}

void Tween::Write(const Value& v) {
  if (moved_) {
    if (!TargetLost()) WritePosition(moved_, space_, axis_, v);
    return;
  }
  if (!setter_ && !floatSetter_) return;
  // A target gone in the middle of a phase (a step before destroyed it) is not written to.
  if (TargetLost()) return;
  ++inCall_;
  Host::Current().Guard(GuardOwner(), "Tween", [&] {
    if (floatSetter_)
      floatSetter_(v[0]);
    else
      setter_(v);
  });
  --inCall_;
  if (!active_) DropValueCalls();
}

void Tween::DropValueCalls() {
  if (inCall_ > 0) return;
  getter_ = nullptr;
  setter_ = nullptr;
  floatGetter_ = nullptr;
  floatSetter_ = nullptr;
  mixer_ = nullptr;
  mixed_ = false;
  moved_ = nullptr;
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
  if (moved_ && !TargetLost()) {
    start_ = ReadPosition(moved_, space_, axis_);
  } else if ((getter_ || floatGetter_) && !TargetLost()) {
    Value start = start_;
    ++inCall_;
    Host::Current().Guard(GuardOwner(), "Tween", [&] {
      if (floatGetter_)
        start = {floatGetter_(), 0, 0, 0};
      else
        start = getter_();
    });
    --inCall_;
    start_ = start;
    if (!active_) {
      DropValueCalls();
      return;
    }
  }
  if (relative_) end_ = Past(start_, endGiven_, components_);
}

void Tween::Apply(double t, bool atEnd) {
  if (atEnd || length_ <= 0) {
    Write(end_);
    return;
  }
  float f = Evaluate(ease_, static_cast<float>(t / length_));
  Write(mixed_ ? mixer_(start_, end_, f) : Between(start_, end_, components_, f));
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
  if (hasOnComplete_ && onComplete_) {
    auto fn = onComplete_;  // the call may replace or drop it
    Guarded(fn, "Tween OnComplete");
  }
}

void Tween::Finish(bool runComplete) {
  active_ = false;
  StepChanged();
  // Drop the callbacks now: they may hold the handle or objects of their own.
  auto complete = std::move(onComplete_);
  DropValueCalls();
  onComplete_ = nullptr;
  hasOnComplete_ = false;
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
    for (const auto& e : s->steps_) {
      if (e.tween && e.tween->Targets(object)) return true;
      if (e.moves && Inside(e.target.get(), object)) return true;
    }
  return false;
}

// ---- Sequence ----

Sequence::Sequence() { isSequence_ = true; }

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
  // The sequence now writes wherever its new step does.
  for (const SceneObject* key : tween->keys_) NoteKey(key);
  if (tween->hasTarget_) AddStepTarget(tween->target_);
  if (tween->isSequence_) {
    const auto& inner = static_cast<const Sequence&>(*tween);
    for (const auto& target : inner.stepTargets_) AddStepTarget(target);
    if (!inner.stepTargetsExact_) stepTargetsExact_ = false;
  }
  // Enclosing sequences do not know of this step.
  StepChanged();
  return true;
}

void Sequence::AddStepTarget(const Ref<Object>& target) {
  TargetsChanged();
  const bool alive = static_cast<bool>(target);
  for (const auto& known : stepTargets_)
    if (known.address() == target.address() && alive && known) return;
  stepTargets_.push_back(target);
}

double Sequence::StepLength(const Entry& e) {
  if (e.moves) return e.length;
  const Tween* tween = e.tween.get();
  if (!tween) return 0;
  double total = tween->TotalDuration();
  return total < 0 ? tween->LoopDuration() : total;
}

void Sequence::Place(double at, Entry entry) {
  entry.at = std::max(0.0, at);
  double end = entry.at + StepLength(entry);
  auto pos = std::upper_bound(steps_.begin(), steps_.end(), entry.at,
                              [](double a, const Entry& e) { return a < e.at; });
  played_ = std::min(played_, static_cast<std::size_t>(pos - steps_.begin()));
  steps_.insert(pos, std::move(entry));
  length_ = std::max(length_, end);
}

void Sequence::PlaceCall(double at, std::function<void()> fn) {
  if (!fn) return;
  calls_.push_back(std::move(fn));
  Entry entry;
  entry.call = static_cast<int>(calls_.size()) - 1;
  Place(at, std::move(entry));
}

Sequence& Sequence::Put(Where where, float atSeconds, const TweenHandle& tween, bool given) {
  Entry entry;
  if (!given || !TakeMove(tween, entry)) {
    if (!Adopt(tween)) return *this;
    entry.tween = tween;
  }
  double at = lastStart_;
  if (where == Where::End) {
    at = lastStart_ = length_;
  } else if (where == Where::At) {
    at = atSeconds;
    lastStart_ = std::max(0.f, atSeconds);
  }
  Place(at, std::move(entry));
  return *this;
}

bool Sequence::TakeMove(const TweenHandle& tween, Entry& entry) {
  Tween* t = tween.get();
  if (!t || !t->moved_ || !t->hasTarget_ || !t->active_ || t->started_ || t->sequence_ || t->mixed_ ||
      t->hasOnComplete_ || t->loops_ != 1)
    return false;
  // Held by the caller's temporary and, once started, by the manager: nobody can look at it later.
  if (tween.use_count() != 1 + (t->indexed_ ? 1 : 0)) return false;
  entry.moves = true;
  entry.space = t->space_;
  entry.axis = t->axis_;
  entry.components = t->components_;
  entry.ease = t->ease_;
  entry.length = static_cast<float>(t->length_);
  entry.transform = t->moved_;
  entry.end = t->end_;
  entry.endGiven = t->endGiven_;
  entry.relative = t->relative_;
  entry.target = t->target_;
  for (const SceneObject* key : t->keys_) NoteKey(key);
  AddStepTarget(entry.target);
  StepChanged();
  // Its own object never runs: the manager drops it at its next sweep.
  t->Finish(false);
  return true;
}

void Sequence::PlayMove(Entry& e, double t) {
  const bool lost = MoveLost(e);
  if (!e.started) {
    e.started = true;
    if (!lost) e.start = ReadPosition(e.transform, e.space, e.axis);
    if (e.relative) e.end = Past(e.start, e.endGiven, e.components);
  }
  e.done = e.length <= 0 || t >= e.length;
  const Value v =
      e.done ? e.end : Between(e.start, e.end, e.components, Evaluate(e.ease, static_cast<float>(t / e.length)));
  if (!lost) WritePosition(e.transform, e.space, e.axis, v);
}

Sequence& Sequence::AppendInterval(float seconds) {
  length_ += std::max(0.f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  PlaceCall(length_, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  PlaceCall(atSeconds, std::move(fn));
  return *this;
}

void Sequence::Apply(double t, bool atEnd) {
  // The steps played out in this loop are passed over without a look.
  while (played_ < steps_.size() && PlayedOut(steps_[played_])) ++played_;
  // By index: a callback may add steps (they join the timeline from the next phase on).
  const size_t count = steps_.size();
  for (size_t i = played_; i < count && i < steps_.size(); ++i) {
    Entry& e = steps_[i];
    if (!atEnd && t < e.at) break;
    if (e.moves) {
      if (!e.done) PlayMove(e, atEnd ? e.length : std::min(t - e.at, static_cast<double>(e.length)));
    } else if (e.tween) {
      Tween* step = e.tween.get();
      if (!step->active_ || step->runDone_) continue;
      // A step that runs code is kept alive through it: that code may clear the sequence.
      TweenHandle kept;
      if (!step->RunsNoCode()) kept = e.tween;
      const double length = StepLength(e);
      step->GotoTime(atEnd ? length : std::min(t - e.at, length));
      if (!active_) return;
      if (step->runDone_) step->NestedComplete();
    } else if (!e.fired) {
      e.fired = true;
      auto call = calls_[static_cast<std::size_t>(e.call)];
      Guarded(call, "Sequence callback");
    }
    if (!active_) return;
  }
}

void Sequence::Rewind(bool writeStart) {
  played_ = 0;
  // Latest first, so a value written by several steps ends at the earliest step's start.
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    if (it->moves) {
      if (writeStart && it->started && !MoveLost(*it)) WritePosition(it->transform, it->space, it->axis, it->start);
      it->done = false;
    } else if (it->tween) {
      Tween& step = *it->tween;
      if (step.active_) step.Rewind(writeStart);
      step.ResetClock();
    } else {
      it->fired = false;
    }
    if (!active_) return;
  }
}

bool Sequence::TargetsGone() const {
  if (Tween::TargetsGone()) return true;
  // Asked every phase: while every step is running, their targets are looked at once each.
  if (stepTargetsExact_) {
    for (const auto& target : stepTargets_)
      if (!target) return true;
    return false;
  }
  for (const auto& e : steps_) {
    if (e.tween && e.tween->active_ && e.tween->TargetGone()) return true;
    if (e.moves && !e.target) return true;
  }
  return false;
}

void Sequence::Finish(bool runComplete) {
  auto steps = std::move(steps_);
  steps_.clear();
  auto calls = std::move(calls_);
  calls_.clear();
  played_ = 0;
  for (auto& e : steps)
    if (e.tween && e.tween->active_) e.tween->Finish(false);
  stepTargets_.clear();
  Tween::Finish(runComplete);
}

// ---- manager ----

TweenManager& TweenManager::Instance() {
  static TweenManager manager;
  return manager;
}

void TweenManager::EnsureHooked() {
  if (!hookAlive_.expired()) return;
  DropAll();
  auto alive = std::make_shared<int>(0);
  hookAlive_ = alive;
  Host::Current().AddPhaseHandler(FramePhase::Tweens, [alive] { TweenManager::Instance().Update(); });
}

void TweenManager::DropAll() {
  for (auto& t : tweens_) t->indexed_ = false;
  tweens_.clear();
  byObject_.clear();
}

void TweenManager::Index(Tween* tween, const SceneObject* key) {
  Bucket& bucket = byObject_[key];
  if (std::find(bucket.begin(), bucket.end(), tween) == bucket.end()) bucket.push_back(tween);
}

void TweenManager::Unindex(Tween* tween) {
  if (!tween->indexed_) return;
  tween->indexed_ = false;
  for (const SceneObject* key : tween->keys_) {
    auto it = byObject_.find(key);
    if (it == byObject_.end()) continue;
    Bucket& bucket = it->second;
    if (auto at = std::find(bucket.begin(), bucket.end(), tween); at != bucket.end()) {
      *at = bucket.back();
      bucket.pop_back();
    }
    if (bucket.empty()) byObject_.erase(it);
  }
}

TweenHandle TweenManager::Add(TweenHandle tween) {
  EnsureHooked();
  if (!tween) return tween;
  tweens_.push_back(tween);
  if (!tween->indexed_) {
    tween->indexed_ = true;
    tween->serial_ = nextSerial_++;
    for (const SceneObject* key : tween->keys_) Index(tween.get(), key);
  }
  return tween;
}

namespace {
void Prefetch(const void* p) { __builtin_prefetch(p); }
}  // namespace

void TweenManager::PrefetchHead(const Tween* t) {
  Prefetch(t);
  Prefetch(reinterpret_cast<const char*>(t) + 64);
}

void TweenManager::PrefetchRun(const Tween* t) {
  if (!t->isSequence_ || !t->active_) return;
  const auto* s = static_cast<const Sequence*>(t);
  if (s->played_ < s->steps_.size()) {
    const auto* e = s->steps_.data() + s->played_;
    Prefetch(e);
    Prefetch(reinterpret_cast<const char*>(e) + 64);
  }
}

void TweenManager::Update() {
  // By index over the tweens there were when the phase began: tweens started by callbacks are
  // appended (and first run next phase); nothing leaves the list before the sweep below.
  ++updating_;
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Each tween lies apart in memory and its step waits on those loads: ask early for the
    // tweens coming up, then for what the next ones will read through them.
    if (i + 4 < count) PrefetchHead(tweens_[i + 4].get());
    if (i + 2 < count) PrefetchRun(tweens_[i + 2].get());
    Tween* t = tweens_[i].get();
    if (!t->IsNested()) t->Step(t->unscaled_ ? unscaled : scaled);
  }
  --updating_;
  if (updating_ > 0) return;
  std::erase_if(tweens_, [this](const TweenHandle& t) {
    if (t->IsActive() && !t->IsNested()) return false;
    Unindex(t.get());
    return true;
  });
}

void TweenManager::KillAll() {
  // Inside a phase the ended tweens stay listed until its sweep (the phase walks the list).
  for (std::size_t i = 0; i < tweens_.size(); ++i) tweens_[i]->Finish(false);
  if (updating_ == 0) DropAll();
}

void TweenManager::Candidates(const SceneObject* object, std::vector<Tween*>& out) {
  walk_.clear();
  walk_.push_back(object);
  while (!walk_.empty()) {
    const SceneObject* o = walk_.back();
    walk_.pop_back();
    if (auto it = byObject_.find(o); it != byObject_.end())
      out.insert(out.end(), it->second.begin(), it->second.end());
    for (const auto& child : o->childrenOwned()) walk_.push_back(child.get());
  }
}

int TweenManager::KillTweensOf(const Object* object, bool complete) {
  if (!object) return 0;
  // The tweens of a host that is gone never run again, and their index keys may be addresses
  // that objects of the next host now use: they must not be found for those objects.
  if (hookAlive_.expired() && updating_ == 0) DropAll();
  // A kill may run callbacks that kill again: each call works on its own buffer.
  std::vector<Tween*> hit;
  hit.swap(hits_);
  hit.clear();
  if (const auto* c = dynamic_cast<const Component*>(object)) {
    if (const SceneObject* o = c->gameObject())
      if (auto it = byObject_.find(o); it != byObject_.end()) hit.assign(it->second.begin(), it->second.end());
  } else if (const auto* o = dynamic_cast<const SceneObject*>(object)) {
    Candidates(o, hit);
  } else {
    for (auto& t : tweens_) hit.push_back(t.get());
  }
  // In the order the tweens were started, each once, and only those that still qualify.
  std::sort(hit.begin(), hit.end(), [](const Tween* a, const Tween* b) { return a->serial_ < b->serial_; });
  hit.erase(std::unique(hit.begin(), hit.end()), hit.end());
  std::erase_if(hit, [object](const Tween* t) { return !t->IsActive() || t->IsNested() || !t->Targets(object); });
  // The list keeps them alive while they end: nothing leaves it before the next phase's
  // sweep (KillAll from a callback only ends them meanwhile).
  ++updating_;
  for (Tween* t : hit) t->Kill(complete);
  --updating_;
  const int ended = static_cast<int>(hit.size());
  hit.clear();
  if (hits_.capacity() < hit.capacity()) hits_.swap(hit);
  return ended;
}

size_t TweenManager::activeCount() const {
  // Tweens of a host that is gone stay listed until the next host starts one; none will run.
  if (hookAlive_.expired()) return 0;
  return std::count_if(tweens_.begin(), tweens_.end(),
                       [](const TweenHandle& t) { return t->IsActive() && !t->IsNested(); });
}

TweenHandle To(Tween::Getter getter, Tween::Setter setter, float endValue, float duration) {
  return TweenManager::Instance().Add(MakeTween(std::move(getter), std::move(setter), endValue, duration));
}

SequenceHandle NewSequence() {
  auto s = MakeTween<Sequence>();
  TweenManager::Instance().Add(s);
  return s;
}

int KillTweensOf(const Object* object, bool complete) {
  return TweenManager::Instance().KillTweensOf(object, complete);
}

}  // namespace engine::tween
