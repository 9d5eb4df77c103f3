/*
 * Turns the server's login and account messages into account state, events and message boxes. A
 * handler decodes its message, then passes the values to the account, room list or language
 * manager, or raises an event for listeners elsewhere. Refused logins and server-side closes take
 * a longer path: automatic reconnect goes off, the idle scene loads, and only then does a stored
 * action show the text with a change-user, relogin or update button. The managers are looked up at
 * each use and checked for null, so a missing one skips that step.
 */
#include "handlers/LoginHandlers.h"

#include <charconv>
#include <cmath>
#include <string>

#include "config/ErrorCodeManager.h"
#include "config/LanguageManager.h"
#include "data/DataRoomList.h"
#include "data/DataUser.h"
#include "data/MessageBox.h"
#include "framework/Events.h"
#include "framework/IMainController.h"
#include "framework/Manager.h"
#include "framework/ManagerFunc.h"
#include "handlers/LoginRequests.h"
#include "net/ConnectManager.h"
#include "net/LoginEvents.h"
#include "net/LoginServices.h"
#include "protocol/Messages.h"
#include "ui/ScreenInfo.h"

namespace ZvPacket {
namespace {

using ZvLib::LoginServices;
using ZvLib::NotifyBox;
using Enum = ZvLib::Utility::EnumTool;

constexpr int kConfirmText = 150236;  // LanguageKeyDefine.Confirm

// Without an error manager the bare number is the text, so code 7 reads "7" and the player still
// sees something to report.
std::string ErrorText(std::int32_t code, ErrorGroup group) {
  ZvLib::IErrorCodeManager* errors = ZvLib::ErrorCodeManager::Instance();
  return errors ? errors->getErrMsg(code, group) : std::to_string(code);
}

void TurnOffAutoReconnect() {
  if (ZvLib::IConnectManager* connect = ZvLib::ConnectManager::Instance())
    connect->GameServerAutoReconnect(false);
}

// Loads the idle scene; the action runs once it has loaded (at once without a main controller).
void OnIdleScene(std::function<void()> action) {
  if (IMainController* main = IMainController::Get()) {
    main->JumpErrorScene(std::move(action));
  } else if (action) {
    action();
  }
}

void AutoRelogin() {
  if (ZvLib::ILoginManager* login = LoginServices::loginManager()) login->AutoRelogin();
}
void ChangeUser() {
  if (ZvLib::ILoginManager* login = LoginServices::loginManager()) login->ChangeUser();
}
// False also when there is no login manager, so the change-user button is not offered when
// ChangeUser would do nothing.
bool CanChangeUser() {
  ZvLib::ILoginManager* login = LoginServices::loginManager();
  return login != nullptr && login->canChangUser();
}

// A decimal number covering the whole text, finite.
std::optional<float> ParseFloat(const std::string& text) {
  if (text.empty()) return std::nullopt;
  float value = 0;
  const char* end = text.data() + text.size();
  // from_chars ignores the device's locale and stops at the first character that does not fit.
  // "1.5" gives 1.5; "1.5x" stops before the end and is refused, as are " 1.5" and "+1.5". A value
  // too large for a float sets ec.
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // The isfinite test is needed because from_chars accepts "inf" and "nan" as valid numbers.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Only an http or https address may be handed on for the update.
bool IsWebAddress(const std::string& url) {
  auto startsWith = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace

bool RespAuth::OnRecv() {
  TurnOffAutoReconnect();
  FishStructs::protoAuthorizeResp msg(msgdata);
  const AuthErrorCode code = Enum::GetEnumValue(msg.errcode, AuthErrorCode::errUnknow);
  // Set before the result is examined, so a refused login updates the flag too.
  ZvData::DataUser::Instance()->isNewUser(msg.newuser == 1);
  if (code == AuthErrorCode::errSucceed || code == AuthErrorCode::errAccountBinded ||
      code == AuthErrorCode::errFetchCoinFailure) {
    // The note field has two uses: on a completed login it may hold the collision scale, on
    // errUpdate the download address. Text that is not a number leaves the current scale as it is.
    if (auto scale = ParseFloat(msg.note)) ScreenInfo::Instance()->collisionScale = *scale;
    return true;
  }
  // The raw number is kept beside the enum because unlisted codes all collapse into errUnknow: 17
  // takes the default branch below, but its text is still looked up as 17.
  const std::int32_t errcode = msg.errcode;
  if (ZvLib::ILogManager* log = LoginServices::logManager())
    log->LoginFailed(ErrorText(errcode, ErrorGroup::AuthErrorCode));
  std::function<void()> action;
  switch (code) {
    case AuthErrorCode::errPendingNew:
    case AuthErrorCode::errAccountFault:
    case AuthErrorCode::errDupLogin:
    case AuthErrorCode::errSysForbid:
    case AuthErrorCode::errSysFault:
    case AuthErrorCode::errAccountNotExist:
    case AuthErrorCode::errSellNumber:
      // Decided now, while the answer is handled; the saved login is cleared later, when the
      // action runs after the scene change.
      if (CanChangeUser()) {
        action = [errcode] {
          LoginServices::clearSavedLogin();
          NotifyBox::SetButton(NotifyBox::ButtonType::Confirm, kChangeUserButton, &ChangeUser);
          NotifyBox::ShowText(ErrorText(errcode, ErrorGroup::AuthErrorCode));
        };
      } else {
        action = [errcode] { NotifyBox::ShowText(ErrorText(errcode, ErrorGroup::AuthErrorCode)); };
      }
      break;
    case AuthErrorCode::errGameOutService:
    case AuthErrorCode::errItemOff:
      action = [errcode] {
        NotifyBox::SetButton(NotifyBox::ButtonType::Confirm, kReloginButton, &AutoRelogin);
        NotifyBox::ShowText(ErrorText(errcode, ErrorGroup::AuthErrorCode));
      };
      break;
    case AuthErrorCode::errUpdate:
      action = [url = msg.note] {
        // With any other address the update button is left out, and the box offers only the button
        // that quits the game.
        if (IsWebAddress(url)) {
          NotifyBox::SetButton(NotifyBox::ButtonType::OK, "立即升级", [url] {
            if (IMainController* main = IMainController::Get()) main->AutoUpdate(url);
          });
        }
        NotifyBox::SetButton(NotifyBox::ButtonType::Cancel, "稍后升级", [] {
          if (IMainController* main = IMainController::Get()) main->quitGame(true);
        });
        NotifyBox::ShowText("当前版本号过低，是否升级?");
      };
      break;
    default:
      action = [errcode] { NotifyBox::ShowText(ErrorText(errcode, ErrorGroup::AuthErrorCode)); };
      break;
  }
  OnIdleScene(std::move(action));
  return true;
}

bool RespLogin::OnRecv() {
  FishStructs::LoginRespone msg(msgdata);
  if (ZvLib::IAccountManger* account = LoginServices::accountManager()) account->RecvInfo(msg);
  ZvData::DataRoomList* rooms = ZvData::DataRoomList::Instance();
  // Cleared before the loop so that areas from an earlier login do not remain beside the new ones.
  rooms->clearAreas();  // the answer holds every area of this login
  for (const auto& area : msg.area_list) {
    auto item = std::make_shared<ZvData::AreaItem>();
    item->areaId = area.area_id;
    item->gameId = area.game_id;
    item->gameName = area.game_name;
    item->note = area.area_note;
    // 0 is a normal room and 2 an arena; any other flag leaves the type AreaItem starts with.
    if (area.area_flags == 0) {
      item->type = ZvData::ROOM_TYPE::Normal;
    } else if (area.area_flags == 2) {
      item->type = ZvData::ROOM_TYPE::Arena;
    }
    rooms->addArea(std::move(item));
  }
  // Sent only after the account and the areas are filled in, so that listeners can read both.
  // OnLogin follows once the event has been sent.
  ZvLib::EventSystem::SendEvent(Event_Login::LoginSucc);
  ZvLib::Manager::Instance()->MgrFunc()->OnLogin();
  return true;
}

bool RecvClientClose::OnRecv() {
  FishStructs::CloseClientErrorRespone msg(msgdata);
  // Off at once: the server usually closes the socket right behind this notice, and that loss
  // must not start a relogin while the idle scene is still loading.
  TurnOffAutoReconnect();
  const std::int32_t code = msg.error_code;
  // The lambda copies the code and does the rest, logging, text and button choice, once the idle
  // scene is there. CanChangeUser is therefore asked at that moment, unlike in RespAuth.
  OnIdleScene([code] {
    const DisConnectType reason = Enum::GetEnumValue(code, DisConnectType::UNKONWN);
    if (ZvLib::ILogManager* log = LoginServices::logManager()) {
      log->onDisconnect(Enum::GetName(reason) + " " + std::to_string(static_cast<std::int32_t>(reason)));
    }
    // Looked up by the raw code, so a reason that maps to UNKONWN can still have its own text.
    const std::string text = ErrorText(code, ErrorGroup::DisConnectType);
    switch (reason) {
      case DisConnectType::ACCOUNT_NOT_FOUND:
        // Leaves the switch without a button when the user cannot be changed; the text is shown
        // either way.
        if (!CanChangeUser()) break;
        [[fallthrough]];
      case DisConnectType::CHANGE_ACCOUNT:
      case DisConnectType::WRONG_ACCOUNT_PASSWD:
      case DisConnectType::ILLEGAL_PROTOCOL:
        NotifyBox::SetButton(NotifyBox::ButtonType::Confirm, kChangeUserButton, &ChangeUser);
        break;
      case DisConnectType::OTHER_PALCE_LOGIN:
      case DisConnectType::SERVER_KIKED:
        NotifyBox::SetButton(NotifyBox::ButtonType::Confirm, kReloginButton, &AutoRelogin);
        break;
      default:
        break;
    }
    NotifyBox::ShowText(text);
  });
  return true;
}

bool RecvErrorRespone::OnRecv() {
  FishStructs::ErrorRespone msg(msgdata);
  NotifyBox::SetButton(NotifyBox::ButtonType::Confirm, kConfirmText, nullptr);
  NotifyBox::ShowText(ErrorText(msg.error_code, ErrorGroup::Global));
  return true;
}

bool RecvAccessToken::OnRecv() {
  FishStructs::GiftShopLoginResponse msg(msgdata);
  if (ZvLib::IAccountManger* account = LoginServices::accountManager()) account->SetAccessToken(msg.token);
  return true;
}

bool RecvPlayerPic::OnRecv() {
  FishStructs::GetPlayerPicRespone msg(msgdata);
  ZvLib::IAccountManger* account = LoginServices::accountManager();
  if (!account) return true;
  // Flag 0 selects the built-in picture, 3 a verified one, and any other flag takes the data as
  // sent.
  if (msg.flag == 0) {
    account->SetIcon(kSystemHead);
  } else if (msg.flag == 3) {
    // The picture already stored for the account wins over the one in the message, and the
    // built-in marker is the last resort, so SetIcon never gets an empty string on this path.
    std::string saved = account->getHeadImage();
    if (saved.empty()) saved = msg.data;
    if (saved.empty()) saved = kSystemHead;
    account->SetIcon(saved);
    account->isVerify(true);
  } else {
    account->SetIcon(msg.data);
  }
  return true;
}

bool RecvGetNick::OnRecv() {
  FishStructs::GetNickIfUpdateRespone msg(msgdata);
  ZvLib::EventSystem::SendEvent(Event_Hall::recUserNickChged,
                                std::any(static_cast<std::uint32_t>(msg.number)));
  return true;
}

bool RecvLanguageString::OnRecv() {
  FishStructs::protoLanguageRespone msg(msgdata);
  if (ZvLib::ILanguageManager* lang = ZvLib::LanguageManager::Instance()) {
    lang->SetLanguageString(std::to_string(msg.languageId), msg.value);
  }
  return true;
}

bool RecvAccountInfo::OnRecv() {
  FishStructs::AccountRespone msg(msgdata);
  ZvLib::IAccountManger* account = LoginServices::accountManager();
  // Balances of another uin are dropped here; otherwise they would overwrite the player's own.
  if (!account || !account->IsSelf(msg.uin)) return true;
  // Type 1 is the coin balance and 2 the bank balance; other types change nothing.
  if (msg.type == 1) {
    account->SetCoin(msg.number);
  } else if (msg.type == 2) {
    account->SetBankCoin(msg.number);
  }
  return true;
}

bool RecvUserCurrency::OnRecv() {
  FishStructs::UserCurrencyRespone msg(msgdata);
  if (ZvLib::IAccountManger* account = LoginServices::accountManager()) account->SetUserCurrencyRespone(msg);
  return true;
}

bool RecvUserInfo::OnRecv() {
  FishStructs::protoQueryUserInfoResponse msg(msgdata);
  ZvData::UserInfo info;
  info.uin = msg.uin;
  info.vip = msg.vip;
  info.nick = msg.nick;
  info.pic = msg.pic;
  info.signature = msg.signature;
  ZvLib::EventSystem::SendEvent(Event_UI::recvUserInfoNotify, std::any(std::move(info)));
  return true;
}

bool RecvHeartBeat::OnRecv() {
  FishStructs::ClientHeartbeatRespone msg(msgdata);
  // Carries the server's echo of the ticks written by ReqHeartBeat::sendReq. The cast fixes the
  // type in the std::any, so the receiver must cast to int64_t.
  ZvLib::EventSystem::SendEvent(Event_Commen::recvHeartBeat, std::any(static_cast<std::int64_t>(msg.time)));
  return true;
}

}  // namespace ZvPacket

bool RecvUpdateUserInfo::OnRecv() {
  using ZvLib::NotifyBox;
  FishStructs::UpdateAcctInfoRespone msg(msgdata);
  // Flag 1 means success; any other value is itself the error code to look up.
  if (msg.flag != 1) {
    const auto code = static_cast<std::int32_t>(msg.flag);
    NotifyBox::ShowMessage(ZvPacket::ErrorText(code, ErrorGroup::UserInfoUpdate), nullptr);
    if (code == 3) NotifyBox::ShowMessage(130072, nullptr);
    return true;
  }
  const auto kind = ZvLib::Utility::EnumTool::GetEnumValue(static_cast<long long>(msg.type),
                                                           UserInfoUpdateOperateCodeType::None);
  // Told before the message is shown, and for an unlisted type too, which arrives as None and
  // shows no message.
  if (ZvLib::IAccountManger* account = ZvLib::LoginServices::accountManager())
    account->OnUpdateUserInfo(kind);
  switch (kind) {
    case UserInfoUpdateOperateCodeType::UpdateNick:
      NotifyBox::ShowMessage(130232, nullptr);
      break;
    case UserInfoUpdateOperateCodeType::UpdatePassword:
      NotifyBox::ShowMessage(130233, nullptr);
      break;
    case UserInfoUpdateOperateCodeType::BindPhone:
      NotifyBox::ShowMessage(130234, nullptr);
      // Phone and e-mail binding share one text, but only the phone binding is logged.
      if (ZvLib::ILogManager* log = ZvLib::LoginServices::logManager()) log->BindSucc();
      break;
    case UserInfoUpdateOperateCodeType::BindEmail:
      NotifyBox::ShowMessage(130234, nullptr);
      break;
    case UserInfoUpdateOperateCodeType::GetMsisdVerifyCode:
    case UserInfoUpdateOperateCodeType::GetEMailVerifyCode:
      NotifyBox::ShowMessage(130235, nullptr);
      break;
    default:
      break;
  }
  return true;
}
