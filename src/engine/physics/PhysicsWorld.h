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
  std::vector<Event> events_, delivering_;
  std::vector<Pair> touching_, stays_;
  std::vector<Ref<Component>> receivers_;
  bool delivering_now_ = false;
};

}  // namespace engine
