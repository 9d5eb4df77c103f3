// The current game: the room with its players and the scene timeline, the coins the own player
// gained in this room and the experience room's time-out note. It keeps the room while a room
// change asked inside a game is pending and clears it when the game scene is left otherwise.
// Main thread only.
#pragma once

#include <cstdint>

#include "data/DataModule.h"
#include "data/RoomInfo.h"
#include "data/SceneInfo.h"

namespace ZvData {

class DataGame : public DataModule<DataGame> {
 public:
  static constexpr const char* kName = "DataGame";

  // Made once with the module and never replaced.
  IRoomInfo* room() { return &room_; }
  ISceneInfo* scene() { return &scene_; }
  RoomInfo& roomInfo() { return room_; }
  SceneInfo& sceneInfo() { return scene_; }

  bool isQuit() const { return isQuit_; }
  void isQuit(bool value) { isQuit_ = value; }
  std::uint32_t gainMoney() const { return gainMoney_; }
  void gainMoney(std::uint32_t value) { gainMoney_ = value; }
  bool IsExpRoomTimeOut() const { return isExpRoomTimeOut_; }
  void IsExpRoomTimeOut(bool value) { isExpRoomTimeOut_ = value; }

  void ResetData() { Clear(); }

  // Another player leaves the room: the game scene hears Event_GAME userLeave while he is still
  // in the room (his bullets, lock, coin columns and notices go), then the room drops him.
  void userLeave(std::uint32_t uin);
  // Seats a player who joined. A different player on that seat, or this player's record on
  // another seat, leaves first as above. A join that would displace or copy the own player
  // changes nothing: the own seat moves only by the seat-change answer. False for that refusal (no
  // one is to hear of the join); a seat the room does not have seats nobody and is no refusal.
  bool userJoin(const RoomUserPtr& user);

  void Init() override;
  // Room and timeline cleared, isQuit off.
  void Clear() override;
  void OnLogin() override;
  // After an experience room's time-out: the shop offer in the message box, once.
  void OnEnterHall() override;
  // The experience room's notice.
  void OnEnterGame() override;
  // Clears unless a room change is pending (then the quit answer of that change clears).
  void OnLeaveGame() override;

 private:
  RoomInfo room_;
  SceneInfo scene_;
  bool isQuit_ = false;
  std::uint32_t gainMoney_ = 0;
  bool isExpRoomTimeOut_ = false;
};

}  // namespace ZvData
