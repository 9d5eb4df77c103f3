// 2D physics on Box2D (engine naming): rigid bodies, colliders, named layers with a
// layer-collision table, contact and trigger callbacks, and overlap and ray queries.
//
// Model:
// - Every object that carries enabled colliders has one body; each enabled collider is one
//   fixture of it. A Rigidbody2D on the same object gives the body its type and velocity;
//   without one the body is static and follows its object's transform. Colliders on child
//   objects have bodies of their own (they move with their object, not with the parent's
//   simulation).
// - A body exists while its object is active in the hierarchy and the collider enabled; it
//   goes with OnDisable (deactivation, pooling, destruction), so queries never see it.
// - Transforms are read before each step and before each query: moving an object by its
//   transform teleports its body, and a layer change re-filters its contacts. After the step,
//   dynamic and kinematic bodies write their pose back to their transforms.
// - The physics phase of the frame steps the world once with the frame's scaled delta, then
//   delivers the contacts of that step: enters, stays of pairs still touching, exits, in the
//   order Box2D reported them. Box2D's callbacks only buffer (its fixtures' user data hold
//   our collider slot, not a pointer). A callback may destroy or deactivate either object;
//   events of a collider that is gone by then are dropped.
// - Bodies are not swept between frames (no continuous collision): a body moving faster per
//   frame than the thickness of what it should hit can pass through it. The screen borders
//   are made a world unit thick or more.
// - Queries return colliders in a stable order: by creation (instance id).
// Main thread only.
#pragma once

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

// Layer names (the template loader's names, and those of the physics settings).
class LayerMask {
 public:
  // The layer's number, or -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // The layer's name, or "" when it has none.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
};

struct ContactPoint2D {
  Vector2 point;   // world
  Vector2 normal;  // from the other collider towards this one's body
  float separation = 0;
};

// What a collision callback is told. `collider` and `gameObject` are the OTHER side;
// `otherCollider` is the receiver's own. Valid during the callback only.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // the other side's, or null
  SceneObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vector2 relativeVelocity;  // the other body's velocity minus this one's, after the step
  int contactCount = 0;      // 0 when Box2D reported no point (exits)
  ContactPoint2D contacts[2];
  ContactPoint2D GetContact(int index) const { return contacts[index < 0 || index > 1 ? 0 : index]; }
};

// Components that want contact callbacks derive from this too; every live component of the
// object that owns the touching collider is told. Called after the step, inside the host's
// guard.
class ContactReceiver2D {
 public:
  virtual ~ContactReceiver2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // null: nothing was hit
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The layer-collision table. Layers 0..31; every pair collides until told otherwise.
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  // The layers `layer` collides with, as a mask.
  static int GetLayerCollisionMask(int layer);

  // Physics settings (layer names and the collision table), from a JSON text:
  //   {"layers": {"Fishs": 8, ...},
  //    "collideByDefault": false,
  //    "collide": [["Bullets", "Fishs"], ...],
  //    "ignore":  [["Bullets", "Bullets"], ...]}
  // Names are registered with the template loader. Errors name `source` and are logged; the
  // valid entries still apply. False when the text could not be read at all.
  static bool ApplySettings(std::string_view json, std::string_view source);
  // The built-in settings file of the resources ("Settings/Physics2D"); false when absent.
  static bool LoadSettings(std::string_view resourcePath = "Settings/Physics2D");
  // Every pair collides again (names stay registered).
  static void ResetCollisionTable();

  // Every enabled collider on the mask's layers that contains the point / overlaps the circle
  // / overlaps the axis-aligned rectangle between two corners, in stable order. `out` is
  // cleared first; returns its size.
  static int OverlapPointAll(Vector2 point, int layerMask, std::vector<Collider2D*>& out);
  static int OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out);
  static int OverlapAreaAll(Vector2 pointA, Vector2 pointB, int layerMask, std::vector<Collider2D*>& out);
  // The first of the above, or null.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);
  static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kAllLayers);
  static Collider2D* OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask = kAllLayers);

  // The nearest hit along the ray. A zero direction or distance tests the origin point
  // (hits at distance 0, in stable order).
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              int layerMask = kAllLayers);
  // Every hit, nearest first (ties in stable order). `out` is cleared first; returns its size.
  static int RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                        std::vector<RaycastHit2D>& out);

  // Bodies in the current host's world (for tests and diagnostics).
  static int bodyCount();
};

}  // namespace engine
