// A room filled with a given number of fish. The client builds its fish from the scene timeline
// of its own tables and learns of no single fish from the server, so a filled room plays a scene
// whose shoals keep coming (the crowd scene of the tables) and the server holds back, in the
// scene's list of dead fish, what that timeline brings beyond the number asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "devserver/GameTables.h"

namespace devserver {

struct RoomFillPlan {
  std::vector<std::uint32_t> heldBack;  // fish ids that never enter: sent as dead with the scene
  std::uint32_t peak = 0;               // the most fish of the whole timeline on their paths at once
  double leadIn = 0;                    // the scene clock starts here, so the screen is full at once
};

// Keeps an even share of the timeline's fish, so that at most `fish` of them (and, where the
// timeline brings enough, about that many) are on their paths at any scene time; with `fish` at
// or above the peak nothing is held back. The lead-in is when the last fish of the scene's first
// shoal leaves its path, capped below the scene's end.
RoomFillPlan PlanRoomFill(const SceneScript& scene, std::uint32_t fish);

}  // namespace devserver
