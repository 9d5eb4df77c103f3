/*
 * The manager object's own active flag is the in-game switch: Init and OnLeaveGame clear it,
 * OnEnterGame sets it, and ActivityGame returns early while it is clear.
 */
#include "game/scene/ActivityGameManager.h"

#include "game/shooting/GameShootManager.h"
#include "handlers/GameRoomRequests.h"

namespace ZvLib {

void ActivityGameManager::RegisterSource() {
  // A callable is stored, so Instance() runs when the source is asked.
  IActivityGameManager::SetSource([]() -> IActivityGameManager* { return ActivityGameManager::Instance(); });
}

void ActivityGameManager::Init() {
  ComponentManagerBase::Init();
  gameObject()->SetActive(false);
}

void ActivityGameManager::OnEnterGame() { gameObject()->SetActive(true); }

void ActivityGameManager::OnLeaveGame() { gameObject()->SetActive(false); }

void ActivityGameManager::ActivityGame() {
  if (!gameObject()->activeSelf()) return;
  GameShootManager::Instance()->lastShootTime(GameShootManager::NowTicks());
  ZvPacket::ReqResetFireTime().Req();
}

}  // namespace ZvLib
