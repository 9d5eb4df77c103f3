// Every room and hall request, sent through the network manager to loopback peers and read back
// with the codec: the right server, id and field values, and the busy overlay where one is due.
#include <functional>
#include <string>

#include "../net/NetFixture.h"
#include "config/ClientInfo.h"
#include "data/DataRoomList.h"
#include "data/DataSwitch.h"
#include "data/DataUser.h"
#include "data/RoomServices.h"
#include "handlers/GameRoomRequests.h"
#include "handlers/HallHandlers.h"
#include "handlers/HallRequests.h"
#include "handlers/PacketRegistration.h"
#include "handlers/ToolkitServices.h"
#include "protocol/Messages.h"
#include "ui/RedDotManager.h"

namespace {

using fishtest::LoopbackPeer;
using ZvLib::ServerType;
namespace FS = FishStructs;

// Notes each call as text and never runs the time-out callback. Seconds are cut to whole numbers,
// so 10.0 is recorded as "show 10".
class RecordingBusy : public ZvLib::IBusyOverlay {
 public:
  std::vector<std::string> calls;
  void show(float seconds, bool, std::function<void()>) override {
    calls.push_back("show " + std::to_string(static_cast<int>(seconds)));
  }
  void hide() override { calls.push_back("hide"); }
};

// Gives the player and client distinct values (1000, ch9, 77, 321), so an expected string shows at
// once which field was filled from where.
class Requests : public fishtest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    ZvData::DataUser::Instance()->uin(1000);
    ZvLib::ClientInfo::Instance()->channel("ch9");
    ZvLib::ClientInfo::Instance()->source(77);
    ZvLib::ClientInfo::Instance()->verCode(321);
    // The supplier captures this fixture, so it must be taken out again in TearDown before busy_
    // is destroyed.
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Set([this] { return &busy_; });
  }
  // Undoes this class's own set-up first and the base class's last. The areas are cleared because
  // the room list model is a singleton, and a later test relies on finding no area there.
  void TearDown() override {
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Set({});
    ZvData::DataRoomList::Instance()->Clear();
    NetFixture::TearDown();
  }
  RecordingBusy busy_;
};

// Builds a reader that decodes a frame as M and turns its fields into text. A frame with another
// id gives "id 110001" or the like, so a misplaced request fails with a readable message instead
// of being decoded as the wrong type.
template <typename M, typename Fn>
std::function<std::string(const LoopbackPeer::Frame&)> As(Fn fields) {
  return [fields](const LoopbackPeer::Frame& f) {
    if (f.id != M::kId) return "id " + std::to_string(f.id);
    M m(f.bytes);
    return fields(m);
  };
}
// Widening to long long lets one helper print 32-bit and 64-bit fields alike, with their sign.
std::string N(long long v) { return std::to_string(v); }

// Sends every request in the tables, then compares what the two peers received, row by row. The
// send functions rely on the player, the client values and the area set up beforehand.
TEST_F(Requests, EachRequestReachesItsServerWithItsFields) {
  LoopbackPeer game(fishtest::kCheckCode), update(fishtest::kCheckCode);
  Establish(game, ServerType::GAME_SERVER);
  Establish(update, ServerType::UPDATE_SERVER);
  // The room list request is given only a room type. Its game 2 and area 5 have to be looked up in
  // this entry.
  auto area = std::make_shared<ZvData::AreaItem>();
  area->areaId = 5;
  area->gameId = 2;
  area->type = ZvData::ROOM_TYPE::Normal;
  ZvData::DataRoomList::Instance()->addArea(area);

  // send must return true, read turns the received frame into text, and expected is that text.
  struct Case {
    std::function<bool()> send;
    std::function<std::string(const LoopbackPeer::Frame&)> read;
    std::string expected;
  };
  using namespace ZvPacket;
  // Frames are matched to rows by index, so the order here is the order of sending. The gun rows
  // show that only the low 16 bits are sent, as a signed number: 0x12345 becomes 0x2345 = 9029,
  // and 0xFFFF becomes -1. The gift row uses 5000000000 because it does not fit in 32 bits.
  const std::vector<Case> gameCases = {
      {[] { return ReqEnterGame().req(101); },
       As<FS::IntoGameRequest>([](auto& m) { return N(m.uin) + " " + N(m.room_id) + " " + N(m.is_robot); }),
       "1000 101 0"},
      {[] { return ReqFastEnterRoom().req(); },
       As<FS::FastIntoRoomRequest>([](auto& m) { return N(m.uin) + " " + N(m.game_typeid); }), "1000 0"},
      {[] { return ReqQuitRoom::sendRequest(); }, As<FS::OutGameRequest>([](auto& m) { return N(m.uin); }),
       "1000"},
      {[] { return ReqShoot().req(0.70719f, -0.70719f, 12); }, As<FS::ShootRequest>([](auto& m) {
         // The direction is sent as whole numbers, scaled by 10000 and cut toward zero: 0.70719
         // gives 7071.9 and so 7071, where rounding would give 7072. The negative value likewise
         // gives -7071. The order number 12 is the last argument but is printed second.
         return N(m.uin) + " " + N(m.order) + " " + N(m.x) + " " + N(m.y) + " " + N(m.is_robot);
       }),
       "1000 12 7071 -7071 0"},
      {[] { return ReqChangeGun().send(0x12345); },
       As<FS::ChangeGunRequest>([](auto& m) { return N(m.uin) + " " + N(m.id); }), "1000 9029"},
      {[] { return ReqChangeGun().send(0xFFFF); }, As<FS::ChangeGunRequest>([](auto& m) { return N(m.id); }),
       "-1"},
      {[] { return ReqChangeSeat().send(101, 7, 3); }, As<FS::ChangeSeatRequest>([](auto& m) {
         // Room, table and seat have different values, so two swapped arguments would show.
         return N(m.uin) + " " + N(m.roomId) + " " + N(m.tableId) + " " + N(m.seatId);
       }),
       "1000 101 7 3"},
      {[] { return ReqLockFish().Req(33); },
       As<FS::protoUserTrackFishNotify>([](auto& m) { return N(m.uin) + " " + N(m.fishInsId); }), "1000 33"},
      {[] { return ReqResetFireTime().Req(); },
       As<FS::protoResetFireTimeNotify>([](auto& m) { return N(m.uin); }), "1000"},
      {[] { return ReqRoomList().getList(ZvData::ROOM_TYPE::Normal); }, As<FS::RoomListRequest>([](auto& m) {
         return N(m.uin) + " " + N(m.game_typeid) + " " + N(m.area_typeid);
       }),
       "1000 2 5"},
      {[] { return ReqMailList().req(); }, As<FS::NewMailListRequest>([](auto& m) { return N(m.uin); }),
       "1000"},
      {[] { return ReqReadMail().req(9); },
       As<FS::ReadNewMailRequest>([](auto& m) { return N(m.uin) + " " + N(m.mail_id); }), "1000 9"},
      {[] { return ReqMailReward().req(8); },
       As<FS::ReceiveMailRewardRequest>([](auto& m) { return N(m.uin) + " " + N(m.mail_id); }), "1000 8"},
      {[] { return ReqRankList().req(ZvData::RankType::ALL); },
       As<FS::protoWealthRankRequest>([](auto& m) { return N(m.uin) + " " + N(m.type); }), "1000 21"},
      {[] { return ReqPresentCoin().req(55, 5000000000LL, "pw"); },
       As<FS::protoPresentCoinRequest>(
           [](auto& m) { return N(m.uin) + " " + N(m.targetUin) + " " + m.passwd + " " + N(m.coin); }),
       "1000 55 pw 5000000000"},
      {[] { return ReqPresentCond().Request(); },
       As<FS::protoPresentCondRequest>([](auto& m) { return N(m.type); }), "2"},
      {[] { return ReqPresentRecord().req(ZvData::PresentRecodeType::Type_Give); },
       As<FS::protoPresentRecordRequest>([](auto& m) { return N(m.uin) + " " + N(m.type); }), "1000 6"},
      {[] { return ReqRedDotInfo().Req(); },
       As<FS::protoGetRedPointStatusRequest>([](auto& m) { return N(m.uin); }), "1000"},
      {[] { return ReqSetRedDotStatus().Req(3, 4, 1, 1); },
       As<FS::protoSetRedPointStatusRequest>([](auto& m) {
         // The brackets make the reserve text visible even when it is empty: "1[]" is the clear
         // flag followed by no reserve.
         return N(m.uin) + " " + N(m.redPointType) + " " + N(m.redPointId) + " " + N(m.status) + " " +
                N(m.clearFlag) + "[" + m.reserve + "]";
       }),
       "1000 3 4 1 1[]"},
      {[] { return ReqFishMatchInfo().req("m1"); },
       As<FS::protoFishMatchInfoRequest>([](auto& m) { return N(m.uin) + " " + m.MatchId; }), "1000 m1"},
      {[] { return ReqFishMatchResult().req(2); },
       As<FS::protoFishMatchResultRequestV2>([](auto& m) { return N(m.uin) + " " + N(m.nPage); }), "1000 2"},
  };
  // These go to the other peer. A request sent to the wrong server would leave one peer short of
  // frames or disturb the order there.
  const std::vector<Case> updateCases = {
      {[] { return ReqNotice().req(); }, As<FS::UpdateSvrNoticeRequest>([](auto& m) { return m.channel; }),
       "ch9"},
      {[] { return ReqUpdateSwitchFlag().req(); }, As<FS::UpdateSvrSwitchRequest>([](auto& m) {
         // All three values come from ClientInfo as filled in SetUp; the caller passes none of
         // them.
         return m.channel + " " + N(m.source) + " " + N(m.version);
       }),
       "ch9 77 321"},
  };

  // Everything is sent before anything is read, so each peer ends up with one frame for each row
  // of its table.
  for (const auto& c : gameCases) EXPECT_TRUE(c.send());
  for (const auto& c : updateCases) EXPECT_TRUE(c.send());
  // Delivery is not immediate, so the test waits for the full count. It must stop if frames are
  // lacking, because the loops below index by row.
  ASSERT_TRUE(game.WaitForFrames(gameCases.size()));
  ASSERT_TRUE(update.WaitForFrames(updateCases.size()));
  auto gameFrames = game.Frames();
  auto updateFrames = update.Frames();
  for (std::size_t i = 0; i < gameCases.size(); ++i)
    EXPECT_EQ(gameCases[i].read(gameFrames[i]), gameCases[i].expected) << i;
  for (std::size_t i = 0; i < updateCases.size(); ++i)
    EXPECT_EQ(updateCases[i].read(updateFrames[i]), updateCases[i].expected) << i;
  // Room entry and quick start wait without time-out; the mail list for up to 10 s.
  EXPECT_EQ(busy_.calls, (std::vector<std::string>{"show 0", "show 0", "show 10"}));
}

// No area of type Arena is in the model, so the request has no ids to send and must return false.
// An absence cannot be waited for, so a second request serves as a marker.
TEST_F(Requests, RoomListWithoutAKnownAreaSendsNothing) {
  LoopbackPeer game(fishtest::kCheckCode);
  Establish(game, ServerType::GAME_SERVER);
  EXPECT_FALSE(ZvPacket::ReqRoomList().getList(ZvData::ROOM_TYPE::Arena));
  // Had the room list gone out, it would be frame 0 and this one frame 1. The call also shows that
  // fish id 0 is sent like any other.
  EXPECT_TRUE(ZvPacket::ReqLockFish().Req(0));
  ASSERT_TRUE(game.WaitForFrames(1));
  EXPECT_EQ(game.Frames()[0].id, FS::protoUserTrackFishNotify::kId);
}

TEST_F(Requests, TheSwitchManagerSendsThroughTheRequestSender) {
  LoopbackPeer update(fishtest::kCheckCode);
  Establish(update, ServerType::UPDATE_SERVER);
  ZvPacket::DataRequestSender sender;
  ZvLib::PlatformServices::SetRequests(&sender);
  ZvLib::SwitchManager::Instance()->ReqUpdateServer();
  // The sender is a local object held by pointer, so it is withdrawn before the assertion that may
  // leave the function early.
  ZvLib::PlatformServices::SetRequests(nullptr);
  ASSERT_TRUE(update.WaitForFrames(1));
  EXPECT_EQ(update.Frames()[0].id, FS::UpdateSvrSwitchRequest::kId);
}

// Covers both directions: requests from the manager out to the game server, and an answer from the
// packet handler back into the manager's store.
TEST_F(Requests, TheRedDotManagerSendsAndHearsThroughTheToolkitServices) {
  LoopbackPeer game(fishtest::kCheckCode);
  Establish(game, ServerType::GAME_SERVER);
  ZvPacket::RegisterToolkitServices();
  auto* dots = ZvLib::RedDotManager::Instance();
  // The manager is a singleton; starting from a cleared one lets the first information request
  // through and keeps old badges out of the check at the end.
  dots->Clear();
  dots->ReqRedDotInfo();
  dots->ReqRedDotInfo();  // once per login
  dots->ReqSetRedDotStatus(3, 4, 1, 0);
  // Three calls give two frames. The repeated information request sends nothing, so frame 1 is
  // already the status change.
  ASSERT_TRUE(game.WaitForFrames(2));
  EXPECT_EQ(game.Frames()[0].id, FS::protoGetRedPointStatusRequest::kId);
  FS::protoSetRedPointStatusRequest set(game.Frames()[1].bytes);
  EXPECT_EQ(set.redPointType, 3u);
  EXPECT_EQ(set.redPointId, 4u);

  // The list answer reaches the manager's badge store.
  packets()->Release();
  ZvPacket::InitRegisterPacket(*packets());
  FS::protoGetRedPointStatusResponse answer;
  answer.redPointStatus = {{1, 7, 1, 0, ""}};  // a mail badge of type 7, shown
  auto frame = answer.packData();
  packets()->OnRecvPacket(static_cast<int>(FS::protoGetRedPointStatusResponse::kId), frame);
  // The service slots are global, so they are emptied before the assertion below, which may end
  // the test early.
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Set({});
  ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Set({});
  ZvLib::ServiceSource<ZvLib::IRedDotReplies>::Set({});
  ZvLib::RedDotManager::SetRequestSender({});
  auto* item = dots->GetDataItem(7, RedDotGroup::Mail);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->show);
  // Comes last because item points into the manager's store and must not be used once that is
  // cleared.
  dots->Clear();
}

}  // namespace
