// Tweens: values driven from a start to an end over a duration, and sequences of them.
//
// A value tween reads its start value at the first tween phase after it was made (so a value
// set in between is the start), then each tween phase adds the frame's delta (scaled time, or
// the clock's with SetUpdate(true)) and writes the eased value through its setter. The last
// write of a run is the exact end value; OnComplete runs once after it. A duration <= 0 writes
// the end value at the next tween phase. A value has up to four components (a float, a
// position, a colour).
//
// Loops (SetLoops): each loop replays from the recorded start value; -1 loops forever.
// Restart: a running tween goes back to its start (a sequence to its beginning, its waits
// included) and plays on; an ended tween is not restarted.
//
// Sequences: a timeline of tweens, waits and callbacks. Append puts a step after the
// current end, AppendInterval waits, Insert places a step at a time, Join starts a step
// together with the last appended or inserted one. A nested tween is driven by its sequence
// only (the manager no longer steps it on its own); it reads its start value when the
// sequence first reaches it. Set a step's duration and loops before adding it. A tween that
// has already begun, has ended or is nested elsewhere cannot be added (logged and ignored).
//
// Lifetime: the manager keeps every running tween; the handle returned to callers is shared
// so it can be killed or queried later. A tween's memory is reused for a later tween only once
// no handle refers to it any more, so a kept handle to an ended tween never reaches another.
// A tween with a target ends silently (no write, no callback) once the target is destroyed;
// a sequence also ends silently once the target of any of its running steps is gone. Pooled
// objects are not destroyed between uses, so the pool kills the tweens of an object it takes
// back (KillTweensOf), which ends them the same way.
// Callbacks are dropped when a tween ends, so a callback capturing its own handle makes no
// lasting cycle.
//
// Steady state: stepping running tweens allocates nothing (the manager reuses its lists, the
// write calls fit the function buffer), and neither does starting the ready-made tweens and
// sequences once as many have run before: tweens, steps and the manager's index take their
// memory from kept blocks (engine/core/KeptBlocks.h). The manager indexes its tweens by the
// scene objects they write to, so killing an object's tweens looks at that object's tweens only.
//
// Threading: main thread only. The manager walks its list by index and drops the ended tweens
// only after the walk, so callbacks may start or kill tweens; a tween started in a callback
// first runs at the next tween phase.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/KeptBlocks.h"

namespace engine {
class Component;
class SceneObject;
class Transform;
}

namespace engine::tween {

enum class Ease : std::uint8_t { Linear, InQuad, OutQuad, InOutQuad };

// The eased fraction for t in [0, 1] (t is clamped).
float Evaluate(Ease ease, float t);

class Sequence;

class Tween {
 public:
  using Getter = std::function<float()>;
  using Setter = std::function<void(float)>;
  // Several components at once; only the first `components` entries are used.
  using Value = std::array<float, 4>;
  using ValueGetter = std::function<Value()>;
  using ValueSetter = std::function<void(const Value&)>;
  // Turns the start and the end into the value to write at an eased fraction (a rotation
  // takes the short way round); null: straight per component.
  using Mixer = std::function<Value(const Value& from, const Value& to, float fraction)>;

  Tween(Getter getter, Setter setter, float endValue, float duration);
  Tween(ValueGetter getter, ValueSetter setter, Value endValue, int components, float duration);
  // A transform's world or local position, all axes (`axis` < 0: x, y, z of the value) or one
  // (its value in the first component). Read and written straight through the transform: no
  // function objects, and no guard, as moving a transform runs nothing that can fail.
  enum class Space : std::uint8_t { World, Local };
  Tween(Transform* transform, Space space, int axis, Value endValue, float duration);
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Linear unless set.
  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& OnComplete(std::function<void()> fn) {
    hasOnComplete_ = static_cast<bool>(fn);
    onComplete_ = std::move(fn);
    return *this;
  }
  // Ties the tween to an object: once the object is destroyed the tween ends without touching it.
  Tween& SetTarget(Ref<Object> target);
  // Plays `loops` times (1 by default; -1 or 0: forever). Inside a sequence a step plays
  // its loops and a forever-looping step plays once.
  Tween& SetLoops(int loops) {
    loops_ = loops <= 0 ? -1 : loops;
    return *this;
  }
  // On the clock's time (true) instead of scaled time.
  Tween& SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
  }
  // The end value is taken as an offset from the start value.
  Tween& SetRelative(bool relative = true) {
    relative_ = relative;
    return *this;
  }
  Tween& SetMixer(Mixer mixer) {
    mixed_ = static_cast<bool>(mixer);
    mixer_ = std::move(mixer);
    return *this;
  }

  // Ends the tween. With `complete`, the end value is written and OnComplete runs first
  // (unless the target is gone). Killing an ended tween does nothing.
  void Kill(bool complete = false);
  // Back to the start, playing on (see above). False when the tween has ended.
  bool Restart();

  bool IsActive() const { return active_; }
  // Running: neither ended nor paused.
  bool IsPlaying() const { return active_ && !paused_; }
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  bool IsComplete() const { return completed_; }
  bool IsNested() const { return sequence_ != nullptr; }
  float endValue() const { return end_[0]; }
  // One loop.
  float duration() const { return static_cast<float>(LoopDuration()); }
  int loops() const { return loops_; }
  Ease ease() const { return ease_; }
  // Time played since the start (all loops) and the loop being played.
  double elapsed() const { return elapsed_; }
  int completedLoops() const { return loop_; }
  // Whether the tween (or a step of it) writes to this object or to something inside it.
  bool Targets(const Object* object) const;

 protected:
  // For sequences: no value of their own.
  Tween();
  double LoopDuration() const { return length_; }
  // Called once, at the first phase that reaches the tween.
  virtual void Begin();
  // Writes the state at `t` seconds into the current loop (0..LoopDuration()).
  virtual void Apply(double t, bool atEnd);
  // Between two loops and on Restart: back to the start of a loop.
  virtual void Rewind(bool writeStart);
  // Whether the target, or a running step's, is gone. Looked at again only once an object was
  // destroyed or freed since they were last found alive (Object::lifeEpoch).
  bool TargetGone() const {
    if (aliveAt_ == Object::lifeEpoch()) return false;
    if (TargetsGone()) return true;
    aliveAt_ = Object::lifeEpoch();
    return false;
  }
  // The same, looked at now.
  virtual bool TargetsGone() const { return hasTarget_ && !target_; }
  // The set of targets changed: the next TargetGone looks again.
  void TargetsChanged() { aliveAt_ = 0; }
  // Drops every callback; `complete` runs OnComplete first.
  virtual void Finish(bool runComplete);
  // A nested tween finished its run inside a sequence: its OnComplete runs, callbacks stay.
  void NestedComplete();
  bool Guarded(const std::function<void()>& fn, const char* what) const;
  // The target is set and gone: nothing may be read from it or written to it.
  bool TargetLost() const {
    if (!hasTarget_ || aliveAt_ == Object::lifeEpoch()) return false;
    if (!target_) return true;
    // A plain tween's only target is its own; a sequence's steps have theirs.
    if (!isSequence_) aliveAt_ = Object::lifeEpoch();
    return false;
  }

  // Total length of a run (all loops), or < 0 when it loops forever.
  double TotalDuration() const;
  int EffectiveLoops() const;
  void ResetClock() {
    elapsed_ = 0;
    loop_ = 0;
    runDone_ = false;
  }
  // Moves the tween's own clock to `t` (seconds since its start, all loops).
  void GotoTime(double t);

 private:
  friend class TweenManager;
  friend class Sequence;
  // The scene objects this tween or one of its steps writes to (the manager's index keys).
  using Keys = std::vector<const SceneObject*, KeptAllocator<const SceneObject*>>;
  // Adds a key here and to every enclosing sequence, and indexes the outermost one.
  void NoteKey(const SceneObject* key);
  // The enclosing sequences' lists of step targets no longer tell it all.
  void StepChanged();
  void Step(float delta);
  void Write(const Value& v);
  // Getter, setter and mixer go when the tween ends, but not while one of them is running
  // (a setter may kill its own tween): then the call that returns last drops them.
  void DropValueCalls();
  Component* GuardOwner() const;
  // Runs none of its owner's code when stepped: a position tween without a mixer or OnComplete.
  bool RunsNoCode() const { return moved_ && !mixed_ && !hasOnComplete_; }

  // A transform's position in `space`, all axes (`axis` < 0) or one (in the first component).
  static Value ReadPosition(const Transform* t, Space space, int axis);
  static void WritePosition(Transform* t, Space space, int axis, const Value& v);
  // Straight per component from `from` to `to` at fraction `f`; the end `by` past the start.
  static Value Between(const Value& from, const Value& to, int components, float f);
  static Value Past(const Value& start, const Value& by, int components);

  // What a phase reads of a running tween comes first, in about two cache lines: a storm of
  // effects runs hundreds of sequences a frame, and their cost is the memory they touch.
  bool active_ = true;
  bool paused_ = false;
  bool completed_ = false;
  bool started_ = false;
  bool runDone_ = false;  // the run reached its end (a nested tween keeps its callbacks)
  bool hasTarget_ = false;
  bool isSequence_ = false;
  bool unscaled_ = false;
  Sequence* sequence_ = nullptr;
  mutable std::uint64_t aliveAt_ = 0;  // the life epoch the targets were last found alive in
  double elapsed_ = 0;
  double length_ = 0;  // one loop: a tween's duration, a sequence's end of its last step
  int loop_ = 0;
  int loops_ = 1;
  Transform* moved_ = nullptr;  // the transform of a position tween, until the tween ends
  Space space_ = Space::World;
  std::int8_t axis_ = -1;
  Ease ease_ = Ease::Linear;
  std::int8_t components_ = 1;
  bool relative_ = false;
  bool mixed_ = false;          // mixer_ is set
  bool hasOnComplete_ = false;  // onComplete_ is set
  bool indexed_ = false;        // under the manager's index
  Value start_{};
  Value end_{};

  Ref<Object> target_;
  Component* guardOwner_ = nullptr;  // the target as a component (callbacks run under its name)
  Keys keys_;
  std::uint64_t serial_ = 0;  // the order the manager got its tweens in
  int inCall_ = 0;
  ValueGetter getter_;
  ValueSetter setter_;
  Getter floatGetter_;  // a float tween's own calls (no wrapping)
  Setter floatSetter_;
  Mixer mixer_;
  Value endGiven_{};
  std::function<void()> onComplete_;
};

using TweenHandle = std::shared_ptr<Tween>;

// A timeline of steps (see above). Made by NewSequence.
class Sequence : public Tween {
 public:
  Sequence();

  // A step handed over as a temporary (or moved in) that nobody else holds may be run by the
  // sequence itself, without its own tween object, when it is a plain position tween (one
  // loop, no mixer, no OnComplete): what shows is the same.
  Sequence& Append(const TweenHandle& tween) { return Put(Where::End, 0, tween, false); }
  Sequence& Append(TweenHandle&& tween) { return Put(Where::End, 0, Given(tween), true); }
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& Insert(float atSeconds, const TweenHandle& tween) { return Put(Where::At, atSeconds, tween, false); }
  Sequence& Insert(float atSeconds, TweenHandle&& tween) { return Put(Where::At, atSeconds, Given(tween), true); }
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
  Sequence& Join(const TweenHandle& tween) { return Put(Where::WithLast, 0, tween, false); }
  Sequence& Join(TweenHandle&& tween) { return Put(Where::WithLast, 0, Given(tween), true); }
  Sequence& OnComplete(std::function<void()> fn) {
    Tween::OnComplete(std::move(fn));
    return *this;
  }
  Sequence& SetLoops(int loops) {
    Tween::SetLoops(loops);
    return *this;
  }
  Sequence& SetUpdate(bool unscaled) {
    Tween::SetUpdate(unscaled);
    return *this;
  }
  Sequence& SetTarget(Ref<Object> target) {
    Tween::SetTarget(std::move(target));
    return *this;
  }
  size_t stepCount() const { return steps_.size(); }

 protected:
  void Begin() override {}
  void Apply(double t, bool atEnd) override;
  void Rewind(bool writeStart) override;
  bool TargetsGone() const override;
  void Finish(bool runComplete) override;

 private:
  friend class Tween;
  friend class TweenManager;
  // A step: a tween, a callback, or a move the sequence runs itself (what a running step
  // reads comes first).
  struct Entry {
    double at = 0;
    TweenHandle tween;   // a tween step, or null
    int call = -1;       // a callback: its place in calls_
    bool fired = false;  // a callback ran in this loop
    bool moves = false;  // a move: the fields below
    bool started = false;
    bool done = false;   // the move's run is done in this loop
    Space space = Space::World;
    std::int8_t axis = -1;
    std::int8_t components = 1;
    Ease ease = Ease::Linear;
    float length = 0;
    Transform* transform = nullptr;
    Value start{};
    Value end{};
    Value endGiven{};
    bool relative = false;
    Ref<Object> target;
  };
  using Steps = std::vector<Entry, KeptAllocator<Entry>>;
  enum class Where { End, At, WithLast };
  static TweenHandle Given(TweenHandle& tween) { return std::move(tween); }
  Sequence& Put(Where where, float atSeconds, const TweenHandle& tween, bool given);
  // Takes a plain position tween that nobody else holds into `entry` as a move.
  bool TakeMove(const TweenHandle& tween, Entry& entry);
  void PlayMove(Entry& e, double t);
  // A move's target is gone: nothing is read from it or written to it.
  bool MoveLost(const Entry& e) const { return aliveAt_ != Object::lifeEpoch() && !e.target; }
  bool Adopt(const TweenHandle& tween);
  void Place(double at, Entry entry);
  void PlaceCall(double at, std::function<void()> fn);
  void AddStepTarget(const Ref<Object>& target);
  static double StepLength(const Entry& e);
  // A step that has nothing more to do in this loop: its run done, ended, or its call made.
  static bool PlayedOut(const Entry& e) {
    if (e.tween) return !e.tween->active_ || e.tween->runDone_;
    return e.moves ? e.done : e.fired;
  }

  Steps steps_;             // by start time, then the order they were added
  std::size_t played_ = 0;  // the steps before this one are played out in this loop
  std::vector<std::function<void()>, KeptAllocator<std::function<void()>>> calls_;
  // The targets of the steps and of their steps, each once, to tell whether one is gone without
  // visiting every step each phase. Exact while no step has ended on its own or was given a
  // target or steps after it joined (then the steps are visited).
  std::vector<Ref<Object>, KeptAllocator<Ref<Object>>> stepTargets_;
  bool stepTargetsExact_ = true;
  double lastStart_ = 0;
};

using SequenceHandle = std::shared_ptr<Sequence>;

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
  // Ends the tweens writing to the object or to anything inside it (its components, its
  // children); with `complete` they first jump to their end. Returns how many ended.
  int KillTweensOf(const Object* object, bool complete = false);
  size_t activeCount() const;

 private:
  friend class Tween;
  void EnsureHooked();
  void Index(Tween* tween, const SceneObject* key);
  void Unindex(Tween* tween);
  void DropAll();
  // Loads ahead of the phase: a tween's first lines, then its current step.
  static void PrefetchHead(const Tween* t);
  static void PrefetchRun(const Tween* t);
  // The tweens of `object` (itself and everything below it) into `out`, by the index.
  void Candidates(const SceneObject* object, std::vector<Tween*>& out);

  // Every tween handed to the manager that has not been swept yet (ended and nested ones stay
  // until the end of the next phase).
  std::vector<TweenHandle> tweens_;
  using Bucket = std::vector<Tween*, KeptAllocator<Tween*>>;
  using ObjectIndex = std::unordered_map<const SceneObject*, Bucket, std::hash<const SceneObject*>,
                                    std::equal_to<const SceneObject*>,
                                    KeptAllocator<std::pair<const SceneObject* const, Bucket>>>;
  ObjectIndex byObject_;
  std::vector<Tween*> hits_;  // reused by KillTweensOf
  std::vector<const SceneObject*> walk_;
  std::uint64_t nextSerial_ = 1;
  int updating_ = 0;
  // Lives in the phase handler held by the host: expired once that host is gone, so a new host
  // gets its own handler and the old host's tweens are dropped.
  std::weak_ptr<int> hookAlive_;
};

// A tween or sequence in the kept memory (not yet running: hand it to TweenManager::Add).
template <typename T = Tween, typename... Args>
std::shared_ptr<T> MakeTween(Args&&... args) {
  return std::allocate_shared<T>(KeptAllocator<T>{}, std::forward<Args>(args)...);
}

// A float tween from the getter's value to `endValue`.
TweenHandle To(Tween::Getter getter, Tween::Setter setter, float endValue, float duration);
// An empty running sequence.
SequenceHandle NewSequence();
// See TweenManager::KillTweensOf.
int KillTweensOf(const Object* object, bool complete = false);

}  // namespace engine::tween
