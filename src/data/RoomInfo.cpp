/*
 * Keeps the state of the current room: its kind, who sits where, and the guns the own player can
 * step through. Setting the room id looks up the room's row and derives the kind, which the gun
 * list depends on, so the id must be set before the list is built. The list is built on demand and
 * then kept until it is rebuilt or cleared; the step and limit queries rely on its ascending level
 * order.
 */
#include "data/RoomInfo.h"

#include <algorithm>
#include <string>

#include "data/DataRoomList.h"
#include "data/DataUser.h"
#include "framework/ZvDebug.h"

namespace ZvData {

namespace {
ZvDict::RowPtr<ZvDict::tdictroom> RoomRowOf(std::uint32_t id) {
  return ZvDict::DictManager::Instance()->getConfigById<ZvDict::tdictroom>(
      ZvDict::tdictroom::ItemDefine::ROOM_ID, id);
}
// A seat counts as real when SeatOf does not answer Unknow for its number.
bool IsSeat(UserSeat seat) { return SeatOf(static_cast<long long>(seat)) != UserSeat::Unknow; }
}  // namespace

void RoomInfo::roomId(std::uint32_t value) {
  roomId_ = value;
  if (auto row = RoomRowOf(value)) {
    intType_ = row->ROOM_FLAG();
    roomType_ = getRoomType(intType_);
  }
}

// Maps the room row's flag to a kind: 7, 8 and 9 are all Match, and a flag not listed, such as 0
// or 5, falls back to Normal.
RoomType RoomInfo::getRoomType(std::int32_t flag) {
  switch (flag) {
    case 4:
      return RoomType::Master;
    case 7:
    case 8:
    case 9:
      return RoomType::Match;
    case 12:
      return RoomType::Experience;
    default:
      return RoomType::Normal;
  }
}

RoomUserPtr RoomInfo::getUserByUin(std::uint32_t uin) const {
  for (const auto& [seat, user] : userDict_) {
    if (user && user->uin() == uin) return user;
  }
  return nullptr;
}

RoomUserPtr RoomInfo::getUserBySeat(UserSeat seat) const {
  auto it = userDict_.find(seat);
  return it == userDict_.end() ? nullptr : it->second;
}

RoomUserPtr RoomInfo::getSelf() const { return getUserByUin(DataUser::Instance()->uin()); }

void RoomInfo::addUser(const RoomUserPtr& user) {
  if (!user || !IsSeat(user->seat())) return;
  user->isLeft(false);
  userDict_[user->seat()] = user;
}

void RoomInfo::userLeave(std::uint32_t uin) {
  for (auto it = userDict_.begin(); it != userDict_.end(); ++it) {
    if (it->second && it->second->uin() == uin) {
      // The record is shared, so other holders learn of the departure through this flag. It is set
      // before the erase, which may release the last reference and invalidates the iterator; hence
      // the immediate return.
      it->second->isLeft(true);
      userDict_.erase(it);
      return;
    }
  }
}

SeatGunSkinType RoomInfo::GetUserEquip(std::uint32_t uin) const {
  auto it = equips_.find(uin);
  return it == equips_.end() ? SeatGunSkinType::None : it->second;
}

void RoomInfo::Clear() {
  // Room 0 has no row: looking it up would only read the room table again (it is released
  // when the room is left) for a kind that is reset just below.
  roomId_ = 0;
  intType_ = -1;
  roomType_ = RoomType::Unknown;
  userDict_.clear();
  equips_.clear();
  gunList_.clear();
}

void RoomInfo::initGunList() {
  std::vector<std::int32_t> ids;
  bool fromHall = false;
  if (intType_ == 0) {
    if (auto hallRoom = DataRoomList::Instance()->getRoomInfo(roomId_);
        hallRoom && !hallRoom->gunlist.empty()) {
      if (ZvDict::tDictBase::parseIntList(hallRoom->gunlist, ';', ids)) {
        fromHall = true;
      } else {
        // A server text that does not read must not leave the player without guns.
        ZvLib::ZvDebug::Warn("room " + std::to_string(roomId_) + ": hall gun list \"" + hallRoom->gunlist +
                             "\" is not a list of numbers; the room table's list is used");
      }
    }
  }
  gunList_.clear();
  if (!fromHall) {
    // This assignment also discards ids a failed parse may have left behind. Without a room row
    // the list stays empty, and the next query tries to build it again.
    auto row = RoomRowOf(roomId_);
    if (!row) return;
    ids = row->gunIds();
  }
  if (ids.empty()) return;
  // Walking the ids backwards matters only for guns of equal level: the stable sort keeps this
  // order, so the id listed last comes first among them. Negative ids are dropped before the cast,
  // which would turn them into huge unsigned ids.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    if (*it < 0) continue;
    if (auto gun = ZvDict::DictManager::Instance()->getConfigById<ZvDict::tDictGun>(
            ZvDict::tDictGun::ItemDefine::Gun_ID, static_cast<std::uint32_t>(*it)))
      gunList_.push_back(std::move(gun));
  }
  std::stable_sort(gunList_.begin(), gunList_.end(),
                   [](const GunRow& a, const GunRow& b) { return a->Gun_level() < b->Gun_level(); });
}

// Compares the rows themselves, not their pointers, and answers -1 for null or an unlisted gun.
std::int32_t RoomInfo::IndexOf(const GunRow& gun) const {
  if (!gun) return -1;
  for (std::size_t i = 0; i < gunList_.size(); ++i) {
    if (*gunList_[i] == *gun) return static_cast<std::int32_t>(i);
  }
  return -1;
}

GunRow RoomInfo::getSelfNextGun(const GunRow& gun) {
  if (gunList_.empty()) initGunList();
  const std::int32_t i = IndexOf(gun);
  // With three guns, index 1 gives the gun at 2, while index 2 is the last and gives null. The
  // unlisted case must be tested separately, since -1 + 1 would pick the first gun.
  if (i < 0 || i + 1 >= static_cast<std::int32_t>(gunList_.size())) return nullptr;
  return gunList_[static_cast<std::size_t>(i + 1)];
}

GunRow RoomInfo::getSelfPreGun(const GunRow& gun) {
  if (gunList_.empty()) initGunList();
  const std::int32_t i = IndexOf(gun);
  if (i <= 0) return nullptr;
  return gunList_[static_cast<std::size_t>(i - 1)];
}

GunRow RoomInfo::getSelfMinGun() {
  if (gunList_.empty()) {
    initGunList();
    return nullptr;
  }
  return gunList_.front();
}

GunRow RoomInfo::getSelfMaxGun() {
  if (gunList_.empty()) {
    initGunList();
    return nullptr;
  }
  return gunList_.back();
}

GunRow RoomInfo::getSelfLimitMaxGun(std::int32_t level) {
  if (gunList_.empty()) {
    initGunList();
    return nullptr;
  }
  // Starts from the cheapest gun, so a level below all guns still gets one. With gun levels 10, 50
  // and 100, level 60 gives 50 and level 5 gives 10. Stopping at the first dearer gun is right
  // only because the list is sorted.
  GunRow kept = gunList_.front();
  for (const GunRow& g : gunList_) {
    if (g->Gun_level() > level) break;
    kept = g;
  }
  return kept;
}

std::vector<GunRow> RoomInfo::getSelfLimitGun(std::int32_t level) {
  std::vector<GunRow> out;
  if (gunList_.empty()) {
    initGunList();
    return out;
  }
  for (const GunRow& g : gunList_) {
    if (g->Gun_level() > level) out.push_back(g);
  }
  return out;
}

}  // namespace ZvData
