// Message ids of the game and update servers. The header's protocol_id (uint32) carries one of
// these values. The keep-alive id 3 is not one of them: the transport answers it itself.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace FishStructs {

// X(name, value), in the order of the id ranges: ECHO, the ids outside the request/answer
// scheme, client requests 1xxxx and 3xxxx, server messages 110xxx, 120xxx and 2xxxxx.
#define FISH_MSG_TYPES(X)                      \
  X(ECHO, 1)                                   \
  X(PROTO_3RD_SORVANTI_AUTHORIZE, 9003)        \
  X(CLOSE_CLIENT_ERROR_RESPONE, 9999)          \
  X(PROTO_AUTHRESP_AUTHRESULT, 109001)         \
  X(LOGIN_RESPONE, 110000)                     \
  X(ERROR_RESPONE, 190000)                     \
  X(ROOMLISTREQUEST, 10001)                    \
  X(INTOGAMEREQUEST, 10002)                    \
  X(OUTGAMEREQUEST, 10003)                     \
  X(HITFISHREQUEST, 10005)                     \
  X(CHANGEGUNREQUEST, 10008)                   \
  X(SHOOTREQUEST, 10009)                       \
  X(UPDATEACCTINFOREQUEST, 10020)              \
  X(GETPLAYERPICREQUEST, 10021)                \
  X(FASTINTOROOMREQUEST, 10024)                \
  X(GETNICKIFUPDATEREQUEST, 10027)             \
  X(ACCESS_BANK_COIN_REQUEST, 10061)           \
  X(MODIFY_BANK_PASSWD_REQUEST, 10063)         \
  X(READ_NEWMAIL_REQUEST, 10095)               \
  X(RECEIVE_MAIL_REWARD_REQUEST, 10096)        \
  X(NEW_MAILLIST_REQUEST, 10097)               \
  X(CLIENT_HEARTBEAT_REQUEST, 10098)           \
  X(UPD_NOTICE_REQUEST, 10105)                 \
  X(UPD_SWITCH_REQUEST, 10106)                 \
  X(LANGUAGE_VERSION_REQUEST, 10302)           \
  X(LOGOUT_REQUEST, 10304)                     \
  X(PAUSE_HEARTBEAT_REQUEST, 10312)            \
  X(RESUME_HEARTBEAT_REQUEST, 10313)           \
  X(QUERY_3RD_WEALTH_REQUEST, 10330)           \
  X(DRAW_3RD_WEALTH_REQUEST, 10331)            \
  X(DEPOSIT_3RD_WEALTH_REQUEST, 10332)         \
  X(CHANGE_SEAT_REQUEST, 10333)                \
  X(QUERY_3RD_ITEM_REQUEST, 10335)             \
  X(EXCHANGE_3RD_ITEM_REQUEST, 10336)          \
  X(COIN_EXCHANGE_RECORD_REQUEST, 10337)       \
  X(GIFTSHOP_LOGIN_REQUEST, 10376)             \
  X(LANGUAGE_REQUEST, 10405)                   \
  X(USER_TRACK_FISH_NOTIFY, 10418)             \
  X(RESET_FIRE_TIME_NOTIFY, 10429)             \
  X(ENTER_USER_CREATE_ROOM_REQUEST, 10430)     \
  X(NEW_LOGIN_REQUEST, 10500)                  \
  X(PROTO_CLIREQ_AUTHORIZE_V2, 10501)          \
  X(WEALTH_RANK_REQUEST, 30050)                \
  X(PRESENT_COIN_REQUEST, 30052)               \
  X(PRESENT_COND_REQUEST, 30053)               \
  X(PRESENT_RECORD_REQUEST, 30054)             \
  X(USE_ITEM_REQUEST, 30059)                   \
  X(QUERY_USER_INFO_REQUEST, 30103)            \
  X(WEALTH_RANK_REQUEST_V2, 30112)             \
  X(PROTO_MONEYTREE_INFO_REQUEST, 35011)       \
  X(PROTO_SHAKE_MONEYTREE_REQUEST, 35012)      \
  X(PROTO_MONEYTREE_RULE_REQUEST, 35013)       \
  X(PROTO_OP_ACTI_LIST_REQUEST, 35020)         \
  X(PROTO_OP_ACTI_DETIAL_REQUEST, 35021)       \
  X(PROTO_OP_ACTI_DO_REQUEST, 35022)           \
  X(PROTO_OP_ACTI_NOTICE_REQUEST, 35023)       \
  X(PROTO_OP_ACTI_DO_HISTORY_REQUEST, 35024)   \
  X(PROTO_OP_ACTI_REWARD_REQUEST, 35025)       \
  X(GET_RED_POINT_STATUS_REQUEST, 35100)       \
  X(CLEAR_RED_POINT_STATUS_REQUEST, 35101)     \
  X(PROTO_FISH_MATCH_INFO_REQUEST, 37010)      \
  X(PROTO_FISH_MATCH_RESULT_REQUESTV2, 37014)  \
  X(ROOMLISTRESPONE, 110001)                   \
  X(INTOGAMERESPONE, 110002)                   \
  X(OUTGAMERESPONE, 110003)                    \
  X(SCENERESPONE, 110004)                      \
  X(HITFISHRESPONE, 110005)                    \
  X(PLAYERJOINRESPONE, 110006)                 \
  X(PLAYERINFOCHANGERESPONE, 110007)           \
  X(CHANGEGUNRESPONE, 110008)                  \
  X(SHOOTRESPONE, 110009)                      \
  X(SCENESTATERESPONE, 110010)                 \
  X(ACCOUNTRESPONE, 110011)                    \
  X(UPDATEACCTINFORESPONE, 110020)             \
  X(GETPLAYERPICRESPONE, 110021)               \
  X(GETNICKIFUPDATERESPONE, 110027)            \
  X(SYSTEMBROADCASTRESPONE, 110029)            \
  X(HITFISHMISSRESPONE, 110030)                \
  X(COMPETBROADCASTRESPONE, 110032)            \
  X(STOP_SERVER_NOTICE, 110045)                \
  X(ACCESS_BANK_COIN_RESPONE, 110061)          \
  X(MODIFY_BANK_PASSWD_RESPONE, 110063)        \
  X(USER_CURRENCY_RESPONE, 110084)             \
  X(NEW_MAIL_NOTIFY, 110094)                   \
  X(READ_NEWMAIL_RESPONE, 110095)              \
  X(RECEIVE_MAIL_REWARD_RESPONE, 110096)       \
  X(NEW_MAILLIST_RESPONE, 110097)              \
  X(CLIENT_HEARTBEAT_RESPONE, 110098)          \
  X(UPD_NOTICE_RESPONE, 110105)                \
  X(UPD_SWITCH_RESPONE, 110106)                \
  X(FISH_BROADCAST_RESPONE, 110300)            \
  X(ITEM_BROADCAST_RESPONSE, 110302)           \
  X(QUERY_3RD_WEALTH_RESPONE, 110330)          \
  X(DRAW_3RD_WEALTH_RESPONE, 110331)           \
  X(DEPOSIT_3RD_WEALTH_RESPONE, 110332)        \
  X(CHANGE_SEAT_RESPONE, 110333)               \
  X(QUERY_3RD_ITEM_RESPONSE, 110335)           \
  X(EXCHANGE_3RD_ITEM_RESPONSE, 110336)        \
  X(COIN_EXCHANGE_RECORD_RESPONSE, 110337)     \
  X(RECHARGE_RESPONE_EX, 110366)               \
  X(GIFTSHOP_LOGIN_RESPONE, 110376)            \
  X(LANGUAGE_RESPONSE, 110405)                 \
  X(USER_TRACK_FISH_NOTIFY_SYNC, 110418)       \
  X(USER_TRACKSKILL_END_NOTIFY, 110419)        \
  X(USER_SKILL_DURATION_NOTIFY, 110421)        \
  X(USER_GAIN_MONEY_NOTIFY, 110423)            \
  X(PROTO_HALL_NOTICE_NOTIFY, 110430)          \
  X(PROTO_DOUBLE_REWARD, 120001)               \
  X(PROTO_DOUBLE_REWARD_READY, 120002)         \
  X(WEALTH_RANK_RESPONSE, 230050)              \
  X(PRESENT_COIN_RESPONSE, 230052)             \
  X(PRESENT_COND_RESPONSE, 230053)             \
  X(PRESENT_RECORD_RESPONSE, 230054)           \
  X(USE_ITEM_RESPONSE, 230059)                 \
  X(QUERY_USER_INFO_RESPONSE, 230103)          \
  X(WEALTH_RANK_RESPONSE_V2, 230112)           \
  X(PROTO_MONEYTREE_INFO_RESPONSE, 235011)     \
  X(PROTO_SHAKE_MONEYTREE_RESPONSE, 235012)    \
  X(PROTO_MONEYTREE_RULE_RESPONSE, 235013)     \
  X(PROTO_OP_ACTI_LIST_RESPONSE, 235020)       \
  X(PROTO_OP_ACTI_DETIAL_RESPONSE, 235021)     \
  X(PROTO_OP_ACTI_DO_RESPONSE, 235022)         \
  X(PROTO_OP_ACTI_NOTICE_RESPONSE, 235023)     \
  X(PROTO_OP_ACTI_DO_HISTORY_RESPONSE, 235024) \
  X(PROTO_OP_ACTI_REWARD_RESPONSE, 235025)     \
  X(GET_RED_POINT_STATUS_RESPONSE, 235100)     \
  X(CLEAR_RED_POINT_STATUS_RESPONSE, 235101)   \
  X(PROTO_FISH_MATCH_INFO_RESPONSE, 237010)    \
  X(PROTO_FISH_MATCH_RESULT_RESPONSEV2, 237014)

// The header field is a uint32 while this type is signed; the listed numbers are all positive and
// far below 2^31 (the largest is 237014), so converting between the two keeps the value. A cast
// can still produce a MsgType that is no member, so a number off the wire should go through
// FindMsgType, which returns nothing for it. Many numbers pair up by a fixed offset: request 10001
// with response 110001 (plus 100000), request 30050 with response 230050 (plus 200000). The
// lookups do not use that pattern, and some server messages, such as 110004, have no request at
// all.
enum class MsgType : std::int32_t {
// Turns one row into one enumerator, so X(ECHO, 1) becomes "ECHO = 1,". The numbers are written
// out because they travel on the wire: moving a row changes no id, while changing a number changes
// which frames it matches. A name used twice fails to compile, but a number used twice does not:
// both names would then be the same value, and MsgTypeName would return whichever row comes first.
#define FISH_MSG_TYPE_ENUM(name, value) name = value,
  // The same list is expanded again in MsgType.cpp for the name and lookup tables, and in
  // Messages.h for detail::MsgIds, from which each message class takes its kId. A new row
  // therefore reaches all of them without further edits, and a message cannot name an id that has
  // no row. MsgIds also declares NO_ID = 0, so a row must not be called NO_ID, and one numbered 0
  // could not be told from it. Row order matters only to AllMsgTypes and to the scan in
  // MsgTypeName; FindMsgType works on a sorted copy, so a row may be added in any position.
  FISH_MSG_TYPES(FISH_MSG_TYPE_ENUM)
#undef FISH_MSG_TYPE_ENUM
};

// Every value of the enumeration, in declaration order.
std::span<const MsgType> AllMsgTypes();

// The enumerator's own name ("LOGIN_RESPONE"), or nullptr for a number that is no member.
const char* MsgTypeName(MsgType id);

// The member with this number, if the enumeration has one.
std::optional<MsgType> FindMsgType(std::int64_t value);

}  // namespace FishStructs
