// The hall and update-server handlers against the data models and recording hall managers.
#include "RoomFixture.h"

#include "data/DataMail.h"
#include "data/DataNewBroadcast.h"
#include "data/DataNotice.h"
#include "data/DataRoomList.h"
#include "data/DataSwitch.h"

namespace roomtest {
namespace {

// Runs the hall and update-server answers through the real handlers and reads the results back
// from the models. RoomFixture supplies the registered handlers, the recording managers behind
// hall_ and the log_ that collects manager calls and events in the order they happen.
class HallHandlers : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // These three models are singletons that outlive a test, and the base set-up does not clear
    // them. Without this, entries from one test would change the list sizes and indexes the next
    // one checks.
    ZvData::DataNewBroadcast::Instance()->Clear();
    ZvData::DataNotice::Instance()->Clear();
    ZvData::DataRoomList::Instance()->Clear();
  }
  // The vector is returned by value, so every call takes a fresh snapshot. A test has to call
  // again after each message instead of keeping an earlier result.
  static std::vector<ZvData::BroadcastPtr> Hall() {
    return ZvData::DataNewBroadcast::Instance()->hallList()->newList();
  }
  static std::vector<ZvData::BroadcastPtr> Fish() {
    return ZvData::DataNewBroadcast::Instance()->fishList()->newList();
  }
  static std::vector<ZvData::BroadcastPtr> Mall() {
    return ZvData::DataNewBroadcast::Instance()->mallList()->newList();
  }
};

// Sends the list three times: empty, then with two new rooms, then with the same two ids and one
// changed count. Two rooms at the end, not four, show that entries are matched by room_id and
// updated in place.
TEST_F(HallHandlers, RoomListAddsOrRefreshesRooms) {
  FishStructs::RoomListRespone msg;
  Recv(msg);  // no rooms: still announced
  // The text comes from the fixture's listener: group name, then event number, then the parameter.
  // Nothing follows the 0 because this event carries no parameter.
  EXPECT_EQ(log_, (Log{"ev HALL 0"}));
  msg.room_data.resize(2);
  msg.room_data[0].room_id = 16781313;
  msg.room_data[0].online_numbers = 5;
  msg.room_data[1].room_id = 16781314;
  Recv(msg);
  // Only the count changes from 5 to 9. The ids stay, so this message tests the refresh path and
  // not the adding of rooms.
  msg.room_data[0].online_numbers = 9;
  Recv(msg);
  auto rooms = ZvData::DataRoomList::Instance()->getRoomList(-1);
  // The size check must stop the test on failure, since rooms[0] is read right after it.
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_EQ(rooms[0]->onlineCount, 9u);
}

// Type 3 reaches the hall list and type 4 reaches both hall and mall, provided there is text. An
// empty text is dropped even for type 3, and the other types in the table reach no list.
TEST_F(HallHandlers, SystemBroadcastsOfTwoKindsOnly) {
  // The hall and mall members are the expected list sizes after that single message, starting from
  // empty lists.
  struct Case {
    std::uint32_t type;
    const char* data;
    std::size_t hall, mall;
  } cases[] = {
      {3, "hello", 1, 0}, {4, "both", 1, 1}, {3, "", 0, 0},   {0, "trumpet", 0, 0},
      {5, "vip", 0, 0},   {1, "x", 0, 0},    {77, "x", 0, 0},
  };
  for (const auto& c : cases) {
    // Clearing for each row keeps the sizes at 0 or 1. Otherwise the entry from row one would
    // still be counted in row two.
    ZvData::DataNewBroadcast::Instance()->Clear();
    FishStructs::SystemBroadcastRespone msg;
    msg.type = c.type;
    msg.data = c.data;
    Recv(msg);
    // This stops the whole test on a mismatch, because Hall()[0] below needs an entry whenever
    // c.hall is 1.
    ASSERT_EQ(Hall().size(), c.hall) << c.type << c.data;
    EXPECT_EQ(Mall().size(), c.mall) << c.type;
    EXPECT_TRUE(Fish().empty());
    if (c.hall) {
      EXPECT_EQ(Hall()[0]->content, c.data);
      EXPECT_EQ(Hall()[0]->style, ZvData::BroadcastStyle::Normal);
      EXPECT_EQ(Hall()[0]->func, ZvData::BroadcastFunc::All);
      // The position differs with the lists reached: the type 4 row expects 5 because it also
      // shows in the mall, while the type 3 row with text expects 1.
      EXPECT_EQ(Hall()[0]->pos, c.mall ? 5 : 1);
    }
  }
}

// One catch message must show up in both the hall and the fish list. The text itself stays empty,
// and the values travel as strings in contentList for the display to format.
TEST_F(HallHandlers, BigCatchBroadcast) {
  FishStructs::FishBroadcastRespone msg;
  msg.nick = "n";
  msg.roomId = 5;
  msg.FishId = 12;
  msg.coin = 800;
  Recv(msg);
  ASSERT_EQ(Hall().size(), 1u);
  ASSERT_EQ(Fish().size(), 1u);
  // The reference is to the record behind the pointer, not to the temporary vector from Fish(). It
  // stays usable only while the model keeps the entry, so nothing may clear the model before the
  // last check.
  const auto& b = *Fish()[0];
  EXPECT_EQ(b.pos, 3);
  EXPECT_EQ(b.style, ZvData::BroadcastStyle::HitLargeRateFishEx);
  EXPECT_EQ(b.func, ZvData::BroadcastFunc::HitFish);
  EXPECT_EQ(b.content, "");
  // The order is fixed: nick, room, fish, coin. Each field has a different value, so a swap of two
  // would be noticed.
  EXPECT_EQ(b.contentList, (std::vector<std::string>{"n", "5", "12", "800"}));
}

TEST_F(HallHandlers, MailAnswersGoToTheMailManager) {
  FishStructs::NewMailListRespone list;
  list.mail_list = {{4, "s", "t", 0, "20240101000000"}, {5, "s", "t", 100, ""}};
  Recv(list);
  FishStructs::NewMailNotify pushed;
  pushed.mail_list = {{6, "s", "t", 0, ""}};
  Recv(pushed);
  FishStructs::ReceiveMailRewardRespone reward;
  reward.result = -1;
  Recv(reward);
  // Only the list answer hides the busy overlay. Pushed mail and the reward answer go straight to
  // the manager, and a failed reward is passed on with its code -1 unchanged.
  EXPECT_EQ(log_, (Log{"busy.hide", "mail.SetMailList 4,5", "mail.OnRecvNewMail 6",
                       "mail.OnRecvMailRewardRsp -1"}));

  // A broken list answer still frees the screen.
  log_.clear();
  auto frame = list.packData();
  // Cutting the packed answer to 20 bytes makes the decoder run out of data partway. The exception
  // leaves OnRecvPacket, yet the overlay must already be hidden and SetMailList must not have been
  // called.
  frame.resize(20);
  EXPECT_ANY_THROW(packets()->OnRecvPacket(static_cast<int>(FishStructs::NewMailListRespone::kId), frame));
  EXPECT_EQ(log_, (Log{"busy.hide"}));
}

// For types 100 and 4 the content is a language key, and the comma-separated extend fills {0}, {1}
// and so on. With 130501 and "a,500" the text "{0} paid {1}" becomes "a paid 500". The texts are
// in the fixture's zh.json.
TEST_F(HallHandlers, OpenedMailContent) {
  // mailType is what the handler stores, not what arrives: 100, 4 and 0 are kept, while type 7 is
  // stored as 0.
  struct Case {
    std::uint32_t type;
    const char* content;
    const char* extend;
    std::int32_t mailType;
    const char* shown;
  } cases[] = {
      {100, "130500", "", 100, "gift from {0}"},
      {100, "130500", "a,500", 100, "gift from a"},
      {4, "130501", "a,500", 4, "a paid 500"},
      {4, "130501", "a", 4, "a paid {1}"},  // a missing argument stays as written
      {0, "130501", "a,500", 0, "130501"},  // other kinds keep the content as received
      {7, "plain text", "", 0, "plain text"},
  };
  for (const auto& c : cases) {
    FishStructs::ReadNewMailRespone msg;
    msg.mail_id = 9;
    msg.mail_type = c.type;
    msg.content = c.content;
    msg.extend = c.extend;
    // The value is 6442450945. Passing through a signed 32-bit field would turn it into
    // -2147483647, which the check on info.coin would catch.
    msg.coin = 0x1'8000'0001LL;  // above the signed 32-bit range
    msg.ticket = 3;
    msg.money = 4;
    msg.items = "1:2;3:4";
    Recv(msg);
    const auto& info = hall_.readMail;
    EXPECT_EQ(info.mailType, c.mailType) << c.type;
    EXPECT_EQ(info.content, c.shown) << c.type;
    EXPECT_EQ(info.id, 9);
    EXPECT_EQ(info.coin, 0x1'8000'0001LL);  // coins keep their 64 bits
    EXPECT_EQ(info.ticket, 3);
    EXPECT_EQ(info.money, 4);
    EXPECT_EQ(info.items, "1:2;3:4");
  }
}

// The entry with 5 arrives second but must come out first. Each answer replaces the whole model,
// so an empty one leaves no notices, and it still reports the end of the update check.
TEST_F(HallHandlers, NoticesReplaceTheModelAndEndTheUpdateCheck) {
  FishStructs::UpdateSvrNoticeRespone msg;
  msg.data = {{1, "low", "a", "2021.3.4"}, {5, "high", "b", "2021.3.4"}};
  Recv(msg);
  auto notices = ZvData::DataNotice::Instance()->getDataList();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0]->title, "high");
  EXPECT_EQ(notices[0]->content, "b");
  EXPECT_EQ(notices[0]->time, "2021.3.4");
  msg.data.clear();
  Recv(msg);
  EXPECT_EQ(ZvData::DataNotice::Instance()->getCount(), 0u);
  // Two entries, one for each answer: the empty answer must finish the check too, or the start-up
  // step would go on waiting.
  EXPECT_EQ(log_, (Log{"update.finish", "update.finish"}));
}

TEST_F(HallHandlers, SwitchesFromTheUpdateServer) {
  FishStructs::UpdateSvrSwitchRespone msg;
  msg.data = {{1503003, 0}, {42, 1}};
  Recv(msg);
  // The default passed here is the opposite of the value sent, in both checks. If the handler
  // stored nothing, the defaults would come back and both checks would fail.
  EXPECT_FALSE(ZvData::DataSwitch::Instance()->SwitchFlagInt(1503003, true));
  EXPECT_TRUE(ZvData::DataSwitch::Instance()->SwitchFlagInt(42, false));
}

// Sends one answer of each kind and checks the models, the event payloads and finally the complete
// log, whose order must match the order of the Recv calls.
TEST_F(HallHandlers, GiftsRankRedDotsAndRecords) {
  ZvData::DataUser::Instance()->coin(1000);
  // Only result 0 may charge the gift: 1000 - 300 = 700. If the refused one were charged as well,
  // the balance would be 400. Both results are still announced, as the two UI 33 entries in the
  // log show.
  for (std::int32_t result : {0, 10000050}) {
    FishStructs::protoPresentCoinResponse gift;
    gift.result = result;
    gift.value = 300;
    Recv(gift);
  }
  // A refused gift leaves the balance as it was.
  EXPECT_EQ(ZvData::DataUser::Instance()->coin(), 700);

  FishStructs::protoPresentCondResponse cond;
  cond.vip = 2;
  cond.presentLimitEveryTime = 5000;
  cond.reverse1 = 100;
  cond.reverse2 = 30;
  cond.totalRecharge = 6;
  ZvData::PresentPropsCondition seenCond;
  ZvData::PresentPropsInfo seenRecords;
  // Only the address matters. Removal passes an empty callback, so the pair of pointers is what
  // identifies the listener, and both calls must use the same ones.
  static constexpr char key = 0;
  ZvLib::EventSystem::Register(Event_UI::recvPresentBarbetteCondNotify,
                               ZvLib::OnEventFunc::Make(&key, &key, [&](int32_t, const std::any& p) {
                                 // The payload is copied inside the callback so that the checks
                                 // can run after the event has been delivered.
                                 if (auto* c = ZvLib::EventParam<ZvData::PresentPropsCondition>(p))
                                   seenCond = *c;
                               }));
  ZvLib::EventSystem::Register(Event_UI::EVT_PRESENT_PROPS_RECORD_RET,
                               ZvLib::OnEventFunc::Make(&key, &key, [&](int32_t, const std::any& p) {
                                 if (auto* r = ZvLib::EventParam<ZvData::PresentPropsInfo>(p))
                                   seenRecords = *r;
                               }));
  Recv(cond);
  FishStructs::protoPresentRecordResponse records;
  records.type = 6;
  records.infoList = {{7, "a", 100, 50}, {8, "b", 200, -5}};
  Recv(records);
  // The callbacks hold references to local variables, so they must be removed before this function
  // returns, including an early return from the ASSERT below.
  ZvLib::EventSystem::UnRegisterEvent(Event_UI::recvPresentBarbetteCondNotify,
                                      ZvLib::OnEventFunc::Make(&key, &key, {}));
  ZvLib::EventSystem::UnRegisterEvent(Event_UI::EVT_PRESENT_PROPS_RECORD_RET,
                                      ZvLib::OnEventFunc::Make(&key, &key, {}));
  EXPECT_EQ(seenCond.vip, 2u);
  EXPECT_EQ(seenCond.presentLimitEveryTime, 5000);
  EXPECT_EQ(seenCond.reverse1, 100);
  EXPECT_EQ(seenCond.reverse2, 30u);
  EXPECT_EQ(seenCond.totalRecharge, 6u);
  EXPECT_EQ(seenCond.level, 0u);
  // The answer's type 6 has to appear as Type_Give both on the whole record and on the single
  // entry checked further down.
  EXPECT_EQ(seenRecords.recordType, ZvData::PresentRecodeType::Type_Give);
  ASSERT_EQ(seenRecords.infoList.size(), 2u);
  EXPECT_EQ(seenRecords.infoList[1].nick, "b");
  EXPECT_EQ(seenRecords.infoList[1].num, -5);
  EXPECT_EQ(seenRecords.infoList[1].time, 200u);
  EXPECT_EQ(seenRecords.infoList[1].recordType, ZvData::PresentRecodeType::Type_Give);

  FishStructs::protoWealthRankResponse rank;
  rank.type = 21;
  rank.infoList.resize(3);
  Recv(rank);
  FishStructs::protoGetRedPointStatusResponse dots;
  dots.redPointStatus.resize(2);
  Recv(dots);
  FishStructs::protoSetRedPointStatusResponse set;
  set.result = 1;
  Recv(set);
  FishStructs::protoFishMatchResultResponseV2 page;
  page.nPage = 2;
  page.vecMatchInfo.resize(1);
  Recv(page);
  FishStructs::protoFishMatchInfoResponse detail;
  detail.MatchId = "m1";
  detail.vecFishInfo.resize(4);
  Recv(detail);
  // SetCoin appears once and ahead of its event, since only the accepted gift changes the balance.
  // Payloads the fixture's listener has no text for are logged as "(record)".
  EXPECT_EQ(log_, (Log{"account.SetCoin 700", "ev UI 33 0", "ev UI 33 10000050", "ev UI 6 (record)",
                       "ev UI 32 (record)", "rank.RecvRankList 3 type=21", "reddot.info 2", "reddot.set 1",
                       "report.list page=2 n=1", "report.detail m1 n=4"}));
}

TEST_F(HallHandlers, RechargeConfirmation) {
  FishStructs::RechargeResponeEx msg;
  msg.total_recharge = 648;
  msg.recharge_id = 3;
  // Used only to prove that the event carried the expected type. The contents are read from copy,
  // so the pointer is never followed after delivery.
  const FishStructs::RechargeResponeEx* seen = nullptr;
  FishStructs::RechargeResponeEx copy;
  static constexpr char key = 0;
  ZvLib::EventSystem::Register(Event_Commen::recvRechargeEx,
                               ZvLib::OnEventFunc::Make(&key, &key, [&](int32_t, const std::any& p) {
                                 if ((seen = ZvLib::EventParam<FishStructs::RechargeResponeEx>(p)))
                                   copy = *seen;
                               }));
  Recv(msg);
  // Removed before the assertions, since ASSERT_NE may leave the function while the callback still
  // refers to seen and copy.
  ZvLib::EventSystem::UnRegisterEvent(Event_Commen::recvRechargeEx, ZvLib::OnEventFunc::Make(&key, &key, {}));
  EXPECT_EQ(ZvData::DataUser::Instance()->totalRechge(), 648u);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(copy.recharge_id, 3u);
}

}  // namespace
}  // namespace roomtest
