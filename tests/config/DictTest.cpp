/*
 * Checks the dictionary tables, which are JSON arrays in the package turned into typed rows. A
 * test writes a table file, asks the manager for rows by id, by group, by column value or as a
 * whole list, and compares the cells. The first request loads a table and later ones are answered
 * from the cache, so a changed file shows only after the cache is dropped. Bad input is not fatal:
 * it is reported on the console, which several tests capture, and the rest of the table remains
 * usable.
 */
#include <gtest/gtest.h>

#include "../config/TempPackage.h"
#include "config/dict/DictManager.h"
#include "engine/core/Console.h"
#include "framework/Manager.h"

namespace {

using namespace ZvDict;

class DictTest : public ::testing::Test {
 protected:
  // The manager is a singleton that keeps loaded tables, while each test writes its own files;
  // without clearing, a test could be answered with rows of the one before.
  void SetUp() override { DictManager::Instance()->Clear(); }
  void TearDown() override { DictManager::Instance()->Clear(); }
  IDictManager* dict() { return DictManager::Instance(); }

  fishtest::TempPackage pkg_;
};

TEST_F(DictTest, IdAndGroupLookups) {
  pkg_.Write("Json/tDictGun.json", R"([
    {"Gun_ID":7,"Gun_level":1,"Gun_Res":"first"},
    {"Gun_ID":8,"Gun_level":10},
    {"Gun_ID":7,"Gun_level":100,"Gun_Res":"second"}])");
  pkg_.Write("Json/tDictFormation.json", R"([
    {"FormationID":5,"FormationIndex":0},{"FormationID":6,"FormationIndex":0},{"FormationID":5,"FormationIndex":1}])");

  // A later row with the same key answers for it; a group keeps every row in file order.
  auto gun = dict()->getConfigById<tDictGun>(tDictGun::ItemDefine::Gun_ID, 7);
  ASSERT_TRUE(gun);
  EXPECT_EQ(gun->Gun_Res(), "second");
  // An id that no row has gives a null pointer, whereas a group lookup gives an empty vector.
  EXPECT_EQ(dict()->getConfigById<tDictGun>(tDictGun::ItemDefine::Gun_ID, 9), nullptr);

  auto group = dict()->getConfigsById<tDictFormation>(tDictFormation::ItemDefine::FormationID, 5);
  ASSERT_EQ(group.size(), 2u);
  EXPECT_EQ(group[0]->FormationIndex(), 0);
  EXPECT_EQ(group[1]->FormationIndex(), 1);
  EXPECT_TRUE(dict()->getConfigsById<tDictFormation>(tDictFormation::ItemDefine::FormationID, 99).empty());

  // The group answer is a copy: changing it leaves the cache as it was.
  group.clear();
  EXPECT_EQ(dict()->getConfigsById<tDictFormation>(tDictFormation::ItemDefine::FormationID, 5).size(), 2u);

  // Each key column gets its own index.
  auto byLevel = dict()->getConfigById<tDictGun>(tDictGun::ItemDefine::Gun_level, 10);
  ASSERT_TRUE(byLevel);
  EXPECT_EQ(byLevel->Gun_ID(), 8);
}

TEST_F(DictTest, ColumnValueQueriesConvertToTheColumnKind) {
  pkg_.Write("Json/tDictFish.json", R"([
    {"FishTypeID":1,"Type":1,"Res":"a","Target":"3"},
    {"FishTypeID":2,"Type":3,"Res":"b","Target":"x"},
    {"FishTypeID":3,"Type":3,"Res":"3","radius":0.5},
    {"FishTypeID":4,"Type":1,"Res":"b","radius":0.5}])");
  using D = tDictFish::ItemDefine;
  auto first = dict()->getConfig<tDictFish>(D::Type, "3");  // text value, integer column
  ASSERT_TRUE(first);
  // Fish 2 and 3 both have Type 3; a query for a single row answers with the first in file order.
  EXPECT_EQ(first->FishTypeID(), 2);
  auto textCol = dict()->getConfig<tDictFish>(D::Res, 3);  // integer value, text column
  ASSERT_TRUE(textCol);
  EXPECT_EQ(textCol->FishTypeID(), 3);
  EXPECT_EQ(dict()->getConfigs<tDictFish>(D::Type, 3).size(), 2u);
  EXPECT_EQ(dict()->getConfigs<tDictFish>(D::radius, 0.5).size(), 2u);
  // A value that cannot be converted to the column's kind matches no row, and is not treated as 0.
  EXPECT_TRUE(dict()->getConfigs<tDictFish>(D::Type, "three").empty());
  // A fraction does not fit an integer column, so nothing matches, not even the Type 3 rows that
  // rounding up would reach.
  EXPECT_EQ(dict()->getConfig<tDictFish>(D::Type, 2.5), nullptr);

  // A row must meet all conditions: Res "b" holds for fish 2 and 4, Type 1 for fish 1 and 4, so
  // only fish 4 remains.
  DictMultParams both;
  both.addParam<tDictFish>(D::Res, "b");
  both.addParam<tDictFish>(D::Type, 1);
  auto rows = dict()->getConfigs<tDictFish>(both);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->FishTypeID(), 4);

  // Here the conditions are tested on rows directly, so init ties them to the table's columns
  // first. Fish 2 then fails because its Type is 3.
  ASSERT_TRUE(both.init<tDictFish>());
  EXPECT_TRUE(both.Equals(rows[0].get()));
  EXPECT_FALSE(both.Equals(first.get()));

  DictMultParams unknown;
  unknown.addParam("NoSuchColumn", 1);
  EXPECT_EQ(dict()->getConfig<tDictFish>(unknown), nullptr);
  // A set without conditions finds nothing; it does not stand for "any row".
  DictMultParams none;
  EXPECT_EQ(dict()->getConfig<tDictFish>(none), nullptr);
}

TEST_F(DictTest, RowsOutliveReloadsAndLeavingTheHallReloads) {
  pkg_.Write("Json/tDictScene.json", R"([{"SceneID":1,"TotalTime":120,"BackgroundID":"bkg1"}])");
  auto scene = dict()->getConfigById<tDictScene>(tDictScene::ItemDefine::SceneID, 1);
  auto list = dict()->getDictList<tDictScene>();
  ASSERT_TRUE(scene);

  pkg_.Write("Json/tDictScene.json", R"([{"SceneID":1,"TotalTime":60,"BackgroundID":"bkg9"}])");
  // Still the loaded table until the hall is left.
  EXPECT_EQ(dict()->getConfigById<tDictScene>(tDictScene::ItemDefine::SceneID, 1)->TotalTime(), 120);

  // The dictionary manager is not called directly: leaving the hall reaches it through the manager
  // functions and makes it drop its tables.
  ZvLib::Manager::Instance()->MgrFunc()->OnLeaveHall();
  auto reloaded = dict()->getConfigById<tDictScene>(tDictScene::ItemDefine::SceneID, 1);
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->TotalTime(), 60);
  // The old holders still see the rows they were given.
  EXPECT_EQ(scene->TotalTime(), 120);
  // The list taken before the reload shares ownership of its rows, so they stay valid for as long
  // as the holder keeps it.
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0]->BackgroundID(), "bkg1");

  pkg_.Write("Json/tDictScene.json", R"([{"SceneID":1,"TotalTime":30}])");
  ZvLib::Manager::Instance()->MgrFunc()->OnLeaveGame();
  EXPECT_EQ(dict()->getConfigById<tDictScene>(tDictScene::ItemDefine::SceneID, 1)->TotalTime(), 30);
}

TEST_F(DictTest, ReleasingTheListReloadsOnlyTheList) {
  // The ids 9, 1, 5 are unsorted on purpose of the check: the list must keep file order, so index
  // 2 is id 5.
  pkg_.Write("Json/tDictAgreement.json", R"([{"id":9,"note":"one"},{"id":1,"note":"two"},{"id":5,"note":"three"}])");
  auto pages = dict()->getDictList<tDictAgreement>();
  ASSERT_EQ(pages->size(), 3u);
  EXPECT_EQ((*pages)[0]->Note(), "one");
  EXPECT_EQ((*pages)[2]->ID(), 5);
  pkg_.Write("Json/tDictAgreement.json", R"([{"id":1,"note":"new"}])");
  // The file now holds one row, but the three loaded ones still answer until the list is released.
  EXPECT_EQ(dict()->getDictList<tDictAgreement>()->size(), 3u);
  dict()->realeaseDict<tDictAgreement>();
  EXPECT_EQ(dict()->getDictList<tDictAgreement>()->size(), 1u);
  EXPECT_EQ(pages->size(), 3u);
}

TEST_F(DictTest, UnreadableTablesAreEmptyAndNotReadAgain) {
  engine::Console::Capture capture;
  // A missing table answers nothing, also once its file appears, until the caches are dropped.
  EXPECT_EQ(dict()->getConfigById<tDictPath>(tDictPath::ItemDefine::PathID, 1), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "table tDictPath"));
  pkg_.Write("Json/tDictPath.json", R"([{"PathID":1,"Point1":"0;0","Point2":"1;1"}])");
  EXPECT_EQ(dict()->getConfigById<tDictPath>(tDictPath::ItemDefine::PathID, 1), nullptr);
  dict()->Clear();
  EXPECT_NE(dict()->getConfigById<tDictPath>(tDictPath::ItemDefine::PathID, 1), nullptr);

  // The second text is valid JSON but an object, so it is refused with the same message as text
  // that does not parse.
  for (const char* text : {"not json", R"({"PathID":1})"}) {
    // Without emptying the capture, the error logged for the first text would satisfy the check
    // for the second.
    capture.Clear();
    dict()->Clear();
    pkg_.Write("Json/tDictPath.json", text);
    EXPECT_TRUE(dict()->getDictList<tDictPath>()->empty()) << text;
    EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "not a JSON array")) << text;
  }
}

TEST_F(DictTest, BadCellsAndRowsAreReportedAndDefaulted) {
  engine::Console::Capture capture;
  // Warnings count rows from 1 in the file, and the entry that is no object still counts. It gets
  // no place in the list, though, so file row 5 is list index 3 and the list has 4 rows.
  pkg_.Write("Json/tDictGun.json", R"([
    {"Gun_ID":1,"Gun_level":"100","Net_Scale":5,"Gun_Res":12},
    {"Gun_ID":2,"Gun_level":12.5,"Net_Scale":"wide"},
    "not a row",
    {"Gun_ID":-3,"Gun_level":1},
    {"Gun_ID":4,"Gun_level":3000000000}])");
  auto list = dict()->getDictList<tDictGun>();
  ASSERT_EQ(list->size(), 4u);
  const tDictGun& a = *(*list)[0];
  EXPECT_EQ(a.Gun_level(), 100);     // a number given as text
  EXPECT_FLOAT_EQ(a.Net_Scale(), 5.0f);  // an integer in a real column
  EXPECT_EQ(a.Gun_Res(), "12");       // a number in a text column
  const tDictGun& b = *(*list)[1];
  // 12.5 in an integer column is not cut to 12; the cell falls back to 0 and is reported.
  EXPECT_EQ(b.Gun_level(), 0);
  EXPECT_FLOAT_EQ(b.Net_Scale(), 0.0f);
  EXPECT_EQ(b.Bullet_Res(), "");  // missing column, silently empty
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "table tDictGun row 2 column Gun_level"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "table tDictGun row 2 column Net_Scale"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "table tDictGun row 3: not an object"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "table tDictGun row 5 column Gun_level"));

  // A negative key stays out of the id index, with a warning; the others are indexed.
  EXPECT_NE(dict()->getConfigById<tDictGun>(tDictGun::ItemDefine::Gun_ID, 4), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "table tDictGun row 4: column Gun_ID"));
  // Ids 1, 2 and 4 are indexed. Row 5 keeps its place although its level, 3000000000, is beyond
  // the signed 32-bit range.
  EXPECT_EQ(dict()->getDictDict<tDictGun>(tDictGun::ItemDefine::Gun_ID)->size(), 3u);
}

TEST_F(DictTest, ListColumnsAreParsedOnceAtLoad) {
  engine::Console::Capture capture;
  pkg_.Write("Json/tdictroom.json", R"([
    {"ROOM_ID":1,"GUN_LIST":"1;2;3","ROOM_NAME_KEY":"300001"},
    {"ROOM_ID":2,"GUN_LIST":"1;2;"},
    {"ROOM_ID":3,"GUN_LIST":""}])");
  pkg_.Write("Json/tDictSceneShoal.json", R"([
    {"SceneID":1,"ShoalID":1,"Formation":"101;102"},{"SceneID":1,"ShoalID":2,"Formation":""}])");
  pkg_.Write("Json/tDictPath.json", R"([{"PathID":1,"Point1":"1.5;-2","Point2":"","Point3":"1;2;3","Point4":"1;x","Point5":"1;2;3;4"}])");
  pkg_.Write("Json/tDictFish.json", R"([{"FishTypeID":20,"Target":"1;x;;2;-4;3"}])");

  using R = tdictroom::ItemDefine;
  EXPECT_EQ(dict()->getConfigById<tdictroom>(R::ROOM_ID, 1)->gunIds(), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(dict()->getConfigById<tdictroom>(R::ROOM_ID, 1)->ROOM_NAME_KEY(), "300001");
  // The trailing separator spoils the whole list: "1;2;" gives no ids rather than 1 and 2.
  EXPECT_TRUE(dict()->getConfigById<tdictroom>(R::ROOM_ID, 2)->gunIds().empty());
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "table tdictroom row 2 column GUN_LIST"));
  EXPECT_TRUE(dict()->getConfigById<tdictroom>(R::ROOM_ID, 3)->gunIds().empty());

  auto shoals = dict()->getConfigsById<tDictSceneShoal>(tDictSceneShoal::ItemDefine::SceneID, 1);
  ASSERT_EQ(shoals.size(), 2u);
  EXPECT_EQ(shoals[0]->formationIds(), (std::vector<std::int32_t>{101, 102}));
  EXPECT_TRUE(shoals[1]->formationIds().empty());
  // An empty list cell is a normal value and must not be reported.
  EXPECT_FALSE(capture.Contains("tDictSceneShoal"));

  auto path = dict()->getConfigById<tDictPath>(tDictPath::ItemDefine::PathID, 1);
  // Point1 has two numbers, so its third coordinate is 0. The empty Point2 is left out, and so are
  // Point4 with a non-number and Point5 with four numbers, which leaves two points.
  EXPECT_EQ(path->points(), (std::vector<PathPoint>{{1.5f, -2.0f, 0.0f}, {1.0f, 2.0f, 3.0f}}));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "table tDictPath row 1 column Point4"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "table tDictPath row 1 column Point5"));

  // Targets are read more leniently than GUN_LIST: "x", the empty piece and -4 are skipped one by
  // one, and 1, 2 and 3 remain.
  EXPECT_EQ(dict()->getConfigById<tDictFish>(tDictFish::ItemDefine::FishTypeID, 20)->targetIds(),
            (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(DictRows, ParseIntListAndGunIdentity) {
  std::vector<std::int32_t> out;
  EXPECT_TRUE(tDictBase::parseIntList("1;2;3", ';', out));
  EXPECT_EQ(out, (std::vector<std::int32_t>{1, 2, 3}));
  // The vector still holds 1, 2, 3 from the call before, so this also shows that the parser
  // empties its output first.
  EXPECT_TRUE(tDictBase::parseIntList("", ';', out));
  EXPECT_TRUE(out.empty());
  for (const char* bad : {"1;;2", "1;2;", "a", ";"}) {
    EXPECT_FALSE(tDictBase::parseIntList(bad, ';', out)) << bad;
    // A failed parse keeps nothing, not even the numbers before the bad piece, such as the 1 in
    // "1;;2".
    EXPECT_TRUE(out.empty());
  }
  tDictGun a, b;
  a.init(nlohmann::json::parse(R"({"Gun_ID":5,"Gun_level":1})"), {});
  // Same Gun_ID but another level and resource: neither takes part in equality. The hashes must
  // then agree too, or unordered containers would treat equal guns as different.
  b.init(nlohmann::json::parse(R"({"Gun_ID":5,"Gun_level":99,"Gun_Res":"x"})"), {});
  EXPECT_TRUE(a == b);
  EXPECT_EQ(std::hash<tDictGun>{}(a), std::hash<tDictGun>{}(b));
}

}  // namespace
