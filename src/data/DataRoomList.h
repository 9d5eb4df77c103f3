// The hall's room list and the areas of the login answer. It survives login, logout and
// scene changes: each room-list answer adds new rooms and refreshes the online counts of known
// ones; each login answer replaces the areas, so a relogin never leaves an earlier login's
// area in front of the new ones.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/DataModule.h"

namespace ZvData {

enum class ROOM_TYPE : std::int32_t { None = -1, Normal = 0, Arena = 1 };
enum class NORMAL_ROOMLEVEL : std::int32_t { NONE = 0, LOW = 1, MIDDLE = 2, HIGH = 3 };

struct RoomItem {
  std::uint32_t id = 0;
  std::string name;
  std::int32_t nameKey = 0;
  std::uint32_t onlineCount = 0;
  NORMAL_ROOMLEVEL level = NORMAL_ROOMLEVEL::NONE;
  ROOM_TYPE type = ROOM_TYPE::Normal;
  std::string gunlist;  // gun ids separated by ";"
  std::int64_t minGoldLimit = 0;
  std::int64_t maxGoldLimit = std::numeric_limits<std::int64_t>::max();
  std::int64_t higherRoomGold = std::numeric_limits<std::int64_t>::max();

  // Forgets the room's identity; the limits, type and gun list stay.
  void clear() {
    level = NORMAL_ROOMLEVEL::NONE;
    id = 0;
    onlineCount = 0;
    name.clear();
  }
};

struct AreaItem {
  std::uint32_t areaId = 0;
  ROOM_TYPE type = ROOM_TYPE::None;
  std::string areaName;
  std::string note;
  std::uint32_t gameId = 0;
  std::string gameName;
};

class DataRoomList : public DataModule<DataRoomList> {
 public:
  static constexpr const char* kName = "DataRoomList";
  static constexpr std::uint32_t kLowRoomId = 16781313;
  static constexpr std::uint32_t kMiddleRoomId = 16781314;
  static constexpr std::uint32_t kHighRoomId = 16781315;

  // Adds a room from a room-list record (fields room_id, room_name, room_name_key, gunlist,
  // mincoin, maxchage_count, chage_count, online_numbers); a known room only takes the new
  // online count.
  template <typename Record>
  void addRoom(const Record& item) {
    if (auto it = roomList_.find(static_cast<std::uint32_t>(item.room_id)); it != roomList_.end()) {
      it->second->onlineCount = static_cast<std::uint32_t>(item.online_numbers);
      return;
    }
    auto room = std::make_shared<RoomItem>();
    room->type = ROOM_TYPE::Normal;
    room->id = static_cast<std::uint32_t>(item.room_id);
    room->name = item.room_name;
    room->nameKey = static_cast<std::int32_t>(item.room_name_key);
    room->gunlist = item.gunlist;
    room->minGoldLimit = static_cast<std::int64_t>(item.mincoin);
    room->maxGoldLimit = static_cast<std::int64_t>(item.maxchage_count);
    room->higherRoomGold = static_cast<std::int64_t>(item.chage_count);
    room->onlineCount = static_cast<std::uint32_t>(item.online_numbers);
    room->level = LevelOf(room->id);
    AddRoomItem(std::move(room));
  }
  // Stores a room made elsewhere under its id, unless one with that id is there already.
  void AddRoomItem(std::shared_ptr<RoomItem> room);
  void addArea(std::shared_ptr<AreaItem> area) {
    if (area) areaList_.push_back(std::move(area));
  }
  void clearAreas() { areaList_.clear(); }

  // Every room for -1, else the rooms of that type, in first-arrival order.
  std::vector<std::shared_ptr<RoomItem>> getRoomList(std::int32_t type) const;
  std::shared_ptr<RoomItem> getNormalItem(NORMAL_ROOMLEVEL level) const;
  std::shared_ptr<RoomItem> getRoomInfo(std::uint32_t id) const;
  std::shared_ptr<AreaItem> getAreaInfo(ROOM_TYPE type) const;

  static NORMAL_ROOMLEVEL LevelOf(std::uint32_t roomId);

  void Clear() override {
    roomList_.clear();
    roomOrder_.clear();
    areaList_.clear();
  }

 private:
  std::unordered_map<std::uint32_t, std::shared_ptr<RoomItem>> roomList_;
  std::vector<std::uint32_t> roomOrder_;  // first-arrival order of the ids
  std::vector<std::shared_ptr<AreaItem>> areaList_;
};

}  // namespace ZvData
