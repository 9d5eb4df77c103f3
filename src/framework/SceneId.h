// The scene identifiers of the client (the scene loader maps each to its scene path).
#pragma once

#include <cstdint>

namespace ZvLib {

enum class SCENE : int32_t {
  NONE = -1,
  START = 0,
  LOGO = 1,
  UPDATE = 2,
  AUTOLOGIN = 3,
  LOGIN = 4,
  LOGIN_WECHAT = 5,
  LOGIN_SDKANDGUEST = 6,
  LOGIN_YUENAN = 7,
  HALL = 8,
  GAME = 9,
  IDLE = 10,
  LOADING = 11,
  UPDATE_SKIN = 12,
  HALL_SKIN = 13,
  GAME_SKIN = 14,
};

}  // namespace ZvLib
