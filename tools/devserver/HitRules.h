// What a hit request catches: the server's half of the shooting rules, apart from sockets and
// clocks so that it can be decided for any scene time.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "devserver/GameTables.h"
#include "protocol/Messages.h"

namespace devserver {

// True when the fish is in the scene, not yet caught and on its path at this scene time (with a
// little slack for the client's clock); *out then names it.
bool FishAlive(const GameTables& tables, std::uint32_t sceneId, const std::set<std::uint32_t>& dead,
               std::uint32_t fishId, double seconds, const SceneFish** out);

struct HitOutcome {
  std::vector<const SceneFish*> caught;  // each fish once, bombs first
  bool freeze = false;                   // a freeze bomb was caught: the scene stands still
};

// One draw per fish (or per bomb, which then takes its victims with it): true catches it. The
// server draws with odds of one in the fish's multiple.
using CatchDraw = std::function<bool(const SceneFish& fish, std::uint32_t multiple)>;

// The full-screen bomb (fishscreendata, kind 6) takes every fish listed in fishdata; the freeze
// bomb (fishscreendata, kind 4) freezes the scene; the type bomb (fishtypedata) takes the listed
// fishtypeid fish whose types its target names; the other fish of fishdata are drawn one by one.
HitOutcome ResolveHit(const GameTables& tables, std::uint32_t sceneId, const std::set<std::uint32_t>& dead,
                      double seconds, const FishStructs::HitFishRequest& request, const CatchDraw& draw);

}  // namespace devserver
