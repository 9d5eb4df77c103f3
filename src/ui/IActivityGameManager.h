// The player-activity note that every button click gives the game scene. The game scene's
// manager (a component manager living from OnEnterGame to OnLeaveGame) implements the
// interface and registers a source for it at start-up; until then, and outside a game, a
// click notes nothing.
#pragma once

#include <functional>

#include "framework/IManager.h"

namespace ZvLib {

class IActivityGameManager : public IManager {
 public:
  // Restarts the idle countdown and the fire cool-down and tells the game server; does
  // nothing outside a game.
  virtual void ActivityGame() = 0;

  // Where the widgets find the manager: `source` returns the live manager (creating it as
  // its Instance does) or null. An empty source removes it.
  static void SetSource(std::function<IActivityGameManager*()> source);
  // The registered source's manager, or null.
  static IActivityGameManager* Get();
};

}  // namespace ZvLib
