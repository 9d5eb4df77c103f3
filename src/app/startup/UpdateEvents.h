// The events of the update-server check (parameter: none).
#pragma once

#include <cstdint>

#include "framework/EventSystem.h"

enum class Event_Update : std::int32_t {
  connectSucc = 0,       // the update server connected
  readSucc = 1,          // the check is over (finished or given up)
  recvSDKLoginSucc = 2,  // the platform login answered
};

ZV_EVENT_ENUM(Event_Update, "Event_Update")
