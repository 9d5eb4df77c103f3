// The built-in sample data set: every table loads cleanly and its cross-references hold.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "config/ErrorCodeManager.h"
#include "config/LanguageManager.h"
#include "config/dict/DictManager.h"
#include "data/DataNewBroadcast.h"
#include "engine/core/Console.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

namespace {

using namespace ZvDict;

// Each test starts and ends with an empty dictionary manager, so one test's tables are not left
// for the next. The package folder is set before the clear, so whatever a test asks for afterwards
// is looked up under the source tree.
class SampleDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    DictManager::Instance()->Clear();
  }
  void TearDown() override { DictManager::Instance()->Clear(); }
  IDictManager* dict() { return DictManager::Instance(); }
};

// The key numbers of one language file.
std::set<std::int32_t> LanguageKeys(const std::string& file) {
  auto text = engine::Resources::LoadText("Json/Language/" + file);
  EXPECT_TRUE(text) << file;
  std::set<std::int32_t> keys;
  // EXPECT_TRUE records a missing file but does not leave the function, so this return is what
  // keeps the next line from reading an empty result. The empty set then fails the caller's key
  // checks too.
  if (!text) return keys;
  // A row is an array with its key number first. Repeated keys collapse in the set, so the result
  // tells which keys exist, not how many rows there are.
  for (const auto& row : nlohmann::json::parse(*text)) keys.insert(row[0].get<std::int32_t>());
  return keys;
}

TEST_F(SampleDataTest, EveryTableLoadsWithoutAWarning) {
  // The capture has to exist before the first getDictList call, otherwise lines logged while a
  // table is read would be missed.
  engine::Console::Capture capture;
  EXPECT_FALSE(dict()->getDictList<tDictFish>()->empty());
  EXPECT_FALSE(dict()->getDictList<tDictFishEx>()->empty());
  EXPECT_FALSE(dict()->getDictList<tDictGun>()->empty());
  EXPECT_FALSE(dict()->getDictList<tDictPath>()->empty());
  EXPECT_FALSE(dict()->getDictList<tDictScene>()->empty());
  EXPECT_FALSE(dict()->getDictList<tDictSceneShoal>()->empty());
  EXPECT_FALSE(dict()->getDictList<tDictFormation>()->empty());
  EXPECT_FALSE(dict()->getDictList<tdictroom>()->empty());
  EXPECT_EQ(dict()->getDictList<tDictAgreement>()->size(), 3u);
  EXPECT_EQ(dict()->getDictList<tDictAgreementSecret>()->size(), 3u);
  EXPECT_FALSE(dict()->getDictList<tDictExchangeAgreement>()->empty());
  EXPECT_FALSE(dict()->getDictList<tDictActivity>()->empty());
  EXPECT_FALSE(dict()->getDictList<tDictReward>()->empty());
  EXPECT_FALSE(dict()->getDictList<tDictTask>()->empty());
  EXPECT_FALSE(dict()->getDictList<tDictVip>()->empty());
  // Anything above or beside Info fails, with the logged text as the message, so a table that
  // loads but complains is still caught.
  for (const auto& line : capture.Lines()) {
    EXPECT_EQ(line.kind, engine::LogKind::Info) << line.text;
  }
}

// Walks the data the way the ids lead: scene to shoals, shoal to formations, formation to fish and
// paths, then bomb targets and room guns. EXPECT lets the walk go on and report more broken ids;
// ASSERT stands where the next line would dereference a null result.
TEST_F(SampleDataTest, CrossReferencesHold) {
  // Every scene's shoals name formations that exist; every formation's fish and paths exist.
  std::set<std::int32_t> kinds;
  std::size_t shoals = 0;
  for (const auto& scene : *dict()->getDictList<tDictScene>()) {
    EXPECT_GT(scene->TotalTime(), 0);
    // rfind with start 0 can match only at the very beginning, so this is a prefix test: "bkg3"
    // gives 0, while "my_bkg" gives npos and fails.
    EXPECT_EQ(scene->BackgroundID().rfind("bkg", 0), 0u) << scene->SceneID();
    auto sceneShoals = dict()->getConfigsById<tDictSceneShoal>(tDictSceneShoal::ItemDefine::SceneID, scene->SceneID());
    EXPECT_FALSE(sceneShoals.empty()) << scene->SceneID();
    for (const auto& shoal : sceneShoals) {
      ++shoals;
      EXPECT_GT(shoal->PerSpeed(), 0.0f);
      EXPECT_LT(shoal->ShoalID(), 4096);
      // Shoals with an empty formation text are skipped by the scene; the others must read.
      EXPECT_EQ(shoal->Formation().empty(), shoal->formationIds().empty()) << shoal->Formation();
      // A shoal whose formation text is empty yields no ids, so this loop does nothing for it.
      for (std::int32_t fid : shoal->formationIds()) {
        EXPECT_LT(fid, 4096);
        auto fishes = dict()->getConfigsById<tDictFormation>(tDictFormation::ItemDefine::FormationID, fid);
        EXPECT_FALSE(fishes.empty()) << "formation " << fid;
        std::set<std::int32_t> indexes;
        for (const auto& f : fishes) {
          // insert reports false in second when the value is already there, so two fish of one
          // formation sharing an index fail. The set is new for each formation id, so different
          // formations may reuse the same index.
          EXPECT_TRUE(indexes.insert(f->FormationIndex()).second) << "formation " << fid;
          EXPECT_LT(f->FormationIndex(), 256);
          auto fish = dict()->getConfigById<tDictFish>(tDictFish::ItemDefine::FishTypeID, f->FishID());
          ASSERT_TRUE(fish) << "fish " << f->FishID();
          kinds.insert(fish->Type());
          EXPECT_TRUE(dict()->getConfigById<tDictFishEx>(tDictFishEx::ItemDefine::TypeID, f->FishID()))
              << "fish effects " << f->FishID();
          auto path = dict()->getConfigById<tDictPath>(tDictPath::ItemDefine::PathID, f->PathID());
          ASSERT_TRUE(path) << "path " << f->PathID();
          // A path needs a start and an end, so one point is not enough.
          EXPECT_GE(path->points().size(), 2u);
        }
      }
    }
  }
  // Counted over the scenes together. It also keeps the loops above from passing just because
  // there was nothing to walk.
  EXPECT_GE(shoals, 4u);
  // Every kind the scene schedules appears, and one kind it filters out.
  for (std::int32_t kind : {1, 2, 3, 4, 5, 6}) EXPECT_TRUE(kinds.count(kind)) << "fish kind " << kind;

  // A type bomb's targets are fish types.
  for (const auto& fish : *dict()->getDictList<tDictFish>()) {
    // Fish without targets add no checks here; a listed target has to be found by the same
    // FishTypeID lookup the formations use.
    for (std::uint32_t t : fish->targetIds()) {
      EXPECT_TRUE(dict()->getConfigById<tDictFish>(tDictFish::ItemDefine::FishTypeID, t)) << "target " << t;
    }
  }

  // Every room's guns exist; the three hall levels, a master, a match and an experience room.
  std::set<std::int32_t> flags;
  for (const auto& room : *dict()->getDictList<tdictroom>()) {
    flags.insert(room->ROOM_FLAG());
    EXPECT_FALSE(room->gunIds().empty()) << room->ROOM_ID();
    for (std::int32_t gun : room->gunIds()) {
      EXPECT_TRUE(dict()->getConfigById<tDictGun>(tDictGun::ItemDefine::Gun_ID, gun)) << "gun " << gun;
    }
  }
  // The sets must be equal, so a room with a new flag fails just as a missing flag does; adding
  // such a room means extending this list.
  EXPECT_EQ(flags, (std::set<std::int32_t>{0, 4, 7, 12}));
  // These ids are fixed in code elsewhere too: the room list tests expect 16781313 to come out as
  // the LOW level.
  for (std::uint32_t id : {16781313u, 16781314u, 16781315u}) {
    EXPECT_TRUE(dict()->getConfigById<tdictroom>(tdictroom::ItemDefine::ROOM_ID, id)) << id;
  }
  for (std::uint32_t id : {69u, 70u, 71u, 72u}) {
    EXPECT_TRUE(dict()->getConfigById<tDictGun>(tDictGun::ItemDefine::Gun_ID, id)) << id;
  }

  // Paths start or end off the 17.778 x 10 screen and stay near it.
  for (const auto& path : *dict()->getDictList<tDictPath>()) {
    const auto& pts = path->points();
    // The origin is the screen centre, so the limits are half of 17.778 and half of 10. A point at
    // (9, 0) or (0, 5.2) is outside, one at (8, 4) is inside, and a point exactly on the edge
    // counts as inside.
    auto outside = [](const PathPoint& p) { return std::abs(p.x) > 8.889f || std::abs(p.y) > 5.0f; };
    // front() and back() on an empty vector are undefined, so the test has to stop here if a path
    // has no points.
    ASSERT_FALSE(pts.empty()) << "path " << path->PathID();
    // Both ends must be outside; a path with one end on the screen fails.
    EXPECT_TRUE(outside(pts.front()) && outside(pts.back())) << "path " << path->PathID();
    // The limits leave a margin of about 2.1 units beyond the side edges and 1.5 beyond the top
    // and bottom.
    for (const auto& p : pts) EXPECT_TRUE(std::abs(p.x) <= 11.0f && std::abs(p.y) <= 6.5f) << path->PathID();
  }
}

TEST_F(SampleDataTest, LanguagesHoldTheSameKeysAndEveryKeyTheDataNames) {
  auto list = nlohmann::json::parse(*engine::Resources::LoadText("Json/Language/LanConfig"));
  // Stops the test on any other count, because files[0] and files[1] are indexed below.
  ASSERT_EQ(list.size(), 2u);
  std::set<std::int32_t> types;
  std::vector<std::set<std::int32_t>> files;
  for (const auto& item : list) {
    types.insert(item["type"].get<std::int32_t>());
    files.push_back(LanguageKeys(item["filename"].get<std::string>()));
  }
  EXPECT_TRUE(types.count(ZvLib::LanguageTypeDefine::LAN_en_us));
  // Once both sets are equal, checking the needed keys against the first file covers the second as
  // well.
  EXPECT_EQ(files[0], files[1]);
  const auto& keys = files[0];

  std::vector<std::int32_t> needed = {
      ZvLib::LanguageKeyDefine::OK, ZvLib::LanguageKeyDefine::Cancel, ZvLib::LanguageKeyDefine::Yes,
      ZvLib::LanguageKeyDefine::No, ZvData::DataNewBroadcast::kDefaultMsgKey, ZvData::DataNewBroadcast::kHealthMsgKey1,
      ZvData::DataNewBroadcast::kHealthMsgKey2, ZvLib::ErrorCodeManager::kUnknownCodeKey, ErrorCodeDefine::kDefaultMsgKey,
      122008, 122009, 130045, 130294, 130296, 130318, 140839, 191026001};
  // Rooms hold their name key as text and fish hold it as a number, hence the conversion for rooms
  // alone.
  for (const auto& room : *dict()->getDictList<tdictroom>()) needed.push_back(std::stoi(room->ROOM_NAME_KEY()));
  for (const auto& fish : *dict()->getDictList<tDictFish>()) needed.push_back(fish->NAME_KEY());
  for (std::int32_t k : needed) EXPECT_TRUE(keys.count(k)) << "language key " << k;
}

TEST_F(SampleDataTest, ErrorTextsComeFromTheLanguageFiles) {
  auto* lang = static_cast<ZvLib::LanguageManager*>(ZvLib::LanguageManager::Instance());
  // The order matters: the language list must be filled before an item can be looked up by type,
  // and the language must be chosen before the error texts are set up from it.
  lang->Clear();
  lang->InitLanguageList();
  lang->SwitchLanguage(lang->GetLanguageItemByType(ZvLib::LanguageTypeDefine::LAN_en_us));
  // Started before init so that a missing key reported during setup is seen by the Contains check
  // at the end, as well as one reported by a later lookup.
  engine::Console::Capture capture;
  ErrorCodeDefine::init();
  ZvLib::IErrorCodeManager* errs = ZvLib::ErrorCodeManager::Instance();
  for (std::int32_t code : {101, 122, 124, 130, 201, 210, 214}) {
    // The language key of these codes is the code plus 130192, so 101 belongs to 130293. Getting
    // that bare number back as the message would mean that no text was found for it.
    EXPECT_NE(errs->getErrMsg(code, ErrorGroup::Global), std::to_string(code + 130192)) << code;
  }
  // A code without a text of its own still gives a readable sentence with the code filled in.
  EXPECT_EQ(errs->getErrMsg(999, ErrorGroup::Global), "Unknown error (code 999).");
  EXPECT_EQ(errs->getErrMsg(1006, ErrorGroup::DisConnectType), "The server reported an error (code 1006).");
  EXPECT_EQ(errs->getErrMsg(8, ErrorGroup::AuthErrorCode), "Your account logged in on another device.");
  EXPECT_FALSE(capture.Contains("cant find Language key"));
  // Both managers are shared instances, so they are emptied here to keep the English texts out of
  // later tests.
  errs->Release();
  lang->Clear();
}

}  // namespace
