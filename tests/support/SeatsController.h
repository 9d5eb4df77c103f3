// A game controller standing in for the game scene's: the seats it is given, found by seat or,
// through the room, by a player's uin; the scene manager and the notices it is handed.
#pragma once

#include <cstdint>
#include <map>

#include "data/DataGame.h"
#include "data/GameSceneServices.h"
#include "data/RoomUser.h"

namespace fishtest {

template <typename Seat>
class SeatsController : public IGameController {
 public:
  IGameSceneMgr* scene = nullptr;
  IShowTextMgr* texts = nullptr;
  std::map<UserSeat, Seat> seats;

  IShowTextMgr* showTextMgr() override { return texts; }
  IGameSceneMgr* getSceneMgr() override { return scene; }
  ISeatInfo* getUserSeat(UserSeat seat) override {
    auto it = seats.find(seat);
    return it == seats.end() ? nullptr : &it->second;
  }
  ISeatInfo* getUserSeat(std::uint32_t uin) override {
    auto user = ZvData::DataGame::Instance()->room()->getUserByUin(uin);
    return user ? getUserSeat(user->seat()) : nullptr;
  }
};

}  // namespace fishtest
