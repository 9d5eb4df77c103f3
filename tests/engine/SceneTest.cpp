#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Probe.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

using engine::Ref;
using engine::SceneObject;
using engine::testing::TestHost;
using enginetest::Log;
using enginetest::Probe;

TEST(SceneTree, PathLookupSiblingOrderAndReparenting) {
  TestHost t;
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a", root);
  SceneObject* b = SceneObject::Create("b", a);
  SceneObject* c = SceneObject::Create("c", root);
  EXPECT_EQ(root->FindChild("a/b"), b);
  EXPECT_EQ(root->FindChild("a/x"), nullptr);
  EXPECT_EQ(root->FindChild(""), nullptr);
  EXPECT_EQ(SceneObject::Find("root/a/b"), b);
  EXPECT_EQ(SceneObject::Find("b"), b);
  EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
  EXPECT_EQ(c->GetSiblingIndex(), 1);
  c->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), c);
  // Re-attaching makes the last sibling; a cycle is refused.
  EXPECT_TRUE(c->SetParent(a));
  EXPECT_EQ(a->GetChild(1), c);
  EXPECT_FALSE(a->SetParent(b));
  EXPECT_EQ(a->parent(), root);
  // Inactive objects are not found by name.
  a->SetActive(false);
  EXPECT_EQ(SceneObject::Find("b"), nullptr);
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
}

TEST(SceneTree, LayersTagsAndWorldPosition) {
  TestHost t;
  SceneObject* p = SceneObject::Create("p");
  SceneObject* ch = SceneObject::Create("ch", p);
  ch->SetLayer(5);
  ch->SetTag("Fish");
  EXPECT_TRUE(ch->CompareTag("Fish"));
  EXPECT_EQ(ch->layer(), 5);
  p->transform()->SetLocalPosition({10, 0, 0});
  p->transform()->SetLocalScale({2, 2, 2});
  ch->transform()->SetLocalPosition({1, 1, 0});
  EXPECT_EQ(ch->transform()->position(), engine::Vector3(12, 2, 0));
  ch->transform()->SetPosition({0, 0, 0});
  EXPECT_EQ(ch->transform()->localPosition(), engine::Vector3(-5, 0, 0));
  p->transform()->SetLocalEulerAngles({0, 0, 90});
  engine::Vector3 w = ch->transform()->TransformPoint({1, 0, 0});
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, -8, 1e-4);  // (-4, 0) in the parent, scaled by 2 and turned by 90 degrees
  engine::Vector3 e = engine::Quaternion::Euler(30, 40, 50).eulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 40, 1e-3);
  EXPECT_NEAR(e.z, 50, 1e-3);
}

namespace {
// The world pose worked out afresh through the parents (scale, turn, then move at each level).
engine::Vector3 WorldThroughParents(const engine::Transform* t, engine::Vector3 local) {
  for (; t; t = t->parent())
    local = t->localPosition() + t->localRotation() * engine::Vector3::Scale(t->localScale(), local);
  return local;
}
// A chain root > mid > leaf beside another root (made in the current host).
struct Chain {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* mid = SceneObject::Create("mid", root);
  SceneObject* leaf = SceneObject::Create("leaf", mid);
  SceneObject* other = SceneObject::Create("other");
};
void ExpectNear(engine::Vector3 a, engine::Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}
}  // namespace

// World values are kept between changes: every change above a node that was read must show in
// its next read, and its version must move for readers that keep a copy.
TEST(SceneTree, WorldValuesFollowEveryChangeAboveANode) {
  TestHost t;
  const Chain k;
  SceneObject *root = k.root, *mid = k.mid, *other = k.other;
  engine::Transform* lt = k.leaf->transform();
  root->transform()->SetLocalPosition({1, 2, 0});
  mid->transform()->SetLocalPosition({3, 0, 0});
  lt->SetLocalPosition({0, 1, 0});
  const engine::Vector3 p{0.5f, -1, 0};
  auto check = [&](const char* what) {
    ExpectNear(lt->position(), WorldThroughParents(lt, {}), what);
    ExpectNear(lt->TransformPoint(p), WorldThroughParents(lt, p), what);
    ExpectNear(lt->InverseTransformPoint(lt->TransformPoint(p)), p, what);
  };
  check("moved only");
  std::uint32_t seen = lt->poseVersion();
  const std::function<void()> changes[] = {
      [&] { root->transform()->SetLocalEulerAngles({0, 0, 90}); },
      [&] { mid->transform()->SetLocalScale({2, 3, 1}); },
      [&] { root->transform()->SetLocalPosition({-4, 0, 0}); },
      [&] { lt->SetParent(other->transform()); },
      [&] { other->transform()->SetLocalEulerAngles({0, 0, 30}); },
      [&] { lt->SetParent(mid->transform(), false); },
  };
  const char* names[] = {"root turned", "mid scaled", "root moved", "re-parented", "new parent turned", "back"};
  for (int i = 0; i < 6; ++i) {
    changes[i]();
    EXPECT_NE(lt->poseVersion(), seen) << names[i];
    check(names[i]);
    seen = lt->poseVersion();
  }
  // Two changes above without a read in between: the version has moved all the same.
  root->transform()->SetLocalPosition({0, 0, 0});
  mid->transform()->SetLocalPosition({1, 1, 0});
  EXPECT_NE(lt->poseVersion(), seen);
  check("two changes unread");
  EXPECT_NEAR(lt->rotation().eulerAngles().z, 90, 1e-3);
  ExpectNear(lt->lossyScale(), {2, 3, 1}, "scale");
  // A zero scale maps the inverse to 0 on that axis, for the node and below it.
  mid->transform()->SetLocalScale({0, 1, 1});
  EXPECT_NEAR(mid->transform()->InverseTransformPoint({5, 5, 0}).x, 0, 1e-6);
  EXPECT_NEAR(lt->InverseTransformPoint({5, 5, 0}).x, -lt->localPosition().x, 1e-5);
}

// The active-in-hierarchy state is kept on each object: every change of an object's own state
// or of its place in the tree must reach everything below it.
TEST(SceneTree, ActiveInHierarchyFollowsEveryChangeAbove) {
  TestHost t;
  const Chain k;
  SceneObject *a = k.root, *b = k.mid, *c = k.leaf, *other = k.other;
  auto expect = [&](bool ea, bool eb, bool ec, const char* what) {
    EXPECT_EQ(a->activeInHierarchy(), ea) << what;
    EXPECT_EQ(b->activeInHierarchy(), eb) << what;
    EXPECT_EQ(c->activeInHierarchy(), ec) << what;
  };
  expect(true, true, true, "made");
  a->SetActive(false);
  expect(false, false, false, "root off");
  SceneObject* late = SceneObject::Create("late", c);
  EXPECT_FALSE(late->activeInHierarchy()) << "made under an inactive parent";
  b->SetActive(false);
  a->SetActive(true);
  expect(true, false, false, "root on, middle off");
  b->SetParent(other);
  expect(true, false, false, "middle moved while off");
  b->SetActive(true);
  expect(true, true, true, "middle on");
  EXPECT_TRUE(late->activeInHierarchy());
  other->SetActive(false);
  expect(true, false, false, "new parent off");
  c->SetParent(a);
  expect(true, false, true, "leaf moved out from under it");
  EXPECT_TRUE(late->activeInHierarchy());
  c->SetParent(nullptr);
  c->SetActive(false);
  c->SetParent(a);
  expect(true, false, false, "a leaf off stays off wherever it goes");
  EXPECT_FALSE(late->activeInHierarchy());
}

TEST(Scenes, UnloadDestroysItsObjectsButKeepsDontDestroyOnLoad) {
  Log log;
  TestHost t;
  auto& sm = t.host().sceneManager();
  engine::Scene* hall = sm.CreateScene("Hall");
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(sm.CreateScene("Hall"), nullptr);
  ASSERT_TRUE(sm.SetActiveScene(hall));
  SceneObject* kept = SceneObject::Create("MainController");
  SceneObject* keptChild = SceneObject::Create("GlobalUI", kept);
  kept->AddComponent<Probe>(&log, "kept");
  SceneObject* gone = SceneObject::Create("HallPanel");
  gone->AddComponent<Probe>(&log, "gone");
  engine::DontDestroyOnLoad(keptChild);  // applies to its root
  Ref<SceneObject> rk(keptChild), rg(gone);
  EXPECT_TRUE(sm.UnloadScene(hall));
  EXPECT_FALSE(rg);
  EXPECT_TRUE(rk);
  EXPECT_EQ(kept->scene(), sm.persistentScene());
  EXPECT_EQ(SceneObject::Find("GlobalUI"), keptChild);
  EXPECT_NE(sm.GetActiveScene(), nullptr);
  EXPECT_EQ(log, (Log{"kept.Awake", "kept.OnEnable", "gone.Awake", "gone.OnEnable", "gone.OnDisable", "gone.OnDestroy"}));
}

TEST(Scenes, MoveObjectBetweenScenes) {
  TestHost t;
  auto& sm = t.host().sceneManager();
  engine::Scene* first = sm.GetActiveScene();
  engine::Scene* game = sm.CreateScene("Game");
  SceneObject* o = SceneObject::Create("o");
  SceneObject* ch = SceneObject::Create("ch", o);
  EXPECT_FALSE(sm.MoveGameObjectToScene(ch, game));  // only roots move
  EXPECT_TRUE(sm.MoveGameObjectToScene(o, game));
  EXPECT_EQ(ch->scene(), game);
  EXPECT_EQ(first->rootCount(), 0);
  EXPECT_EQ(engine::FindObjectsOfType<engine::Transform>().size(), 0u);  // transforms are not listed
}

TEST(InputSnapshot, KeyEdgesAndTouchPhases) {
  TestHost t;
  auto& in = t.input();
  in.TapKey(engine::KeyCode::Escape);
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));  // not before the snapshot
  t.Step();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::Escape));
  t.Step();
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::Escape));
  t.Step();
  EXPECT_FALSE(engine::Input::GetKeyUp(engine::KeyCode::Escape));

  in.BeginTouch(3, {10, 10});
  t.Step();
  ASSERT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
  t.Step();
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
  in.MoveTouch(3, {15, 10});
  t.Step();
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
  EXPECT_EQ(engine::Input::GetTouch(0).deltaPosition, engine::Vector2(5, 0));
  in.EndTouch(3, {15, 10});
  t.Step();
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  t.Step();
  EXPECT_EQ(engine::Input::touchCount(), 0);
  EXPECT_EQ(engine::Input::GetTouch(5).fingerId, -1);  // out of range is harmless
  in.MoveTouch(9, {1, 1});                             // a move without a begin is dropped
  in.PressMouse(0);
  in.SetMousePosition({3, 4});
  t.Step();
  EXPECT_EQ(engine::Input::touchCount(), 0);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  EXPECT_EQ(engine::Input::mousePosition(), engine::Vector2(3, 4));
}

namespace {
// Records the clock at each frame and asks for the next frame at once where `asks` says so.
class FrameClockProbe : public engine::Component {
 public:
  std::function<bool(int)> asks;
  std::vector<double> times;
  // The clock's step from each frame to the next.
  std::vector<double> Gaps() const {
    std::vector<double> out;
    for (size_t i = 1; i < times.size(); ++i) out.push_back(times[i] - times[i - 1]);
    return out;
  }

 protected:
  void Update() override {
    times.push_back(engine::Host::Current().clock().Now());
    if (asks(static_cast<int>(times.size()) - 1)) engine::Host::Current().RunNextFrameAtOnce();
  }
};
}  // namespace

// A frame that asks for it starts the next one without the wait for the frame cap (the manual
// clock's sleep is that wait); the clock is not moved, so the next frame's time is what passed.
TEST(HostRun, AFrameMayStartTheNextWithoutTheFrameCapWait) {
  TestHost t;
  auto* probe = engine::SceneObject::Create("probe")->AddComponent<FrameClockProbe>();
  probe->asks = [](int frame) { return frame == 1 || frame == 2 || frame == 5; };
  EXPECT_EQ(t.host().Run({8, 0}), 8);
  const double cap = 1.0 / 30;
  std::vector<double> gaps = probe->Gaps();
  ASSERT_EQ(gaps.size(), 7u);
  for (size_t i = 0; i < gaps.size(); ++i)
    EXPECT_NEAR(gaps[i], probe->asks(static_cast<int>(i)) ? 0.0 : cap, 1e-9) << "after frame " << i;
}

// Asking every frame cannot make the loop a busy wait: one frame in kMaxFramesAtOnce + 1 waits.
TEST(HostRun, FramesAtOnceInARowAreBounded) {
  TestHost t;
  auto* probe = engine::SceneObject::Create("probe")->AddComponent<FrameClockProbe>();
  probe->asks = [](int) { return true; };
  const int n = engine::Host::kMaxFramesAtOnce;
  t.host().Run({2 * (n + 1) + 1, 0});
  std::vector<double> gaps = probe->Gaps();
  ASSERT_EQ(gaps.size(), static_cast<size_t>(2 * (n + 1)));
  for (size_t i = 0; i < gaps.size(); ++i)
    EXPECT_NEAR(gaps[i], static_cast<int>(i) % (n + 1) == n ? 1.0 / 30 : 0.0, 1e-9) << "after frame " << i;
}

namespace {
// Records the clock at each frame; asks for its wait to end on the frame wake, and signals the
// wake (as another thread would), where the table says so.
class FrameWakeProbe : public engine::Component {
 public:
  struct Row {
    bool asks, signals;
  };
  std::vector<Row> rows;
  std::vector<double> times;

 protected:
  void Update() override {
    engine::Host& host = engine::Host::Current();
    const Row row = rows[times.size()];
    times.push_back(host.clock().Now());
    if (row.asks) host.RunNextFrameOnWake();
    if (row.signals) host.frameWake()->Signal();
  }
};
}  // namespace

// A frame that waits for an answer starts the next one when the wake is signalled; a signal
// does not shorten the wait of a frame that did not ask, nor carry over into a later frame.
TEST(HostRun, AFrameWaitingForAnAnswerEndsItsWaitWhenSignalled) {
  TestHost t;
  auto* probe = engine::SceneObject::Create("probe")->AddComponent<FrameWakeProbe>();
  const double cap = 1.0 / 30;
  struct Case {
    FrameWakeProbe::Row row;
    double gapAfter;
  };
  const Case cases[] = {
      {{true, true}, 0},       // asked and answered
      {{true, false}, cap},    // asked, no answer: the cap
      {{false, true}, cap},    // answered unasked: the cap
      {{true, false}, cap},    // the earlier signal was dropped when this frame began
      {{false, false}, cap},
      {{true, true}, 0},
      {{false, false}, cap},
  };
  for (const Case& c : cases) probe->rows.push_back(c.row);
  probe->rows.push_back({false, false});
  const int frames = static_cast<int>(std::size(cases)) + 1;
  EXPECT_EQ(t.host().Run({frames, 0}), frames);
  ASSERT_EQ(probe->times.size(), static_cast<size_t>(frames));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(probe->times[i + 1] - probe->times[i], cases[i].gapAfter, 1e-9) << "after frame " << i;
}

TEST(HostRun, StopsAtTheFrameLimitOnTheManualClock) {
  TestHost t;
  EXPECT_EQ(t.host().Run({7, 0}), 7);
  EXPECT_EQ(engine::Time::frameCount(), 7);
  t.backend().RequestClose();
  EXPECT_EQ(t.host().Run({100, 0}), 1);
  EXPECT_TRUE(engine::Application::isQuitting());
}
