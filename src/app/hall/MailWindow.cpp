/*
 * Carries mail from the server's records to the screen and the reward claim back. MailManager
 * turns records into items of the shared DataMail list and announces a new list by event;
 * MailWindow answers by rebuilding its table and opening the first mail. Opening sends a read
 * request, and its answer travels by a second event to MailInfoPanel, which shows the text and
 * reward slots. The panel's button claims the reward and removes the mail locally; the claim's
 * answer then fetches a fresh list, so the server has the last word.
 */
#include "app/hall/MailWindow.h"

#include "app/hall/HallText.h"
#include "config/LanguageManager.h"
#include "data/DataUser.h"
#include "data/ItemsManager.h"
#include "data/MessageBox.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/ZvDebug.h"
#include "framework/ZvFormat.h"
#include "handlers/HallRequests.h"
#include "ui/RedDotManager.h"
#include "ui/UITools.h"
#include "ui/ZvButton.h"
#include "ui/ZvText.h"

using ZvLib::Extension;

namespace {

// Keeps empty parts and returns at least one: "a;;b" gives "a", "" and "b", a trailing separator
// adds an empty last part, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

// ---- Manager ------------------------------------------------------------------------------

void MailManager::RegisterService() {
  ZvLib::ServiceSource<IMailManager>::Set(
      []() -> IMailManager* { return static_cast<MailManager*>(Instance()); },
      []() -> IMailManager* {
        // Looking for the manager without creating it: null as long as nobody has used it.
        return IsCreatedInstance() ? static_cast<MailManager*>(Instance()) : nullptr;
      });
}

void MailManager::SendMailListReq() { ZvPacket::ReqMailList().req(); }
void MailManager::SendMailRewardReq(std::int32_t mailId) { ZvPacket::ReqMailReward().req(mailId); }
void MailManager::SendReadMailReq(std::uint32_t mailId) { ZvPacket::ReqReadMail().req(mailId); }

// Only adds to DataMail. Clearing first, sending the list event and updating the badge are left to
// the callers, which differ in what they need.
void MailManager::Append(const std::vector<FishStructs::NewMailInfo>& mailList) {
  ZvData::DataMail* data = ZvData::DataMail::Instance();
  for (const FishStructs::NewMailInfo& record : mailList) {
    auto item = std::make_shared<ZvData::MailItem>();
    item->mailId = record.mail_id;
    switch (record.mail_type) {
      case static_cast<std::int32_t>(ZvData::MailType::GiveCoin):
      case static_cast<std::int32_t>(ZvData::MailType::RechargeRecoup):
        item->mailType = static_cast<ZvData::MailType>(record.mail_type);
        // System mails carry language keys in place of their texts.
        item->senderName = ZvLib::LanguageManager::getValue(std::string_view(record.sender_name));
        item->title = ZvLib::LanguageManager::getValue(std::string_view(record.title));
        break;
      // Other type numbers are folded into Unknow, so the number itself is not kept, and their
      // texts are shown as they came.
      default:
        item->mailType = ZvData::MailType::Unknow;
        item->senderName = record.sender_name;
        item->title = record.title;
    }
    item->sendTime = record.send_time;
    data->AddMail(item);
  }
}

// Reads the count from DataMail, so it has to run after the list was changed.
void MailManager::PushBadge() {
  ZvLib::RedDotManager::Instance()->SendEvent(
      RedDotType::MailButton, ZvData::DataMail::Instance()->GetMailCount() > 0, 0, RedDotGroup::Mail);
}

// A full replacement: without the Clear, mails the server no longer lists would stay and the
// others would appear twice. The event follows the filling because MailWindow::RefreshUI reads
// DataMail when it arrives.
void MailManager::SetMailList(const std::vector<FishStructs::NewMailInfo>& mailList) {
  ZvData::DataMail::Instance()->Clear();
  Append(mailList);
  ZvLib::EventSystem::SendEvent(Event_UI::recvMailList);
  PushBadge();
}

// Adds to the list and updates the badge but sends no recvMailList, so an open window keeps its
// rows and selection until the next list event.
void MailManager::OnRecvNewMail(const std::vector<FishStructs::NewMailInfo>& mailList) {
  Append(mailList);
  PushBadge();
}

void MailManager::OnRecvReadMailRsp(const ZvData::CurrentMailInfo& info) {
  ZvLib::EventSystem::SendEvent(Event_UI::recvReadMail, info);
}

void MailManager::OnRecvMailRewardRsp(std::int32_t result) {
  // Zero stands for "no message": a result that is neither Success nor Fail shows no box.
  int key = 0;
  if (result == static_cast<std::int32_t>(MailRewardResult::Success)) key = kRewardOkText;
  if (result == static_cast<std::int32_t>(MailRewardResult::Fail)) key = kRewardFailText;
  if (key != 0) {
    ZvLib::NotifyBox::SetButton(ZvLib::NotifyBox::ButtonType::Confirm, ZvLib::LanguageKeyDefine::OK, nullptr);
    ZvLib::NotifyBox::ShowText(key);
  }
  // Asked for after any result. The panel has already removed the mail locally, so after a failed
  // claim this brings it back if the server still lists it.
  SendMailListReq();
}

std::string MailManager::TransformTimeInfo(const std::string& t) {
  // Cuts by position only: YYYYMMDDhhmmss becomes "YYYY.MM.DD hh:mm:ss". A text under 14
  // characters gives an empty label, as substr would throw when starting past the end; characters
  // after the 14th are ignored.
  if (t.size() < 14) return "";
  return t.substr(0, 4) + "." + t.substr(4, 2) + "." + t.substr(6, 2) + " " + t.substr(8, 2) + ":" +
         t.substr(10, 2) + ":" + t.substr(12, 2);
}

// ---- Window -------------------------------------------------------------------------------

void MailWindow::OnInitView() {
  WindowBase::OnInitView();
  engine::Transform* t = windowPart() ? windowPart()->transform() : _transform();
  goNonMailNotify_.Reset(Extension::FindChildObj(t, "NonMailNotify"));
  goMailInfoPanel_.Reset(Extension::FindChildObj(t, "MailInfoPanel"));
  toggleGroup_.Reset(Extension::FindChild<engine::ui::ToggleGroup>(t, "MailList/Content"));
  tableList_.Reset(Extension::FindChild<UITable>(t, "MailList/Content"));
  if (tableList_) tableList_->SetItemTemplate("UIItem/MailItem", "MailItem");
}

void MailWindow::onShow() {
  WindowBase::onShow();
  // Forgotten on each show. Otherwise OpenMail would take the first mail for already open and not
  // ask for its content again.
  openMail_.reset();
  // Both listeners are in place before the list is requested.
  Register(Event_UI::recvMailList, ZvLib::OnEventFunc::Of<&MailWindow::RefreshUI>(this));
  Register(Event_UI::recvReadMail, ZvLib::OnEventFunc::Of<&MailWindow::ReadMail>(this));
  if (IMailService* mail = MailManager::Instance()) mail->SendMailListReq();
}

void MailWindow::OpenMail(std::uint32_t mailId) {
  // Opening a mail can be asked twice, by RefreshUI and by the row's toggle, and this lets only
  // one request through. An empty openMail_ equals no id, so the first call passes.
  if (openMail_ == mailId) return;
  openMail_ = mailId;
  if (IMailService* mail = MailManager::Instance()) mail->SendReadMailReq(mailId);
}

void MailWindow::RefreshUI(std::int32_t, const std::any&) {
  if (!tableList_) return;
  tableList_->Clear();
  const auto list = ZvData::DataMail::Instance()->GetMailList();
  if (list.empty()) {
    if (goNonMailNotify_) goNonMailNotify_->SetActive(true);
    tableList_->gameObject()->SetActive(false);
    return;
  }
  if (goNonMailNotify_) goNonMailNotify_->SetActive(false);
  tableList_->gameObject()->SetActive(true);
  // Chosen before the table is built, since a row reads its mail's isSelected while it is being
  // shown.
  ZvData::DataMail::Instance()->SetSelectedMailItem(list.front()->mailId);
  std::vector<std::any> rows;
  for (const auto& mail : list) {
    // A row receives nothing but its mail, so the toggle group travels inside the item.
    mail->toggleGroup = toggleGroup_;
    rows.emplace_back(mail);
  }
  tableList_->ShowTable(rows, false);
  // Does not rely on the selected row's toggle reporting a change; if it did, this call returns
  // early.
  OpenMail(list.front()->mailId);
}

void MailWindow::ReadMail(std::int32_t, const std::any& param) {
  // The pointer form of any_cast gives null on another type instead of throwing. The sender must
  // pass exactly a CurrentMailInfo, as OnRecvReadMailRsp does.
  const auto* info = std::any_cast<ZvData::CurrentMailInfo>(&param);
  if (!info || !goMailInfoPanel_) return;
  if (auto* panel = goMailInfoPanel_->GetComponent<MailInfoPanel>()) panel->ShowMailInfo(*info);
}

// ---- Row ----------------------------------------------------------------------------------

void MailItemPanel::onAwake() {
  engine::Transform* t = _transform();
  title_.Reset(Extension::FindChild<engine::ui::Text>(t, "MailTitle"));
  sender_.Reset(Extension::FindChild<engine::ui::Text>(t, "senderLabel"));
  time_.Reset(Extension::FindChild<engine::ui::Text>(t, "TimeLabel"));
  toggle_.Reset(sceneObject()->GetComponent<engine::ui::Toggle>());
  if (toggle_) toggle_->onValueChanged.AddListener([this](bool on) { OnToggChange(on); });
}

void MailItemPanel::init(const std::any& data) {
  // The type must match exactly what RefreshUI puts into its rows, a shared_ptr to MailItem.
  // Otherwise data_ becomes null and show() leaves the row untouched.
  const auto* mail = std::any_cast<std::shared_ptr<ZvData::MailItem>>(&data);
  data_ = mail ? *mail : nullptr;
}

void MailItemPanel::show() {
  if (!data_) return;
  // Inactive while it is being filled, and active again once texts and toggle are set.
  sceneObject()->SetActive(false);
  if (title_) title_->SetText(data_->title);
  if (sender_) sender_->SetText(data_->senderName);
  if (time_) time_->SetText(MailManager::TransformTimeInfo(data_->sendTime));
  if (toggle_) {
    toggle_->SetIsOn(data_->isSelected);
    toggle_->SetGroup(data_->toggleGroup.get());
  }
  sceneObject()->SetActive(true);
}

void MailItemPanel::OnToggChange(bool isOn) {
  // Moving the selection can report both the row switched off and the row switched on; only the
  // latter opens a mail.
  if (!isOn || !data_) return;
  ZvData::DataMail::Instance()->SetSelectedMailItem(data_->mailId);
  // Goes through the window where there is one, so that its check for the already open mail
  // applies. A row outside a MailWindow sends the request itself.
  if (auto* window = sceneObject()->GetComponentInParent<MailWindow>())
    window->OpenMail(data_->mailId);
  else if (IMailService* mail = MailManager::Instance())
    mail->SendReadMailReq(data_->mailId);
}

// ---- Detail panel -------------------------------------------------------------------------

const char* MailInfoPanel::ItemAtlas(std::uint32_t itemId) {
  return itemId == kGunItem ? "Atlas/GameScene/Gun" : "Atlas/Shop/Shop";
}

std::vector<MailInfoPanel::RewardSlot> MailInfoPanel::RewardSlots(std::int64_t coin, std::int64_t money,
                                                                  std::int64_t ticket,
                                                                  const std::string& items,
                                                                  std::vector<std::string>* errors) {
  // An itemId of 0 marks a currency slot with a fixed sprite; ShowMailInfo tells the two kinds
  // apart by it. Coin 100 with items "12:5;30:1" gives three slots: the gold icon with "100", item
  // 12 with "5" and item 30 with "1".
  std::vector<RewardSlot> slots;
  if (coin != 0) slots.push_back({"Icon_Gold", std::to_string(coin), 0});
  if (ticket != 0) slots.push_back({"Icon_Lottery", std::to_string(ticket), 0});
  if (money != 0) slots.push_back({"Icon_Diamonds", std::to_string(money), 0});
  // Both an empty text and "0" mean that there are no items.
  if (items.empty() || items == "0") return slots;
  for (const std::string& part : Split(items, ';')) {
    // Currencies count towards the limit too, so they leave less room for items. The first item
    // that does not fit is reported with the whole text, and the rest are dropped.
    if (slots.size() >= static_cast<std::size_t>(ITEM_COUNT)) {
      if (errors) errors->push_back(ZvLib::FormatText("Item = {0} Outof Range", items));
      break;
    }
    const auto pieces = Split(part, ':');
    // A part must be "id:count". A bare "12", or the empty part after a trailing ";", is reported
    // and skipped while later parts still count.
    if (pieces.size() != 2) {
      if (errors) errors->push_back(ZvLib::FormatText("ItemName = {0} is error formate", part));
      continue;
    }
    // An id that is not a plain 32-bit number is dropped without an error line. The count stays
    // text and is shown unchecked.
    if (auto id = hall::ParseU32(pieces[0])) slots.push_back({"", pieces[1], *id});
  }
  return slots;
}

void MailInfoPanel::onAwake() {
  engine::Transform* t = _transform();
  window_.Reset(Extension::FindChildObj(t, "Window"));
  btnSure_.Reset(ZvButton::initButton(t, "Window/BtnSure", [this] { OnBtnSureClick(); }));
  txtMailInfo_.Reset(Extension::FindChild<engine::ui::Text>(t, "Window/MailInfoLabel"));
  InitGoRewardList();
  // Needs the slot list collected just before.
  HideReward();
  if (window_) window_->SetActive(false);
}

void MailInfoPanel::InitGoRewardList() {
  // Emptied first so that a repeated call does not list slots twice. A missing node is left out,
  // which moves the later ones forward: an index here is a place in the list, not the node's
  // number.
  goNormalRewardList_.clear();
  for (int i = 0; i < ITEM_COUNT; ++i)
    if (engine::SceneObject* slot =
            Extension::FindChildObj(_transform(), "Window/NormalReward/NormalReward" + std::to_string(i)))
      goNormalRewardList_.emplace_back(slot);
}

void MailInfoPanel::HideReward() {
  for (auto& slot : goNormalRewardList_)
    if (slot) slot->SetActive(false);
}

void MailInfoPanel::ShowMailInfo(const ZvData::CurrentMailInfo& info) {
  // Numbers each showing, so a late item answer can be matched to its mail: one asked for during
  // showing 1 finds 2 here once another mail is up, and draws nothing.
  ++shown_;
  if (window_) window_->SetActive(true);
  // The previous mail may have used more slots than this one will.
  HideReward();
  mailInfo_ = info;
  if (txtMailInfo_)
    txtMailInfo_->SetText(ZvLib::LanguageManager::getValue(kGreeting) + ZvData::DataUser::Instance()->nick() +
                          ":\n     " + info.content);
  const bool rewards = info.coin != 0 || info.money != 0 || info.ticket != 0 || !info.items.empty();
  std::vector<std::string> errors;
  const auto slots = RewardSlots(info.coin, info.money, info.ticket, info.items, &errors);
  for (const std::string& line : errors) ZvLib::ZvDebug::Error(line);
  // Bounded by both lists, because the template may hold fewer slot nodes than there are rewards.
  for (std::size_t i = 0; i < slots.size() && i < goNormalRewardList_.size(); ++i) {
    engine::SceneObject* slot = goNormalRewardList_[i].get();
    if (!slot) continue;
    slot->SetActive(true);
    if (auto* count = Extension::FindChild<engine::ui::Text>(slot->transform(), "ZvText"))
      count->SetText(slots[i].count);
    engine::Ref<engine::ui::Image> image(slot->GetComponent<engine::ui::Image>());
    if (slots[i].itemId == 0) {
      if (image) ImageEx::setPic(image.get(), kCommonAtlas, slots[i].sprite);
      continue;
    }
    // The answer may come after this loop has ended, so the callback gets copies of the id and the
    // showing's number, not references. The count is already visible by then; only the picture
    // waits.
    const std::uint32_t itemId = slots[i].itemId;
    const std::uint64_t shown = shown_;
    engine::Ref<MailInfoPanel> self(this);
    ZvLib::ItemsManager::Instance()->GetBackpackItemFromServer(
        itemId, [self, image, shown, itemId](const std::shared_ptr<ZvLib::ItemInfoModel>& def) {
          // The slot may since show another mail, or be gone.
          if (!self || self->shown_ != shown || !image || !def) return;
          ImageEx::setPic(image.get(), ItemAtlas(itemId), def->pngUrl);
        });
  }
  if (btnSure_)
    if (auto* label = Extension::FindChild<engine::ui::Text>(btnSure_->transform(), "Text")) {
      // The template's keyed word starts on the first frame the button is shown, which comes
      // after the first mail is put here: it must not put its word back over this one.
      if (auto* keyed = dynamic_cast<ZvText*>(label)) keyed->isMultiLanguage = false;
      label->SetText(
          ZvLib::LanguageManager::getValue(rewards ? kClaimText : ZvLib::LanguageKeyDefine::Confirm));
    }
}

void MailInfoPanel::OnBtnSureClick() {
  // Copied because the list event below can lead to another mail being shown, which replaces
  // mailInfo_. The request is sent for a mail without rewards as well, where the button merely
  // reads as a confirmation.
  const std::int32_t id = mailInfo_.id;
  if (IMailService* mail = MailManager::Instance()) mail->SendMailRewardReq(id);
  if (window_) window_->SetActive(false);
  if (auto* window = sceneObject()->GetComponentInParent<MailWindow>()) window->DetailHidden();
  // Must precede the event: RefreshUI rebuilds from DataMail and would otherwise list this mail
  // again. It then opens the first remaining mail, whose answer shows the panel once more.
  ZvData::DataMail::Instance()->RemoveMail(id);
  ZvLib::EventSystem::SendEvent(Event_UI::recvMailList);
}
