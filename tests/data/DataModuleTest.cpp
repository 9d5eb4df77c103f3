/*
 * Checks the data modules that hold client state between server messages and windows: the shared
 * base with its list and dictionary forms, then user, mail, notice and room data. Modules are
 * single instances made on first use, and they react to login, logout, release and hall events
 * sent through the manager. Tests therefore clear or discard an instance before relying on its
 * contents, and fire those events through the manager to see what each module drops or keeps.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/DataMail.h"
#include "data/DataModule.h"
#include "data/DataNotice.h"
#include "data/DataRoomList.h"
#include "data/DataUser.h"
#include "engine/core/Console.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Selectable.h"
#include "framework/Manager.h"

namespace {

using namespace ZvData;

// Modules of their own, so that each test sees a first use (discarded as it starts, for a
// program's later runs of the same test).
struct CountingModule : DataModule<CountingModule> {
  static constexpr const char* kName = "CountingModule";
  // Static because the first Clear runs while Instance() is still creating the object, before a
  // test has a pointer to read a member from.
  static inline int clears = 0;
  static inline int logins = 0;
  void Clear() override { ++clears; }
  void OnLogin() override { ++logins; }
};
struct LateModule : DataModule<LateModule> {
  static constexpr const char* kName = "LateModule";
  // A plain member, so the count starts at 0 with each new instance.
  int logins = 0;
  void OnLogin() override { ++logins; }
};
struct Item {
  int v = 0;
};
struct ListModule : DataListModule<ListModule, Item> {
  static constexpr const char* kName = "ListModule";
};
struct DictModule : DataDictModule<DictModule, Item> {
  static constexpr const char* kName = "DictModule";
};

TEST(DataModule, FirstInstanceCreatesInitialisesAndSubscribesOnce) {
  // The counters are reset after the discard, so nothing the old instance did is counted.
  CountingModule::DiscardInstanceForTests();
  CountingModule::clears = 0;
  CountingModule::logins = 0;
  // Asking this way must not create the instance; it reports null until Instance() has been
  // called.
  EXPECT_EQ(CountingModule::instanceNotAuto(), nullptr);
  EXPECT_FALSE(CountingModule::IsCreatedInstance());
  CountingModule* m = CountingModule::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(CountingModule::IsCreatedInstance());
  EXPECT_EQ(CountingModule::clears, 1);  // the base Init clears
  EXPECT_EQ(CountingModule::Instance(), m);
  // The registry hands back the same object, and the unchanged clear count shows that it was not
  // initialised again.
  EXPECT_EQ(DataCenter::Instance()->GetModule<CountingModule>(), m);
  EXPECT_EQ(CountingModule::clears, 1);

  // Subscribed by its constructor and again by the registry: one broadcast, one call.
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  EXPECT_EQ(CountingModule::logins, 1);
}

TEST(DataModule, AModuleMadeAfterABroadcastMissedIt) {
  LateModule::DiscardInstanceForTests();
  // Sent while no instance exists. Events are not stored for later, so the new module starts at 0
  // and counts only the second one.
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  LateModule* late = LateModule::Instance();
  EXPECT_EQ(late->logins, 0);
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  EXPECT_EQ(late->logins, 1);
}

TEST(DataModule, ListAndDictBases) {
  ListModule* list = ListModule::Instance();
  list->AddData(std::make_shared<Item>(Item{1}));
  list->AddData(nullptr);
  list->AddData(std::make_shared<Item>(Item{2}));
  ASSERT_EQ(list->GetDataList().size(), 2u);
  // The lookup by number gives null here although two items are held; the items are reached
  // through GetDataList.
  EXPECT_EQ(list->GetDataItem(1), nullptr);
  list->OnLogout();
  EXPECT_TRUE(list->GetDataList().empty());

  DictModule* dict = DictModule::Instance();
  dict->AddData("a", std::make_shared<Item>(Item{1}));
  dict->AddData("b", std::make_shared<Item>(Item{2}));
  dict->AddData("a", nullptr);  // leaves the existing item
  EXPECT_EQ(dict->GetDataItem("a")->v, 1);
  dict->AddData("a", std::make_shared<Item>(Item{3}));
  ASSERT_EQ(dict->GetDataList().size(), 2u);
  // Storing under an existing key replaces the item in place, so "a" keeps its first position and
  // the count stays at 2.
  EXPECT_EQ(dict->GetDataList()[0]->v, 3);
  EXPECT_EQ(dict->GetDataItem("zz"), nullptr);
}

TEST(DataUser, LogoutClearsAllButTheSignature) {
  DataUser* u = DataUser::Instance();
  u->uin(1234);
  // More than 32 bits can hold, so a narrowing anywhere in the setter or getter would show up
  // below.
  u->coin(std::int64_t{5'000'000'000});
  u->bankCoin(-7);
  u->AccessToken("token");
  u->isNewUser(true);
  u->autograph("hello");
  // Kept to compare after logout: the module must still return this same object, so pointers held
  // elsewhere stay current.
  auto gift = u->UserGiftInfo();
  ASSERT_TRUE(gift);
  EXPECT_EQ(u->coin(), 5'000'000'000);
  EXPECT_EQ(u->bankCoin(), -7);

  ZvLib::Manager::Instance()->MgrFunc()->OnLogout();
  EXPECT_EQ(u->uin(), 0u);
  EXPECT_EQ(u->coin(), 0);
  EXPECT_EQ(u->AccessToken(), "");
  EXPECT_FALSE(u->isNewUser());
  EXPECT_EQ(u->autograph(), "hello");
  EXPECT_EQ(u->UserGiftInfo(), gift);
}

TEST(DataMail, IdentityOrderingAndRemoval) {
  DataMail* mail = DataMail::Instance();
  mail->Clear();
  auto make = [](std::uint32_t id) {
    auto m = std::make_shared<MailItem>();
    m->mailId = id;
    return m;
  };
  // b and c share id 2 but are separate objects. Adding tells entries apart by object, while
  // selecting and removing go by id.
  auto a = make(1), b = make(2), c = make(2), d = make(3);
  mail->AddMail(a);
  mail->AddMail(b);
  mail->AddMail(c);
  mail->AddMail(b);  // the same entry is listed once
  mail->InsertMail(d);
  mail->AddMail(nullptr);
  ASSERT_EQ(mail->GetMailCount(), 4u);
  // InsertMail puts an entry at the front and AddMail at the end, so the order is now d, a, b, c.
  EXPECT_EQ(mail->GetMailList()[0], d);
  // With two entries under one id, the earlier one in the list is returned.
  EXPECT_EQ(mail->GetMailIdByMailId(2), b);

  mail->SetSelectedMailItem(2);
  EXPECT_TRUE(b->isSelected && c->isSelected);
  EXPECT_FALSE(a->isSelected || d->isSelected);

  // No entry has this id, so the list must stay as it is.
  mail->RemoveMail(-1);
  EXPECT_EQ(mail->GetMailCount(), 4u);
  // b and c stand next to each other on purpose: a removal loop that steps on after erasing b
  // would skip c.
  mail->RemoveMail(2);  // both entries with that id, neighbours alike
  ASSERT_EQ(mail->GetMailCount(), 2u);
  EXPECT_EQ(mail->GetMailList()[0], d);
  EXPECT_EQ(mail->GetMailList()[1], a);

  // A login starts with an empty mailbox, so mails of the previous session do not carry over.
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  EXPECT_EQ(mail->GetMailCount(), 0u);
}

TEST(DataMail, EntryLosesItsToggleGroupWithTheWindow) {
  engine::testing::TestHost host;
  engine::SceneObject* window = engine::SceneObject::Create("mail window");
  auto* group = window->AddComponent<engine::ui::ToggleGroup>();
  MailItem entry;
  entry.toggleGroup = group;
  EXPECT_EQ(entry.toggleGroup.get(), group);
  // The destruction takes effect with the host's next step. After it the entry's reference must
  // read null instead of pointing at the destroyed group.
  engine::Destroy(window);
  host.Step();
  EXPECT_EQ(entry.toggleGroup.get(), nullptr);
}

TEST(DataNotice, SortsByLevelThenDateAndParsesDatesOnce) {
  DataNotice* notices = DataNotice::Instance();
  notices->Clear();
  auto make = [](std::int32_t level, const char* time, const char* title) {
    auto n = std::make_shared<NoticeItem>();
    n->level = level;
    n->time = time;
    n->title = title;
    return n;
  };
  notices->add(make(2, "2020.1.1", "low"));
  notices->add(make(5, "2019.5.5", "old"));
  notices->add(make(5, "2021.3.3", "new"));
  notices->add(nullptr);
  // Higher levels come first, and within a level the newer date does: both level 5 notices precede
  // level 2, although that one is newer than "old".
  notices->Sort();
  auto list = notices->getDataList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->title, "new");
  EXPECT_EQ(list[1]->title, "old");
  EXPECT_EQ(list[2]->title, "low");

  // Dashes and dots both separate the parts, leading zeros do not matter, and a fourth part is
  // ignored.
  EXPECT_EQ(make(0, "2021-03-04", "")->getTime(), make(0, "2021.3.4.99", "")->getTime());
  engine::Console::Capture capture;
  auto slashes = make(0, "2021/03/04", "");
  // The text cannot be parsed, so an error is logged and the current time is used instead.
  auto made = slashes->getTime();
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "2021/03/04"));
  EXPECT_GT(made, make(0, "2021.3.4", "")->getTime());  // the moment of making, not 2021
  slashes->time = "2000.1.1";
  // The first result is kept, so changing the text afterwards has no effect on the date.
  EXPECT_EQ(slashes->getTime(), made);  // parsed once
  // 30 February does not roll over to 2 March, which would be earlier than 4 March. It counts as
  // unreadable and gets the current time, which is later.
  EXPECT_EQ(make(0, "2021.2.30", "")->getTime() > make(0, "2021.3.4", "")->getTime(), true);

  ZvLib::Manager::Instance()->MgrFunc()->Release();
  EXPECT_EQ(notices->getCount(), 0u);
}

// A plain record with the fields addRoom reads by name. The tests fill it by position, so the
// order of the members matters.
struct RoomRecord {
  std::uint32_t room_id = 0;
  std::string room_name;
  std::int32_t room_name_key = 0;
  std::string gunlist;
  std::int64_t mincoin = 0;
  std::int64_t maxchage_count = 0;
  std::int64_t chage_count = 0;
  std::uint32_t online_numbers = 0;
};

TEST(DataRoomList, RoomsKeepTheirFirstArrivalAndSurviveLogout) {
  DataRoomList* rooms = DataRoomList::Instance();
  rooms->Clear();
  rooms->addRoom(RoomRecord{16781313, "low", 1, "1;2", 10, 1000, 500, 3});
  rooms->addRoom(RoomRecord{99, "odd", 2, "", 0, 0, 0, 1});
  // A repeated id updates the online count, from 3 to 8, but the name from the first record stays.
  rooms->addRoom(RoomRecord{16781313, "renamed", 1, "9", 0, 0, 0, 8});
  auto low = rooms->getRoomInfo(16781313);
  ASSERT_TRUE(low);
  EXPECT_EQ(low->name, "low");
  EXPECT_EQ(low->onlineCount, 8u);
  // The record carries no level; the module assigns it, LOW for 16781313 and NONE for the
  // unfamiliar id 99.
  EXPECT_EQ(low->level, NORMAL_ROOMLEVEL::LOW);
  EXPECT_EQ(rooms->getRoomInfo(99)->level, NORMAL_ROOMLEVEL::NONE);
  EXPECT_EQ(rooms->getNormalItem(NORMAL_ROOMLEVEL::NONE)->id, 99u);
  EXPECT_EQ(rooms->getNormalItem(NORMAL_ROOMLEVEL::HIGH), nullptr);
  // -1 asks for rooms of any type, and they come back in order of arrival.
  auto all = rooms->getRoomList(-1);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->id, 16781313u);
  EXPECT_EQ(rooms->getRoomList(static_cast<int>(ROOM_TYPE::Arena)).size(), 0u);
  EXPECT_EQ(RoomItem{}.maxGoldLimit, std::numeric_limits<std::int64_t>::max());

  auto area = std::make_shared<AreaItem>();
  area->type = ROOM_TYPE::Normal;
  area->gameId = 1;
  rooms->addArea(area);
  // A copy is needed, since changing gameId through the first pointer would alter the stored area
  // itself. The first area of a type is kept, so gameId stays 1.
  auto later = std::make_shared<AreaItem>(*area);
  later->gameId = 2;
  rooms->addArea(later);
  EXPECT_EQ(rooms->getAreaInfo(ROOM_TYPE::Normal)->gameId, 1u);

  // Unlike mail and user data, the room list has to outlast both logout and the return to the
  // hall.
  ZvLib::Manager::Instance()->MgrFunc()->OnLogout();
  ZvLib::Manager::Instance()->MgrFunc()->OnEnterHall();
  EXPECT_EQ(rooms->getRoomList(-1).size(), 2u);
}

}  // namespace
