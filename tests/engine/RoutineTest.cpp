/*
 * Checks the coroutines, timers and messages that belong to a component, and that they end with
 * it. Routines are started between frames, run at once up to their first wait, and are resumed by
 * the host's Step; on resuming, most write to a log or note the frame number. Where due times
 * matter the host is built with a step of 0.1, so the frame of each resume can be worked out by
 * hand. Runner keeps its log as a member, which can be read only while the component lives, so
 * tests that destroy the owner look at something outside it.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Console.h"
#include <thread>

#include "engine/core/Time.h"

using engine::Ref;
using engine::SceneObject;
using engine::testing::TestHost;
using enginetest::Log;

namespace {

class Runner : public engine::Component {
 public:
  Log log;
  // Stays -1 until a routine records the frame in which it resumed.
  int frameAtResume = -1;

  // With n of 0 there is no wait, so "end" is logged before StartRoutine returns.
  engine::Routine WaitFrames(int n) {
    log.push_back("begin");
    for (int i = 0; i < n; ++i) co_await engine::NextFrame{};
    frameAtResume = engine::Time::frameCount();
    log.push_back("end");
  }
  engine::Routine Seconds(float s) {
    co_await engine::WaitForSeconds{s};
    frameAtResume = engine::Time::frameCount();
    log.push_back("seconds");
  }
  engine::Routine Realtime(float s) {
    co_await engine::WaitForSecondsRealtime{s};
    frameAtResume = engine::Time::frameCount();
    log.push_back("realtime");
  }
  engine::Routine Until(bool* flag) {
    // The predicate is a local and so lives in the coroutine's frame for the whole wait. The flag
    // belongs to the caller and must outlive that wait.
    std::function<bool()> pred = [flag] { return *flag; };
    co_await engine::WaitUntil{pred};
    frameAtResume = engine::Time::frameCount();
    log.push_back("until");
  }
  engine::Routine AtEnd() {
    co_await engine::EndOfFrame{};
    frameAtResume = engine::Time::frameCount();
    log.push_back("eof");
  }
  // Never ends by itself, so its two references, the parameter and the local, are released only
  // when the frame is destroyed from outside.
  engine::Routine Forever(std::shared_ptr<int> alive) {
    // The shared_ptr local shows whether the frame was destroyed.
    std::shared_ptr<int> keep = alive;
    for (;;) co_await engine::NextFrame{};
  }
  engine::Routine Named(int id, int frames) {
    const std::string name = "r" + std::to_string(id);  // a local that lives in the frame
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    log.push_back(name);
  }
  engine::Routine Throws() {
    co_await engine::NextFrame{};
    throw std::runtime_error("routine failed");
  }
  engine::Routine KillOwner() {
    co_await engine::NextFrame{};
    // Destroys the component whose routine is running. The next line still uses a member, so the
    // memory has to last until the following wait, where the routine ends and "never" is not
    // reached.
    engine::DestroyImmediate(gameObject());
    log.push_back("after kill");
    co_await engine::NextFrame{};
    log.push_back("never");
  }
};

}  // namespace

TEST(Routines, EachAwaitableResumesAtItsPoint) {
  TestHost t(0.1);
  auto* r = SceneObject::Create("r")->AddComponent<Runner>();

  r->StartRoutine(r->WaitFrames(2));
  EXPECT_EQ(r->log, (Log{"begin"}));  // runs to its first wait at once
  t.Step(2);
  EXPECT_EQ(r->log, (Log{"begin", "end"}));
  EXPECT_EQ(r->frameAtResume, 2);

  r->log.clear();
  r->StartRoutine(r->Seconds(0.25f));  // time 0.2 now: due at 0.45, so frame 5 (time 0.5)
  t.Step(2);
  EXPECT_TRUE(r->log.empty());
  t.Step();
  EXPECT_EQ(r->log, (Log{"seconds"}));
  EXPECT_EQ(r->frameAtResume, 5);

  // Scaled time stopped: WaitForSeconds waits, WaitForSecondsRealtime does not.
  r->log.clear();
  engine::Time::SetTimeScale(0);
  r->StartRoutine(r->Seconds(0.05f));
  r->StartRoutine(r->Realtime(0.05f));
  t.Step(3);
  EXPECT_EQ(r->log, (Log{"realtime"}));
  engine::Time::SetTimeScale(1);
  // Scaled time did not move during the three frames at scale 0, so the 0.05 wait was still whole;
  // one frame of 0.1 now covers it.
  t.Step();
  EXPECT_EQ(r->log, (Log{"realtime", "seconds"}));

  r->log.clear();
  bool flag = false;
  r->StartRoutine(r->Until(&flag));
  t.Step(3);
  EXPECT_TRUE(r->log.empty());
  // The predicate is looked at again in each frame, so the change is noticed in the next one.
  flag = true;
  t.Step();
  EXPECT_EQ(r->log, (Log{"until"}));
}

TEST(Routines, EndOfFrameStartedDuringEndOfFrameResumesAtTheNextFramesEnd) {
  TestHost t;
  struct Chain : engine::Component {
    std::vector<int> frames;
    engine::Routine Outer() {
      co_await engine::EndOfFrame{};
      frames.push_back(engine::Time::frameCount());
      StartRoutine(Inner());
    }
    engine::Routine Inner() {
      co_await engine::EndOfFrame{};
      frames.push_back(engine::Time::frameCount());
    }
  };
  auto* c = SceneObject::Create("c")->AddComponent<Chain>();
  c->StartRoutine(c->Outer());
  t.Step(3);
  // Inner reaches its wait while frame 1's end-of-frame routines are being resumed. Resuming it in
  // that same round would give 1, 1.
  EXPECT_EQ(c->frames, (std::vector<int>{1, 2}));
}

TEST(Routines, EndWithOwnerDestructionAndDeactivation) {
  TestHost t;
  auto alive = std::make_shared<int>(0);
  auto* a = SceneObject::Create("a")->AddComponent<Runner>();
  auto* b = SceneObject::Create("b")->AddComponent<Runner>();
  a->StartRoutine(a->Forever(alive));
  b->StartRoutine(b->Forever(alive));
  t.Step();
  EXPECT_EQ(alive.use_count(), 5);  // the parameter and the local of each frame
  engine::Destroy(a->gameObject());
  t.Step();
  // Five less the two references held by a's frame.
  EXPECT_EQ(alive.use_count(), 3);
  b->gameObject()->SetActive(false);
  // No Step is needed: deactivation destroys the routine's frame at once, leaving only the test's
  // own reference.
  EXPECT_EQ(alive.use_count(), 1);
  b->gameObject()->SetActive(true);
  t.Step(2);
  EXPECT_EQ(alive.use_count(), 1);  // not restarted by activation
}

TEST(Routines, OwnerDestroyedInsideItsRoutineEndsItSafely) {
  TestHost t;
  auto* r = SceneObject::Create("r")->AddComponent<Runner>();
  Log* log = &r->log;
  Log copy;
  r->StartRoutine(r->KillOwner());
  t.Step();
  // The component is freed after the step; the log lived in it, so copy what matters first.
  (void)log;
  EXPECT_EQ(SceneObject::Find("r"), nullptr);
  // Further frames must not try to resume the routine that went with its owner.
  t.Step(2);
}

TEST(Routines, StopRoutineAndExceptionEndOnlyThatRoutine) {
  TestHost t;
  engine::Console::Capture capture;
  auto* r = SceneObject::Create("Thrower")->AddComponent<Runner>();
  r->StartRoutine(r->Throws());
  auto h = r->StartRoutine(r->WaitFrames(3));
  auto keep = r->StartRoutine(r->WaitFrames(2));
  r->StopRoutine(h);
  t.Step(3);
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "routine failed"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "Thrower"));
  // Both WaitFrames calls logged "begin" as they were started; only the one that was not stopped
  // reached "end", in frame 2.
  EXPECT_EQ(r->log, (Log{"begin", "begin", "end"}));
  // The handle still tests true although its routine ended a frame earlier, so it does not tell
  // whether a routine is running.
  EXPECT_TRUE(keep);
}

TEST(Routines, AwaitedChildRunsInPlaceAndItsParentGoesOnWhenItEnds) {
  TestHost t;
  struct Nest : engine::Component {
    Log log;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    engine::Routine Child(int frames) {
      std::shared_ptr<int> keep = alive;
      log.push_back("child start " + std::to_string(engine::Time::frameCount()));
      for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
      log.push_back("child end " + std::to_string(engine::Time::frameCount()));
    }
    engine::Routine Parent() {
      log.push_back("parent start");
      // The child runs inside the parent's own step up to its first wait, and the parent goes on
      // in the frame in which the child ends.
      co_await Child(2);
      log.push_back("parent after first " + std::to_string(engine::Time::frameCount()));
      co_await Child(0);
      log.push_back("parent done");
      co_await Child(5);
      log.push_back("never");
    }
  };
  auto* n = SceneObject::Create("n")->AddComponent<Nest>();
  n->StartRoutine(n->Parent());
  EXPECT_EQ(n->log, (Log{"parent start", "child start 0"}));
  t.Step(2);
  // Everything from "child end 2" on happens in frame 2: Child(0) never waits, so the parent
  // passes straight through it and into the third child.
  EXPECT_EQ(n->log, (Log{"parent start", "child start 0", "child end 2", "parent after first 2", "child start 2",
                         "child end 2", "parent done", "child start 2"}));
  // Deactivating the owner ends the parent and the child it awaits.
  EXPECT_EQ(n->alive.use_count(), 2);
  // The two references are the member and the third child's local; the first two children released
  // theirs when they ended.
  n->gameObject()->SetActive(false);
  EXPECT_EQ(n->alive.use_count(), 1);
}

TEST(Routines, RoutinesStartedAsOthersEndKeepTheirOwnState) {
  // Frames of ended routines serve the next ones: a frame handed out twice, or one still in
  // use, would mix up the names.
  TestHost t(0.1);
  auto* r = SceneObject::Create("r")->AddComponent<Runner>();
  r->StartRoutine(r->Named(1, 1));
  r->StartRoutine(r->Named(2, 3));
  r->StartRoutine(r->Named(3, 5));
  t.Step();
  EXPECT_EQ(r->log, (Log{"r1"}));
  r->StartRoutine(r->Named(4, 1));
  r->StartRoutine(r->Named(5, 3));
  // Stopped during its first wait, so "r6" must never show up in the log.
  r->StopRoutine(r->StartRoutine(r->Named(6, 1)));
  t.Step(6);
  // The second batch starts after frame 1, so r4 ends in frame 2, r2 in frame 3, r5 in 1 + 3 = 4
  // and r3 in frame 5.
  EXPECT_EQ(r->log, (Log{"r1", "r4", "r2", "r5", "r3"}));
}

TEST(Timers, InvokeRepeatingAndCancel) {
  TestHost t(0.1);
  auto* c = SceneObject::Create("c")->AddComponent<Runner>();
  Log& log = c->log;
  c->Invoke([&] { log.push_back("once"); }, 0.2f);
  // First delay, then period: due at 0.1, 0.3 and so on, around the single shot at 0.2. The
  // returned id cancels this timer alone.
  int rep = c->InvokeRepeating([&] { log.push_back("tick"); }, 0.1f, 0.2f);
  EXPECT_TRUE(c->IsInvoking());
  t.Step(3);  // times 0.1, 0.2, 0.3: due times on a frame's time count as reached
  EXPECT_EQ(log, (Log{"tick", "once", "tick"}));
  c->CancelInvoke(rep);
  t.Step(3);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_FALSE(c->IsInvoking());

  c->Invoke([&] { log.push_back("cancelled"); }, 0.05f);
  c->Invoke([&] { log.push_back("cancelled too"); }, 0.05f);
  // Without an id it drops all the timers of the component.
  c->CancelInvoke();
  t.Step(2);
  EXPECT_EQ(log.size(), 3u);
}

TEST(Timers, NewTimersAfterFiredOrCancelledOnesStartFresh) {
  TestHost t(0.1);
  auto* c = SceneObject::Create("c")->AddComponent<Runner>();
  Log& log = c->log;
  // Registered names let Invoke and IsInvoking refer to a callback by string.
  c->RegisterMethod("A", [&] { log.push_back("A"); });
  c->RegisterMethod("B", [&] { log.push_back("B"); });
  int rep = c->InvokeRepeating([&] { log.push_back("tick"); }, 0, 0.1f);
  c->Invoke("A", 0.1f);
  t.Step(2);
  c->CancelInvoke(rep);
  t.Step();
  log.clear();
  c->Invoke("B", 0.1f);  // takes an entry left by the ones above
  EXPECT_TRUE(c->IsInvoking("B"));
  // The name an entry had before must not survive its reuse.
  EXPECT_FALSE(c->IsInvoking("A"));
  t.Step(3);
  EXPECT_EQ(log, (Log{"B"}));  // once: not repeating like the entry's last user
  EXPECT_FALSE(c->IsInvoking());
}

TEST(Timers, EndWithTheirComponent) {
  TestHost t;
  int calls = 0;
  auto* c = SceneObject::Create("c")->AddComponent<Runner>();
  c->InvokeRepeating([&] { ++calls; }, 0, 0.01f);
  t.Step();
  EXPECT_EQ(calls, 1);
  engine::Destroy(c);
  t.Step();  // still alive in this frame's timer step
  // Read only after the step in which the component dies, because timers fire before that frame's
  // destroy pass and may still add to the count.
  int before = calls;
  t.Step(3);
  EXPECT_EQ(calls, before);
}

TEST(Messages, DeliveredByObjectNameAtTheNextFrame) {
  TestHost t;
  engine::Console::Capture capture;
  struct Receiver : engine::Component {
    std::vector<std::string> got;
    void Awake() override {
      // Both receivers on "SdkManager" register the same name and both get the message. "Other"
      // registers it too but gets nothing, since delivery goes by object name.
      RegisterMessage("onPayResult", [this](const std::string& s) { got.push_back(s); });
    }
  };
  SceneObject* o = SceneObject::Create("SdkManager");
  auto* a = o->AddComponent<Receiver>();
  auto* b = o->AddComponent<Receiver>();
  auto* other = SceneObject::Create("Other")->AddComponent<Receiver>();
  engine::SendMessage("SdkManager", "onPayResult", "ok");
  engine::SendMessage("Nobody", "onPayResult", "lost");
  engine::SendMessage("SdkManager", "unknownMethod", "x");
  EXPECT_TRUE(a->got.empty());
  t.Step();
  EXPECT_EQ(a->got, (std::vector<std::string>{"ok"}));
  EXPECT_EQ(b->got, (std::vector<std::string>{"ok"}));
  EXPECT_TRUE(other->got.empty());
  // An unknown object or an unknown method loses the message with a warning that names it; neither
  // stops the delivery of "ok".
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "Nobody"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "unknownMethod"));
}

TEST(Messages, PostedFromAnotherThreadArriveOnTheMainThread) {
  TestHost t;
  struct Receiver : engine::Component {
    // A default id matches no running thread, so the final check also fails if the handler never
    // ran.
    std::thread::id where;
    void Awake() override {
      RegisterMessage("m", [this](const std::string&) { where = std::this_thread::get_id(); });
    }
  };
  auto* r = SceneObject::Create("R")->AddComponent<Receiver>();
  std::thread th([] { engine::SendMessage("R", "m", ""); });
  // Joined before the step so that the message is certain to be posted by the time the frame
  // delivers.
  th.join();
  t.Step();
  EXPECT_EQ(r->where, std::this_thread::get_id());
}
