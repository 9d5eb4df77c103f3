// The player-activity note of the game scene: while a game runs, every button click counts as
// activity. It restarts the own shot time (the shot cool-down and the idle countdown follow
// it) and tells the game server that the player is active (10429). Outside a game (its object
// is inactive from Init and after OnLeaveGame) a click changes nothing and sends nothing.
// Main thread only.
#pragma once

#include "framework/ComponentManagerBase.h"
#include "ui/IActivityGameManager.h"

namespace ZvLib {

class ActivityGameManager : public ComponentManagerBase<ActivityGameManager, IActivityGameManager> {
 public:
  static constexpr const char* kName = "ActivityGameManager";

  // Makes the widgets' clicks reach this manager (created on the first click if need be).
  static void RegisterSource();

  void Init() override;
  void OnEnterGame() override;
  void OnLeaveGame() override;
  void ActivityGame() override;
};

}  // namespace ZvLib
