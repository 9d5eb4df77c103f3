// Colliders and rigid bodies (engine naming); see Physics2D.h for how they map onto bodies.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class PhysicsWorld;

// Surface of a collider: friction and bounciness (restitution). Box2D mixes a pair by the
// geometric mean of the frictions and the larger bounciness.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0;
  // The screen border's material: a bullet leaves it at the speed it came.
  static PhysicsMaterial2D Bounce() { return {0, 1}; }
  bool operator==(const PhysicsMaterial2D&) const = default;
};

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool on) { SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  // World units per second; read from the body after each step.
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  // Degrees per second.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // The world has no gravity; the scale is kept for templates that name it.
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float s);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool on);
  // Used for the fixtures of its colliders that have no material of their own.
  const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::optional<PhysicsMaterial2D> m);

  // The body's pose (the object's world position and z angle when it has none).
  Vector2 position() const;
  float rotation() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Rebuild();
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  Vector2 velocity_;
  float angularVelocity_ = 0;
  float gravityScale_ = 1;
  bool freezeRotation_ = false;
  std::optional<PhysicsMaterial2D> material_;
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;
  // In the object's local space (scaled with it).
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 o);
  // A trigger reports OnTrigger* and never pushes.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::optional<PhysicsMaterial2D> m);
  // The enabled Rigidbody2D of the same object, or null.
  Rigidbody2D* attachedRigidbody() const;

  // Whether the collider contains the world point (false while it has no body).
  bool OverlapPoint(Vector2 point) const;
  // Whether it takes part in physics now (enabled, object active, a valid shape).
  bool hasBody() const { return fixture_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Call after a change of the shape's fields.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  Vector2 offset_;
  bool isTrigger_ = false;
  std::optional<PhysicsMaterial2D> material_;
  // Owned by the world that made it; set while the collider is registered.
  std::weak_ptr<PhysicsWorld> world_;
  int slot_ = -1;
  void* fixture_ = nullptr;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s);

 private:
  Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);

 private:
  float radius_ = 0.5f;
};

// One convex outline of 3 to 8 points (local space, before the offset).
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
