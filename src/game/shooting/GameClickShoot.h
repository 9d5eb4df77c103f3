// The mouse's way to play until the touch and joystick input arrives: a click on a seat button
// presses it (and, as every button click in the game, restarts the shot cool-down); a click or
// a held button elsewhere turns the own gun towards the point and asks the shooting rules for a
// shot each frame. Main thread only.
#pragma once

#include "engine/math/Vector.h"
#include "framework/ZvBehaviour.h"
#include "game/shooting/ShootingInterfaces.h"

class GameClickShoot : public ZvLib::ZvBehaviour {
 public:
  // A shot attempt towards a world point (the own gun turns there first).
  static IGameShootManager::RESULT ShootAt(engine::Vector2 world);

 protected:
  void Update() override;

 private:
  bool _onButton = false;
};
