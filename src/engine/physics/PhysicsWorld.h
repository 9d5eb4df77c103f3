// The Box2D world of one host and the bookkeeping between it and the scene's colliders.
// Internal to the physics folder; the rest of the program uses Physics2D.h and Collider2D.h.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class Host;

class PhysicsWorld : public b2ContactFilter, public b2ContactListener {
 public:
  explicit PhysicsWorld(Host* host);
  ~PhysicsWorld() override;

  // The world of the current host; made (and hooked into its physics phase) on demand.
  static std::shared_ptr<PhysicsWorld> Current(bool create);

  void Register(Collider2D* c);
  void Unregister(Collider2D* c);
  // The object's body again from scratch (its rigid body or a collider's shape changed).
  void Rebuild(SceneObject* object);
  // Bodies follow their objects' transforms and layers.
  void Sync();
  // One physics phase: sync, step, write back, deliver.
  void RunPhase(float dt);

  int bodyCount() const { return bodyCount_; }
  b2World& world() { return world_; }
  Collider2D* ColliderOf(const b2Fixture* f) const;
  b2Body* BodyOf(const Rigidbody2D* rb) const;
  // The pose of a rigid body's body as the physics sees it, synced first (see StaticOnly);
  // false without one.
  bool PoseOf(const Rigidbody2D* rb, b2Vec2& position, float& angle);
  // The transform a registered collider's fixture is at (poses synced); identity without one.
  b2Transform TransformOf(const Collider2D* c) const;

  // No body moves by itself (no dynamic or kinematic body): nothing can touch anything, and
  // only queries read the bodies' poses. Box2D's bodies are then left where they were and no
  // step runs (moving every collider through Box2D's broad phase only to find pairs it refuses
  // cost a game scene more than all its queries); queries read the poses kept here through a
  // tree of boxes of our own, and the first body that moves by itself brings every Box2D body
  // up to date before it steps.
  bool StaticOnly() const { return movingBodies_ == 0; }

  // Calls visit(fixture, transform) for every fixture whose box may overlap `box` (a superset:
  // the caller tests exactly), with the body's current transform. Poses must be synced.
  template <typename Visit>
  void QueryFixtures(const b2AABB& box, Visit&& visit);

  // b2ContactFilter / b2ContactListener: read layers, buffer events. Never call game code.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

 private:
  struct ColliderSlot {
    Collider2D* collider = nullptr;
    std::uint32_t gen = 0;
    b2Fixture* fixture = nullptr;
    int body = -1;
    b2AABB box{};  // the fixture's box at its body's pose (static-only queries)
    b2AABB fat{};  // the box its proxy in tree_ holds, around `box`
    int proxy = -1;
  };
  struct BodySlot {
    SceneObject* object = nullptr;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    int layer = 0;
    int fixtures = 0;
    b2Vec2 pos{0, 0};
    float angle = 0;  // radians, of rot
    Quaternion rot;
    b2Vec2 scale{1, 1};
    std::uint32_t poseVersion = 0;  // the object's transform when the pose above was read
    bool moving = false;            // dynamic or kinematic
    bool box2dStale = false;        // Box2D's body is not at the pose above (see StaticOnly)
    bool boxesStale = false;        // its colliders' boxes are not made at the pose above
  };
  struct Side {
    Ref<Collider2D> collider;
    int slot = -1;
    std::uint32_t gen = 0;
  };
  enum class Kind { Enter, Exit };
  struct Event {
    Kind kind = Kind::Enter;
    bool trigger = false;
    Side a, b;
    int pointCount = 0;
    b2Vec2 points[2];
    float separations[2] = {0, 0};
    b2Vec2 normal{0, 0};  // from a towards b
  };
  struct Pair {
    Side a, b;
    bool trigger;
    bool entered;  // began in the step being delivered: no stay yet
  };

  int FindBody(SceneObject* o) const;
  int NewBody(SceneObject* o);
  void MakeBody(int index);
  void DestroyBodyOf(int index);
  void MakeFixture(int colliderSlot);
  void DestroyFixture(int colliderSlot);
  void ReadPose(const SceneObject* o, b2Vec2& pos, Quaternion& rot, b2Vec2& scale) const;
  void WriteBack();
  void Deliver();
  bool Alive(const Side& s) const;
  bool Registered(const Side& s) const;
  Side SideOf(b2Fixture* f) const;
  static b2Transform PoseTransform(const BodySlot& b) { return b2Transform(b.pos, b2Rot(b.angle)); }
  void MarkBoxesStale(int bodyIndex);
  void RefreshStaleBoxes();
  void RefreshBoxes(int bodyIndex);
  void DropProxy(ColliderSlot& c);
  void CatchUpBodies();
  Event MakeEvent(Kind kind, b2Contact* contact) const;
  void Send(const Event& e, bool toA, int phase);
  void SendStay(const Pair& p, bool toA);

  Host* host_;
  b2World world_;
  std::vector<ColliderSlot> colliders_;
  std::vector<int> freeColliders_;
  std::vector<BodySlot> bodies_;
  std::vector<int> freeBodies_;
  int bodyCount_ = 0;
  int movingBodies_ = 0;
  // The colliders' boxes for queries while nothing moves by itself (see StaticOnly), with
  // margins of their own, so a collider that keeps moving is seldom inserted again; and the
  // bodies whose boxes lag their poses.
  b2DynamicTree tree_;
  std::vector<int> staleBodies_;
  std::vector<Event> events_, delivering_;
  std::vector<Pair> touching_, stays_;
  std::vector<Ref<Component>> receivers_;
  bool delivering_now_ = false;
};

template <typename Visit>
void PhysicsWorld::QueryFixtures(const b2AABB& box, Visit&& visit) {
  if (!StaticOnly()) {
    struct Cb : b2QueryCallback {
      Visit* visit;
      bool ReportFixture(b2Fixture* f) override {
        (*visit)(f, f->GetBody()->GetTransform());
        return true;
      }
    } cb;
    cb.visit = &visit;
    world_.QueryAABB(&cb, box);
    return;
  }
  RefreshStaleBoxes();
  struct Cb {
    PhysicsWorld* self;
    const b2AABB* box;
    Visit* visit;
    bool QueryCallback(int32 proxy) {
      const auto slot = reinterpret_cast<std::uintptr_t>(self->tree_.GetUserData(proxy));
      ColliderSlot& c = self->colliders_[slot];
      if (c.fixture && c.body >= 0 && b2TestOverlap(c.box, *box))
        (*visit)(c.fixture, PoseTransform(self->bodies_[c.body]));
      return true;
    }
  } cb{this, &box, &visit};
  tree_.Query(&cb, box);
}

}  // namespace engine
