/*
 * Plays animation clips and state machines on small scene objects and reads back state names,
 * transforms, colours and logged calls. One fixture parses its controller from a string; the other
 * loads controllers from package files through a template, so that load errors can be checked.
 * Handlers registered on components append to a shared log, which makes the order and number of
 * clip events comparable. Parameters are set first and acted on in a later host step, so most
 * state checks follow a Step call. The nested-event and renderer tests drive a ClipPlayer by hand,
 * without stepping the host.
 */
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/io/Template.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestHost.h"
#include "templates/PackageFixture.h"

using engine::Animator;
using engine::AnimatorController;
using engine::SceneObject;
using engine::testing::TestHost;

namespace {

// A gun: idle until "fire", the fire clip calls "Shot" half-way and goes back when played;
// a fish: swims while "HP" > 0, dies from any state on "die" and stays dead.
const char* kController = R"({
  "parameters": [{"name": "fire", "type": "trigger"}, {"name": "HP", "type": "int", "default": 2},
                 {"name": "die", "type": "bool"}, {"name": "speed", "type": "float"}],
  "clips": {
    "idle": {"length": 1, "loop": true},
    "fire": {"length": 1, "events": [{"time": 0.5, "method": "Shot", "argument": "bang"}],
             "tracks": [{"property": "scale", "keys": [[0, 1, 1, 1], [1, 3, 3, 1]]}]},
    "dead": {"length": 1, "tracks": [{"property": "color", "keys": [[0, 1, 1, 1, 1], [1, 1, 0, 0, 0]]}],
             "events": [{"time": 1, "method": "Gone"}]}
  },
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Fire", "clip": "fire"}, {"name": "Dead", "clip": "dead"}],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Idle", "to": "Fire", "conditions": [{"parameter": "fire", "mode": "if"},
                                                 {"parameter": "HP", "mode": "greater", "threshold": 0}]},
    {"from": "Fire", "to": "Idle", "exitTime": 1},
    {"from": "Any", "to": "Dead", "conditions": [{"parameter": "die", "mode": "if"}]}
  ]})";

// gtest builds a new fixture object for each test, so the log and the host start fresh every time.
class AnimatorTest : public ::testing::Test {
 protected:
  // Declared before host_ and so destroyed after it: the handlers below capture this and push
  // here, and the log must outlive whatever can still call them.
  std::vector<std::string> log_;
  // 0.25 s is exact in binary and divides the clip lengths and event times evenly: four steps are
  // one pass of a 1 s clip, with no rounding drift at the event times.
  TestHost host_{0.25};

  // Builds the gun with two renderers. The first is what the colour track is checked on; the
  // second only receives events, which shows that an event reaches components other than the
  // Animator. The controller is set last, when the handlers are in place.
  Animator* Make() {
    std::vector<std::string> errors;
    auto controller =
        AnimatorController::Parse(nlohmann::json::parse(kController), "Anim/Gun.controller", errors);
    // The message guards front() because calling it on an empty vector is undefined.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    auto* o = SceneObject::Create("gun");
    sprite_ = o->AddComponent<engine::SpriteRenderer>();
    auto* receiver = o->AddComponent<engine::SpriteRenderer>();
    // RegisterMessage takes a handler with the event's argument, RegisterMethod one without. The
    // clip's "bang" therefore arrives here and is logged as "Shot bang".
    receiver->RegisterMessage("Shot", [this](const std::string& arg) { log_.push_back("Shot " + arg); });
    receiver->RegisterMethod("Gone", [this] { log_.push_back("Gone"); });
    auto* a = o->AddComponent<Animator>();
    a->SetController(controller);
    return a;
  }
  engine::SpriteRenderer* sprite_ = nullptr;
};

// The first step enters Fire at clip time 0. Four more steps bring it to 1.0, which passes the
// event at 0.5 and meets exitTime 1.
TEST_F(AnimatorTest, TriggerIsUsedUpByTheTransitionThatTakesIt) {
  Animator* a = Make();
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->SetTrigger("fire");
  host_.Step();
  EXPECT_EQ(a->currentStateName(), "Fire");
  EXPECT_FALSE(a->GetBool("fire"));  // consumed
  host_.Step(4);                     // the clip plays out, exit time 1
  EXPECT_EQ(a->currentStateName(), "Idle");
  host_.Step(4);
  EXPECT_EQ(a->currentStateName(), "Idle");  // no second shot without a second trigger
  EXPECT_EQ(log_, std::vector<std::string>{"Shot bang"});
}

// HP starts at 2, so it has to be set to 0 to block the second condition. The trigger must outlive
// the three blocked steps, because it is not set again before HP becomes 1.
TEST_F(AnimatorTest, ConditionsMustAllHoldAndAnTriggerWaitsUntilTheyDo) {
  Animator* a = Make();
  a->SetInteger("HP", 0);
  a->SetTrigger("fire");
  host_.Step(3);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_TRUE(a->GetBool("fire"));  // still set: nothing took it
  a->SetInteger("HP", 1);
  host_.Step();
  EXPECT_EQ(a->currentStateName(), "Fire");
}

// Follows the clip times exactly, because the interpolated values depend on them: entering a state
// takes one step and leaves its clip at 0, and each later step adds 0.25 s.
TEST_F(AnimatorTest, AnyStateTransitionAndClipTracksAndEndEvent) {
  Animator* a = Make();
  a->SetTrigger("fire");
  host_.Step(2);  // Fire, half-way: scale 1 -> 3 at 0.25 s in
  // The x scale runs from 1 to 3 over 1 s, so at 0.25 s it is 1 + 2 * 0.25 = 1.5.
  EXPECT_NEAR(a->transform()->localScale().x, 1.5f, 1e-4f);
  a->SetBool("die", true);
  host_.Step();
  EXPECT_EQ(a->currentStateName(), "Dead");
  // "die" is a bool and stays true, so the any-state condition holds on each of these steps.
  // Re-entering would restart the clip and spoil the alpha below, which at 0.5 s is half-way from
  // 1 to 0.
  host_.Step(2);
  EXPECT_EQ(a->currentStateName(), "Dead");  // any-state does not re-enter the state it is in
  EXPECT_NEAR(sprite_->color().a, 0.5f, 1e-4f);
  // The clip reaches its end at 1 s on the second of these steps; the third runs past it to show
  // that the end event is not repeated.
  host_.Step(3);
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.back(), "Gone");
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "Gone"), 1);  // a clip that does not loop ends once
}

// A trigger set while the Animator is disabled is kept, and the first step after enabling acts on
// it. Parameter names are case-sensitive, and a call with an unknown name or the wrong type logs a
// message and leaves the values alone.
TEST_F(AnimatorTest, DisabledAnimatorHoldsAndUnknownParametersAreLogged) {
  // Must exist before the faulty calls, since the last two checks look for their messages in it.
  engine::Console::Capture capture;
  Animator* a = Make();
  EXPECT_TRUE(a->HasParameter("HP"));
  EXPECT_FALSE(a->HasParameter("hp"));
  a->SetEnabled(false);
  a->SetTrigger("fire");
  host_.Step(3);
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->SetEnabled(true);
  host_.Step();
  EXPECT_EQ(a->currentStateName(), "Fire");
  a->SetInteger("nope", 1);
  a->SetBool("HP", true);  // wrong type: nothing changes
  EXPECT_EQ(a->GetInteger("HP"), 2);
  EXPECT_TRUE(capture.Contains("no parameter nope"));
  EXPECT_TRUE(capture.Contains("parameter HP has another type"));
}

// Both parameters are moved off their defaults and the state off Idle, so each of the three checks
// at the end would fail if that part were not reset.
TEST_F(AnimatorTest, ReactivatedObjectStartsAgainFromTheDefaults) {
  Animator* a = Make();
  a->SetInteger("HP", 0);
  a->SetBool("die", true);
  host_.Step();
  ASSERT_EQ(a->currentStateName(), "Dead");
  a->gameObject()->SetActive(false);  // handed back to its pool
  a->gameObject()->SetActive(true);   // and taken again
  // No step is run after reactivation: the reset is complete as soon as SetActive(true) returns.
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(a->GetInteger("HP"), 2);
  EXPECT_FALSE(a->GetBool("die"));
}

// Both events sit at 0.5 s, so they fall due in the same step. Once the first handler has
// destroyed the object, the player must stop without touching the component, the transform or the
// second event.
TEST_F(AnimatorTest, EventMayDestroyItsOwnObject) {
  std::vector<std::string> errors;
  auto clip = std::make_shared<engine::AnimationClip>(engine::AnimationClip::Parse(
      nlohmann::json::parse(R"({"length": 0.5, "events": [{"time": 0.5, "method": "DestroyNet"},
                                                         {"time": 0.5, "method": "After"}]})"),
      "net", "Anim/Net.clip", errors));
  auto* net = SceneObject::Create("net");
  auto* anim = net->AddComponent<engine::Animation>();
  // DestroyImmediate removes the object inside the handler, while the clip's events are still
  // being walked; a deferred destroy would not exercise this.
  net->transform()->RegisterMethod("DestroyNet", [net] { engine::DestroyImmediate(net); });
  net->transform()->RegisterMethod("After", [this] { log_.push_back("After"); });
  anim->SetClip(clip);
  anim->Play();
  host_.Step(3);
  EXPECT_TRUE(log_.empty());  // the object went with the first event
  EXPECT_EQ(SceneObject::Find("net"), nullptr);
}

// An event at time 0 lies on the seam between two passes. It must fire once at the start and once
// at each wrap, neither skipped nor doubled.
TEST_F(AnimatorTest, LoopingClipFiresItsEventOnEveryPass) {
  std::vector<std::string> errors;
  auto clip = std::make_shared<engine::AnimationClip>(engine::AnimationClip::Parse(
      nlohmann::json::parse(R"({"length": 0.5, "loop": true, "events": [{"time": 0, "method": "Tick"}]})"),
      "spin", "Anim/Spin.clip", errors));
  auto* o = SceneObject::Create("spinner");
  int ticks = 0;
  o->transform()->RegisterMethod("Tick", [&] { ++ticks; });
  auto* anim = o->AddComponent<engine::Animation>();
  anim->SetClip(clip);
  anim->Play();
  host_.Step(4);  // 1 s: passes at 0, 0.5 and 1.0
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(anim->isPlaying());
}

TEST_F(AnimatorTest, EventFiredInsideAnotherEventStillReachesEveryComponentOfBoth) {
  // The outer event's walk over its object's components must survive the inner one's.
  std::vector<std::string> errors;
  // The method name is also used as the clip name, so one lambda makes both the inner and the
  // outer clip. Their single event is at 0, and any first advance fires it.
  auto clip = [&](const char* method) {
    return std::make_shared<engine::AnimationClip>(engine::AnimationClip::Parse(
        nlohmann::json::parse(std::string(R"({"length": 1, "events": [{"time": 0, "method": ")") + method +
                              R"("}]})"),
        method, "Anim/Nested.clip", errors));
  };
  auto* inner = SceneObject::Create("inner");
  inner->transform()->RegisterMethod("In", [this] { log_.push_back("in 1"); });
  inner->AddComponent<engine::SpriteRenderer>()->RegisterMethod("In", [this] { log_.push_back("in 2"); });
  engine::ClipPlayer innerPlayer;
  innerPlayer.Start(clip("In"));

  auto* outer = SceneObject::Create("outer");
  // Advancing the inner player here runs a complete event dispatch before the outer one has
  // reached its second component.
  outer->transform()->RegisterMethod("Out", [&] {
    log_.push_back("out 1");
    innerPlayer.Advance(*inner->transform(), 0.1f);
  });
  auto* late = outer->AddComponent<engine::SpriteRenderer>();
  late->RegisterMethod("Out", [this] { log_.push_back("out 2"); });
  engine::ClipPlayer outerPlayer;
  outerPlayer.Start(clip("Out"));
  outerPlayer.Advance(*outer->transform(), 0.1f);
  // "out 2" comes last because the outer walk resumes only after the inner one has finished. If
  // both walks shared one list of receivers, it could be lost.
  EXPECT_EQ(log_, (std::vector<std::string>{"out 1", "in 1", "in 2", "out 2"}));
}

// Write applies the clip at its current time without advancing it. The track has one key, so the
// colour is the same in each call and only the target changes.
TEST_F(AnimatorTest, ClipWritesToTheRendererTheObjectHasNow) {
  // The renderer a clip colours is found again when one is added or the found one goes.
  std::vector<std::string> errors;
  auto clip = std::make_shared<engine::AnimationClip>(engine::AnimationClip::Parse(
      nlohmann::json::parse(R"({"length": 1, "tracks": [{"property": "color", "keys": [[0, 1, 0, 0, 0.5]]}]})"),
      "tint", "Anim/Tint.clip", errors));
  auto* o = SceneObject::Create("tinted");
  engine::ClipPlayer player;
  player.Start(clip);
  player.Write(*o->transform());  // no renderer yet: nothing to colour
  auto* first = o->AddComponent<engine::SpriteRenderer>();
  player.Write(*o->transform());
  EXPECT_FLOAT_EQ(first->color().a, 0.5f);
  // The second renderer is added while the first still exists, then the first is destroyed. A
  // pointer kept from the previous Write would now dangle.
  auto* second = o->AddComponent<engine::SpriteRenderer>();
  engine::DestroyImmediate(first);
  player.Write(*o->transform());
  EXPECT_FLOAT_EQ(second->color().a, 0.5f);
  EXPECT_FLOAT_EQ(second->color().g, 0.0f);
}

// Bad files: the error names the file and the node, and the object is built without that part.
class AnimatorFiles : public ::testing::Test {
 protected:
  // Parsed controllers are cached, so the cache is emptied before and after each test to keep one
  // test's files from answering for another's.
  void SetUp() override {
    engine::RegisterRenderComponents();
    AnimatorController::ClearCache();
    pkg_.CopyAsset("Atlas/Common/Common2.atlas.json");
    pkg_.CopyAsset("Atlas/Common/Common2.png");
  }
  void TearDown() override { AnimatorController::ClearCache(); }

  // Puts the controller path into a one-node template and instantiates it. Parse and build errors
  // go to the same list; the result is null when the template itself does not parse.
  SceneObject* Build(const std::string& controller, std::vector<std::string>& errors) {
    const std::string tpl = R"({"format": "template/1", "root": {"name": "Fish", "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": ")" +
                            controller + R"("}]}})";
    auto t = engine::Template::Parse(tpl, "GameScene/Fish/Test", &errors);
    return t ? engine::Instantiate(*t, nullptr, &errors) : nullptr;
  }
  fixture::Package pkg_;
  TestHost host_;
};

// Two faults in one file: the second frame (index 1) names a sprite the atlas lacks, and the
// transition leads to a state that does not exist. Both must be reported while the state and the
// good frame stay usable.
TEST_F(AnimatorFiles, MissingSpriteIsNamedAndTheRestOfTheClipPlays) {
  pkg_.Write("Anim/Fish.controller.json", R"({"clips": {"swim": {"length": 1, "loop": true,
      "atlas": "Atlas/Common/Common2", "frames": ["Icon_Gold", "no_such_frame"]}},
      "states": [{"name": "Swim", "clip": "swim"}],
      "transitions": [{"from": "Swim", "to": "Nowhere", "exitTime": 1}]})");
  engine::Console::Capture capture;
  std::vector<std::string> errors;
  SceneObject* fish = Build("Anim/Fish.controller", errors);
  ASSERT_NE(fish, nullptr);
  // Joined into one string so that the checks do not depend on the order or number of the errors.
  auto joined = [&] {
    std::string all;
    for (auto& e : errors) all += e + "\n";
    return all;
  }();
  EXPECT_NE(joined.find("Anim/Fish.controller: clips/swim/frames/1: no sprite no_such_frame"),
            std::string::npos)
      << joined;
  EXPECT_NE(joined.find("transitions/0"), std::string::npos) << joined;
  EXPECT_NE(joined.find("node"), std::string::npos) << joined;  // the template's node too
  auto* animator = fish->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->currentStateName(), "Swim");
  ASSERT_NE(fish->GetComponent<engine::SpriteRenderer>()->sprite(), nullptr);
  // No step has run, so the first frame is already on the renderer when instantiation returns.
  EXPECT_EQ(fish->GetComponent<engine::SpriteRenderer>()->sprite()->name, "Icon_Gold");
}

// One path holds JSON that is cut off and the other was never written. Both must give the same
// result: an object with an Animator that has no controller and answers queries without failing.
TEST_F(AnimatorFiles, MalformedOrMissingControllerLeavesTheAnimatorEmpty) {
  pkg_.Write("Anim/Broken.controller.json", R"({"states": [ {"name": )");
  for (const char* path : {"Anim/Broken.controller", "Anim/Absent.controller"}) {
    engine::Console::Capture capture;
    std::vector<std::string> errors;
    SceneObject* fish = Build(path, errors);
    ASSERT_NE(fish, nullptr) << path;
    ASSERT_FALSE(errors.empty()) << path;
    EXPECT_NE(errors.front().find(path), std::string::npos) << errors.front();
    auto* animator = fish->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller(), nullptr);
    EXPECT_FALSE(animator->HasParameter("HP"));
  }
}

}  // namespace
