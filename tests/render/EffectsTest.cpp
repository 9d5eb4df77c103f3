/*
 * Runs particle systems, lines, camera shake, world-space text and named delayed calls on a
 * fixed-step host and compares their state with values worked out from the step length. Each test
 * creates its own host first, then its objects, then steps. Settings are changed between Stop and
 * Play, so that a run begins with the wanted values. The template test then checks that fields
 * read from JSON reach both the built object and a clone of it. Time scale is global state, and
 * the test that changes it sets it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/core/Time.h"
#include "engine/io/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/TextMesh.h"
#include "engine/testing/TestHost.h"

using engine::SceneObject;
using engine::Vector3;
using engine::testing::TestHost;

namespace {

// Measures how far a particle has travelled from its emitter, whatever direction it took.
float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// At 2 units per second a particle is 1 unit out after 0.5 s, in whatever direction it left. After
// four steps of 0.25 s its age equals the lifetime of 1 s and it is gone.
TEST(Particles, BurstMovesAtStartSpeedAndDiesAtLifetime) {
  TestHost host(0.25);
  auto* o = SceneObject::Create("burst");
  o->transform()->SetPosition({1, 2, 0});
  auto* ps = o->AddComponent<engine::ParticleSystem>();  // plays on awake with no burst yet
  // Adding the component already started a play, so it is stopped and cleared before the settings
  // change. This is also why playCount is 2 at the end.
  ps->Stop(true);
  ps->burstCount = 30;
  ps->startSpeed = 2;
  ps->startLifetime = 1;
  ps->startColor = {1, 0, 0, 1};
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 30);
  host.Step(2);  // 0.5 s
  int alive = 0;
  for (const auto& p : ps->particles()) {
    // The list also holds slots of the pool that are not in use, so dead entries have to be
    // skipped before counting.
    if (!p.alive) continue;
    ++alive;
    EXPECT_NEAR(Length(p.position - Vector3{1, 2, 0}), 1.f, 1e-4f);  // gravity 0: straight out
    EXPECT_EQ(p.color.g, 0.f);
  }
  EXPECT_EQ(alive, 30);
  host.Step(2);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->playCount(), 2);
}

// The lifetime of 10 s is far longer than the emitting phases, so no particle dies there and the
// counts show emission and the pool limit alone.
TEST(Particles, RateLoopPoolLimitStopAndClear) {
  TestHost host(0.1);
  auto* ps = SceneObject::Create("smoke")->AddComponent<engine::ParticleSystem>();
  ps->Stop(true);
  ps->SetMaxParticles(8);
  // 10 per second at 0.1 s a step is one particle per step; the duration of 0.5 s ends emission
  // after five.
  ps->rateOverTime = 10;
  ps->startLifetime = 10;
  ps->duration = 0.5f;
  ps->Play();
  host.Step(5);
  EXPECT_EQ(ps->particleCount(), 5);  // one a frame for the 0.5 s
  EXPECT_FALSE(ps->isEmitting());
  ps->loop = true;
  ps->Play();
  // Ten more steps would bring the count from 5 to 15, but the pool has room for 8.
  host.Step(10);
  EXPECT_EQ(ps->particleCount(), 8);  // the pool is the limit
  ps->Stop();
  host.Step();
  EXPECT_EQ(ps->particleCount(), 8);  // live ones play out
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  // Disabled: nothing steps. Deactivated (back in a pool): stopped and cleared.
  ps->Emit(3);
  ps->SetEnabled(false);
  // 200 steps are 20 s, twice the lifetime, so the three particles would be dead if a disabled
  // system still aged them.
  host.Step(200);
  EXPECT_EQ(ps->particleCount(), 3);
  ps->SetEnabled(true);
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

// With useWorldSpace off, the transform is added to the stored points: (3, 4) with the object at
// (1, 1) gives (4, 5). The stored points themselves do not change.
TEST(Lines, LocalPointsFollowTheTransform) {
  TestHost host;
  auto* line = SceneObject::Create("lock")->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {3, 4, 0});
  line->SetPosition(5, {9, 9, 9});  // out of range: ignored
  EXPECT_EQ(line->WorldPositions()[1], (Vector3{3, 4, 0}));
  line->useWorldSpace = false;
  line->transform()->SetPosition({1, 1, 0});
  EXPECT_EQ(line->WorldPositions()[1], (Vector3{4, 5, 0}));
  line->SetPositionCount(1);
  EXPECT_EQ(line->positionCount(), 1);
  // Index 1 no longer exists after the count was cut to 1, and reading it gives a zero vector
  // instead of the old point.
  EXPECT_EQ(line->GetPosition(1), (Vector3{}));
}

// The static call finds the camera by its object name and adds the shake component itself, since
// only a Camera was put on the object. The rest position (0, 0, -10) must come back exactly,
// without leftover offset.
TEST(Shake, StaticCallShakesTheGameCameraAndRestoresIt) {
  TestHost host(0.1);
  auto* camObject = SceneObject::Create("GameCamera");
  camObject->transform()->SetLocalPosition({0, 0, -10});
  camObject->AddComponent<engine::Camera>();
  // Duration 0.5 s, strength 0.3. Strength bounds the offset on x and y; z is left alone so the
  // camera keeps its depth.
  engine::CameraShake::Shake(0.5f, 0.3f);
  auto* shake = camObject->GetComponent<engine::CameraShake>();
  ASSERT_NE(shake, nullptr);
  engine::Time::SetTimeScale(0);  // a frozen game still ends its shake
  bool moved = false;
  for (int i = 0; i < 2; ++i) {
    host.Step();
    Vector3 p = camObject->transform()->localPosition();
    EXPECT_LE(std::fabs(p.x), 0.3f);
    EXPECT_LE(std::fabs(p.y), 0.3f);
    EXPECT_EQ(p.z, -10.f);
    // A random offset may be zero on one axis, so one non-zero value over both frames is enough.
    moved = moved || p.x != 0 || p.y != 0;
  }
  EXPECT_TRUE(moved);
  engine::CameraShake::Shake(0.2f, 0.1f);  // shorter than the 0.3 s left: the end stays
  // Two steps use up 0.2 s of the 0.3 s left. Had the second call replaced the end time, the shake
  // would be over here.
  host.Step(2);
  EXPECT_TRUE(shake->isShaking());
  host.Step(2);
  EXPECT_FALSE(shake->isShaking());
  EXPECT_EQ(camObject->transform()->localPosition(), (Vector3{0, 0, -10}));
  EXPECT_EQ(shake->shakeCount(), 2);
  // Deactivating mid-shake puts the camera back at once.
  engine::CameraShake::Shake();
  host.Step();
  camObject->SetActive(false);
  EXPECT_EQ(camObject->transform()->localPosition(), (Vector3{0, 0, -10}));
  // Time scale is static and outlives the host, so later tests would run frozen without this.
  engine::Time::SetTimeScale(1);
}

// Nothing is created in this host, so the name lookup finds no camera and the call must return
// after logging.
TEST(Shake, WithoutACameraItIsLogged) {
  TestHost host;
  engine::Console::Capture capture;
  engine::CameraShake::Shake(1, 1);
  EXPECT_TRUE(capture.Contains("no camera named GameCamera"));
}

// Y points up, so UpperLeft has the position at the top edge of the box (cy 1) and LowerRight at
// the bottom (cy 0). For the centre, x + width * 0.5 must give 5.
TEST(TextMeshes, AnchorPlacesTheTextAroundThePosition) {
  TestHost host;
  auto* o = SceneObject::Create("score");
  o->transform()->SetPosition({5, 5, 0});
  auto* text = o->AddComponent<engine::TextMesh>();
  text->SetText("1234");
  text->SetFontSize(20);
  text->SetCharacterSize(0.5f);  // 20 px -> 1 world unit
  struct Case {
    engine::ui::TextAnchor anchor;
    float cx, cy;  // where the position lies in the box, as fractions
  };
  for (Case c :
       {Case{engine::ui::TextAnchor::MiddleCenter, 0.5f, 0.5f}, Case{engine::ui::TextAnchor::UpperLeft, 0, 1},
        Case{engine::ui::TextAnchor::LowerRight, 1, 0}}) {
    text->SetAnchor(c.anchor);
    engine::Rect b = text->bounds();
    ASSERT_GT(b.width, 1.f);
    // The tolerance is wide because a line's height depends on the font and is not exactly the
    // font size.
    EXPECT_NEAR(b.height, 1.f, 0.35f);
    EXPECT_NEAR(b.x + b.width * c.cx, 5.f, 0.15f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(b.y + b.height * c.cy, 5.f, 0.35f) << static_cast<int>(c.anchor);
  }
  text->SetText("");
  EXPECT_EQ(text->bounds().width, 0.f);
}

// A text wider than its most width is drawn smaller as a whole, on one line around the same
// anchor point; a text that fits keeps its size.
TEST(TextMeshes, ATextWiderThanItsMostWidthShrinksToItAroundItsAnchor) {
  TestHost host;
  auto* o = SceneObject::Create("level");
  o->transform()->SetPosition({-3, 2, 0});
  auto* text = o->AddComponent<engine::TextMesh>();
  text->SetFontSize(20);
  text->SetCharacterSize(0.5f);
  for (const char* s : {"1", "1000"}) {
    SCOPED_TRACE(s);
    text->SetText(s);
    // 0 means no limit, so the natural size is measured first and serves as the reference for the
    // limited one.
    text->SetMaxWidth(0);
    const engine::Rect free = text->bounds();
    text->SetMaxWidth(1.2f);
    const engine::Rect kept = text->bounds();
    EXPECT_EQ(text->layout().lines.size(), 1u);
    EXPECT_LE(kept.width, 1.2f + 1e-4f);
    // Each corner keeps its place relative to the anchor point, in proportion.
    const float k = kept.width / free.width;
    EXPECT_NEAR(kept.x + 3, (free.x + 3) * k, 1e-3f);
    EXPECT_NEAR(kept.y - 2, (free.y - 2) * k, 1e-3f);
    EXPECT_NEAR(kept.height, free.height * k, 1e-3f);
    if (free.width <= 1.2f) {
      EXPECT_FLOAT_EQ(kept.width, free.width);
      // 20 px make 1 world unit, so the unshrunk scale is 1 / 20 = 0.05.
      EXPECT_FLOAT_EQ(text->scale(), 0.05f);
    } else {
      // The shrunk text must also stay close to the limit and not become smaller than needed.
      EXPECT_GT(kept.width, 1.0f);
    }
  }
}

// The values are chosen to differ from one another, so a field that is swapped, skipped or not
// copied shows up. Colours given as six hex digits get alpha 1.
TEST(EffectTemplates, FieldsAreReadAndCopiedToClones) {
  TestHost host;
  engine::RegisterRenderComponents();
  const char* text = R"({"format": "template/1", "root": {"name": "Boom", "components": [
    {"type": "ParticleSystem", "burstCount": 7, "startSpeed": 3, "startLifetime": 0.4, "startSize": 0.2,
     "startColor": "#00FF00", "maxParticles": 12, "loop": true, "playOnAwake": false, "sortingOrder": 4},
    {"type": "LineRenderer", "positions": [[0, 0], [1, 2, 3]], "startWidth": 0.3, "endWidth": 0.1,
     "color": "#FF0000"},
    {"type": "CameraShake", "duration": 0.8, "strength": 0.4},
    {"type": "TextMesh", "text": "+500", "fontSize": 30, "characterSize": 0.2, "anchor": "LowerLeft",
     "color": "#FFFF00", "maxWidth": 1.5}]}})";
  std::vector<std::string> errors;
  auto tpl = engine::Template::Parse(text, "GameScene/ScoreEffect/Boom", &errors);
  ASSERT_TRUE(tpl);
  SceneObject* built = engine::Instantiate(*tpl, nullptr, &errors);
  ASSERT_TRUE(built && errors.empty()) << (errors.empty() ? "" : errors.front());
  // The clone is made from the live object, not from the template, so it depends on each component
  // copying its own fields.
  SceneObject* clone = engine::Instantiate(*built, nullptr, &errors);
  ASSERT_TRUE(clone && errors.empty()) << (errors.empty() ? "" : errors.front());
  // The same checks run on both objects; a field that is parsed but not copied fails only for the
  // clone.
  for (SceneObject* o : {built, clone}) {
    auto* ps = o->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->burstCount, 7);
    EXPECT_EQ(ps->maxParticles(), 12);
    EXPECT_FLOAT_EQ(ps->startLifetime, 0.4f);
    EXPECT_EQ(ps->startColor, (engine::Color{0, 1, 0, 1}));
    EXPECT_TRUE(ps->loop);
    // Loop is on but playOnAwake is off, so neither building nor cloning may start the system.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->sortingOrder(), 4);
    auto* line = o->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
    EXPECT_EQ(line->endColor, (engine::Color{1, 0, 0, 1}));
    auto* shake = o->GetComponent<engine::CameraShake>();
    EXPECT_FLOAT_EQ(shake->defaultDuration, 0.8f);
    EXPECT_FLOAT_EQ(shake->defaultStrength, 0.4f);
    auto* mesh = o->GetComponent<engine::TextMesh>();
    EXPECT_EQ(mesh->text(), "+500");
    EXPECT_EQ(mesh->fontSize(), 30);
    EXPECT_EQ(mesh->anchor(), engine::ui::TextAnchor::LowerLeft);
    EXPECT_EQ(mesh->color(), (engine::Color{1, 1, 0, 1}));
    EXPECT_FLOAT_EQ(mesh->maxWidth(), 1.5f);
  }
}

// ---- named timed calls ----

class Caller : public engine::Component {
 public:
  // Set by the test after AddComponent. The handlers read the pointer when they are called, so it
  // only has to be set before the first timed call runs.
  std::vector<std::string>* log = nullptr;
  void Awake() override {
    RegisterMethod("Tick", [this] { log->push_back("Tick"); });
    RegisterMethod("Hide", [this] { log->push_back("Hide"); });
  }
};

// Invoke returns a non-zero id on success. Calls run in the first step at or after their due time:
// Tick, due at 0, runs at 0.1 and again at 0.2, and Hide, due at 0.25, runs at 0.3.
TEST(NamedInvoke, DelayedRepeatingCancelledAndEndingWithTheComponent) {
  std::vector<std::string> log;
  TestHost host(0.1);
  auto* o = SceneObject::Create("effect");
  auto* c = o->AddComponent<Caller>();
  c->log = &log;
  EXPECT_NE(c->Invoke("Hide", 0.25f), 0);
  EXPECT_NE(c->InvokeRepeating("Tick", 0, 0.2f), 0);
  EXPECT_TRUE(c->IsInvoking("Hide"));
  EXPECT_TRUE(log.empty());  // never inside the call that started it
  host.Step(3);              // 0.1, 0.2, 0.3
  EXPECT_EQ(log, (std::vector<std::string>{"Tick", "Tick", "Hide"}));
  EXPECT_FALSE(c->IsInvoking("Hide"));
  c->CancelInvoke("Tick");
  EXPECT_FALSE(c->IsInvoking("Tick"));
  host.Step(5);
  EXPECT_EQ(log.size(), 3u);
  // Restarting a named call leaves other names alone; destruction ends them all.
  c->Invoke("Hide", 1);
  c->InvokeRepeating("Tick", 1, 1);
  c->CancelInvoke("Hide");
  EXPECT_TRUE(c->IsInvoking("Tick"));
  engine::Destroy(o);
  // 30 steps are 3 s, so Tick, first due after 1 s, would have been logged if it had survived the
  // object.
  host.Step(30);
  EXPECT_EQ(log.size(), 3u);
}

// Deactivating an object does not pause its timed calls: Hide, due at 0.15 s, runs on the second
// step. An unknown name returns 0 and schedules nothing.
TEST(NamedInvoke, KeepsRunningWhileInactiveAndUnknownNamesAreLogged) {
  std::vector<std::string> log;
  TestHost host(0.1);
  auto* o = SceneObject::Create("effect");
  auto* c = o->AddComponent<Caller>();
  c->log = &log;
  c->Invoke("Hide", 0.15f);
  o->SetActive(false);
  host.Step(2);
  EXPECT_EQ(log, std::vector<std::string>{"Hide"});
  engine::Console::Capture capture;
  EXPECT_EQ(c->Invoke("Missing", 0), 0);
  EXPECT_FALSE(c->IsInvoking("Missing"));
  EXPECT_TRUE(capture.Contains("has no method Missing"));
}

}  // namespace
