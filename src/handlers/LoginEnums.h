// The numbers of the login exchange: the authorisation error, the reason of a server-side
// close, the kind of an account change; and the hall events the login handlers raise.
#pragma once

#include <cstdint>
#include <string>

#include "framework/EventSystem.h"
#include "framework/Utility/Utility.h"

// RespAuth sorts the server's errcode with these. errSucceed, errAccountBinded and
// errFetchCoinFailure all count as a completed login; the others end in the idle scene with a
// message. The numbers 16 to 18 are not declared, so such a code becomes errUnknow, while its text
// is still looked up by the raw number.
enum class AuthErrorCode : std::int32_t {
  errUnknow = -1,
  errSucceed = 0,
  errPendingNew = 1,
  errProtoFault = 2,
  errIpForbid = 3,
  errDevNull = 4,
  errDevForbid = 5,
  errVersion = 6,
  errAccountFault = 7,
  errDupLogin = 8,
  errGameOutService = 9,
  errSysForbid = 10,
  errSysFault = 11,
  errAccountBinded = 12,
  errAccountNotExist = 13,
  errFetchCoinFailure = 14,
  errItemOff = 15,
  errSellNumber = 19,
  errUpdate = 20,
};

// The reason RecvClientClose reads from the server's notice; it decides whether the message gets a
// change-user button, a relogin button or neither. A number outside the list, such as 1234,
// becomes UNKONWN and gets neither.
enum class DisConnectType : std::int32_t {
  UNKONWN = -1,
  CHANGE_ACCOUNT = 1000,
  ACCOUNT_HAS_BEEN_BINDED = 1001,
  WRONG_ACCOUNT_PASSWD = 1002,
  ACCOUNT_NOT_FOUND = 1003,
  OTHER_PALCE_LOGIN = 1004,
  VERSION_MISMATCH = 1005,
  ILLEGAL_SOURCE = 1006,
  ILLEGAL_PROTOCOL = 1007,
  SERVER_KIKED = 1008,
};

// Used in both directions: ReqUpdateUserInfo::req writes the number into the request and
// RecvUpdateUserInfo maps the answer's type back, so the numbers must stay in step with the
// server. None stands for an answer type that is not listed.
enum class UserInfoUpdateOperateCodeType : std::int32_t {
  None = -1,
  UpdateNick = 1,
  UpdatePassword = 2,
  BindPhone = 3,
  BindEmail = 4,
  UpdateHead = 5,
  GetMsisdVerifyCode = 6,
  GetEMailVerifyCode = 7,
  UpdatNickNew = 8,
};

// Parameters travel in a std::any, so a listener must cast to the exact type that was sent:
// casting the uint32_t of recUserNickChged to int32_t fails.
enum class Event_Hall : std::int32_t {
  recvRoomList = 0,
  recvAuthenticationStatus = 1,
  recUserHead = 2,
  recUserNickChged = 3,  // parameter: uint32_t
  recvAdNotify = 4,
  recvMatchList = 5,
  recvMatchSignUp = 6,
  recvMatchDetailRank = 7,
  recvMatchDetailReward = 8,
  recvUploadCheck = 9,
};

ZV_EVENT_ENUM(Event_Hall, "Event_Hall")

ZV_ENUM_TABLE(AuthErrorCode, {AuthErrorCode::errUnknow, "errUnknow"},
              {AuthErrorCode::errSucceed, "errSucceed"}, {AuthErrorCode::errPendingNew, "errPendingNew"},
              {AuthErrorCode::errProtoFault, "errProtoFault"}, {AuthErrorCode::errIpForbid, "errIpForbid"},
              {AuthErrorCode::errDevNull, "errDevNull"}, {AuthErrorCode::errDevForbid, "errDevForbid"},
              {AuthErrorCode::errVersion, "errVersion"}, {AuthErrorCode::errAccountFault, "errAccountFault"},
              {AuthErrorCode::errDupLogin, "errDupLogin"},
              {AuthErrorCode::errGameOutService, "errGameOutService"},
              {AuthErrorCode::errSysForbid, "errSysForbid"}, {AuthErrorCode::errSysFault, "errSysFault"},
              {AuthErrorCode::errAccountBinded, "errAccountBinded"},
              {AuthErrorCode::errAccountNotExist, "errAccountNotExist"},
              {AuthErrorCode::errFetchCoinFailure, "errFetchCoinFailure"},
              {AuthErrorCode::errItemOff, "errItemOff"}, {AuthErrorCode::errSellNumber, "errSellNumber"},
              {AuthErrorCode::errUpdate, "errUpdate"});

// RecvClientClose logs a reason by its name, so a new reason needs a row here as well as its
// enumerator.
ZV_ENUM_TABLE(DisConnectType, {DisConnectType::UNKONWN, "UNKONWN"},
              {DisConnectType::CHANGE_ACCOUNT, "CHANGE_ACCOUNT"},
              {DisConnectType::ACCOUNT_HAS_BEEN_BINDED, "ACCOUNT_HAS_BEEN_BINDED"},
              {DisConnectType::WRONG_ACCOUNT_PASSWD, "WRONG_ACCOUNT_PASSWD"},
              {DisConnectType::ACCOUNT_NOT_FOUND, "ACCOUNT_NOT_FOUND"},
              {DisConnectType::OTHER_PALCE_LOGIN, "OTHER_PALCE_LOGIN"},
              {DisConnectType::VERSION_MISMATCH, "VERSION_MISMATCH"},
              {DisConnectType::ILLEGAL_SOURCE, "ILLEGAL_SOURCE"},
              {DisConnectType::ILLEGAL_PROTOCOL, "ILLEGAL_PROTOCOL"},
              {DisConnectType::SERVER_KIKED, "SERVER_KIKED"});

ZV_ENUM_TABLE(UserInfoUpdateOperateCodeType, {UserInfoUpdateOperateCodeType::None, "None"},
              {UserInfoUpdateOperateCodeType::UpdateNick, "UpdateNick"},
              {UserInfoUpdateOperateCodeType::UpdatePassword, "UpdatePassword"},
              {UserInfoUpdateOperateCodeType::BindPhone, "BindPhone"},
              {UserInfoUpdateOperateCodeType::BindEmail, "BindEmail"},
              {UserInfoUpdateOperateCodeType::UpdateHead, "UpdateHead"},
              {UserInfoUpdateOperateCodeType::GetMsisdVerifyCode, "GetMsisdVerifyCode"},
              {UserInfoUpdateOperateCodeType::GetEMailVerifyCode, "GetEMailVerifyCode"},
              {UserInfoUpdateOperateCodeType::UpdatNickNew, "UpdatNickNew"});

namespace ZvData {

// Another player's public profile (the profile answer).
struct UserInfo {
  // RecvUserInfo moves the whole struct into a std::any for its event, which requires the struct
  // to stay copyable.
  std::uint32_t uin = 0;
  std::uint32_t vip = 0;
  std::string nick;
  std::string pic;
  std::string signature;
};

}  // namespace ZvData
