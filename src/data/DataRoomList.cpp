/*
 * Stores rooms by id in a map and remembers the order in which the ids arrived, so listings and
 * level searches follow arrival order. Both containers must change together: the loops use at(),
 * which throws for an id that is in the order but not in the map.
 */
#include "data/DataRoomList.h"

namespace ZvData {

NORMAL_ROOMLEVEL DataRoomList::LevelOf(std::uint32_t roomId) {
  switch (roomId) {
    case kHighRoomId: return NORMAL_ROOMLEVEL::HIGH;
    case kMiddleRoomId: return NORMAL_ROOMLEVEL::MIDDLE;
    case kLowRoomId: return NORMAL_ROOMLEVEL::LOW;
    default: return NORMAL_ROOMLEVEL::NONE;
  }
}

void DataRoomList::AddRoomItem(std::shared_ptr<RoomItem> room) {
  if (!room) return;
  // The first room under an id stays; a later one with the same id is dropped and does not update
  // it.
  auto [it, inserted] = roomList_.try_emplace(room->id, room);
  if (inserted) roomOrder_.push_back(room->id);
}

std::vector<std::shared_ptr<RoomItem>> DataRoomList::getRoomList(std::int32_t type) const {
  std::vector<std::shared_ptr<RoomItem>> out;
  for (std::uint32_t id : roomOrder_) {
    const auto& room = roomList_.at(id);
    // Type -1 selects every room.
    if (type == -1 || static_cast<std::int32_t>(room->type) == type) out.push_back(room);
  }
  return out;
}

// When several normal rooms share a level, the one that arrived first is returned.
std::shared_ptr<RoomItem> DataRoomList::getNormalItem(NORMAL_ROOMLEVEL level) const {
  for (std::uint32_t id : roomOrder_) {
    const auto& room = roomList_.at(id);
    if (room->type == ROOM_TYPE::Normal && room->level == level) return room;
  }
  return nullptr;
}

std::shared_ptr<RoomItem> DataRoomList::getRoomInfo(std::uint32_t id) const {
  auto it = roomList_.find(id);
  return it == roomList_.end() ? nullptr : it->second;
}

std::shared_ptr<AreaItem> DataRoomList::getAreaInfo(ROOM_TYPE type) const {
  for (const auto& area : areaList_) {
    if (area->type == type) return area;
  }
  return nullptr;
}

}  // namespace ZvData
