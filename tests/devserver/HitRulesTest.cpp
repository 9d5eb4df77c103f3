// What one hit request catches, for the scripted scene 1 of the shared tables, with the draw
// rigged: bombs, full-screen and type bombs, dead fish and fish off their paths.
#include <gtest/gtest.h>

#include <set>

#include "devserver/GameTables.h"
#include "devserver/HitRules.h"

namespace {

using devserver::GameTables;
using devserver::SceneFish;

// The tests rig the draw, run devserver::ResolveHit against scene 1 and compare the fish caught.
// Id builds the fish ids, Tables supplies the scene and Ids flattens the outcome for comparison.
// The table-driven test sets the moment, the request, the dead fish and the draw for each case;
// the second test looks at what the draw is given.
std::uint32_t Id(std::uint32_t shoal, std::uint32_t formation, std::uint32_t index) {
  // Shoal from bit 20, formation from bit 8, index in the low byte: Id(3, 104, 1) is 3145728 +
  // 26624 + 1 = 3172353. An index of 256 or more would run into the formation bits.
  return (shoal << 20) | (formation << 8) | index;
}

// Scene 1: shoal 1 (delay 0, 20 s) formation 101 = three fish of type 1; shoal 3 (delay 30, 20 s)
// formation 104 = type bomb 20 (targets "1;2"), type 1, type 2; shoal 4 (delay 60, 16 s)
// formation 105 = freeze bomb 21, full-screen bomb 30; formation 106 = types 135, 138.
const GameTables& Tables() {
  // Built on the first call and then shared by both tests.
  static const GameTables tables(FISH_ASSETS_DIR);
  return tables;
}

// Keeps the order of the outcome, so the comparison also fixes the order in which fish are caught.
std::vector<std::uint32_t> Ids(const devserver::HitOutcome& o) {
  std::vector<std::uint32_t> ids;
  for (const SceneFish* f : o.caught) ids.push_back(f->id);
  return ids;
}

TEST(DevServerHitRules, WhatOneHitCatches) {
  const auto always = [](const SceneFish&, std::uint32_t) { return true; };
  const auto never = [](const SceneFish&, std::uint32_t) { return false; };
  // Type 1 has multiple 2 and so fails this draw; when a case using it still expects such a fish,
  // the bomb brought it in.
  const auto onlyBombs = [](const SceneFish&, std::uint32_t multiple) { return multiple >= 20; };
  struct Case {
    const char* name;
    double seconds;
    std::vector<std::uint32_t> fishdata, fishtypeid;
    // Zero stands for no bomb in the request.
    std::uint32_t screen = 0, type = 0;
    std::set<std::uint32_t> dead;
    devserver::CatchDraw draw;
    std::vector<std::uint32_t> caught;
    bool freeze = false;
  };
  const std::uint32_t a = Id(1, 101, 0), b = Id(1, 101, 1);
  const std::uint32_t typeBomb = Id(3, 104, 0), t1 = Id(3, 104, 1), t2 = Id(3, 104, 2);
  const std::uint32_t freezeBomb = Id(4, 105, 0), screenBomb = Id(4, 105, 1), big1 = Id(4, 106, 0),
                      big2 = Id(4, 106, 1);
  // The seconds pick the shoal: 5 falls in shoal 1, 35 is five seconds into shoal 3, 65 five
  // seconds into shoal 4, and 40 is past shoal 1's end at 20.
  const Case cases[] = {
      {"plain fish, each drawn", 5, {a, b}, {}, 0, 0, {}, always, {a, b}},
      {"a miss catches nothing", 5, {a, b}, {}, 0, 0, {}, never, {}},
      {"a dead fish is not drawn", 5, {a, b}, {}, 0, 0, {a}, always, {b}},
      {"a fish named twice counts once", 5, {a, a}, {}, 0, 0, {}, always, {a}},
      {"a fish not yet on its path", 5, {t1}, {}, 0, 0, {}, always, {}},
      {"a fish long gone", 40, {a}, {}, 0, 0, {}, always, {}},
      {"an id no scene fish has", 5, {12345}, {}, 0, 0, {}, always, {}},
      {"full-screen bomb takes every fish shown",
       65,
       {big1, big2},
       {},
       screenBomb,
       0,
       {},
       onlyBombs,
       {screenBomb, big1, big2}},
      {"full-screen bomb missed: the others drawn alone", 65, {big1, big2}, {}, screenBomb, 0, {}, never, {}},
      {"freeze bomb freezes", 65, {}, {}, freezeBomb, 0, {}, always, {freezeBomb}, true},
      {"type bomb takes its target types", 35, {}, {t1, t2}, 0, typeBomb, {}, onlyBombs, {typeBomb, t1, t2}},
      {"type bomb ignores fish of other types",
       35,
       {},
       {t1, big1},
       0,
       typeBomb,
       {},
       onlyBombs,
       {typeBomb, t1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FishStructs::HitFishRequest request;
    for (std::uint32_t id : k.fishdata) request.fishdata.push_back({id});
    for (std::uint32_t id : k.fishtypeid) request.fishtypeid.push_back({id});
    request.fishscreendata = k.screen;
    request.fishtypedata = k.type;
    const auto outcome = devserver::ResolveHit(Tables(), 1, k.dead, k.seconds, request, k.draw);
    EXPECT_EQ(Ids(outcome), k.caught);
    EXPECT_EQ(outcome.freeze, k.freeze);
  }
}

TEST(DevServerHitRules, DrawsSeeTheFishMultiple) {
  FishStructs::HitFishRequest request;
  request.fishdata.push_back({Id(1, 101, 0)});
  // Starts at a value the check rejects, so a draw that is never called fails the test.
  std::uint32_t seen = 0;
  devserver::ResolveHit(Tables(), 1, {}, 5, request, [&](const SceneFish&, std::uint32_t multiple) {
    seen = multiple;
    return false;
  });
  EXPECT_EQ(seen, 2u);  // type 1's BaseScore
}

}  // namespace
