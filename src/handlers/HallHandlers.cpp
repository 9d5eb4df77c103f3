/*
 * Turns server answers and pushes into changes of the client's models, calls on managers and
 * events for the windows. Rooms, notices and broadcasts go straight into their singleton models,
 * while mail, ranks, match reports and red dots go to a manager that is looked up on each message
 * and skipped if absent. Where a handler both stores data and raises an event, the store comes
 * first, so listeners read the new state. OnRecv returns true on every normal path, even when the
 * content is ignored.
 */
#include "handlers/HallHandlers.h"

#include <memory>
#include <string>
#include <vector>

#include "config/LanguageManager.h"
#include "data/CoinMath.h"
#include "data/DataMail.h"
#include "data/DataNewBroadcast.h"
#include "data/DataNotice.h"
#include "data/DataRoomList.h"
#include "data/DataSwitch.h"
#include "data/DataUser.h"
#include "data/RoomServices.h"
#include "framework/Events.h"
#include "framework/ZvFormat.h"
#include "handlers/HallRequests.h"
#include "handlers/HallServices.h"
#include "net/LoginServices.h"

namespace ZvPacket {

namespace {

// The result is null when no implementer is registered, so each caller tests it before use.
template <typename IT>
IT* Service() {
  return ZvLib::ServiceSource<IT>::Get();
}

// Keeps empty parts, because a part's position decides which format argument it becomes: "a,,b"
// gives "a", "" and "b", and "5," gives "5" and "". Text without a comma comes back as one part,
// so the result is never empty.
std::vector<std::string> SplitAtComma(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// Reduces the server's number to the two kinds whose text needs translating. Every other value,
// known elsewhere or not, becomes Unknow, and RecvReadMail then shows the content as received.
std::int32_t MailTypeOf(std::uint32_t value) {
  switch (value) {
    case static_cast<std::uint32_t>(ZvData::MailType::RechargeRecoup):
    case static_cast<std::uint32_t>(ZvData::MailType::GiveCoin):
      return static_cast<std::int32_t>(value);
    default:
      return static_cast<std::int32_t>(ZvData::MailType::Unknow);
  }
}

// pos is a set of BroadcastPos flags, so one model can serve several places. Callers fill either
// content with finished text or contentList with the values from which the text is made.
void AddBroadcast(std::int32_t pos, ZvData::BroadcastStyle style, ZvData::BroadcastFunc func,
                  std::string content, std::vector<std::string> contentList) {
  auto model = std::make_shared<ZvData::BroadcastModel>();
  model->pos = pos;
  model->style = style;
  model->func = func;
  model->content = std::move(content);
  model->contentList = std::move(contentList);
  ZvData::DataNewBroadcast::Instance()->AddBroadcast(model);
}

}  // namespace

bool RespRoomList::OnRecv() {
  FishStructs::RoomListRespone msg(msgdata);
  ZvData::DataRoomList* rooms = ZvData::DataRoomList::Instance();
  for (const auto& room : msg.room_data) rooms->addRoom(room);
  // Raised once after the loop, so listeners find all rooms of this answer in place.
  ZvLib::EventSystem::SendEvent(Event_Hall::recvRoomList);
  return true;
}

bool RecvMailList::OnRecv() {
  // Before decoding, so that a broken answer still frees the screen.
  ZvLib::BusyOverlay::Hide();
  FishStructs::NewMailListRespone msg(msgdata);
  // Replaces the whole list, whereas RecvNewMail hands over mails to be appended.
  if (IMailManager* mail = Service<IMailManager>()) mail->SetMailList(msg.mail_list);
  return true;
}

bool RecvNewMail::OnRecv() {
  FishStructs::NewMailNotify msg(msgdata);
  if (IMailManager* mail = Service<IMailManager>()) mail->OnRecvNewMail(msg.mail_list);
  return true;
}

// Copies the answer into a CurrentMailInfo and settles the final text before the manager sees it,
// so the manager gets readable content for translated and plain mails alike.
bool RecvReadMail::OnRecv() {
  FishStructs::ReadNewMailRespone msg(msgdata);
  ZvData::CurrentMailInfo info;
  info.mailType = MailTypeOf(msg.mail_type);
  info.id = static_cast<std::int32_t>(msg.mail_id);
  info.money = static_cast<std::int32_t>(msg.money);
  info.coin = msg.coin;
  info.ticket = static_cast<std::int32_t>(msg.ticket);
  info.items = msg.items;
  if (info.mailType == static_cast<std::int32_t>(ZvData::MailType::GiveCoin) ||
      info.mailType == static_cast<std::int32_t>(ZvData::MailType::RechargeRecoup)) {
    // These kinds carry a language key as text, and the format's arguments in extend.
    std::string text = ZvLib::LanguageManager::getValue(std::string_view(msg.content));
    // Without arguments the translated text is used as it stands and skips Format altogether.
    if (!msg.extend.empty()) {
      std::vector<ZvLib::FormatArg> args;
      // An extend of "500,3" yields "500" as the first argument and "3" as the second, both passed
      // as strings.
      for (auto& part : SplitAtComma(msg.extend)) args.emplace_back(std::move(part));
      text = ZvLib::Format(text, args);
    }
    info.content = std::move(text);
  } else {
    info.content = msg.content;
  }
  if (IMailManager* mail = Service<IMailManager>()) mail->OnRecvReadMailRsp(info);
  return true;
}

bool RecvMailReward::OnRecv() {
  FishStructs::ReceiveMailRewardRespone msg(msgdata);
  if (IMailManager* mail = Service<IMailManager>()) mail->OnRecvMailRewardRsp(msg.result);
  return true;
}

// Rebuilds the notice model from the answer and then ends the update check, which waits for this
// message.
bool RecvNoticeResp::OnRecv() {
  FishStructs::UpdateSvrNoticeRespone msg(msgdata);
  ZvData::DataNotice* notices = ZvData::DataNotice::Instance();
  // Clearing comes after decoding and before the empty test, so an answer without notices empties
  // the list, while one that fails to decode leaves the old notices alone.
  notices->Clear();
  if (!msg.data.empty()) {
    for (const auto& entry : msg.data) {
      auto item = std::make_shared<ZvData::NoticeItem>();
      item->level = static_cast<std::int32_t>(entry.level);
      item->time = entry.time;
      item->title = entry.title;
      item->content = entry.note;
      notices->add(item);
    }
    notices->Sort();
  }
  // Stands outside the empty test, because the check has to end even when the server has no
  // notices.
  if (ZvLib::IUpdateCheckEnd* update = Service<ZvLib::IUpdateCheckEnd>()) update->finish();
  return true;
}

bool RecvUpdateSwitchResp::OnRecv() {
  FishStructs::UpdateSvrSwitchRespone msg(msgdata);
  // The records belong to the local message and die when OnRecv returns, so the pointer is good
  // only during this call. The server type tells the manager which server they came from.
  static_cast<ZvLib::SwitchManager*>(ZvLib::SwitchManager::Instance())
      ->OnRecvSwitchRecords(&msg.data, ZvLib::ServerType::UPDATE_SERVER);
  return true;
}

bool RecvSystemBroadcastRespone::OnRecv() {
  FishStructs::SystemBroadcastRespone msg(msgdata);
  // A broadcast without text would show as a blank line, so it is dropped.
  if (msg.data.empty()) return true;
  const auto hall = static_cast<std::int32_t>(ZvData::BroadcastPos::Hall);
  const auto mall = static_cast<std::int32_t>(ZvData::BroadcastPos::Mall);
  switch (static_cast<SystemBroadcastType>(msg.type)) {
    case SystemBroadcastType::Type_Hall:
      AddBroadcast(hall, ZvData::BroadcastStyle::Normal, ZvData::BroadcastFunc::All, msg.data, {});
      break;
    case SystemBroadcastType::Type_HallAndExchange:
      // Joining the flags queues one model for both places instead of two separate broadcasts.
      AddBroadcast(hall | mall, ZvData::BroadcastStyle::Normal, ZvData::BroadcastFunc::All, msg.data, {});
      break;
    // The other types, and numbers outside the enum, are accepted without showing anything.
    default:
      break;
  }
  return true;
}

bool RecvBroadcastFish::OnRecv() {
  FishStructs::FishBroadcastRespone msg(msgdata);
  const auto pos = static_cast<std::int32_t>(ZvData::BroadcastPos::Hall) |
                   static_cast<std::int32_t>(ZvData::BroadcastPos::Fish);
  // The content stays empty and the values travel in a fixed order: nick, room id, fish id, coins.
  // Whoever builds the text reads them by position, so a change of order must be made on both
  // sides.
  AddBroadcast(pos, ZvData::BroadcastStyle::HitLargeRateFishEx, ZvData::BroadcastFunc::HitFish, "",
               {msg.nick, std::to_string(msg.roomId), std::to_string(msg.FishId), std::to_string(msg.coin)});
  return true;
}

bool RecvRankList::OnRecv() {
  FishStructs::protoWealthRankResponse msg(msgdata);
  if (IRankManager* rank = Service<IRankManager>()) rank->RecvRankList(msg.infoList, msg.type);
  return true;
}

bool RecvPresentCoin::OnRecv() {
  FishStructs::protoPresentCoinResponse msg(msgdata);
  // Only a gift the server accepted (result 0) took coins; a refusal leaves the balance. The
  // balance stays within the 64-bit range whatever the answer's value.
  if (msg.result == 0) {
    // With a balance of 5000 and a value of 1200 the account is set to 3800.
    if (ZvLib::IAccountManger* account = ZvLib::LoginServices::accountManager())
      account->SetCoin(ZvData::SaturatingSub(ZvData::DataUser::Instance()->coin(), msg.value));
  }
  // Sent for refusals too, so the window can react to the result. The cast fixes the payload type,
  // and listeners have to ask for a signed 32-bit number.
  ZvLib::EventSystem::SendEvent(Event_UI::EVT_PRESENT_PROPS_RET, static_cast<std::int32_t>(msg.result));
  return true;
}

// Passes the gift rules on in the event alone and stores them nowhere, so a listener that needs
// them later must keep its own copy. The level field is not filled and stays 0.
bool RecvPresentCond::OnRecv() {
  FishStructs::protoPresentCondResponse msg(msgdata);
  ZvData::PresentPropsCondition cond;
  cond.vip = msg.vip;
  cond.presentLimitEveryTime = msg.presentLimitEveryTime;
  cond.type = msg.type;
  cond.reverse2 = msg.reverse2;
  cond.reverse1 = msg.reverse1;
  cond.totalRecharge = msg.totalRecharge;
  ZvLib::EventSystem::SendEvent(Event_UI::recvPresentBarbetteCondNotify, cond);
  return true;
}

bool RecvPresentRecord::OnRecv() {
  FishStructs::protoPresentRecordResponse msg(msgdata);
  ZvData::PresentPropsInfo info;
  // The answer carries one type for the whole list; it is copied into each record below, so a
  // record can be read without its list.
  info.recordType = static_cast<ZvData::PresentRecodeType>(msg.type);
  for (const auto& entry : msg.infoList) {
    ZvData::PresentPropsRecordInfo record;
    record.nick = entry.nick;
    record.num = entry.num;
    record.uin = entry.uin;
    record.time = entry.time;
    record.recordType = info.recordType;
    info.infoList.push_back(std::move(record));
  }
  ZvLib::EventSystem::SendEvent(Event_UI::EVT_PRESENT_PROPS_RECORD_RET, info);
  return true;
}

bool RecvRedDotInfo::OnRecv() {
  FishStructs::protoGetRedPointStatusResponse msg(msgdata);
  if (ZvLib::IRedDotReplies* dots = Service<ZvLib::IRedDotReplies>())
    dots->RecvRedDotInfo(msg.redPointStatus);
  return true;
}

bool RecvSetRedDotStatus::OnRecv() {
  FishStructs::protoSetRedPointStatusResponse msg(msgdata);
  if (ZvLib::IRedDotReplies* dots = Service<ZvLib::IRedDotReplies>()) dots->RecvSetRedDotStatus(msg.result);
  return true;
}

bool RecvFishMatchInfo::OnRecv() {
  FishStructs::protoFishMatchInfoResponse msg(msgdata);
  // This answer holds the details of a match; the list of matches arrives through
  // RecvFishMatchResult.
  if (IReportManager* report = Service<IReportManager>()) report->ReportDetailDataRes(msg);
  return true;
}

bool RecvFishMatchResult::OnRecv() {
  FishStructs::protoFishMatchResultResponseV2 msg(msgdata);
  if (IReportManager* report = Service<IReportManager>()) report->ReportListDataRes(msg);
  return true;
}

bool RecvRechargeEx::OnRecv() {
  FishStructs::RechargeResponeEx msg(msgdata);
  // Updated before the event, so a listener that reads the total from DataUser agrees with the
  // message it receives.
  ZvData::DataUser::Instance()->totalRechge(msg.total_recharge);
  ZvLib::EventSystem::SendEvent(Event_Commen::recvRechargeEx, msg);
  return true;
}

}  // namespace ZvPacket
