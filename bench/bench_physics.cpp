// The physics part of a game-scene frame: 300 fish bodies (kinematic, moved by their
// transforms every frame; in PhysicsFrameColliderFish bare colliders, as in the game scene),
// 200 free bullets bouncing between the borders and off the fish, and 4 queries per frame
// (two circles, a rectangle, a point), on the headless host.
// Reports the time per frame and the heap allocations per steady-state frame (a counting
// operator new); the first frames (bodies made, buffers grown) are outside the timing.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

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

}  // namespace

BENCHMARK_MAIN();
