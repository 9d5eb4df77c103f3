/*
 * Turns the mouse position into a world point each frame and hands it either to the seat buttons
 * or to the own gun. The gun is aimed before the shot is requested, because reqShoot reads the
 * direction back from the gun.
 */
#include "game/shooting/GameClickShoot.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/scene/GameController.h"
#include "game/shooting/GameShootManager.h"
#include "game/shooting/UserSeats.h"

IGameShootManager::RESULT GameClickShoot::ShootAt(engine::Vector2 world) {
  ISeatInfo* seat = GameController::getSelfSeat();
  auto* gun = seat ? dynamic_cast<ISeatGunControl*>(seat->theGun()) : nullptr;
  if (!gun) return IGameShootManager::RESULT::Error;
  // Not forced: while a lock steers the gun, the aim stays and the shot follows it.
  gun->setDirect(world.x, world.y, false);
  return GameShootManager::Instance()->reqShoot();
}

void GameClickShoot::Update() {
  GameController* controller = GameController::Instance();
  engine::Camera* cam = controller ? controller->theUICamera() : nullptr;
  if (!cam) cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vector2 mouse = engine::Input::mousePosition();
  const engine::Vector3 w = cam->ScreenToWorldPoint({mouse.x, mouse.y, 10});
  if (engine::Input::GetMouseButtonDown(0)) {
    // Decided once per press and kept while the button is held, so dragging off a seat button does
    // not start firing.
    _onButton = SeatButton::ClickAt({w.x, w.y});
    if (_onButton) GameShootManager::Instance()->lastShootTime(GameShootManager::NowTicks());
  }
  if (engine::Input::GetMouseButton(0) && !_onButton) ShootAt({w.x, w.y});
}
