// The current game room: its id and kind, the time an experience room has left, the players of
// the four seats, the gun skins recorded per player and the own player's selectable guns.
// Written by the room handlers and the seat change, read by the game scene. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/RoomUser.h"

namespace ZvData {

enum class RoomType : std::int32_t { Normal = 0, Master = 1, Match = 2, Experience = 3, Unknown = 4 };

using RoomUserPtr = std::shared_ptr<IRoomUser>;

class IRoomInfo {
 public:
  virtual ~IRoomInfo() = default;
  virtual std::uint32_t roomId() const = 0;
  virtual void roomId(std::uint32_t value) = 0;
  virtual std::uint32_t leftTime() const = 0;
  virtual void leftTime(std::uint32_t value) = 0;
  virtual RoomType roomType() const = 0;
  virtual RoomUserPtr getUserByUin(std::uint32_t uin) const = 0;
  virtual RoomUserPtr getUserBySeat(UserSeat seat) const = 0;
  virtual RoomUserPtr getSelf() const = 0;
  virtual void addUser(const RoomUserPtr& user) = 0;
  virtual void userLeave(std::uint32_t uin) = 0;
  virtual bool showLottery() const = 0;
  virtual GunRow getSelfNextGun(const GunRow& gun) = 0;
  virtual GunRow getSelfPreGun(const GunRow& gun) = 0;
  virtual GunRow getSelfMinGun() = 0;
  virtual GunRow getSelfMaxGun() = 0;
  virtual GunRow getSelfLimitMaxGun(std::int32_t level) = 0;
  virtual std::vector<GunRow> getSelfLimitGun(std::int32_t level) = 0;
  virtual void AddUserEquip(std::uint32_t uin, SeatGunSkinType type) = 0;
  virtual SeatGunSkinType GetUserEquip(std::uint32_t uin) const = 0;
};

class RoomInfo final : public IRoomInfo {
 public:
  static constexpr std::uint32_t experienceRoomId = 0x1001000;
  static constexpr std::uint32_t primaryRoomId = 0x1001001;
  static constexpr std::uint32_t middleRoomId = 0x1001002;
  static constexpr std::uint32_t seniorRoomId = 0x1001003;
  static constexpr int maxUserCount = 4;

  RoomInfo() { Clear(); }

  std::uint32_t roomId() const override { return roomId_; }
  // Stores the id; when the room table has the row, its ROOM_FLAG becomes intType and decides
  // roomType. Without a row both keep their values.
  void roomId(std::uint32_t value) override;
  std::uint32_t leftTime() const override { return leftTime_; }
  void leftTime(std::uint32_t value) override { leftTime_ = value; }
  RoomType roomType() const override { return roomType_; }
  void roomType(RoomType value) { roomType_ = value; }
  std::int32_t intType() const { return intType_; }
  void intType(std::int32_t value) { intType_ = value; }

  // Seats 1 to 4 in order; null when no seated player has the uin.
  RoomUserPtr getUserByUin(std::uint32_t uin) const override;
  RoomUserPtr getUserBySeat(UserSeat seat) const override;
  RoomUserPtr getSelf() const override;
  // Ignored for null or a player without seat; else clears its isLeft and seats it, replacing
  // whoever sat there.
  void addUser(const RoomUserPtr& user) override;
  // Marks the player with that uin left and frees its seat; nothing without such a player.
  void userLeave(std::uint32_t uin) override;
  bool showLottery() const override { return false; }

  // The own gun list (built on first use; see initGunList). next/previous: null when the gun
  // is not listed (compared by gun id, so a row from before a table reload still matches) or
  // is the last/first. min/max/limit: when the list is empty they build it and answer null
  // this time.
  GunRow getSelfNextGun(const GunRow& gun) override;
  GunRow getSelfPreGun(const GunRow& gun) override;
  GunRow getSelfMinGun() override;
  GunRow getSelfMaxGun() override;
  // The dearest gun not above the level; the cheapest when even that is above it.
  GunRow getSelfLimitMaxGun(std::int32_t level) override;
  // The guns above the level, in list order.
  std::vector<GunRow> getSelfLimitGun(std::int32_t level) override;
  void AddUserEquip(std::uint32_t uin, SeatGunSkinType type) override { equips_[uin] = type; }
  SeatGunSkinType GetUserEquip(std::uint32_t uin) const override;

  // Room id 0, intType -1, roomType Unknown, no players, skins or guns.
  void Clear();
  // Builds the own gun list: from the hall room list's gun list when intType is 0 and it has
  // one, else from the room table's GUN_LIST; ids without a gun row are left out; sorted by
  // Gun_level, cheapest first.
  void initGunList();
  static RoomType getRoomType(std::int32_t flag);

  const std::vector<GunRow>& gunList() const { return gunList_; }

 private:
  std::int32_t IndexOf(const GunRow& gun) const;

  std::uint32_t roomId_ = 0;
  std::int32_t intType_ = -1;
  RoomType roomType_ = RoomType::Unknown;
  std::uint32_t leftTime_ = 0;
  std::map<UserSeat, RoomUserPtr> userDict_;
  std::unordered_map<std::uint32_t, SeatGunSkinType> equips_;
  std::vector<GunRow> gunList_;
};

}  // namespace ZvData
