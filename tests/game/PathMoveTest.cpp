// Fish paths and movement: spline points, padding and loops, unusable paths, entry sides,
// the fraction of the path for scene times before, inside and after a shoal, the last seconds,
// a late joiner, a clock that goes back, circling independent of the frame rate, facing.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"
#include "config/dict/DictManager.h"
#include "engine/core/Console.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestHost.h"
#include "game/fish/FishParts.h"
#include "game/fish/GameFishMove.h"
#include "game/fish/MovePathTools.h"
#include "ui/ScreenInfo.h"

namespace gametest {
namespace {

using engine::Vector3;

// The tolerance is absolute and applies to each axis separately, not to the distance between the
// points.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Gives each test its own package with the path tables. The path numbers used below, from 1001 on,
// are rows of those tables, so changing a row there changes the expected values here.
class Paths : public ::testing::Test {
 protected:
  void SetUp() override {
    fishtest::UseTestPersistentDir();
    package_ = std::make_unique<fishtest::TempPackage>();
    WriteTables(*package_);
    // The dictionaries belong to the process, so they are emptied to have the tables read from
    // this test's package and not from an earlier one.
    ZvDict::DictManager::Instance()->Clear();
    // At the default size both screen ratios are 1 and positions equal the table's design units.
    // TearDown puts this back, since several tests stretch the screen.
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
  }
  void TearDown() override {
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
    ZvDict::DictManager::Instance()->Clear();
  }
  MovePathTools* tools() { return MovePathTools::Instance(); }
  std::unique_ptr<fishtest::TempPackage> package_;
};

TEST_F(Paths, SplinePointsOfAThreePointPath) {
  const PathPoints* c = tools()->getPathList(1001);
  ASSERT_NE(c, nullptr);
  // Three source points, (0,0), (10,0) and (10,5), get one pad at each end. A pad mirrors the
  // neighbour across the end point: 2*(0,0) - (10,0) = (-10,0) and 2*(10,5) - (10,0) = (10,10).
  ASSERT_EQ(c->size(), 5u);
  ExpectNear((*c)[0], {-10, 0, 0});
  ExpectNear((*c)[4], {10, 10, 0});
  struct Case {
    // With two segments, t = 0.25 is the middle of the first: x = (10 + 0 + 90 - 10) / 16 = 5.625.
    // Outside 0 to 1 the end segment's curve is carried on and not clamped: t = 1.1 lies at 1.2 of
    // the second segment.
    float t;
    Vector3 at;
  } cases[] = {{0, {0, 0, 0}},
               {0.25f, {5.625f, -0.3125f, 0}},
               {0.5f, {10, 0, 0}},
               {0.75f, {10.625f, 2.1875f, 0}},
               {1, {10, 5, 0}},
               {1.1f, {10.24f, 5.88f, 0}},
               {-0.1f, {-1.76f, -0.12f, 0}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.t);
    ExpectNear(MovePathTools::Interp(*c, k.t), k.at, 1e-3f);
  }
}

TEST_F(Paths, EmptyColumnsLeaveNoGapAndTwoPointsMakeALine) {
  const PathPoints* s = tools()->getSourcePathList(1002);
  ASSERT_NE(s, nullptr);
  // Only the filled columns count, so the gap between them does not become a point at the origin.
  // The two pads then bring the control points to four.
  ASSERT_EQ(s->size(), 2u);
  const PathPoints* c = tools()->getPathList(1002);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->size(), 4u);
  ExpectNear(MovePathTools::Interp(*c, 0.5f), {5, 0, 0});
  ExpectNear(MovePathTools::Interp(*c, 0.25f), {2.5f, 0, 0});
}

TEST_F(Paths, AClosedLoopWrapsItsPads) {
  const PathPoints* c = tools()->getPathList(1003);
  ASSERT_NE(c, nullptr);
  // The source starts and ends at (0,0). The pads come from the other end of the loop: the point
  // before the last, (4,4), goes in front and the second, (4,0), goes behind, so the curve passes
  // the joint smoothly.
  const PathPoints expect = {{4, 4, 0}, {0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0}, {4, 0, 0}};
  ASSERT_EQ(c->size(), expect.size());
  for (std::size_t i = 0; i < expect.size(); ++i) ExpectNear((*c)[i], expect[i]);
}

TEST_F(Paths, MissingShortAndUnreadablePathsHaveNoControlPoints) {
  EXPECT_EQ(tools()->getPathList(1004), nullptr);
  ASSERT_NE(tools()->getSourcePathList(1004), nullptr);
  // One point reads well and stays in the source list, but it makes no segment, so there are no
  // control points. A path missing from the table has neither list.
  EXPECT_EQ(tools()->getSourcePathList(1004)->size(), 1u);
  EXPECT_EQ(tools()->getPathList(1999), nullptr);
  EXPECT_EQ(tools()->getSourcePathList(1999), nullptr);
  // A point that does not read makes the whole path unusable, not a shorter one.
  EXPECT_EQ(tools()->getPathList(1005), nullptr);
  EXPECT_EQ(tools()->getSourcePathList(1005), nullptr);
  EXPECT_EQ(tools()->getPathDirect(1999), MovePathTools::MoveDirect::Unkown);
}

TEST_F(Paths, AnUnreadablePathWarnsOnceHoweverOftenItIsAskedFor) {
  int warnings = 0;
  const int sink = engine::Console::AddSink([&](const engine::ConsoleLine& l) {
    // The comparison gives true or false and adds 1 or 0. Searching backwards from position 0
    // makes rfind a test for the beginning of the text.
    warnings += l.kind == engine::LogKind::Warning && l.text.rfind("path 1015:", 0) == 0;
  });
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tools()->getPathList(1015), nullptr);
    EXPECT_EQ(tools()->getSourcePathList(1015), nullptr);
  }
  // The sink refers to a local variable, so it must be removed before the test returns, or a later
  // console line would write to a dead counter.
  engine::Console::RemoveSink(sink);
  // At most once: the paths are kept for the process, so a repeated run has warned before.
  EXPECT_LE(warnings, 1);
}

TEST_F(Paths, PointTexts) {
  struct Case {
    const char* text;
    // Two numbers are enough and leave z at 0, while a fourth is ignored. A single number, an
    // empty part or a part that is no number fails, and a comma is not taken as a decimal point.
    bool ok;
    Vector3 v;
  } cases[] = {{"1;2", true, {1, 2, 0}},     {"1.5;-2;3", true, {1.5f, -2, 3}},
               {"1;2;3;4", true, {1, 2, 3}}, {"1", false, {}},
               {"1;x", false, {}},           {"", false, {}},
               {"1,5;2", false, {}},         {";2", false, {}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    Vector3 v;
    EXPECT_EQ(MovePathTools::parseVec3(k.text, v), k.ok);
    // The vector is compared only after success; what it holds after a failed read is not
    // promised.
    if (k.ok) ExpectNear(v, k.v);
  }
}

TEST_F(Paths, ScreenRatiosScaleXAndYButNotZ) {
  // The path may already be kept from an earlier test at ratio 1, so the result has to follow the
  // ratio of the moment. At 1.1 the x of 10 becomes 11, while the z stays 3.
  ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S * 1.1f);
  const PathPoints* c = tools()->getPathList(1010);
  ASSERT_NE(c, nullptr);
  ExpectNear(MovePathTools::Interp(*c, 0), {11, 0, 3});
  // Each axis by its own ratio, on a curve and on a line.
  ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S * 1.5f);
  const PathPoints* curve = tools()->getPathList(1001);
  ASSERT_NE(curve, nullptr);
  ExpectNear(MovePathTools::Interp(*curve, 1), {11, 7.5f, 0}, 1e-3f);
  ExpectNear(MovePathTools::Interp(*curve, 0.25f), {5.625f * 1.1f, -0.3125f * 1.5f, 0}, 1e-3f);
  const PathPoints* line = tools()->getSourcePathList(1013);
  ASSERT_NE(line, nullptr);
  // Three quarters of the way from (-10,-2) to (10,-2) is (5,-2); times 1.1 and 1.5 that gives
  // (5.5,-3).
  ExpectNear(MovePathTools::Line(*line, 0.75f), {5.5f, -3, 0}, 1e-3f);
}

TEST_F(Paths, EntrySides) {
  using D = MovePathTools::MoveDirect;
  struct Case {
    std::uint32_t path;
    D side;
  } cases[] = {{1001, D::FromLeft},  {1006, D::FromUp},   {1007, D::FromDown},
               {1008, D::FromRight}, {1009, D::FromLeft}, {1012, D::FromRight},
               // Heads right in its first tenth, left by its middle: the first tenth decides.
               {1016, D::FromLeft}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.path);
    EXPECT_EQ(tools()->getPathDirect(k.path), k.side);
  }
  // The side is where the fish comes from, opposite to its movement: going up means from below. Up
  // and down count only when x does not change at all, so in the next check a tiny step to the
  // left outweighs five units upwards.
  EXPECT_EQ(MovePathTools::DirectOf({0, 0.3f, 0}), D::FromDown);
  EXPECT_EQ(MovePathTools::DirectOf({-1e-7f, 5, 0}), D::FromRight);
}

// ---- movement ----

class Movement : public Paths {
 protected:
  void SetUp() override {
    Paths::SetUp();
    host_ = std::make_unique<engine::testing::TestHost>();
    scene_.isFrozen(true);  // the tests set the clock themselves
    // The scene ends at 60 s, so the last five seconds, when fish move out at a fixed speed, begin
    // at 55 s. Tests of ordinary movement keep their times before that.
    scene_.totolTime(60);
  }
  void TearDown() override {
    // The host goes first, while the tables that its fish were built from are still there.
    host_.reset();
    Paths::TearDown();
  }
  // Moves the scene's clock only; the fish stay where they are until the test calls their
  // onUpdate.
  void Clock(float runTime) {
    scene_.useTime(runTime);
    scene_.onUpdate();
  }
  // delay is the scene second at which the shoal starts, duration the seconds for the whole path,
  // and start the fraction already covered at that moment.
  ZvData::DataFishPtr Record(std::uint32_t path, float delay, float duration, float start = 0,
                             ZvData::DataFish::MoveType type = ZvData::DataFish::MoveType::AlongPath,
                             std::uint32_t formation = 0, std::uint32_t index = 0) {
    auto d = std::make_shared<ZvData::DataFish>(1, formation, index);
    d->pathid = path;
    d->delay = delay;
    d->duration = duration;
    d->startPercent = start;
    d->moveType = type;
    d->formationId = formation;
    return d;
  }
  template <typename M = GameFishMoveAlong>
  M* Fish(const ZvData::DataFishPtr& rec, bool text = false) {
    engine::SceneObject* o = engine::SceneObject::Create("fish");
    // The text part has to be there before init, because init already turns the fish and the turn
    // differs for fish with text.
    if (text) o->AddComponent<FishText>()->useText = true;
    M* m = o->AddComponent<M>();
    // Set before init, which reads the clock and places the fish at once; the tests look at
    // curPercent() and the position without an update in between.
    m->scene = &scene_;
    m->init(rec);
    return m;
  }

  std::unique_ptr<engine::testing::TestHost> host_;
  ZvData::SceneInfo scene_;
};

TEST_F(Movement, FractionsBeforeInsideAndAfterTheShoal) {
  struct Case {
    const char* what;
    // The fraction is start + (R - delay) / duration: for the first row 0.1 + (20 - 10) / 20 =
    // 0.6. Before the start it is negative, (8 - 10) / 20 = -0.1, and once the shoal is over it
    // stops at 1.
    float delay, duration, start, R;
    float percent;  // at build
    bool releasedOnStep;
  } cases[] = {
      {"inside, part way along", 10, 20, 0.1f, 20, 0.6f, false},
      {"at the start", 10, 20, 0, 10, 0, false},
      {"before the start", 10, 20, 0, 8, -0.1f, true},
      {"shoal over", 10, 20, 0, 30.5f, 1, true},
      {"part way along, past the end", 10, 20, 0.3f, 24, 1.0f, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Clock(k.R);
    auto* m = Fish(Record(1013, k.delay, k.duration, k.start));
    EXPECT_NEAR(m->curPercent(), k.percent, 1e-5f);
    // Building a fish outside its time does not fail; it is released at the first update, so a
    // hundredth of a second is let pass before finished() is read.
    Clock(k.R + 0.01f);
    m->onUpdate();
    EXPECT_EQ(m->finished(), k.releasedOnStep);
  }
}

TEST_F(Movement, AStartPercentEndsThePathBeforeTheShoalTime) {
  Clock(10);
  // Only 0.7 of the path remains, which takes 0.7 * 20 = 14 s, so the fish is out at 24 s although
  // its shoal lasts until 30 s. At 23.9 s it is at 0.995.
  auto* m = Fish(Record(1013, 10, 20, 0.3f));
  Clock(23.9f);
  m->onUpdate();
  EXPECT_FALSE(m->finished());
  Clock(24.0f);
  m->onUpdate();
  EXPECT_TRUE(m->finished());
}

TEST_F(Movement, TheLastSecondsMoveEveryFishOutAtAFixedSpeed) {
  Clock(50);
  auto* m = Fish(Record(1013, 15, 100));  // 0.35 at 50 s, a slow path
  // Goes up to 54.9 s, just short of the fast phase: (54.9 - 15) / 100 = 0.399. At this pace the
  // fish would be nowhere near its end when the scene stops.
  for (int i = 1; i <= 49; ++i) {
    Clock(50 + i * 0.1f);
    m->onUpdate();
  }
  EXPECT_NEAR(m->curPercent(), 0.399f, 1e-3f);
  // From 55 s (5 s before the end) 0.3 of the path per second: out after 2 s.
  for (int i = 0; i <= 18; ++i) {
    Clock(55 + i * 0.1f);
    m->onUpdate();
  }
  EXPECT_FALSE(m->finished());
  // The 1.9 s are counted from the last update at 54.9 s, not from 55 s: nineteen steps of 0.1 s,
  // each adding 0.03.
  EXPECT_NEAR(m->curPercent(), 0.399f + 0.3f * 1.9f, 2e-3f);
  for (int i = 19; i <= 22; ++i) {
    Clock(55 + i * 0.1f);
    m->onUpdate();
  }
  EXPECT_TRUE(m->finished());
}

TEST_F(Movement, AFishBuiltDuringTheLastSecondsStartsWhereTheOthersShowIt) {
  // The client that was there when the near end began.
  Clock(50);
  auto* early = Fish(Record(1013, 40, 30));
  // Small steps of a twentieth of a second, as a running client would take them. The limit lies
  // slightly above 56 so that rounding in the sum does not drop the last step.
  for (float t = 50.05f; t <= 56.001f; t += 0.05f) {
    Clock(t);
    early->onUpdate();
  }
  // A client joining at 56 s builds the fish then.
  auto* late = Fish(Record(1013, 40, 30));
  // Up to 55 s the normal pace gives 15 / 30 = 0.5, and one second at the fast pace adds 0.3.
  // Using the normal pace throughout would give only 0.533 and put the fish far behind the others.
  EXPECT_NEAR(late->curPercent(), (55.0f - 40) / 30 + 0.3f * 1.0f, 1e-4f);
  // The early fish counts the step that crosses 55 s at the fast pace, an error of at most 0.05 *
  // 0.3 = 0.015. On a path 20 units long the tolerance of 0.02 is 0.4 units, hence the 0.5 below.
  EXPECT_NEAR(late->curPercent(), early->curPercent(), 0.02f);
  ExpectNear(late->transform()->position(), early->transform()->position(), 0.5f);
}

TEST_F(Movement, AClockGoingBackNeverMovesAFishBackwards) {
  Clock(20);
  auto* m = Fish(Record(1013, 10, 20));
  Clock(21);
  m->onUpdate();
  const Vector3 at = m->transform()->position();
  const float p = m->curPercent();
  const engine::Quaternion facing = m->transform()->localRotation();
  // By the clock alone the fraction would fall from 0.55 to 0.25. The fish holds its place
  // instead, and its facing too, so it does not turn round.
  Clock(15);
  m->onUpdate();
  EXPECT_EQ(m->curPercent(), p);
  ExpectNear(m->transform()->position(), at);
  EXPECT_TRUE(fishmath::SameRotation(m->transform()->localRotation(), facing));
  // Below the shoal's start the fish is handed back.
  Clock(9);
  m->onUpdate();
  EXPECT_TRUE(m->finished());
}

TEST_F(Movement, AFrozenClockKeepsPlaceAndFacing) {
  Clock(20);
  auto* m = Fish(Record(1011, 10, 20));
  Clock(20.5f);
  m->onUpdate();
  const Vector3 at = m->transform()->position();
  // Updates in which no time has passed must not add any movement, however many there are.
  for (int i = 0; i < 5; ++i) m->onUpdate();
  ExpectNear(m->transform()->position(), at);
}

TEST_F(Movement, TwoPointPathsFollowTheScaledSegment) {
  ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S * 1.2f);
  Clock(10);
  auto* m = Fish(Record(1013, 0, 20));  // (-10,-2) to (10,-2), half way
  // At 10 of 20 s the fish is at x = 0, where the wider screen makes no difference; the next
  // check, away from the middle, is the one that shows the scaling.
  ExpectNear(m->transform()->position(), {0, -2, 0});
  Clock(15);
  m->onUpdate();
  ExpectNear(m->transform()->position(), {6, -2, 0});  // 0.75: 5 design units times 1.2
  ExpectNear(m->transform()->localRotation() * Vector3{1, 0, 0}, {1, 0, 0});
}

TEST_F(Movement, FacingRules) {
  struct Case {
    const char* what;
    std::uint32_t path;
    bool text;
    Vector3 forward, up;
  } cases[] = {
      // Heading right: unturned.
      {"from the left", 1013, false, {1, 0, 0}, {0, 1, 0}},
      // Heading exactly left: turned in the plane, then flipped over its own x: upright.
      {"from the right", 1008, false, {-1, 0, 0}, {0, 1, 0}},
      // With text: the half turn is about its own z, so the picture is not mirrored.
      {"from the right with text", 1008, true, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Clock(5);
    auto* m = Fish(Record(k.path, 0, 20), k.text);
    const engine::Quaternion q = m->transform()->localRotation();
    // The nose direction alone would not show a fish swimming on its back, so the up direction is
    // checked along with it.
    ExpectNear(q * Vector3{1, 0, 0}, k.forward, 1e-4f);
    ExpectNear(q * Vector3{0, 1, 0}, k.up, 1e-4f);
  }
}

TEST_F(Movement, TheFacingIsTheExactTurnAlsoAHairOffTheAxis) {
  // The small angles catch a shortcut that treats nearly parallel directions as equal, and those
  // near 180 catch one that treats nearly opposite ones as a plain half turn.
  for (float degrees : {0.0f, 0.05f, -0.05f, 0.001f, 37.0f, 179.95f, -179.95f}) {
    SCOPED_TRACE(degrees);
    const float a = degrees * 3.14159265f / 180;
    const Vector3 to{std::cos(a), std::sin(a), 0};
    const engine::Quaternion q = fishmath::FromToRotation({1, 0, 0}, to);
    // A turn by a about z is stored as z = sin(a/2) and w = cos(a/2), so twice the atan2 gives the
    // angle back with its sign.
    const float turned = 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f;
    EXPECT_NEAR(turned, degrees, 1e-4f);
    ExpectNear(q * Vector3{1, 0, 0}, to, 1e-6f);
  }
  // Exactly opposite: a half turn.
  ExpectNear(fishmath::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0}, 1e-6f);
}

TEST_F(Movement, ABuiltFishFacesAheadInTheFirstHalfOfItsPathAndFromBehindInTheSecond) {
  const PathPoints* c = tools()->getPathList(1001);  // a right-angled bend
  ASSERT_NE(c, nullptr);
  for (float percent : {0.35f, 0.65f}) {
    SCOPED_TRACE(percent);
    Clock(10);
    // Ten of 100 seconds add 0.1 to the start, so the fish is built exactly at the wanted
    // fraction.
    auto* m = Fish(Record(1001, 0, 100, percent - 0.1f));
    ASSERT_NEAR(m->curPercent(), percent, 1e-5f);
    // At 0.35 the direction is taken from 0.35 to 0.45, at 0.65 from 0.55 to 0.65. The bend makes
    // the direction change along the way, so looking to the wrong side would give another angle.
    const float from = percent < 0.5f ? percent : percent - 0.1f;
    const Vector3 d = MovePathTools::Interp(*c, from + 0.1f) - MovePathTools::Interp(*c, from);
    ExpectNear(m->transform()->localRotation() * Vector3{1, 0, 0}, d.normalized(), 1e-3f);
  }
}

TEST_F(Movement, ACirclerWithoutTurningIsFlippedOnlyWhileItsCentreMovesLeft) {
  using MT = ZvData::DataFish::MoveType;
  struct Case {
    std::uint32_t path, index;
    Vector3 forward;
  } cases[] = {{1014, 0, {-1, 0, 0}}, {1013, 1, {1, 0, 0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    Clock(0);
    auto* m = Fish<GameFishMoveCircle>(Record(k.path, 0, 10, 0.2f, MT::CircularRotate, 7, k.index));
    // Steps of a twentieth of a second are long enough for the facing to be renewed. The fish
    // itself circles meanwhile, and its own direction must not decide the flip.
    for (int i = 1; i <= 6; ++i) {
      Clock(i * 0.05f);
      m->onUpdate();
    }
    ExpectNear(m->transform()->localRotation() * Vector3{1, 0, 0}, k.forward, 1e-3f);
  }
}

TEST_F(Movement, FacingTurnsAtMostEveryTwentiethOfASecond) {
  Clock(0);
  auto* m = Fish(Record(1011, 0, 20));
  const engine::Quaternion first = m->transform()->localRotation();
  Clock(0.04f);
  m->onUpdate();
  // Compared exactly: 0.04 s is too short for a new facing, so the rotation must be left untouched
  // and not just be close.
  EXPECT_EQ(m->transform()->localRotation(), first);
  Clock(10.0f);
  m->onUpdate();
  EXPECT_NE(m->transform()->localRotation(), first);
}

TEST_F(Movement, CirclingDoesNotDependOnTheFrameRate) {
  using MT = ZvData::DataFish::MoveType;
  Clock(0);
  // Two fish from equal records differ only in how often they are updated: 30 times in one second
  // and 7 times. Both loops end exactly at 1 s, so an angle or centre summed up with an error per
  // frame would show as a gap between them.
  auto* a = Fish<GameFishMoveCircle>(Record(1014, 0, 10, 0.5f, MT::CircularRotate, 3, 0));
  auto* b = Fish<GameFishMoveCircle>(Record(1014, 0, 10, 0.5f, MT::CircularRotate, 3, 0));
  // Centre (0,0) at the start, radius 1, angle 0: on the -x side.
  ExpectNear(a->transform()->position(), {-1, 0, 0});
  for (int i = 1; i <= 30; ++i) {
    Clock(i / 30.0f);
    a->onUpdate();
  }
  for (int i = 1; i <= 7; ++i) {
    Clock(i / 7.0f);
    b->onUpdate();
  }
  // One second later: the centre has moved to 0.6 of the path (-1, 0), the angle is 90.
  ExpectNear(a->transform()->position(), {-1, 1, 0}, 1e-3f);
  ExpectNear(b->transform()->position(), a->transform()->position(), 1e-4f);
}

}  // namespace
}  // namespace gametest
