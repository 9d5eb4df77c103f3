/*
 * Runs the form for giving coins, the tabs with given and received records, and the rows of their
 * tables. Requests leave through BankManager and answers return as events, whose handlers check
 * the payload's type before using it. The form acts on stored values, not on what its fields show:
 * a typed amount is normalised first, and a typed id or a clicked history row only asks for a
 * nickname, whose answer sets the receiver. Both panels hear the same records event, so each looks
 * at the record type and at its own visibility. A busy overlay covers the wait and is hidden by
 * that event.
 */
#include "app/hall/BankWindow.h"

#include <charconv>
#include <cstdio>
#include <set>

#include "app/hall/HallText.h"
#include "config/LanguageManager.h"
#include "data/DataUser.h"
#include "data/MessageBox.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "framework/Utility/Utility.h"
#include "framework/ZvFormat.h"
#include "handlers/HallRequests.h"
#include "handlers/LoginEnums.h"
#include "handlers/LoginRequests.h"
#include "ui/TipsManager.h"
#include "ui/ZvButton.h"

using ZvLib::Extension;

namespace {

void Toast(int key) { ZvLib::TipsManager::Instance()->CreateToast(ZvLib::LanguageManager::getValue(key)); }

// Skips a text the layout lacks, so callers need no test of their own.
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// Each caller in this code tests the pointer before using it.
IBankManager* Bank() { return BankManager::Instance(); }

// Entry i fills GiveExplain i: the required recharge, the largest gift, the smallest gift and the
// fee in percent.
constexpr int kRuleTexts[4] = {200428003, 200428004, 200428005, 200428006};
// The gift confirmation: "Give {0} coins?", "Receiver: {0} (ID {1})", "Fee: {0} coins".
constexpr int kConfirmQuestion = 310078;
constexpr int kConfirmReceiver = 310079;
constexpr int kConfirmFee = 310080;

}  // namespace

// ---- Manager ------------------------------------------------------------------------------

void BankManager::ReqUserNickname(std::uint32_t uin) { ZvPacket::ReqUserInfo().Request(uin); }
void BankManager::ReqPresentCond() { ZvPacket::ReqPresentCond().Request(); }
void BankManager::ReqPresentCoin(std::uint32_t targetUin, std::int64_t coin, const std::string& passwd) {
  ZvPacket::ReqPresentCoin().req(targetUin, coin, passwd);
}
void BankManager::ReqPresentRecord(ZvData::PresentRecodeType type) { ZvPacket::ReqPresentRecord().req(type); }

// Call this before ReqPresentRecord, so that a quick answer finds the overlay already up. The
// records handlers of both panels take it down again.
void BankManager::ShowRecordWait() {
  ZvLib::BusyOverlay::Show(kRecordWait, false, [] { ZvLib::NotifyBox::ShowText(kTimeOutText); });
}

// ---- Giving panel: the rules --------------------------------------------------------------

std::string BankGivePanel::Trim(const std::string& text) {
  const char* ws = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(ws);
  // Text of nothing but whitespace must leave here, since substr throws when its start is npos.
  if (first == std::string::npos) return "";
  // Both ends are inclusive, hence the + 1: in " 12 " first is 1 and last is 2, which gives a
  // length of 2.
  return text.substr(first, text.find_last_not_of(ws) - first + 1);
}

// The rate is in parts of ten thousand, and the division drops the fraction: a rate of 200 on
// 10050 coins gives 201, while a rate of 50 on 150 coins gives 0. The product is taken in 128 bits
// because it can exceed 64.
std::int64_t BankGivePanel::Fee(std::int64_t tax, std::int64_t amount) {
  const __int128 fee = static_cast<__int128>(tax) * amount / 10000;
  // A fee beyond the 64-bit range is held at its limit; a plain cast would change the value.
  if (fee > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  if (fee < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(fee);
}

// Turns typed text into the amount that would really be given, with its fee. Text that is no
// positive number gives an empty Amount. The fee is worked out last, from the limited and rounded
// amount.
BankGivePanel::Amount BankGivePanel::NormaliseAmount(const std::string& text, const Limits& limits) {
  std::string rest = Trim(text);
  // Leading minus signs are dropped, so "-500" counts as 500. If the text holds nothing else,
  // find_first_not_of gives npos and erase empties the string.
  rest.erase(0, rest.find_first_not_of('-'));
  rest.erase(0, rest.find_first_not_of('0'));
  std::int64_t amount = 0;
  const char* end = rest.data() + rest.size();
  auto [p, ec] = std::from_chars(rest.data(), end, amount);
  // Requiring p to reach the end rejects "12a", and ec rejects numbers too large for 64 bits. A
  // minus behind zeros survives the stripping: "0-5" becomes "-5" and fails at amount <= 0.
  if (rest.empty() || ec != std::errc() || p != end || amount <= 0) return {};
  // An amount below the minimum becomes 0 and is not raised to it. The caps then apply in turn:
  // with a maximum of 50000 and 30000 coins owned, 80000 goes to 50000 and then to 30000.
  if (amount < limits.min) amount = 0;
  if (amount > limits.max) amount = limits.max;
  if (amount > limits.coins) amount = limits.coins;
  // Integer division followed by multiplication rounds down to a multiple of CONST_GOLDNUM. It
  // comes after the caps, because a cap need not be such a multiple.
  amount = amount / CONST_GOLDNUM * CONST_GOLDNUM;
  return {amount, Fee(limits.tax, amount)};
}

// Returns the language key of the first failed test, or 0 when the gift may go ahead. Here tax is
// the fee in coins, not the rate.
int BankGivePanel::CheckGive(std::int64_t gold, std::int64_t tax, std::uint32_t selectUin,
                             const std::string& selectNick, std::uint32_t ownUin, std::int64_t coins) {
  if (gold <= 0) return kNoAmount;
  if (selectUin == 0) return kNoReceiver;
  if (selectNick.empty()) return kNoNick;
  if (selectUin == ownUin) return kSelf;
  // The giver pays the fee on top: 10000 coins do not cover a gift of 10000 with a fee of 200. The
  // 128-bit sum cannot overflow, even with a fee held at the 64-bit limit.
  if (static_cast<__int128>(coins) < static_cast<__int128>(gold) + tax) return kTooFewCoins;
  return 0;
}

// Maps the server's result to a language key. Result 0 has a text of its own, while a returned 0
// means that the code has none.
int BankGivePanel::ResultKey(std::int32_t result) {
  switch (result) {
    case 0:
      return 150197;
    case 10000047:
      return 200428008;
    case 10000048:
      return 200428009;
    case 10000049:
      return 200428010;
    case 10000050:
      return kTooFewCoins;
    default:
      return 0;
  }
}

std::string BankGivePanel::ResultText(std::int32_t result) {
  const int key = ResultKey(result);
  // A code without a text is shown as its number, so the player can still report it.
  return key != 0 ? ZvLib::LanguageManager::getValue(key) : "ErrorCode：" + std::to_string(result);
}

std::string BankGivePanel::PercentText(std::int64_t tax) {
  // A rate of 250 gives 2.5. One digit prints "2", which reads back as a different value; two
  // digits print "2.5", which matches and ends the loop.
  const float percent = static_cast<float>(tax) / 10000.f * 100.f;
  char buf[32];
  // The shortest text that reads back as the same single-precision value.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(percent));
    // Nine significant digits are enough to restore any single-precision value, so the loop needs
    // no further fallback.
    if (std::strtof(buf, nullptr) == percent) break;
  }
  return buf;
}

// Keeps the first record of each uin in the order received: records for 7, 9 and 7 leave the first
// two.
std::vector<ZvData::PresentPropsRecordInfo> BankGivePanel::UniqueReceivers(
    const std::vector<ZvData::PresentPropsRecordInfo>& records) {
  std::vector<ZvData::PresentPropsRecordInfo> out;
  std::set<std::uint32_t> seen;
  for (const auto& r : records)
    if (seen.insert(r.uin).second) out.push_back(r);
  return out;
}

// Separates blank text from text that is no id. Both may lack a value, but only blank text sets
// the flag, and the caller may pass null if it does not care.
std::optional<std::uint32_t> BankGivePanel::ParseReceiver(const std::string& text, bool* empty) {
  const std::string id = Trim(text);
  if (empty) *empty = id.empty();
  return hall::ParseU32(id);
}

// ---- Giving panel: the view ---------------------------------------------------------------

void BankGivePanel::onAwake() {
  window_.Reset(Extension::FindChildObj(_transform(), "GiveInfo"));
  // Without the GiveInfo object nothing is wired, and the widget references stay unset; the other
  // methods test them before use.
  if (!window_) return;
  engine::Transform* t = window_->transform();
  userGoldNum_.Reset(Extension::FindChild<engine::ui::Text>(t, "Tips"));
  giveGoldNum_.Reset(Extension::FindChild<engine::ui::InputField>(t, "Number/InputGold"));
  givePerPrice_.Reset(Extension::FindChild<engine::ui::Text>(t, "Service/PerPriceText"));
  inputID_.Reset(Extension::FindChild<engine::ui::InputField>(t, "GiveID/InputID"));
  nickTxt_.Reset(Extension::FindChild<engine::ui::Text>(t, "GiveID/BtnNick/ZvText"));
  btnOn_.Reset(Extension::FindChildObj(t, "GiveID/BtnGiveIDHistory/On"));
  btnOff_.Reset(Extension::FindChildObj(t, "GiveID/BtnGiveIDHistory/Off"));
  for (int i = 0; i < 4; ++i)
    giveExplain_[i].Reset(Extension::FindChild<engine::ui::Text>(t, "GiveExplain" + std::to_string(i)));
  giveIDHistory_.Reset(Extension::FindChildObj(t, "GiveID/GiveIDHistoryList"));
  giveIDHistoryList_.Reset(Extension::FindChild<UITable>(t, "GiveID/GiveIDHistoryList/Viewport/Content"));
  if (giveIDHistoryList_)
    giveIDHistoryList_->SetItemTemplate("UIItem/GiveIDHistoryItem", "GiveIDHistoryItem");
  if (inputID_) inputID_->onEndEdit.AddListener([this](const std::string& s) { OnInputGiveUinSubmit(s); });
  if (giveGoldNum_) giveGoldNum_->onEndEdit.AddListener([this](const std::string& s) { OnInputSubmit(s); });
  btnGive_.Reset(ZvButton::initButton(t, "BtnGive", [this] { OnBtnGiveClick(); }));
  ZvButton::initButton(t, "BtnReset", [this] { OnReset(); });
  ZvButton::initButton(t, "GiveID/BtnGiveIDHistory", [this] { OnBtnIDHistoryClick(); });
  // Closing returns before any request, so this only sets the starting look of the list and its
  // arrow.
  ShowGiveIDHistoryList(false);
}

void BankGivePanel::onStart() {
  // All handlers are registered before the request for the conditions at the end, so its answer
  // cannot be missed.
  Register(Event_UI::recvPresentBarbetteCondNotify,
           ZvLib::OnEventFunc::Of<&BankGivePanel::GiveCondition>(this));
  Register(Event_UI::recvUserInfoNotify, ZvLib::OnEventFunc::Of<&BankGivePanel::OnGetNickname>(this));
  Register(Event_UI::EVT_PRESENT_PROPS_RECORD_RET,
           ZvLib::OnEventFunc::Of<&BankGivePanel::OnSetIDHistoryList>(this));
  Register(Event_UI::EVT_PRESENT_PROPS_RET, ZvLib::OnEventFunc::Of<&BankGivePanel::OnGiveRespone>(this));
  Register(Event_Commen::recvCoinChange, ZvLib::OnEventFunc::Of<&BankGivePanel::OnUpdateCoin>(this));
  ShowCoins();
  OnReset();
  if (IBankManager* bank = Bank()) bank->ReqPresentCond();
}

void BankGivePanel::ShowCoins() {
  SetText(userGoldNum_, std::to_string(ZvData::DataUser::Instance()->coin()));
}

// Clears the visible fields together with the stored values. The give button reads only the stored
// ones, so clearing just the texts would let a receiver or an amount through that is no longer on
// screen.
void BankGivePanel::OnReset() {
  if (inputID_) inputID_->SetTextWithoutNotify("");
  SetText(nickTxt_, "");
  SetText(givePerPrice_, "0");
  if (giveGoldNum_) giveGoldNum_->SetTextWithoutNotify("");
  giveGold_ = giveTax_ = 0;
  selectUin_ = 0;
  selectNick_.clear();
  ShowGiveIDHistoryList(false);
}

// Both the recharge requirement and the fewest coins per gift must hold, whichever of the rules
// and the coin change came last.
void BankGivePanel::RefreshGiveEnable() {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  if (btnGive_) btnGive_->SetEnable(user->totalRechge() >= totalRecharge_ && user->coin() >= minNum_, true);
}

void BankGivePanel::GiveCondition(std::int32_t, const std::any& param) {
  const auto* cond = std::any_cast<ZvData::PresentPropsCondition>(&param);
  if (!cond) return;
  // The field names do not tell their use here: reverse2 serves as the fee rate in parts of ten
  // thousand, and reverse1 as the smallest gift.
  tax_ = cond->reverse2;
  maxNum_ = cond->presentLimitEveryTime;
  minNum_ = cond->reverse1;
  totalRecharge_ = cond->totalRecharge;
  using ZvLib::LanguageManager;
  SetText(giveExplain_[0], ZvLib::FormatText(LanguageManager::getValue(kRuleTexts[0]), cond->totalRecharge));
  SetText(giveExplain_[1],
          ZvLib::FormatText(LanguageManager::getValue(kRuleTexts[1]),
                            GlobalTool::formateMoney(maxNum_, GlobalTool::TypeChinessForShort)));
  SetText(giveExplain_[2], ZvLib::FormatText(LanguageManager::getValue(kRuleTexts[2]), minNum_));
  SetText(giveExplain_[3], ZvLib::FormatText(LanguageManager::getValue(kRuleTexts[3]), PercentText(tax_)));
  // The new limits can switch the give button on or off without any change in coins.
  RefreshGiveEnable();
}

void BankGivePanel::OnUpdateCoin(std::int32_t, const std::any&) {
  ShowCoins();
  RefreshGiveEnable();
  // The entered amount was capped by the old balance, so the form starts over once the balance
  // changes.
  OnReset();
}

void BankGivePanel::OnInputSubmit(const std::string& text) {
  const Amount amount = NormaliseAmount(text, {minNum_, maxNum_, ZvData::DataUser::Instance()->coin(), tax_});
  giveGold_ = amount.gold;
  giveTax_ = amount.tax;
  // Writes the normalised amount back, so the player sees any cap or rounding before pressing the
  // button.
  if (giveGoldNum_) giveGoldNum_->SetTextWithoutNotify(std::to_string(giveGold_));
  SetText(givePerPrice_, std::to_string(giveTax_));
}

void BankGivePanel::OnInputGiveUinSubmit(const std::string& text) {
  bool empty = false;
  const auto id = ParseReceiver(text, &empty);
  // Leaving the field blank is no error: no message appears, and the receiver chosen earlier
  // stays.
  if (empty) return;
  // Text that is no id of a player is an unknown player.
  if (!id) {
    Toast(kUnknownId);
    return;
  }
  // This only asks. The receiver is set in OnGetNickname, once the answer brings both nick and
  // uin.
  if (IBankManager* bank = Bank()) bank->ReqUserNickname(*id);
}

void BankGivePanel::OnGetNickname(std::int32_t, const std::any& param) {
  const auto* info = std::any_cast<ZvData::UserInfo>(&param);
  if (!info) return;
  // An answer without a nick means an unknown player; the receiver chosen earlier is left alone.
  if (info->nick.empty()) {
    Toast(kUnknownId);
  } else {
    SetText(nickTxt_, info->nick);
    selectNick_ = info->nick;
    selectUin_ = info->uin;
    // A history row reaches this handler without any typing, so the id field is filled in here.
    if (inputID_) inputID_->SetTextWithoutNotify(std::to_string(info->uin));
  }
  ShowGiveIDHistoryList(false);
}

void BankGivePanel::OnBtnGiveClick() {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  const int failed = CheckGive(giveGold_, giveTax_, selectUin_, selectNick_, user->uin(), user->coin());
  if (failed != 0) {
    Toast(failed);
    // Only choosing oneself clears the receiver. After other failures the form stays as it is, so
    // the player can correct the one wrong entry.
    if (failed == kSelf) {
      if (inputID_) inputID_->SetTextWithoutNotify("");
      SetText(nickTxt_, "");
      selectUin_ = 0;
      selectNick_.clear();
    }
    return;
  }
  // Coins leave the account for good: the player confirms receiver and amount first. The
  // values are taken now, since a coin change resets the form while the box is open.
  const std::uint32_t uin = selectUin_;
  const std::int64_t gold = giveGold_;
  using ZvLib::NotifyBox;
  // The handler captures plain copies and not the panel, so it does not depend on the panel while
  // the box is open.
  NotifyBox::SetButton(NotifyBox::ButtonType::Confirm, ZvLib::LanguageKeyDefine::OK, [uin, gold] {
    if (IBankManager* bank = Bank()) bank->ReqPresentCoin(uin, gold, "");
  });
  NotifyBox::SetButton(NotifyBox::ButtonType::Cancel, ZvLib::LanguageKeyDefine::Cancel, nullptr);
  NotifyBox::ShowText(ConfirmText(selectNick_, uin, gold, giveTax_));
}

std::string BankGivePanel::ConfirmText(const std::string& nick, std::uint32_t uin, std::int64_t gold,
                                       std::int64_t tax) {
  // The question first, then what the player gives it to and what it costs on top, each line
  // with its label.
  using ZvLib::LanguageManager;
  return ZvLib::FormatText(LanguageManager::getValue(kConfirmQuestion), gold) + "\n" +
         ZvLib::FormatText(LanguageManager::getValue(kConfirmReceiver), nick, uin) + "\n" +
         ZvLib::FormatText(LanguageManager::getValue(kConfirmFee), tax);
}

void BankGivePanel::OnGiveRespone(std::int32_t, const std::any& param) {
  const auto* result = std::any_cast<std::int32_t>(&param);
  // The result must arrive as exactly an int32; any other payload shows nothing. The form is not
  // cleared here, since a coin change does that in OnUpdateCoin.
  if (!result) return;
  ZvLib::NotifyBox::ShowMessage(ResultText(*result), nullptr);
}

void BankGivePanel::OnBtnIDHistoryClick() {
  // Goes by the real visibility rather than a flag of its own; a missing list counts as closed, so
  // the click asks to open it.
  ShowGiveIDHistoryList(!(giveIDHistory_ && giveIDHistory_->activeInHierarchy()));
}

void BankGivePanel::ShowGiveIDHistoryList(bool show) {
  if (btnOff_) btnOff_->SetActive(!show);
  if (btnOn_) btnOn_->SetActive(show);
  if (giveIDHistory_) giveIDHistory_->SetActive(show);
  // The list is made active before the request below, because OnSetIDHistoryList drops records
  // that arrive while it is inactive.
  if (!show) return;
  BankManager::ShowRecordWait();
  if (IBankManager* bank = Bank()) bank->ReqPresentRecord(ZvData::PresentRecodeType::Type_Give_Gold);
}

void BankGivePanel::OnSetIDHistoryList(std::int32_t, const std::any& param) {
  // Any records answer ends the wait, also one for a panel that has since been hidden.
  ZvLib::BusyOverlay::Hide();
  const auto* info = std::any_cast<ZvData::PresentPropsInfo>(&param);
  if (!info || !window_ || !window_->activeInHierarchy()) return;
  if (info->recordType != ZvData::PresentRecodeType::Type_Give_Gold || !giveIDHistoryList_) return;
  // Given gifts asked for by the record tab arrive while the list is closed: a table filled while
  // hidden would not lay itself out again, and opening the list asks afresh anyway.
  if (!giveIDHistory_ || !giveIDHistory_->activeInHierarchy()) return;
  std::vector<std::any> rows;
  // Each row is boxed as PresentPropsRecordInfo, the exact type that GiveIDItemCell::init looks
  // for. The history offers each receiver once, however many gifts went there.
  for (auto& r : UniqueReceivers(info->infoList)) rows.emplace_back(r);
  giveIDHistoryList_->ShowTable(rows, false);
}

// ---- Record panel -------------------------------------------------------------------------

void BankRecordPanel::onAwake() {
  engine::Transform* t = _transform();
  recvTable_.Reset(Extension::FindChild<UITable>(t, "ReceivedView/Content"));
  noRecvTxt_.Reset(Extension::FindChild<engine::ui::Text>(t, "ReceivedView/Text"));
  sendTable_.Reset(Extension::FindChild<UITable>(t, "SendView/Content"));
  noSendTxt_.Reset(Extension::FindChild<engine::ui::Text>(t, "SendView/Text"));
  recvToggle_.Reset(Extension::FindChild<engine::ui::Toggle>(t, "ToggGroup/ToggReceived"));
  sendToggle_.Reset(Extension::FindChild<engine::ui::Toggle>(t, "ToggGroup/ToggSend"));
  if (recvTable_) recvTable_->SetItemTemplate("UIItem/BankGiveRecordCell", "RecvRecordCell");
  if (sendTable_) sendTable_->SetItemTemplate("UIItem/BankGiveRecordCell", "SendRecordCell");
  engine::Ref<engine::SceneObject> recvView(Extension::FindChildObj(t, "ReceivedView"));
  engine::Ref<engine::SceneObject> sendView(Extension::FindChildObj(t, "SendView"));
  // Each tab shows its own view.
  auto ask = [recvView, sendView](bool on, ZvData::PresentRecodeType type) {
    // The toggle being switched off reports here as well; only the one switched on may change the
    // view and send a request.
    if (!on) return;
    const bool give = type == ZvData::PresentRecodeType::Type_Give_Gold;
    if (recvView) recvView->SetActive(!give);
    if (sendView) sendView->SetActive(give);
    BankManager::ShowRecordWait();
    if (IBankManager* bank = Bank()) bank->ReqPresentRecord(type);
  };
  if (recvToggle_)
    recvToggle_->onValueChanged.AddListener(
        [ask](bool on) { ask(on, ZvData::PresentRecodeType::Type_Receive_Gold); });
  if (sendToggle_)
    sendToggle_->onValueChanged.AddListener(
        [ask](bool on) { ask(on, ZvData::PresentRecodeType::Type_Give_Gold); });
}

void BankRecordPanel::onStart() {
  // Both placeholder texts show until records arrive, and OnSetData then decides for the type that
  // was answered.
  for (auto* text : {noRecvTxt_.get(), noSendTxt_.get()})
    if (text) text->gameObject()->SetActive(true);
  Register(Event_UI::EVT_PRESENT_PROPS_RECORD_RET, ZvLib::OnEventFunc::Of<&BankRecordPanel::OnSetData>(this));
  BankManager::ShowRecordWait();
  if (IBankManager* bank = Bank()) bank->ReqPresentRecord(ZvData::PresentRecodeType::Type_Receive_Gold);
}

void BankRecordPanel::OnSetData(std::int32_t, const std::any& param) {
  ZvLib::BusyOverlay::Hide();
  const auto* info = std::any_cast<ZvData::PresentPropsInfo>(&param);
  // Records that arrive while this panel is hidden are dropped, but the overlay has already been
  // taken down above.
  if (!info || !sceneObject()->activeInHierarchy()) return;
  UITable* table = nullptr;
  engine::ui::Text* none = nullptr;
  // The answer's own type picks the table, not the tab that is open, so a late answer for the
  // other tab still lands in the right place.
  if (info->recordType == ZvData::PresentRecodeType::Type_Give_Gold) {
    table = sendTable_.get();
    none = noSendTxt_.get();
  } else if (info->recordType == ZvData::PresentRecodeType::Type_Receive_Gold) {
    table = recvTable_.get();
    none = noRecvTxt_.get();
  } else {
    return;
  }
  // Clearing comes first because an empty answer skips ShowTable, and the old rows would otherwise
  // remain beside the placeholder.
  if (table) table->Clear();
  if (!info->infoList.empty() && table) {
    std::vector<std::any> rows(info->infoList.begin(), info->infoList.end());
    table->ShowTable(rows, false);
  }
  if (none) none->gameObject()->SetActive(info->infoList.empty());
}

// ---- Rows ---------------------------------------------------------------------------------

void GiveIDItemCell::onAwake() {
  // The id is the label of the row's button, which covers the whole row.
  idTxt_.Reset(Extension::FindChild<engine::ui::Text>(_transform(), "BtnBack/Text"));
  // A click takes the same path as a typed id: it asks for the nickname, and OnGetNickname then
  // sets the receiver and closes the list.
  ZvButton::initButton(_transform(), "BtnBack", [this] {
    if (!data_) return;
    if (IBankManager* bank = Bank()) bank->ReqUserNickname(data_->uin);
  });
}

// Keeps its own copy of the record. A payload of another type empties data_, so a row filled again
// cannot act on its former record.
void GiveIDItemCell::init(const std::any& data) {
  const auto* r = std::any_cast<ZvData::PresentPropsRecordInfo>(&data);
  data_ = r ? std::optional(*r) : std::nullopt;
}

void GiveIDItemCell::show() {
  if (data_) SetText(idTxt_, std::to_string(data_->uin));
}

std::string GiveRecordItemCell::TimeText(std::uint32_t seconds) {
  const std::tm tm = ZvLib::Utility::DateTimeTool::UnixTimestampToDateTime(seconds);
  // The format yields 19 characters for a four-digit year, such as 2001-02-03 04:05:06, so 32
  // bytes leave room for the terminator.
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

void GiveRecordItemCell::onAwake() {
  engine::Transform* t = _transform();
  nick_.Reset(Extension::FindChild<engine::ui::Text>(t, "Nick"));
  idTxt_.Reset(Extension::FindChild<engine::ui::Text>(t, "ID"));
  goldTxt_.Reset(Extension::FindChild<engine::ui::Text>(t, "Count"));
  timeTxt_.Reset(Extension::FindChild<engine::ui::Text>(t, "Time"));
  recvTxt_.Reset(Extension::FindChildObj(t, "Receive"));
  sendTxt_.Reset(Extension::FindChildObj(t, "Give"));
}

void GiveRecordItemCell::init(const std::any& data) {
  const auto* r = std::any_cast<ZvData::PresentPropsRecordInfo>(&data);
  data_ = r ? std::optional(*r) : std::nullopt;
}

void GiveRecordItemCell::show() {
  // Without a record the row's texts and marks stay as they were.
  if (!data_) return;
  SetText(nick_, data_->nick);
  SetText(idTxt_, "ID:" + std::to_string(data_->uin));
  SetText(goldTxt_, std::to_string(data_->num));
  SetText(timeTxt_, TimeText(data_->time));
  const bool give = data_->recordType == ZvData::PresentRecodeType::Type_Give_Gold;
  const bool recv = data_->recordType == ZvData::PresentRecodeType::Type_Receive_Gold;
  // A record of neither type leaves both direction marks untouched instead of hiding them.
  if (!give && !recv) return;
  if (sendTxt_) sendTxt_->SetActive(give);
  if (recvTxt_) recvTxt_->SetActive(recv);
}
