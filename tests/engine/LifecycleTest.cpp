/*
 * Runs a host frame by frame and compares the hooks its components log with the exact order
 * expected. The tests build scene objects, act on them between frames or from inside a hook, call
 * Step and then compare the log. Awake and OnEnable run while components are being added and Start
 * in a later Step, so tests concerned only with updates step once and clear the log before the
 * frame they examine. Destruction is checked through Ref handles and lookups by name, because raw
 * pointers must not be followed once the object is gone.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Console.h"

using engine::Ref;
using engine::SceneObject;
using engine::testing::TestHost;
using enginetest::Log;
using enginetest::Probe;

namespace {

// A component whose routine and timers record into the log, for the frame-order test.
class Scheduled : public engine::Component {
 public:
  explicit Scheduled(Log* log) : log_(log) {}
  Log* log_;
  // Logs only after a wait, so starting the routine writes nothing and each entry marks one
  // resume.
  engine::Routine NextFrameLoop() {
    for (;;) {
      co_await engine::NextFrame{};
      log_->push_back("routine");
    }
  }
  engine::Routine EndOfFrameLoop() {
    for (;;) {
      co_await engine::EndOfFrame{};
      log_->push_back("endOfFrame");
    }
  }
};

}  // namespace

TEST(HostLifecycle, AddComponentOnActiveObjectAwakensBeforeReturningAndStartsNextFrame) {
  // Declared before the host and so destroyed after it: a hook that runs while the host goes down
  // still has a log to write to.
  Log log;
  TestHost t;
  SceneObject* o = SceneObject::Create("obj");
  o->AddComponent<Probe>(&log, "p");
  EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable"}));
  t.Step();
  EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST(HostLifecycle, InactiveObjectDefersAwakeToFirstActivationAndSkipsOnDestroyWithoutAwake) {
  Log log;
  TestHost t;
  SceneObject* parent = SceneObject::Create("parent");
  // Only the parent is switched off, yet the child's hooks are held back: what counts is whether
  // the objects above it are active too.
  parent->SetActive(false);
  SceneObject* child = SceneObject::Create("child", parent);
  child->AddComponent<Probe>(&log, "c");
  t.Step();
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  ASSERT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(log.back(), "c.OnDisable");

  // Never activated: destruction runs no hook at all.
  Log quiet;
  SceneObject* sleeper = SceneObject::Create("sleeper");
  sleeper->SetActive(false);
  sleeper->AddComponent<Probe>(&quiet, "s");
  engine::Destroy(sleeper);
  t.Step();
  EXPECT_TRUE(quiet.empty());
}

TEST(HostLifecycle, AwakeThatDeactivatesItsObjectStopsTheRestOfActivation) {
  Log log;
  TestHost t;
  SceneObject* o = SceneObject::Create("window");
  o->SetActive(false);
  auto* a = o->AddComponent<Probe>(&log, "a");
  o->AddComponent<Probe>(&log, "b");
  // Switches the object off while SetActive(true) is still working through its components, so
  // neither a's OnEnable nor b's Awake may follow.
  a->onAwake = [](Probe& p) { p.gameObject()->SetActive(false); };
  o->SetActive(true);
  EXPECT_EQ(log, (Log{"a.Awake"}));
  // Awake runs once in a component's life: a, already awake, gets only OnEnable, while b, which
  // was never reached, gets both.
  o->SetActive(true);
  EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST(HostLifecycle, FrameOrderPinsPhasesAndDestroyPassBeforeEndOfFrame) {
  Log log;
  TestHost t;
  auto& host = t.host();
  host.AddPhaseHandler(engine::FramePhase::Physics, [&] { log.push_back("physics"); });
  host.AddPhaseHandler(engine::FramePhase::Tweens, [&] { log.push_back("tweens"); });
  host.AddPhaseHandler(engine::FramePhase::Render, [&] { log.push_back("render"); });
  SceneObject* o = SceneObject::Create("obj");
  auto* p = o->AddComponent<Probe>(&log, "p");
  auto* s = o->AddComponent<Scheduled>(&log);
  s->StartRoutine(s->NextFrameLoop());
  s->StartRoutine(s->EndOfFrameLoop());
  // Comes due within the first frame and fires once, so the second frame's log has no "timer".
  s->Invoke([&] { log.push_back("timer"); }, 0.01f);
  SceneObject* victim = SceneObject::Create("victim");
  victim->AddComponent<Probe>(&log, "v");
  p->onLateUpdate = [victim](Probe& self) {
    engine::Destroy(victim);
    // Kept as the last statement because it destroys the lambda that is running, captures
    // included. It also limits the action to one frame.
    self.onLateUpdate = nullptr;
  };
  // What the frame makes starts before it is drawn, and updates from the next frame on.
  p->onUpdate = [&log](Probe& self) {
    SceneObject::Create("late")->AddComponent<Probe>(&log, "n");
    self.onUpdate = nullptr;
  };
  log.clear();
  t.Step();
  // v still gets its LateUpdate after p has destroyed it, since Destroy only marks it for the pass
  // that follows the late updates. n is created during p.Update but gets no Update or LateUpdate
  // in this frame.
  EXPECT_EQ(log, (Log{"p.Start", "v.Start", "physics", "p.Update", "n.Awake", "n.OnEnable", "v.Update", "routine",
                      "timer", "tweens", "p.LateUpdate", "v.LateUpdate", "v.OnDisable", "v.OnDestroy", "n.Start",
                      "render", "endOfFrame"}));
  log.clear();
  t.Step();
  EXPECT_EQ(log, (Log{"physics", "p.Update", "n.Update", "routine", "tweens", "p.LateUpdate", "n.LateUpdate",
                      "render", "endOfFrame"}));
}

TEST(HostLifecycle, DestroyIsDeferredToTheDestroyPassAndRefReadsNullAfterwards) {
  Log log;
  TestHost t;
  SceneObject* o = SceneObject::Create("obj");
  auto* p = o->AddComponent<Probe>(&log, "p");
  // After the pass p and o point to freed objects, so only the two handles are tested from then
  // on.
  Ref<Probe> ref(p);
  Ref<SceneObject> objRef(o);
  engine::Destroy(o);
  EXPECT_TRUE(ref);  // still alive until the pass
  t.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_TRUE(engine::IsNullOrDestroyed(ref));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "p.OnDestroy");
}

TEST(HostLifecycle, DestroyImmediateInsideOwnCallbackMarksAtOnceAndFreesAfterTheCallback) {
  Log log;
  TestHost t;
  SceneObject* o = SceneObject::Create("self");
  SceneObject* child = SceneObject::Create("child", o);
  auto* p = o->AddComponent<Probe>(&log, "p");
  child->AddComponent<Probe>(&log, "c");
  Ref<Probe> ref(p);
  bool sawNullInside = false;
  p->onUpdate = [&](Probe& self) {
    engine::DestroyImmediate(self.gameObject());
    // A handle made from a pointer that is still valid already reads null, because the object was
    // marked within the call above.
    sawNullInside = !Ref<Probe>(&self);
    self.log_->push_back("after");  // memory is still valid here (ASan would report otherwise)
  };
  log.clear();
  t.Step();
  EXPECT_TRUE(sawNullInside);
  EXPECT_FALSE(ref);
  EXPECT_EQ(SceneObject::Find("self"), nullptr);
  EXPECT_EQ(SceneObject::Find("child"), nullptr);
  // The child was marked too, so it ran no Update after its parent went.
  Log expected{"p.Start", "c.Start", "p.Update", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy", "after"};
  // Both OnDisable hooks come before either OnDestroy, parent first each time. "after" is last
  // because those hooks ran inside the DestroyImmediate call.
  EXPECT_EQ(log, expected);
  // Another frame must add nothing: no hook runs a second time for the destroyed pair.
  t.Step();
  EXPECT_EQ(log, expected);
}

TEST(HostLifecycle, DestroyInOnDestroyIsHandledInTheSamePass) {
  Log log;
  TestHost t;
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  auto* pa = a->AddComponent<Probe>(&log, "a");
  b->AddComponent<Probe>(&log, "b");
  Ref<SceneObject> rb(b);
  // Holds a handle by value, so the action stays valid whether or not b still exists when it runs.
  pa->onDestroy = [rb](Probe&) { engine::Destroy(rb.get()); };
  t.Step();
  engine::Destroy(a);
  // One step has to remove both: b is marked only when a's OnDestroy runs, which is already inside
  // the destroy pass.
  t.Step();
  EXPECT_FALSE(rb);
}

TEST(HostLifecycle, ExceptionInOneComponentDoesNotStopTheOthers) {
  Log log;
  TestHost t;
  engine::Console::Capture capture;
  SceneObject* bad = SceneObject::Create("Faulty");
  auto* p = bad->AddComponent<Probe>(&log, "bad");
  p->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  SceneObject::Create("good")->AddComponent<Probe>(&log, "good");
  t.Step(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "good.Update"), 2);
  // The exception costs only the hook that threw; the same component still gets its LateUpdate in
  // both frames.
  EXPECT_EQ(std::count(log.begin(), log.end(), "bad.LateUpdate"), 2);
  // The probe's tag is "bad", so "Faulty" can only come from the name of the object that owns it.
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "Faulty"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "boom"));
}

TEST(HostLifecycle, UpdatesFollowAdditionOrderUnlessAnOrderValueIsGiven) {
  Log log;
  TestHost t;
  SceneObject* o = SceneObject::Create("o");
  o->AddComponent<Probe>(&log, "first");
  o->AddComponent<Probe>(&log, "second");
  auto* third = SceneObject::Create("o2")->AddComponent<Probe>(&log, "third");
  // Puts third ahead of the two components without a value, although it was added last; those two
  // stay in the order they were added.
  third->SetUpdateOrder(-1);
  t.Step();
  log.clear();
  t.Step();
  EXPECT_EQ(log, (Log{"third.Update", "first.Update", "second.Update", "third.LateUpdate", "first.LateUpdate",
                      "second.LateUpdate"}));
}

// The update passes walk the host's own list; what a component does to other components
// during a pass must not skip, repeat or reorder anybody in that pass.
TEST(HostLifecycle, ChangesMadeDuringAnUpdatePassTakeEffectSafely) {
  Log log;
  TestHost t;
  auto* a = SceneObject::Create("a")->AddComponent<Probe>(&log, "a");
  SceneObject* bObject = SceneObject::Create("b");
  auto* b = bObject->AddComponent<Probe>(&log, "b");
  auto* c = SceneObject::Create("c")->AddComponent<Probe>(&log, "c");
  auto* d = SceneObject::Create("d")->AddComponent<Probe>(&log, "d");
  t.Step();
  log.clear();
  // In one Update of a: b is destroyed at once, c moves to the front, a new component is
  // added, the components are listed (which would sort the dirty order) and d is destroyed in
  // the pass at the end of the frame.
  std::size_t listed = 0;
  a->onUpdate = [&](Probe& self) {
    engine::DestroyImmediate(bObject);
    c->SetUpdateOrder(-5);
    self.gameObject()->AddComponent<Probe>(&log, "new");
    listed = engine::FindObjectsOfType<Probe>().size();
    engine::Destroy(d->gameObject());
    self.onUpdate = nullptr;
  };
  t.Step();
  EXPECT_EQ(listed, 4u);  // a, c, d and the new one
  // The new order holds from the next pass (LateUpdate); the new component starts before the
  // frame is drawn and updates from the next frame on.
  EXPECT_EQ(log, (Log{"a.Update", "b.OnDisable", "b.OnDestroy", "new.Awake", "new.OnEnable", "c.Update",
                      "d.Update", "c.LateUpdate", "a.LateUpdate", "d.LateUpdate", "d.OnDisable",
                      "d.OnDestroy", "new.Start"}));
  (void)b;
  log.clear();
  t.Step();
  EXPECT_EQ(log, (Log{"c.Update", "a.Update", "new.Update", "c.LateUpdate", "a.LateUpdate", "new.LateUpdate"}));
}

TEST(HostLifecycle, PhaseHandlersChangedDuringTheirPhase) {
  TestHost t;
  auto& host = t.host();
  Log log;
  int second = 0, added = 0;
  // The ids are captured by reference because they are read when the handler runs, after both have
  // been assigned; copies taken here would not hold them yet.
  int first = host.AddPhaseHandler(engine::FramePhase::Physics, [&] {
    log.push_back("first");
    host.RemovePhaseHandler(second);  // a later one goes before it runs
    host.RemovePhaseHandler(first);   // and the running one removes itself
    // The handler goes on using its captures after removing itself, so its callable must not be
    // freed until it returns.
    added = host.AddPhaseHandler(engine::FramePhase::Physics, [&] { log.push_back("added"); });
  });
  second = host.AddPhaseHandler(engine::FramePhase::Physics, [&] { log.push_back("second"); });
  host.AddPhaseHandler(engine::FramePhase::Physics, [&] { log.push_back("third"); });
  t.Step();
  EXPECT_EQ(log, (Log{"first", "third"}));
  log.clear();
  t.Step();
  // The addition made during the first frame was put at the end of the list, hence after "third".
  EXPECT_EQ(log, (Log{"third", "added"}));
  host.RemovePhaseHandler(added);
  log.clear();
  t.Step();
  EXPECT_EQ(log, (Log{"third"}));
}

TEST(HostLifecycle, DisabledComponentStartsOnlyOnceEnabled) {
  Log log;
  TestHost t;
  auto* p = SceneObject::Create("o")->AddComponent<Probe>(&log, "p");
  // Awake and OnEnable have already run inside AddComponent, so disabling adds OnDisable, while
  // Start stays pending. Enabling later gives OnEnable at once, then Start and both updates in the
  // next frame.
  p->SetEnabled(false);
  t.Step();
  EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "p.OnDisable"}));
  p->SetEnabled(true);
  t.Step();
  EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST(HostLifecycle, QuitSetsTheFlagBeforeTellingComponents) {
  Log log;
  TestHost t;
  auto* p = SceneObject::Create("o")->AddComponent<Probe>(&log, "p");
  bool flagSeen = false;
  p->onQuit = [&](Probe&) { flagSeen = engine::Application::isQuitting(); };
  EXPECT_FALSE(engine::Application::isQuitting());
  engine::Application::Quit();
  // No Step comes between Quit and this check, so the hook must have run inside the Quit call
  // itself.
  EXPECT_TRUE(flagSeen);
  EXPECT_TRUE(t.host().quitRequested());
  EXPECT_EQ(t.host().Run({5, 0}), 0);  // the loop does not run once quit was asked
}

TEST(HostLifecycle, PauseAndFocusReachActiveComponents) {
  TestHost t;
  struct Watcher : engine::Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  };
  auto* w = SceneObject::Create("w")->AddComponent<Watcher>();
  auto* sleeping = SceneObject::Create("s")->AddComponent<Watcher>();
  // Switched off only after the component was added, so it is awake; being inactive is what keeps
  // the notifications away.
  sleeping->gameObject()->SetActive(false);
  t.host().NotifyPause(true);
  t.host().NotifyFocus(false);
  t.host().NotifyPause(false);
  EXPECT_EQ(w->seen, (std::vector<std::string>{"pause", "blur", "resume"}));
  EXPECT_TRUE(sleeping->seen.empty());
}

TEST(HostLifecycle, ComponentAddedToADestroyedObjectNeverLives) {
  Log log;
  TestHost t;
  SceneObject* o = SceneObject::Create("o");
  Probe* added = nullptr;
  o->AddComponent<Probe>(&log, "p")->onDestroy = [&](Probe& self) {
    added = self.gameObject()->AddComponent<Probe>(&log, "late");
  };
  engine::DestroyImmediate(o);
  // AddComponent still returns a pointer for an object that is being destroyed, but no "late" hook
  // reaches the log. The pointer is only compared here, never followed.
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
}

TEST(HostConsole, LinesNameTheirObject) {
  Log log;
  TestHost t;
  engine::Console::Capture capture;
  auto* p = SceneObject::Create("BusyOverlay")->AddComponent<Probe>(&log, "p");
  engine::Console::Warning("shown twice", p);
  engine::Console::Info("no context");
  auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The component passed as context is reported by its object's name, not by the probe's tag "p";
  // a line without context has an empty string.
  EXPECT_EQ(lines[0].context, "BusyOverlay");
  EXPECT_EQ(lines[1].context, "");
}
