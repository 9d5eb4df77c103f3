// The requests of the login and the account: the signed authorisation (10501), the older login
// (10500) and the logout (10304), kept for completeness; the after-login requests (head
// picture, access token, language version); texts from the server; account changes and
// another player's profile. The heartbeat requests are in handlers/HeartBeatRequests.h.
// A request object serves one send.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "handlers/HeartBeatRequests.h"
#include "handlers/LoginEnums.h"
#include "net/LoginServices.h"
#include "net/ReqMsgBase.h"
#include "protocol/Messages.h"

namespace ZvPacket {

// The login signature over the fields of an authorisation request: 32 lower-case hex digits
// of the MD5 of the fields in their fixed order followed by the signing suffix.
std::string ZvSign(const FishStructs::protoAuthorizeReqV2& msg, std::string_view suffix);
std::string ZvSign(const FishStructs::protoAuthorizeReqV2& msg);

class ReqLoginV2 : public ZvLib::ReqMsgBase {
 public:
  // Wire values of account_type.
  static constexpr std::uint32_t ACCOUNT_GUEST = 1;
  static constexpr std::uint32_t ACCOUNT_MOBILE = 2;
  static constexpr std::uint32_t ACCOUNT_SDK = 3;
  static constexpr float kWaitTime = 10.0f;
  static constexpr int kTimeOutText = 130328;

  ReqLoginV2();
  bool req(const ZvLib::ILoginAccount* accout);
  static void OnTimeOut();
  // The message as it stands (tests read it before the send takes it).
  const FishStructs::protoAuthorizeReqV2* message() const { return _loginmsg; }

 private:
  FishStructs::protoAuthorizeReqV2* _loginmsg = nullptr;  // owned by the base's message
};

class ReqLogin : public ZvLib::ReqMsgBase {
 public:
  ReqLogin();
  bool req(const ZvLib::ILoginAccount* accout);
  bool guestLogin();
  bool SdkLogin(const std::string& sdkAccount, bool chgUser);
  bool login(const std::string& accout, const std::string& passwd, bool chgUser);

 private:
  FishStructs::NewLoginRequest* _loginmsg = nullptr;  // owned by the base's message
};

class ReqLogout : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqLogout";
  ReqLogout();
  void Req() { Send(ZvLib::ServerType::GAME_SERVER); }
};

class ReqAccessToken : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqAccessToken";
  ReqAccessToken();
};

class ReqPlayerPic : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqPlayerPic";
  ReqPlayerPic();
};

class ReqLanguage : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqLanguage";
  ReqLanguage();
};

class ReqLanguageString : public ZvLib::ReqMsgBase {
 public:
  ReqLanguageString();
  void sendRequest(std::uint32_t languageId);
  static void Req(std::uint32_t languageId) { ReqLanguageString().sendRequest(languageId); }

 private:
  std::unique_ptr<FishStructs::protoLanguageRequest> _msg;
};

class ReqGetNickUpdate : public ZvLib::ReqMsgBase {
 public:
  void req();
};

class ReqUserInfo : public ZvLib::ReqMsgBase {
 public:
  void Request(std::uint32_t uin);
};

class ReqUpdateUserInfo : public ZvLib::ReqMsgBase {
 public:
  void req(const std::string& data, UserInfoUpdateOperateCodeType type, const std::string& value);
};

}  // namespace ZvPacket
