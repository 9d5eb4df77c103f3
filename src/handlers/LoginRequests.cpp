/*
 * Builds the login, account and profile requests and sends them to the game server. The login
 * requests work in two steps: the constructor fills in what is known about the device, then req
 * adds the account's fields according to its type and sends. ReqLoginV2 also stamps the time and
 * signs the finished message, and offers a relogin when no answer comes. Requests made for the
 * logged-in player carry the uin held by DataUser at the moment they are built.
 */
#include "handlers/LoginRequests.h"

#include <ctime>

#include "ZvBuildSettings.h"
#include "config/ClientInfo.h"
#include "config/LanguageManager.h"
#include "data/DataUser.h"
#include "data/MessageBox.h"
#include "framework/Utility/Utility.h"

namespace ZvPacket {
namespace {

using ZvLib::ServerType;

std::uint32_t OwnUin() { return ZvData::DataUser::Instance()->uin(); }

// 0 when there is no language manager or no current language.
std::int32_t CurrentLanguageType() {
  ZvLib::ILanguageManager* lang = ZvLib::LanguageManager::Instance();
  auto item = lang ? lang->CurLanguageItem() : nullptr;
  return item ? item->LanguageType() : 0;
}

// Whole seconds from 1970-01-01 00:00 to now, both on the device's local clock.
std::uint32_t LocalUnixSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Adding the zone offset shifts UTC seconds to the local clock: at UTC+8, 1000 becomes 29800.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(now) + local.tm_gmtoff);
}

}  // namespace

// MD5 over the fields in exactly this order: four texts, nine numbers in decimal, reserve2, then
// the suffix. Nothing separates them, so new_flag 1 and account_type 2 add "12". The server has to
// build the same text, so order and number format are part of the protocol.
std::string ZvSign(const FishStructs::protoAuthorizeReqV2& m, std::string_view suffix) {
  std::string text;
  text += m.account;
  text += m.passwd;
  text += m.device_id;
  text += m.channel;
  // Each field is widened to 64 bits so that the small integer types print as numbers and fit one
  // list.
  for (std::uint64_t n : {std::uint64_t{m.new_flag}, std::uint64_t{m.account_type}, std::uint64_t{m.source},
                          std::uint64_t{m.version}, std::uint64_t{m.clientip}, std::uint64_t{m.simulator},
                          std::uint64_t{m.language}, std::uint64_t{m.logintime}, std::uint64_t{m.reserve1}}) {
    text += std::to_string(n);
  }
  text += m.reserve2;
  text += suffix;
  return ZvLib::Utility::GetMD5(text);
}

std::string ZvSign(const FishStructs::protoAuthorizeReqV2& msg) { return ZvSign(msg, ZvBuild::kSignSuffix); }

ReqLoginV2::ReqLoginV2() {
  auto msg = std::make_unique<FishStructs::protoAuthorizeReqV2>();
  ZvLib::ClientInfo* client = ZvLib::ClientInfo::Instance();
  msg->device_id = client->deviceId();
  msg->source = client->source();
  msg->channel = client->channel();
  msg->version = client->verCode();
  msg->clientip = client->uIp();
  msg->language = static_cast<std::uint8_t>(CurrentLanguageType());
  msg->reserve2 = client->deviceInfo();
  msg->simulator = client->isMobile() ? 0 : 1;
  // setMsg takes ownership; this raw pointer only lets req fill in the remaining fields and is
  // valid until the message is sent.
  _loginmsg = msg.get();
  setMsg(std::move(msg));
}

// Returns false without sending when there is no account or this object has sent already;
// otherwise the result of WaitSend.
bool ReqLoginV2::req(const ZvLib::ILoginAccount* accout) {
  if (accout == nullptr || _loginmsg == nullptr || !msg_) return false;
  switch (accout->accountType()) {
    case ZvLib::ACCOUNT_TYPE::GUEST:
      _loginmsg->new_flag = 1;
      _loginmsg->account_type = ACCOUNT_GUEST;
      break;
    case ZvLib::ACCOUNT_TYPE::SDK:
      _loginmsg->new_flag = 1;
      _loginmsg->account_type = ACCOUNT_SDK;
      // The SDK account takes the place of the device id set in the constructor; account and
      // passwd are left untouched.
      _loginmsg->device_id = accout->account();
      break;
    default:
      _loginmsg->new_flag = 0;
      _loginmsg->account_type = ACCOUNT_MOBILE;
      _loginmsg->account = accout->account();
      _loginmsg->passwd = accout->passwd();
      break;
  }
  _loginmsg->logintime = LocalUnixSeconds();
  // Must come after every other field is set, logintime included, since a later change would no
  // longer match the sign.
  _loginmsg->sign = ZvSign(*_loginmsg);
  _loginmsg = nullptr;  // handed over with the send
  return WaitSend(ServerType::GAME_SERVER, kWaitTime, &ReqLoginV2::OnTimeOut);
}

// Static in effect: it uses no state of the request, and the relogin starts only when the player
// answers the box.
void ReqLoginV2::OnTimeOut() {
  ZvLib::NotifyBox::ShowMessage(kTimeOutText, [] {
    if (ZvLib::ILoginManager* login = ZvLib::LoginServices::loginManager()) login->AutoRelogin();
  });
}

ReqLogin::ReqLogin() {
  auto msg = std::make_unique<FishStructs::NewLoginRequest>();
  ZvLib::ClientInfo* client = ZvLib::ClientInfo::Instance();
  msg->device_id = client->deviceId();
  msg->source = client->source();
  msg->channel = client->channel();
  msg->version = client->verCode();
  msg->ip = client->uIp();
  msg->reserve3 = client->deviceInfo();
  _loginmsg = msg.get();
  setMsg(std::move(msg));
}

// Picks the variant by account type. The account's chgUser flag is passed on for SDK and password
// logins; a guest login sends 0.
bool ReqLogin::req(const ZvLib::ILoginAccount* accout) {
  if (accout == nullptr) return false;
  switch (accout->accountType()) {
    case ZvLib::ACCOUNT_TYPE::GUEST:
      return guestLogin();
    case ZvLib::ACCOUNT_TYPE::SDK:
      return SdkLogin(accout->account(), accout->chgUser());
    default:
      return login(accout->account(), accout->passwd(), accout->chgUser());
  }
}

bool ReqLogin::guestLogin() {
  if (!_loginmsg || !msg_) return false;
  _loginmsg->chg_account_flag = 0;
  _loginmsg->new_flag = 1;
  // Cleared before the send, so a second call on this object returns false at the check above.
  _loginmsg = nullptr;
  WaitSend(ServerType::GAME_SERVER, 0, {});
  return true;
}

bool ReqLogin::SdkLogin(const std::string& sdkAccount, bool chgUser) {
  if (!_loginmsg || !msg_) return false;
  _loginmsg->device_id = sdkAccount;
  _loginmsg->chg_account_flag = chgUser ? 1 : 0;
  _loginmsg = nullptr;
  WaitSend(ServerType::GAME_SERVER, 0, {});
  return true;
}

bool ReqLogin::login(const std::string& accout, const std::string& passwd, bool chgUser) {
  // Empty credentials are refused here, before anything is written, so the object can still be
  // used for another attempt.
  if (accout.empty() || passwd.empty() || !_loginmsg || !msg_) return false;
  _loginmsg->new_flag = 0;
  _loginmsg->chg_account_flag = chgUser ? 1 : 0;
  _loginmsg->account = accout;
  _loginmsg->passwd = passwd;
  _loginmsg = nullptr;
  WaitSend(ServerType::GAME_SERVER, 0, {});
  return true;
}

ReqLogout::ReqLogout() {
  auto msg = std::make_unique<FishStructs::LogoutRequest>();
  msg->uin = OwnUin();
  setMsg(std::move(msg));
}

ReqAccessToken::ReqAccessToken() {
  auto msg = std::make_unique<FishStructs::GiftShopLoginRequest>();
  msg->uin = OwnUin();
  setMsg(std::move(msg));
}

ReqPlayerPic::ReqPlayerPic() {
  auto msg = std::make_unique<FishStructs::GetPlayerPicRequest>();
  msg->type = 1;
  // The data field is text, so the uin goes out in decimal.
  msg->data = std::to_string(OwnUin());
  setMsg(std::move(msg));
}

ReqLanguage::ReqLanguage() {
  auto msg = std::make_unique<FishStructs::LanguageVersionRequest>();
  msg->uin = OwnUin();
  msg->language = CurrentLanguageType();
  msg->reserve1 = ZvLib::ClientInfo::Instance()->isMobile() ? 0 : 1;
  setMsg(std::move(msg));
}

ReqLanguageString::ReqLanguageString() : _msg(std::make_unique<FishStructs::protoLanguageRequest>()) {
  _msg->uin = OwnUin();
}

void ReqLanguageString::sendRequest(std::uint32_t languageId) {
  // The send moves the message out, so a further call on this object does nothing.
  if (!_msg) return;
  _msg->languageId = languageId;
  _msg->language = static_cast<std::uint32_t>(CurrentLanguageType());
  Send(std::move(_msg), ServerType::GAME_SERVER);
}

void ReqGetNickUpdate::req() {
  auto msg = std::make_unique<FishStructs::GetNickIfUpdateRequest>();
  msg->uin = OwnUin();
  Send(std::move(msg), ServerType::GAME_SERVER);
}

// Takes the uin of the player being asked about, not the own one; the answer arrives in
// RecvUserInfo.
void ReqUserInfo::Request(std::uint32_t uin) {
  auto msg = std::make_unique<FishStructs::protoQueryUserInfoRequest>();
  msg->uin = uin;
  Send(std::move(msg), ServerType::GAME_SERVER);
}

void ReqUpdateUserInfo::req(const std::string& data, UserInfoUpdateOperateCodeType type,
                            const std::string& value) {
  auto msg = std::make_unique<FishStructs::UpdateAcctInfoRequest>();
  msg->uin = OwnUin();
  msg->type = static_cast<std::uint32_t>(static_cast<std::int32_t>(type));
  msg->data = data;
  // Only these three kinds send the second value; for the others, such as UpdateNick, the argument
  // is ignored and data alone is sent.
  switch (type) {
    case UserInfoUpdateOperateCodeType::UpdatePassword:
    case UserInfoUpdateOperateCodeType::BindPhone:
    case UserInfoUpdateOperateCodeType::BindEmail:
      msg->value = value;
      break;
    default:
      break;
  }
  Send(std::move(msg), ServerType::GAME_SERVER);
}

}  // namespace ZvPacket
