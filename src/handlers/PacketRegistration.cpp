/*
 * Ties the ids of server messages to handler types on the packet manager, and fills the login
 * manager's two lists: the requests sent after a login and the reply ids it waits for before the
 * login counts as finished. The functions keep no state; whatever they set up lives in the manager
 * passed in. RegisterAllPackets and RegisterAfterLogin only chain the per-feature functions, so a
 * new feature function has to be added to its chain to take effect there. The two halves depend on
 * each other: a reply id that a login waits for needs its handler registered before that login
 * starts.
 */
#include "handlers/PacketRegistration.h"

#include "handlers/GameRoomHandlers.h"
#include "handlers/HallHandlers.h"
#include "handlers/HallRequests.h"
#include "handlers/LoginHandlers.h"
#include "handlers/LoginRequests.h"
#include "protocol/MsgType.h"

namespace ZvPacket {

using FishStructs::MsgType;

void Account_InitRegisterPacket(ZvLib::IPacketManager& packets) {
  packets.AddUnPacket<RecvGetNick>(MsgType::GETNICKIFUPDATERESPONE);
  // The leading :: names the handler at global scope; without it the lookup would start in
  // ZvPacket, where the other handlers are found.
  packets.AddUnPacket<::RecvUpdateUserInfo>(MsgType::UPDATEACCTINFORESPONE);
  packets.AddUnPacket<RecvUserInfo>(MsgType::QUERY_USER_INFO_RESPONSE);
  // This id and the next are the two that Account_AddRecvPacketBeforeLoginFinished waits for, so
  // dropping either handler affects the end of the login and not just the picture or the token.
  packets.AddUnPacket<RecvPlayerPic>(MsgType::GETPLAYERPICRESPONE);
  packets.AddUnPacket<RecvAccessToken>(MsgType::GIFTSHOP_LOGIN_RESPONE);
  packets.AddUnPacket<RecvUserCurrency>(MsgType::USER_CURRENCY_RESPONE);
  packets.AddUnPacket<RecvAccountInfo>(MsgType::ACCOUNTRESPONE);
}

void Bank_InitRegisterPacket(ZvLib::IPacketManager& packets) {
  packets.AddUnPacket<RecvPresentCond>(MsgType::PRESENT_COND_RESPONSE);
  packets.AddUnPacket<RecvPresentCoin>(MsgType::PRESENT_COIN_RESPONSE);
  packets.AddUnPacket<RecvPresentRecord>(MsgType::PRESENT_RECORD_RESPONSE);
}

void Mail_InitRegisterPacket(ZvLib::IPacketManager& packets) {
  // Mail_AddSendPacketAfterLogin queues the request for this list, so the handler has to be in
  // place before the first login and not only when the mail is opened.
  packets.AddUnPacket<RecvMailList>(MsgType::NEW_MAILLIST_RESPONE);
  packets.AddUnPacket<RecvNewMail>(MsgType::NEW_MAIL_NOTIFY);
  packets.AddUnPacket<RecvReadMail>(MsgType::READ_NEWMAIL_RESPONE);
  packets.AddUnPacket<RecvMailReward>(MsgType::RECEIVE_MAIL_REWARD_RESPONE);
}

// Two login replies are tied here under separate ids, RespAuth and RespLogin, so the table serves
// both the signed authorisation and the older login.
void InitRegisterPacket(ZvLib::IPacketManager& packets) {
  packets.AddUnPacket<RespAuth>(MsgType::PROTO_AUTHRESP_AUTHRESULT);
  packets.AddUnPacket<RespLogin>(MsgType::LOGIN_RESPONE);
  packets.AddUnPacket<RecvLanguageString>(MsgType::LANGUAGE_RESPONSE);
  packets.AddUnPacket<RecvClientClose>(MsgType::CLOSE_CLIENT_ERROR_RESPONE);
  packets.AddUnPacket<RespRoomList>(MsgType::ROOMLISTRESPONE);
  packets.AddUnPacket<RecvUpdateSwitchResp>(MsgType::UPD_SWITCH_RESPONE);
  packets.AddUnPacket<RecvErrorRespone>(MsgType::ERROR_RESPONE);
  packets.AddUnPacket<RecvEnterRoom>(MsgType::INTOGAMERESPONE);
  packets.AddUnPacket<RecvHeartBeat>(MsgType::CLIENT_HEARTBEAT_RESPONE);
  packets.AddUnPacket<RecvRechargeEx>(MsgType::RECHARGE_RESPONE_EX);
  packets.AddUnPacket<RecvRedDotInfo>(MsgType::GET_RED_POINT_STATUS_RESPONSE);
  packets.AddUnPacket<RecvSetRedDotStatus>(MsgType::CLEAR_RED_POINT_STATUS_RESPONSE);
}

void NewBroadcast_InitRegisterPacket(ZvLib::IPacketManager& packets) {
  packets.AddUnPacket<RecvBroadcastFish>(MsgType::FISH_BROADCAST_RESPONE);
  packets.AddUnPacket<RecvSystemBroadcastRespone>(MsgType::SYSTEMBROADCASTRESPONE);
}

void Notice_InitRegisterPacket(ZvLib::IPacketManager& packets) {
  packets.AddUnPacket<RecvNoticeResp>(MsgType::UPD_NOTICE_RESPONE);
}

void Rank_InitRegisterPacket(ZvLib::IPacketManager& packets) {
  packets.AddUnPacket<RecvRankList>(MsgType::WEALTH_RANK_RESPONSE);
}

void Report_InitRegisterPacket(ZvLib::IPacketManager& packets) {
  packets.AddUnPacket<RecvFishMatchInfo>(MsgType::PROTO_FISH_MATCH_INFO_RESPONSE);
  packets.AddUnPacket<RecvFishMatchResult>(MsgType::PROTO_FISH_MATCH_RESULT_RESPONSEV2);
}

void GameScene_InitRegisterPacket(ZvLib::IPacketManager& packets) {
  packets.AddUnPacket<RecvCatchFish>(MsgType::HITFISHRESPONE);
  packets.AddUnPacket<RecvChangeSeat>(MsgType::CHANGE_SEAT_RESPONE);
  packets.AddUnPacket<RecvEnergyGun>(MsgType::PROTO_DOUBLE_REWARD);
  packets.AddUnPacket<RecvEnergyGunReady>(MsgType::PROTO_DOUBLE_REWARD_READY);
  packets.AddUnPacket<RecvLockFishEndNotify>(MsgType::USER_TRACKSKILL_END_NOTIFY);
  packets.AddUnPacket<RecvLockFishStartNotify>(MsgType::USER_TRACK_FISH_NOTIFY_SYNC);
  packets.AddUnPacket<RecvQuitRoom>(MsgType::OUTGAMERESPONE);
  packets.AddUnPacket<RecvSceneInfo>(MsgType::SCENERESPONE);
  packets.AddUnPacket<RecvSceneState>(MsgType::SCENESTATERESPONE);
  packets.AddUnPacket<RecvSkillCDTimeNotify>(MsgType::USER_SKILL_DURATION_NOTIFY);
  packets.AddUnPacket<RecvUserChangeInfo>(MsgType::PLAYERINFOCHANGERESPONE);
  packets.AddUnPacket<RecvUserGainMoneyNotify>(MsgType::USER_GAIN_MONEY_NOTIFY);
  packets.AddUnPacket<RecvUserJoin>(MsgType::PLAYERJOINRESPONE);
  packets.AddUnPacket<RecvUserShoot>(MsgType::SHOOTRESPONE);
}

// All groups write to the same manager, so an id added to one group must not already be used in
// another.
void RegisterAllPackets(ZvLib::IPacketManager& packets) {
  Account_InitRegisterPacket(packets);
  Bank_InitRegisterPacket(packets);
  Mail_InitRegisterPacket(packets);
  InitRegisterPacket(packets);
  NewBroadcast_InitRegisterPacket(packets);
  Notice_InitRegisterPacket(packets);
  Rank_InitRegisterPacket(packets);
  Report_InitRegisterPacket(packets);
  GameScene_InitRegisterPacket(packets);
}

// Only the request types are handed over here; nothing is sent by this call itself.
void Account_AddSendPacketAfterLogin(ZvLib::ILoginPacketManager& login) {
  login.addSendMsg<ReqPlayerPic>();
  login.addSendMsg<ReqAccessToken>();
}

void Account_AddRecvPacketBeforeLoginFinished(ZvLib::ILoginPacketManager& login) {
  // Awaited once, however often the start-up wiring runs.
  for (MsgType id : {MsgType::GETPLAYERPICRESPONE, MsgType::GIFTSHOP_LOGIN_RESPONE}) {
    // Removing comes before adding: on a second run the entry of the first is taken out and put
    // back, which leaves one. In the opposite order the id would end up not awaited at all.
    login.removeRecvMsg(static_cast<int>(id));
    login.addRecvMsg(static_cast<int>(id));
  }
}

// No reply id is added to go with this request, so the login does not wait for the mail list.
void Mail_AddSendPacketAfterLogin(ZvLib::ILoginPacketManager& login) { login.addSendMsg<ReqMailList>(); }

// As with the mail list, the login is not held up for an answer to this request.
void AddSendPacketAfterLogin(ZvLib::ILoginPacketManager& login) { login.addSendMsg<ReqLanguage>(); }

// Four requests are queued in the order picture, access token, mail list, language, while only the
// first two have their replies awaited.
void RegisterAfterLogin(ZvLib::ILoginPacketManager& login) {
  Account_AddSendPacketAfterLogin(login);
  Account_AddRecvPacketBeforeLoginFinished(login);
  Mail_AddSendPacketAfterLogin(login);
  AddSendPacketAfterLogin(login);
}

}  // namespace ZvPacket
