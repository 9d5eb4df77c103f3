// Room entry: from the hall (by room id or quick start) and the room change asked inside a
// game, which goes through the loading scene. For a room change the room-entry and scene
// answers are held until the loading scene is up; whichever of the three comes last enters
// the room. A change that is refused, or that does not complete within the loading scene's
// time limit, goes back to the hall with its message instead of leaving the player on the
// loading scene.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/RoomServices.h"
#include "framework/ComponentManagerBase.h"
#include "framework/IManager.h"
#include "protocol/Messages.h"

class IJoinGameService : public ZvLib::IManager, public IJoinGameManager {};

class JoinGameManager : public ZvLib::ComponentManagerBase<JoinGameManager, IJoinGameService> {
 public:
  static constexpr const char* kName = "JoinGameManager";
  // How long the loading scene waits for both answers of a room change.
  static constexpr float kChangeTimeout = 15.f;

  bool isInGameToJoin() const override { return isInGameToJoin_; }
  // Cleared by the entry handler on a refusal: a change refused while the loading scene is up
  // returns to the hall, where the refusal's message stays shown.
  void isInGameToJoin(bool value) override;
  void joinGame(std::uint32_t roomId) override;
  void fastJoinGame() override;
  void onRecvRoomInfo(const FishStructs::IntoGameRespone& msg) override;
  void onRecvSceneInfo(const FishStructs::SceneRespone& msg, std::int64_t recvTime) override;
  bool OnEnterGameRoom() override;
  void Clear() override;
  void Release() override;

  bool holdsRoom() const { return roomMsg_.has_value(); }
  bool holdsScene() const { return sceneMsg_.has_value(); }
  // The loading scene's time limit ran out: error text, back to the hall.
  void ChangeTimedOut();
  // True once per return to the hall that carries a message the hall must not hide.
  bool TakeKeepMessage();

  // Registers the manager as the room model's IJoinGameManager.
  static void RegisterService();

 private:
  void Drop();
  static void ForgoNewUserEntry();
  void TryEnter();
  void BackToHall();
  bool isInGameToJoin_ = false;
  bool keepMessage_ = false;
  std::optional<FishStructs::IntoGameRespone> roomMsg_;
  std::optional<FishStructs::SceneRespone> sceneMsg_;
  std::int64_t sceneRecvTime_ = 0;
};
