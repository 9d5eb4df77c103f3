// The physics part of a game-scene frame: 300 fish bodies (kinematic, moved by their
// transforms every frame; in PhysicsFrameColliderFish bare colliders, as in the game scene),
// 200 free bullets bouncing between the borders and off the fish, and 4 queries per frame
// (two circles, a rectangle, a point), on the headless host; BM_Box2DAlone is the same frame
// on Box2D with no facade.
// Reports the time per frame and the heap allocations per steady-state frame (a counting
// operator new); the first frames (bodies made, buffers grown) are outside the timing.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestHost.h"

namespace {

using engine::SceneObject;
using engine::Vector2;

// A free bullet that bursts on the first fish it meets and is fired again from the bottom
// edge, the way the scene's pool re-uses bullets; borders only turn it.
class Refire : public engine::Component, public engine::ContactReceiver2D {
 public:
  int fishLayer = 0;
  int shots = 0;
  long long* hits = nullptr;
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    if (c.gameObject->layer() != fishLayer) return;
    ++*hits;
    ++shots;
    transform()->SetLocalPosition({-8 + (shots * 7 % 160) * 0.1f, -4.8f, 0});
    float a = 0.5f + (shots % 10) * 0.2f;
    GetComponent<engine::Rigidbody2D>()->SetVelocity({std::cos(a) * 10, std::sin(a) * 10});
  }
};

struct Scene {
  engine::testing::TestHost host;
  std::vector<SceneObject*> fish;
  std::vector<Vector2> start;
  std::vector<engine::Collider2D*> found;
  int frame = 0;
  long long hits = 0;

  // kinematicFish: each fish has a kinematic rigid body (the reference of earlier rounds);
  // otherwise the fish are bare colliders moved by their transforms, as the game scene's fish
  // are (their bodies are static to the physics engine).
  explicit Scene(bool kinematicFish = true) {
    engine::RegisterPhysicsComponents();
    engine::Physics2D::LoadSettings();
    const int fishLayer = engine::LayerMask::NameToLayer("Fishs");
    const int bulletLayer = engine::LayerMask::NameToLayer("Bullets");
    const float w = 17.778f / 2, h = 5;
    struct B {
      Vector2 pos, size;
    };
    for (const B& b : {B{{-w - 0.5f, 0}, {1, 12}}, B{{w + 0.5f, 0}, {1, 12}}, B{{0, h + 0.5f}, {20, 1}},
                       B{{0, -h - 0.5f}, {20, 1}}}) {
      auto* o = SceneObject::Create("Border");
      o->transform()->SetLocalPosition({b.pos.x, b.pos.y, 0});
      auto* c = o->AddComponent<engine::BoxCollider2D>();
      c->SetSize(b.size);
      c->SetSharedMaterial(engine::PhysicsMaterial2D::Bounce());
    }
    for (int i = 0; i < 300; ++i) {
      auto* o = SceneObject::Create("fish");
      o->SetLayer(fishLayer);
      Vector2 p{-8 + (i % 20) * 0.8f, -4.5f + (i / 20) * 0.6f};
      o->transform()->SetLocalPosition({p.x, p.y, 0});
      if (kinematicFish) o->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
      if (i % 2)
        o->AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 0.15f});
      else
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.12f);
      fish.push_back(o);
      start.push_back(p);
    }
    for (int i = 0; i < 200; ++i) {
      auto* o = SceneObject::Create("bullet");
      o->SetLayer(bulletLayer);
      o->transform()->SetLocalPosition({-8 + (i % 20) * 0.8f, -4 + (i / 20) * 0.8f, 0});
      auto* rb = o->AddComponent<engine::Rigidbody2D>();
      rb->SetGravityScale(0);
      rb->SetFreezeRotation(true);
      auto* refire = o->AddComponent<Refire>();
      refire->fishLayer = fishLayer;
      refire->hits = &hits;
      refire->shots = i;
      auto* c = o->AddComponent<engine::CircleCollider2D>();
      c->SetRadius(0.1f);
      c->SetSharedMaterial(engine::PhysicsMaterial2D::Bounce());
      float a = i * 0.37f;
      rb->SetVelocity({std::cos(a) * 10, std::sin(a) * 10});
    }
    found.reserve(512);
  }

  // The game's side of a frame: fish moved by their transforms, then the 4 queries.
  void MoveAndQuery() {
    ++frame;
    float t = frame / 30.f;
    for (size_t i = 0; i < fish.size(); ++i) {
      Vector2 p = start[i] + Vector2{std::sin(t + i) * 0.5f, std::cos(t * 0.7f + i) * 0.3f};
      fish[i]->transform()->SetLocalPosition({p.x, p.y, 0});
    }
    const int mask = engine::LayerMask::GetMask({"Fishs"});
    engine::Physics2D::OverlapCircleAll({std::sin(t) * 4, 0}, 0.5f, mask, found);
    engine::Physics2D::OverlapCircleAll({0, std::cos(t) * 3}, 0.5f, mask, found);
    engine::Physics2D::OverlapAreaAll({-8.8f, -5}, {8.8f, 5}, mask, found);
    engine::Physics2D::OverlapPointAll({std::cos(t) * 5, std::sin(t) * 3}, engine::Physics2D::kAllLayers,
                                       found);
  }
  // The physics part alone: moves, queries and the physics phase (step and delivery).
  void PhysicsFrame() {
    MoveAndQuery();
    engine::PhysicsWorld::Current(false)->RunPhase(1.f / 30);
  }
  // A whole host frame (the other phases have nothing to do but walk the components).
  void HostFrame() {
    MoveAndQuery();
    host.Step();
  }
};

// The same frame written straight on Box2D, with no facade: static fish moved by SetTransform,
// 200 dynamic bullets that bounce off the borders and are fired again from the bottom edge
// after touching a fish (applied after the step, as the facade's callbacks are), the same four
// queries with the same shape tests. What Box2D itself costs for this scene: the floor under
// PhysicsFrameColliderFish.
struct RawScene : b2ContactListener {
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> fish, bullets;
  std::vector<b2Vec2> start;
  std::vector<int> shots;
  std::vector<b2Body*> hit;
  std::vector<b2Fixture*> found;
  int frame = 0;
  long long hits = 0;
  static constexpr uintptr_t kFish = 1, kBullet = 2, kBorder = 3;
  static constexpr uint16 kBorderBits = 1, kFishBits = 2, kBulletBits = 4;

  RawScene() {
    world.SetContactListener(this);
    world.SetContinuousPhysics(false);
    const float w = 17.778f / 2, h = 5;
    struct B {
      b2Vec2 pos, half;
    };
    for (const B& b : {B{{-w - 0.5f, 0}, {0.5f, 6}}, B{{w + 0.5f, 0}, {0.5f, 6}}, B{{0, h + 0.5f}, {10, 0.5f}},
                       B{{0, -h - 0.5f}, {10, 0.5f}}}) {
      b2BodyDef def;
      def.position = b.pos;
      def.userData.pointer = kBorder;
      b2PolygonShape box;
      box.SetAsBox(b.half.x, b.half.y);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.restitution = 1;
      fd.friction = 0;
      fd.filter.categoryBits = kBorderBits;
      fd.filter.maskBits = kBulletBits;
      world.CreateBody(&def)->CreateFixture(&fd);
    }
    for (int i = 0; i < 300; ++i) {
      b2Vec2 p{-8 + (i % 20) * 0.8f, -4.5f + (i / 20) * 0.6f};
      b2BodyDef def;
      def.position = p;
      def.userData.pointer = kFish;
      b2Body* b = world.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = 0.12f;
      b2PolygonShape box;
      box.SetAsBox(0.15f, 0.075f);
      b2FixtureDef fd;
      fd.shape = i % 2 ? static_cast<b2Shape*>(&box) : &circle;
      fd.filter.categoryBits = kFishBits;
      fd.filter.maskBits = kBulletBits;
      b->CreateFixture(&fd);
      fish.push_back(b);
      start.push_back(p);
    }
    for (int i = 0; i < 200; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(-8 + (i % 20) * 0.8f, -4 + (i / 20) * 0.8f);
      def.gravityScale = 0;
      def.fixedRotation = true;
      def.userData.pointer = kBullet;
      float a = i * 0.37f;
      def.linearVelocity.Set(std::cos(a) * 10, std::sin(a) * 10);
      b2Body* b = world.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = 0.1f;
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.density = 1;
      fd.restitution = 1;
      fd.friction = 0;
      fd.filter.categoryBits = kBulletBits;
      fd.filter.maskBits = kFishBits | kBorderBits;  // as the layers: bullets pass each other
      b->CreateFixture(&fd);
      bullets.push_back(b);
      shots.push_back(i);
    }
    hit.reserve(256);
    found.reserve(512);
  }
  void BeginContact(b2Contact* c) override {
    b2Body* a = c->GetFixtureA()->GetBody();
    b2Body* b = c->GetFixtureB()->GetBody();
    if (a->GetUserData().pointer == kFish) std::swap(a, b);
    if (a->GetUserData().pointer == kBullet && b->GetUserData().pointer == kFish) hit.push_back(a);
  }
  void Query(const b2Shape& shape) {
    struct Cb : b2QueryCallback {
      const b2Shape* shape;
      b2Transform identity;
      std::vector<b2Fixture*>* out;
      bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetUserData().pointer == kFish &&
            b2TestOverlap(f->GetShape(), 0, shape, 0, f->GetBody()->GetTransform(), identity))
          out->push_back(f);
        return true;
      }
    } cb;
    cb.shape = &shape;
    cb.identity.SetIdentity();
    cb.out = &found;
    found.clear();
    b2AABB box;
    shape.ComputeAABB(&box, cb.identity, 0);
    world.QueryAABB(&cb, box);
  }
  void Frame() {
    ++frame;
    float t = frame / 30.f;
    for (size_t i = 0; i < fish.size(); ++i) {
      b2Vec2 p = start[i] + b2Vec2{std::sin(t + i) * 0.5f, std::cos(t * 0.7f + i) * 0.3f};
      fish[i]->SetTransform(p, 0);
    }
    b2CircleShape c1, c2;
    c1.m_p.Set(std::sin(t) * 4, 0);
    c1.m_radius = 0.5f;
    c2.m_p.Set(0, std::cos(t) * 3);
    c2.m_radius = 0.5f;
    b2PolygonShape area;
    area.SetAsBox(8.8f, 5);
    b2CircleShape point;
    point.m_p.Set(std::cos(t) * 5, std::sin(t) * 3);
    point.m_radius = 1e-4f;
    Query(c1);
    Query(c2);
    Query(area);
    Query(point);
    world.Step(1.f / 30, 8, 3);
    for (b2Body* b : hit) {
      int& n = shots[static_cast<size_t>(std::find(bullets.begin(), bullets.end(), b) - bullets.begin())];
      ++hits;
      ++n;
      b->SetTransform({-8 + (n * 7 % 160) * 0.1f, -4.8f}, 0);
      float a = 0.5f + (n % 10) * 0.2f;
      b->SetLinearVelocity({std::cos(a) * 10, std::sin(a) * 10});
    }
    hit.clear();
  }
};

void BM_Box2DAlone(benchmark::State& state) {
  RawScene scene;
  for (int i = 0; i < 60; ++i) scene.Frame();
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    long long before = fishbench::AllocCount();
    scene.Frame();
    allocs += fishbench::AllocCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
  state.counters["bodies"] = scene.world.GetBodyCount();
  state.counters["contacts"] = scene.world.GetContactCount();
  state.counters["hits_per_frame"] = frames ? static_cast<double>(scene.hits) / (frames + 60) : 0;
  state.SetItemsProcessed(state.iterations());
}

template <void (Scene::*Frame)(), bool KinematicFish = true>
void Run(benchmark::State& state) {
  Scene scene(KinematicFish);
  for (int i = 0; i < 60; ++i) (scene.*Frame)();  // warm-up: bodies, contacts and buffers exist
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    long long before = fishbench::AllocCount();
    (scene.*Frame)();
    allocs += fishbench::AllocCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
  state.counters["bodies"] = engine::Physics2D::bodyCount();
  state.counters["hits_per_frame"] = frames ? static_cast<double>(scene.hits) / (frames + 60) : 0;
  state.SetItemsProcessed(state.iterations());
}
void BM_PhysicsFrame(benchmark::State& state) { Run<&Scene::PhysicsFrame>(state); }
void BM_HostFrame(benchmark::State& state) { Run<&Scene::HostFrame>(state); }
void BM_PhysicsFrameColliderFish(benchmark::State& state) { Run<&Scene::PhysicsFrame, false>(state); }
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HostFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsFrameColliderFish)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Box2DAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
