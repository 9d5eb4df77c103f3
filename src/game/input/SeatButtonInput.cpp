#include "game/input/SeatButtonInput.h"

#include "engine/input/Input.h"
#include "game/input/UserInput.h"
#include "game/shooting/UserSeats.h"
#include "ui/IActivityGameManager.h"

void SeatButtonInput::Update() {
  for (const engine::Touch& t : engine::Input::Current().touches()) {
    if (t.phase != engine::TouchPhase::Began) continue;
    const engine::Vector3 w = UserInputBase::ToWorld({t.position.x, t.position.y, 0});
    if (!SeatButton::ClickAt({w.x, w.y})) continue;
    // A click in the game like any other button's: the shot time and the server's idle timer.
    if (ZvLib::IActivityGameManager* activity = ZvLib::IActivityGameManager::Get()) activity->ActivityGame();
  }
}
