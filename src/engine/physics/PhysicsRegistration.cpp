/*
 * Gives the component registry, for each physics component, one function that fills it from JSON
 * fields and one that copies it to a clone. The readers start from the component's present values,
 * so a field left out of the JSON changes nothing, and bad materials, radii and points are
 * reported through FieldReader::Error. For colliders the shared fields are read first, then the
 * shape is read and set, and the shared fields are applied last; the copiers also set the shape
 * first. The physics settings load after the registrations.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace {

// "material": "Bounce", or {"friction": f, "bounciness": b}, or null for none.
void ReadMaterial(FieldReader& r, std::optional<PhysicsMaterial2D>& out) {
  const nlohmann::json* v = r.Raw("material");
  // A missing key leaves out as it was, while an explicit null clears it.
  if (!v) return;
  if (v->is_null()) {
    out.reset();
  } else if (v->is_string() && v->get_ref<const std::string&>() == "Bounce") {
    out = PhysicsMaterial2D::Bounce();
  } else if (v->is_object()) {
    // Starts from a default material, not from the one in out: {"friction": 0.2} gives the default
    // bounciness even if out had its own. Filling a local copy means an error on a later key
    // leaves out untouched.
    PhysicsMaterial2D m;
    for (auto it = v->begin(); it != v->end(); ++it) {
      if (!it->is_number()) {
        r.Error("material", it.key() + " is not a number");
        return;
      }
      if (it.key() == "friction") {
        m.friction = it->get<float>();
      } else if (it.key() == "bounciness") {
        m.bounciness = it->get<float>();
      } else {
        r.Error("material", "unknown field " + it.key());
        return;
      }
    }
    out = m;
  } else {
    r.Error("material", "not \"Bounce\" or {\"friction\", \"bounciness\"}");
  }
}

// The fields every collider has; applied through the setters once the shape is read.
struct Common {
  Vector2 offset;
  bool isTrigger = false;
  std::optional<PhysicsMaterial2D> material;
};

Common ReadCommon(Collider2D& c, FieldReader& r) {
  // Seeded with the present values, since the results of Read are ignored here and a missing field
  // has to keep what the collider has.
  Common k{c.offset(), c.isTrigger(), c.sharedMaterial()};
  r.Read("offset", k.offset);
  r.Read("isTrigger", k.isTrigger);
  ReadMaterial(r, k.material);
  return k;
}

void Apply(Collider2D& c, const Common& k) {
  c.SetOffset(k.offset);
  c.SetIsTrigger(k.isTrigger);
  c.SetSharedMaterial(k.material);
}

void CopyCommon(const Collider2D& f, Collider2D& t) {
  // The braces fill Common by position, so its member order must stay offset, isTrigger, material.
  Apply(t, {f.offset(), f.isTrigger(), f.sharedMaterial()});
}

}  // namespace

void RegisterPhysicsComponents() {
  auto& reg = ComponentRegistry::Instance();
  reg.Register<Rigidbody2D>(
      "Rigidbody2D",
      [](Rigidbody2D& c, FieldReader& r) {
        RigidbodyType2D type = c.bodyType();
        if (r.ReadEnum("bodyType", type,
                       {{"Dynamic", RigidbodyType2D::Dynamic},
                        {"Kinematic", RigidbodyType2D::Kinematic},
                        {"Static", RigidbodyType2D::Static}}))
          c.SetBodyType(type);
        Vector2 v = c.velocity();
        if (r.Read("velocity", v)) c.SetVelocity(v);
        float f = c.angularVelocity();
        if (r.Read("angularVelocity", f)) c.SetAngularVelocity(f);
        f = c.gravityScale();
        if (r.Read("gravityScale", f)) c.SetGravityScale(f);
        bool b = c.freezeRotation();
        if (r.Read("freezeRotation", b)) c.SetFreezeRotation(b);
        std::optional<PhysicsMaterial2D> m = c.sharedMaterial();
        ReadMaterial(r, m);
        // Set on every read, because ReadMaterial does not say whether it changed anything; m
        // began as the present material, so an absent key sets the same value again.
        c.SetSharedMaterial(m);
      },
      [](const Rigidbody2D& f, Rigidbody2D& t, CloneContext&) {
        t.SetBodyType(f.bodyType());
        t.SetVelocity(f.velocity());
        t.SetAngularVelocity(f.angularVelocity());
        t.SetGravityScale(f.gravityScale());
        t.SetFreezeRotation(f.freezeRotation());
        t.SetSharedMaterial(f.sharedMaterial());
      });
  reg.Register<BoxCollider2D>(
      "BoxCollider2D",
      [](BoxCollider2D& c, FieldReader& r) {
        Common k = ReadCommon(c, r);
        Vector2 size = c.size();
        if (r.Read("size", size)) c.SetSize(size);
        Apply(c, k);
      },
      [](const BoxCollider2D& f, BoxCollider2D& t, CloneContext&) {
        t.SetSize(f.size());
        CopyCommon(f, t);
      });
  reg.Register<CircleCollider2D>(
      "CircleCollider2D",
      [](CircleCollider2D& c, FieldReader& r) {
        Common k = ReadCommon(c, r);
        float radius = c.radius();
        if (r.Read("radius", radius)) {
          // Zero passes: PhysicsWorld::MakeFixture raises a tiny radius to its minimum extent.
          if (radius < 0)
            r.Error("radius", "negative");
          else
            c.SetRadius(radius);
        }
        Apply(c, k);
      },
      [](const CircleCollider2D& f, CircleCollider2D& t, CloneContext&) {
        t.SetRadius(f.radius());
        CopyCommon(f, t);
      });
  reg.Register<PolygonCollider2D>(
      "PolygonCollider2D",
      [](PolygonCollider2D& c, FieldReader& r) {
        Common k = ReadCommon(c, r);
        if (const nlohmann::json* v = r.Raw("points")) {
          std::vector<Vector2> pts;
          bool ok = v->is_array() && v->size() >= 3 && v->size() <= 8;
          // One bad point ends the loop and rejects the whole list, so the collider keeps its
          // former outline.
          for (size_t i = 0; ok && i < v->size(); ++i) {
            const auto& p = (*v)[i];
            ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
            if (ok) pts.push_back({p[0].get<float>(), p[1].get<float>()});
          }
          if (ok)
            c.SetPoints(std::move(pts));
          else
            r.Error("points", "not a list of 3 to 8 [x, y] points");
        }
        Apply(c, k);
      },
      [](const PolygonCollider2D& f, PolygonCollider2D& t, CloneContext&) {
        t.SetPoints(f.points());
        CopyCommon(f, t);
      });
  Physics2D::LoadSettings();
}

}  // namespace engine
