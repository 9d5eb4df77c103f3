/*
 * Turns the JSON text of the configuration into a DevConfig. LoadDevConfig reads the whole file
 * and passes its text to ParseDevConfig, which starts from the struct's default values and changes
 * only what the text names; a member name it does not look for is ignored. Plain values go through
 * Take and ports through TakePort, while nested objects and lists are walked member by member.
 * Text that is not JSON, or is no JSON object, is rejected before any member is read.
 */
#include "devserver/DevConfig.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace devserver {

namespace {

using nlohmann::json;

// Writes to out only when the member is present and not null, so an absent member and an explicit
// null both keep the default already in out. A failed conversion is rethrown with the key in its
// text, since the library's own message does not name the member.
template <typename T>
void Take(const json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  try {
    out = it->get<T>();
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("config member \"") + key + "\": " + e.what());
  }
}

// Reads through an int that starts as the current port, so the range test sees the number before
// it is narrowed: 70000 is refused here, where a bare cast to 16 bits would turn it into 4464. An
// absent member passes the test with its default.
void TakePort(const json& j, const char* key, std::uint16_t& out) {
  int value = out;
  Take(j, key, value);
  if (value < 0 || value > 65535) throw std::runtime_error(std::string("config port out of range: ") + key);
  out = static_cast<std::uint16_t>(value);
}

}  // namespace

DevConfig ParseDevConfig(const std::string& jsonText) {
  json j;
  try {
    j = json::parse(jsonText);
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("config is not JSON: ") + e.what());
  }
  if (!j.is_object()) throw std::runtime_error("config is not a JSON object");
  DevConfig c;
  Take(j, "data_dir", c.dataDir);
  Take(j, "assets_dir", c.assetsDir);
  if (auto it = j.find("ports"); it != j.end() && it->is_object()) {
    TakePort(*it, "game", c.gamePort);
    TakePort(*it, "update", c.updatePort);
    TakePort(*it, "http", c.httpPort);
    TakePort(*it, "https", c.httpsPort);
  }
  Take(j, "http", c.http);
  Take(j, "https", c.https);
  Take(j, "seed", c.seed);
  Take(j, "bots", c.botCount);
  Take(j, "experience_seconds", c.experienceSeconds);
  // A room has four seats, so at most three bots leave one for a person.
  if (c.botCount < 0 || c.botCount > 3) throw std::runtime_error("config \"bots\" must be 0 to 3");
  Take(j, "bot_shot_seconds", c.botShotSeconds);
  Take(j, "room_fish", c.roomFish);
  Take(j, "room_fish_scene", c.roomFishScene);
  Take(j, "keepalive_seconds", c.keepAliveSeconds);
  Take(j, "start_coins", c.startCoins);
  Take(j, "min_version", c.minVersion);
  Take(j, "update_url", c.updateUrl);
  Take(j, "maintenance", c.maintenance);
  Take(j, "banned", c.bannedAccounts);
  Take(j, "check_signature", c.checkSignature);
  Take(j, "register_unknown_phones", c.registerUnknownPhones);
  Take(j, "big_catch_score", c.bigCatchScore);
  Take(j, "bot_big_catches", c.botBigCatches);
  Take(j, "freeze_seconds", c.freezeSeconds);
  Take(j, "energy_shots", c.energyShots);
  Take(j, "energy_seconds", c.energySeconds);
  Take(j, "broadcasts", c.broadcasts);
  Take(j, "broadcast_seconds", c.broadcastSeconds);
  Take(j, "customer", c.customer);
  Take(j, "service_time", c.serviceTime);
  Take(j, "hall_notices", c.hallNotices);
  Take(j, "pay_secret", c.paySecret);
  Take(j, "recharge_delay_seconds", c.rechargeDelaySeconds);
  if (auto it = j.find("switches"); it != j.end()) {
    if (!it->is_array()) throw std::runtime_error("config \"switches\" must be an array");
    for (const json& s : *it) {
      SwitchSetting setting;
      Take(s, "id", setting.id);
      Take(s, "flag", setting.flag);
      c.switches.push_back(setting);
    }
  }
  if (auto it = j.find("notices"); it != j.end()) {
    if (!it->is_array()) throw std::runtime_error("config \"notices\" must be an array");
    for (const json& n : *it) {
      NoticeSetting notice;
      Take(n, "level", notice.level);
      Take(n, "title", notice.title);
      Take(n, "note", notice.note);
      Take(n, "time", notice.time);
      c.notices.push_back(notice);
    }
  }
  if (auto it = j.find("language_texts"); it != j.end()) {
    if (!it->is_object()) throw std::runtime_error("config \"language_texts\" must be an object");
    // JSON keys are text, so each id is converted from its digits: key "7" fills entry 7. A key
    // such as "abc" makes std::stoul throw, and the catch puts that key in the error.
    for (auto& [key, value] : it->items()) {
      std::uint32_t id = 0;
      try {
        id = static_cast<std::uint32_t>(std::stoul(key));
      } catch (const std::exception&) {
        throw std::runtime_error("config \"language_texts\" key is no number: " + key);
      }
      c.languageTexts[id] = value.get<std::string>();
    }
  }
  if (auto it = j.find("faults"); it != j.end() && it->is_object()) {
    Take(*it, "never_answer_login", c.faults.neverAnswerLogin);
    Take(*it, "close_after_accept", c.faults.closeAfterAccept);
    Take(*it, "refuse_login_code", c.faults.refuseLoginCode);
    Take(*it, "close_after_login_code", c.faults.closeAfterLoginCode);
  }
  return c;
}

// An empty file reaches the parser as empty text and is reported as not JSON, while a path that
// cannot be opened has an error of its own.
DevConfig LoadDevConfig(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read config file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return ParseDevConfig(text.str());
}

}  // namespace devserver
