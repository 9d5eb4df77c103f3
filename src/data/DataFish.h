// One scheduled fish of the scene timeline: where it belongs (scene, shoal, formation, index),
// its kind, path and timing. The server names fish by the same ids, so the id formula is fixed.
#pragma once

#include <cstdint>

#include "config/dict/DictManager.h"

namespace ZvData {

class DataFish {
 public:
  enum class MoveType : std::int32_t { AlongPath = 0, CircularRotate = 1 };
  enum class STATUS : std::int32_t { WAITING = 0, MOVING = 1, DEAD = 2, MOVEOUT = 3 };

  DataFish() = default;
  DataFish(std::uint32_t shoal, std::uint32_t formation, std::uint32_t index)
      : id(getFishid(shoal, formation, index)), shoalid(shoal), formationId(formation), index(index) {}

  // (formation << 8) | (shoal << 20) | index, unmasked: formation ids above 4095 and indexes
  // above 255 run into the neighbouring fields exactly as the server's ids do.
  static std::uint32_t getFishid(std::uint32_t shoal, std::uint32_t formation, std::uint32_t index) {
    return (formation << 8) | (shoal << 20) | index;
  }

  // The fish type id ("typeid" is a keyword here).
  std::uint32_t typeId() const { return typeId_; }
  // Sets the fish type id and looks its fish row up (null when missing).
  void setTypeid(std::uint32_t typeId) {
    typeId_ = typeId;
    config = ZvDict::DictManager::Instance()->getConfigById<ZvDict::tDictFish>(
        ZvDict::tDictFish::ItemDefine::FishTypeID, typeId);
  }
  void setDead() { status = STATUS::DEAD; }
  bool isDeaded() const { return status == STATUS::DEAD; }

  std::uint32_t id = 0;
  std::uint32_t shoalid = 0;
  std::uint32_t formationId = 0;
  std::uint32_t index = 0;
  ZvDict::RowPtr<ZvDict::tDictFish> config;
  std::uint32_t pathid = 0;
  std::uint32_t sceneid = 0;
  float delay = 0;
  float duration = 0;
  float speed = 0;
  float startPercent = 0;
  MoveType moveType = MoveType::AlongPath;
  STATUS status = STATUS::WAITING;

 private:
  std::uint32_t typeId_ = 0;
};

}  // namespace ZvData
