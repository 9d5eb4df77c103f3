#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Graphic.h"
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
  const Case cases[] = {{Ease::Linear, 0.5f}, {Ease::InQuad, 0.25f}, {Ease::OutQuad, 0.75f}, {Ease::InOutQuad, 0.5f}};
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

}  // namespace
