#include "engine/core/Host.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <typeinfo>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// An entry from the spares a sweep left (see SweepInto), or a new one.
template <typename T>
std::unique_ptr<T> TakeSpare(std::vector<std::unique_ptr<T>>& spare) {
  if (spare.empty()) return std::make_unique<T>();
  std::unique_ptr<T> e = std::move(spare.back());
  spare.pop_back();
  return e;
}

// Read from any thread (SendMessage, input feeds); written on the main thread.
std::atomic<Host*> g_current{nullptr};
// Due times that land on a frame's time count as reached despite float rounding of delays.
constexpr double kTimeSlack = 1e-6;

std::string TypeName(const Object* o) {
  if (!o) return "?";
  int status = 0;
  const char* mangled = typeid(*o).name();
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : mangled;
  std::free(d);
  return out;
}

// A buffer borrowed from a stack of reusable ones, one per nesting level, so that recursive
// and re-entered walks (activation inside an OnEnable) each get their own and the steady state
// allocates nothing. The deque keeps a level in place while deeper levels are added.
template <typename T>
class ScratchLease {
 public:
  ScratchLease(std::deque<std::vector<T>>& levels, int& depth) : depth_(depth) {
    if (static_cast<size_t>(depth_) == levels.size()) levels.emplace_back();
    list_ = &levels[static_cast<size_t>(depth_++)];
    list_->clear();
  }
  ~ScratchLease() {
    list_->clear();  // the handles go now, not at the next use
    --depth_;
  }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  std::vector<T>& list() { return *list_; }

 private:
  int& depth_;
  std::vector<T>* list_;
};

}  // namespace

struct Host::RoutineEntry {
  int id = 0;
  Ref<Component> owner;
  const Component* ownerKey = nullptr;
  Routine::Handle handle;
  bool running = false;
  bool stop = false;
  bool done = false;
};

struct Host::Timer {
  int id = 0;
  Ref<Component> owner;
  const Component* ownerKey = nullptr;
  std::function<void()> fn;
  double due = 0;
  double rate = 0;
  bool repeating = false;
  bool cancelled = false;
  long long seq = 0;
  std::string name;  // the method of a call by name
};

namespace detail {
int CurrentFrame() { return Host::Current().timeState().frameCount; }
double CurrentTime() { return Host::Current().timeState().time; }
double CurrentRealtime() { return Host::Current().realtimeSinceStartup(); }
}  // namespace detail

Host::Host(std::unique_ptr<Clock> clock, std::unique_ptr<Backend> backend)
    : clock_(clock ? std::move(clock) : std::make_unique<SteadyClock>()),
      backend_(backend ? std::move(backend) : std::make_unique<HeadlessBackend>()) {
  time_.startClock = clock_->Now();
  time_.lastFrameClock = time_.startClock;
  previous_ = g_current;
  g_current = this;
}

Host::~Host() {
  Host* saved = g_current.load();
  g_current = this;  // callbacks during teardown use this host
  TearDown();
  g_current = (saved == this) ? previous_ : saved;
}

Host& Host::Current() {
  // The fallback lives for the program: components may be reached by late callers at exit.
  static Host* fallback = nullptr;
  if (!g_current) {
    if (fallback) {
      g_current = fallback;
    } else {
      fallback = new Host();
    }
  }
  return *g_current.load();
}

bool Host::HasCurrent() { return g_current != nullptr; }

void Host::TearDown() {
  quitting_ = true;
  // Destroying may create objects (a callback asking for a manager); repeat a few rounds.
  for (int round = 0; round < 16; ++round) {
    std::vector<SceneObject*> roots;
    for (Scene* s : scenes_.scenes())
      for (auto& r : s->roots_) roots.push_back(r.get());
    for (auto& r : scenes_.persistent_->roots_) roots.push_back(r.get());
    if (roots.empty()) break;
    for (SceneObject* r : roots) DestroyImmediate(r);
    FlushDestroyed();
  }
  for (auto& e : routines_)
    if (e->handle) {
      e->handle.destroy();
      e->handle = nullptr;
    }
  routines_.clear();
  timers_.clear();
  graveyard_.clear();
}

// ---- guard ----

void Host::LogException(Component* c, const char* what, const char* message) {
  std::string text =
      fmt::format("{} of {} on '{}' failed: {}", what, TypeName(c), c ? c->GetName() : "", message);
  Console::Error(text, c);
}

void Host::Guard(Component* c, const char* what, const std::function<void()>& fn) {
  // Keeps the component and its object alive through the call, should it destroy them. Inside
  // another guarded call nothing is freed before that call returns (destroyed objects wait in
  // the graveyard), so only the outermost call needs to.
  std::shared_ptr<Object> keep;
  std::shared_ptr<Object> keepObject;
  if (c && depth_ == 0) {
    keep = c->weak_from_this().lock();
    if (c->gameObject()) keepObject = c->gameObject()->weak_from_this().lock();
  }
  ++depth_;
  try {
    fn();
  } catch (const std::exception& ex) {
    LogException(c, what, ex.what());
  } catch (...) {
    LogException(c, what, "unknown exception");
  }
  --depth_;
  FreeGraveyardIfIdle();
}

void Host::FreeGraveyardIfIdle() {
  if (depth_ > 0 || graveyard_.empty()) return;
  // Freeing may run destructors that touch the host; take the list out first.
  std::vector<std::shared_ptr<Object>> dead;
  dead.swap(graveyard_);
  dead.clear();
}

// ---- frame ----

void Host::BeginFrameTime() {
  double now = clock_->Now();
  double raw = std::max(0.0, now - time_.lastFrameClock);
  time_.lastFrameClock = now;
  time_.unscaledDeltaTime = raw;
  time_.unscaledTime += raw;
  double capped = std::min(raw, time_.maximumDeltaTime);
  time_.deltaTime = capped * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
}

void Host::Step() {
  Host* saved = g_current.load();
  if (saved != this) g_current = this;
  const double stepStart = frameObserver_ ? clock_->Now() : 0;
  const bool wasUnderWay = frameUnderWay_;
  frameUnderWay_ = true;
  nextFrameAtOnce_ = false;  // a request made during this frame is for the wait after it
  nextFrameOnWake_ = false;
  frameWake_->Take();  // what was signalled before now is handled in this frame
  BeginFrameTime();
  backend_->PollEvents(input_);
  input_.Snapshot();
  DeliverMessages();
  RunStarts();
  RunPhase(FramePhase::Physics);
  RunUpdates(false);
  RunRoutines();
  RunTimers();
  RunPhase(FramePhase::Tweens);
  RunUpdates(true);
  FlushDestroyed();
  // What this frame made or showed (a scene built in Update, a window opened by a handler)
  // starts before it is drawn: a start sets what its first frame shows (a keyed text, a
  // picture, a count). Its first Update is the next frame's, as for the others.
  if (!pendingStart_.empty()) {
    RunStarts();
    FlushDestroyed();
  }
  RunPhase(FramePhase::Render);
  Guard(nullptr, "Render", [this] { backend_->Render(); });
  ++framesDrawn_;
  RunEndOfFrame();
  FlushDestroyed();
  SweepRoutines();
  if (backend_->CloseRequested()) Quit();
  if (frameObserver_) frameObserver_(clock_->Now() - stepStart);
  frameUnderWay_ = wasUnderWay;
  if (saved != this) g_current = saved;
}

int Host::Run(const RunOptions& options) {
  int frames = 0;
  double start = clock_->Now();
  while (!quitRequested_) {
    double frameStart = clock_->Now();
    Step();
    ++frames;
    if (quitRequested_) break;
    if (options.maxFrames > 0 && frames >= options.maxFrames) break;
    if (options.maxSeconds > 0 && clock_->Now() - start >= options.maxSeconds) break;
    const bool atOnce = nextFrameAtOnce_ && framesAtOnce_ < kMaxFramesAtOnce;
    framesAtOnce_ = atOnce ? framesAtOnce_ + 1 : 0;
    if (targetFrameRate_ > 0 && !atOnce) {
      const double due = frameStart + 1.0 / targetFrameRate_;
      if (nextFrameOnWake_) {
        clock_->SleepUntil(due, *frameWake_);
      } else {
        clock_->SleepUntil(due);
      }
    }
  }
  return frames;
}

void Host::RunPhase(FramePhase phase) {
  // Handlers added during the phase wait for the next frame; removed ones are only marked
  // until the outermost phase run ends, so the one running stays where it is.
  ++phaseDepth_;
  const size_t n = phases_.size();
  for (size_t i = 0; i < n; ++i) {
    PhaseHandler* p = phases_[i].get();
    if (p->phase == phase && !p->removed) Guard(nullptr, "Phase handler", p->fn);
  }
  if (--phaseDepth_ == 0 && phasesRemoved_) {
    std::erase_if(phases_, [](const std::unique_ptr<PhaseHandler>& p) { return p->removed; });
    phasesRemoved_ = false;
  }
}

int Host::AddPhaseHandler(FramePhase phase, std::function<void()> fn) {
  if (!fn) return 0;
  int id = nextPhaseId_++;
  phases_.push_back(std::make_unique<PhaseHandler>(PhaseHandler{id, phase, std::move(fn)}));
  return id;
}

void Host::RemovePhaseHandler(int id) {
  if (phaseDepth_ > 0) {
    for (auto& p : phases_)
      if (p->id == id) {
        p->removed = true;
        phasesRemoved_ = true;
      }
    return;
  }
  std::erase_if(phases_, [&](const std::unique_ptr<PhaseHandler>& p) { return p->id == id; });
}

// ---- components ----

void Host::OnAttached(Component* c) {
  c->seq_ = nextSeq_++;
  if (c->gameObject()->IsDestroyed()) {
    // Added to an object whose destruction has taken effect: it never lives.
    c->MarkDestroyed();
    return;
  }
  if (!dynamic_cast<Transform*>(c)) {
    Ref<Component> ref(c);
    if (c->hasUpdate_) updaters_.push_back(ref);
    if (c->hasLateUpdate_) lateUpdaters_.push_back(ref);
    all_.push_back(std::move(ref));
    c->registered_ = true;
    orderDirty_ = true;
  }
  if (c->gameObject()->activeInHierarchy()) Awaken(c);
}

void Host::Awaken(Component* c) {
  if (c->awakeCalled_ || c->IsDestroyed()) return;
  c->awakeCalled_ = true;
  if (!c->registered_) return;  // transforms have no hooks
  Guard(c, "Awake", [c] { c->Awake(); });
  if (c->IsDestroyed() || !c->gameObject()->activeInHierarchy()) return;
  if (c->enabled_ && !c->enableCalled_) Enable(c);
  QueueStart(c);
}

void Host::Enable(Component* c) {
  c->enableCalled_ = true;
  // During a frame, the next render step is the first to show it; between frames, at once.
  c->shownAfterDraws_ = frameUnderWay_ ? framesDrawn_ : framesDrawn_ - 1;
  Guard(c, "OnEnable", [c] { c->OnEnable(); });
}

void Host::QueueStart(Component* c) {
  if (c->startCalled_ || c->startQueued_ || !c->registered_) return;
  c->startQueued_ = true;
  pendingStart_.push_back(Ref<Component>(c));
}

void Host::RunStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->startCalled_ || !c->isActiveAndEnabled()) continue;  // queued again on enable
      c->startCalled_ = true;
      Guard(c, "Start", [c] { c->Start(); });
    }
  }
}

void Host::SortIfDirty() {
  // The order is kept while an update pass walks the lists: a change waits for the next pass.
  if (!orderDirty_ || updateDepth_ > 0) return;
  auto before = [](const Ref<Component>& a, const Ref<Component>& b) {
    Component* x = a.get();
    Component* y = b.get();
    if (!x || !y) return x != nullptr && y == nullptr;
    if (x->updateOrder_ != y->updateOrder_) return x->updateOrder_ < y->updateOrder_;
    return x->seq_ < y->seq_;
  };
  // Sequence numbers are unique, so the order is total (dropped entries go last, among
  // themselves in any order). A list is mostly in order already, with what was made since the
  // last pass at its end: the part out of order is sorted and merged into the rest through a
  // kept list, which asks the heap for nothing once it is as long as the list.
  auto sort = [&](std::vector<Ref<Component>>& list) {
    auto tail = std::is_sorted_until(list.begin(), list.end(), before);
    if (tail == list.end()) return;
    std::sort(tail, list.end(), before);
    sortScratch_.clear();
    sortScratch_.reserve(list.size());
    std::merge(std::make_move_iterator(list.begin()), std::make_move_iterator(tail),
               std::make_move_iterator(tail), std::make_move_iterator(list.end()),
               std::back_inserter(sortScratch_), before);
    list.swap(sortScratch_);
  };
  sort(all_);
  sort(updaters_);
  sort(lateUpdaters_);
  sortScratch_.clear();
  orderDirty_ = false;
}

std::vector<Component*> Host::AllComponents() {
  SortIfDirty();
  std::vector<Component*> out;
  out.reserve(all_.size());
  for (auto& r : all_)
    if (Component* c = r.get()) out.push_back(c);
  return out;
}

void Host::RunUpdates(bool late) {
  SortIfDirty();
  // The list itself is walked, by index: while a pass runs it only grows (no sorting, no
  // pruning of destroyed entries), so the entries present at the start are each visited once
  // and components added during the pass wait for the next frame. A destroyed component reads
  // null through its Ref. Freeing waits for the pass's end (depth), as in Guard.
  std::vector<Ref<Component>>& list = late ? lateUpdaters_ : updaters_;
  ++updateDepth_;
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i].get();
    if (!c || !c->startCalled_ || !c->isActiveAndEnabled()) continue;
    ++depth_;
    try {
      if (late) {
        c->LateUpdate();
      } else {
        c->Update();
      }
    } catch (const std::exception& ex) {
      LogException(c, late ? "LateUpdate" : "Update", ex.what());
    } catch (...) {
      LogException(c, late ? "LateUpdate" : "Update", "unknown exception");
    }
    --depth_;
  }
  --updateDepth_;
  FreeGraveyardIfIdle();
}

void Host::OnEnabledChanged(Component* c) {
  if (!c->awakeCalled_ || !c->registered_ || !c->gameObject()->activeInHierarchy()) return;
  if (c->enabled_ && !c->enableCalled_) {
    Enable(c);
    if (!c->IsDestroyed()) QueueStart(c);
  } else if (!c->enabled_ && c->enableCalled_) {
    c->enableCalled_ = false;
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
  }
}

void Host::OnActivationChanged(SceneObject* object, bool nowActive) {
  if (nowActive) {
    ActivateTree(object);
  } else {
    DeactivateTree(object);
  }
}

void Host::ActivateTree(SceneObject* o) {
  if (o->IsDestroyed() || !o->activeInHierarchy()) return;
  ScratchLease<Ref<Component>> compLease(compScratch_, compScratchDepth_);
  std::vector<Ref<Component>>& comps = compLease.list();
  for (auto& c : o->components_) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    if (!o->activeInHierarchy()) return;  // a callback deactivated it again
    if (!c->awakeCalled_) {
      Awaken(c);
    } else if (c->registered_ && c->enabled_ && !c->enableCalled_) {
      Enable(c);
      if (!c->IsDestroyed()) QueueStart(c);
    }
  }
  ScratchLease<Ref<SceneObject>> kidLease(kidScratch_, kidScratchDepth_);
  std::vector<Ref<SceneObject>>& kids = kidLease.list();
  for (auto& ch : o->children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (SceneObject* ch = k.get(); ch && ch->parent_ == o && ch->activeSelf_) ActivateTree(ch);
}

void Host::DeactivateTree(SceneObject* o) {
  if (o->IsDestroyed()) return;
  ScratchLease<Ref<Component>> compLease(compScratch_, compScratchDepth_);
  std::vector<Ref<Component>>& comps = compLease.list();
  for (auto& c : o->components_) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    StopAllRoutines(c);  // routines end with their object's deactivation
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
  }
  ScratchLease<Ref<SceneObject>> kidLease(kidScratch_, kidScratchDepth_);
  std::vector<Ref<SceneObject>>& kids = kidLease.list();
  for (auto& ch : o->children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (SceneObject* ch = k.get(); ch && ch->parent_ == o && ch->activeSelf_) DeactivateTree(ch);
}

// ---- destruction ----

void Host::Destroy(Object* target, float delay) {
  if (!target || target->IsDestroyed()) return;
  if (dynamic_cast<Transform*>(target)) {
    Console::Warning("Destroy: a Transform cannot be destroyed; destroy its object instead", target);
    return;
  }
  if (delay > 0) {
    delayedDestroy_.push_back({Ref<Object>(target), time_.time + delay});
    return;
  }
  if (auto* o = dynamic_cast<SceneObject*>(target)) {
    if (o->destroyQueued_) return;
    o->destroyQueued_ = true;
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (c->destroyQueued_) return;
    c->destroyQueued_ = true;
  }
  pendingDestroy_.push_back(Ref<Object>(target));
}

void Host::DestroyImmediate(Object* target) {
  if (!target || target->IsDestroyed()) return;
  if (dynamic_cast<Transform*>(target)) {
    Console::Warning("DestroyImmediate: a Transform cannot be destroyed; destroy its object instead", target);
    return;
  }
  DestroyNow(target);
  FreeGraveyardIfIdle();
}

void Host::FlushDestroyed() {
  // Delayed destroys that are due join the pass.
  for (auto& d : delayedDestroy_)
    if (d.due <= time_.time)
      if (Object* o = d.target.get()) Destroy(o, 0);
  std::erase_if(delayedDestroy_, [&](auto& d) { return d.due <= time_.time || !d.target; });
  // OnDestroy may destroy more: repeat until nothing is pending.
  // The batch and the pending list trade places and keep their room: destroying is frequent
  // in play (pools give back what they cannot hold). The batch is taken out of the member
  // while it runs, so a pass started from inside an OnDestroy works on its own list.
  std::vector<Ref<Object>> batch = std::move(destroyBatch_);
  while (!pendingDestroy_.empty()) {
    batch.swap(pendingDestroy_);
    for (auto& r : batch)
      if (Object* o = r.get()) DestroyNow(o);
    batch.clear();
  }
  destroyBatch_ = std::move(batch);
  if (prunePending_ && updateDepth_ == 0) {
    auto gone = [](const Ref<Component>& r) { return !r; };
    std::erase_if(all_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(lateUpdaters_, gone);
    prunePending_ = false;
  }
  FreeGraveyardIfIdle();
}

void Host::DestroyNow(Object* target) {
  if (target->IsDestroyed()) return;
  prunePending_ = true;
  if (auto* c = dynamic_cast<Component*>(target)) {
    SceneObject* o = c->gameObject();
    c->MarkDestroyed();
    StopAllRoutines(c);
    CancelTimers(c);
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (c->awakeCalled_ && c->registered_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (o) {
      auto it =
          std::find_if(o->components_.begin(), o->components_.end(), [&](auto& p) { return p.get() == c; });
      if (it != o->components_.end()) {
        graveyard_.push_back(std::move(*it));
        o->components_.erase(it);
      }
    }
    return;
  }
  auto* root = dynamic_cast<SceneObject*>(target);
  if (!root) return;
  // Mark the whole subtree first, so that every Ref to it reads null during the callbacks.
  std::vector<SceneObject*> tree;
  std::vector<SceneObject*> stack{root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->IsDestroyed()) continue;
    tree.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  // Detach at once, keeping the subtree alive until the running callback returns.
  std::shared_ptr<SceneObject> owned;
  auto* list = root->parent_ ? &root->parent_->children_ : (root->scene_ ? &root->scene_->roots_ : nullptr);
  if (list) {
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == root; });
    if (it != list->end()) {
      owned = std::move(*it);
      list->erase(it);
    }
  }
  if (owned) graveyard_.push_back(owned);
  std::vector<std::shared_ptr<Component>> comps;
  for (SceneObject* o : tree) {
    o->MarkDestroyed();
    for (auto& c : o->components_) {
      c->MarkDestroyed();
      comps.push_back(c);
    }
  }
  ++depth_;
  for (auto& c : comps) {
    StopAllRoutines(c.get());
    CancelTimers(c.get());
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      Component* raw = c.get();
      Guard(raw, "OnDisable", [raw] { raw->OnDisable(); });
    }
  }
  for (auto& c : comps) {
    if (c->awakeCalled_ && c->registered_) {
      Component* raw = c.get();
      Guard(raw, "OnDestroy", [raw] { raw->OnDestroy(); });
    }
  }
  --depth_;
  // A detached root keeps its parent pointer for the callbacks; clear it now.
  root->parent_ = nullptr;
  root->RefreshActiveInHierarchy();
  if (root->transform_) root->transform_->PoseChanged();  // its world pose no longer has parents
}

void Host::DontDestroyOnLoad(SceneObject* object) {
  if (!object || object->IsDestroyed()) return;
  scenes_.MoveGameObjectToScene(object->root(), scenes_.persistentScene());
}

// ---- routines ----

RoutineHandle Host::StartRoutine(Component* owner, Routine routine) {
  if (!owner || owner->IsDestroyed() || !routine.valid()) return {};
  if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Console::Warning(
        fmt::format("StartRoutine: '{}' is inactive; the routine is not started", owner->GetName()), owner);
    return {};
  }
  std::unique_ptr<RoutineEntry> e = TakeSpare(spareRoutines_);
  e->id = nextRoutineId_++;
  e->owner = Ref<Component>(owner);
  e->ownerKey = owner;
  e->handle = routine.Release();
  RoutineEntry& ref = *e;
  routines_.push_back(std::move(e));
  Resume(ref);
  return {ref.id};
}

namespace {
Routine::Handle LeafOf(Routine::Handle h) {
  while (h && h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

void Host::Resume(RoutineEntry& e) {
  if (e.done || !e.handle) return;
  Component* owner = e.owner.get();
  std::shared_ptr<Object> keep = owner ? owner->weak_from_this().lock() : nullptr;
  if (!owner) e.stop = true;
  // Resume the innermost routine; a child that starts runs at once, a child that ends hands
  // back to its parent at once.
  while (!e.stop) {
    Routine::Handle leaf = LeafOf(e.handle);
    auto& p = leaf.promise();
    p.wait = RoutineWait::None;
    p.predicate = nullptr;
    e.running = true;
    ++depth_;
    leaf.resume();  // the body's exceptions are kept by the promise
    --depth_;
    e.running = false;
    if (auto ex = p.exception) {
      p.exception = nullptr;
      try {
        std::rethrow_exception(ex);
      } catch (const std::exception& x) {
        LogException(owner, "Routine", x.what());
      } catch (...) {
        LogException(owner, "Routine", "unknown exception");
      }
      e.stop = true;
      break;
    }
    if (e.stop) break;
    if (leaf.done()) {
      if (leaf == e.handle) break;
      Routine::Handle parent = e.handle;
      while (parent.promise().child != leaf) parent = parent.promise().child;
      parent.promise().child = nullptr;
      ++depth_;
      leaf.destroy();
      --depth_;
      continue;
    }
    if (p.wait != RoutineWait::Child) break;
  }
  if (e.stop || e.handle.done()) {
    // The frame goes before anything its owner freed during the step.
    auto h = e.handle;
    e.handle = nullptr;
    e.done = true;
    ++depth_;
    h.destroy();
    --depth_;
  }
  FreeGraveyardIfIdle();
}

void Host::StopRoutine(Component* owner, RoutineHandle handle) {
  for (auto& e : routines_) {
    if (e->id != handle.id || e->ownerKey != owner || e->done) continue;
    e->stop = true;
    if (!e->running && e->handle) {
      e->handle.destroy();
      e->handle = nullptr;
      e->done = true;
    }
  }
}

void Host::StopAllRoutines(Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.ownerKey != owner || e.done) continue;
    e.stop = true;
    if (!e.running && e.handle) {
      // Destroying the frame runs its locals' destructors, which may start more routines.
      auto h = e.handle;
      e.handle = nullptr;
      e.done = true;
      h.destroy();
    }
  }
}

void Host::RunRoutines() {
  // Entries leave the list only in SweepRoutines, after the frame's passes; routines started
  // during the pass are appended and wait for the next frame.
  const int frame = time_.frameCount;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->done || e->running || !e->handle) continue;
    Component* owner = e->owner.get();
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      StopRoutine(const_cast<Component*>(e->ownerKey), {e->id});
      continue;
    }
    auto& p = LeafOf(e->handle).promise();
    bool due = false;
    switch (p.wait) {
      case RoutineWait::NextFrame:
        due = p.waitFrame < frame;
        break;
      case RoutineWait::Seconds:
        due = p.waitFrame < frame && time_.time + kTimeSlack >= p.until;
        break;
      case RoutineWait::Realtime:
        due = p.waitFrame < frame && realtimeSinceStartup() + kTimeSlack >= p.until;
        break;
      case RoutineWait::Until: {
        if (p.waitFrame >= frame) break;
        bool ok = false;
        Guard(owner, "WaitUntil", [&] { ok = p.predicate && p.predicate(); });
        due = ok;
        break;
      }
      case RoutineWait::None:
      case RoutineWait::Child:
      case RoutineWait::EndOfFrame:
        break;
    }
    if (due) Resume(*e);
  }
}

void Host::RunEndOfFrame() {
  endOfFramePhase_ = true;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->done || e->running || !e->handle) continue;
    if (LeafOf(e->handle).promise().wait != RoutineWait::EndOfFrame) continue;
    Component* owner = e->owner.get();
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      StopRoutine(const_cast<Component*>(e->ownerKey), {e->id});
      continue;
    }
    Resume(*e);
  }
  endOfFramePhase_ = false;
}

namespace {
// Moves the entries `gone` selects from `list` to `spare` (up to a bound; reset to a fresh
// entry), keeping the order of the others.
template <typename T, typename Gone>
void SweepInto(std::vector<std::unique_ptr<T>>& list, std::vector<std::unique_ptr<T>>& spare, Gone gone) {
  constexpr size_t kKept = 64;
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!gone(*list[i])) {
      if (kept != i) list[kept] = std::move(list[i]);
      ++kept;
      continue;
    }
    if (spare.size() < kKept) {
      *list[i] = T{};
      if (spare.capacity() == 0) spare.reserve(kKept);
      spare.push_back(std::move(list[i]));
    } else {
      list[i].reset();
    }
  }
  list.resize(kept);
}
}  // namespace

void Host::SweepRoutines() {
  SweepInto(routines_, spareRoutines_, [](const RoutineEntry& e) { return e.done && !e.running; });
}

// ---- timers ----

int Host::AddTimer(Component* owner, std::function<void()> fn, float delay, float rate, bool repeating,
                   std::string name) {
  if (!owner || owner->IsDestroyed() || !fn) return 0;
  std::unique_ptr<Timer> t = TakeSpare(spareTimers_);
  t->id = nextTimerId_++;
  t->owner = Ref<Component>(owner);
  t->ownerKey = owner;
  t->fn = std::move(fn);
  t->due = time_.time + std::max(0.f, delay);
  t->rate = rate;
  t->repeating = repeating;
  t->seq = nextTimerSeq_++;
  t->name = std::move(name);
  int id = t->id;
  timers_.push_back(std::move(t));
  return id;
}

void Host::CancelTimers(Component* owner) {
  for (auto& t : timers_)
    if (t->ownerKey == owner) t->cancelled = true;
}

void Host::CancelTimer(Component* owner, int id) {
  for (auto& t : timers_)
    if (t->ownerKey == owner && t->id == id) t->cancelled = true;
}

void Host::CancelTimers(Component* owner, std::string_view name) {
  for (auto& t : timers_)
    if (t->ownerKey == owner && !t->name.empty() && t->name == name) t->cancelled = true;
}

bool Host::HasTimers(const Component* owner, std::string_view name) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](auto& t) {
    return t->ownerKey == owner && !t->cancelled && t->owner && !t->name.empty() && t->name == name;
  });
}

bool Host::HasTimers(const Component* owner) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](auto& t) { return t->ownerKey == owner && !t->cancelled && t->owner; });
}

void Host::RunTimers() {
  // The list of due timers reuses its buffer from frame to frame (a nested run gets a fresh one).
  std::vector<Timer*> due;
  due.swap(dueTimers_);
  due.clear();
  for (auto& t : timers_)
    if (!t->cancelled && t->due <= time_.time + kTimeSlack) due.push_back(t.get());
  // (due, seq) is a total order, so this sort is as stable as a stable one and asks the heap
  // for no buffer.
  std::sort(due.begin(), due.end(),
            [](Timer* a, Timer* b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
  for (Timer* t : due) {
    if (t->cancelled) continue;
    Component* owner = t->owner.get();
    if (!owner) {
      t->cancelled = true;
      continue;
    }
    if (t->repeating) {
      // Fires at most once per frame; missed periods are skipped.
      if (t->rate > 0) {
        t->due += t->rate;
        while (t->due <= time_.time + kTimeSlack) t->due += t->rate;
      } else {
        t->due = time_.time + 1e-6;
      }
    } else {
      t->cancelled = true;
    }
    // Cancelling only marks a timer; it leaves the list after this loop, so its function
    // stays in place while it runs.
    Guard(owner, "Invoke", t->fn);
  }
  SweepInto(timers_, spareTimers_, [](const Timer& t) { return t.cancelled; });
  due.clear();
  dueTimers_.swap(due);
}

// ---- application and messages ----

void Host::Quit() {
  if (quitting_) {
    quitRequested_ = true;
    return;
  }
  quitting_ = true;
  for (Component* c : AllComponents()) {
    if (!c->awakeCalled_ || !c->gameObject()->activeInHierarchy()) continue;
    Ref<Component> r(c);
    Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  }
  quitRequested_ = true;
}

void Host::NotifyPause(bool paused) {
  for (Component* c : AllComponents()) {
    if (!c->awakeCalled_ || !c->isActiveAndEnabled()) continue;
    Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  }
}

void Host::NotifyFocus(bool focused) {
  for (Component* c : AllComponents()) {
    if (!c->awakeCalled_ || !c->isActiveAndEnabled()) continue;
    Guard(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
  }
}

void Host::PostMessage(std::string objectName, std::string method, std::string text) {
  std::lock_guard lock(messageMutex_);
  messages_.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void Host::DeliverMessages() {
  std::vector<Message> batch;
  {
    std::lock_guard lock(messageMutex_);
    batch.swap(messages_);
  }
  for (auto& m : batch) {
    SceneObject* o = SceneObject::Find(m.object);
    if (!o) {
      Console::Warning(
          fmt::format("SendMessage: no active object named '{}' for method {}", m.object, m.method));
      continue;
    }
    bool delivered = false;
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      auto it = c->messages_.find(m.method);
      if (it == c->messages_.end()) continue;
      delivered = true;
      auto fn = it->second;
      Guard(c, "Message", [&fn, &m] { (*fn)(m.text); });
    }
    if (!delivered)
      Console::Warning(fmt::format("SendMessage: '{}' has no receiver for method {}", m.object, m.method), o);
  }
}

// ---- Time ----

float Time::deltaTime() { return static_cast<float>(Host::Current().timeState().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(Host::Current().timeState().unscaledDeltaTime); }
float Time::time() { return static_cast<float>(Host::Current().timeState().time); }
float Time::unscaledTime() { return static_cast<float>(Host::Current().timeState().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Host::Current().realtimeSinceStartup()); }
float Time::timeScale() { return static_cast<float>(Host::Current().timeState().timeScale); }
void Time::SetTimeScale(float scale) { Host::Current().timeStateMutable().timeScale = scale < 0 ? 0 : scale; }
int Time::frameCount() { return Host::Current().timeState().frameCount; }
float Time::maximumDeltaTime() { return static_cast<float>(Host::Current().timeState().maximumDeltaTime); }
void Time::SetMaximumDeltaTime(float s) {
  if (s > 0) Host::Current().timeStateMutable().maximumDeltaTime = s;
}
double Time::timeAsDouble() { return Host::Current().timeState().time; }
double Time::realtimeAsDouble() { return Host::Current().realtimeSinceStartup(); }

}  // namespace engine
