/*
 * Answers overlap and ray queries on the current physics world and keeps the layer names and the
 * layer-collision table. An overlap query becomes a bounding box plus an exact test; Query syncs
 * the world, collects the fixtures that pass the mask and the test, and sorts their colliders. The
 * calls with a single result run the matching list query and take its first entry. Names and table
 * are one static object shared by all worlds, filled from defaults and then changed by the JSON
 * settings or by direct calls.
 */
#include "engine/physics/Physics2D.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// One layer per bit of a 32-bit mask, so this cannot grow without widening the masks.
constexpr int kLayers = 32;

// Bit b of collide[a] says that layers a and b collide. Each pair is stored twice, in both rows,
// and the rows must agree.
struct Settings {
  std::array<std::uint32_t, kLayers> collide;
  std::array<std::string, kLayers> names;
  Settings() {
    collide.fill(0xffffffffu);
    // Names for LayerToName only; NameToLayer asks the ComponentRegistry instead.
    for (auto& [n, v] : std::initializer_list<std::pair<const char*, int>>{
             {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}})
      names[v] = n;
  }
};
// Built on first use, so it does not depend on the order in which other statics are set up.
Settings& S() {
  static Settings s;
  return s;
}

bool ValidLayer(int l) { return l >= 0 && l < kLayers; }

// Both layers must already be checked, as they index the table and serve as shift counts. For 8
// and 9, row 8 changes bit 9 (0x200) and row 9 changes bit 8 (0x100).
void SetPair(int a, int b, bool collide) {
  auto& c = S().collide;
  if (collide) {
    c[a] |= 1u << b;
    c[b] |= 1u << a;
  } else {
    c[a] &= ~(1u << b);
    c[b] &= ~(1u << a);
  }
}

// The cast makes the shift unsigned, so bit 31 reads correctly and a mask of -1 admits all 32
// layers.
bool InMask(int layer, int mask) {
  return ValidLayer(layer) && (static_cast<std::uint32_t>(mask) >> layer & 1u);
}

int LayerOf(const Collider2D* c) { return c->gameObject() ? c->gameObject()->layer() : 0; }

// Instance ids give the same order whatever order the fixtures were visited in.
void SortStable(std::vector<Collider2D*>& out) {
  std::sort(out.begin(), out.end(),
            [](Collider2D* a, Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

// The colliders in the mask whose fixtures may touch the query box and that `test` (given the
// fixture and its body's current transform) accepts.
template <typename Test>
int Query(const b2AABB& box, int mask, std::vector<Collider2D*>& out, Test test) {
  // Cleared before the early return, so the caller never sees the hits of an earlier query.
  out.clear();
  auto w = PhysicsWorld::Current(false);
  if (!w || w->bodyCount() == 0) return 0;
  // Must come before the fixtures are visited: objects moved by their transforms would otherwise
  // be found at their old place.
  w->Sync();
  PhysicsWorld* world = w.get();
  w->QueryFixtures(box, [&](b2Fixture* f, const b2Transform& xf) {
    Collider2D* c = world->ColliderOf(f);
    if (c && InMask(LayerOf(c), mask) && test(f, xf)) out.push_back(c);
  });
  SortStable(out);
  return static_cast<int>(out.size());
}

// The shape is already given in world coordinates, hence the identity transform. Its box narrows
// the search and b2TestOverlap then decides on the true outlines.
int ShapeQuery(const b2Shape& shape, int mask, std::vector<Collider2D*>& out) {
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  return Query(box, mask, out, [&shape, &identity](b2Fixture* f, const b2Transform& xf) {
    return b2TestOverlap(f->GetShape(), 0, &shape, 0, xf, identity);
  });
}

// One buffer reused by the single-result queries to avoid an allocation per call. The next such
// query overwrites it, so a result must be taken out at once.
std::vector<Collider2D*>& Scratch() {
  static std::vector<Collider2D*> v;
  return v;
}

}  // namespace

// ---- layers and settings ----

int LayerMask::NameToLayer(std::string_view name) {
  // A registered number outside 0..31 counts as unknown, so callers may shift by any result that
  // is not negative.
  auto l = ComponentRegistry::Instance().Layer(name);
  return l && ValidLayer(*l) ? *l : -1;
}

std::string LayerMask::LayerToName(int layer) { return ValidLayer(layer) ? S().names[layer] : std::string(); }

// Built unsigned because layer 31 sets the top bit, which makes the returned int negative. Layers
// 0 and 5 together give 1 + 32 = 33.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return static_cast<int>(mask);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  // One row is enough, since SetPair keeps both in step.
  return (S().collide[a] >> b & 1u) == 0;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Console::Warning(fmt::format("Physics2D.IgnoreLayerCollision: layer {} or {} is not 0..31", a, b));
    return;
  }
  SetPair(a, b, !ignore);
  // Pairs already touching are filtered again at the next step.
  if (auto w = PhysicsWorld::Current(false))
    for (b2Body* body = w->world().GetBodyList(); body; body = body->GetNext())
      for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

int Physics2D::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? static_cast<int>(S().collide[layer]) : 0;
}

void Physics2D::ResetCollisionTable() { S().collide.fill(0xffffffffu); }

// The order of the sections matters: names come first because the pairs refer to them, then the
// default, which overwrites the whole table, then the single pairs. A faulty entry is logged and
// skipped; only text that is not a JSON object returns false.
bool Physics2D::ApplySettings(std::string_view text, std::string_view source) {
  // The last argument turns exceptions off; a syntax error gives a discarded value instead.
  auto j = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&](std::string_view what) {
    Console::Error(fmt::format("physics settings {}: {}", source, what));
  };
  if (j.is_discarded() || !j.is_object()) {
    fail("not a JSON object");
    return false;
  }
  if (auto it = j.find("layers"); it != j.end()) {
    if (!it->is_object()) {
      fail("layers is not an object of names and numbers");
    } else {
      for (auto l = it->begin(); l != it->end(); ++l) {
        if (!l->is_number_integer() || !ValidLayer(l->get<int>())) {
          fail(fmt::format("layer {}: not a number 0..31", l.key()));
          continue;
        }
        S().names[l->get<int>()] = l.key();
        // The table serves LayerToName and the registry serves NameToLayer, so a name has to go
        // into both before the pairs below can use it.
        ComponentRegistry::Instance().RegisterLayer(l.key(), l->get<int>());
      }
    }
  }
  // Without this key the pairs are applied to the table as it stands, including changes from
  // earlier calls.
  if (auto it = j.find("collideByDefault"); it != j.end()) {
    if (!it->is_boolean())
      fail("collideByDefault is not true or false");
    else
      S().collide.fill(it->get<bool>() ? 0xffffffffu : 0u);
  }
  // "ignore" runs second, so a pair found in both lists ends up ignored.
  for (const char* key : {"collide", "ignore"}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    if (!it->is_array()) {
      fail(fmt::format("{} is not a list of layer pairs", key));
      continue;
    }
    for (auto& pair : *it) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        fail(fmt::format("{}: {} is not a pair of layer names", key, pair.dump()));
        continue;
      }
      int a = LayerMask::NameToLayer(pair[0].get<std::string>());
      int b = LayerMask::NameToLayer(pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        fail(fmt::format("{}: unknown layer {}", key,
                         a < 0 ? pair[0].get<std::string>() : pair[1].get<std::string>()));
        continue;
      }
      SetPair(a, b, std::string_view(key) == "collide");
    }
  }
  // Unknown keys are only reported, which makes a misspelt section show up in the log instead of
  // silently doing nothing.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "layers" && it.key() != "collideByDefault" && it.key() != "collide" &&
        it.key() != "ignore")
      fail("unknown key " + it.key());
  return true;
}

bool Physics2D::LoadSettings(std::string_view resourcePath) {
  auto text = Resources::LoadText(resourcePath);
  if (!text) return false;
  return ApplySettings(*text, resourcePath);
}

// ---- queries ----

int Physics2D::OverlapPointAll(Vector2 p, int mask, std::vector<Collider2D*>& out) {
  b2Vec2 point(p.x, p.y);
  b2AABB box;
  // The tree is searched with a box, so the point gets a tiny margin; TestPoint then decides on
  // the exact point.
  box.lowerBound = point - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = point + b2Vec2(1e-4f, 1e-4f);
  return Query(box, mask, out,
               [point](b2Fixture* f, const b2Transform& xf) { return f->GetShape()->TestPoint(xf, point); });
}

int Physics2D::OverlapCircleAll(Vector2 center, float radius, int mask, std::vector<Collider2D*>& out) {
  b2CircleShape circle;
  circle.m_p.Set(center.x, center.y);
  // A negative radius is treated as 0, which leaves a single point.
  circle.m_radius = std::max(0.f, radius);
  return ShapeQuery(circle, mask, out);
}

int Physics2D::OverlapAreaAll(Vector2 a, Vector2 b, int mask, std::vector<Collider2D*>& out) {
  // The corners may come in any order: (3, 1) and (1, 5) give x 1..3 and y 1..5, so half extents 1
  // and 2 around (2, 3).
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  b2PolygonShape box;
  // The lower limit keeps the polygon from collapsing when the corners share a coordinate.
  box.SetAsBox(std::max((x1 - x0) / 2, 1e-4f), std::max((y1 - y0) / 2, 1e-4f), {(x0 + x1) / 2, (y0 + y1) / 2},
               0);
  return ShapeQuery(box, mask, out);
}

Collider2D* Physics2D::OverlapPoint(Vector2 p, int mask) {
  // A count above 0 guarantees that front() exists.
  return OverlapPointAll(p, mask, Scratch()) ? Scratch().front() : nullptr;
}
Collider2D* Physics2D::OverlapCircle(Vector2 c, float r, int mask) {
  return OverlapCircleAll(c, r, mask, Scratch()) ? Scratch().front() : nullptr;
}
Collider2D* Physics2D::OverlapArea(Vector2 a, Vector2 b, int mask) {
  return OverlapAreaAll(a, b, mask, Scratch()) ? Scratch().front() : nullptr;
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int mask,
                          std::vector<RaycastHit2D>& out) {
  out.clear();
  float len = direction.magnitude();
  // Too short a direction could not be divided by its length below.
  if (len <= 1e-6f || distance <= 0) {
    // A ray of no length hits what lies at its origin.
    OverlapPointAll(origin, mask, Scratch());
    for (Collider2D* c : Scratch()) out.push_back({c, origin, {}, 0, 0});
    return static_cast<int>(out.size());
  }
  auto w = PhysicsWorld::Current(false);
  if (!w || w->bodyCount() == 0) return 0;
  w->Sync();
  // Box2D needs a finite segment; far beyond any scene.
  float reach = std::min(distance, 1e5f);
  // With a unit direction, fraction * reach is the distance in world units: direction (0, 2) and
  // distance 10 end 10 units up, and a hit at fraction 0.25 is 2.5 away.
  Vector2 d = direction / len;
  b2Vec2 p1(origin.x, origin.y), p2(origin.x + d.x * reach, origin.y + d.y * reach);
  struct Cb : b2RayCastCallback {
    PhysicsWorld* world;
    int mask;
    float reach;
    std::vector<RaycastHit2D>* out;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = world->ColliderOf(f);
      if (!c || !InMask(LayerOf(c), mask)) return -1;  // filtered: go on as if absent
      out->push_back({c, {point.x, point.y}, {normal.x, normal.y}, fraction * reach, fraction});
      return 1;  // keep going: every hit is wanted
    }
  } cb;
  cb.world = w.get();
  cb.mask = mask;
  cb.reach = reach;
  cb.out = &out;
  if (w->StaticOnly()) {
    // Box2D's bodies are not kept at their poses then: each fixture is cast at the kept one.
    b2AABB box;
    // The ray may run in any direction, so the corners are sorted per axis.
    box.lowerBound = b2Min(p1, p2);
    box.upperBound = b2Max(p1, p2);
    const b2RayCastInput input{p1, p2, 1};
    w->QueryFixtures(box, [&](b2Fixture* f, const b2Transform& xf) {
      b2RayCastOutput hit;
      // Works out the point from the fraction and reports through the same callback as the world's
      // ray cast, so mask and result fields are handled alike on both paths.
      if (f->GetShape()->RayCast(&hit, input, xf, 0))
        cb.ReportFixture(f, (1 - hit.fraction) * p1 + hit.fraction * p2, hit.normal, hit.fraction);
    });
  } else {
    w->world().RayCast(&cb, p1, p2);
  }
  // Hits arrive in no useful order. Equal fractions fall back on the instance id to keep the
  // result repeatable.
  std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
  });
  return static_cast<int>(out.size());
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int mask) {
  // Reused between calls; the hit is returned by value, so a later ray does not change it. A miss
  // returns a hit with a null collider, which tests as false.
  static std::vector<RaycastHit2D> hits;
  return RaycastAll(origin, direction, distance, mask, hits) ? hits.front() : RaycastHit2D{};
}

int Physics2D::bodyCount() {
  auto w = PhysicsWorld::Current(false);
  return w ? w->bodyCount() : 0;
}

}  // namespace engine
