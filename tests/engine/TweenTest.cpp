#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestHost.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/UITools.h"

using engine::SceneObject;
using engine::testing::TestHost;
using engine::tween::Ease;
using engine::tween::TweenHandle;
using engine::tween::TweenManager;
using engine::ui::Image;

namespace {

// Frames of 0.25 s so a one-second tween ends on the fourth tween phase.
class TweenTest : public ::testing::Test {
 protected:
  std::vector<std::string> log_;
  TestHost host_{0.25};

  Image* MakeImage(engine::Color color) {
    auto* image = SceneObject::Create("img")->AddComponent<Image>();
    image->SetColor(color);
    return image;
  }

  // A plain float tween on `value_`.
  TweenHandle FloatTween(float end, float duration) {
    return engine::tween::To([this] { return value_; }, [this](float v) { value_ = v; }, end, duration);
  }
  float value_ = 0;
};

TEST_F(TweenTest, FadeReachesEndAlphaInStepsKeepingRgb) {
  Image* image = MakeImage({0.2f, 0.4f, 0.6f, 1.f});
  TweenHandle t = ImageEx::DOFade(image, 0.f, 1.f);
  ASSERT_TRUE(t);
  const float expected[] = {0.75f, 0.5f, 0.25f, 0.f};
  for (float a : expected) {
    host_.Step();
    engine::Color c = image->color();
    EXPECT_NEAR(c.a, a, 1e-5f);
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
  }
  EXPECT_EQ(image->color().a, 0.f);  // exact end value, not an accumulated one
  EXPECT_FALSE(t->IsActive());
  EXPECT_TRUE(t->IsComplete());
  image->SetColor({0.2f, 0.4f, 0.6f, 0.9f});
  host_.Step();
  EXPECT_FLOAT_EQ(image->color().a, 0.9f);  // an ended tween writes no more
  EXPECT_EQ(ImageEx::DOFade(nullptr, 0.f, 1.f), nullptr);
}

TEST_F(TweenTest, ZeroOrNegativeDurationSetsEndAtNextPhase) {
  for (float duration : {0.f, -1.f}) {
    Image* image = MakeImage({1, 1, 1, 1});
    bool done = false;
    ImageEx::DOFade(image, 0.3f, duration)->OnComplete([&] { done = true; });
    EXPECT_FLOAT_EQ(image->color().a, 1.f);  // nothing until the tween phase
    host_.Step();
    EXPECT_FLOAT_EQ(image->color().a, 0.3f) << duration;
    EXPECT_TRUE(done);
  }
}

TEST(TweenEase, ValuesAtHalfAndEnds) {
  struct Case {
    Ease ease;
    float half;
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f}, {Ease::InQuad, 0.25f}, {Ease::OutQuad, 0.75f}, {Ease::InOutQuad, 0.5f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(engine::tween::Evaluate(c.ease, 0.5f), c.half) << static_cast<int>(c.ease);
    EXPECT_FLOAT_EQ(engine::tween::Evaluate(c.ease, 0.f), 0.f);
    EXPECT_FLOAT_EQ(engine::tween::Evaluate(c.ease, 1.f), 1.f);
    EXPECT_FLOAT_EQ(engine::tween::Evaluate(c.ease, 2.f), 1.f);  // clamped
  }
  EXPECT_FLOAT_EQ(engine::tween::Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(engine::tween::Evaluate(Ease::InOutQuad, 0.75f), 0.875f);
}

TEST_F(TweenTest, EaseShapesTheTweenAndStartIsReadAtFirstPhase) {
  value_ = 0;
  TweenHandle t = FloatTween(10.f, 1.f);
  t->SetEase(Ease::InQuad);
  value_ = 2;  // set before the first phase: this is the start
  host_.Step(2);
  EXPECT_NEAR(value_, 2 + 8 * 0.25f, 1e-5f);
  host_.Step(2);
  EXPECT_FLOAT_EQ(value_, 10.f);
}

TEST_F(TweenTest, OnCompleteRunsOnce) {
  int completes = 0;
  FloatTween(1.f, 0.5f)->OnComplete([&] { ++completes; });
  host_.Step(10);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(TweenManager::Instance().activeCount(), 0u);
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  struct Case {
    bool complete;
    float value;
    int completes;
  };
  for (const Case& c : {Case{false, 2.5f, 0}, Case{true, 10.f, 1}}) {
    value_ = 0;
    int completes = 0;
    TweenHandle t = FloatTween(10.f, 1.f);
    t->OnComplete([&] { ++completes; });
    host_.Step();
    t->Kill(c.complete);
    EXPECT_FLOAT_EQ(value_, c.value);
    EXPECT_EQ(completes, c.completes);
    t->Kill(true);  // a second kill does nothing
    host_.Step(5);
    EXPECT_FLOAT_EQ(value_, c.value) << c.complete;
    EXPECT_EQ(completes, c.completes);
    EXPECT_FALSE(t->IsActive());
  }
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
  Image* image = MakeImage({1, 1, 1, 1});
  int completes = 0;
  TweenHandle t = ImageEx::DOFade(image, 0.f, 1.f);
  t->OnComplete([&] { ++completes; });
  host_.Step();
  engine::Destroy(image->gameObject());
  host_.Step(6);  // the image is freed; ASan catches any write to it
  t->Kill(true);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(t->IsComplete());
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  float second = 0;
  TweenHandle other = FloatTween(5.f, 10.f);
  TweenHandle chained;
  TweenHandle first = engine::tween::To([] { return 0.f; }, [](float) {}, 1.f, 0.5f);
  first->OnComplete([&] {
    log_.push_back("first done");
    other->Kill();
    chained = engine::tween::To([&] { return second; }, [&](float v) { second = v; }, 1.f, 0.5f);
    chained->OnComplete([&] { log_.push_back("chained done"); });
  });
  host_.Step(2);
  EXPECT_EQ(log_, std::vector<std::string>{"first done"});
  EXPECT_FALSE(other->IsActive());
  EXPECT_EQ(second, 0.f);  // the new tween starts at the next phase
  host_.Step(2);
  EXPECT_FLOAT_EQ(second, 1.f);
  EXPECT_EQ(log_, (std::vector<std::string>{"first done", "chained done"}));
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersGoOn) {
  engine::Console::Capture capture;
  engine::tween::To([] { return 0.f; }, [](float) { throw std::runtime_error("boom"); }, 1.f, 1.f);
  FloatTween(1.f, 0.5f);
  host_.Step(2);
  EXPECT_FLOAT_EQ(value_, 1.f);
  EXPECT_TRUE(capture.Contains("boom"));
}

// ---- sequences and component tweens ----

// Frames of 0.25 s: a coin's hop (up, down) and a wait, then a flight, then the callback.
TEST_F(TweenTest, SequenceRunsStepsInOrderAndCompletesOnce) {
  auto* coin = SceneObject::Create("coin")->transform();
  coin->SetPosition({0, 0, 0});
  auto seq = engine::tween::NewSequence();
  seq->AppendInterval(0.5f)
      .Append(engine::tween::DOMoveY(coin, 1.f, 0.5f))
      .Append(engine::tween::DOMoveY(coin, 0.f, 0.5f))
      .AppendCallback([&] { log_.push_back("landed"); })
      .Append(engine::tween::DOMove(coin, {4, 0, 0}, 1.f))
      .OnComplete([&] { log_.push_back("done"); });
  EXPECT_EQ(TweenManager::Instance().activeCount(), 1u);  // steps run only through their sequence
  std::vector<float> ys, xs;
  for (int i = 0; i < 10; ++i) {
    host_.Step();
    ys.push_back(coin->position().y);
    xs.push_back(coin->position().x);
  }
  const std::vector<float> wantY = {0, 0, 0.5f, 1, 0.5f, 0, 0, 0, 0, 0};
  const std::vector<float> wantX = {0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
  for (size_t i = 0; i < ys.size(); ++i) {
    EXPECT_NEAR(ys[i], wantY[i], 1e-5f) << i;
    EXPECT_NEAR(xs[i], wantX[i], 1e-5f) << i;
  }
  EXPECT_EQ(log_, (std::vector<std::string>{"landed", "done"}));
  EXPECT_FALSE(seq->IsActive());
  EXPECT_TRUE(seq->IsComplete());
}

TEST_F(TweenTest, InsertAndJoinRunTogether) {
  auto* t = SceneObject::Create("a")->transform();
  auto seq = engine::tween::NewSequence();
  seq->Append(engine::tween::DOLocalMove(t, {2, 0, 0}, 1.f))
      .Join(engine::tween::DOScale(t, 3.f, 1.f))
      .Insert(0.5f, engine::tween::DOLocalRotate(t, {0, 0, 90}, 0.5f));
  host_.Step(2);
  EXPECT_NEAR(t->localPosition().x, 1.f, 1e-5f);
  EXPECT_NEAR(t->localScale().x, 2.f, 1e-5f);
  EXPECT_NEAR(t->localEulerAngles().z, 0.f, 1e-3f);
  host_.Step(2);
  EXPECT_NEAR(t->localPosition().x, 2.f, 1e-5f);
  EXPECT_NEAR(t->localScale().y, 3.f, 1e-5f);
  EXPECT_NEAR(t->localEulerAngles().z, 90.f, 1e-3f);
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, LoopsReplayFromTheStartAndForeverNeverCompletes) {
  struct Case {
    int loops;
    int frames;
    float value;
    bool active;
  };
  // A 0.5 s tween from 0 to 1 in 0.25 s frames.
  for (Case c : {Case{2, 3, 0.5f, true}, Case{2, 4, 1.f, false}, Case{-1, 9, 0.5f, true}}) {
    value_ = 0;
    int completes = 0;
    TweenHandle t = FloatTween(1.f, 0.5f);
    t->SetLoops(c.loops).OnComplete([&] { ++completes; });
    host_.Step(c.frames);
    EXPECT_NEAR(value_, c.value, 1e-5f) << c.loops << " " << c.frames;
    EXPECT_EQ(t->IsActive(), c.active);
    EXPECT_EQ(completes, c.active ? 0 : 1);
    t->Kill();
  }
  // A looping sequence fires its callbacks on every pass.
  int calls = 0;
  auto seq = engine::tween::NewSequence();
  seq->AppendInterval(0.5f).AppendCallback([&] { ++calls; }).SetLoops(3);
  host_.Step(6);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, RestartGoesBackToTheBeginningWaitIncluded) {
  auto* group = SceneObject::Create("notice")->AddComponent<engine::ui::CanvasGroup>();
  int hides = 0;
  auto seq = engine::tween::NewSequence();
  seq->AppendInterval(0.5f).Append(engine::tween::DOFade(group, 0.f, 0.5f)).OnComplete([&] { ++hides; });
  host_.Step(3);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
  EXPECT_TRUE(seq->IsPlaying());
  EXPECT_TRUE(seq->Restart());
  EXPECT_FLOAT_EQ(group->alpha, 1.f);  // the step's start value is written back
  host_.Step(2);
  EXPECT_FLOAT_EQ(group->alpha, 1.f);  // waiting again
  host_.Step(2);
  EXPECT_FLOAT_EQ(group->alpha, 0.f);
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(seq->IsPlaying());
  EXPECT_FALSE(seq->Restart());  // an ended sequence stays ended
}

TEST_F(TweenTest, SequenceEndsSilentlyWhenAStepTargetGoesOrThePoolKillsIt) {
  for (bool destroy : {true, false}) {
    auto* object = SceneObject::Create("effect");
    auto* child = SceneObject::Create("label", object)->AddComponent<engine::ui::RectTransform>();
    int completes = 0;
    auto seq = engine::tween::NewSequence();
    seq->Append(engine::tween::DOHeight(child, 50.f, 1.f)).AppendCallback([&] { ++completes; });
    seq->OnComplete([&] { ++completes; });
    host_.Step();
    if (destroy) {
      engine::Destroy(object);
    } else {
      // Recycled: kept alive but handed back to the pool, which kills what runs on it.
      object->SetActive(false);
      EXPECT_EQ(engine::tween::KillTweensOf(object), 1);
    }
    host_.Step(6);
    EXPECT_FALSE(seq->IsActive()) << destroy;
    EXPECT_EQ(completes, 0) << destroy;
    if (!destroy) EXPECT_NEAR(child->sizeDelta().y, 100 + (50 - 100) * 0.25f, 1e-4f);
  }
}

TEST_F(TweenTest, UnscaledTweensIgnoreTimeScaleAndWidthKeepsHeight) {
  auto* rect = SceneObject::Create("column")->AddComponent<engine::ui::RectTransform>();
  rect->SetSizeDelta({40, 0});
  engine::Time::SetTimeScale(0);
  engine::tween::DOHeight(rect, 100.f, 1.f)->SetUpdate(true);
  TweenHandle scaled = engine::tween::DOWidth(rect, 80.f, 1.f);
  host_.Step(2);
  EXPECT_NEAR(rect->sizeDelta().y, 50.f, 1e-4f);
  EXPECT_NEAR(rect->sizeDelta().x, 40.f, 1e-4f);
  engine::Time::SetTimeScale(1);
}

TEST_F(TweenTest, KillingASequenceWithCompleteJumpsEveryStepToItsEnd) {
  auto* t = SceneObject::Create("column")->transform();
  for (bool complete : {true, false}) {
    t->SetLocalPosition({0, 0, 0});
    log_.clear();
    auto seq = engine::tween::NewSequence();
    seq->Append(engine::tween::DOLocalMoveY(t, 5.f, 1.f))
        .AppendInterval(1.f)
        .AppendCallback([&] { log_.push_back("hide"); })
        .OnComplete([&] { log_.push_back("done"); });
    host_.Step();
    seq->Kill(complete);
    host_.Step(10);
    EXPECT_FLOAT_EQ(t->localPosition().y, complete ? 5.f : 1.25f) << complete;
    EXPECT_EQ(log_, complete ? (std::vector<std::string>{"hide", "done"}) : std::vector<std::string>{})
        << complete;
  }
}

TEST_F(TweenTest, SetterThatKillsItsOwnTweenKeepsItsCapturesWhileRunning) {
  TweenHandle self;
  std::string seen;
  std::string name(64, 'x');  // on the heap, so a freed capture shows under the sanitizer
  self = engine::tween::To([] { return 0.f; },
                           [&self, &seen, name](float) {
                             self->Kill();
                             seen = name;
                           },
                           1.f, 1.f);
  host_.Step();
  EXPECT_EQ(seen, name);
  EXPECT_FALSE(self->IsActive());
}

TEST_F(TweenTest, NestedOrStartedTweensAreRefused) {
  engine::Console::Capture capture;
  TweenHandle step = FloatTween(1.f, 1.f);
  auto a = engine::tween::NewSequence();
  auto b = engine::tween::NewSequence();
  a->Append(step);
  b->Append(step);  // already in a
  TweenHandle running = FloatTween(1.f, 1.f);
  host_.Step();
  b->Append(running);  // already began
  a->Append(a);
  EXPECT_EQ(a->stepCount(), 1u);
  EXPECT_EQ(b->stepCount(), 0u);
  EXPECT_TRUE(capture.Contains("cannot be added"));
}

}  // namespace

namespace {

// A handle kept after its tween ended reaches nothing else: the tweens started after it (which
// may reuse the memory of earlier ones) are neither killed, paused nor restarted through it.
TEST_F(TweenTest, AKeptHandleOfAnEndedTweenTouchesNoLaterTween) {
  auto* t = SceneObject::Create("coin")->transform();
  TweenHandle old = engine::tween::DOMoveX(t, 1.f, 0.25f);
  for (int i = 0; i < 3; ++i) engine::tween::DOMoveY(t, 9.f, 0.25f);  // ended and dropped
  host_.Step(2);
  ASSERT_FALSE(old->IsActive());
  ASSERT_TRUE(old->IsComplete());
  std::vector<TweenHandle> later;
  for (int i = 0; i < 8; ++i) later.push_back(engine::tween::DOMoveY(t, 4.f, 1.f));
  host_.Step();
  old->Kill(true);
  old->Pause();
  EXPECT_FALSE(old->Restart());
  EXPECT_FALSE(old->IsActive());
  for (const auto& l : later) {
    EXPECT_NE(l.get(), old.get());
    EXPECT_TRUE(l->IsPlaying());
  }
  host_.Step(3);
  EXPECT_FLOAT_EQ(t->position().y, 4.f);
  EXPECT_FLOAT_EQ(t->position().x, 1.f);
}

// KillTweensOf finds an object's tweens through what they write: the object itself, its
// components, its children's, a sequence whose step (or nested sequence's step) writes there,
// a sequence targeted after it started. Others' tweens run on; the kills go in starting order.
TEST_F(TweenTest, KillTweensOfEndsWhatWritesInsideTheObjectOnly) {
  auto* root = SceneObject::Create("effect");
  auto* child = SceneObject::Create("label", root);
  auto* sibling = SceneObject::Create("other");
  auto* rect = child->AddComponent<engine::ui::RectTransform>();

  auto own = engine::tween::DOMoveX(root->transform(), 3.f, 1.f);
  auto deep = engine::tween::DOHeight(rect, 50.f, 1.f);
  auto targeted = engine::tween::NewSequence();
  targeted->SetTarget(engine::Ref<engine::Object>(root));
  targeted->AppendInterval(2.f);
  auto outer = engine::tween::NewSequence();
  auto inner = engine::tween::NewSequence();
  outer->AppendInterval(0.5f);
  inner->Append(engine::tween::DOMoveY(child->transform(), 2.f, 1.f));
  outer->Append(inner);  // the step was added before its sequence was nested
  auto others = engine::tween::DOMoveX(sibling->transform(), 3.f, 1.f);
  auto plain = FloatTween(1.f, 1.f);
  using Tweens = std::initializer_list<engine::tween::Tween*>;
  for (auto* s : Tweens{own.get(), deep.get(), targeted.get()})
    s->OnComplete([this, s, own, deep] { log_.push_back(s == own.get() ? "own" : s == deep.get() ? "deep" : "seq"); });
  host_.Step();

  EXPECT_EQ(engine::tween::KillTweensOf(rect), 1);  // a component: the tweens writing to it
  EXPECT_FALSE(deep->IsActive());
  EXPECT_EQ(engine::tween::KillTweensOf(root, true), 3);
  EXPECT_EQ(log_, (std::vector<std::string>{"own", "seq"}));
  for (auto* t : Tweens{own.get(), targeted.get(), outer.get()}) EXPECT_FALSE(t->IsActive());
  EXPECT_FLOAT_EQ(root->transform()->position().x, 3.f);
  EXPECT_TRUE(others->IsActive());
  EXPECT_TRUE(plain->IsActive());
  EXPECT_EQ(engine::tween::KillTweensOf(root), 0);
  EXPECT_EQ(TweenManager::Instance().activeCount(), 2u);
}

// Ending tweens from inside a kill (a completion that kills everything, or the same object's
// tweens again) leaves every tween ended once and nothing dangling.
TEST_F(TweenTest, KillsFromInsideAKillEndEachTweenOnce) {
  auto* root = SceneObject::Create("effect");
  int completes = 0;
  std::vector<TweenHandle> tweens;
  for (int i = 0; i < 4; ++i) {
    tweens.push_back(engine::tween::DOMoveX(root->transform(), 1.f, 1.f));
    tweens.back()->OnComplete([&, i] {
      ++completes;
      if (i == 0) engine::tween::KillTweensOf(root, true);
      if (i == 1) TweenManager::Instance().KillAll();
    });
  }
  host_.Step();
  engine::tween::KillTweensOf(root, true);
  EXPECT_EQ(completes, 2);
  for (const auto& t : tweens) EXPECT_FALSE(t->IsActive());
  host_.Step();
  EXPECT_EQ(TweenManager::Instance().activeCount(), 0u);
}

// A step whose target a step before it destroyed in the same phase writes nothing more.
TEST_F(TweenTest, AStepWritesNothingOnceAnEarlierStepDestroyedItsTarget) {
  auto* victim = SceneObject::Create("victim");
  using engine::tween::Tween;
  int reads = 0, writes = 0;
  auto write = engine::tween::MakeTween(Tween::ValueGetter([&] {
                                          ++reads;
                                          return Tween::Value{};
                                        }),
                                        Tween::ValueSetter([&](const Tween::Value&) { ++writes; }),
                                        Tween::Value{1, 0, 0, 0}, 1, 1.f);
  write->SetTarget(engine::Ref<engine::Object>(victim->transform()));
  auto seq = engine::tween::NewSequence();
  seq->AppendCallback([victim] { engine::DestroyImmediate(victim); });
  seq->Join(write);
  host_.Step(3);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(writes, 0);
  EXPECT_FALSE(seq->IsActive());
}

}  // namespace

namespace {

// A sequence ends silently once the target of a running step is gone, however the step came in:
// appended to a nested sequence after it was nested, or given its target after it joined. A
// step that was killed on its own no longer counts.
TEST_F(TweenTest, ASequenceEndsWhenARunningStepsTargetGoesHoweverTheStepJoined) {
  enum Case { LateNestedStep, LateTarget, KilledStep };
  for (Case c : {LateNestedStep, LateTarget, KilledStep}) {
    auto* keep = SceneObject::Create("keep");
    auto* victim = SceneObject::Create("victim");
    auto outer = engine::tween::NewSequence();
    outer->Append(engine::tween::DOMoveX(keep->transform(), 5.f, 2.f));
    TweenHandle step;
    if (c == LateNestedStep) {
      auto inner = engine::tween::NewSequence();
      outer->Join(inner);
      step = engine::tween::DOMoveY(victim->transform(), 5.f, 2.f);
      inner->Append(step);
    } else {
      step = FloatTween(1.f, 2.f);
      outer->Join(step);
      step->SetTarget(engine::Ref<engine::Object>(victim->transform()));
    }
    host_.Step();
    if (c == KilledStep) step->Kill();
    engine::Destroy(victim);
    host_.Step(2);
    EXPECT_EQ(outer->IsActive(), c == KilledStep) << c;
    EXPECT_FALSE(outer->IsComplete()) << c;
  }
}

}  // namespace

namespace {

// Steps played out are passed over, but a step a callback places before them still plays (at
// the next phase), and every step plays again in the next loop.
TEST_F(TweenTest, AStepPlacedBeforePlayedOutStepsStillPlaysAndLoopsReplayAll) {
  auto seq = engine::tween::NewSequence();
  bool inserted = false;
  seq->AppendCallback([this] { log_.push_back("a"); });
  seq->Append(FloatTween(1.f, 0.5f));
  seq->AppendCallback([this] { log_.push_back("c"); });
  seq->AppendInterval(0.25f);
  seq->AppendCallback([this, &inserted, s = seq.get()] {
    log_.push_back("b");
    if (!std::exchange(inserted, true)) s->InsertCallback(0.25f, [this] { log_.push_back("early"); });
  });
  seq->AppendInterval(0.75f);
  seq->SetLoops(2);
  host_.Step(12);
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "c", "b", "early", "a", "early", "c", "b"}));
  EXPECT_TRUE(seq->IsComplete());
}

}  // namespace

namespace {

// A position step handed over as a temporary is run by its sequence itself; one the caller
// keeps stays a tween of its own. Both play alike, frame by frame: loops replay from the start
// first read, a relative end is taken from that start, Restart and Kill(true) write what the
// tween would.
TEST_F(TweenTest, MovesRunByTheSequencePlayAsKeptStepsDo) {
  enum Ending { PlayOut, Restart, KillComplete };
  for (Ending ending : {PlayOut, Restart, KillComplete}) {
    std::vector<engine::Vector3> path[2];
    for (int kept = 0; kept < 2; ++kept) {
      engine::Transform* t = SceneObject::Create("mover")->transform();
      t->SetPosition({1, 1, 0});
      auto seq = engine::tween::NewSequence();
      auto add = [&](TweenHandle h, int how) {
        TweenHandle keep = kept ? h : nullptr;
        if (how == 0) seq->Append(kept ? keep : std::move(h));
        if (how == 1) seq->Join(kept ? keep : std::move(h));
        if (how == 2) seq->Insert(0.25f, kept ? keep : std::move(h));
      };
      add(engine::tween::DOMoveY(t, 3.f, 0.5f), 0);
      TweenHandle right = engine::tween::DOMoveX(t, 2.f, 0.5f);
      right->SetRelative().SetEase(Ease::OutQuad);
      add(std::move(right), 0);
      add(engine::tween::DOLocalMoveY(t, -1.f, 0.25f), 1);
      add(engine::tween::DOMoveX(t, -1.f, 0.25f), 2);
      seq->SetLoops(2);
      for (int f = 0; f < 10; ++f) {
        host_.Step();
        if (ending == Restart && f == 3) seq->Restart();
        if (ending == KillComplete && f == 5) seq->Kill(true);
        path[kept].push_back(t->position());
      }
    }
    ASSERT_EQ(path[0].size(), path[1].size());
    for (std::size_t f = 0; f < path[0].size(); ++f) {
      EXPECT_NEAR(path[0][f].x, path[1][f].x, 1e-5) << ending << " frame " << f;
      EXPECT_NEAR(path[0][f].y, path[1][f].y, 1e-5) << ending << " frame " << f;
    }
    EXPECT_NE(path[1][1].y, path[1][0].y) << ending;  // it moved
  }
}

}  // namespace

namespace {

// A host's tweens end with it: the next host (the next scene run, or the next test in the
// same process) neither counts them nor finds them for its own objects.
TEST(TweenHosts, TheTweensOfAHostThatIsGoneAreNotCountedByTheNext) {
  float value = 0, whenGone = 0;
  {
    TestHost first(0.25);
    auto* old = SceneObject::Create("old");
    engine::tween::DOMoveX(old->transform(), 3.f, 10.f);
    engine::tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1.f, 10.f);
    first.Step();
    EXPECT_EQ(TweenManager::Instance().activeCount(), 2u);
    whenGone = value;
  }
  TestHost second(0.25);
  EXPECT_EQ(TweenManager::Instance().activeCount(), 0u);
  auto* fresh = SceneObject::Create("fresh");
  EXPECT_EQ(engine::tween::KillTweensOf(fresh), 0);
  engine::tween::DOMoveX(fresh->transform(), 3.f, 1.f);
  EXPECT_EQ(TweenManager::Instance().activeCount(), 1u);
  second.Step(5);
  EXPECT_FLOAT_EQ(fresh->transform()->position().x, 3.f);
  EXPECT_EQ(value, whenGone);
}

}  // namespace
