// Types shared by the game room's models, the receive handlers and the game scene: seats, gun
// kinds and skins, fish kinds, the lock payload and the game events.
#pragma once

#include <cstdint>

#include "framework/EventSystem.h"

enum class UserSeat : std::int32_t { Unknow = 0, leftTop = 1, rightTop = 2, rightBottom = 3, leftBottom = 4 };

enum class SeatGunType : std::int32_t { Normal = 0, Energy = 69 };

enum class SeatGunSkinType : std::int32_t {
  None = 0,
  MetalStormGun = 70,
  FireWhirlsGun = 71,
  MonthCardGun = 72
};

enum class FishType : std::int32_t {
  None = 0,
  Normal = 1,
  Group = 2,
  TypeBomb = 3,
  FreezenBomb = 4,
  Card = 5,
  Fullscreen = 6,
  Chest = 7,
  Guessing = 8,
  RedBag = 9,
  Boat = 10,
};

// The seat a wire number names; Unknow for anything but 1 to 4.
inline UserSeat SeatOf(long long value) {
  return value >= 1 && value <= 4 ? static_cast<UserSeat>(value) : UserSeat::Unknow;
}
// The gun kind a gun id names: Energy for 69, else Normal.
inline SeatGunType GunTypeOf(long long gunId) {
  return gunId == static_cast<long long>(SeatGunType::Energy) ? SeatGunType::Energy : SeatGunType::Normal;
}

// Who locks which fish (fish 0: none); the parameter of LockSkillStart and LockSkillEnd.
struct LockFishData {
  std::uint32_t uin = 0;
  std::uint32_t fishInsId = 0;
};

// Game-scene events, sent synchronously on the main thread. Parameters: userChgBalance,
// userJoin, userLeave and userChgGun carry the uin (std::uint32_t); userChgSeat the seat id
// (std::uint8_t); LockSkillStart and LockSkillEnd a LockFishData; FishDiamondEffectNotify the
// decoded gain-money notice; the others nothing.
enum class Event_GAME : std::int32_t {
  sceneChange = 0,
  userChgBalance = 1,
  userJoin = 2,
  userLeave = 3,
  userChgGun = 4,
  userShoot = 5,
  autoFire = 6,
  autoFireAvailable = 7,
  userChgSeat = 8,
  userChgSeatNext = 9,
  userLevelUp = 10,
  userRankSync = 11,
  UserTouchInput = 12,
  SelfLockSkillStart = 13,
  SelfLockSkillEnd = 14,
  LockSkillStart = 15,
  LockSkillEnd = 16,
  ScenePause = 17,
  SceneResume = 18,
  CreateFishFinish = 19,
  SceneWillChange = 20,
  SceneEndChange = 21,
  FishDiamondEffectNotify = 22,
  PirateBoatCome = 23,
};

ZV_EVENT_ENUM(Event_GAME, "Event_GAME")
