/*
 * Holds the settings of rigid bodies and colliders and passes changes on to the physics world.
 * Setters store the value in the component first, then write it to the live body or have the
 * object rebuilt, so a value set while there is no body is not lost. Velocity and pose getters
 * prefer the live body and fall back on the stored value or the transform. Colliders register with
 * a world when enabled and remember it weakly until they are disabled.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float kRadToDeg = 57.2957795f;

// Turns the X axis by the rotation and measures where it points in the XY plane, so the result
// lies in -180..180 and no Euler angles are needed.
float ZDegrees(const Transform* t) {
  Vector3 x = t->rotation() * Vector3{1, 0, 0};
  return std::atan2(x.y, x.x) * kRadToDeg;
}
}  // namespace

// ---- Rigidbody2D ----

void Rigidbody2D::Rebuild() {
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  if (auto w = PhysicsWorld::Current(false)) w->Rebuild(gameObject());
}

void Rigidbody2D::OnEnable() { Rebuild(); }

void Rigidbody2D::OnDisable() {
  // The body keeps its colliders but becomes static (no rigid body left on the object).
  SceneObject* o = gameObject();
  if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return;  // the colliders go too
  if (auto w = PhysicsWorld::Current(false)) {
    // Both velocities are copied from the live body before the rebuild, so the getters still have
    // them to fall back on afterwards.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    w->Rebuild(gameObject());
  }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  // An unchanged type returns early and spares the rebuild.
  if (type == bodyType_) return;
  bodyType_ = type;
  if (isActiveAndEnabled()) Rebuild();
}

Vector2 Rigidbody2D::velocity() const {
  if (auto w = PhysicsWorld::Current(false))
    if (b2Body* b = w->BodyOf(this)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
  return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  velocity_ = v;
  if (auto w = PhysicsWorld::Current(false))
    if (b2Body* b = w->BodyOf(this)) {
      b->SetLinearVelocity({v.x, v.y});
      // The step does not move a sleeping body, so a real velocity has to wake it; a zero velocity
      // lets it sleep on.
      if (v.x != 0 || v.y != 0) b->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
  if (auto w = PhysicsWorld::Current(false))
    if (b2Body* b = w->BodyOf(this)) return b->GetAngularVelocity() * kRadToDeg;
  return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  // Kept in degrees, while Box2D takes radians: 180 is passed on as about 3.1416.
  angularVelocity_ = degreesPerSecond;
  if (auto w = PhysicsWorld::Current(false))
    if (b2Body* b = w->BodyOf(this)) b->SetAngularVelocity(degreesPerSecond / kRadToDeg);
}

void Rigidbody2D::SetGravityScale(float s) {
  gravityScale_ = s;
  if (auto w = PhysicsWorld::Current(false))
    if (b2Body* b = w->BodyOf(this)) b->SetGravityScale(s);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  freezeRotation_ = on;
  if (auto w = PhysicsWorld::Current(false))
    if (b2Body* b = w->BodyOf(this)) b->SetFixedRotation(on);
}

void Rigidbody2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> m) {
  material_ = m;
  if (isActiveAndEnabled()) Rebuild();
}

Vector2 Rigidbody2D::position() const {
  b2Vec2 p;
  float angle = 0;
  if (auto w = PhysicsWorld::Current(false))
    if (w->PoseOf(this, p, angle)) return {p.x, p.y};
  Vector3 t = transform()->position();
  return {t.x, t.y};
}

float Rigidbody2D::rotation() const {
  b2Vec2 p;
  float angle = 0;
  if (auto w = PhysicsWorld::Current(false))
    if (w->PoseOf(this, p, angle)) return angle * kRadToDeg;
  return ZDegrees(transform());
}

// ---- Collider2D ----

Collider2D::~Collider2D() {
  // Covers a collider destroyed while still registered. After OnDisable, or once the world is
  // gone, lock() yields null and nothing happens.
  if (auto w = world_.lock()) w->Unregister(this);
}

void Collider2D::OnEnable() {
  auto w = PhysicsWorld::Current(true);
  // Remembered so that OnDisable unregisters from this same world, even if another one is current
  // by then.
  world_ = w;
  w->Register(this);
}

void Collider2D::OnDisable() {
  if (auto w = world_.lock()) w->Unregister(this);
  world_.reset();
}

void Collider2D::ShapeChanged() {
  // A negative slot means the collider is not registered; the changed field simply waits in the
  // component.
  if (slot_ < 0) return;
  if (auto w = world_.lock()) w->Rebuild(gameObject());
}

void Collider2D::SetOffset(Vector2 o) {
  offset_ = o;
  ShapeChanged();
}

void Collider2D::SetIsTrigger(bool on) {
  isTrigger_ = on;
  ShapeChanged();
}

void Collider2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> m) {
  material_ = m;
  ShapeChanged();
}

// The first enabled, undestroyed rigid body among the object's own components wins; parents are
// not searched.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (!gameObject()) return nullptr;
  for (auto& c : gameObject()->componentsOwned()) {
    auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
    if (rb && !rb->IsDestroyed() && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  auto w = world_.lock();
  if (!w || !fixture_) return false;
  // The transform may have moved since the last step, so poses are brought up to date before the
  // point is tested.
  w->Sync();
  return static_cast<b2Fixture*>(fixture_)->GetShape()->TestPoint(w->TransformOf(this), {point.x, point.y});
}

void BoxCollider2D::SetSize(Vector2 s) {
  size_ = s;
  ShapeChanged();
}

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  // Stored before ShapeChanged, because the rebuild has to find the new outline.
  points_ = std::move(points);
  ShapeChanged();
}

}  // namespace engine
