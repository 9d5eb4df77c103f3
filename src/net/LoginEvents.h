// The login events (parameter: none).
#pragma once

#include <cstdint>

#include "framework/EventSystem.h"

enum class Event_Login : int32_t {
  connectSucc = 0,   // the game server connected (connection policy)
  LoginSucc = 1,     // the login answer stored the account
  LoginFailed = 2,   // the login did not finish (the after-login answers did not come)
  LoginFinshed = 3,  // every awaited after-login answer arrived
};

ZV_EVENT_ENUM(Event_Login, "Event_Login")
