#include "app/hall/AccountWindows.h"

#include "app/hall/HallController.h"
#include "app/hall/HallPanels.h"
#include "config/LanguageManager.h"
#include "data/DataUser.h"
#include "data/MessageBox.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "handlers/LoginEnums.h"
#include "handlers/LoginRequests.h"
#include "net/LoginServices.h"
#include "ui/UITools.h"
#include "ui/ZvButton.h"

using ZvLib::Extension;

void AccountWindow::onAwake() {
  WindowBase::onAwake();
  engine::Transform* w = windowPart() ? windowPart()->transform() : _transform();
  id_.Reset(Extension::FindChild<engine::ui::Text>(w, "UserInfo/grpInfo/ID/content"));
  gold_.Reset(Extension::FindChild<engine::ui::Text>(w, "UserInfo/grpInfo/Gold/content"));
  name_.Reset(Extension::FindChild<engine::ui::Text>(w, "UserInfo/grpInfo/Name/content"));
  head_.Reset(Extension::FindChild<engine::ui::Image>(w, "UserInfo/Head/CustomHead/CustomHead"));
  ZvButton::initButton(w, "UserInfo/grpInfo/Name",
                       [] { WindowManager::AddWindow<NameModifyWindow>(CreateWinMode::CloseCurWin); });
  ZvButton::initButton(w, "btnLoginOut", [] {
    if (ZvLib::ILoginManager* login = ZvLib::LoginServices::loginManager()) login->ChangeUser();
  });
}

void AccountWindow::onStart() {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  if (id_) id_->SetText(std::to_string(user->uin()));
  if (gold_) gold_->SetText(GlobalTool::formateMoney(user->coin(), GlobalTool::TypeWestern));
  if (name_) name_->SetText(user->nick());
  if (head_ && !ImageEx::setPic(head_.get(), HallTopPanel::kHeadAtlas, user->pic()))
    ImageEx::setPic(head_.get(), HallTopPanel::kHeadAtlas, HallTopPanel::kSystemHead);
}

std::size_t NameModifyWindow::Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

int NameModifyWindow::CheckNick(std::string_view nick) {
  if (nick.empty()) return kEmptyText;
  const std::size_t n = Utf16Length(nick);
  if (n < 2 || n > 8) return kLengthText;
  if (!GlobalTool::ValidateChineseEnglishNum(nick)) return kCharsText;
  return 0;
}

void NameModifyWindow::onAwake() {
  WindowBase::onAwake();
  engine::Transform* w = windowPart() ? windowPart()->transform() : _transform();
  input_.Reset(Extension::FindChild<engine::ui::InputField>(w, "InputNickName"));
  noteText_.Reset(Extension::FindChildObj(w, "Note/NoteText"));
  noteCoin_.Reset(Extension::FindChildObj(w, "Note/Coin"));
  ZvButton::initButton(w, "btnConfirm", [this] {
    ZvLib::NotifyBox::SetButton(ZvLib::NotifyBox::ButtonType::Cancel, ZvLib::LanguageKeyDefine::Cancel,
                                nullptr);
    engine::Ref<NameModifyWindow> self(this);
    ZvLib::NotifyBox::SetButton(ZvLib::NotifyBox::ButtonType::OK, ZvLib::LanguageKeyDefine::OK, [self] {
      if (self) self->Submit();
    });
    if (ZvLib::IMessageBox* box = ZvLib::ServiceSource<ZvLib::IMessageBox>::Get())
      box->showNotify(ZvLib::NotifyBox::Text(130064), ZvLib::NotifyBox::Text(150041), false, true);
  });
  Register(Event_Commen::recvUpdateAccountInfo,
           ZvLib::OnEventFunc::Of<&NameModifyWindow::OnAccountChanged>(this));
}

void NameModifyWindow::onShow() {
  Register(Event_Hall::recUserNickChged, ZvLib::OnEventFunc::Of<&NameModifyWindow::OnNickCost>(this));
  ZvPacket::ReqGetNickUpdate().req();
  if (input_) input_->SetTextWithoutNotify(ZvData::DataUser::Instance()->nick());
}

void NameModifyWindow::Submit() {
  const std::string nick = input_ ? input_->text() : std::string();
  if (const int reason = CheckNick(nick)) {
    ZvLib::NotifyBox::ShowMessage(reason, nullptr);
    return;
  }
  asked_ = true;
  ZvLib::HallAccountSink::Get().UpdateUserInfo(nick, UserInfoUpdateOperateCodeType::UpdatNickNew, "");
}

void NameModifyWindow::OnAccountChanged(std::int32_t, const std::any& kind) {
  // Other account news (coins, currency) must not close the window under the typing player.
  const auto* type = std::any_cast<UserInfoUpdateOperateCodeType>(&kind);
  if (!asked_ || !type) return;
  if (*type == UserInfoUpdateOperateCodeType::UpdateNick ||
      *type == UserInfoUpdateOperateCodeType::UpdatNickNew)
    Close();
}

void NameModifyWindow::OnNickCost(std::int32_t, const std::any& cost) {
  const auto* n = std::any_cast<std::uint32_t>(&cost);
  const bool costs = n && *n != 0;
  if (noteText_) noteText_->SetActive(!costs);
  if (noteCoin_) noteCoin_->SetActive(costs);
}
