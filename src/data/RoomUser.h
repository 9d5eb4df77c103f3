// One seated player of the current game room: seat, coins, gun and skin, lock-on state. A plain
// record written by the room handlers and read by the game scene; it draws and sends nothing.
// Records are shared: a gun, a lock or a bullet may keep one after the player left its seat and
// tests isLeft. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/dict/DictManager.h"
#include "data/GameTypes.h"

namespace ZvData {

using GunRow = ZvDict::RowPtr<ZvDict::tDictGun>;

// A skinned gun: the skin's gun row supplies the gun, bullet and net.
class UserGunSkin {
 public:
  SeatGunSkinType gunSkinType() const { return gunSkinType_; }
  // Sets the type, its gun id (the type's number) and that id's gun row (null when missing).
  void gunSkinType(SeatGunSkinType type);
  std::uint32_t gunid() const { return gunid_; }
  const GunRow& curGun() const { return curGun_; }

 private:
  SeatGunSkinType gunSkinType_ = SeatGunSkinType::None;
  std::uint32_t gunid_ = 0;
  GunRow curGun_;
};

class IRoomUser {
 public:
  virtual ~IRoomUser() = default;
  virtual UserSeat seat() const = 0;
  virtual void seat(UserSeat value) = 0;
  virtual bool isSelf() const = 0;
  virtual std::uint32_t uin() const = 0;
  virtual std::int64_t coin() const = 0;
  virtual void coin(std::int64_t value) = 0;
  virtual std::uint32_t score() const = 0;
  virtual void score(std::uint32_t value) = 0;
  virtual const std::string& name() const = 0;
  virtual std::uint32_t diamond() const = 0;
  virtual void diamond(std::uint32_t value) = 0;
  virtual std::uint32_t gunid() const = 0;
  virtual void gunid(std::uint32_t value) = 0;
  virtual SeatGunType gunType() const = 0;
  virtual void gunType(SeatGunType value) = 0;
  virtual SeatGunSkinType gunSkinType() const = 0;
  virtual void gunSkinType(SeatGunSkinType value) = 0;
  virtual std::uint32_t userLevel() const = 0;
  virtual void userLevel(std::uint32_t value) = 0;
  virtual std::uint32_t vipLevel() const = 0;
  virtual void vipLevel(std::uint32_t value) = 0;
  virtual const GunRow& curGun() const = 0;
  virtual bool canShoot() const = 0;
  virtual std::int32_t shoot() = 0;
  virtual std::int64_t addBalance(std::uint32_t amount) = 0;
  virtual std::int64_t curBalance() const = 0;
  virtual std::uint32_t userLottery() const = 0;
  virtual std::uint32_t lockFishId() const = 0;
  virtual void lockFishId(std::uint32_t value) = 0;
  virtual bool isLocking() const = 0;
  virtual void isLocking(bool value) = 0;
  virtual const std::shared_ptr<UserGunSkin>& gunSKin() const = 0;
  virtual bool showGunButton() const = 0;
  virtual void showGunButton(bool value) = 0;
  virtual bool isLeft() const = 0;
  virtual void isLeft(bool value) = 0;
};

class RoomUser final : public IRoomUser {
 public:
  RoomUser() { clear(); }

  UserSeat seat() const override { return seat_; }
  void seat(UserSeat value) override { seat_ = value; }
  bool isSelf() const override { return isSelf_; }
  std::uint32_t uin() const override { return uin_; }
  // Also decides isSelf: the logged-in account's uin.
  void uin(std::uint32_t value);
  std::int64_t coin() const override { return coin_; }
  void coin(std::int64_t value) override { coin_ = value; }
  std::uint32_t score() const override { return score_; }
  void score(std::uint32_t value) override { score_ = value; }
  const std::string& name() const override { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  std::uint32_t diamond() const override { return diamond_; }
  void diamond(std::uint32_t value) override { diamond_ = value; }
  std::uint32_t gunid() const override { return gunid_; }
  // A new id is stored and its gun row looked up (null when the table lacks it); the id it
  // already has changes nothing.
  void gunid(std::uint32_t value) override;
  SeatGunType gunType() const override { return gunType_; }
  void gunType(SeatGunType value) override { gunType_ = value; }
  SeatGunSkinType gunSkinType() const override {
    return gunSKin_ ? gunSKin_->gunSkinType() : SeatGunSkinType::None;
  }
  // None drops the skin; any other type makes a new skin of that type.
  void gunSkinType(SeatGunSkinType value) override;
  std::uint32_t userLevel() const override { return userLevel_; }
  void userLevel(std::uint32_t value) override { userLevel_ = value; }
  std::uint32_t vipLevel() const override { return vipLevel_; }
  void vipLevel(std::uint32_t value) override { vipLevel_ = value; }
  const GunRow& curGun() const override { return curGun_; }
  // A gun row and a balance of at least its level.
  bool canShoot() const override;
  // The gun's level off the balance (returned), or 0 and nothing changed when it cannot shoot
  // or its level is 0 or less.
  std::int32_t shoot() override;
  std::int64_t addBalance(std::uint32_t amount) override;
  // coin - amount when the amount is less than coin, else 0; the new balance.
  std::int64_t subBalance(std::uint32_t amount);
  std::int64_t curBalance() const override { return coin_; }
  // The account's lottery tickets for the own player, 0 for others.
  std::uint32_t userLottery() const override;
  std::uint32_t lockFishId() const override { return lockFishId_; }
  void lockFishId(std::uint32_t value) override { lockFishId_ = value; }
  bool isLocking() const override { return isLocking_; }
  void isLocking(bool value) override { isLocking_ = value; }
  const std::shared_ptr<UserGunSkin>& gunSKin() const override { return gunSKin_; }
  bool showGunButton() const override { return showGunButton_; }
  void showGunButton(bool value) override { showGunButton_ = value; }
  bool isLeft() const override { return isLeft_; }
  void isLeft(bool value) override { isLeft_ = value; }

  // Back to a new player's values; the gun kind, diamonds and skin keep theirs.
  void clear();

 private:
  UserSeat seat_ = UserSeat::Unknow;
  std::uint32_t uin_ = 0;
  bool isSelf_ = false;
  std::string name_;
  std::uint32_t gunid_ = 0;
  GunRow curGun_;
  SeatGunType gunType_ = SeatGunType::Normal;
  std::shared_ptr<UserGunSkin> gunSKin_;
  std::int64_t coin_ = 0;
  std::uint32_t score_ = 0;
  std::uint32_t diamond_ = 0;
  std::uint32_t userLevel_ = 0;
  std::uint32_t vipLevel_ = 0;
  std::uint32_t lockFishId_ = 0;
  bool isLocking_ = false;
  bool showGunButton_ = true;
  bool isLeft_ = false;
};

}  // namespace ZvData
