// The game tables the server shares with the client (assets/Json): rooms, guns, fish kinds and
// the scripted scenes, reduced to what the server decides with.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct RoomRow {
  std::uint32_t id = 0;
  std::string name;
  std::uint32_t nameKey = 0;
  std::uint8_t flag = 0;
  std::string gunList;  // "1;2"
  std::vector<std::uint32_t> guns;
  std::uint32_t minCoin = 0;
  std::uint32_t maxScore = 0;
  std::vector<std::uint32_t> scenes;
};

struct FishKind {
  std::uint32_t typeId = 0;
  std::uint32_t kind = 0;      // 1 normal, 3 type bomb, 4 freeze bomb, 6 full screen, ...
  std::uint32_t multiple = 1;  // BaseScore: coins per gun level, and the odds against a catch
  std::string target;          // the type bomb's fish types, ";"-separated
};

// One fish of a scene, with the id both sides compute from shoal, formation and index.
struct SceneFish {
  std::uint32_t id = 0;
  std::uint32_t typeId = 0;
  double delay = 0;     // scene seconds at which it starts
  double duration = 0;  // seconds it takes along its whole path
  double startPercent = 0;  // where on its path it starts: it leaves that much earlier
  double End() const { return delay + duration * (1.0 - startPercent); }
};

struct SceneScript {
  std::uint32_t id = 0;
  double totalSeconds = 0;
  std::vector<SceneFish> fish;
};

class GameTables {
 public:
  // Reads <assetsDir>/Json/*.json; throws std::runtime_error when a table is missing or broken.
  explicit GameTables(const std::string& assetsDir);

  const std::vector<RoomRow>& rooms() const { return rooms_; }
  const RoomRow* room(std::uint32_t id) const;
  std::uint32_t gunLevel(std::uint32_t gunId) const;  // 1 for an unknown gun
  const FishKind* fishKind(std::uint32_t typeId) const;
  const SceneScript* scene(std::uint32_t id) const;

  static std::uint32_t FishId(std::uint32_t shoal, std::uint32_t formation, std::uint32_t index) {
    return (formation << 8) | (shoal << 20) | index;
  }

 private:
  std::vector<RoomRow> rooms_;
  std::map<std::uint32_t, std::uint32_t> gunLevels_;
  std::map<std::uint32_t, FishKind> fish_;
  std::map<std::uint32_t, SceneScript> scenes_;
};

std::vector<std::uint32_t> ParseIdList(const std::string& text);

}  // namespace devserver
