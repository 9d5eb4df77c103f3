/*
 * Builds the hall's outgoing messages and hands each to Send with the server it is meant for.
 * Notices and switches describe the client (language, channel, version) and go to the update
 * server; the rest go to the game server, nearly all with the own uin. ReqRoomList and ReqMailList
 * prepare their message in the constructor, the others inside the call. DataRequestSender lets the
 * configuration layer trigger two requests through an interface.
 */
#include "handlers/HallRequests.h"

#include "config/ClientInfo.h"
#include "config/LanguageManager.h"
#include "data/DataUser.h"
#include "data/RoomServices.h"
#include "handlers/LoginRequests.h"

namespace ZvPacket {

namespace {
std::uint32_t OwnUin() { return ZvData::DataUser::Instance()->uin(); }
constexpr auto kGame = ZvLib::ServerType::GAME_SERVER;
constexpr auto kUpdate = ZvLib::ServerType::UPDATE_SERVER;
}  // namespace

ReqRoomList::ReqRoomList() : _roomList(std::make_unique<FishStructs::RoomListRequest>()) {
  _roomList->uin = OwnUin();
}

bool ReqRoomList::getList(std::uint32_t area_typeid, std::uint32_t game_typeid) {
  // The message is moved out by the first send, so another call on the same object ends here.
  if (!_roomList) return false;
  _roomList->area_typeid = area_typeid;
  _roomList->game_typeid = game_typeid;
  return Send(std::move(_roomList), kGame);
}

// Translates a room kind into the area and game ids and continues in the overload above. False can
// therefore also mean that no area of this kind is known.
bool ReqRoomList::getList(ZvData::ROOM_TYPE type) {
  auto area = ZvData::DataRoomList::Instance()->getAreaInfo(type);
  if (!area) return false;
  return getList(area->areaId, area->gameId);
}

ReqMailList::ReqMailList() {
  auto msg = std::make_unique<FishStructs::NewMailListRequest>();
  msg->uin = OwnUin();
  // Stored in the base class, so the object can be sent later without calling req.
  setMsg(std::move(msg));
}

bool ReqMailList::req() {
  // RecvMailList hides the overlay as soon as an answer arrives; the limit covers the case that
  // none does.
  ZvLib::BusyOverlay::Show(10, false, nullptr);
  return Send(kGame);
}

bool ReqReadMail::req(std::uint32_t mailID) {
  auto msg = std::make_unique<FishStructs::ReadNewMailRequest>();
  msg->uin = OwnUin();
  msg->mail_id = mailID;
  return Send(std::move(msg), kGame);
}

bool ReqMailReward::req(std::int32_t mailId) {
  auto msg = std::make_unique<FishStructs::ReceiveMailRewardRequest>();
  msg->uin = OwnUin();
  // Undoes the signed cast made in RecvReadMail: id 3000000000 is kept there as -1294967296 and
  // leaves here as 3000000000 again.
  msg->mail_id = static_cast<std::uint32_t>(mailId);
  return Send(std::move(msg), kGame);
}

bool ReqNotice::req() {
  auto msg = std::make_unique<FishStructs::UpdateSvrNoticeRequest>();
  auto item = ZvLib::LanguageManager::Instance()->CurLanguageItem();
  // The version field carries the language number here, or 0 if no language is selected.
  // ReqUpdateSwitchFlag puts the client's version code in its field of the same name.
  msg->version = item ? static_cast<std::uint32_t>(item->LanguageType()) : 0;
  msg->channel = ZvLib::ClientInfo::Instance()->channel();
  return Send(std::move(msg), kUpdate);
}

bool ReqUpdateSwitchFlag::req() {
  auto msg = std::make_unique<FishStructs::UpdateSvrSwitchRequest>();
  ZvLib::ClientInfo* client = ZvLib::ClientInfo::Instance();
  msg->channel = client->channel();
  msg->source = client->source();
  msg->version = client->verCode();
  return Send(std::move(msg), kUpdate);
}

bool ReqRankList::req(ZvData::RankType type) {
  auto msg = std::make_unique<FishStructs::protoWealthRankRequest>();
  msg->uin = OwnUin();
  msg->type = static_cast<std::uint32_t>(type);
  return Send(std::move(msg), kGame);
}

// Neither checks nor changes the balance. The coins are taken off in RecvPresentCoin, once the
// server has accepted the gift.
bool ReqPresentCoin::req(std::uint32_t targetUin, std::int64_t coin, const std::string& passwd) {
  auto msg = std::make_unique<FishStructs::protoPresentCoinRequest>();
  msg->uin = OwnUin();
  msg->targetUin = targetUin;
  msg->passwd = passwd;
  msg->coin = coin;
  return Send(std::move(msg), kGame);
}

bool ReqPresentCond::Request() {
  auto msg = std::make_unique<FishStructs::protoPresentCondRequest>();
  // The type is fixed, and unlike the other game server requests this one sets no uin.
  msg->type = 2;
  return Send(std::move(msg), kGame);
}

bool ReqPresentRecord::req(ZvData::PresentRecodeType type) {
  auto msg = std::make_unique<FishStructs::protoPresentRecordRequest>();
  msg->uin = OwnUin();
  msg->type = static_cast<std::uint32_t>(type);
  return Send(std::move(msg), kGame);
}

bool ReqRedDotInfo::Req() {
  auto msg = std::make_unique<FishStructs::protoGetRedPointStatusRequest>();
  msg->uin = OwnUin();
  return Send(std::move(msg), kGame);
}

// The signed arguments are sent as unsigned numbers with the same bits, so -1 would travel as
// 4294967295.
bool ReqSetRedDotStatus::Req(std::int32_t type, std::int32_t id, std::int32_t status,
                             std::int32_t clearFlag) {
  auto msg = std::make_unique<FishStructs::protoSetRedPointStatusRequest>();
  msg->uin = OwnUin();
  msg->redPointType = static_cast<std::uint32_t>(type);
  msg->redPointId = static_cast<std::uint32_t>(id);
  msg->status = static_cast<std::uint32_t>(status);
  msg->clearFlag = static_cast<std::uint32_t>(clearFlag);
  return Send(std::move(msg), kGame);
}

bool ReqFishMatchInfo::req(const std::string& MatchId) {
  auto msg = std::make_unique<FishStructs::protoFishMatchInfoRequest>();
  msg->uin = OwnUin();
  msg->MatchId = MatchId;
  return Send(std::move(msg), kGame);
}

bool ReqFishMatchResult::req(std::uint32_t nPage) {
  auto msg = std::make_unique<FishStructs::protoFishMatchResultRequestV2>();
  msg->uin = OwnUin();
  msg->nPage = nPage;
  return Send(std::move(msg), kGame);
}

void DataRequestSender::ReqLanguageString(std::uint32_t languageId) {
  // The qualification is needed: inside this class the plain name means the member function, which
  // would hide the request class.
  ZvPacket::ReqLanguageString::Req(languageId);
}

void DataRequestSender::ReqUpdateSwitchFlag() { ZvPacket::ReqUpdateSwitchFlag().req(); }

}  // namespace ZvPacket
