// The server's configuration: one JSON file, every member optional.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devserver {

struct SwitchSetting {
  std::uint32_t id = 0;
  std::uint32_t flag = 0;
};

struct NoticeSetting {
  std::uint32_t level = 0;
  std::string title;
  std::string note;
  std::string time;
};

// Faults a test or a person can script, to see how the client copes.
struct FaultSettings {
  bool neverAnswerLogin = false;          // 10501 is read and logged, never answered
  bool closeAfterAccept = false;          // every game connection is closed right after accept
  int refuseLoginCode = 0;                // non-zero: every login is refused with this code
  std::uint32_t closeAfterLoginCode = 0;  // non-zero: 9999 with this reason right after 110000
};

struct DevConfig {
  std::string dataDir = "devserver-data";
  std::string assetsDir;       // the tables (Json/) the scenes are replayed from
  std::uint16_t gamePort = 0;  // 0: a free port
  std::uint16_t updatePort = 0;
  std::uint16_t httpPort = 0;
  bool http = true;
  bool https = false;  // HTTPS beside HTTP, on a certificate made at start
  std::uint16_t httpsPort = 0;
  std::uint64_t seed = 1;
  int botCount = 2;  // per room, 0 to 3
  std::uint32_t experienceSeconds = 600;  // the time an experience room (flag 12) gives a player
  double botShotSeconds = 1.5;
  // Above 0: every room plays the crowd scene roomFishScene with this many fish on the screen
  // in place of its own scenes.
  std::uint32_t roomFish = 0;
  std::uint32_t roomFishScene = 3;
  double keepAliveSeconds = 0;  // 0: no probes
  std::int64_t startCoins = 10000;
  std::uint32_t minVersion = 0;  // a client below it is told to upgrade (code 20)
  std::string updateUrl = "http://127.0.0.1/update";
  bool maintenance = false;                 // code 9 for every login
  std::vector<std::string> bannedAccounts;  // phone numbers or device ids: code 10
  bool checkSignature = true;
  bool registerUnknownPhones = true;  // first login of a phone number makes its account
  std::uint32_t bigCatchScore = 500;  // catches from this score on are broadcast to the hall
  bool botBigCatches = false;         // the bots' big catches are broadcast too
  double freezeSeconds = 5;
  int energyShots = 50;                 // shots after which the next catch starts the energy gun; 0: never
  double energySeconds = 10;            // how long the energy gun doubles the catches
  std::vector<std::string> broadcasts;  // 110029 texts sent to every player in turn
  double broadcastSeconds = 60;
  // The hall's feature switches (shop, rank, mail, bank, records, notices) on, so that a person
  // meets the whole hall; a configuration's "switches" replaces the list.
  std::vector<SwitchSetting> switches = {{1200, 1}, {1400, 1}, {2100, 1}, {1506501, 1}, {7890001, 1}, {9000009, 1}};
  std::vector<NoticeSetting> notices;
  std::string customer = "dev support";
  std::string serviceTime = "09:00-21:00";
  std::vector<std::string> hallNotices;                // 110430 texts sent after login
  std::map<std::uint32_t, std::string> languageTexts;  // answers of 10405
  std::string paySecret = "dev-pay-secret";
  double rechargeDelaySeconds = 0.5;  // between a paid order and its 110366
  FaultSettings faults;
};

// Throws std::runtime_error with a readable reason for a file that is not valid JSON or holds a
// member of the wrong kind.
DevConfig ParseDevConfig(const std::string& jsonText);
DevConfig LoadDevConfig(const std::string& path);

}  // namespace devserver
