// The shooting tests' world: the game world with a live game controller, a gun table, the own
// player and another player seated, a recorder for the shot and hit requests and for the
// message box, and a scene whose fish the tests place under nets by hand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "data/DataUser.h"
#include "data/RoomServices.h"
#include "data/RoomUser.h"
#include "game/scene/GameController.h"
#include "game/shooting/GameShootManager.h"

namespace gametest {

// Seats a player with that gun and balance in the room (named "p" and the uin).
std::shared_ptr<ZvData::RoomUser> SeatPlayer(std::uint32_t uin, UserSeat seat, std::uint32_t gunId,
                                             std::int64_t coin);

class RecordingSender : public IShotSender {
 public:
  struct Shot {
    float x, y;
    std::uint32_t order;
  };
  std::vector<Shot> shots;
  std::vector<FishStructs::HitFishRequest> hits;
  bool sendShoot(float x, float y, std::uint32_t order) override {
    shots.push_back({x, y, order});
    return true;
  }
  bool sendHit(std::unique_ptr<FishStructs::HitFishRequest> req) override {
    hits.push_back(*req);
    return true;
  }
  std::vector<std::string> requests;
  bool sendChangeGun(std::uint32_t gunId) override {
    requests.push_back("gun " + std::to_string(gunId));
    return true;
  }
  bool sendChangeSeat(std::uint32_t roomId, std::uint32_t tableId, std::uint8_t seatId) override {
    requests.push_back("seat " + std::to_string(roomId) + " " + std::to_string(tableId) + " " +
                       std::to_string(seatId));
    return true;
  }
  bool sendLockFish(std::uint32_t fishId) override {
    requests.push_back("lock " + std::to_string(fishId));
    return true;
  }
};

class RecordingMsgBox : public ZvLib::IMessageBox {
 public:
  Log log;
  void setButton(ButtonType type, const std::string& text, std::function<void()> action) override {
    log.push_back("button " + std::to_string(static_cast<int>(type)) + " " + text +
                  (action ? " +action" : ""));
  }
  void showNotify(const std::string& content, const std::string& title, bool showClose, bool back) override {
    log.push_back("notify " + content + " title=" + title + " close=" + std::to_string(showClose) +
                  " back=" + std::to_string(back));
  }
  void showMessageNotify(const std::string& text, std::function<void()>) override {
    log.push_back("message " + text);
  }
  void SetContextFit(bool) override {}
  void hide() override { log.push_back("hide"); }
};

class ShootWorld : public GameWorld {
 protected:
  static constexpr std::uint32_t kOwnUin = 1000;
  static constexpr std::uint32_t kOtherUin = 2000;

  void SetUp() override;
  void TearDown() override;
  // Puts the seat panel under "GameUI/UserSeatPanel" before the controller is made.
  virtual void AddSeatPanel(engine::SceneObject* panel) {}

  // Writes the gun table and a scene whose one shoal brings `normals` fish of type 1, one type
  // bomb (type 2, targets 1 and 4), one full-screen bomb (type 3) and one fish of type 4.
  void WriteShootTables(int normals);
  // Applies that scene and runs until its fish are built.
  void BringFish();
  std::vector<GameFish*> FishOfType(std::uint32_t typeId);
  static void Place(GameFish* fish, float x, float y);
  std::shared_ptr<ZvData::RoomUser> Seat(std::uint32_t uin, UserSeat seat, std::uint32_t gunId,
                                         std::int64_t coin);

  GameShootManager& shoot() { return *static_cast<GameShootManager*>(GameShootManager::Instance()); }

  RecordingSender* sender_ = nullptr;
  RecordingMsgBox box_;
  GameController* controller_ = nullptr;
  std::shared_ptr<ZvData::RoomUser> self_;
};

}  // namespace gametest
