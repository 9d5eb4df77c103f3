/*
 * Fills and drives the four profile windows. Widgets are found by path in onAwake and filled in
 * onShow or onStart, and a widget the layout lacks is skipped. The nick and head windows send a
 * change through the shared AccountManger and then stay open until recvUpdateAccountInfo arrives.
 * The chosen head picture is kept in AccountManger's TempHeadName, not in the window, so the
 * toggles and Confirm meet there. The agreement window picks its kind in onShow and loads the
 * matching rows in onStart, so the kind counts only if onShow runs first.
 */
#include "app/hall/AccountWindows.h"

#include "app/hall/HallController.h"
#include "app/hall/HallPanels.h"
#include "config/LanguageManager.h"
#include "config/dict/DictManager.h"
#include "data/DataUser.h"
#include "data/MessageBox.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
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
  // The child paths below start at the window part when there is one, else at the window's own
  // transform.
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
  // When setPic reports failure for the user's own picture name, the system head from the same
  // atlas is shown instead.
  if (head_ && !ImageEx::setPic(head_.get(), HallTopPanel::kHeadAtlas, user->pic()))
    ImageEx::setPic(head_.get(), HallTopPanel::kHeadAtlas, HallTopPanel::kSystemHead);
}

// Counts from the lead byte of each UTF-8 sequence without decoding it. Two Chinese characters and
// a digit take 7 bytes (3 + 3 + 1) but give 3 units.
std::size_t NameModifyWindow::Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Plain char may be signed, and then a byte such as 0xF0 would be negative and fail the >=
    // 0xF0 test.
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    // A lead byte from 0xF0 up starts a four-byte sequence, which needs a surrogate pair in
    // UTF-16; shorter sequences fit one unit.
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

// Tests run from empty to length to characters, and the first failure decides the message. A
// single forbidden character is thus reported as a wrong length, not as a wrong character.
int NameModifyWindow::CheckNick(std::string_view nick) {
  if (nick.empty()) return kEmptyText;
  const std::size_t n = Utf16Length(nick);
  // Limits are in UTF-16 units, so eight Chinese characters pass although they take 24 bytes, and
  // nine fail.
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
  // A press sends nothing yet: it sets up both buttons and then opens a confirmation box. The nick
  // is validated in Submit, after the player's OK.
  ZvButton::initButton(w, "btnConfirm", [this] {
    ZvLib::NotifyBox::SetButton(ZvLib::NotifyBox::ButtonType::Cancel, ZvLib::LanguageKeyDefine::Cancel,
                                nullptr);
    // The box is answered later, so its handler holds a Ref and tests it before the call instead
    // of capturing a bare this.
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
  // Registered before the request goes out, so that a quick answer about the cost finds its
  // handler.
  Register(Event_Hall::recUserNickChged, ZvLib::OnEventFunc::Of<&NameModifyWindow::OnNickCost>(this));
  ZvPacket::ReqGetNickUpdate().req();
  if (input_) input_->SetTextWithoutNotify(ZvData::DataUser::Instance()->nick());
}

void NameModifyWindow::Submit() {
  // Without an input field the nick counts as empty, and CheckNick turns that into kEmptyText.
  const std::string nick = input_ ? input_->text() : std::string();
  if (const int reason = CheckNick(nick)) {
    ZvLib::NotifyBox::ShowMessage(reason, nullptr);
    return;
  }
  // Set before the request, so that a confirmation delivered during the call already counts as an
  // answer to this window.
  asked_ = true;
  ZvLib::AccountManger::Get().UpdateUserInfo(nick, UserInfoUpdateOperateCodeType::UpdatNickNew, "");
}

void NameModifyWindow::OnAccountChanged(std::int32_t, const std::any& kind) {
  // Other account news (coins, currency) must not close the window under the typing player.
  const auto* type = std::any_cast<UserInfoUpdateOperateCodeType>(&kind);
  // The pointer form of any_cast gives null for a payload of another type. Nick news that comes
  // before this window has asked for anything is ignored too.
  if (!asked_ || !type) return;
  if (*type == UserInfoUpdateOperateCodeType::UpdateNick ||
      *type == UserInfoUpdateOperateCodeType::UpdatNickNew)
    Close();
}

// Shows one of two notes: the coin note for a nonzero cost, the plain text otherwise. A payload
// that is not exactly a uint32 counts as no cost.
void NameModifyWindow::OnNickCost(std::int32_t, const std::any& cost) {
  const auto* n = std::any_cast<std::uint32_t>(&cost);
  const bool costs = n && *n != 0;
  if (noteText_) noteText_->SetActive(!costs);
  if (noteCoin_) noteCoin_->SetActive(costs);
}

// ---- Built-in head pictures ---------------------------------------------------------------

std::string SystemHeadSelectWindow::HeadName(int i) { return "头像" + std::to_string(i); }

int SystemHeadSelectWindow::ToggleOf(std::string_view pic) {
  for (int i = 1; i <= kHeads; ++i)
    if (pic == HeadName(i)) return i;
  // The result stays within 1 to kHeads for any input, which lets onShow subtract one and index
  // heads_ without a check.
  return 1;
}

void SystemHeadSelectWindow::onAwake() {
  WindowBase::onAwake();
  engine::Transform* w = windowPart() ? windowPart()->transform() : _transform();
  for (int i = 0; i < kHeads; ++i) {
    // Object names count from 1 and the array from 0, so heads_[0] is head1 and stands for
    // HeadName(1).
    heads_[i].Reset(Extension::FindChild<engine::ui::Toggle>(w, "headGroud/head" + std::to_string(i + 1)));
    if (!heads_[i]) continue;
    // Switching a picture on makes it the choice that Confirm asks for.
    heads_[i]->onValueChanged.AddListener([i](bool on) {
      if (on) ZvLib::AccountManger::Get().TempHeadName(HeadName(i + 1));
    });
  }
  ZvButton::initButton(w, "btnConfirm", [this] { Confirm(); });
  Register(Event_Commen::recvUpdateAccountInfo,
           ZvLib::OnEventFunc::Of<&SystemHeadSelectWindow::OnAccountChanged>(this));
}

void SystemHeadSelectWindow::onShow() {
  const std::string& pic = ZvData::DataUser::Instance()->pic();
  // Starting from the current picture means that Confirm without a new choice finds both equal and
  // just closes.
  ZvLib::AccountManger::Get().TempHeadName(pic);
  // The listener must not run here. For a picture outside the built-in ones ToggleOf gives 1, and
  // a notification would store HeadName(1) as the choice, so an untouched Confirm would ask to
  // replace the player's picture.
  if (engine::ui::Toggle* toggle = heads_[ToggleOf(pic) - 1].get()) toggle->SetIsOnWithoutNotify(true);
}

void SystemHeadSelectWindow::Confirm() {
  ZvLib::AccountManger& account = ZvLib::AccountManger::Get();
  const std::string chosen = account.TempHeadName();
  if (chosen.empty()) {
    ZvLib::NotifyBox::ShowMessage(kNoChoiceText, nullptr);
    return;
  }
  if (chosen == ZvData::DataUser::Instance()->pic()) {
    Close();
    return;
  }
  // The window stays open after this; OnAccountChanged closes it on the next account news of any
  // kind.
  account.UpdateUserInfo(chosen, UserInfoUpdateOperateCodeType::UpdateHead, "");
}

// ---- Agreement ----------------------------------------------------------------------------

void AgreementWindow::onAwake() {
  WindowBase::onAwake();
  engine::Transform* w = windowPart() ? windowPart()->transform() : _transform();
  title_.Reset(Extension::FindChild<engine::ui::Text>(w, "Title/Name"));
  content_.Reset(Extension::FindChild<engine::ui::Text>(w, "Scroll View/Viewport/Content/ZvText"));
  contentArea_.Reset(Extension::FindChild<engine::ui::RectTransform>(w, "Scroll View/Viewport/Content"));
  pageText_.Reset(Extension::FindChild<engine::ui::Text>(w, "Page/TxtPage"));
  ZvButton::initButton(w, "Page/BtnPrev", [this] { Prev(); });
  ZvButton::initButton(w, "Page/BtnNext", [this] { Next(); });
  // Both heights are measured before any page is shown. ShowPage works from these fixed values, so
  // size changes do not add up from page to page.
  if (contentArea_) areaHeight_ = contentArea_->rect().height;
  if (content_)
    if (auto* rt = content_->gameObject()->GetComponent<engine::ui::RectTransform>())
      textHeight_ = rt->rect().height;
}

void AgreementWindow::onShow() {
  // The kind may come as its number (the update scene) or as the kind itself.
  if (const auto* n = std::any_cast<int>(&data())) type_ = static_cast<AgreementType>(*n);
  // any_cast matches the exact type, so at most one of the two casts succeeds. If neither does,
  // type_ keeps its value, which is ServiceProtocol at first.
  if (const auto* t = std::any_cast<AgreementType>(&data())) type_ = *t;
  if (title_)
    title_->SetText(ZvLib::LanguageManager::getValue(type_ == AgreementType::SecretProtocol ? kSecretTitle
                                                                                            : kServiceTitle));
}

void AgreementWindow::onStart() {
  notes_.clear();
  ZvDict::IDictManager* dict = ZvDict::DictManager::Instance();
  // Generic because the two dictionaries have different row types. Null rows are skipped, so the
  // page count covers only rows that exist.
  auto collect = [this](const auto& rows) {
    for (const auto& row : *rows)
      if (row) notes_.push_back(row->Note());
  };
  if (dict) {
    if (type_ == AgreementType::SecretProtocol)
      collect(dict->getDictList<ZvDict::tDictAgreementSecret>());
    else
      collect(dict->getDictList<ZvDict::tDictAgreement>());
  }
  // With no rows, ShowPage returns at its range check and page_ stays 0, so Prev and Next do
  // nothing either.
  ShowPage(1);
}

void AgreementWindow::ShowPage(int n) {
  if (n < 1 || n > pageCount()) return;
  page_ = n;
  if (pageText_) pageText_->SetText(std::to_string(n) + "/" + std::to_string(pageCount()));
  if (!content_) return;
  content_->SetText(notes_[static_cast<std::size_t>(n - 1)]);
  // Read after SetText, because it depends on the new text. With a template area of 1000, a
  // template text of 900 and a preferred height of 1200, the area becomes 1000 - (900 - 1200) =
  // 1300.
  const float preferred = content_->preferredHeight();
  if (auto* rt = content_->gameObject()->GetComponent<engine::ui::RectTransform>())
    rt->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, preferred);
  // The scroll area shrinks or grows with the page's text.
  if (contentArea_)
    contentArea_->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical,
                                            areaHeight_ - (textHeight_ - preferred));
}

void AgreementWindow::Prev() {
  if (page_ > 1) ShowPage(page_ - 1);
}

void AgreementWindow::Next() {
  if (page_ < pageCount()) ShowPage(page_ + 1);
}
