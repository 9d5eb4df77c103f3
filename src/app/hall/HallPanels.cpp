/*
 * Fills the hall's button bar, top bar and room list from the shared data singletons and reacts to
 * their change events. Each panel finds its child nodes by name in onAwake and tolerates a missing
 * one, so a template may leave nodes out. onStart then does the work that needs those nodes. The
 * room list keeps asking the server for rooms and redraws its entries on each answer. Room clicks,
 * the start button and a new account's first entry all end in the join-game service.
 */
#include "app/hall/HallPanels.h"

#include <limits>

#include "app/hall/JoinGameManager.h"
#include "config/LanguageManager.h"
#include "data/DataUser.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "framework/ZvDebug.h"
#include "framework/ZvFormat.h"
#include "handlers/HallRequests.h"
#include "handlers/LoginEnums.h"
#include "platform/eventlog/EventLog.h"
#include "ui/RedDotManager.h"
#include "ui/UITools.h"
#include "ui/ZvButton.h"
#include "ui/ZvText.h"

using ZvLib::Extension;

namespace {

// Asked for anew at each use rather than kept; it can be null, so callers test it.
IJoinGameManager* Join() { return ZvLib::ServiceSource<IJoinGameManager>::Get(); }

std::string Short(std::int64_t value) {
  return GlobalTool::formateMoney(value, GlobalTool::TypeChinessForShort);
}

void Open(const char* window) {
  WindowManager::AddWindow<WindowBase>(window, "", CreateWinMode::CloseCurWin, true, true);
}

// The level format with one placeholder.
constexpr int kLevelText = 171030041;

}  // namespace

// ---- Button bar ---------------------------------------------------------------------------

const HallButtonList::Row HallButtonList::kRows[9] = {
    {"btnRank", false, SwitchDefine::RANK_BUTTON, "RankWindow"},
    {"btnSetting", true, SwitchDefine::None, "SettingWindow"},
    {"btnHelp", true, SwitchDefine::None, "HelpWindow"},
    {"btnNotice", true, SwitchDefine::NOTICE, "NoticeWindow"},
    {"btnStart", false, SwitchDefine::None, nullptr},
    {"btnShop", true, SwitchDefine::SHOP_BUTTON, "MallWindow"},
    {"btnMail", true, SwitchDefine::MAIL_BUTTON, "MailWindow"},
    {"btnReport", true, SwitchDefine::REPORT_MANAGER, "ReportWindow"},
    {"btnBank", true, SwitchDefine::BANK, "BankWindow"},
};

// Sorts the child buttons by node name into two maps for onStart. A MainButton goes only into
// mainButtons_, so a row of kRows whose `main` does not match the node's component finds nothing
// and is skipped.
void HallButtonList::onAwake() {
  for (ZvButton* button : sceneObject()->GetComponentsInChildren<ZvButton>(true)) {
    // The bar's own object must not be hidden along with its buttons.
    if (button->gameObject() == sceneObject()) continue;
    const std::string& name = button->gameObject()->GetName();
    // Hidden until onStart decides. A button that has no row in kRows is not shown again here.
    button->gameObject()->SetActive(false);
    if (auto* main = dynamic_cast<MainButton*>(button))
      mainButtons_[name].Reset(main);
    else
      plainButtons_[name].Reset(button);
  }
}

void HallButtonList::onStart() {
  ZvData::DataSwitch* switches = ZvData::DataSwitch::Instance();
  for (const Row& row : kRows) {
    ZvButton* button = nullptr;
    if (row.main) {
      auto it = mainButtons_.find(row.node);
      if (it == mainButtons_.end() || !it->second) continue;
      it->second->initPanel(row.window);
      button = it->second.get();
    } else {
      auto it = plainButtons_.find(row.node);
      if (it == plainButtons_.end() || !it->second) continue;
      button = it->second.get();
      // A row with no window is the quick-start button, which enters a room instead of opening a
      // window.
      if (row.window) {
        const std::string window = row.window;
        button->SetOnClickFunc([window] { Open(window.c_str()); });
      } else {
        button->SetOnClickFunc([] {
          if (IJoinGameManager* join = Join()) join->fastJoinGame();
        });
      }
    }
    // Rows flagged None have no switch and are shown in every case.
    const bool shown = row.flag == SwitchDefine::None || switches->SwitchFlag(row.flag, false);
    button->gameObject()->SetActive(shown);
    if (std::string_view(row.node) == "btnMail")
      ZvLib::RedDotManager::Instance()->CreateRecver(RedDotType::MailButton, button->transform(),
                                                     RedDotGroup::Mail);
  }
  // Sent once, after the whole bar has its final visibility. The red dot request comes last, when
  // the mail button's receiver already exists to take the answer.
  ZvLib::EventSystem::SendEvent(Event_UI::OnButtonActiveChange);
  ZvLib::RedDotManager::Instance()->ReqRedDotInfo();
}

// ---- Top bar ------------------------------------------------------------------------------

float HallTopPanel::ExpFill(std::uint64_t exp, std::uint64_t totalExp) {
  // Both values are cast before dividing, since integer division would give 0 until the bar is
  // full: 50 of 200 gives 0.25. The result is not capped, so 300 of 200 gives 1.5.
  return totalExp == 0 ? 0.f : static_cast<float>(exp) / static_cast<float>(totalExp);
}

void HallTopPanel::onAwake() {
  engine::Transform* t = _transform();
  head_.Reset(Extension::FindChild<engine::ui::Image>(t, "UserInfo/PortraitBG/Head/CustomHead"));
  nick_.Reset(Extension::FindChild<engine::ui::Text>(t, "UserInfo/UserName"));
  level_.Reset(Extension::FindChild<engine::ui::Text>(t, "UserInfo/UserLevel/UserLevel"));
  coin_.Reset(Extension::FindChild<engine::ui::Text>(t, "TopList/GoldCoin/Coin"));
  levelSlider_.Reset(Extension::FindChild<engine::ui::Slider>(t, "UserInfo/UserLevel"));
  // Blank until Refresh runs in onStart, so no template text shows as user data.
  for (engine::ui::Text* text : {nick_.get(), level_.get(), coin_.get()})
    if (text) text->SetText("");
  // This node carries the slider and is the parent of the level text, so hiding it hides both.
  // Refresh sets their values but does not show the node.
  if (engine::SceneObject* level = Extension::FindChildObj(t, "UserInfo/UserLevel")) level->SetActive(false);
  ZvButton::initButton(t, "UserInfo/PortraitBG", [] { Open("AccountWindow"); });
  ZvButton::initButton(
      t, "TopList/GoldCoin/btnAdd",
      [] {
        // Tracking is optional: with no tracker the shop window still opens.
        if (ZvLib::ITrackEventManager* tracker = ZvLib::TrackEventManager::Instance())
          tracker->TrackEventSimple(kAddCoinTrackEvent);
        Open("MallWindow");
      },
      ZvData::DataSwitch::Instance()->SwitchFlag(SwitchDefine::SHOP_BUTTON, false));
  Register(Event_Commen::recvUpdateAccountInfo, ZvLib::OnEventFunc::Of<&HallTopPanel::OnAccount>(this));
  Register(Event_Commen::recvCoinChange, ZvLib::OnEventFunc::Of<&HallTopPanel::OnCoin>(this));
  Register(Event_Hall::recUserHead, ZvLib::OnEventFunc::Of<&HallTopPanel::OnHead>(this));
}

void HallTopPanel::onStart() { Refresh(); }

// Also the handler's work for an account change, so it must stay repeatable. With IsLevelText, a
// template field, level 7 is put into the language text's placeholder; without it the label is
// just "7".
void HallTopPanel::Refresh() {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  if (nick_) nick_->SetText(user->nick());
  RefreshCoin();
  if (level_)
    level_->SetText(IsLevelText
                        ? ZvLib::FormatText(ZvLib::LanguageManager::getValue(kLevelText), user->level())
                        : std::to_string(user->level()));
  // Set without notifying, so listeners of the slider do not take this for user input.
  if (levelSlider_) levelSlider_->SetValueWithoutNotify(ExpFill(user->exp(), user->totalExp()));
  RefreshHead();
}

void HallTopPanel::RefreshCoin() {
  if (coin_) coin_->SetText(Short(ZvData::DataUser::Instance()->coin()));
}

void HallTopPanel::RefreshHead() {
  if (!head_) return;
  const std::string& pic = ZvData::DataUser::Instance()->pic();
  // The marks are searched for anywhere in the text, and "http" covers https too. Anything else,
  // an empty text included, is tried as a sprite name in the head atlas, with the system head as
  // the fallback.
  if ((!pic.empty() && pic.find("http") != std::string::npos) || pic.find("file://") != std::string::npos)
    ImageEx::SetCdnImage(head_.get(), pic, true, true);
  else if (!ImageEx::setPic(head_.get(), kHeadAtlas, pic))
    ImageEx::setPic(head_.get(), kHeadAtlas, kSystemHead);
}

// ---- Room list ----------------------------------------------------------------------------

std::string RoomListItem::LimitText(std::int64_t minGold, std::int64_t maxGold) {
  const bool noMax = maxGold == 0 || maxGold == std::numeric_limits<std::int64_t>::max();
  // Both ends open must be tested first, or 0 and 0 would fall into the next line and show an
  // upper limit of 0. Limits 0 and 5000 show only "≤", 1000 and 0 only "≥", and 1000 and 5000 a
  // range.
  if (minGold == 0 && noMax) return "0";
  if (minGold == 0) return ZvLib::FormatText("≤{0}", Short(maxGold));
  if (noMax) return ZvLib::FormatText("≥{0}", Short(minGold));
  return ZvLib::FormatText("{0}-{1}", Short(minGold), Short(maxGold));
}

void RoomListItem::onAwake() {
  // SetRoom calls this too, possibly before the engine does. A second run would set up the button
  // again and hide a limit text already shown.
  if (awake_) return;
  awake_ = true;
  ZvButton::initButton(_transform(), "back", [this] { Click(); });
  limit_.Reset(Extension::FindChild<ZvText>(_transform(), "back/GoldLimit/Text"));
  if (limit_) limit_->gameObject()->SetActive(false);
}

void RoomListItem::SetRoom(std::shared_ptr<ZvData::RoomItem> room) {
  // The list panel may hand over a room before this entry was awakened, and limit_ must be found
  // by then.
  onAwake();
  room_ = std::move(room);
  sceneObject()->SetActive(room_ != nullptr);
  if (!room_ || !limit_) return;
  limit_->SetText(LimitText(room_->minGoldLimit, room_->maxGoldLimit));
  limit_->gameObject()->SetActive(true);
}

void RoomListItem::Click() {
  if (!room_) return;
  ZvLib::ZvDebug::DebugF("roomd id = {0}", room_->id);
  if (IJoinGameManager* join = Join()) join->joinGame(room_->id);
}

void HallRoomListPanel::onAwake() {
  for (int i = 0; i < 4; ++i) {
    // Nodes are numbered from 1: items_[0] is RoomItem1 and items_[3] is RoomItem4. All are hidden
    // until a list arrives.
    auto* item = Extension::FindChild<RoomListItem>(_transform(), "RoomItem" + std::to_string(i + 1));
    items_[i].Reset(item);
    if (item) item->SetRoom(nullptr);
  }
}

void HallRoomListPanel::onStart() {
  // Listening starts before the first request, which has no delay, so its answer is not missed.
  Register(Event_Hall::recvRoomList, ZvLib::OnEventFunc::Of<&HallRoomListPanel::OnRoomList>(this));
  InvokeRepeating([] { ZvPacket::ReqRoomList().getList(ZvData::ROOM_TYPE::Normal); }, 0.f, kRefreshSeconds);
}

void HallRoomListPanel::OnRoomList(std::int32_t, const std::any&) {
  auto rooms =
      ZvData::DataRoomList::Instance()->getRoomList(static_cast<std::int32_t>(ZvData::ROOM_TYPE::Normal));
  // Entries beyond a shorter list are hidden, so no stale room stays clickable.
  for (std::size_t i = 0; i < 4; ++i)
    if (items_[i]) items_[i]->SetRoom(i < rooms.size() ? rooms[i] : nullptr);
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  if (user->isNewUser()) {
    // Cleared before joining, because lists keep arriving with each refresh and only the first may
    // send the player off. It stays cleared even when there is no join service.
    user->isNewUser(false);
    if (IJoinGameManager* join = Join()) join->joinGame(kNewUserRoom);
  }
}
