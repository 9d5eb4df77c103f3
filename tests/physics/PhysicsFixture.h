// A headless host with the physics components registered and the client's physics settings,
// plus small builders and a receiver that logs every contact callback.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/testing/TestHost.h"

namespace physicstest {

// A file that can't be opened gives an empty string; no error is raised here.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Logs "<phase> <own name>-><other name>" for every callback; may act on a phase.
class Recorder : public engine::Component, public engine::ContactReceiver2D {
 public:
  // Not owned. While it is null nothing is logged, but the enter lists below still fill.
  std::vector<std::string>* log = nullptr;
  std::function<void(const engine::Collision2D&)> onEnter;
  std::vector<engine::Vector2> enterVelocities;  // own body's velocity seen in each enter
  std::vector<engine::Vector2> enterPoints;
  std::vector<engine::Vector2> enterNormals;

  // Logs and copies everything first and calls onEnter last, because a test may destroy this very
  // object in it.
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    Add("enter", c.collider);
    // Only an object with a body of its own adds a velocity, and only a collision with contacts
    // adds a point and a normal. The lists can therefore differ in length and must not be matched
    // by index blindly.
    if (auto* rb = GetComponent<engine::Rigidbody2D>()) enterVelocities.push_back(rb->velocity());
    if (c.contactCount > 0) {
      enterPoints.push_back(c.GetContact(0).point);
      enterNormals.push_back(c.GetContact(0).normal);
    }
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay2D(const engine::Collision2D& c) override { Add("stay", c.collider); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Add("exit", c.collider); }
  void OnTriggerEnter2D(engine::Collider2D* o) override { Add("tenter", o); }
  void OnTriggerStay2D(engine::Collider2D* o) override { Add("tstay", o); }
  void OnTriggerExit2D(engine::Collider2D* o) override { Add("texit", o); }

 private:
  void Add(const char* what, engine::Collider2D* other) {
    if (log) log->push_back(std::string(what) + " " + GetName() + "->" + other->GetName());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // Applies the client's real layer table, so tests can use its layer names. Names such as "Fishs"
  // or "Lock1" mean something only after this.
  void SetUp() override {
    engine::RegisterPhysicsComponents();
    ASSERT_TRUE(engine::Physics2D::ApplySettings(
        ReadFile(std::string(FISH_ASSETS_DIR) + "/Settings/Physics2D.json"), "Settings/Physics2D"));
  }
  // The collision table is global; without the reset one test's layer rules would reach the next.
  void TearDown() override { engine::Physics2D::ResetCollisionTable(); }

  static engine::SceneObject* Make(const std::string& name, engine::Vector2 pos,
                                   const char* layer = "Default") {
    auto* o = engine::SceneObject::Create(name);
    o->transform()->SetLocalPosition({pos.x, pos.y, 0});
    o->SetLayer(engine::LayerMask::NameToLayer(layer));
    return o;
  }
  static engine::BoxCollider2D* Box(engine::SceneObject* o, engine::Vector2 size) {
    auto* b = o->AddComponent<engine::BoxCollider2D>();
    b->SetSize(size);
    return b;
  }
  static engine::CircleCollider2D* Circle(engine::SceneObject* o, float r) {
    auto* c = o->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(r);
    return c;
  }
  // A free bullet: dynamic, no gravity, bouncing.
  static engine::Rigidbody2D* Bullet(engine::SceneObject* o, engine::Vector2 velocity, float radius = 0.2f) {
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    // With rotation frozen, a bounce can't turn part of the speed into spin.
    rb->SetFreezeRotation(true);
    auto* c = Circle(o, radius);
    c->SetSharedMaterial(engine::PhysicsMaterial2D::Bounce());
    rb->SetVelocity(velocity);
    return rb;
  }
  // The screen's four borders (17.778 x 10 world units), tagged as the scene tags them.
  static void Borders() {
    // Each box is 1 thick and centred half a unit outside the screen, so its inner face lies on
    // the edge: right is centred at 9.389 and begins at 8.889. The boxes are longer than the
    // screen and overlap at the corners, leaving no gap there.
    const float w = 17.778f / 2, h = 5;
    struct B {
      const char* name;
      const char* tag;
      engine::Vector2 pos, size;
    };
    for (const B& b :
         {B{"left", "Border_V", {-w - 0.5f, 0}, {1, 12}}, B{"right", "Border_V", {w + 0.5f, 0}, {1, 12}},
          B{"top", "Border_H", {0, h + 0.5f}, {20, 1}}, B{"bottom", "Border_H", {0, -h - 0.5f}, {20, 1}}}) {
      auto* o = Make(b.name, b.pos);
      o->SetTag(b.tag);
      Box(o, b.size)->SetSharedMaterial(engine::PhysicsMaterial2D::Bounce());
    }
  }

  // Declared before the host and so destroyed after it: a callback that comes while the host goes
  // down still finds the log.
  std::vector<std::string> log_;
  engine::testing::TestHost host_;
};

}  // namespace physicstest
