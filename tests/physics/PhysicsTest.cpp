/*
 * Runs the 2D physics layer on a headless host and checks what game code relies on: bounces, layer
 * filtering, overlap and ray queries, contact callbacks, templates and settings. Most tests place
 * named objects with the fixture's builders, step the host and then read positions, query results
 * or the shared log that Recorder components fill. Queries are also made without a step after a
 * transform change, since they must see it at once. One test stands apart and compares a hash of
 * many bodies' final positions with a pinned number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "PhysicsFixture.h"
#include "engine/core/Console.h"
#include "engine/io/Template.h"

namespace physicstest {
namespace {

using engine::Collider2D;
using engine::LayerMask;
using engine::Physics2D;
using engine::SceneObject;
using engine::Vector2;

// Keeps the order of the query result, so comparing the names also checks the order of the
// colliders.
std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(c->GetName());
  return out;
}

TEST_F(PhysicsTest, FreeBulletBouncesOffTheBordersAndKeepsItsSpeed) {
  Borders();
  auto* bullet = Make("bullet", {0, 0}, "Bullets");
  auto* rec = bullet->AddComponent<Recorder>();
  rec->log = &log_;
  auto* rb = Bullet(bullet, {10, 4});
  // 10 * 10 + 4 * 4 = 116, a speed of about 10.77.
  const float speed = std::sqrt(116.f);
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 300; ++i) {
    host_.Step();
    Vector2 p(bullet->transform()->position());
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
    maxY = std::max(maxY, p.y);
    // Checked in every frame and fatal, so a failure names the first frame in which speed was
    // gained or lost.
    ASSERT_NEAR(rb->velocity().magnitude(), speed, speed * 0.01f) << "frame " << i;
  }
  // It stayed inside and reached every side.
  EXPECT_GT(maxX, 8.3f);
  // With radius 0.2 the centre turns back near 8.889 - 0.2 = 8.689 at the sides and 4.8 at top and
  // bottom. The limits lie a little inside because the position is sampled only once per frame.
  EXPECT_LT(minX, -8.3f);
  EXPECT_GT(maxY, 4.5f);
  EXPECT_LT(minY, -4.5f);
  // Without swept collision it may sink up to one frame's travel into a border, no more.
  EXPECT_LT(maxX, 8.889f + 0.4f);
  EXPECT_GT(minY, -5.f - 0.4f);
  // The first contact is the right border; by the callback the velocity is already reflected
  // and the contact normal points back into the screen.
  ASSERT_FALSE(log_.empty());
  // The bullet needs about 0.87 s for the 8.689 units to the right border. By then it has risen
  // only about 3.5 units, so the top border can't come first.
  EXPECT_EQ(log_.front(), "enter bullet->right");
  ASSERT_FALSE(rec->enterVelocities.empty());
  EXPECT_LT(rec->enterVelocities.front().x, 0);
  EXPECT_GT(rec->enterVelocities.front().y, 0);
  ASSERT_FALSE(rec->enterNormals.empty());
  EXPECT_NEAR(rec->enterNormals.front().x, -1, 1e-3);
  ASSERT_FALSE(rec->enterPoints.empty());
  EXPECT_NEAR(rec->enterPoints.front().x, 17.778f / 2, 0.4f);
}

TEST_F(PhysicsTest, LongFrameDoesNotCarryABulletThroughABorder) {
  Borders();
  // At 15 units per second such a frame covers 5 units. Moved in one piece, the bullet would go
  // from 0 to 5 to 10 and skip the right border, which spans 8.889 to 9.889.
  host_.SetDelta(1.0 / 3);  // the host's longest frame
  auto* bullet = Make("bullet", {0, 0}, "Bullets");
  auto* rb = Bullet(bullet, {15, 1});
  for (int i = 0; i < 20; ++i) {
    host_.Step();
    Vector2 p(bullet->transform()->position());
    ASSERT_LT(std::fabs(p.x), 8.889f + 0.5f) << "frame " << i;
    ASSERT_LT(std::fabs(p.y), 5.5f) << "frame " << i;
  }
  // 15 * 15 + 1 * 1 = 226: the long frames must not change the speed either.
  EXPECT_NEAR(rb->velocity().magnitude(), std::sqrt(226.f), 0.2f);
}

TEST_F(PhysicsTest, ContactsFollowTheLayerTable) {
  struct Case {
    const char* bullet;
    const char* target;
    bool meets;
  };
  // The pairs cover meeting and ignoring layers, among them a layer against itself. A bullet on
  // LockBullet1 meets Lock1 but not Fishs, the reverse of one on Bullets.
  const Case cases[] = {
      {"Bullets", "Fishs", true},       {"Bullets", "Default", true},    {"Bullets", "Lock1", false},
      {"LockBullet1", "Lock1", true},   {"LockBullet1", "Fishs", false}, {"LockBullet2", "Lock1", false},
      {"LockBullet4", "Default", true}, {"Bullets", "Bullets", false},   {"JoyStick", "Fishs", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bullet) + " vs " + c.target);
    // Every case uses the same two names, so a line left from an earlier case would count as a
    // contact of this one.
    log_.clear();
    auto* target = Make("target", {2, 0}, c.target);
    Box(target, {1, 1});
    auto* bullet = Make("bullet", {0, 0}, c.bullet);
    bullet->AddComponent<Recorder>()->log = &log_;
    Bullet(bullet, {10, 0});
    // The box begins at x = 1.5, so a bullet of radius 0.2 touches it after 1.3 units. Ten frames
    // at speed 10 must be enough for that.
    host_.Step(10);
    bool met = std::find(log_.begin(), log_.end(), "enter bullet->target") != log_.end();
    EXPECT_EQ(met, c.meets);
    // The table is asked as well, so that a contact missing for some other reason can't pass for a
    // layer rule. It says whether a pair is ignored, the opposite of meets.
    EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(LayerMask::NameToLayer(c.bullet),
                                                 LayerMask::NameToLayer(c.target)),
              !c.meets);
    engine::Destroy(target);
    engine::Destroy(bullet);
    // The step lets the destruction take effect before the next case puts new objects in the same
    // places.
    host_.Step();
  }
}

TEST_F(PhysicsTest, QueriesReturnEveryColliderInStableOrderAndSkipDisabledOnes) {
  auto* a = Make("a", {0, 0}, "Fishs");
  Circle(a, 0.5f);
  auto* b = Make("b", {0.3f, 0}, "Fishs");
  Box(b, {1, 1});
  // A long box turned 45 degrees: the circle below overlaps its corner, not its centre.
  auto* rotated = Make("rotated", {1.6f, 1.6f}, "Fishs");
  rotated->transform()->SetLocalEulerAngles({0, 0, 45});
  Box(rotated, {3, 0.4f});
  auto* other = Make("other", {0, 0}, "Bullets");
  Circle(other, 0.5f);
  auto* off = Make("off", {0, 0}, "Fishs");
  Circle(off, 0.5f)->SetEnabled(false);
  auto* hidden = Make("hidden", {0, 0}, "Fishs");
  Circle(hidden, 0.5f);
  hidden->SetActive(false);
  const int fish = LayerMask::GetMask({"Fishs"});

  std::vector<Collider2D*> out;
  // The point lies in circle a and in box b, which spans x from -0.2 to 0.8. The circle on Bullets
  // covers it too but is outside the mask, and so do the disabled collider and the one on the
  // inactive object, which must not count. Each query replaces what out held before.
  EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}, fish, out), 2);
  EXPECT_EQ(Names(out), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}, Physics2D::kAllLayers, out), 3);
  EXPECT_EQ(Names(out), (std::vector<std::string>{"a", "b", "other"}));
  // The nearest point of b is (0.8, 0.5), about 0.41 away and inside the radius of 0.5. Circle a
  // is missed: the centres are about 1.27 apart, more than both radii together.
  Physics2D::OverlapCircleAll({0.9f, 0.9f}, 0.5f, fish, out);
  EXPECT_EQ(Names(out), (std::vector<std::string>{"b", "rotated"}));
  // Confirms the setup: the rotated box's centre is about 0.99 away, outside the query circle, so
  // only a test against its real shape can find it.
  EXPECT_GT((Vector2{1.6f, 1.6f} - Vector2{0.9f, 0.9f}).magnitude(), 0.5f);
  Physics2D::OverlapAreaAll({-3, -3}, {3, 3}, fish, out);
  EXPECT_EQ(Names(out), (std::vector<std::string>{"a", "b", "rotated"}));
  Physics2D::OverlapAreaAll({5, 5}, {6, 6}, fish, out);
  EXPECT_TRUE(out.empty());
  // With several hits, the single query returns the one that comes first in the list form, here a.
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}, fish), a->GetComponent<Collider2D>());

  // A ray of no length is a point test; a real ray hits the nearest first.
  std::vector<engine::RaycastHit2D> hits;
  EXPECT_EQ(Physics2D::RaycastAll({0.1f, 0}, {0, 0}, 0, fish, hits), 2);
  auto hit = Physics2D::Raycast({-5, 0}, {1, 0}, 100, fish);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->GetName(), "a");
  // Circle a begins at x = -0.5, so from x = -5 the distance is 4.5. Box b begins later, at -0.2.
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-3);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  // The same ray turned round: colliders behind the start are not hit.
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {-1, 0}, 100, fish));

  // Enabling and activating bring them in, in creation order.
  off->GetComponent<Collider2D>()->SetEnabled(true);
  hidden->SetActive(true);
  Physics2D::OverlapPointAll({0.1f, 0}, fish, out);
  EXPECT_EQ(Names(out), (std::vector<std::string>{"a", "b", "off", "hidden"}));
}

// While no body moves by itself the colliders are not moved through Box2D at all; every way of
// asking must still see them where their transforms are, before, while and after a body that
// moves by itself lives, and that body must meet them there.
TEST_F(PhysicsTest, CollidersAreWhereTheirTransformsAreWithAndWithoutABodyThatMoves) {
  auto* fish = Make("fish", {0, 0}, "Fishs");
  auto* fishCircle = Circle(fish, 0.5f);
  auto* fishBody = fish->AddComponent<engine::Rigidbody2D>();
  // A static body does not move by itself, so at first this world holds nothing that does.
  fishBody->SetBodyType(engine::RigidbodyType2D::Static);
  const int mask = LayerMask::GetMask({"Fishs"});
  std::vector<Collider2D*> out;
  std::vector<engine::RaycastHit2D> hits;
  struct Case {
    const char* when;
    Vector2 at;
  };
  // Moves the fish through its transform, steps once and asks in each way for a circle of radius
  // 0.5 at the new place. It is run for every state of the world, so all of them are held to the
  // same answers.
  const auto expectAt = [&](const Case& c) {
    SCOPED_TRACE(c.when);
    fish->transform()->SetLocalPosition({c.at.x, c.at.y, 0});
    host_.Step();
    EXPECT_NEAR(fishBody->position().x, c.at.x, 1e-4f);
    EXPECT_EQ(Physics2D::OverlapPointAll(c.at, mask, out), 1);
    // The centres are 0.8 apart and the radii add up to 0.9, so they overlap.
    EXPECT_EQ(Physics2D::OverlapCircleAll(c.at + Vector2{0.8f, 0}, 0.4f, mask, out), 1);
    // This small square lies within the circle's bounding box but not in the circle: its nearest
    // corner is 0.45 away on each axis, about 0.64 in all. A query that looked only at bounding
    // boxes would report a hit.
    EXPECT_EQ(Physics2D::OverlapAreaAll(c.at - Vector2{0.6f, 0.6f}, c.at - Vector2{0.45f, 0.45f}, mask, out),
              0);
    EXPECT_EQ(Physics2D::OverlapPointAll({c.at.x - 2, c.at.y}, mask, out), 0);
    EXPECT_TRUE(fishCircle->OverlapPoint(c.at + Vector2{0, 0.45f}));
    ASSERT_EQ(Physics2D::RaycastAll({c.at.x - 5, c.at.y}, {1, 0}, 100, mask, hits), 1);
    // The ray comes from the left, so it meets the circle at its left edge, half a unit before the
    // centre.
    EXPECT_NEAR(hits[0].point.x, c.at.x - 0.5f, 1e-3f);
  };
  expectAt({"nothing moves by itself", {3, 1}});
  // A bullet meets the fish where the fish was moved to while nothing moved by itself.
  auto* bullet = Make("bullet", {-6, 1}, "Bullets");
  bullet->AddComponent<Recorder>()->log = &log_;
  // The bullet flies at the height the fish was moved to, y = 1. It touches after 9 - 0.5 - 0.2 =
  // 8.3 units, about 0.42 s at speed 20.
  Bullet(bullet, {20, 0});
  host_.Step(20);
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.front(), "enter bullet->fish");
  // Now the fish is moved while a dynamic body exists, so its collider has to follow in the
  // simulated world too.
  expectAt({"a bullet lives", {3, -1}});
  engine::Destroy(bullet);
  host_.Step();
  expectAt({"the bullet is gone", {-4, 2}});
  // A second move after the bullet has gone shows that the transforms are still followed, not just
  // read once at the change.
  expectAt({"moved again", {-1, -3}});
}

TEST_F(PhysicsTest, BodyFollowsActivationTransformAndLayer) {
  auto* fish = Make("fish", {0, 0}, "Fishs");
  auto* body = Make("body", {0, 0}, "Fishs");
  body->SetParent(fish);
  body->transform()->SetLocalPosition({1, 0, 0});
  body->transform()->SetLocalScale({2, 2, 1});
  Box(body, {1, 1});
  const int fishMask = LayerMask::GetMask({"Fishs"});
  std::vector<Collider2D*> out;
  // Only the child carries a collider; its parent has none and adds no body.
  EXPECT_EQ(Physics2D::bodyCount(), 1);
  // Scaled with its object: 2 x 2 around (1, 0).
  EXPECT_EQ(Physics2D::OverlapPointAll({1.9f, 0.9f}, fishMask, out), 1);
  // The parent moves: the body is where the transform says, at once.
  fish->transform()->SetLocalPosition({5, 0, 0});
  // No step lies between the move and the query. The child is 1 unit to the right of its parent,
  // so it is now centred at (6, 0).
  EXPECT_EQ(Physics2D::OverlapPointAll({1, 0}, fishMask, out), 0);
  EXPECT_EQ(Physics2D::OverlapPointAll({6, 0}, fishMask, out), 1);
  // Every way of moving it reaches the next query: a world position set on the parent, a turn
  // of the parent, and a move to another parent.
  fish->transform()->SetPosition({3, 0, 0});
  // With the parent at x = 3 the 2 x 2 box is centred at (4, 0), covering x from 3 to 5 and y from
  // -1 to 1.
  EXPECT_EQ(Physics2D::OverlapPointAll({4.5f, -0.5f}, fishMask, out), 1);
  fish->transform()->SetLocalEulerAngles({0, 0, 90});
  // The quarter turn carries the child's offset from (1, 0) to (0, 1). The box is now centred at
  // (3, 1) and covers x from 2 to 4 and y from 0 to 2, so the old point is outside.
  EXPECT_EQ(Physics2D::OverlapPointAll({4.5f, -0.5f}, fishMask, out), 0);
  EXPECT_EQ(Physics2D::OverlapPointAll({3, 1}, fishMask, out), 1);
  auto* shoal = Make("shoal", {-10, 0}, "Default");
  body->SetParent(shoal);  // keeps its local values under the new parent
  EXPECT_EQ(Physics2D::OverlapPointAll({3, 1}, fishMask, out), 0);
  // The local offset of 1 is now counted from the new parent at x = -10, which gives -9.
  EXPECT_EQ(Physics2D::OverlapPointAll({-9, 0}, fishMask, out), 1);
  body->SetParent(fish);
  // Undoes the turn and the move, so the checks from here on find the box at (6, 0) again.
  fish->transform()->SetLocalEulerAngles({0, 0, 0});
  fish->transform()->SetLocalPosition({5, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPointAll({6, 0}, fishMask, out), 1);
  fish->SetActive(false);
  // Deactivating the parent takes the child's body out of the world, and activating it brings the
  // body back.
  EXPECT_EQ(Physics2D::bodyCount(), 0);
  // Asked over all layers, so the mask can't be the reason for finding nothing.
  EXPECT_EQ(Physics2D::OverlapPointAll({6, 0}, Physics2D::kAllLayers, out), 0);
  fish->SetActive(true);
  EXPECT_EQ(Physics2D::bodyCount(), 1);
  EXPECT_EQ(Physics2D::OverlapPointAll({6, 0}, fishMask, out), 1);
  // A layer change moves it out of the mask and re-filters its contacts.
  body->SetLayer(LayerMask::NameToLayer("Lock1"));
  EXPECT_EQ(Physics2D::OverlapPointAll({6, 0}, fishMask, out), 0);
  EXPECT_EQ(Physics2D::OverlapPointAll({6, 0}, LayerMask::GetMask({"Lock1"}), out), 1);
  auto* bullet = Make("bullet", {4, 0}, "Bullets");
  bullet->AddComponent<Recorder>()->log = &log_;
  auto* rb = Bullet(bullet, {10, 0});
  host_.Step(6);
  EXPECT_TRUE(log_.empty());  // Bullets do not meet Lock1: it flew through
  // The box begins at x = 5, so being past 5.5 shows that the bullet went into it unhindered.
  EXPECT_GT(bullet->transform()->position().x, 5.5f);
  // The bullet returns to its start with the same velocity. The layer is then the only difference
  // between the two flights, and the contact can only come from it.
  rb->transform()->SetLocalPosition({4, 0, 0});
  rb->SetVelocity({10, 0});
  body->SetLayer(LayerMask::NameToLayer("Fishs"));
  host_.Step(6);
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.front(), "enter bullet->body");
  engine::Destroy(fish);
  host_.Step();
  // Destroying the parent destroys the child and its body with it; only the bullet's body is left.
  EXPECT_EQ(Physics2D::bodyCount(), 1);
}

TEST_F(PhysicsTest, ContactPhasesComeOncePerPairAfterTheStep) {
  // A slow trigger passes through a box: one enter, stays while inside, one exit.
  auto* wall = Make("wall", {1, 0});
  // The box spans x from 0.75 to 1.25. A probe of radius 0.1 touches it from 0.65 to 1.35, about
  // 0.23 s at speed 3: long enough for several stays, short enough to leave within the 30 frames.
  Box(wall, {0.5f, 2});
  wall->AddComponent<Recorder>()->log = &log_;
  auto* probe = Make("probe", {0, 0});
  probe->AddComponent<Recorder>()->log = &log_;
  auto* rb = Bullet(probe, {3, 0}, 0.1f);
  // Has to follow Bullet, which adds the collider.
  probe->GetComponent<Collider2D>()->SetIsTrigger(true);
  host_.Step(30);
  // The number of stays depends on the frame length, so repeats are dropped before the order of
  // the phases is compared.
  std::vector<std::string> compact;  // each line once, in first-seen order
  for (auto& l : log_)
    if (std::find(compact.begin(), compact.end(), l) == compact.end()) compact.push_back(l);
  EXPECT_GT(std::count(log_.begin(), log_.end(), "tstay probe->wall"), 2);
  // Both sides hear of each phase although only the probe is a trigger, and the wall, created
  // first, is told first.
  EXPECT_EQ(compact,
            (std::vector<std::string>{"tenter wall->probe", "tenter probe->wall", "tstay wall->probe",
                                      "tstay probe->wall", "texit wall->probe", "texit probe->wall"}));
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "tenter probe->wall"), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "texit probe->wall"), 1);
  EXPECT_NEAR(rb->velocity().x, 3, 1e-4);  // a trigger never pushes
}

TEST_F(PhysicsTest, CallbackMayDestroyOrDeactivateEitherSide) {
  // A bullet touching two fish in one step bursts once: the second enter is dropped because
  // the bullet is gone. Another bullet deactivates the fish it hits.
  auto* f1 = Make("f1", {1, 0.3f}, "Fishs");
  // The two boxes lie mirrored above and below the bullet's path, with a gap of 0.1 around y = 0.
  // A bullet of radius 0.4 can't pass between them and touches both in the same step.
  Box(f1, {0.5f, 0.5f});
  auto* f2 = Make("f2", {1, -0.3f}, "Fishs");
  Box(f2, {0.5f, 0.5f});
  f1->AddComponent<Recorder>()->log = &log_;
  f2->AddComponent<Recorder>()->log = &log_;
  auto* bullet = Make("bullet", {0, 0}, "Bullets");
  auto* rec = bullet->AddComponent<Recorder>();
  rec->log = &log_;
  // Destroys at once, not at the end of the frame, so the bullet is already gone when the second
  // contact of the same step is due.
  rec->onEnter = [bullet](const engine::Collision2D&) { engine::DestroyImmediate(bullet); };
  Bullet(bullet, {10, 0}, 0.4f);

  auto* f3 = Make("f3", {-1.5f, 0}, "Fishs");
  Box(f3, {0.5f, 0.5f});
  // Starts on top of the first bullet. That does no harm, because the layer Bullets ignores
  // itself.
  auto* b2 = Make("b2", {0, 0}, "Bullets");
  auto* rec2 = b2->AddComponent<Recorder>();
  rec2->log = &log_;
  rec2->onEnter = [](const engine::Collision2D& c) {
    if (c.gameObject->GetName() == "f3") c.gameObject->SetActive(false);
  };
  Bullet(b2, {-10, 0}, 0.2f);
  host_.Step(10);
  // Counts lines that begin with the bullet's name, so it does not matter which of the two fish
  // was reported.
  EXPECT_EQ(
      std::count_if(log_.begin(), log_.end(), [](auto& l) { return l.rfind("enter bullet->", 0) == 0; }), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "enter b2->f3"), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "enter f3->b2"), 0);
  EXPECT_FALSE(f3->activeSelf());
  EXPECT_EQ(Physics2D::bodyCount(), 3);  // f1, f2 and the bullet b2
}

// Dynamic bodies in a walled box for 300 frames: the same run gives the same positions.
std::uint64_t GoldenRun() {
  // Each run has a host of its own, so the second begins with a fresh world like the first.
  engine::testing::TestHost host;
  auto wall = [](const char* name, Vector2 pos, Vector2 size) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetLocalPosition({pos.x, pos.y, 0});
    o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    o->GetComponent<engine::BoxCollider2D>()->SetSharedMaterial(engine::PhysicsMaterial2D::Bounce());
  };
  wall("l", {-6, 0}, {1, 10}), wall("r", {6, 0}, {1, 10}), wall("t", {0, 5}, {12, 1}),
      wall("b", {0, -5}, {12, 1});
  std::vector<SceneObject*> bodies;
  for (int i = 0; i < 24; ++i) {
    auto* o = SceneObject::Create("b" + std::to_string(i));
    // Six columns and four rows, 1.8 apart: body 7 is in column 1, row 1, at (-2.7, -1.2). None
    // overlap at the start, so no body is pushed out of another before the run begins.
    o->transform()->SetLocalPosition({-4.5f + (i % 6) * 1.8f, -3 + (i / 6) * 1.8f, 0});
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    // Every third body is a box and the others are circles, so the run includes contacts of both
    // shapes.
    if (i % 3 == 0)
      o->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.4f});
    else
      o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    o->GetComponent<Collider2D>()->SetSharedMaterial(engine::PhysicsMaterial2D{0.1f, 0.9f});
    // Directions and speeds come from the index alone. Nothing random enters, or two runs could
    // not be compared.
    rb->SetVelocity({std::cos(i * 0.7f) * (3 + i % 5), std::sin(i * 0.7f) * (3 + i % 4)});
    bodies.push_back(o);
  }
  host.Step(300);
  // The hash takes in the bodies in creation order, x before y. Since each value is mixed in and
  // then multiplied, the same positions in another order give another result; the unsigned
  // overflow simply wraps.
  std::uint64_t h = 1469598103934665603ull;
  for (auto* o : bodies) {
    engine::Vector3 p = o->transform()->position();
    for (float v : {p.x, p.y}) {
      // Positions are rounded to thousandths first, 1.2344 to 1234, so the hash works on whole
      // numbers and not on raw floating point bits.
      auto q = static_cast<std::int64_t>(std::lround(v * 1000));
      h = (h ^ static_cast<std::uint64_t>(q)) * 1099511628211ull;
    }
  }
  return h;
}

TEST(PhysicsGoldenTest, ThreeHundredFramesEndWithThePinnedPositions) {
  engine::RegisterPhysicsComponents();
  std::uint64_t first = GoldenRun();
  // Repeating the run comes first: if this fails the simulation is not repeatable, and the pinned
  // number below says nothing.
  EXPECT_EQ(GoldenRun(), first);
  // Depends on every detail of GoldenRun, such as the bodies, their order, the frame count and the
  // rounding, as well as on the solver. A wanted change to one of these needs a new number.
  EXPECT_EQ(first, 14685373190875440703u) << "pinned hash";
}

TEST_F(PhysicsTest, TemplateColliderFieldsAndBadLayer) {
  std::vector<std::string> errors;
  // Three parts are wrong on purpose: the layer Fishz, the radius of -1 and a polygon of only two
  // points. Everything around them is valid and must still be built.
  const char* text = R"({"format": "template/1", "root": {"name": "Fish", "layer": "Fishs", "tag": "Fish",
    "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
    "children": [
      {"name": "body", "layer": "Fishz", "transform": {"localPosition": [1, 0, 0]},
       "components": [{"type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0], "isTrigger": true,
                       "material": "Bounce"}]},
      {"name": "head", "layer": "Fishs",
       "components": [{"type": "CircleCollider2D", "radius": -1},
                      {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]}]}]}})";
  // Parsing and instantiating add to the same list, so the checks below hold whichever of the two
  // reports a problem.
  auto t = engine::Template::Parse(text, "GameScene/Fish/Test", &errors);
  ASSERT_NE(t, nullptr);
  SceneObject* fish = engine::Instantiate(*t, nullptr, &errors);
  ASSERT_NE(fish, nullptr);
  auto has = [&](const std::string& s) {
    return std::any_of(errors.begin(), errors.end(), [&](auto& e) { return e.find(s) != std::string::npos; });
  };
  EXPECT_TRUE(has("template GameScene/Fish/Test: node body: unknown layer Fishz"))
      << ::testing::PrintToString(errors);
  EXPECT_TRUE(has("head") && has("radius")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(has("points")) << ::testing::PrintToString(errors);
  EXPECT_EQ(fish->layer(), LayerMask::NameToLayer("Fishs"));
  auto* rb = fish->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->bodyType(), engine::RigidbodyType2D::Kinematic);
  // The body with the unknown layer is built on the default layer, collider and all.
  SceneObject* body = fish->FindChild("body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->layer(), 0);
  auto* box = body->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size(), (Vector2{2, 1}));
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->sharedMaterial(), engine::PhysicsMaterial2D::Bounce());
  std::vector<Collider2D*> out;
  // The box sits at x = 1 with an offset of 0.5, so it covers x from 0.5 to 2.5 and y from -0.5 to
  // 0.5. The point lies just inside one corner and would miss if size or offset were lost.
  EXPECT_EQ(Physics2D::OverlapPointAll({2.4f, 0.4f}, LayerMask::GetMask({"Default"}), out), 1);
  // A clone carries the same colliders.
  SceneObject* copy = engine::Instantiate(*fish);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->FindChild("body")->GetComponent<engine::BoxCollider2D>()->size(), (Vector2{2, 1}));
  // The clone stands in the same place as its source, so the same point now finds two boxes.
  EXPECT_EQ(Physics2D::OverlapPointAll({2.4f, 0.4f}, Physics2D::kAllLayers, out), 2);
}

TEST_F(PhysicsTest, BadSettingsAreReportedAndTheGoodPartsApply) {
  std::vector<std::string> lines;
  // The sink writes into a local list, so it has to be removed before the test ends.
  int sink = engine::Console::AddSink([&](const engine::ConsoleLine& l) { lines.push_back(l.text); });
  // Text that can't be parsed makes the whole call fail, while single bad entries, as in the next
  // call, are only reported and the call still succeeds.
  EXPECT_FALSE(Physics2D::ApplySettings("{not json", "Settings/Broken"));
  EXPECT_TRUE(Physics2D::ApplySettings(
      R"({"layers": {"Extra": 20, "Bad": 40}, "ignore": [["Extra", "Nope"], ["Extra", "Default"]], "colour": 1})",
      "Settings/Mixed"));
  engine::Console::RemoveSink(sink);
  EXPECT_EQ(LayerMask::NameToLayer("Extra"), 20);
  // The refused number 40 leaves the name unknown, which reads as -1.
  EXPECT_EQ(LayerMask::NameToLayer("Bad"), -1);
  // The pair with the unknown layer Nope is dropped, but the good pair after it still takes
  // effect.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(20, 0));
  auto has = [&](const std::string& s) {
    return std::any_of(lines.begin(), lines.end(), [&](auto& e) { return e.find(s) != std::string::npos; });
  };
  EXPECT_TRUE(has("Settings/Broken"));
  EXPECT_TRUE(has("Settings/Mixed: layer Bad"));
  EXPECT_TRUE(has("unknown layer Nope"));
  EXPECT_TRUE(has("unknown key colour"));
}

}  // namespace
}  // namespace physicstest
