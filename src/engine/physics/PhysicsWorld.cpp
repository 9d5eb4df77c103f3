/*
 * Keeps a Box2D world in step with the scene: an object with registered colliders has one body
 * slot, and each of those colliders has a slot of its own. In the physics phase Sync pushes
 * changed transforms into Box2D, the world steps, WriteBack returns the new poses, and Deliver
 * calls the game's contact callbacks. Box2D's own callbacks only buffer events, so game code runs
 * after the step. Slots are reused, so events carry a generation number that shows whether a slot
 * still has the same occupant. While nothing moves, poses are kept in the slots and Box2D's copies
 * may lag behind.
 */
#include "engine/physics/PhysicsWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Per-axis tolerance for positions and scales, and for angles in radians. Smaller differences do
// not count as a change.
constexpr float kPoseEpsilon = 1e-6f;
// Floor for radii and half extents, so a collider scaled to zero still gives a valid shape. Its
// square, 0.000001, is the smallest polygon area accepted.
constexpr float kMinExtent = 0.001f;
constexpr float kRadToDeg = 57.2957795f;

// The pointer is weak so that this static slot does not keep a world alive after its host has let
// go of it.
struct CurrentWorld {
  std::weak_ptr<PhysicsWorld> world;
  Host* host = nullptr;
};
CurrentWorld& Slot() {
  static CurrentWorld w;
  return w;
}

float ZAngle(const Quaternion& q) {
  // Rotates the x axis and takes its heading, in radians from -pi to pi. A quarter turn about z
  // gives (0, 1, 0), so atan2(1, 0) = 1.5708.
  Vector3 x = q * Vector3{1, 0, 0};
  return std::atan2(x.y, x.x);
}

bool Differs(b2Vec2 a, b2Vec2 b) {
  return std::fabs(a.x - b.x) > kPoseEpsilon || std::fabs(a.y - b.y) > kPoseEpsilon;
}

Vector2 ToVec(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace

PhysicsWorld::PhysicsWorld(Host* host) : host_(host), world_(b2Vec2(0, 0)) {
  world_.SetContactFilter(this);
  world_.SetContactListener(this);
  // No swept (continuous) collision: against hundreds of touching fish bodies it costs
  // several milliseconds a frame. A body may sink up to one frame's travel into what it hits
  // before it is pushed out and reflected, so borders are made thicker than that.
  world_.SetContinuousPhysics(false);
  // These sizes are not limits. The tables may grow and move, which is why colliders, rigidbodies
  // and Box2D user data hold indices and not slot addresses.
  colliders_.reserve(256);
  bodies_.reserve(256);
  events_.reserve(64);
  delivering_.reserve(64);
  touching_.reserve(64);
  stays_.reserve(64);
  receivers_.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders still registered (a host torn down without destroying its objects) forget us.
  for (auto& c : colliders_)
    if (c.collider) {
      // With the links cleared, the collider counts as unregistered and no longer points at a
      // fixture that dies with world_.
      c.collider->fixture_ = nullptr;
      c.collider->slot_ = -1;
    }
  for (auto& b : bodies_)
    if (b.rigidbody) {
      b.rigidbody->bodySlot_ = -1;
      b.rigidbody = nullptr;
    }
  world_.SetContactListener(nullptr);
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::Current(bool create) {
  auto& s = Slot();
  Host& host = Host::Current();
  auto w = s.world.lock();
  // The world may still be alive under another host, so the host has to match as well; otherwise a
  // new world takes over the slot.
  if (w && s.host == &host) return w;
  if (!create) return nullptr;
  w = std::make_shared<PhysicsWorld>(&host);
  s.world = w;
  s.host = &host;
  // The phase handler owns the world: it goes with its host.
  host.AddPhaseHandler(FramePhase::Physics, [w] { w->RunPhase(Time::deltaTime()); });
  return w;
}

Collider2D* PhysicsWorld::ColliderOf(const b2Fixture* f) const {
  if (!f) return nullptr;
  // User data holds the slot index plus one, so 0 can mean none: slot 0 is stored as 1. A freed
  // slot gives nullptr because its collider was cleared.
  auto i = static_cast<size_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  return i > 0 && i <= colliders_.size() ? colliders_[i - 1].collider : nullptr;
}

b2Body* PhysicsWorld::BodyOf(const Rigidbody2D* rb) const {
  int i = rb->bodySlot_;
  // Comparing the rigidbody catches an index whose slot has since gone to another body.
  if (i < 0 || i >= static_cast<int>(bodies_.size()) || bodies_[i].rigidbody != rb) return nullptr;
  return bodies_[i].body;
}

bool PhysicsWorld::PoseOf(const Rigidbody2D* rb, b2Vec2& position, float& angle) {
  b2Body* body = BodyOf(rb);
  if (!body) return false;
  // Without a moving body no phase syncs the poses: the ask does.
  if (StaticOnly()) Sync();
  // A stale Box2D body still has an old transform, so the pose kept in the slot is the right
  // answer then. When false is returned, the outputs are left untouched.
  const BodySlot& b = bodies_[rb->bodySlot_];
  position = b.box2dStale ? b.pos : body->GetPosition();
  angle = b.box2dStale ? b.angle : body->GetAngle();
  return true;
}

b2Transform PhysicsWorld::TransformOf(const Collider2D* c) const {
  b2Transform xf;
  xf.SetIdentity();
  const int slot = c->slot_;
  // A collider that is not registered here, or has no body, gets the identity transform.
  if (slot < 0 || slot >= static_cast<int>(colliders_.size()) || colliders_[slot].collider != c) return xf;
  const int body = colliders_[slot].body;
  if (body < 0 || !bodies_[body].body) return xf;
  const BodySlot& b = bodies_[body];
  return b.box2dStale ? PoseTransform(b) : b.body->GetTransform();
}

void PhysicsWorld::MarkBoxesStale(int bodyIndex) {
  BodySlot& b = bodies_[bodyIndex];
  // The flag keeps a body from being queued again each time it moves between two refreshes.
  if (b.boxesStale) return;
  b.boxesStale = true;
  staleBodies_.push_back(bodyIndex);
}

void PhysicsWorld::RefreshStaleBoxes() {
  // An index can be listed twice, or have no body any more, when its slot was rebuilt or freed
  // after being queued. Testing the body and the flag skips both cases.
  for (int i : staleBodies_)
    if (bodies_[i].body && bodies_[i].boxesStale) RefreshBoxes(i);
  staleBodies_.clear();
}

void PhysicsWorld::RefreshBoxes(int bodyIndex) {
  // A quarter of a unit around each box: a fish moves a few hundredths a frame.
  constexpr float kMargin = 0.25f;
  BodySlot& b = bodies_[bodyIndex];
  b.boxesStale = false;
  // Built from the kept pose and not the Box2D transform, so the boxes are right even while
  // box2dStale is set.
  const b2Transform xf = PoseTransform(b);
  for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
    const auto i = static_cast<size_t>(f->GetUserData().pointer);
    if (i == 0 || i > colliders_.size()) continue;
    ColliderSlot& c = colliders_[i - 1];
    // Child 0 is enough, since circles and polygons have just one child shape.
    f->GetShape()->ComputeAABB(&c.box, xf, 0);
    // The tree is touched only when the exact box leaves the padded one. A box from 0 to 1 is
    // padded to -0.25 to 1.25: a move of 0.2 stays inside, a move of 0.3 reaches 1.3 and updates
    // the proxy.
    if (c.proxy >= 0 && c.fat.Contains(c.box)) continue;
    c.fat.lowerBound = c.box.lowerBound - b2Vec2(kMargin, kMargin);
    c.fat.upperBound = c.box.upperBound + b2Vec2(kMargin, kMargin);
    if (c.proxy < 0)
      c.proxy = tree_.CreateProxy(c.fat, reinterpret_cast<void*>(static_cast<std::uintptr_t>(i - 1)));
    else
      tree_.MoveProxy(c.proxy, c.fat, b2Vec2_zero);
  }
}

void PhysicsWorld::DropProxy(ColliderSlot& c) {
  // The tree stores slot indices, so a proxy left behind would lead to whichever collider took the
  // slot next. Setting -1 makes a second call do nothing.
  if (c.proxy < 0) return;
  tree_.DestroyProxy(c.proxy);
  c.proxy = -1;
}

int PhysicsWorld::FindBody(SceneObject* o) const {
  for (auto& c : o->componentsOwned()) {
    auto* col = dynamic_cast<Collider2D*>(c.get());
    // Colliders on one object share a body, found here through any of them already registered in
    // this world. A collider being registered still has slot -1 and is passed over.
    if (col && col->slot_ >= 0 && col->world_.lock().get() == this) return colliders_[col->slot_].body;
  }
  return -1;
}

void PhysicsWorld::ReadPose(const SceneObject* o, b2Vec2& pos, Quaternion& rot, b2Vec2& scale) const {
  Transform* t = o->transform();
  Vector3 p = t->position();
  Vector3 s = t->lossyScale();
  pos.Set(p.x, p.y);
  rot = t->rotation();
  scale.Set(s.x, s.y);
}

namespace {
// A slot of a table with a free list: a freed one again, else a new one at the end.
template <typename T>
int TakeSlot(std::vector<T>& table, std::vector<int>& freed) {
  // A reused slot still holds old contents, which the caller must reset. Growing the table may
  // move it, so references into it must be taken after this call.
  if (!freed.empty()) {
    int i = freed.back();
    freed.pop_back();
    return i;
  }
  table.emplace_back();
  return static_cast<int>(table.size()) - 1;
}
}  // namespace

int PhysicsWorld::NewBody(SceneObject* o) {
  int index = TakeSlot(bodies_, freeBodies_);
  BodySlot& b = bodies_[index];
  // Clears what the slot's previous body left behind; MakeBody itself does not reset the fixture
  // count.
  b = BodySlot{};
  b.object = o;
  MakeBody(index);
  return index;
}

void PhysicsWorld::MakeBody(int index) {
  BodySlot& b = bodies_[index];
  SceneObject* o = b.object;
  b.rigidbody = nullptr;
  // The first active, enabled rigidbody that is not destroyed drives the body. With none, the
  // colliders form a static body.
  for (auto& c : o->componentsOwned()) {
    auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
    if (rb && !rb->IsDestroyed() && rb->isActiveAndEnabled()) {
      b.rigidbody = rb;
      rb->bodySlot_ = index;
      break;
    }
  }
  ReadPose(o, b.pos, b.rot, b.scale);
  b.poseVersion = o->transform()->poseVersion();
  b.angle = ZAngle(b.rot);
  b.layer = o->layer();
  b2BodyDef def;
  def.position = b.pos;
  def.angle = b.angle;
  def.userData.pointer = static_cast<uintptr_t>(index + 1);
  if (Rigidbody2D* rb = b.rigidbody) {
    switch (rb->bodyType_) {
      case RigidbodyType2D::Dynamic:
        def.type = b2_dynamicBody;
        break;
      case RigidbodyType2D::Kinematic:
        def.type = b2_kinematicBody;
        break;
      case RigidbodyType2D::Static:
        def.type = b2_staticBody;
        break;
    }
    def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
    // Components keep degrees per second and Box2D wants radians: 180 becomes about 3.14.
    def.angularVelocity = rb->angularVelocity_ / kRadToDeg;
    def.gravityScale = rb->gravityScale_;
    def.fixedRotation = rb->freezeRotation_;
  } else {
    def.type = b2_staticBody;
  }
  b.body = world_.CreateBody(&def);
  b.box2dStale = false;
  b.boxesStale = false;
  MarkBoxesStale(index);
  b.moving = def.type != b2_staticBody;
  if (b.moving) {
    // From now on the step runs: every Box2D body is brought to the pose kept for it.
    if (movingBodies_++ == 0) CatchUpBodies();
  }
  ++bodyCount_;
}

void PhysicsWorld::CatchUpBodies() {
  for (BodySlot& b : bodies_) {
    if (!b.body || !b.box2dStale) continue;
    b.box2dStale = false;
    b.body->SetTransform(b.pos, b.angle);
  }
}

// Removes the Box2D body and its fixtures, but leaves the colliders in their slots with the same
// body index, so Rebuild can make them again. The slot's fixture count is left for the caller to
// reset.
void PhysicsWorld::DestroyBodyOf(int index) {
  BodySlot& b = bodies_[index];
  if (!b.body) return;
  // Static bodies are skipped because Box2D keeps them at zero velocity, which would overwrite the
  // motion stored in the component.
  if (b.rigidbody && b.body->GetType() != b2_staticBody) {
    // Keep the motion for the body made again (a rebuild) or a later activation.
    b.rigidbody->velocity_ = ToVec(b.body->GetLinearVelocity());
    b.rigidbody->angularVelocity_ = b.body->GetAngularVelocity() * kRadToDeg;
  }
  if (b.rigidbody) b.rigidbody->bodySlot_ = -1;
  b2Body* body = b.body;
  b.body = nullptr;
  // Box2D frees the fixtures along with the body, so every pointer to them is cleared first.
  for (auto& c : colliders_)
    if (c.body == index && c.fixture) {
      c.fixture = nullptr;
      DropProxy(c);
      if (c.collider) c.collider->fixture_ = nullptr;
    }
  world_.DestroyBody(body);  // may report exits (buffered)
  if (b.moving && --movingBodies_ == 0)
    for (size_t i = 0; i < bodies_.size(); ++i)  // queries read the kept poses again
      if (bodies_[i].body) MarkBoxesStale(static_cast<int>(i));
  b.moving = false;
  b.box2dStale = false;
  --bodyCount_;
}

// Expects a slot with a live body and no fixture. It may return without making one, which leaves
// the collider registered but taking no part in contacts.
void PhysicsWorld::MakeFixture(int slot) {
  ColliderSlot& cs = colliders_[slot];
  BodySlot& b = bodies_[cs.body];
  Collider2D* c = cs.collider;
  float sx = b.scale.x, sy = b.scale.y;
  // A circle cannot be stretched, so it takes the larger axis: radius 0.5 under scale (2, -3)
  // becomes 1.5. The offset keeps the sign of the scale and is mirrored with it.
  float smax = std::max(std::fabs(sx), std::fabs(sy));
  b2Vec2 center(c->offset_.x * sx, c->offset_.y * sy);
  b2CircleShape circle;
  b2PolygonShape poly;
  b2Shape* shape = nullptr;
  if (auto* cc = dynamic_cast<CircleCollider2D*>(c)) {
    circle.m_p = center;
    circle.m_radius = std::max(kMinExtent, cc->radius() * smax);
    shape = &circle;
  } else if (auto* bc = dynamic_cast<BoxCollider2D*>(c)) {
    // Box2D takes half extents: a width of 2 under scale 1.5 gives 1.5.
    float hx = std::max(kMinExtent, std::fabs(bc->size().x * sx) / 2);
    float hy = std::max(kMinExtent, std::fabs(bc->size().y * sy) / 2);
    poly.SetAsBox(hx, hy, center, 0);
    shape = &poly;
  } else if (auto* pc = dynamic_cast<PolygonCollider2D*>(c)) {
    const auto& pts = pc->points();
    if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < pts.size(); ++i)
      v[i].Set((pts[i].x + c->offset_.x) * sx, (pts[i].y + c->offset_.y) * sy);
    // A degenerate outline (collinear points, a tiny area) takes no part rather than fail.
    float area = 0;
    // Shoelace sum, which is twice the signed area: a unit square adds up to 2 or -2 depending on
    // winding. The sign is dropped, as a mirrored scale reverses the winding and Set builds its
    // own hull.
    for (size_t i = 0; i < pts.size(); ++i) area += b2Cross(v[i], v[(i + 1) % pts.size()]);
    if (std::fabs(area) / 2 < kMinExtent * kMinExtent) return;
    poly.Set(v, static_cast<int32>(pts.size()));
    shape = &poly;
  }
  if (!shape) return;
  // The collider's own material wins, then the rigidbody's, then the defaults.
  PhysicsMaterial2D m;
  if (c->material_)
    m = *c->material_;
  else if (b.rigidbody && b.rigidbody->material_)
    m = *b.rigidbody->material_;
  b2FixtureDef def;
  def.shape = shape;
  def.density = 1;
  def.friction = m.friction;
  def.restitution = m.bounciness;
  def.isSensor = c->isTrigger_;
  def.userData.pointer = static_cast<uintptr_t>(slot + 1);
  cs.fixture = b.body->CreateFixture(&def);
  c->fixture_ = cs.fixture;
  ++b.fixtures;
  MarkBoxesStale(cs.body);
}

// Does not lower the body's fixture count, so callers do that first, while cs.fixture still tells
// whether there was one.
void PhysicsWorld::DestroyFixture(int slot) {
  ColliderSlot& cs = colliders_[slot];
  DropProxy(cs);
  if (cs.fixture && cs.body >= 0 && bodies_[cs.body].body) {
    b2Fixture* f = cs.fixture;
    cs.fixture = nullptr;
    bodies_[cs.body].body->DestroyFixture(f);  // may report exits (buffered)
  }
  cs.fixture = nullptr;
  if (cs.collider) cs.collider->fixture_ = nullptr;
}

void PhysicsWorld::Register(Collider2D* c) {
  if (c->slot_ >= 0) return;
  if (world_.IsLocked()) return;  // never: game code does not run inside the step
  SceneObject* o = c->gameObject();
  int body = FindBody(o);
  if (body < 0) body = NewBody(o);
  int slot = TakeSlot(colliders_, freeColliders_);
  ColliderSlot& cs = colliders_[slot];
  cs.collider = c;
  // Raised here and in Unregister, so events buffered for an earlier occupant no longer match. If
  // a collider leaves at generation 5 the slot goes to 6, and the next one in it gets 7.
  ++cs.gen;
  cs.body = body;
  cs.fixture = nullptr;
  c->slot_ = slot;
  MakeFixture(slot);
}

void PhysicsWorld::Unregister(Collider2D* c) {
  int slot = c->slot_;
  if (slot < 0 || slot >= static_cast<int>(colliders_.size()) || colliders_[slot].collider != c) return;
  ColliderSlot& cs = colliders_[slot];
  int body = cs.body;
  if (cs.fixture) --bodies_[body].fixtures;
  // Has to come before the slot is cleared: the exits Box2D reports here are buffered with the
  // collider and generation the slot still holds, and EndContact needs them to find the touching
  // pair.
  DestroyFixture(slot);
  colliders_[slot].collider = nullptr;
  colliders_[slot].body = -1;
  ++colliders_[slot].gen;
  freeColliders_.push_back(slot);
  c->slot_ = -1;
  c->fixture_ = nullptr;
  // This collider's body index is already -1, so only its siblings count. The body goes with the
  // last of them.
  bool anyLeft = std::any_of(colliders_.begin(), colliders_.end(),
                             [&](const ColliderSlot& s) { return s.body == body; });
  if (!anyLeft) {
    DestroyBodyOf(body);
    bodies_[body] = BodySlot{};
    freeBodies_.push_back(body);
  }
}

// Makes the body and its fixtures again from the object's present state. Collider slots and
// generations stay the same, so events already buffered remain valid. An object with no registered
// collider is left alone.
void PhysicsWorld::Rebuild(SceneObject* o) {
  int body = FindBody(o);
  if (body < 0) return;
  DestroyBodyOf(body);
  bodies_[body].fixtures = 0;
  MakeBody(body);
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i].body == body && colliders_[i].collider) MakeFixture(static_cast<int>(i));
}

void PhysicsWorld::Sync() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodySlot& b = bodies_[i];
    if (!b.body) continue;
    // Checked ahead of the pose version, so that a change of layer alone is noticed. The slot's
    // layer is updated before Refilter because ShouldCollide reads it from there.
    if (b.object->layer() != b.layer) {
      b.layer = b.object->layer();
      for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
    // Every query syncs: most bodies have not moved since the last one, and working out a
    // world pose through the parents is the cost here.
    const std::uint32_t version = b.object->transform()->poseVersion();
    if (version == b.poseVersion) continue;
    b.poseVersion = version;
    b2Vec2 pos, scale;
    Quaternion rot;
    ReadPose(b.object, pos, rot, scale);
    // The angle is worked out only when the rotation changed (most bodies only move).
    bool turned = !(rot == b.rot);
    if (Differs(pos, b.pos) || turned) {
      b.pos = pos;
      if (turned) {
        b.rot = rot;
        b.angle = ZAngle(rot);
      }
      MarkBoxesStale(static_cast<int>(i));
      // With nothing to step, Box2D is not told of the move. Pose and box lookups use the slot,
      // and CatchUpBodies passes the pose on when the first moving body appears.
      if (StaticOnly()) {
        b.box2dStale = true;  // see StaticOnly
      } else {
        b.box2dStale = false;
        b.body->SetTransform(pos, b.angle);
        // SetTransform does not wake a sleeping body, and one left asleep would not react at its
        // new place.
        if (b.body->GetType() != b2_staticBody) b.body->SetAwake(true);
      }
    }
    // Scale is baked into the shapes, so they have to be made again. The comparison is with the
    // scale they were built with, so tiny changes add up until they count.
    if (Differs(scale, b.scale)) {
      b.scale = scale;
      for (size_t k = 0; k < colliders_.size(); ++k)
        if (colliders_[k].body == static_cast<int>(i) && colliders_[k].collider) {
          if (colliders_[k].fixture) --b.fixtures;
          DestroyFixture(static_cast<int>(k));
          MakeFixture(static_cast<int>(k));
        }
    }
  }
}

void PhysicsWorld::WriteBack() {
  for (auto& b : bodies_) {
    if (!b.body || b.body->GetType() == b2_staticBody) continue;
    const b2Transform& xf = b.body->GetTransform();
    float angle = b.body->GetAngle();
    bool moved = Differs(xf.p, b.pos);
    // Bodies with fixed rotation are left out, so their transforms keep the rotation the game gave
    // them.
    bool turned = !b.body->IsFixedRotation() && std::fabs(angle - b.angle) > kPoseEpsilon;
    if (!moved && !turned) continue;
    Transform* t = b.object->transform();
    if (moved) {
      // Box2D knows only x and y; z is carried over from the transform.
      Vector3 p = t->position();
      t->SetPosition({xf.p.x, xf.p.y, p.z});
    }
    if (turned) {
      Quaternion world = Quaternion::Euler(0, 0, angle * kRadToDeg);
      Transform* parent = t->parent();
      if (parent) {
        // The conjugate of a unit quaternion is its inverse, so this takes the parent's rotation
        // out: a world angle of 50 degrees under a parent at 30 gives 20.
        Quaternion pr = parent->rotation();
        t->SetLocalRotation(Quaternion{-pr.x, -pr.y, -pr.z, pr.w} * world);
      } else {
        t->SetLocalRotation(world);
      }
    }
    // What the transform now says (parents may round it) is the pose the body has.
    b2Vec2 scale;
    ReadPose(b.object, b.pos, b.rot, scale);
    // Recorded after the writes above, so the next Sync does not take them for a move by the game
    // and reset the body.
    b.poseVersion = t->poseVersion();
    MarkBoxesStale(static_cast<int>(&b - bodies_.data()));
    b.angle = ZAngle(b.rot);
  }
}

void PhysicsWorld::RunPhase(float dt) {
  // With nothing that moves by itself there is nothing to step, touch or write back.
  if (dt > 0 && bodyCount_ > 0 && !StaticOnly()) {
    Sync();
    // A long frame (a hitch, up to the host's maximum delta) is stepped in pieces no longer
    // than a normal frame, so fast bodies do not jump through borders.
    constexpr float kMaxStep = 1.f / 30;
    // A dt of 0.05 is 1.5 normal steps, so it runs as two of 0.025. The small slack keeps a frame
    // that is a rounding error over 1/30 from being split in two.
    int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep - 1e-3f)));
    for (int i = 0; i < steps; ++i) world_.Step(dt / static_cast<float>(steps), 8, 3);
    WriteBack();
  }
  // Runs even when nothing was stepped, since removing a collider can buffer exits between phases.
  Deliver();
}

// ---- Box2D callbacks: read and buffer only ----

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // Body user data is the slot index plus one, as set in MakeBody; a body without a valid index
  // collides with nothing.
  auto ia = static_cast<size_t>(a->GetBody()->GetUserData().pointer);
  auto ib = static_cast<size_t>(b->GetBody()->GetUserData().pointer);
  if (ia == 0 || ib == 0 || ia > bodies_.size() || ib > bodies_.size()) return false;
  return !Physics2D::GetIgnoreLayerCollision(bodies_[ia - 1].layer, bodies_[ib - 1].layer);
}

PhysicsWorld::Side PhysicsWorld::SideOf(b2Fixture* f) const {
  Side s;
  auto i = static_cast<size_t>(f->GetUserData().pointer);
  if (i == 0 || i > colliders_.size()) return s;
  s.slot = static_cast<int>(i - 1);
  s.gen = colliders_[i - 1].gen;
  s.collider = Ref<Collider2D>(colliders_[i - 1].collider);
  return s;
}

PhysicsWorld::Event PhysicsWorld::MakeEvent(Kind kind, b2Contact* contact) const {
  Event e;
  e.kind = kind;
  // One sensor is enough to make the pair a trigger for both sides.
  e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  e.a = SideOf(contact->GetFixtureA());
  e.b = SideOf(contact->GetFixtureB());
  return e;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  Event e = MakeEvent(Kind::Enter, contact);
  if (!e.trigger) {
    // Copied now because the contact belongs to Box2D and may have changed or gone by the time of
    // delivery. A manifold has at most two points.
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < e.pointCount && i < 2; ++i) {
      e.points[i] = wm.points[i];
      e.separations[i] = wm.separations[i];
    }
    e.normal = wm.normal;
  }
  events_.push_back(e);
  touching_.push_back({e.a, e.b, e.trigger, true});
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  Event e = MakeEvent(Kind::Exit, contact);
  events_.push_back(e);
  // A contact keeps its fixture order for life, so comparing a with a and b with b is enough.
  auto it = std::find_if(touching_.begin(), touching_.end(), [&](const Pair& p) {
    return p.a.slot == e.a.slot && p.a.gen == e.a.gen && p.b.slot == e.b.slot && p.b.gen == e.b.gen;
  });
  if (it != touching_.end()) touching_.erase(it);
}

// ---- delivery after the step ----

bool PhysicsWorld::Alive(const Side& s) const {
  Collider2D* c = s.collider.get();
  return c && c->gameObject() && !c->gameObject()->IsDestroyed();
}

bool PhysicsWorld::Registered(const Side& s) const {
  return Alive(s) && s.slot >= 0 && s.slot < static_cast<int>(colliders_.size()) &&
         colliders_[s.slot].gen == s.gen && colliders_[s.slot].collider == s.collider.get();
}

namespace {

// The values index the two name tables below, so their order must match.
enum Phase { kEnter = 0, kStay = 1, kExit = 2 };
constexpr const char* kCollisionNames[] = {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"};
constexpr const char* kTriggerNames[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};

}  // namespace

void PhysicsWorld::Send(const Event& e, bool toA, int phase) {
  const Side& self = toA ? e.a : e.b;
  const Side& other = toA ? e.b : e.a;
  Collider2D* mine = self.collider.get();
  Collider2D* theirs = other.collider.get();
  if (!mine || !theirs) return;
  SceneObject* o = mine->gameObject();
  Collision2D col;
  // Seen from the receiver: collider is the other side and otherCollider is its own.
  col.collider = theirs;
  col.otherCollider = mine;
  col.rigidbody = theirs->attachedRigidbody();
  col.gameObject = theirs->gameObject();
  col.transform = theirs->transform();
  Vector2 vSelf, vOther;
  // Velocities are read at delivery, so they are those after the step and not those before the
  // impact.
  if (auto* f = static_cast<b2Fixture*>(mine->fixture_)) vSelf = ToVec(f->GetBody()->GetLinearVelocity());
  if (auto* f = static_cast<b2Fixture*>(theirs->fixture_)) vOther = ToVec(f->GetBody()->GetLinearVelocity());
  col.relativeVelocity = vOther - vSelf;
  col.contactCount = e.pointCount;
  Vector2 n = ToVec(e.normal);
  // With a on the left and b on the right, Box2D's normal is (1, 0): a receives (-1, 0) and b
  // receives (1, 0).
  if (toA) n = -n;  // Box2D's normal runs from a to b; ours points at the receiver
  for (int i = 0; i < e.pointCount && i < 2; ++i) col.contacts[i] = {ToVec(e.points[i]), n, e.separations[i]};
  receivers_.clear();
  // Every receiver component on the object is called, not just the collider that touched.
  for (auto& c : o->componentsOwned())
    if (!c->IsDestroyed() && dynamic_cast<ContactReceiver2D*>(c.get())) receivers_.emplace_back(c.get());
  struct Call {
    ContactReceiver2D* r;
    const Collision2D* col;
    Collider2D* other;
    int phase;
    bool trigger;
  };
  // Receivers are taken out first: a callback may change the list.
  size_t count = receivers_.size();
  for (size_t i = 0; i < count && i < receivers_.size(); ++i) {
    Component* c = receivers_[i].get();
    // Tested before each call, since an earlier receiver may have destroyed this component or one
    // of the colliders.
    if (!c || !self.collider || !other.collider) continue;
    Call call{dynamic_cast<ContactReceiver2D*>(c), &col, theirs, phase, e.trigger};
    const char* what = e.trigger ? kTriggerNames[phase] : kCollisionNames[phase];
    // The lambda refers to locals of this function, so it relies on Guard calling it before
    // returning.
    host_->Guard(c, what, [&call] {
      if (call.trigger) {
        if (call.phase == kEnter)
          call.r->OnTriggerEnter2D(call.other);
        else if (call.phase == kStay)
          call.r->OnTriggerStay2D(call.other);
        else
          call.r->OnTriggerExit2D(call.other);
      } else {
        if (call.phase == kEnter)
          call.r->OnCollisionEnter2D(*call.col);
        else if (call.phase == kStay)
          call.r->OnCollisionStay2D(*call.col);
        else
          call.r->OnCollisionExit2D(*call.col);
      }
    });
  }
}

void PhysicsWorld::Deliver() {
  // A callback that leads back here must not swap the buffers while they are being read.
  if (delivering_now_) return;
  delivering_now_ = true;
  // Exits reported while delivering (a callback pools an object) wait for the next phase.
  delivering_.clear();
  std::swap(delivering_, events_);
  for (auto& p : touching_) p.entered = false;
  for (const Event& e : delivering_) {
    if (e.kind == Kind::Enter) {
      // Both sides must still have the bodies that touched.
      if (!Registered(e.a) || !Registered(e.b)) continue;
      Send(e, true, kEnter);
      // The callback for a may have removed either collider, so both are tested again before b is
      // told.
      if (!Registered(e.a) || !Registered(e.b)) continue;
      Send(e, false, kEnter);
    } else {
      if (!Alive(e.a) || !Alive(e.b)) continue;
      Send(e, true, kExit);
      if (!Alive(e.a) || !Alive(e.b)) continue;
      Send(e, false, kExit);
    }
  }
  // Pairs that went on touching through this step (not the ones that just began).
  stays_.clear();
  // Copied out because a callback may remove a collider, which makes EndContact erase from
  // touching_. A pair that began in this batch is skipped and gets its first stay in the next
  // phase.
  for (auto& p : touching_) {
    bool began = std::any_of(delivering_.begin(), delivering_.end(), [&](const Event& e) {
      return e.kind == Kind::Enter && e.a.slot == p.a.slot && e.a.gen == p.a.gen && e.b.slot == p.b.slot &&
             e.b.gen == p.b.gen;
    });
    if (!began) stays_.push_back(p);
  }
  for (const Pair& p : stays_) {
    Event e;
    // Send does not read kind; the phase argument selects the callback.
    e.kind = Kind::Enter;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    if (!Registered(e.a) || !Registered(e.b)) continue;
    if (!p.trigger) {
      // Looks for the live contact through a's body to get the points as they are now. The list
      // covers all fixtures of that body, hence the test on both fixtures.
      auto* fa = static_cast<b2Fixture*>(e.a.collider->fixture_);
      for (b2ContactEdge* ce = fa ? fa->GetBody()->GetContactList() : nullptr; ce; ce = ce->next) {
        b2Contact* c = ce->contact;
        if (c->GetFixtureA() != fa || c->GetFixtureB() != e.b.collider->fixture_ || !c->IsTouching())
          continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        e.pointCount = c->GetManifold()->pointCount;
        for (int i = 0; i < e.pointCount && i < 2; ++i) {
          e.points[i] = wm.points[i];
          e.separations[i] = wm.separations[i];
        }
        e.normal = wm.normal;
        break;
      }
    }
    Send(e, true, kStay);
    if (!Registered(e.a) || !Registered(e.b)) continue;
    Send(e, false, kStay);
  }
  delivering_.clear();
  delivering_now_ = false;
}

}  // namespace engine
