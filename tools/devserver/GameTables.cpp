/*
 * Loads the JSON tables into memory once, in the constructor, and answers lookups by id from then
 * on. The steps build on each other: fish kinds, formations and scenes have to be read before the
 * shoals, which join all three into one flat list of fish per scene. Lookups hand out pointers
 * into the object's own containers, so they stay good only while the GameTables object lives.
 */
#include "devserver/GameTables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace devserver {

namespace {

using nlohmann::json;

// A failed open, broken JSON and a top level that is not an array all end in std::runtime_error
// with the path in its text. The array check's own error passes the catch below unchanged, because
// it is not a json::exception.
json ReadTable(const std::string& assetsDir, const char* name) {
  const auto path = std::filesystem::path(assetsDir) / "Json" / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing table " + path.string());
  try {
    json j = json::parse(in);
    if (!j.is_array()) throw std::runtime_error("table is not an array: " + path.string());
    return j;
  } catch (const json::exception& e) {
    throw std::runtime_error("broken table " + path.string() + ": " + e.what());
  }
}

// Accepts a cell as a number or as text, so 5 and "5" read alike. A missing key, text that does
// not start with a number, or another JSON type gives the fallback.
template <typename T>
T Num(const json& row, const char* key, T fallback = T{}) {
  auto it = row.find(key);
  if (it == row.end()) return fallback;
  if (it->is_number()) return it->get<T>();
  if (it->is_string()) {
    try {
      return static_cast<T>(std::stod(it->get<std::string>()));
    } catch (const std::exception&) {
      return fallback;
    }
  }
  return fallback;
}

std::string Text(const json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The kinds a scene never shows (cards, chests, guessing, red bags, boats).
bool ShownInScene(std::uint32_t kind) { return kind != 5 && !(kind >= 7 && kind <= 10); }

}  // namespace

// Empty and non-numeric parts are dropped and the rest keep their order and repeats: "1;;x;3"
// gives 1 and 3.
std::vector<std::uint32_t> ParseIdList(const std::string& text) {
  std::vector<std::uint32_t> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) {
    try {
      if (!part.empty()) out.push_back(static_cast<std::uint32_t>(std::stoul(part)));
    } catch (const std::exception&) {
    }
  }
  return out;
}

GameTables::GameTables(const std::string& assetsDir) {
  for (const json& row : ReadTable(assetsDir, "tdictroom.json")) {
    // A row without ENABLE counts as enabled; only an explicit 0 drops the room.
    if (Num<int>(row, "ENABLE", 1) == 0) continue;
    RoomRow r;
    r.id = Num<std::uint32_t>(row, "ROOM_ID");
    r.name = Text(row, "ROOM_NAME");
    r.nameKey = Num<std::uint32_t>(row, "ROOM_NAME_KEY");
    r.flag = Num<std::uint8_t>(row, "ROOM_FLAG");
    r.gunList = Text(row, "GUN_LIST");
    r.guns = ParseIdList(r.gunList);
    r.minCoin = Num<std::uint32_t>(row, "PUT_SCORE_MIN");
    r.maxScore = Num<std::uint32_t>(row, "GUN_MAXSCORE");
    r.scenes = ParseIdList(Text(row, "SceneID"));
    rooms_.push_back(std::move(r));
  }
  for (const json& row : ReadTable(assetsDir, "tDictGun.json")) {
    gunLevels_[Num<std::uint32_t>(row, "Gun_ID")] = Num<std::uint32_t>(row, "Gun_level", 1);
  }
  for (const json& row : ReadTable(assetsDir, "tDictFish.json")) {
    FishKind f;
    f.typeId = Num<std::uint32_t>(row, "FishTypeID");
    f.kind = Num<std::uint32_t>(row, "Type");
    // At least 1, since the multiple serves as the odds of a catch, one in that many.
    f.multiple = std::max<std::uint32_t>(1, Num<std::uint32_t>(row, "BaseScore", 1));
    f.target = Text(row, "Target");
    fish_[f.typeId] = f;
  }
  // Raw rows grouped by formation, so that each shoal below can expand the formations it names.
  std::map<std::uint32_t, std::vector<json>> formations;
  for (const json& row : ReadTable(assetsDir, "tDictFormation.json")) {
    formations[Num<std::uint32_t>(row, "FormationID")].push_back(row);
  }
  for (const json& row : ReadTable(assetsDir, "tDictScene.json")) {
    SceneScript s;
    s.id = Num<std::uint32_t>(row, "SceneID");
    s.totalSeconds = Num<double>(row, "TotalTime");
    scenes_[s.id] = s;
  }
  for (const json& row : ReadTable(assetsDir, "tDictSceneShoal.json")) {
    auto scene = scenes_.find(Num<std::uint32_t>(row, "SceneID"));
    const double speed = Num<double>(row, "PerSpeed");
    // A shoal needs a known scene, and a positive speed because the duration divides by it.
    if (scene == scenes_.end() || speed <= 0) continue;
    const auto shoal = Num<std::uint32_t>(row, "ShoalID");
    for (std::uint32_t formation : ParseIdList(Text(row, "Formation"))) {
      for (const json& f : formations[formation]) {
        SceneFish fish;
        fish.typeId = Num<std::uint32_t>(f, "FishID");
        const FishKind* kind = fishKind(fish.typeId);
        if (!kind || !ShownInScene(kind->kind)) continue;
        // Shoal 2, formation 3, index 4 gives 2097152 + 768 + 4 = 2097924. The parts stay apart
        // only while the index is below 256 and the formation below 4096.
        fish.id = FishId(shoal, formation, Num<std::uint32_t>(f, "FormationIndex"));
        fish.delay = Num<double>(row, "Delay");
        // PerSpeed is the share of the path covered per second: 0.05 makes 20 seconds.
        fish.duration = 1.0 / speed;
        fish.startPercent = std::clamp(Num<double>(f, "Per"), 0.0, 1.0);
        scene->second.fish.push_back(fish);
      }
    }
  }
  if (rooms_.empty()) throw std::runtime_error("no enabled room in tdictroom.json");
}

const RoomRow* GameTables::room(std::uint32_t id) const {
  for (const RoomRow& r : rooms_) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

std::uint32_t GameTables::gunLevel(std::uint32_t gunId) const {
  auto it = gunLevels_.find(gunId);
  return it == gunLevels_.end() ? 1 : it->second;
}

const FishKind* GameTables::fishKind(std::uint32_t typeId) const {
  auto it = fish_.find(typeId);
  return it == fish_.end() ? nullptr : &it->second;
}

const SceneScript* GameTables::scene(std::uint32_t id) const {
  auto it = scenes_.find(id);
  return it == scenes_.end() ? nullptr : &it->second;
}

}  // namespace devserver
