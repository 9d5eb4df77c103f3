// The host: owns the scenes, the clock, the input and the backend, and runs the frame loop.
//
// Frame order (Step):
//   1. input snapshot, then messages sent to named objects (SendMessage) since the last frame
//   2. pending Starts (also of components made by those Starts)
//   3. physics phase handlers (the physics step, contact callbacks after the step)
//   4. Update
//   5. routines and timers that are due (routines first)
//   6. tween phase handlers
//   7. LateUpdate
//   8. destroy pass, repeated until nothing is pending
//   9. pending Starts of what the frame made or activated since step 2, then a destroy pass:
//      nothing is drawn before its Start
//  10. render phase handlers, then the backend's Render: the frame is drawn (headless too, where
//      nothing is shown), and framesDrawn() counts it
//  11. end-of-frame routines
//  12. destroy pass
// Every callback (hook, routine step, timer, message handler, phase handler) runs inside a
// guard: an exception is logged at Error with the object's name and the frame goes on.
//
// One host is "current" at a time (the newest living one); the static engine APIs (Time,
// Input, SceneObject::Create, Destroy, ...) use it. When none was made, a default host on
// the steady clock is created on first use.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace engine {

// What a platform backend does for the host (headless: nothing; a window backend draws).
class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  // Called before the input snapshot: feed window and device events into the input.
  virtual void PollEvents(InputSystem& input) {}
  virtual void Render() {}
  // The window was closed: the host quits.
  virtual bool CloseRequested() const { return false; }
};

enum class FramePhase { Physics, Tweens, Render };

struct RunOptions {
  int maxFrames = 0;      // 0: no limit
  double maxSeconds = 0;  // realtime; 0: no limit
};

class Host {
 public:
  explicit Host(std::unique_ptr<Clock> clock = nullptr, std::unique_ptr<Backend> backend = nullptr);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host& Current();
  static bool HasCurrent();

  SceneManager& sceneManager() { return scenes_; }
  InputSystem& input() { return input_; }
  Clock& clock() { return *clock_; }
  Backend& backend() { return *backend_; }

  // One frame in the order above.
  void Step();
  // The frames whose render step has run. What the screen shows is what the last of them drew:
  // a component that came on during a frame since then is not on it yet
  // (Component::shownSinceEnabled).
  int framesDrawn() const { return framesDrawn_; }
  // Steps until quit, close, or a limit; waits between frames for the frame-rate cap (but
  // see RunNextFrameAtOnce). Returns the number of frames run.
  int Run(const RunOptions& options);
  // Called at the end of every Step with the frame's duration on the host's clock (seconds);
  // null: none. For measuring the frame loop.
  void SetFrameObserver(std::function<void(double)> observer) { frameObserver_ = std::move(observer); }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }  // <= 0: no cap
  // Lets Run start the frame after the current one without waiting for the frame-rate cap:
  // for work under way that only needs frames to pass (a scene load between its stages, the
  // Starts of the objects a load made). The clock is left alone, so that frame's time is the
  // real time that passed and timers and tweens run as before. After kMaxFramesAtOnce such
  // frames in a row one frame waits for the cap, so that a request every frame cannot turn the
  // loop into a busy wait.
  void RunNextFrameAtOnce() { nextFrameAtOnce_ = true; }
  // Whether the frame that ran last (or the one running) asked for that.
  bool nextFrameAtOnce() const { return nextFrameAtOnce_; }
  static constexpr int kMaxFramesAtOnce = 30;
  // Lets the wait after the current frame end as soon as frameWake() is signalled: for a frame
  // that waits for an answer from another thread (a connection, a network message), so that
  // the answer is handled when it is there instead of at the next tick of the cap. A frame
  // that does not ask waits for the cap whatever is signalled; a signal made before a frame
  // starts is dropped with it, so each signal ends at most one wait.
  void RunNextFrameOnWake() { nextFrameOnWake_ = true; }
  bool nextFrameOnWake() const { return nextFrameOnWake_; }
  // Signalled from any thread; shared, so that a thread may keep it beyond the host.
  const std::shared_ptr<FrameWake>& frameWake() const { return frameWake_; }

  // Phase handlers for the subsystems that plug into the loop. Ids are never 0.
  int AddPhaseHandler(FramePhase phase, std::function<void()> fn);
  void RemovePhaseHandler(int id);

  // Application notifications. Quit first sets the quitting flag, then tells every component
  // (OnApplicationQuit); the loop ends after the current frame.
  void Quit();
  bool isQuitting() const { return quitting_; }
  bool quitRequested() const { return quitRequested_; }
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);

  // Queues a message to the named object's components; thread-safe; delivered next frame.
  void PostMessage(std::string objectName, std::string method, std::string text);

  // Time (see Time.h).
  struct TimeState {
    double time = 0, unscaledTime = 0, deltaTime = 0, unscaledDeltaTime = 0;
    double timeScale = 1, maximumDeltaTime = 1.0 / 3.0;
    double startClock = 0, lastFrameClock = 0;
    int frameCount = 0;
  };
  const TimeState& timeState() const { return time_; }
  TimeState& timeStateMutable() { return time_; }
  double realtimeSinceStartup() { return clock_->Now() - time_.startClock; }

  // Used by the object model and the static APIs.
  void Destroy(Object* target, float delay);
  void DestroyImmediate(Object* target);
  void DontDestroyOnLoad(SceneObject* object);
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(Component* owner, RoutineHandle handle);
  void StopAllRoutines(Component* owner);
  int AddTimer(Component* owner, std::function<void()> fn, float delay, float rate, bool repeating,
               std::string name = {});
  void CancelTimers(Component* owner);
  // The timers started under a method name (Component::Invoke by name).
  void CancelTimers(Component* owner, std::string_view name);
  bool HasTimers(const Component* owner, std::string_view name) const;
  void CancelTimer(Component* owner, int id);
  bool HasTimers(const Component* owner) const;
  void OnAttached(Component* c);
  void OnActivationChanged(SceneObject* object, bool nowActive);
  void OnEnabledChanged(Component* c);
  void OnUpdateOrderChanged() { orderDirty_ = true; }
  // Every live component, in update order.
  std::vector<Component*> AllComponents();
  // The destroy pass (also run by tests and the teardown).
  void FlushDestroyed();
  // Runs a callback inside the host's guard (exception containment, deferred freeing).
  void Guard(Component* c, const char* what, const std::function<void()>& fn);

 private:
  struct RoutineEntry;
  struct Timer;
  struct PhaseHandler {
    int id;
    FramePhase phase;
    std::function<void()> fn;
    bool removed = false;
  };
  struct Message {
    std::string object, method, text;
  };

  void BeginFrameTime();
  void RunStarts();
  void RunUpdates(bool late);
  void SortIfDirty();
  void RunRoutines();
  void RunTimers();
  void RunEndOfFrame();
  void RunPhase(FramePhase phase);
  void DeliverMessages();
  void Awaken(Component* c);
  void Enable(Component* c);  // OnEnable, noting from which drawn frame on the component is shown
  void ActivateTree(SceneObject* o);
  void DeactivateTree(SceneObject* o);
  void QueueStart(Component* c);
  void DestroyNow(Object* target);
  void Resume(RoutineEntry& e);
  void SweepRoutines();
  void FreeGraveyardIfIdle();
  void TearDown();
  void LogException(Component* c, const char* what, const char* message);

  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Backend> backend_;
  Host* previous_ = nullptr;
  SceneManager scenes_;
  InputSystem input_;
  TimeState time_;
  int framesDrawn_ = 0;
  bool frameUnderWay_ = false;  // a Step is running
  int targetFrameRate_ = 30;
  bool nextFrameAtOnce_ = false;
  int framesAtOnce_ = 0;  // frames in a row that Run started without the wait
  bool nextFrameOnWake_ = false;
  std::shared_ptr<FrameWake> frameWake_ = std::make_shared<FrameWake>();
  std::function<void(double)> frameObserver_;
  bool quitting_ = false, quitRequested_ = false;

  std::vector<Ref<Component>> all_;  // every live component, sorted by (updateOrder, seq) when dirty
  // The components with an Update / a LateUpdate of their own, in the same order.
  std::vector<Ref<Component>> updaters_, lateUpdaters_;
  std::vector<Ref<Component>> sortScratch_;  // see SortIfDirty
  bool orderDirty_ = false;
  bool prunePending_ = false;  // something was destroyed since the lists were last pruned
  int updateDepth_ = 0;        // update passes walking the lists
  long long nextSeq_ = 1;
  std::vector<Ref<Component>> pendingStart_;
  // Reused lists of (de)activation walks, one per nesting level.
  std::deque<std::vector<Ref<Component>>> compScratch_;
  std::deque<std::vector<Ref<SceneObject>>> kidScratch_;
  int compScratchDepth_ = 0, kidScratchDepth_ = 0;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<Ref<Object>> destroyBatch_;  // the batch being destroyed (see FlushDestroyed)
  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<std::shared_ptr<Object>> graveyard_;
  int depth_ = 0;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;  // ended entries, for the next routines
  int nextRoutineId_ = 1;
  bool endOfFramePhase_ = false;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<Timer>> spareTimers_;  // fired or cancelled timers, for the next ones
  std::vector<Timer*> dueTimers_;                    // RunTimers' buffer
  int nextTimerId_ = 1;
  long long nextTimerSeq_ = 1;
  std::vector<std::unique_ptr<PhaseHandler>> phases_;
  int nextPhaseId_ = 1;
  int phaseDepth_ = 0;  // phase runs under way
  bool phasesRemoved_ = false;

  std::mutex messageMutex_;
  std::vector<Message> messages_;
};

// Application state of the current host (engine naming).
class Application {
 public:
  static void Quit() { Host::Current().Quit(); }
  static bool isQuitting() { return Host::Current().isQuitting(); }
  static int targetFrameRate() { return Host::Current().targetFrameRate(); }
  static void SetTargetFrameRate(int fps) { Host::Current().SetTargetFrameRate(fps); }
};

// Sends `text` to every component of the named object (the first object active in the
// hierarchy with that name) that registered a handler for `method`. Queued, thread-safe,
// delivered on the main thread at the next frame; an unknown object or method is logged.
void SendMessage(std::string objectName, std::string method, std::string text);

template <typename T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (Component* c : Host::Current().AllComponents()) {
    auto* o = c->gameObject();
    if (!o || !o->activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace engine
