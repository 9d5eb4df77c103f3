// Presses the game's world-space seat buttons: a touch that begins on a shown button clicks it
// and, as every button click in the game, is a note of activity (the shot cool-down restarts and
// the server hears of it). The input panel counts
// those buttons as UI, so the same touch never fires. Main thread only.
#pragma once

#include "framework/ZvBehaviour.h"

class SeatButtonInput : public ZvLib::ZvBehaviour {
 protected:
  void Update() override;
};
