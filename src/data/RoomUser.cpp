/*
 * Implements the parts of a player record that do more than store a value: gun row lookups,
 * ownership and the coin balance. Setting a gun or skin resolves its table row at once, and
 * shooting reads the price from the gun's row, not the skin's. The balance is kept from going
 * below zero when coins are taken off.
 */
#include "data/RoomUser.h"

#include "data/DataUser.h"

namespace ZvData {

namespace {
GunRow GunRowOf(std::uint32_t id) {
  return ZvDict::DictManager::Instance()->getConfigById<ZvDict::tDictGun>(
      ZvDict::tDictGun::ItemDefine::Gun_ID, id);
}
}  // namespace

void UserGunSkin::gunSkinType(SeatGunSkinType type) {
  gunSkinType_ = type;
  gunid_ = static_cast<std::uint32_t>(type);
  curGun_ = GunRowOf(gunid_);
}

void RoomUser::uin(std::uint32_t value) {
  uin_ = value;
  // Decided once, here: a later change of the account's uin does not update it.
  isSelf_ = value == DataUser::Instance()->uin();
}

void RoomUser::gunid(std::uint32_t value) {
  if (value == gunid_) return;
  gunid_ = value;
  curGun_ = GunRowOf(value);
}

void RoomUser::gunSkinType(SeatGunSkinType value) {
  if (value == SeatGunSkinType::None) {
    gunSKin_.reset();
    return;
  }
  // A fresh object is made rather than the old one changed, so whoever still holds the previous
  // skin keeps it unaltered.
  auto skin = std::make_shared<UserGunSkin>();
  skin->gunSkinType(value);
  gunSKin_ = std::move(skin);
}

bool RoomUser::canShoot() const { return curGun_ && curBalance() >= curGun_->Gun_level(); }

std::int32_t RoomUser::shoot() {
  if (!canShoot()) return 0;
  const std::int32_t level = curGun_->Gun_level();
  // A level of 0 or less is no price: charging it through the unsigned amount would wipe the
  // balance, so such a gun takes nothing and the shot is refused.
  if (level <= 0) return 0;
  // canShoot has already established that the balance covers the level, so the full price is
  // taken: 100 coins and level 30 leave 70.
  subBalance(static_cast<std::uint32_t>(level));
  return level;
}

std::int64_t RoomUser::addBalance(std::uint32_t amount) {
  coin_ += amount;
  return coin_;
}

std::int64_t RoomUser::subBalance(std::uint32_t amount) {
  // The amount is widened to signed 64 bits for the comparison. Taking 50 from 30 gives 0, not
  // -20.
  coin_ = static_cast<std::int64_t>(amount) < coin_ ? coin_ - amount : 0;
  return coin_;
}

std::uint32_t RoomUser::userLottery() const { return isSelf_ ? DataUser::Instance()->lottery() : 0; }

void RoomUser::clear() {
  seat_ = UserSeat::Unknow;
  uin_ = 0;
  showGunButton_ = true;
  gunid_ = 0;
  curGun_.reset();
  userLevel_ = 0;
  vipLevel_ = 0;
  coin_ = 0;
  score_ = 0;
  isSelf_ = false;
  isLocking_ = false;
  lockFishId_ = 0;
  name_.clear();
  isLeft_ = false;
}

}  // namespace ZvData
